// The annotation of one slice of PoPieChartRep: its name, percentage and value, one per line,
// above the pie along the slice's mid angle, and the label line down to the slice's top.
#include <Tessaro/charts/PoPieChartRep.h>

#include "LabelHintsText.h"

#include <Tessaro/attributes/PbMiscTextAttr.h>
#include <Tessaro/elements/PoLabelHintsElement.h>
#include <Tessaro/elements/PoMiscTextAttrElement.h>
#include <Tessaro/helpers/PiText.h>

#include <Inventor/SbBox2f.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>
#include <vector>

// Composes one string from the visible parts, lets PiText lay it out into annotationGroup and,
// when the label hints ask for it, adds a two-point line to lineGroup. The heights are centred on
// z = 0 by the highest slice: with maxHeight 3 a slice rises from -1.5, and the highest top lies
// at 1.5.
void PoPieChartRep::buildSliceAnnotation(SoState* state, const SliceAttr& slice, float maxHeight,
                                         SoGroup* annotationGroup, SoGroup* lineGroup) const
{
  PiText text;
  PoLabelHints::LabelPath path;
  PoLabelHints::Justification justification;
  const char* addString = nullptr;
  int lineVisible = 0;
  PoLabelHintsElement::get(state, path, justification, addString, lineVisible);
  applyLabelHints(text, path, justification);

  // This is the slice's own material node, not a copy. It has to come before the text, since a
  // material affects what follows it in the group.
  SoMaterial* sliceMaterial = isAnnoSliceColor.getValue() ? slice.material : nullptr;
  if (sliceMaterial)
    annotationGroup->addChild(sliceMaterial);

  const PbMiscTextAttr* attributes = PoMiscTextAttrElement::get(state);
  text.setTextAttributes(attributes);
  char separator = ' ';
  int lineLength = 0;
  if (attributes)
    attributes->getLineLength(separator, lineLength);

  // Above the highest slice top, whatever this slice's own height; moved with the slice.
  const float mid = (slice.startAngle + slice.endAngle) / 2;
  const SbVec3f offset = slice.translation->translation.getValue();
  const float d = annoDistToCenter.getValue();
  const SbVec3f anchor(d * std::cos(mid) + offset[0], d * std::sin(mid) + offset[1],
                       maxHeight / 2 + annoHeightFromSlice.getValue());

  SbString string;
  int numParts = 0;
  const char separatorText[2] = {separator, '\0'};
  if (isNameVisible.getValue()) {
    string += slice.name;
    string += separatorText;
    ++numParts;
  }
  if (isPercentageVisible.getValue()) {
    string += slice.percentText;
    string += "%";
    string += separatorText;
    ++numParts;
  }
  if (isValueVisible.getValue()) {
    string += slice.valueText;
    if (addString && *addString)
      string += addString;
    ++numParts;
  }

  SbVec3f origin = anchor;
  // Each part after the first lifts the text by 0.1, so three parts put it 0.2 higher. The anchor
  // itself stays, because the label line starts there.
  if (isAnnoText())
    origin[2] += 0.1f * float(numParts - 1);
  text.setOrigin(origin);
  text.setFontSize(annoFontSize.getValue());
  // The separator is set as the line break here when the attributes give no line length.
  if (lineLength == 0)
    text.setMultiLines(separator, 2);
  text.setMultiLinesEnable(TRUE);
  text.setString(string.getString());
  text.setGroup(annotationGroup);
  SbBox2f box;
  int numLines = 0;
  text.build(box, numLines);

  if (!lineVisible)
    return;
  // Down onto the slice's top: straight below the text over the ring, else at its nearer edge.
  const float rMin = radiusMin.getValue(), rMax = radiusMax.getValue();
  // A slice of height 1 under a maxHeight of 3 has its top at 1 - 1.5 = -0.5.
  const float top = slice.height - maxHeight / 2;
  SbVec3f foot(anchor[0], anchor[1], top);
  // With rMax 1, d 2, mid 0 and no offset, the text stands at x = 2 and the foot at x = 1, so the
  // line slants inwards.
  if (d > rMax)
    foot.setValue(rMax * std::cos(mid) + offset[0], rMax * std::sin(mid) + offset[1], top);
  else if (d < rMin)
    foot.setValue(rMin * std::cos(mid) + offset[0], rMin * std::sin(mid) + offset[1], top);
  if (sliceMaterial)
    lineGroup->addChild(sliceMaterial);
  auto* coords = new SoCoordinate3;
  coords->point.setValues(0, 2, std::vector<SbVec3f>{anchor, foot}.data());
  lineGroup->addChild(coords);
  auto* line = new SoLineSet;
  line->numVertices.setValue(2);
  lineGroup->addChild(line);
}
