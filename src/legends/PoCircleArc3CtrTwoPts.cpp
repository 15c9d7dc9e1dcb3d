/*
 * Draws an arc in space from its centre to two points, the start and the end. No normal is given,
 * so the plane has to follow from the three points, and buildParts changes the part only when
 * there is one.
 */
#include <Tessaro/legends/PoCircleArc3CtrTwoPts.h>

#include <Tessaro/helpers/PiCircleArc3.h>

#include "ShapeKitSupport.h"

PO_KIT_SOURCE(PoCircleArc3CtrTwoPts);

void PoCircleArc3CtrTwoPts::initClass()
{
  PO_KIT_INIT_CLASS(PoCircleArc3CtrTwoPts, PoCircleArc3, "PoCircleArc3");
}

PoCircleArc3CtrTwoPts::PoCircleArc3CtrTwoPts()
{
  // Start and end coincide by default, which is one of the cases without a plane, so a default kit
  // shows no arc until its points are changed.
  init(TRUE, SbVec3f(0.0f, 0.0f, 0.0f), SbVec3f(1.0f, 0.0f, 0.0f), SbVec3f(1.0f, 0.0f, 0.0f));
}

PoCircleArc3CtrTwoPts::PoCircleArc3CtrTwoPts(const SbVec3f& centerValue, const SbVec3f& startPointValue,
                                             const SbVec3f& endPointValue)
{
  init(FALSE, centerValue, startPointValue, endPointValue);
}

PoCircleArc3CtrTwoPts::~PoCircleArc3CtrTwoPts() = default;

void PoCircleArc3CtrTwoPts::init(int isDefault, const SbVec3f& centerValue, const SbVec3f& startPointValue,
                                 const SbVec3f& endPointValue)
{
  PO_KIT_CONSTRUCTOR(PoCircleArc3CtrTwoPts);
  PO_ADD_FIELD(center, (0.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(startPoint, (1.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(endPoint, (1.0f, 0.0f, 0.0f));
  if (!isDefault) {
    // Each field is set only if it differs, which keeps untouched ones in their default state.
    if (center.getValue() != centerValue)
      center = centerValue;
    if (startPoint.getValue() != startPointValue)
      startPoint = startPointValue;
    if (endPoint.getValue() != endPointValue)
      endPoint = endPointValue;
  }
  PO_KIT_INIT_INSTANCE();
  watchFields({&center, &startPoint, &endPoint});
}

PoBase::RebuildEnd PoCircleArc3CtrTwoPts::buildParts()
{
  if (!shapekit::allFinite("PoCircleArc3CtrTwoPts::rebuild", this, {&center, &startPoint, &endPoint})) {
    // The part is left alone, so non-finite input keeps the last arc.
    return REBUILT;
  }
  PiCircleArc3 arc;
  if (!arc.setValues(center.getValue(), startPoint.getValue(), endPoint.getValue())) {
    return REBUILT; // no plane (a point on the centre, equal or opposite directions): the last arc stays
  }
  setArc(arc);
  return REBUILT;
}
