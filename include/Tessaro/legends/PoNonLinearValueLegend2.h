#ifndef TESSARO_PONONLINEARVALUELEGEND2_H
#define TESSARO_PONONLINEARVALUELEGEND2_H

#include <Tessaro/legends/PoAutoValueLegend.h>

/// The colour scale as a grid of boxes, one per selected value in its colour, and the
/// undefined boxes of the thresholds.
class PoNonLinearValueLegend2 : public PoAutoValueLegend {
  typedef PoAutoValueLegend inherited;
  PO_KIT_HEADER(PoNonLinearValueLegend2);

public:
  static void initClass();
  PoNonLinearValueLegend2();
  PoNonLinearValueLegend2(const SbVec2f& start, const SbVec2f& end);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoNonLinearValueLegend2();
};

#endif
