#ifndef TESSARO_POGENAXIS_H
#define TESSARO_POGENAXIS_H

#include <Tessaro/axes/PoCartesianAxis.h>

#include <Inventor/fields/SoMFString.h>

/// Straight axis whose graduation texts are given by the application: the strings of
/// `gradList` (category names, month names, custom labels) are spread evenly over the graduated
/// range, the first at its start and the last at its end (a single string stands at the start).
///
/// Ticks, grid lines, sub-graduations and texts follow the PoAxis settings; with
/// PERIOD_MAIN_TICK and a period of 2, every second string is shown and the others become
/// sub-ticks without text. The add string is appended to the shown texts, never to `gradList`.
/// There is no number format and no multiplication factor.
///
/// Parts: those of PoAxis.
class PoGenAxis : public PoCartesianAxis {
  typedef PoCartesianAxis inherited;
  PO_KIT_HEADER(PoGenAxis);

public:
  /// The graduation texts, from the start of the axis to its end. Default: one empty string.
  SoMFString gradList;

  static void initClass();

  PoGenAxis();
  /// `strings` null or `num` 0 gives an empty list.
  PoGenAxis(const SbVec3f& start, float end, Type type, const char** strings, int num);

protected:
  RebuildEnd buildParts() override;
  ~PoGenAxis() override;

private:
  void constructP();
};

#endif
