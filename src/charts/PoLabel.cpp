#include <Tessaro/charts/PoLabel.h>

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
const float kDefaultFontSize = 0.04f;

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
  SoState* state = isStateValid() ? getState() : nullptr;
  const PbMesh1D* mesh = state ? PoMeshElement::getMesh1D(state) : nullptr;
  const float* ordinates = mesh ? chartNodeValues(mesh, yValuesIndex.getValue()) : nullptr;
  if (!ordinates) {
    setAnyPart("label", nullptr);
    return REBUILD_EXIT;
  }
  const bool byName = valueType.getValue() == NAME;
  const SbString* names = byName ? mesh->getStringsSet(stringsIndex.getValue()) : nullptr;
  if (byName && !names) {
    setAnyPart("label", nullptr);
    return REBUILD_EXIT;
  }
  int along = axis.getValue();
  if (along != 0 && along != 1) {
    PoDebugError::postWarning(kRebuild, "%s: axis %d is not 0 or 1; the labels describe y",
                              tessaro::nodelabel::of(this), along);
    along = 0;
  }
  const int numNodes = mesh->getNumNodes() > 0 ? mesh->getNumNodes() : 0;
  std::vector<float> nodeX;
  if (byName)
    for (int k = 0; k < numNodes; ++k)
      nodeX.push_back(mesh->getNodeCoord(k)[0]);

  int n = 0;
  float* x = nullptr;
  float* y = nullptr;
  SoMaterial* material = nullptr;
  mesh->getFilteredXYGeometry(this, state, n, x, y, material);
  SoNodeList* materials = nullptr;
  if (material) {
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

  // Texts keep their proportions: the group squeezes the longer axis of the domain back, and
  // the text positions along the other are stretched to match.
  const PbDomain* domain = getDomain();
  const float dX = domain ? domain->getDeltaX() : 1.0f;
  const float dY = domain ? domain->getDeltaY() : 1.0f;
  const float f = fontSize.getValue() > 0.0f ? fontSize.getValue() : kDefaultFontSize;
  SbVec3f squeeze(1.0f, 1.0f, 1.0f), stretch(1.0f, 1.0f, 1.0f);
  float size = f * dY;
  if (dX > dY) {
    squeeze[1] = dY / dX;
    stretch[1] = dX / dY;
    size = f * dX;
  } else {
    squeeze[0] = dX / dY;
    stretch[0] = dY / dX;
  }
  text.setFontSize(size);

  auto* group = new SoGroup;
  SbMatrix scale;
  scale.setScale(squeeze);
  auto* transform = new SoMatrixTransform;
  transform->matrix = scale;
  group->addChild(transform);

  PiNumericFormat format;
  SbString suffix;
  if (!byName) {
    // The format comes from the values shown: a non-finite one (its label is left out) would
    // turn every other label into an integer.
    const float* shown = along == 0 ? y : x;
    std::vector<float> finiteValues;
    for (int i = 0; i < n; ++i)
      if (std::isfinite(shown[i]))
        finiteValues.push_back(shown[i]);
    format.setFormat(PoNumericDisplayFormatElement::get(state), int(finiteValues.size()), finiteValues.data(), TRUE);
    if (format.getTenPower() != 0)
      suffix.sprintf("E%d\n", format.getTenPower());
  }
  if (addString && *addString)
    suffix += addString;

  SoCoordinate3* lineCoords = nullptr;
  SoLineSet* lineSet = nullptr;
  if (linesVisible) {
    lineCoords = new SoCoordinate3;
    lineCoords->point.setNum(0);
    lineSet = new SoLineSet;
    lineSet->numVertices.setNum(0);
  }

  chartshapes::Skipped skipped;

  skipped.nonFiniteNodes = chartNonFiniteNodes();
  const float t = threshold.getValue();
  const int numOffsets = offset.getNum();
  for (int i = 0; i < n; ++i) {
    const SbVec3f o = numOffsets > 0 ? offset[i % numOffsets] : SbVec3f(0.0f, 0.0f, 0.0f);
    SbVec3f anchor(x[i], y[i], 0.0f);
    if (position.getValue() == MIDDLE_POS)
      anchor[along == 0 ? 1 : 0] = (t + (along == 0 ? y[i] : x[i])) / 2;
    else if (position.getValue() == THRESHOLD_POS)
      anchor[along == 0 ? 1 : 0] = t;
    const SbVec3f place(anchor[0] + o[0], anchor[1] + o[1], o[2]);
    if (!chartshapes::isFinite(place)) {
      ++skipped.nonFinite;
      continue;
    }
    SbString string;
    if (byName)
      string = retreiveValueName(x[i], y[i], numNodes, nodeX.data(), ordinates, names);
    else {
      char buffer[PiNumericFormat::MAX_STRING_SIZE];
      format.getString(along == 0 ? y[i] : x[i], buffer);
      string = buffer;
    }
    string += suffix;

    auto* sep = new SoSeparator;
    if (materials && materials->getLength() > 0)
      sep->addChild((*materials)[i % materials->getLength()]);
    group->addChild(sep);
    text.setGroup(sep);
    text.setString(string.getString());
    text.setOrigin(place[0] * stretch[0], place[1] * stretch[1], place[2]);
    SbBox2f box;
    int numLines = 0;
    text.build(box, numLines);
    if (lineCoords && !box.isEmpty()) {
      // The box back in the coordinates of the points, where the lines are drawn.
      const SbBox2f unstretched(box.getMin()[0] / stretch[0], box.getMin()[1] / stretch[1],
                                box.getMax()[0] / stretch[0], box.getMax()[1] / stretch[1]);
      drawLabelLine(unstretched, o[2], anchor, lineCoords);
      lineSet->numVertices.set1Value(lineSet->numVertices.getNum(), 3);
    }
  }

  SoGroup* lines = nullptr;
  if (lineCoords) {
    lines = new SoGroup;
    lines->addChild(lineCoords);
    lines->addChild(lineSet);
  }
  setAnyPart("labelLine", lines);
  auto* font = new SoFont;
  font->size = size;
  if (attributes)
    font->name = tessaro::rebuildcontext::fontNameForCoin(attributes->getFontName());
  setAnyPart("appearance.font", font);
  setAnyPart("label", group);
  delete materials;
  delete[] x;
  delete[] y;
  skipped.report(kRebuild, this);
  return REBUILT;
}

const char* PoLabel::retreiveValueName(float x, float y, int numNodes, const float* xs, const float* ys,
                                       const SbString* names) const
{
  if (numNodes <= 0 || !names)
    return "";
  const bool alongX = axis.getValue() != 1;
  float best = 1e20f;
  int chosen = 0;
  for (int k = 0; k + 1 < numNodes; ++k) {
    const float a = alongX ? xs[k] : ys[k];
    const float b = alongX ? xs[k + 1] : ys[k + 1];
    const float v = alongX ? x : y;
    if (!((v >= a && v <= b) || (v >= b && v <= a)))
      continue;
    for (int node : {k, k + 1}) {
      const float dx = xs[node] - x, dy = ys[node] - y;
      const float d = dx * dx + dy * dy;
      if (d < best) {
        best = d;
        chosen = node;
      }
    }
  }
  return names[chosen].getString();
}

void PoLabel::drawLabelLine(const SbBox2f& box, float z, const SbVec3f& anchor, SoCoordinate3* coords)
{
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
  const int at = coords->point.getNum();
  coords->point.set1Value(at, first);
  coords->point.set1Value(at + 1, second);
  coords->point.set1Value(at + 2, anchor);
}
