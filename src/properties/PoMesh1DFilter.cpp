/*
 * Abstract base for 1D mesh filters: on traversal the node stores itself in the filter element,
 * both as the setter and as the filter.
 */
#include <Tessaro/properties/PoMesh1DFilter.h>

#include <Tessaro/elements/PoMesh1DFilterElement.h>
#include <Inventor/actions/SoAction.h>

PO_NODE_ABSTRACT_SOURCE(PoMesh1DFilter);

void PoMesh1DFilter::initClass()
{
  PO_NODE_INIT_ABSTRACT_CLASS(PoMesh1DFilter, PoNode, "PoNode");
}

PoMesh1DFilter::PoMesh1DFilter()
{
  PO_NODE_CONSTRUCTOR(PoMesh1DFilter);
}

PoMesh1DFilter::~PoMesh1DFilter() = default;

void PoMesh1DFilter::doAction(SoAction* action)
{
  PoMesh1DFilterElement::set(action->getState(), this, this);
}
