/*
 * Draws an arc in the plane from its centre, start point and angle; both constructors share init,
 * and buildParts hands the arc to the base class.
 */
#include <Tessaro/legends/PoCircleArcCtrPtAngle.h>

#include <Tessaro/helpers/PiCircleArc2.h>

#include "ShapeKitSupport.h"

PO_KIT_SOURCE(PoCircleArcCtrPtAngle);

void PoCircleArcCtrPtAngle::initClass()
{
  PO_KIT_INIT_CLASS(PoCircleArcCtrPtAngle, PoCircleArc, "PoCircleArc");
}

PoCircleArcCtrPtAngle::PoCircleArcCtrPtAngle()
{
  // These values repeat the field defaults in init. Keep the two in step, or a default kit would
  // no longer have default fields.
  init(SbVec2f(0.0f, 0.0f), SbVec2f(1.0f, 0.0f), 6.2831855f);
}

PoCircleArcCtrPtAngle::PoCircleArcCtrPtAngle(const SbVec2f& centerValue, const SbVec2f& startPointValue,
                                             float angleValue)
{
  init(centerValue, startPointValue, angleValue);
}

PoCircleArcCtrPtAngle::~PoCircleArcCtrPtAngle() = default;

void PoCircleArcCtrPtAngle::init(const SbVec2f& centerValue, const SbVec2f& startPointValue, float angleValue)
{
  PO_KIT_CONSTRUCTOR(PoCircleArcCtrPtAngle);
  PO_ADD_FIELD(center, (0.0f, 0.0f));
  PO_ADD_FIELD(startPoint, (1.0f, 0.0f));
  PO_ADD_FIELD(angle, (6.2831855f));
  // No flag for the default case is needed: equal values are simply not assigned.
  if (center.getValue() != centerValue)
    center = centerValue;
  if (startPoint.getValue() != startPointValue)
    startPoint = startPointValue;
  if (angle.getValue() != angleValue)
    angle = angleValue;
  PO_KIT_INIT_INSTANCE();
  watchFields({&center, &startPoint, &angle});
}

PoBase::RebuildEnd PoCircleArcCtrPtAngle::buildParts()
{
  if (!shapekit::allFinite("PoCircleArcCtrPtAngle::rebuild", this, {&center, &startPoint, &angle})) {
    // Non-finite input leaves the last arc in place.
    return REBUILT;
  }
  PiCircleArc2 arc;
  // The distance from centre to start point gives the radius.
  arc.setValues(center.getValue(), startPoint.getValue(), angle.getValue());
  setArc(arc);
  return REBUILT;
}
