/*
 * Draws an arc in space given by its centre, start point, angle and normal. The constructors share
 * init, and buildParts checks the fields, normalizes the normal and hands the finished arc to the
 * base class.
 */
#include <Tessaro/legends/PoCircleArc3CtrPtAngle.h>

#include <Tessaro/helpers/PiCircleArc3.h>

#include "ShapeKitSupport.h"

PO_KIT_SOURCE(PoCircleArc3CtrPtAngle);

void PoCircleArc3CtrPtAngle::initClass()
{
  PO_KIT_INIT_CLASS(PoCircleArc3CtrPtAngle, PoCircleArc3, "PoCircleArc3");
}

PoCircleArc3CtrPtAngle::PoCircleArc3CtrPtAngle()
{
  // By default a full turn around the z axis, with the angle in radians.
  init(TRUE, SbVec3f(0.0f, 0.0f, 0.0f), SbVec3f(1.0f, 0.0f, 0.0f), 6.2831855f, SbVec3f(0.0f, 0.0f, 1.0f));
}

PoCircleArc3CtrPtAngle::PoCircleArc3CtrPtAngle(const SbVec3f& centerValue, const SbVec3f& startPointValue,
                                               float angleValue, const SbVec3f& normalValue)
{
  init(FALSE, centerValue, startPointValue, angleValue, normalValue);
}

PoCircleArc3CtrPtAngle::~PoCircleArc3CtrPtAngle() = default;

void PoCircleArc3CtrPtAngle::init(int isDefault, const SbVec3f& centerValue, const SbVec3f& startPointValue,
                                  float angleValue, const SbVec3f& normalValue)
{
  PO_KIT_CONSTRUCTOR(PoCircleArc3CtrPtAngle);
  PO_ADD_FIELD(center, (0.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(startPoint, (1.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(angle, (6.2831855f));
  PO_ADD_FIELD(normal, (0.0f, 0.0f, 1.0f));
  if (!isDefault) {
    // Assigning a field ends its default state, so equal values are skipped.
    if (center.getValue() != centerValue)
      center = centerValue;
    if (startPoint.getValue() != startPointValue)
      startPoint = startPointValue;
    if (angle.getValue() != angleValue)
      angle = angleValue;
    if (normal.getValue() != normalValue)
      normal = normalValue;
  }
  PO_KIT_INIT_INSTANCE();
  watchFields({&center, &startPoint, &angle, &normal});
}

PoBase::RebuildEnd PoCircleArc3CtrPtAngle::buildParts()
{
  if (!shapekit::allFinite("PoCircleArc3CtrPtAngle::rebuild", this, {&center, &startPoint, &angle, &normal})) {
    // Returns before the part is touched, so the last arc stays.
    return REBUILT;
  }
  SbVec3f n = normal.getValue();
  // Unlike non-finite input, a normal without length removes the arc: there is no plane to draw it
  // in.
  if (n.length() <= 1e-20f) {
    setAnyPart("circleArc3", nullptr);
    return REBUILT;
  }
  // Only the local copy is normalized; the field keeps the value it was given.
  n.normalize();
  PiCircleArc3 arc;
  arc.setValues(center.getValue(), startPoint.getValue(), angle.getValue(), n);
  setArc(arc);
  return REBUILT;
}
