/*
 * Draws a polyline through points in space with a pattern at either end, leaving the geometry to a
 * PiArrow. buildParts empties the three shape parts, hands the helper the points, domain, sizes
 * and patterns, and then has it fill one group per part.
 */
#include <Tessaro/legends/PoArrow3.h>

#include "internal/EnumFields.h"

#include <Tessaro/helpers/PiArrow.h>

#include "ShapeKitSupport.h"

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

PO_KIT_SOURCE(PoArrow3);

namespace {

// PoArrow3 and PiArrow have separate enumerations, so patterns are mapped by name; other values,
// such as the -1 that buildParts passes for an invalid field, give NO_SHAPE.
PiArrow::PatternType builderPattern(int type)
{
  switch (type) {
  case PoArrow3::DIRECT_TRIANGLE: return PiArrow::TRIANGLE;
  case PoArrow3::INDIRECT_TRIANGLE: return PiArrow::INDIRECT_TRIANGLE;
  case PoArrow3::RECTANGLE: return PiArrow::RECTANGLE;
  default: return PiArrow::NO_SHAPE;
  }
}

} // namespace

void PoArrow3::initClass()
{
  PO_KIT_INIT_CLASS(PoArrow3, PoPloxan, "PoPloxan");
}

PoArrow3::PoArrow3()
{
  PO_KIT_CONSTRUCTOR(PoArrow3);
  TESSARO_ARROW_KIT_DECLARATIONS((0.0f, 0.0f, 0.0f));
  PO_KIT_INIT_INSTANCE();
  watchFields({&point, &startPatternType, &endPatternType, &patternWidth, &patternHeight});
  setLightModel(SoLightModel::BASE_COLOR);
}

PoArrow3::~PoArrow3() = default;

void PoArrow3::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&bodySep, &bodyApp, &body, &startSep, &startApp, &start, &endSep, &endApp, &end});
}

PoBase::RebuildEnd PoArrow3::buildParts()
{
  // Without points, or when allFinite turns a value down, the parts stay empty rather than keep
  // the previous arrow.
  setAnyPart("start", nullptr);
  setAnyPart("end", nullptr);
  setAnyPart("body", nullptr);
  if (point.getNum() > 0 && shapekit::allFinite("PoArrow3::rebuild", this, {&point, &patternWidth, &patternHeight})) {
    PiArrow arrow;
    arrow.setCoordinates(point.getNum(), point.getValues(0));
    arrow.setDomain(getDomain());
    arrow.setSizes(patternWidth.getValue(), patternHeight.getValue());
    // A pattern outside the enumeration draws none.
    arrow.setStartPattern(
      builderPattern(tessaro::enumfields::checked(startPatternType, "PoArrow3::rebuild").value_or(-1)));
    arrow.setEndPattern(builderPattern(tessaro::enumfields::checked(endPatternType, "PoArrow3::rebuild").value_or(-1)));
    auto* bodyGroup = new SoGroup;
    auto* endGroup = new SoGroup;
    auto* startGroup = new SoGroup;
    arrow.buildBody(bodyGroup, nullptr);
    arrow.buildStart(startGroup, nullptr);
    arrow.buildEnd(endGroup, nullptr);
    // The start and end parts receive a group even when their pattern is NO_SHAPE.
    setAnyPart("body", bodyGroup);
    setAnyPart("start", startGroup);
    setAnyPart("end", endGroup);
  }
  return REBUILT;
}
