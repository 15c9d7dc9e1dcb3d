/*
 * Registers a 1D mesh filter node with a float period, 1.0 at first, and an axis that is either X
 * or Y, X at first.
 */
#include <Tessaro/properties/PoPeriodFilter.h>

PO_NODE_SOURCE(PoPeriodFilter);

void PoPeriodFilter::initClass()
{
  PO_NODE_INIT_CLASS(PoPeriodFilter, PoMesh1DFilter, "PoMesh1DFilter");
}

PoPeriodFilter::PoPeriodFilter()
{
  PO_NODE_CONSTRUCTOR(PoPeriodFilter);
  PO_ADD_FIELD(period, (1.0f));
  PO_ADD_FIELD(axis, (X));
  PO_DEFINE_ENUM_VALUE(Axis, X);
  PO_DEFINE_ENUM_VALUE(Axis, Y);
  PO_SET_ENUM_TYPE(axis, Axis);
}

PoPeriodFilter::~PoPeriodFilter() = default;
