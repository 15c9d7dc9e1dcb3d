/*
 * Registers a 1D mesh filter node whose only field added here is a period, 1 until it is set.
 */
#include <Tessaro/properties/PoPeriodIndexFilter.h>

PO_NODE_SOURCE(PoPeriodIndexFilter);

void PoPeriodIndexFilter::initClass()
{
  PO_NODE_INIT_CLASS(PoPeriodIndexFilter, PoMesh1DFilter, "PoMesh1DFilter");
}

PoPeriodIndexFilter::PoPeriodIndexFilter()
{
  PO_NODE_CONSTRUCTOR(PoPeriodIndexFilter);
  PO_ADD_FIELD(period, (1));
}

PoPeriodIndexFilter::~PoPeriodIndexFilter() = default;
