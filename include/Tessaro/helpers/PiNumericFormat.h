#ifndef TESSARO_PINUMERICFORMAT_H
#define TESSARO_PINUMERICFORMAT_H

#include <Inventor/SbColor.h>

class PbNumericDisplayFormat;

/// Turns float values into text for graduations, legends and labels.
///
/// A format is integer ("%d", rounded half away from zero) or fixed-point with a number of
/// decimals; values are first divided by a power of ten that moves in steps of three (the caller
/// shows the power apart). setFormatAuto() chooses the format from the minimum, maximum and step
/// of the values to be shown, so that every value of a graduation gets the same number of
/// decimals and the shown mantissas stay below 1000.
class PiNumericFormat {
public:
  /// Size of a buffer that holds the text of any float value in any format.
  static const int MAX_STRING_SIZE = 64;
  /// Largest number of decimals of a fixed-point format; more are reduced to this.
  static const int MAX_DECIMALS = 20;

  PiNumericFormat();

  /// Integer format with this power of ten.
  void setFormatInteger(int tenPower);
  /// Automatic choice from the values to be shown; `round` rounds the step and the minimum to
  /// two significant digits before their decimals are counted.
  void setFormatAuto(float min, float max, float step, int round);

  /// From a display format: null or AUTO_FORMAT choose automatically from the four values;
  /// FLOAT_FORMAT and INTEGER_FORMAT take the format's power of ten (and decimals, at most
  /// MAX_DECIMALS); another type leaves the format unchanged.
  void setFormat(const PbNumericDisplayFormat* format, float min, float max, float step, int round);
  /// The same with min, max and step taken from the values: the smallest, the largest and their
  /// difference over count - 1 (a single value serves as all three). Count 0 changes nothing.
  void setFormat(const PbNumericDisplayFormat* format, int count, const float* values, int round);

  /// Writes the text of the value into buffer, which must hold MAX_STRING_SIZE characters.
  /// Integers too large for an int (and infinities, NaN) are printed in full as "%.0f" does.
  void getString(float value, char* buffer) const;

  int getTenPower() const { return m_tenPower; }

private:
  void computeFormatAuto(float min, float max, float step, int round);
  void writeFormat();

  int m_isFloat;
  int m_tenPower;
  int m_decimals;
  char m_format[8];
};

/// The greatest integer not above x (the int range bounds it; NaN gives 0).
int plowerInteger(float x);
/// The smallest integer not below x (the int range bounds it; NaN gives 0).
int pupperInteger(float x);
/// x rounded to the nearest integer, a fraction of exactly 0.5 toward zero (2.5 gives 2).
int pnearestInteger(float x);
/// Binary search in an ascending or descending array (direction from its first two values; one
/// value counts as ascending): the index of the last value that comes strictly before x in the
/// array's order, from -1 to n - 1. -1 for an empty array.
int getPositionInSortedArray(float x, int n, const float* values);
/// c1 + t·(c2 - c1) per component, t not clamped.
SbColor pinterpolateColors(const SbColor& c1, const SbColor& c2, float t);
/// x at height y on the line through (x1, y1), (x2, y2); the middle abscissa on a horizontal
/// line, x1 on a vertical one.
void pcalculateXInterpolation(float x1, float y1, float x2, float y2, float y, float& x);
/// y at abscissa x on the line through (x1, y1), (x2, y2); the smaller y on a vertical line.
void pcalculateYInterpolation(float x1, float y1, float x2, float y2, float x, float& y);
/// The smallest p >= 0 with 2^p >= n; 0 for n <= 1.
int pupperPowerOf2(int n);

#endif
