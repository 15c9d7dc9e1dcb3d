/*
 * Chooses a decimal count and a power of ten for displaying a range of numbers, then formats
 * values with them. The format setters lead to writeFormat, which derives the printf string from
 * the stored state, and getString divides by the power of ten before printing. Free functions add
 * integer rounding, sorted search, interpolation and a power-of-two exponent.
 */
#include <Tessaro/helpers/PiNumericFormat.h>

#include <Tessaro/attributes/PbNumericDisplayFormat.h>

#include "internal/Numeric.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// Number of integer digits of m >= 1, counted against exact powers of ten rather than through
// log10, which can land just below an integer at exact decades (1000 giving 2.9999...).
int integerDigits(double m)
{
  int n = 1;
  double power = 10.0;
  // The cap ends the loop for an infinite m, which would still compare equal once power overflows
  // to infinity.
  while (m >= power && n < 400) {
    n++;
    power *= 10.0;
  }
  return n;
}

// Number of multiplications by 10 that bring 0 < m < 0.1 to 0.1 or more.
int shiftsToTenth(double m)
{
  int k = 0;
  while (m < 0.1 && k < 400) {
    m *= 10.0;
    k++;
  }
  return k;
}

// Decimals needed to show v: printed with the trial precision, then trailing zeros are dropped,
// or, when there are none, a trailing run of nines (the digit before it takes the carry, so it
// stays even when it is a zero).
int countDecimals(float value, bool isStep, int round)
{
  // The value must be a magnitude, as computeFormatAuto passes: a negative one would fall through
  // to the branch for small numbers.
  double v = value;
  if (!std::isfinite(v))
    return 0;
  int e, t;
  if (v == 0.0) {
    e = isStep ? 1 : 0;
    t = 4;
  } else if (v >= 1.0) {
    e = integerDigits(v);
    // Integer digits and decimals together make five: 123.4 has e = 3 and is tried with 2
    // decimals.
    t = 5 - e;
  } else if (v >= 0.1) {
    e = 0;
    t = 4;
  } else {
    e = -shiftsToTenth(v);
    t = 4;
  }
  if (round) {
    // Keeps two significant digits: 123.4 has f = 0.1 and becomes 120, while 0.0456 has e = -1, f
    // = 1000 and becomes 0.046.
    const double f = std::pow(10.0, 2 - e);
    v = std::trunc(v * f + 0.5) / f;
  }
  // A step of 10 000 or more has no decimal digit at its trial precision.
  if (t <= 0 || !std::isfinite(v))
    return 0;
  char text[64];
  std::snprintf(text, sizeof(text), "%.*f", t, v);
  const char* point = std::strchr(text, '.');
  if (!point)
    return 0;
  const char* digits = point + 1;
  int count = (int)std::strlen(digits);
  const int all = count;
  while (count > 0 && digits[count - 1] == '0')
    count--;
  // 2.5 prints as 2.5000 and needs 1 decimal; 0.4999 has no zeros to drop, loses its nines and
  // also needs 1.
  if (count == all)
    while (count > 0 && digits[count - 1] == '9')
      count--;
  return count;
}

} // namespace

PiNumericFormat::PiNumericFormat() : m_isFloat(0), m_tenPower(0), m_decimals(0)
{
  std::strcpy(m_format, "%d");
}

void PiNumericFormat::setFormatInteger(int tenPower)
{
  m_isFloat = 0;
  m_tenPower = tenPower;
  m_decimals = 0;
  writeFormat();
}

void PiNumericFormat::setFormatAuto(float min, float max, float step, int round)
{
  computeFormatAuto(min, max, step, round);
  writeFormat();
}

void PiNumericFormat::setFormat(const PbNumericDisplayFormat* format, float min, float max, float step, int round)
{
  if (!format || format->getFormatType() == PbNumericDisplayFormat::AUTO_FORMAT) {
    setFormatAuto(min, max, step, round);
    return;
  }
  switch (format->getFormatType()) {
  case PbNumericDisplayFormat::FLOAT_FORMAT:
    m_isFloat = 1;
    m_tenPower = format->getTenPower();
    m_decimals = format->getNumDecimals();
    writeFormat();
    break;
  case PbNumericDisplayFormat::INTEGER_FORMAT: setFormatInteger(format->getTenPower()); break;
  default: break;
  }
}

void PiNumericFormat::setFormat(const PbNumericDisplayFormat* format, int count, const float* values, int round)
{
  // Without values the current format is left as it was.
  if (count <= 0 || !values)
    return;
  float min = values[0], max = values[0];
  for (int i = 1; i < count; i++) {
    if (values[i] < min)
      min = values[i];
    if (values[i] > max)
      max = values[i];
  }
  // The step is the mean spacing, so the values need not be sorted: 0, 10, 5 gives 5. A single
  // value serves as its own step.
  const float step = count > 1 ? (max - min) / (float)(count - 1) : values[0];
  setFormat(format, min, max, step, round);
}

void PiNumericFormat::writeFormat()
{
  if (m_decimals < 0)
    m_decimals = 0;
  if (m_decimals > MAX_DECIMALS)
    m_decimals = MAX_DECIMALS;
  if (m_isFloat)
    std::snprintf(m_format, sizeof(m_format), "%%.%df", m_decimals);
  else
    std::strcpy(m_format, "%d");
}

void PiNumericFormat::computeFormatAuto(float min, float max, float step, int round)
{
  float a = std::fabs(min);
  const float b = std::fabs(max);
  float c = std::fabs(step);
  const float m = a > b ? a : b;
  // Zero or a non-finite magnitude has no decade to work from, so plain integers are used.
  if (m == 0.0f || !std::isfinite(m)) {
    m_isFloat = 0;
    m_tenPower = 0;
    m_decimals = 0;
    return;
  }

  // Decade of the largest magnitude, then a power of ten in steps of three.
  int n;
  if (m >= 1.0f)
    n = integerDigits(m);
  else if ((double)m >= 0.1)
    n = 0;
  else
    n = -shiftsToTenth(m);
  // Integer division truncates toward zero, hence the two forms. 12000 has n = 5 and p = 3,
  // showing 12; 0.05 has n = -1 and p = -3, showing 50; 0.0005 has n = -3 and p = -6, showing 500.
  const int p = n >= 0 ? 3 * ((n - 1) / 3) : 3 * (n / 3) - 3;
  if (p != 0) {
    // The factor itself may lie outside the float range (10^39 for the smallest floats).
    const double scale = std::pow(10.0, -p);
    a = (float)(a * scale);
    c = (float)(c * scale);
  }

  // Decimals come from the step and the minimum; the maximum affects only the decade.
  const int d1 = countDecimals(c, true, round);
  const int d2 = countDecimals(a, false, round);
  m_tenPower = p;
  m_decimals = d1 > d2 ? d1 : d2;
  m_isFloat = m_decimals > 0;
}

void PiNumericFormat::getString(float value, char* buffer) const
{
  // The buffer must have room for MAX_STRING_SIZE characters.
  if (!buffer)
    return;
  float v = value;
  if (m_tenPower != 0)
    v = (float)((double)value / std::pow(10.0, m_tenPower));
  if (m_isFloat) {
    std::snprintf(buffer, MAX_STRING_SIZE, m_format, (double)v);
    return;
  }
  // Halves round away from zero, 2.5 to 3 and -2.5 to -3. Results outside the int range, and NaN,
  // fail the test below and print as doubles, avoiding an undefined cast.
  const double rounded = std::trunc(v >= 0.0f ? (double)v + 0.5 : (double)v - 0.5);
  if (rounded >= (double)INT_MIN && rounded <= (double)INT_MAX)
    std::snprintf(buffer, MAX_STRING_SIZE, "%d", (int)rounded);
  else
    std::snprintf(buffer, MAX_STRING_SIZE, "%.0f", rounded);
}

// Truncation moves negatives up, so a fractional one steps down again: -2.3 goes to -2, then -3.
int plowerInteger(float x)
{
  const double t = std::trunc((double)x);
  return tessaro::numeric::toIntClamped(x < 0.0f && t != x ? t - 1.0 : t);
}

int pupperInteger(float x)
{
  const double t = std::trunc((double)x);
  return tessaro::numeric::toIntClamped(x > 0.0f && t != x ? t + 1.0 : t);
}

// Exact halves go toward zero, 2.5 to 2, unlike in getString.
int pnearestInteger(float x)
{
  double t = std::trunc((double)x);
  if (std::fabs((double)x) - std::fabs(t) > 0.5)
    t += x < 0.0f ? -1.0 : 1.0;
  return tessaro::numeric::toIntClamped(t);
}

// Binary search for the last entry strictly before x, or -1 if there is none. In {1, 3, 5}, 4
// gives 1, 3 gives 0 and 9 gives 2. The direction is read from the first two entries, so the array
// must be strictly ordered.
int getPositionInSortedArray(float x, int n, const float* values)
{
  if (n <= 0 || !values)
    return -1;
  int lo = 0, hi = n - 1;
  const bool ascending = n == 1 || values[0] < values[1];
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    if (x == values[mid])
      return mid - 1;
    const bool before = ascending ? x < values[mid] : x > values[mid];
    if (before)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return hi;
}

// t is not clamped, so values outside 0 to 1 extrapolate.
SbColor pinterpolateColors(const SbColor& c1, const SbColor& c2, float t)
{
  return SbColor(c1[0] + t * (c2[0] - c1[0]), c1[1] + t * (c2[1] - c1[1]), c1[2] + t * (c2[2] - c1[2]));
}

void pcalculateXInterpolation(float x1, float y1, float x2, float y2, float y, float& x)
{
  // A horizontal segment has no unique x and yields its midpoint; a vertical one is handled next,
  // before the slope would divide by zero.
  if (y2 == y1) {
    x = (x1 + x2) * 0.5f;
  } else if (x2 == x1) {
    x = x1;
  } else {
    const float s = (y2 - y1) / (x2 - x1);
    x = (y - (y1 - x1 * s)) / s;
  }
}

void pcalculateYInterpolation(float x1, float y1, float x2, float y2, float x, float& y)
{
  // A vertical segment yields its lower end.
  if (x2 == x1) {
    y = y1 < y2 ? y1 : y2;
  } else {
    const float s = (y2 - y1) / (x2 - x1);
    y = y2 + s * (x - x2);
  }
}

// Returns the smallest k with 2^k >= n. Subtracting 1 first keeps exact powers in place: 16 gives
// m = 15 and 0 + 1 + 3 = 4, while 17 gives m = 16, one shift, and 4 + 1 + 0 = 5.
int pupperPowerOf2(int n)
{
  if (n <= 1)
    return 0;
  static const int floorLog2[16] = {-1, 0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3};
  unsigned int m = (unsigned int)n - 1u;
  int count = 0;
  while (m & ~0xFu) {
    m >>= 4;
    count += 4;
  }
  return count + 1 + floorLog2[m];
}
