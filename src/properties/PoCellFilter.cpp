/*
 * Abstract base for cell filter nodes. Traversal stores the node itself in PoCellFilterElement, so
 * the element refers to the filter, not to a result.
 */
#include <Tessaro/properties/PoCellFilter.h>

#include <Tessaro/elements/PoCellFilterElement.h>
#include <Inventor/actions/SoAction.h>

PO_NODE_ABSTRACT_SOURCE(PoCellFilter);

void PoCellFilter::initClass()
{
  PO_NODE_INIT_ABSTRACT_CLASS(PoCellFilter, PoNode, "PoNode");
}

PoCellFilter::PoCellFilter()
{
  PO_NODE_CONSTRUCTOR(PoCellFilter);
}

PoCellFilter::~PoCellFilter() = default;

void PoCellFilter::doAction(SoAction* action)
{
  PoCellFilterElement::set(action->getState(), this);
}
