/*
 * Abstract base of the profile nodes: when an action traverses such a node, the node sets itself
 * in the traversal state through PoProfileElement.
 */
#include <Tessaro/properties/PoProfile.h>

#include <Tessaro/elements/PoProfileElement.h>
#include <Inventor/actions/SoAction.h>

PO_NODE_ABSTRACT_SOURCE(PoProfile);

void PoProfile::initClass()
{
  PO_NODE_INIT_ABSTRACT_CLASS(PoProfile, PoNode, "PoNode");
}

PoProfile::PoProfile()
{
  PO_NODE_CONSTRUCTOR(PoProfile);
}

PoProfile::~PoProfile() = default;

void PoProfile::doAction(SoAction* action)
{
  PoProfileElement::set(action->getState(), this, this);
}
