#ifndef TESSARO_PONONLINEARVALUELEGEND1_H
#define TESSARO_PONONLINEARVALUELEGEND1_H

#include <Tessaro/legends/PoAutoValueLegend.h>

/// The colour scale as a grid of boxes: one below the first value ("<" and the value), one per
/// selected interval ("a _ b", shaded from the colour of a to that of b), one above the last
/// value, and the undefined boxes of the thresholds.
class PoNonLinearValueLegend1 : public PoAutoValueLegend {
  typedef PoAutoValueLegend inherited;
  PO_KIT_HEADER(PoNonLinearValueLegend1);

public:
  /// Text before the value of the box below the first value; default "<".
  SoSFString lessLevelString;
  /// Text before the value of the box above the last value; default ">".
  SoSFString greaterLevelString;
  /// Text between the two values of an interval box; default " _ ".
  SoSFString valueSeparatorString;

  static void initClass();
  PoNonLinearValueLegend1();
  PoNonLinearValueLegend1(const SbVec2f& start, const SbVec2f& end);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoNonLinearValueLegend1();

private:
  void init();
};

#endif
