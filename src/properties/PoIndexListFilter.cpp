/*
 * Adds an index field, 0 by default, to the traversal behaviour inherited from PoMesh1DFilter.
 */
#include <Tessaro/properties/PoIndexListFilter.h>

PO_NODE_SOURCE(PoIndexListFilter);

void PoIndexListFilter::initClass()
{
  PO_NODE_INIT_CLASS(PoIndexListFilter, PoMesh1DFilter, "PoMesh1DFilter");
}

PoIndexListFilter::PoIndexListFilter()
{
  PO_NODE_CONSTRUCTOR(PoIndexListFilter);
  PO_ADD_FIELD(index, (0));
}

PoIndexListFilter::~PoIndexListFilter() = default;
