/*
 * Builds a circular arc from its centre, a start point and an end point. Both constructors share
 * init, which adds the three fields and watches them; buildParts then passes their values through
 * PiCircleArc2 to setArc. When a check fails, setArc is not called.
 */
#include <Tessaro/legends/PoCircleArcCtrTwoPts.h>

#include <Tessaro/helpers/PiCircleArc2.h>

#include "ShapeKitSupport.h"

PO_KIT_SOURCE(PoCircleArcCtrTwoPts);

void PoCircleArcCtrTwoPts::initClass()
{
  PO_KIT_INIT_CLASS(PoCircleArcCtrTwoPts, PoCircleArc, "PoCircleArc");
}

PoCircleArcCtrTwoPts::PoCircleArcCtrTwoPts()
{
  // By default the start and end points coincide, one unit to the right of the centre.
  init(SbVec2f(0.0f, 0.0f), SbVec2f(1.0f, 0.0f), SbVec2f(1.0f, 0.0f));
}

PoCircleArcCtrTwoPts::PoCircleArcCtrTwoPts(const SbVec2f& centerValue, const SbVec2f& startPointValue,
                                           const SbVec2f& endPointValue)
{
  init(centerValue, startPointValue, endPointValue);
}

PoCircleArcCtrTwoPts::~PoCircleArcCtrTwoPts() = default;

void PoCircleArcCtrTwoPts::init(const SbVec2f& centerValue, const SbVec2f& startPointValue,
                                const SbVec2f& endPointValue)
{
  PO_KIT_CONSTRUCTOR(PoCircleArcCtrTwoPts);
  PO_ADD_FIELD(center, (0.0f, 0.0f));
  PO_ADD_FIELD(startPoint, (1.0f, 0.0f));
  PO_ADD_FIELD(endPoint, (1.0f, 0.0f));
  // Setting a field to the value it already has would still clear its default flag, hence the
  // comparisons.
  if (center.getValue() != centerValue)
    center = centerValue;
  if (startPoint.getValue() != startPointValue)
    startPoint = startPointValue;
  if (endPoint.getValue() != endPointValue)
    endPoint = endPointValue;
  PO_KIT_INIT_INSTANCE();
  watchFields({&center, &startPoint, &endPoint});
}

PoBase::RebuildEnd PoCircleArcCtrTwoPts::buildParts()
{
  // The finite check comes first, so setValues does not see NaN or infinity.
  if (!shapekit::allFinite("PoCircleArcCtrTwoPts::rebuild", this, {&center, &startPoint, &endPoint})) {
    return REBUILT;
  }
  PiCircleArc2 arc;
  if (!arc.setValues(center.getValue(), startPoint.getValue(), endPoint.getValue())) {
    return REBUILT; // a point on the centre: the last arc stays
  }
  setArc(arc);
  return REBUILT;
}
