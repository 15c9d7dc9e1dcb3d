/*
 * Builds a circular arc from a centre, a radius and two angles, all held as fields. Both
 * constructors go through init, which sets up the fields, takes over the arguments and watches the
 * fields. buildParts checks the values, lets a PiCircleArc2 turn them into an arc and hands that
 * to setArc.
 */
#include <Tessaro/legends/PoCircleArcCtrRadTwoAngle.h>

#include <Tessaro/helpers/PiCircleArc2.h>

#include "ShapeKitSupport.h"

PO_KIT_SOURCE(PoCircleArcCtrRadTwoAngle);

void PoCircleArcCtrRadTwoAngle::initClass()
{
  PO_KIT_INIT_CLASS(PoCircleArcCtrRadTwoAngle, PoCircleArc, "PoCircleArc");
}

PoCircleArcCtrRadTwoAngle::PoCircleArcCtrRadTwoAngle()
{
  init(SbVec2f(0.0f, 0.0f), 1.0f, 0.0f, 6.2831855f);
}

PoCircleArcCtrRadTwoAngle::PoCircleArcCtrRadTwoAngle(const SbVec2f& centerValue, float radiusValue,
                                                     float startAngleValue, float endAngleValue)
{
  init(centerValue, radiusValue, startAngleValue, endAngleValue);
}

PoCircleArcCtrRadTwoAngle::~PoCircleArcCtrRadTwoAngle() = default;

void PoCircleArcCtrRadTwoAngle::init(const SbVec2f& centerValue, float radiusValue, float startAngleValue,
                                     float endAngleValue)
{
  PO_KIT_CONSTRUCTOR(PoCircleArcCtrRadTwoAngle);
  PO_ADD_FIELD(center, (0.0f, 0.0f));
  PO_ADD_FIELD(radius, (1.0f));
  PO_ADD_FIELD(startAngle, (0.0f));
  PO_ADD_FIELD(endAngle, (6.2831855f));
  // Assigning an Inventor field clears its default flag even when the value is the same, so a
  // field is set just when the argument differs from its default.
  if (center.getValue() != centerValue)
    center = centerValue;
  if (radius.getValue() != radiusValue)
    radius = radiusValue;
  if (startAngle.getValue() != startAngleValue)
    startAngle = startAngleValue;
  if (endAngle.getValue() != endAngleValue)
    endAngle = endAngleValue;
  PO_KIT_INIT_INSTANCE();
  watchFields({&center, &radius, &startAngle, &endAngle});
}

PoBase::RebuildEnd PoCircleArcCtrRadTwoAngle::buildParts()
{
  // A non-finite value ends the rebuild before setArc, yet the result is still REBUILT.
  if (!shapekit::allFinite("PoCircleArcCtrRadTwoAngle::rebuild", this, {&center, &radius, &startAngle, &endAngle})) {
    return REBUILT;
  }
  PiCircleArc2 arc;
  arc.setValues(center.getValue(), radius.getValue(), startAngle.getValue(), endAngle.getValue());
  setArc(arc);
  return REBUILT;
}
