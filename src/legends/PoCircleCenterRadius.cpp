/*
 * Builds a circle from a centre and a radius held as fields. Both constructors share init, which
 * adds and watches the fields, and buildParts passes finite values on to buildCircle.
 */
#include <Tessaro/legends/PoCircleCenterRadius.h>

#include "ShapeKitSupport.h"

PO_KIT_SOURCE(PoCircleCenterRadius);

void PoCircleCenterRadius::initClass()
{
  PO_KIT_INIT_CLASS(PoCircleCenterRadius, PoCircle, "PoCircle");
}

PoCircleCenterRadius::PoCircleCenterRadius()
{
  init(SbVec2f(0.0f, 0.0f), 1.0f);
}

PoCircleCenterRadius::PoCircleCenterRadius(const SbVec2f& centerValue, float radiusValue)
{
  init(centerValue, radiusValue);
}

PoCircleCenterRadius::~PoCircleCenterRadius() = default;

void PoCircleCenterRadius::init(const SbVec2f& centerValue, float radiusValue)
{
  PO_KIT_CONSTRUCTOR(PoCircleCenterRadius);
  PO_ADD_FIELD(center, (0.0f, 0.0f));
  PO_ADD_FIELD(radius, (1.0f));
  // An assignment clears the default flag of a field even if nothing changes, so equal values are
  // skipped.
  if (center.getValue() != centerValue)
    center = centerValue;
  if (radius.getValue() != radiusValue)
    radius = radiusValue;
  PO_KIT_INIT_INSTANCE();
  watchFields({&center, &radius});
}

PoBase::RebuildEnd PoCircleCenterRadius::buildParts()
{
  // Non-finite input skips buildCircle but still reports REBUILT.
  if (!shapekit::allFinite("PoCircleCenterRadius::rebuild", this, {&center, &radius}))
    return REBUILT;
  buildCircle(center.getValue(), radius.getValue());
  return REBUILT;
}
