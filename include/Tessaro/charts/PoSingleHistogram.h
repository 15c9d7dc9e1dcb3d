#ifndef TESSARO_POSINGLEHISTOGRAM_H
#define TESSARO_POSINGLEHISTOGRAM_H

#include <Tessaro/charts/PoHistogram.h>

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFString.h>

/// One bar per value of `value`, side by side along the bar axis, each with an optional value
/// text and name text.
///
/// Bar i fills the drawn part of slot i and grows from the base line to value i. Value texts
/// default to above the bar (type X) or right of it (type Y), names to below or left of it.
/// With COLOR_LIST the bars are coloured only when `color` holds one colour per value; names
/// are drawn only when `name` holds one name per value. No value: every generated part but
/// `transform` is null.
///
/// Parts: those of PoHistogram.
class PoSingleHistogram : public PoHistogram {
  typedef PoHistogram inherited;
  PO_KIT_HEADER(PoSingleHistogram);

public:
  /// The bar values, in slot order. Default one value 0.
  SoMFFloat value;
  /// The bar names. Default one empty name.
  SoMFString name;

  static void initClass();
  PoSingleHistogram();
  /// A histogram of `numValues` values (copied; null for none) and names (null for none) on
  /// the axis from `start` to `end`.
  PoSingleHistogram(const SbVec2f& start, float end, Type type, int numValues, const float* values, const char** names);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoSingleHistogram();
  void colorBars(SoGroup* group) override;

private:
  void init(int isDefault, const SbVec2f& start, float end, Type type, int numValues, const float* values,
            const char** names);
  void buildHistog();
};

#endif
