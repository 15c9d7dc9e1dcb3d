/*
 * Draws a circle in space from its centre, radius and normal. Both constructors go through init,
 * and buildParts turns the radius into a start point on the circle for the base class to build
 * from.
 */
#include <Tessaro/legends/PoCircle3CenterRadius.h>

#include "ShapeKitSupport.h"

#include <cmath>

PO_KIT_SOURCE(PoCircle3CenterRadius);

void PoCircle3CenterRadius::initClass()
{
  PO_KIT_INIT_CLASS(PoCircle3CenterRadius, PoCircle3, "PoCircle3");
}

PoCircle3CenterRadius::PoCircle3CenterRadius()
{
  init(TRUE, SbVec3f(0, 0, 0), 1.0f, SbVec3f(0, 0, 1));
}

PoCircle3CenterRadius::PoCircle3CenterRadius(const SbVec3f& centerValue, float radiusValue, const SbVec3f& normalValue)
{
  init(FALSE, centerValue, radiusValue, normalValue);
}

PoCircle3CenterRadius::~PoCircle3CenterRadius() = default;

void PoCircle3CenterRadius::init(int isDefault, const SbVec3f& centerValue, float radiusValue,
                                 const SbVec3f& normalValue)
{
  PO_KIT_CONSTRUCTOR(PoCircle3CenterRadius);
  PO_ADD_FIELD(center, (0.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(radius, (1.0f));
  PO_ADD_FIELD(normal, (0.0f, 0.0f, 1.0f));
  if (!isDefault) {
    // Inventor marks a field as no longer default once it is set, so values equal to the default
    // are not assigned.
    if (center.getValue() != centerValue)
      center = centerValue;
    if (radius.getValue() != radiusValue)
      radius = radiusValue;
    if (normal.getValue() != normalValue)
      normal = normalValue;
  }
  PO_KIT_INIT_INSTANCE();
  watchFields({&center, &radius, &normal});
}

PoBase::RebuildEnd PoCircle3CenterRadius::buildParts()
{
  if (!shapekit::allFinite("PoCircle3CenterRadius::rebuild", this, {&center, &radius, &normal}))
    return REBUILT;
  SbVec3f n = normal.getValue();
  // A normal without length gives no plane, so the circle is removed.
  if (n.length() <= 1e-20f) {
    setAnyPart("circle3", nullptr);
    return REBUILT;
  }
  n.normalize();
  // Any direction across the axis will do; the x axis when the axis is z.
  SbVec3f u(1.0f, 0.0f, 0.0f);
  if (std::fabs(n[0]) >= 1e-20f || std::fabs(n[1]) >= 1e-20f) {
    // This vector is perpendicular to n: for n = (0.6, 0, 0.8) it is (0, 0.6, 0), normalized to
    // (0, 1, 0).
    u.setValue(-n[1], n[0], 0.0f);
    u.normalize();
  }
  buildCircle(center.getValue(), center.getValue() + radius.getValue() * u, n);
  return REBUILT;
}
