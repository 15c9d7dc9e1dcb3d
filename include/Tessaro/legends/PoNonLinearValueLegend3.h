#ifndef TESSARO_PONONLINEARVALUELEGEND3_H
#define TESSARO_PONONLINEARVALUELEGEND3_H

#include <Tessaro/legends/PoAutoValueLegend.h>

#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFFloat.h>

/// The colour scale as one continuous box of equal sub-boxes, every value labelled.
class PoNonLinearValueLegend3 : public PoAutoValueLegend {
  typedef PoAutoValueLegend inherited;
  PO_KIT_HEADER(PoNonLinearValueLegend3);

public:
  /// Largest share of the legend's thickness given to the labels, 0 to 1; default 0.6.
  SoSFFloat maxValueSize;
  /// End boxes beyond the first and last values; default TRUE.
  SoSFBool lowerUpperBoxes;

  static void initClass();
  PoNonLinearValueLegend3();
  PoNonLinearValueLegend3(const SbVec2f& start, const SbVec2f& end);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoNonLinearValueLegend3();

private:
  void init();
};

#endif
