/*
 * Builds the scene graph of a pie chart from a 1D mesh: a node with a positive abscissa becomes an
 * extruded ring sector whose angle is its share of the sum. A rebuild enters through buildParts,
 * which checks the mesh and the fields, lets buildSliceAttr reduce the nodes to slice records
 * (angles, height, texts, material, offset), and then sweeps a cross-section along an arc for each
 * record. Records hold referenced Inventor nodes that the Slices destructor releases, so the
 * records must live until those nodes have been added to the graph. The finished groups are
 * installed as kit parts at the very end, and a rebuild that cannot draw clears the same parts
 * instead. Picking goes the other way, from a path through the generated graph back to a slice
 * number.
 */
#include <Tessaro/charts/PoPieChartRep.h>

#include "internal/FiniteFields.h"
#include "internal/PathAccess.h"
#include "internal/RebuildContext.h"
#include "internal/NodeLabel.h"
#include "ChartNodeValues.h"
#include "ChartShapes.h"
#include "PieSlices.h"

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/attributes/PbMiscTextAttr.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/elements/PoBevelEdgeElement.h>
#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/elements/PoLabelHintsElement.h>
#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/elements/PoMiscTextAttrElement.h>
#include <Tessaro/elements/PoNumericDisplayFormatElement.h>
#include <Tessaro/helpers/PiBevelLine.h>
#include <Tessaro/helpers/PiCircleArc2.h>
#include <Tessaro/helpers/PiExtrusion.h>
#include <Tessaro/helpers/PiNumericFormat.h>
#include <Tessaro/mesh/PbMesh1D.h>

#include <Inventor/SbRotation.h>
#include <Inventor/elements/SoComplexityElement.h>
#include <Inventor/elements/SoComplexityTypeElement.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTranslation.h>

#include <algorithm>
#include <cmath>
#include <vector>

PO_KIT_SOURCE(PoPieChartRep);

namespace {

const char* const kRebuild = "PoPieChartRep::rebuild";
const double kTwoPi = 6.283185307179586;

// The cross-section of a slice w wide and h high, as a new array for the bevel builder. It is
// laid around its own centre: the extrusion centres it anyway, and a section without area (h 0)
// then stays centred too. Corner order: inner bottom, outer bottom, outer top, inner top.
SbVec2f* newRectangle(float w, float h)
{
  // The array comes from new[], so the caller has to release it with delete[]. For w 0.5 and h 0.2
  // the corners are (-0.25, -0.1), (0.25, -0.1), (0.25, 0.1) and (-0.25, 0.1).
  return new SbVec2f[4]{SbVec2f(-w / 2, -h / 2), SbVec2f(w / 2, -h / 2), SbVec2f(w / 2, h / 2), SbVec2f(-w / 2, h / 2)};
}

} // namespace

void PoPieChartRep::initClass()
{
  PO_KIT_INIT_CLASS(PoPieChartRep, PoChart, "PoChart");
}

PoPieChartRep::PoPieChartRep()
{
  PO_KIT_CONSTRUCTOR(PoPieChartRep);
  PO_ADD_FIELD(stringsIndex, (0));
  PO_ADD_FIELD(radiusMin, (0.0f));
  PO_ADD_FIELD(radiusMax, (1.0f));
  // Entry j of sliceToTranslateNumber pairs with entry j of sliceToTranslateRadius. The default
  // pair moves node 0 by a radius of 0, which leaves it in place.
  PO_ADD_FIELD(sliceToTranslateNumber, (0));
  PO_ADD_FIELD(sliceToTranslateRadius, (0.0f));
  PO_ADD_FIELD(height, (0.3f));
  PO_ADD_FIELD(isNameVisible, (FALSE));
  PO_ADD_FIELD(isValueVisible, (FALSE));
  PO_ADD_FIELD(isPercentageVisible, (TRUE));
  PO_ADD_FIELD(annoDistToCenter, (0.5f));
  PO_ADD_FIELD(annoHeightFromSlice, (0.2f));
  PO_ADD_FIELD(isAnnoSliceColor, (TRUE));
  PO_ADD_FIELD(annoFontSize, (0.1f));
  // Slices, annotations and annotation lines each get a separator of their own, so the appearance
  // kit of one does not leak into the others. Within a separator the appearance kit is entered
  // before the group it has to affect.
  PO_ADD_HIDDEN_PART(sliceSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(sliceApp, SoAppearanceKit, "sliceSep", "");
  PO_ADD_PART(slice, SoGroup, "sliceSep", "");
  PO_ADD_HIDDEN_PART(annotationSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(annotationApp, SoAppearanceKit, "annotationSep", "");
  PO_ADD_PART(annotation, SoGroup, "annotationSep", "");
  PO_ADD_HIDDEN_PART(annotationLineSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(annotationLineApp, SoAppearanceKit, "annotationLineSep", "");
  PO_ADD_PART(annotationLine, SoGroup, "annotationLineSep", "");
  PO_KIT_INIT_INSTANCE();

  // No heights set unless asked for: the field `height` gives every slice its height.
  if (yValuesIndex.getValue() != -1)
    yValuesIndex = -1;
  watchFields({&stringsIndex, &radiusMin, &radiusMax, &sliceToTranslateNumber, &sliceToTranslateRadius, &height,
               &isNameVisible, &isValueVisible, &isPercentageVisible, &annoDistToCenter, &annoHeightFromSlice,
               &isAnnoSliceColor, &annoFontSize});
  // The rebuild reads the number format, bevel, complexity and text attributes from the traversal
  // state and not from fields, so a change of these elements has to count as a change of the chart
  // too.
  dependsOn({PoLabelHintsElement::getClassStackIndex(), PoMiscTextAttrElement::getClassStackIndex(),
             PoNumericDisplayFormatElement::getClassStackIndex(), PoBevelEdgeElement::getClassStackIndex(),
             SoComplexityElement::getClassStackIndex(), SoComplexityTypeElement::getClassStackIndex()});
  setLightModel(SoLightModel::PHONG);
}

PoPieChartRep::~PoPieChartRep() = default;

// Gives back the one reference that buildSliceAttr took on each material and translation. It runs
// on the failing returns as well, so nodes of a chart that was given up are freed, while nodes
// already added to a separator survive through their parent's reference.
PoPieChartRep::Slices::~Slices()
{
  for (SliceAttr& record : records) {
    if (record.material)
      record.material->unref();
    if (record.translation)
      record.translation->unref();
  }
}

// ---------------------------------------------------------------------------------------------
// Dependencies and writing

void PoPieChartRep::setDefaultOnNonWritingFields()
{
  PoChart::setDefaultOnNonWritingFields();
  setPartsDefault({&sliceSep, &sliceApp, &slice, &annotationSep, &annotationApp, &annotation, &annotationLineSep,
                   &annotationLineApp, &annotationLine});
}

// ---------------------------------------------------------------------------------------------
// Slices to translate and picking

void PoPieChartRep::setSliceToTranslate(int sliceNumber, float radius)
{
  pieslices::setTranslation(sliceToTranslateNumber, sliceToTranslateRadius, sliceNumber, radius,
                            "PoPieChartRep::setSliceToTranslate");
}

float PoPieChartRep::getSliceToTranslate(int sliceNumber) const
{
  return pieslices::translation(sliceToTranslateNumber, sliceToTranslateRadius, sliceNumber);
}

// Walks the path from its tail towards its head, so a slice node is met before the kit that owns
// it. The first slice node found fixes the number; sliceNumber is written only once this kit is
// met above it, and stays untouched when FALSE is returned.
int PoPieChartRep::getPickedSliceNumber(const SoPath* path, int& sliceNumber) const
{
  // Only a slice of this kit counts: the kit must lie above the slice node on the path.
  const int length = tessaro::pathaccess::fullLength(path);
  bool found = false;
  int number = 0;
  for (int i = 0; i < length; ++i) {
    const SoNode* node = tessaro::pathaccess::fromTail(path, i);
    if (node == this) {
      // Reaching the kit without a slice node below it means that some other part was hit, such as
      // an annotation.
      if (!found)
        return FALSE;
      sliceNumber = number;
      return TRUE;
    }
    if (!found)
      found = pieslices::sliceNumberOf(node, number);
  }
  return FALSE;
}

int PoPieChartRep::isAnnoText() const
{
  // VRML2 mode overrides the text type: the answer is false there even when ANNO_TEXT3 is
  // selected.
  return !isVRML2Mode() && getTextType() == ANNO_TEXT3;
}

// ---------------------------------------------------------------------------------------------
// Rebuild

void PoPieChartRep::resetParts()
{
  // Clears exactly the parts that buildParts fills with per-slice geometry, so a chart that cannot
  // be drawn does not keep showing its former slices. The appearance kits keep their settings.
  setAnyPart("slice", nullptr);
  setAnyPart("annotation", nullptr);
  setAnyPart("annotationLine", nullptr);
}

// Picks the material of one node according to the colour source. A null result is a normal outcome
// and means that the slice adds no material of its own; otherwise the caller takes the reference.
SoMaterial* PoPieChartRep::sliceMaterial(const PbDataMapping* mapping, const float* colorValues, int node) const
{
  switch (getColorSource()) {
  case COLOR_SOURCE_MATERIAL: {
    SoNode* chartMaterial = material.getValue();
    // The part may hold another node type, so the type is checked before the static_cast relies on
    // it.
    if (!chartMaterial || !chartMaterial->isOfType(SoMaterial::getClassTypeId()))
      return nullptr;
    return materialValue(static_cast<const SoMaterial*>(chartMaterial), node);
  }
  case COLOR_SOURCE_VALUES: {
    if (!colorValues || !mapping)
      return nullptr;
    float transparency = 0.0f;
    const SbColor* rgb = mapping->getRGBColor(colorValues[node], transparency);
    // A threshold without colour: the slice keeps the inherited material.
    if (!rgb)
      return nullptr;
    auto* result = new SoMaterial;
    result->diffuseColor = *rgb;
    if (mapping->isTransparencyEnabled())
      result->transparency = transparency;
    return result;
  }
  default: return nullptr;
  }
}

// Turns the mesh nodes into slice records in node order. It returns false after posting an error
// when a number would make the chart undrawable; the caller must then ignore whatever slices
// already holds.
bool PoPieChartRep::buildSliceAttr(SoState* state, const PbMesh1D* mesh, Slices& slices) const
{
  // A negative count is clamped to 0, since the conversion to size_t below would otherwise turn it
  // into a huge vector size.
  const int n = mesh->getNumNodes() > 0 ? mesh->getNumNodes() : 0;
  std::vector<float> x(size_t(n), 0.0f);
  double total = 0.0;
  for (int i = 0; i < n; ++i) {
    x[size_t(i)] = mesh->getNodeCoord(i)[0];
    if (!std::isfinite(x[size_t(i)])) {
      PoDebugError::post(kRebuild, "%s: the abscissa of node %d is not finite; the chart is not drawn",
                         tessaro::nodelabel::of(this), i);
      return false;
    }
    // Only positive values enter the total, matching the nodes that get a slice later. The sum is
    // a double, so two values of 3e38 still add up without overflowing.
    if (x[size_t(i)] > 0.0f)
      total += x[size_t(i)];
  }
  const float* heights = chartNodeValues(mesh, yValuesIndex.getValue());
  // Heights are checked only for nodes that will be drawn; a bad height on a node without a slice
  // does no harm.
  for (int i = 0; heights && i < n; ++i)
    if (x[size_t(i)] > 0.0f && !std::isfinite(heights[i])) {
      PoDebugError::post(kRebuild, "%s: the height of node %d (values set %d) is not finite; the chart is not drawn",
                         tessaro::nodelabel::of(this), i, yValuesIndex.getValue());
      return false;
    }

  const PbDataMapping* mapping = getColorSource() == COLOR_SOURCE_VALUES ? PoDataMappingElement::get(state) : nullptr;
  const SbString* names = isNameVisible.getValue() ? mesh->getStringsSet(stringsIndex.getValue()) : nullptr;
  const float* colorValues =
    colorValuesIndex.getValue() >= 0 ? chartNodeValues(mesh, colorValuesIndex.getValue()) : nullptr;
  const PbNumericDisplayFormat* displayFormat = PoNumericDisplayFormatElement::get(state);

  std::vector<float> percent(size_t(n), 0.0f);
  PiNumericFormat percentFormat, valueFormat;
  // Percentages are computed for the whole set first because the format is set up from the full
  // array, before single strings are asked for. A total of 0 is never a divisor: then no value is
  // positive and each percentage is 0.
  if (isPercentageVisible.getValue() && n > 0) {
    for (int i = 0; i < n; ++i)
      percent[size_t(i)] = x[size_t(i)] > 0.0f ? float(100.0 * x[size_t(i)] / total) : 0.0f;
    percentFormat.setFormat(displayFormat, n, percent.data(), TRUE);
  }
  if (isValueVisible.getValue() && n > 0)
    valueFormat.setFormat(displayFormat, n, x.data(), TRUE);

  // The two fields can differ in length while they are being edited, so only complete pairs count.
  const int numTranslations = std::min(sliceToTranslateNumber.getNum(), sliceToTranslateRadius.getNum());
  char buffer[PiNumericFormat::MAX_STRING_SIZE];
  double angle = 0.0;
  for (int i = 0; i < n; ++i) {
    // Nodes without a positive value get no record, so a position in records can be lower than the
    // node number. Names, heights and colours are therefore looked up here, while i is still the
    // node number.
    if (!(x[size_t(i)] > 0.0f))
      continue;
    SliceAttr record;
    record.value = x[size_t(i)];
    if (isPercentageVisible.getValue()) {
      percentFormat.getString(percent[size_t(i)], buffer);
      record.percentText = buffer;
    }
    if (isValueVisible.getValue()) {
      valueFormat.getString(x[size_t(i)], buffer);
      record.valueText = buffer;
    }
    if (names)
      record.name = names[i];
    if (heights) {
      record.height = heights[i];
      // Tells buildParts that heights may differ from slice to slice, so one cross-section cannot
      // serve them all.
      slices.heightsFromField = false;
    } else
      record.height = height.getValue();
    slices.maxHeight = std::max(slices.maxHeight, record.height);
    // Values 1, 0, 3 have the total 4: node 0 runs from 0 to 1.571, node 1 is skipped and node 2
    // runs from 1.571 to 6.283. The running angle stays a double, and the end of one slice is the
    // very number the next one starts from, so no gap opens between them.
    const double end = angle + kTwoPi * x[size_t(i)] / total;
    record.startAngle = float(angle);
    record.endAngle = float(end);
    angle = end;

    record.material = sliceMaterial(mapping, colorValues, i);
    // The reference is taken before the record is copied into the list; the copy carries the plain
    // pointers on, and ~Slices drops this reference.
    if (record.material)
      record.material->ref();
    record.translation = new SoTranslation;
    record.translation->ref();
    // The offset points along the bisector of the slice. A slice from 0 to 1.571 with radius 0.2
    // has its middle at 0.785 and moves by about (0.141, 0.141). The z part stays 0 until
    // buildParts knows the greatest height.
    const float mid = (record.startAngle + record.endAngle) / 2;
    // Numbers are node numbers; a later entry of the same number wins.
    for (int j = 0; j < numTranslations; ++j)
      if (sliceToTranslateNumber[j] == i)
        record.translation->translation.setValue(std::cos(mid) * sliceToTranslateRadius[j],
                                                 std::sin(mid) * sliceToTranslateRadius[j], 0.0f);
    slices.records.push_back(record);
  }

  // Finite fields can still add up beyond the float range (radii or offsets near 3e38): such a
  // chart would hand Coin infinite vertices.
  const float reach = std::max(
    {std::fabs(annoDistToCenter.getValue()), std::fabs(radiusMin.getValue()), std::fabs(radiusMax.getValue())});
  bool finite = std::isfinite(radiusMax.getValue() - radiusMin.getValue()) &&
                std::isfinite(slices.maxHeight / 2 + std::fabs(annoHeightFromSlice.getValue()));
  for (const SliceAttr& record : slices.records) {
    const SbVec3f offset = record.translation->translation.getValue();
    finite = finite && std::isfinite(std::fabs(offset[0]) + std::fabs(offset[1]) + reach);
  }
  if (!finite) {
    PoDebugError::post(kRebuild,
                       "%s: the radii, offsets or heights reach beyond the float range; the chart is not "
                       "drawn",
                       tessaro::nodelabel::of(this));
    return false;
  }
  return true;
}

// Checks come first and nodes are created only after the last one has passed, so no early return
// leaves a half-built group behind. Each early return clears the parts before it leaves.
PoBase::RebuildEnd PoPieChartRep::buildParts()
{
  // A rebuild made at once on a change has no traversal state: it finds no mesh, and the next
  // traversal rebuilds with one.
  SoState* state = isStateValid() ? getState() : nullptr;
  const PbMesh1D* mesh = state ? PoMeshElement::getMesh1D(state) : nullptr;
  if (!mesh) {
    resetParts();
    return REBUILD_EXIT;
  }
  // The negated comparison also catches a NaN radius, since any comparison with NaN is false.
  // Infinite radii can pass here and are left to the finite check that follows.
  if (!(radiusMin.getValue() < radiusMax.getValue())) {
    PoDebugError::postWarning(kRebuild, "%s: radiusMin %g is not below radiusMax %g; nothing is drawn",
                              tessaro::nodelabel::of(this), radiusMin.getValue(), radiusMax.getValue());
    resetParts();
    return REBUILD_EXIT;
  }
  if (!tessaro::finitefields::fieldsAreFinite(kRebuild, this,
                                              {&radiusMin, &radiusMax, &sliceToTranslateRadius, &height,
                                               &annoDistToCenter, &annoHeightFromSlice, &annoFontSize},
                                              "the chart is not drawn")) {
    resetParts();
    return REBUILT;
  }
  Slices slices;
  if (!buildSliceAttr(state, mesh, slices)) {
    resetParts();
    return REBUILT;
  }
  const float H = slices.maxHeight;

  auto* root = new SoGroup;
  auto* hints = new SoShapeHints;
  // The angle is in radians, about 46 degrees: the small steps along the arc are shaded smoothly,
  // while the right-angled edges of an unbevelled slice stay sharp.
  hints->creaseAngle = 0.8f;
  root->addChild(hints);
  auto* annotationGroup = new SoGroup;
  auto* lineGroup = new SoGroup;
  const float rMin = radiusMin.getValue();
  const float w = radiusMax.getValue() - rMin;
  // The spine runs along the middle radius because the cross-section is centred on it. Radii 0.5
  // and 1 give w 0.5 and rMid 0.75, and the section then reaches 0.25 to either side, back to 0.5
  // and 1.
  const float rMid = rMin + w / 2;

  int bevelOn = 0;
  float bevelRadius = 0.0f, bevelAngle = 0.0f;
  PoBevelEdge::RadiusFlag radiusFlag;
  PoBevelEdgeElement::get(state, bevelOn, bevelRadius, radiusFlag, bevelAngle);
  PiBevelLine bevel;
  if (bevelOn) {
    if (radiusFlag == PoBevelEdge::ABSOLUTE_RADIUS)
      bevel.setAbsoluteRadius(bevelRadius);
    else
      bevel.setRelativeRadius(bevelRadius);
    bevel.setBevelAngle(bevelAngle);
    // A complexity of 0.5 gives 12 and 1 gives 22. The clamp comes before the cast because
    // converting a negative float to unsigned is undefined.
    bevel.setComplexity((unsigned int)std::max(0.0f, 20.0f * SoComplexityElement::get(state) + 2.0f));
  }

  PiCircleArc2 arc;
  arc.setAngleStep(computeStepAngle(state, rMid) / 2);
  unsigned int sectionCount = 0;
  SbVec2f* section = nullptr;
  std::vector<SbVec3f> spine;
  std::vector<SbRotation> orientations;
  for (size_t k = 0; k < slices.records.size(); ++k) {
    const SliceAttr& record = slices.records[k];
    // With one height for all slices the section is built and bevelled once and then reused. With
    // heights per node it is made anew for each slice, and count and array both start again from
    // the plain rectangle, as the bevel works on the two together.
    if (!section || !slices.heightsFromField) {
      delete[] section;
      sectionCount = 4;
      section = newRectangle(w, record.height);
      if (bevelOn) {
        if (rMin == 0.0f) {
          // A full pie keeps the two corners on its axis sharp, the first two the bevel visits.
          char* flags = new char[4]{char(0x80), char(0x80), 1, 1};
          bevel.bevel(sectionCount, section, flags);
          delete[] flags;
        } else
          bevel.bevel(sectionCount, section);
      }
    }

    arc.setValues(SbVec2f(0.0f, 0.0f), rMid, record.startAngle, record.endAngle);
    int numPoints = 0;
    const SbVec3f* points = arc.getPoints(numPoints);
    // The points are copied because arc is reused for the next slice. Clamping the count keeps the
    // end of the range from falling before its start.
    spine.assign(points, points + std::max(numPoints, 0));
    orientations.clear();
    // The arc's direction at p is (-p.y, p.x): a turn about z by the angle of p.
    for (const SbVec3f& p : spine)
      orientations.emplace_back(SbVec3f(0.0f, 0.0f, 1.0f), std::atan2(p[1], p[0]));

    auto* sep = new SoSeparator;
    SbString name;
    name.sprintf("Slice%d", int(k));
    sep->setName(name.getString());
    root->addChild(sep);
    if (record.material)
      sep->addChild(record.material);
    sep->addChild(hints);
    const SbVec3f offset = record.translation->translation.getValue();
    // Puts the undersides of all slices on one level, at -H/2, although each extrusion is centred
    // on its spine. With H 3, a slice of height 1 moves to z -1 and spans -1.5 to -0.5, while the
    // tallest stays at 0. The in-plane offset is read first and kept. The annotation call below
    // gets the record with this final position.
    record.translation->translation.setValue(offset[0], offset[1], record.height / 2 - H / 2);
    sep->addChild(record.translation);

    buildSliceAnnotation(state, record, H, annotationGroup, lineGroup);

    PiExtrusion extrusion;
    extrusion.setCrossSection(int(sectionCount), section);
    extrusion.setSpinePoints(int(spine.size()), spine.data());
    extrusion.setOrientations(int(orientations.size()), orientations.data());
    extrusion.setSectionAlignedSpine(0);
    extrusion.setCapVisibility(1, 1);
    extrusion.setPrimitive(!bevelOn || rMin == 0.0f ? PiExtrusion::FACE_SET : PiExtrusion::TRIANGLE_STRIP_SET);
    extrusion.build(sep);
  }
  // The section is shared between passes of the loop, so the last one is released only here. If
  // there was no slice the pointer is still null, which delete[] accepts.
  delete[] section;

  auto* font = new SoFont;
  font->size = annoFontSize.getValue();
  // Without a text attribute in the state the font node keeps Inventor's default name; the size
  // comes from the field either way.
  if (const PbMiscTextAttr* textAttr = PoMiscTextAttrElement::get(state))
    font->name = tessaro::rebuildcontext::fontNameForCoin(textAttr->getFontName());
  // The groups are handed to the kit only when complete. With no positive value in the mesh they
  // hold no slices, and this still counts as a finished rebuild.
  setAnyPart("slice", root);
  setAnyPart("annotation", annotationGroup);
  setAnyPart("annotationApp.font", font);
  setAnyPart("annotationLine", lineGroup);
  return REBUILT;
}
