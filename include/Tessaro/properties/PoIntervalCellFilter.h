#ifndef TESSARO_POINTERVALCELLFILTER_H
#define TESSARO_POINTERVALCELLFILTER_H

#include <Tessaro/properties/PoCellFilter.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFFloat.h>

/// Cell filter that accepts the cells whose value lies inside, or outside, an interval.
///
/// With `in` TRUE a value is accepted when min < value < max (both bounds excluded); with `in`
/// FALSE when value <= min or value >= max (both included), so the two settings are exact
/// complements. A `min` not below `max` makes the inside empty. The cell index plays no part.
class PoIntervalCellFilter : public PoCellFilter {
  typedef PoCellFilter inherited;
  PO_NODE_HEADER(PoIntervalCellFilter);

public:
  static void initClass();
  PoIntervalCellFilter();

  /// Lower bound of the interval, in the units of the per-cell values the kits hand to the
  /// filter (their `valuesIndexForCellFilter` set) (default 0).
  SoSFFloat min;
  /// Upper bound of the interval, in the same units (default 1).
  SoSFFloat max;
  /// TRUE (default): accept values inside the interval; FALSE: accept values outside it.
  SoSFBool in;

  virtual SbBool acceptCell(int cellIndex, float value) const;

protected:
  virtual ~PoIntervalCellFilter();
};

#endif
