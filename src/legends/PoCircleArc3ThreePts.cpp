/*
 * Draws an arc in space through a start, a middle and an end point. The centre is not a field but
 * follows from the points, and buildParts passes the arc to the base class only if they determine
 * one.
 */
#include <Tessaro/legends/PoCircleArc3ThreePts.h>

#include <Tessaro/helpers/PiCircleArc3.h>

#include "ShapeKitSupport.h"

PO_KIT_SOURCE(PoCircleArc3ThreePts);

void PoCircleArc3ThreePts::initClass()
{
  PO_KIT_INIT_CLASS(PoCircleArc3ThreePts, PoCircleArc3, "PoCircleArc3");
}

PoCircleArc3ThreePts::PoCircleArc3ThreePts()
{
  // Start and end are the same point by default, so no arc is determined and a default kit stays
  // empty until a point is changed.
  init(TRUE, SbVec3f(1.0f, 0.0f, 0.0f), SbVec3f(-1.0f, 0.0f, 0.0f), SbVec3f(1.0f, 0.0f, 0.0f));
}

PoCircleArc3ThreePts::PoCircleArc3ThreePts(const SbVec3f& startPointValue, const SbVec3f& middlePointValue,
                                           const SbVec3f& endPointValue)
{
  init(FALSE, startPointValue, middlePointValue, endPointValue);
}

PoCircleArc3ThreePts::~PoCircleArc3ThreePts() = default;

void PoCircleArc3ThreePts::init(int isDefault, const SbVec3f& startPointValue, const SbVec3f& middlePointValue,
                                const SbVec3f& endPointValue)
{
  PO_KIT_CONSTRUCTOR(PoCircleArc3ThreePts);
  PO_ADD_FIELD(startPoint, (1.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(middlePoint, (-1.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(endPoint, (1.0f, 0.0f, 0.0f));
  if (!isDefault) {
    // Values equal to the default are not assigned, since that would end the field's default
    // state.
    if (startPoint.getValue() != startPointValue)
      startPoint = startPointValue;
    if (middlePoint.getValue() != middlePointValue)
      middlePoint = middlePointValue;
    if (endPoint.getValue() != endPointValue)
      endPoint = endPointValue;
  }
  PO_KIT_INIT_INSTANCE();
  watchFields({&startPoint, &middlePoint, &endPoint});
}

PoBase::RebuildEnd PoCircleArc3ThreePts::buildParts()
{
  if (!shapekit::allFinite("PoCircleArc3ThreePts::rebuild", this, {&startPoint, &middlePoint, &endPoint})) {
    // Leaves before the part is changed: the last arc remains.
    return REBUILT;
  }
  PiCircleArc3 arc;
  if (!arc.setValues2(startPoint.getValue(), middlePoint.getValue(), endPoint.getValue())) {
    return REBUILT; // collinear or equal points: the last arc stays
  }
  setArc(arc);
  return REBUILT;
}
