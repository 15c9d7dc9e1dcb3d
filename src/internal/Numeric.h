#ifndef TESSARO_INTERNAL_NUMERIC_H
#define TESSARO_INTERNAL_NUMERIC_H
// Conversions of values that fields drive: a float beyond the int range (or a NaN) converted to
// int is undefined behaviour, so such values are clamped first.

#include <climits>
#include <cmath>

namespace tessaro::numeric {

/// x truncated toward zero, clamped to the int range; 0 for a NaN.
inline int toIntClamped(double x)
{
  if (std::isnan(x))
    return 0;
  if (x >= double(INT_MAX))
    return INT_MAX;
  if (x <= double(INT_MIN))
    return INT_MIN;
  return int(x);
}

} // namespace tessaro::numeric

#endif
