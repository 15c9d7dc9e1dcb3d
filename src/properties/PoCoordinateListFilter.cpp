/*
 * Declares a PoMesh1DFilter node with a coord field, starting at 0, and an axis field that can be
 * X or Y and starts at X.
 */
#include <Tessaro/properties/PoCoordinateListFilter.h>

PO_NODE_SOURCE(PoCoordinateListFilter);

void PoCoordinateListFilter::initClass()
{
  PO_NODE_INIT_CLASS(PoCoordinateListFilter, PoMesh1DFilter, "PoMesh1DFilter");
}

PoCoordinateListFilter::PoCoordinateListFilter()
{
  PO_NODE_CONSTRUCTOR(PoCoordinateListFilter);
  PO_ADD_FIELD(coord, (0.0f));
  PO_ADD_FIELD(axis, (X));
  PO_DEFINE_ENUM_VALUE(Axis, X);
  PO_DEFINE_ENUM_VALUE(Axis, Y);
  PO_SET_ENUM_TYPE(axis, Axis);
}

PoCoordinateListFilter::~PoCoordinateListFilter() = default;
