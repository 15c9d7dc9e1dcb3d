/*
 * Builds a circular arc through three points: a start, a middle and an end. Both constructors
 * share init, which adds the point fields and watches them; buildParts passes their values through
 * PiCircleArc2 to setArc. Input that yields no arc still ends in REBUILT.
 */
#include <Tessaro/legends/PoCircleArcThreePts.h>

#include <Tessaro/helpers/PiCircleArc2.h>

#include "ShapeKitSupport.h"

PO_KIT_SOURCE(PoCircleArcThreePts);

void PoCircleArcThreePts::initClass()
{
  PO_KIT_INIT_CLASS(PoCircleArcThreePts, PoCircleArc, "PoCircleArc");
}

PoCircleArcThreePts::PoCircleArcThreePts()
{
  // The default start and end coincide and the middle lies two units away, on the other side of
  // the origin.
  init(SbVec2f(1.0f, 0.0f), SbVec2f(-1.0f, 0.0f), SbVec2f(1.0f, 0.0f));
}

PoCircleArcThreePts::PoCircleArcThreePts(const SbVec2f& startPointValue, const SbVec2f& middlePointValue,
                                         const SbVec2f& endPointValue)
{
  init(startPointValue, middlePointValue, endPointValue);
}

PoCircleArcThreePts::~PoCircleArcThreePts() = default;

void PoCircleArcThreePts::init(const SbVec2f& startPointValue, const SbVec2f& middlePointValue,
                               const SbVec2f& endPointValue)
{
  PO_KIT_CONSTRUCTOR(PoCircleArcThreePts);
  PO_ADD_FIELD(startPoint, (1.0f, 0.0f));
  PO_ADD_FIELD(middlePoint, (-1.0f, 0.0f));
  PO_ADD_FIELD(endPoint, (1.0f, 0.0f));
  // Comparing first keeps the default flag of a field whose argument equals its default.
  if (startPoint.getValue() != startPointValue)
    startPoint = startPointValue;
  if (middlePoint.getValue() != middlePointValue)
    middlePoint = middlePointValue;
  if (endPoint.getValue() != endPointValue)
    endPoint = endPointValue;
  PO_KIT_INIT_INSTANCE();
  watchFields({&startPoint, &middlePoint, &endPoint});
}

PoBase::RebuildEnd PoCircleArcThreePts::buildParts()
{
  if (!shapekit::allFinite("PoCircleArcThreePts::rebuild", this, {&startPoint, &middlePoint, &endPoint})) {
    return REBUILT;
  }
  PiCircleArc2 arc;
  // setValues2 is the three-point form; its result must be tested before arc is used.
  if (!arc.setValues2(startPoint.getValue(), middlePoint.getValue(), endPoint.getValue())) {
    return REBUILT; // collinear points: the last arc stays
  }
  setArc(arc);
  return REBUILT;
}
