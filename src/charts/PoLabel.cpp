/*
 * Rebuilds the text labels of a 1D chart: one value or name per filtered mesh point, optionally
 * joined to its point by a short line. buildParts takes the mesh, hints, text attributes and
 * number format from the traversal state, then turns each point into an anchor, an offset place, a
 * string and a text box. Texts are built in stretched coordinates under a squeezing transform,
 * while label lines are drawn in plain point coordinates, so boxes are converted back before a
 * line uses them. Without a mesh, values or names, the parts built earlier are removed.
 */
#include <Tessaro/charts/PoLabel.h>

#include "internal/GeneratedParts.h"
#include "internal/RebuildContext.h"
#include "internal/NodeLabel.h"

#include "ChartNodeValues.h"
#include "LabelHintsText.h"
#include "ChartShapes.h"

#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/attributes/PbMiscTextAttr.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/elements/PoLabelHintsElement.h>
#include <Tessaro/elements/PoMesh1DFilterElement.h>
#include <Tessaro/elements/PoMesh1DHintsElement.h>
#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/elements/PoMiscTextAttrElement.h>
#include <Tessaro/elements/PoNumericDisplayFormatElement.h>
#include <Tessaro/helpers/PiNumericFormat.h>
#include <Tessaro/helpers/PiText.h>
#include <Tessaro/mesh/PbMesh1D.h>

#include <Inventor/SbMatrix.h>
#include <Inventor/lists/SoNodeList.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>
#include <vector>

PO_KIT_SOURCE(PoLabel);

namespace {

const char* const kRebuild = "PoLabel::rebuild";
// Used when the fontSize field is zero or negative; like that field, it is a fraction of the
// longer side of the domain.
const float kDefaultFontSize = 0.04f;

// Texts keep their proportions: the label group squeezes the longer axis of the domain back,
// and the text positions along the other are stretched to match.
struct TextScale {
  float size;
  SbVec3f squeeze;
  SbVec3f stretch;
};

// For a domain 10 wide and 2 high and a font size of 0.04, size is 0.4, squeeze is 0.2 in y and
// stretch is 5 in y. A point at y = 1 is then placed at 5 and squeezed back to 1, and the text is
// as large as the longer side demands. Without a domain both sides count as 1 and nothing is
// scaled.
TextScale textScale(const PbDomain* domain, float fontSize)
{
  const float dX = domain ? domain->getDeltaX() : 1.0f;
  const float dY = domain ? domain->getDeltaY() : 1.0f;
  const float f = fontSize > 0.0f ? fontSize : kDefaultFontSize;
  TextScale scale{f * dY, SbVec3f(1.0f, 1.0f, 1.0f), SbVec3f(1.0f, 1.0f, 1.0f)};
  if (dX > dY) {
    scale.squeeze[1] = dY / dX;
    scale.stretch[1] = dX / dY;
    scale.size = f * dX;
  } else {
    scale.squeeze[0] = dX / dY;
    scale.stretch[0] = dY / dX;
  }
  return scale;
}

// The node is returned without a reference; the group it is added to takes it over.
SoMatrixTransform* squeezeTransform(const SbVec3f& squeeze)
{
  SbMatrix scale;
  scale.setScale(squeeze);
  auto* transform = new SoMatrixTransform;
  transform->matrix = scale;
  return transform;
}

// Sets the number format for the values shown and returns what follows each value: "E<p>" and
// a line break when the format chooses a power of ten p.
SbString setUpFormat(PiNumericFormat& format, SoState* state, int n, const float* shown)
{
  // A non-finite value (its label is left out) would turn every other label into an integer.
  std::vector<float> finiteValues;
  for (int i = 0; i < n; ++i)
    if (std::isfinite(shown[i]))
      finiteValues.push_back(shown[i]);
  format.setFormat(PoNumericDisplayFormatElement::get(state), int(finiteValues.size()), finiteValues.data(), TRUE);
  SbString suffix;
  if (format.getTenPower() != 0)
    suffix.sprintf("E%d\n", format.getTenPower());
  return suffix;
}

SbString formatted(const PiNumericFormat& format, float value)
{
  char buffer[PiNumericFormat::MAX_STRING_SIZE];
  format.getString(value, buffer);
  return SbString(buffer);
}

// Builds the text of one label into `sep` at `place` (in the coordinates of the points) and
// returns its box in the stretched text coordinates.
SbBox2f buildText(PiText& text, SoSeparator* sep, const SbString& string, const SbVec3f& place, const SbVec3f& stretch)
{
  // One PiText serves all labels: only its group, string and origin change here, so the font size,
  // hints and attributes set before the loop stay in force.
  text.setGroup(sep);
  text.setString(string.getString());
  // z is not stretched, because the squeeze leaves z at 1.
  text.setOrigin(place[0] * stretch[0], place[1] * stretch[1], place[2]);
  SbBox2f box;
  int numLines = 0;
  text.build(box, numLines);
  return box;
}

// A box of the text coordinates back in the coordinates of the points, where the lines are drawn.
SbBox2f unstretched(const SbBox2f& box, const SbVec3f& stretch)
{
  return SbBox2f(box.getMin()[0] / stretch[0], box.getMin()[1] / stretch[1], box.getMax()[0] / stretch[0],
                 box.getMax()[1] / stretch[1]);
}

// The label lines, when the hints ask for them: one 3-vertex line per label.
struct LabelLines {
  SoCoordinate3* coords = nullptr;
  SoLineSet* lineSet = nullptr;

  explicit LabelLines(bool visible)
  {
    // Both pointers stay null when no lines are wanted. Callers must test coords before countLine,
    // which uses lineSet unchecked.
    if (!visible)
      return;
    coords = new SoCoordinate3;
    coords->point.setNum(0);
    lineSet = new SoLineSet;
    lineSet->numVertices.setNum(0);
  }

  // Goes with exactly one drawLabelLine call, which appends three points. If the two got out of
  // step, every later line would take its vertices from the wrong label.
  void countLine() { lineSet->numVertices.set1Value(lineSet->numVertices.getNum(), 3); }

  // The labelLine part: null without lines.
  SoGroup* group() const
  {
    if (!coords)
      return nullptr;
    auto* lines = new SoGroup;
    lines->addChild(coords);
    lines->addChild(lineSet);
    return lines;
  }
};

} // namespace

void PoLabel::initClass()
{
  PO_KIT_INIT_CLASS(PoLabel, PoChart, "PoChart");
}

PoLabel::PoLabel()
{
  PO_KIT_CONSTRUCTOR(PoLabel);
  PO_ADD_FIELD(stringsIndex, (0));
  PO_ADD_FIELD(axis, (0));
  PO_ADD_FIELD(valueType, (VALUE));
  PO_ADD_FIELD(position, (VALUE_POS));
  PO_ADD_FIELD(threshold, (0.0f));
  PO_ADD_FIELD(offset, (SbVec3f(0.0f, 0.0f, 0.0f)));
  PO_ADD_FIELD(fontSize, (0.0f));
  PO_DEFINE_ENUM_VALUE(ValueType, VALUE);
  PO_DEFINE_ENUM_VALUE(ValueType, NAME);
  PO_SET_ENUM_TYPE(valueType, ValueType);
  PO_DEFINE_ENUM_VALUE(Position, VALUE_POS);
  PO_DEFINE_ENUM_VALUE(Position, MIDDLE_POS);
  PO_DEFINE_ENUM_VALUE(Position, THRESHOLD_POS);
  PO_SET_ENUM_TYPE(position, Position);
  PO_ADD_PART(label, SoGroup, "alternateRep", "");
  PO_ADD_HIDDEN_PART(labelLineSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(labelLineApp, SoAppearanceKit, "labelLineSep", "");
  PO_ADD_PART(labelLine, SoGroup, "labelLineSep", "");
  PO_KIT_INIT_INSTANCE();
  watchFields({&stringsIndex, &axis, &valueType, &position, &threshold, &offset, &fontSize});
  dependsOn({PoMesh1DHintsElement::getClassStackIndex(), PoMesh1DFilterElement::getClassStackIndex(),
             PoLabelHintsElement::getClassStackIndex(), PoMiscTextAttrElement::getClassStackIndex(),
             PoNumericDisplayFormatElement::getClassStackIndex()});
  setLightModel(SoLightModel::BASE_COLOR);
}

PoLabel::~PoLabel() = default;

void PoLabel::setDefaultOnNonWritingFields()
{
  PoChart::setDefaultOnNonWritingFields();
  setPartsDefault({&label, &labelLineSep, &labelLineApp, &labelLine});
}

PoBase::RebuildEnd PoLabel::buildParts()
{
  // Without a valid traversal state there is no mesh to ask for, so the rebuild ends in
  // clearLabels.
  SoState* state = isStateValid() ? getState() : nullptr;
  const PbMesh1D* mesh = state ? PoMeshElement::getMesh1D(state) : nullptr;
  const float* ordinates = mesh ? chartNodeValues(mesh, yValuesIndex.getValue()) : nullptr;
  if (!ordinates) {
    clearLabels();
    return REBUILD_EXIT;
  }
  const bool byName = valueType.getValue() == NAME;
  const SbString* names = byName ? mesh->getStringsSet(stringsIndex.getValue()) : nullptr;
  if (byName && !names) {
    clearLabels();
    return REBUILD_EXIT;
  }
  const int along = describedAxis();
  const int numNodes = mesh->getNumNodes() > 0 ? mesh->getNumNodes() : 0;
  // The node abscissas are gathered into one array because retreiveValueName searches them again
  // for each label; numeric labels do not need them.
  std::vector<float> nodeX;
  if (byName)
    for (int k = 0; k < numNodes; ++k)
      nodeX.push_back(mesh->getNodeCoord(k)[0]);

  int n = 0;
  float* x = nullptr;
  float* y = nullptr;
  SoMaterial* material = nullptr;
  // Fills n, x, y and material. The two arrays belong to this method from here on and are deleted
  // at its end.
  mesh->getFilteredXYGeometry(this, state, n, x, y, material);
  SoNodeList* materials = nullptr;
  if (material) {
    // The reference keeps the material alive while it is split into single materials; releasing it
    // afterwards frees it if nobody else holds it.
    material->ref();
    materials = decomposeSoMaterial(material);
    material->unref();
  }

  // The text set-up from the label hints and the text attributes.
  PoLabelHints::LabelPath path;
  PoLabelHints::Justification justification;
  const char* addString = nullptr;
  int linesVisible = 0;
  PoLabelHintsElement::get(state, path, justification, addString, linesVisible);
  PiText text;
  applyLabelHints(text, path, justification);
  const PbMiscTextAttr* attributes = PoMiscTextAttrElement::get(state);
  text.setTextAttributes(attributes);
  const TextScale scale = textScale(getDomain(), fontSize.getValue());
  text.setFontSize(scale.size);

  auto* group = new SoGroup;
  group->addChild(squeezeTransform(scale.squeeze));

  PiNumericFormat format;
  SbString suffix;
  if (!byName)
    suffix = setUpFormat(format, state, n, along == 0 ? y : x);
  // The hint's string follows the power of ten, so after a suffix such as "E3" and its line break
  // it starts on a line of its own.
  if (addString && *addString)
    suffix += addString;

  LabelLines lines(linesVisible != 0);
  chartshapes::Skipped skipped;
  skipped.nonFiniteNodes = chartNonFiniteNodes();
  const int numOffsets = offset.getNum();
  for (int i = 0; i < n; ++i) {
    // Offsets are reused in turn: with two of them, points 0, 2 and 4 take the first and points 1
    // and 3 the second. With none the label stays at its anchor.
    const SbVec3f o = numOffsets > 0 ? offset[i % numOffsets] : SbVec3f(0.0f, 0.0f, 0.0f);
    const SbVec3f anchor = anchorOf(x[i], y[i], along);
    // Only the text moves by the offset. The anchor stays at the position chosen for the point, so
    // that a label line can lead back to it.
    const SbVec3f place(anchor[0] + o[0], anchor[1] + o[1], o[2]);
    if (!chartshapes::isFinite(place)) {
      ++skipped.nonFinite;
      // The index still advances over a point left out, so the points after it keep their own
      // offset and material.
      continue;
    }
    SbString string = byName ? SbString(retreiveValueName(x[i], y[i], numNodes, nodeX.data(), ordinates, names))
                             : formatted(format, along == 0 ? y[i] : x[i]);
    string += suffix;

    // A separator for each label keeps its material from colouring the labels that follow.
    auto* sep = new SoSeparator;
    if (materials && materials->getLength() > 0)
      sep->addChild((*materials)[i % materials->getLength()]);
    group->addChild(sep);
    const SbBox2f box = buildText(text, sep, string, place, scale.stretch);
    // A text with an empty box has no side for a line to leave from.
    if (lines.coords && !box.isEmpty()) {
      drawLabelLine(unstretched(box, scale.stretch), o[2], anchor, lines.coords);
      lines.countLine();
    }
  }

  // A null group, when the hints ask for no lines, also removes the lines of an earlier rebuild.
  setAnyPart("labelLine", lines.group());
  auto* font = new SoFont;
  font->size = scale.size;
  if (attributes)
    font->name = tessaro::rebuildcontext::fontNameForCoin(attributes->getFontName());
  setAnyPart("appearance.font", font);
  setAnyPart("label", group);
  // Deleting the list drops its references; the materials in use live on in the separators that
  // hold them.
  delete materials;
  delete[] x;
  delete[] y;
  skipped.report(kRebuild, this);
  return REBUILT;
}

// Without data the kit holds what a new kit holds: no labels, no label lines, no font.
void PoLabel::clearLabels()
{
  setAnyPart("label", nullptr);
  setAnyPart("labelLine", nullptr);
  tessaro::generatedparts::clearAppearancePart(*this, "appearance", "font");
}

// 0 means the labels show y and move along y, 1 the same for x. Any other number is reported and
// treated as 0, which agrees with the test for 1 in retreiveValueName.
int PoLabel::describedAxis() const
{
  const int along = axis.getValue();
  if (along == 0 || along == 1)
    return along;
  PoDebugError::postWarning(kRebuild, "%s: axis %d is not 0 or 1; the labels describe y", tessaro::nodelabel::of(this),
                            along);
  return 0;
}

// For the point (3, 8), threshold 2 and labels describing y, the anchor is (3, 8) at the value,
// (3, 5) in the middle and (3, 2) at the threshold. The other coordinate is never changed, and an
// unknown position number acts like VALUE_POS.
SbVec3f PoLabel::anchorOf(float x, float y, int along) const
{
  SbVec3f anchor(x, y, 0.0f);
  const float t = threshold.getValue();
  if (position.getValue() == MIDDLE_POS)
    anchor[along == 0 ? 1 : 0] = (t + (along == 0 ? y : x)) / 2;
  else if (position.getValue() == THRESHOLD_POS)
    anchor[along == 0 ? 1 : 0] = t;
  return anchor;
}

// A filtered point need not be a mesh node, so the name comes from the nearer end of a segment
// whose range holds the point. With nodes at (0, 0) and (4, 0), the point (1, 0) has squared
// distances 1 and 9 and gets the name of the first node. xs, ys and names must each hold numNodes
// entries.
const char* PoLabel::retreiveValueName(float x, float y, int numNodes, const float* xs, const float* ys,
                                       const SbString* names) const
{
  if (numNodes <= 0 || !names)
    return "";
  const bool alongX = axis.getValue() != 1;
  float best = 1e20f;
  // The first node's name is the fallback when no segment holds the point, and the answer for a
  // mesh of one node, where the loop does not run.
  int chosen = 0;
  for (int k = 0; k + 1 < numNodes; ++k) {
    const float a = alongX ? xs[k] : ys[k];
    const float b = alongX ? xs[k + 1] : ys[k + 1];
    const float v = alongX ? x : y;
    // Both orders are tested because the coordinates may fall as well as rise from one node to the
    // next.
    if (!((v >= a && v <= b) || (v >= b && v <= a)))
      continue;
    for (int node : {k, k + 1}) {
      const float dx = xs[node] - x, dy = ys[node] - y;
      const float d = dx * dx + dy * dy;
      // A node shared by two segments is measured twice; the strict comparison keeps the first of
      // equally near nodes.
      if (d < best) {
        best = d;
        chosen = node;
      }
    }
  }
  return names[chosen].getString();
}

// Appends the point on the box side facing the anchor, a point one fifth of the box height further
// out, and the anchor. For a box from (0, 0) to (2, 1) and the anchor (5, 0.5), these are (2,
// 0.5), (2.2, 0.5) and (5, 0.5).
void PoLabel::drawLabelLine(const SbBox2f& box, float z, const SbVec3f& anchor, SoCoordinate3* coords)
{
  // The cosine of 45 degrees: u has length 1, so a larger x component means the anchor lies more
  // to the side of the box than above or below it.
  const float limit = 0.7071067811865476f;
  SbVec2f c = box.getCenter();
  SbVec2f u(anchor[0] - c[0], anchor[1] - c[1]);
  // An anchor at the box centre has no direction: the line leaves from below the box.
  if (u.length() > 0.0f)
    u.normalize();
  float w = 0.0f, height = 0.0f;
  box.getSize(w, height);
  const float h = 0.2f * height;
  const SbVec2f& lo = box.getMin();
  const SbVec2f& hi = box.getMax();
  const float mx = (lo[0] + hi[0]) / 2, my = (lo[1] + hi[1]) / 2;
  SbVec3f first, second;
  if (u[0] > limit) {
    first.setValue(hi[0], my, z);
    second.setValue(hi[0] + h, my, z);
  } else if (u[0] < -limit) {
    first.setValue(lo[0], my, z);
    second.setValue(lo[0] - h, my, z);
  } else if (u[1] > 0.0f) {
    first.setValue(mx, hi[1], z);
    second.setValue(mx, hi[1] + h, z);
  } else {
    first.setValue(mx, lo[1], z);
    second.setValue(mx, lo[1] - h, z);
  }
  // Read once before the appends, since each set1Value past the end makes the field longer.
  const int at = coords->point.getNum();
  coords->point.set1Value(at, first);
  coords->point.set1Value(at + 1, second);
  coords->point.set1Value(at + 2, anchor);
}
