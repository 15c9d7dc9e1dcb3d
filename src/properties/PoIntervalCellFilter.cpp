/*
 * Accepts or rejects a cell by comparing its value with an interval held in fields.
 */
#include <Tessaro/properties/PoIntervalCellFilter.h>

PO_NODE_SOURCE(PoIntervalCellFilter);

void PoIntervalCellFilter::initClass()
{
  PO_NODE_INIT_CLASS(PoIntervalCellFilter, PoCellFilter, "PoCellFilter");
}

PoIntervalCellFilter::PoIntervalCellFilter()
{
  PO_NODE_CONSTRUCTOR(PoIntervalCellFilter);
  PO_ADD_FIELD(min, (0.0f));
  PO_ADD_FIELD(max, (1.0f));
  PO_ADD_FIELD(in, (TRUE));
}

PoIntervalCellFilter::~PoIntervalCellFilter() = default;

SbBool PoIntervalCellFilter::acceptCell(int, float value) const
{
  const float lo = min.getValue(), hi = max.getValue();
  // Both bounds are excluded: with the defaults 0 and 1, 0.5 is inside but 0 and 1 are not. NaN
  // counts as outside.
  const bool inside = lo < value && value < hi;
  return in.getValue() ? inside : !inside;
}
