/*
 * Draws the circle through three points in space: buildParts derives the centre and the normal
 * from them and hands both to the base class.
 */
#include <Tessaro/legends/PoCircle3ThreePoints.h>

#include "ShapeKitSupport.h"

#include <Tessaro/helpers/PiCircleArc3.h>

PO_KIT_SOURCE(PoCircle3ThreePoints);

void PoCircle3ThreePoints::initClass()
{
  PO_KIT_INIT_CLASS(PoCircle3ThreePoints, PoCircle3, "PoCircle3");
}

PoCircle3ThreePoints::PoCircle3ThreePoints()
{
  // The default points lie on the unit circle around the origin in the xy plane.
  init(TRUE, SbVec3f(1, 0, 0), SbVec3f(0, 1, 0), SbVec3f(-1, 0, 0));
}

PoCircle3ThreePoints::PoCircle3ThreePoints(const SbVec3f& pValue, const SbVec3f& qValue, const SbVec3f& rValue)
{
  init(FALSE, pValue, qValue, rValue);
}

PoCircle3ThreePoints::~PoCircle3ThreePoints() = default;

void PoCircle3ThreePoints::init(int isDefault, const SbVec3f& pValue, const SbVec3f& qValue, const SbVec3f& rValue)
{
  PO_KIT_CONSTRUCTOR(PoCircle3ThreePoints);
  PO_ADD_FIELD(p, (1.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(q, (0.0f, 1.0f, 0.0f));
  PO_ADD_FIELD(r, (-1.0f, 0.0f, 0.0f));
  if (!isDefault) {
    // Only differing values are assigned, so the other fields keep their default state.
    if (p.getValue() != pValue)
      p = pValue;
    if (q.getValue() != qValue)
      q = qValue;
    if (r.getValue() != rValue)
      r = rValue;
  }
  PO_KIT_INIT_INSTANCE();
  watchFields({&p, &q, &r});
}

PoBase::RebuildEnd PoCircle3ThreePoints::buildParts()
{
  SbVec3f center, n;
  // Collinear or coincident points: the last circle stays and the kit is not marked built.
  if (!shapekit::allFinite("PoCircle3ThreePoints::rebuild", this, {&p, &q, &r}) ||
      !PiCircleArc3::computeCircleCenter(p.getValue(), q.getValue(), r.getValue(), center, n))
    return REBUILD_EXIT;
  // Any of the three points lies on the circle; p serves as the start and so also fixes the
  // radius.
  buildCircle(center, p.getValue(), n);
  return REBUILT;
}
