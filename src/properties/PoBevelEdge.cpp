/*
 * Property node that passes its bevel settings to PoBevelEdgeElement during traversal. Ignored
 * fields are not all treated alike: some stop the update, others take the value already in the
 * state.
 */
#include <Tessaro/properties/PoBevelEdge.h>

#include "internal/EnumFields.h"

#include <Tessaro/elements/PoBevelEdgeElement.h>
#include <Inventor/actions/SoAction.h>

PO_NODE_SOURCE(PoBevelEdge);

void PoBevelEdge::initClass()
{
  PO_NODE_INIT_CLASS(PoBevelEdge, PoNode, "PoNode");
}

PoBevelEdge::PoBevelEdge()
{
  PO_NODE_CONSTRUCTOR(PoBevelEdge);
  PO_ADD_FIELD(on, (TRUE));
  PO_ADD_FIELD(radius, (0.05f));
  PO_ADD_FIELD(radiusFlag, (PERCENTAGE_RADIUS));
  PO_ADD_FIELD(bevelAngle, (0.5f));
  PO_DEFINE_ENUM_VALUE(RadiusFlag, ABSOLUTE_RADIUS);
  PO_DEFINE_ENUM_VALUE(RadiusFlag, PERCENTAGE_RADIUS);
  PO_SET_ENUM_TYPE(radiusFlag, RadiusFlag);
}

PoBevelEdge::~PoBevelEdge() = default;

void PoBevelEdge::doAction(SoAction* action)
{
  // An ignored radius or angle leaves the whole element as it was, whatever the other fields hold.
  if (radius.isIgnored() || bevelAngle.isIgnored())
    return;
  SoState* state = action->getState();
  int onValue = on.getValue();
  // A flag outside the enumeration counts as ignored (checked at every traversal: no message).
  const bool flagIgnored = radiusFlag.isIgnored() || !tessaro::enumfields::has(radiusFlag, radiusFlag.getValue());
  RadiusFlag flag = flagIgnored ? PERCENTAGE_RADIUS : RadiusFlag(radiusFlag.getValue());
  // The element is set as a whole, so an ignored on or flag is filled in from the state. The
  // inherited radius and angle are read too but not used.
  if (on.isIgnored() || flagIgnored) {
    int aboveOn = 1;
    float aboveRadius = 0.0f, aboveAngle = 0.0f;
    RadiusFlag aboveFlag = PERCENTAGE_RADIUS;
    PoBevelEdgeElement::get(state, aboveOn, aboveRadius, aboveFlag, aboveAngle);
    if (on.isIgnored())
      onValue = aboveOn;
    if (flagIgnored)
      flag = aboveFlag;
  }
  PoBevelEdgeElement::set(state, this, onValue, radius.getValue(), flag, bevelAngle.getValue());
}
