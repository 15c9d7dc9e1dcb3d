#ifndef TESSARO_POLINEARVALUELEGEND_H
#define TESSARO_POLINEARVALUELEGEND_H

#include <Tessaro/legends/PoAutoValueLegend.h>

#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>

/// The colour scale as one continuous box whose sub-boxes are as long as their value intervals
/// (equal lengths when the values do not rise or fall steadily), labelled with all values, the
/// linear graduations of the range, or its two ends.
class PoLinearValueLegend : public PoAutoValueLegend {
  typedef PoAutoValueLegend inherited;
  PO_KIT_HEADER(PoLinearValueLegend);

public:
  enum ValueDistribution { ALL_VALUES = 0, LINEAR_VALUES = 1, MIN_MAX_VALUES = 2 };

  /// Values labelled: ALL_VALUES (default), LINEAR_VALUES (graduations of the range) or MIN_MAX_VALUES (its two ends).
  SoSFEnum valueDistribution;
  /// Largest share of the legend's thickness given to the labels, 0 to 1; default 0.6.
  SoSFFloat maxValueSize;
  /// End boxes beyond the first and last values; default TRUE.
  SoSFBool lowerUpperBoxes;

  static void initClass();
  PoLinearValueLegend();
  PoLinearValueLegend(const SbVec2f& start, const SbVec2f& end, ValueDistribution distribution = ALL_VALUES);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoLinearValueLegend();

private:
  void init(ValueDistribution distribution);
};

#endif
