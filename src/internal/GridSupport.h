#ifndef TESSARO_GRIDSUPPORT_H
#define TESSARO_GRIDSUPPORT_H

// Helpers shared by the structured grids: count checks, messages and the uniform axis search.

#include <Tessaro/base/PoDebugError.h>

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace tessaro::gridsupport {

/// Reports a refused request through the library's diagnostics.
inline void refuse(const char* method, const char* format, ...) __attribute__((format(printf, 2, 3)));
inline void refuse(const char* method, const char* format, ...)
{
  char text[256];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  PoDebugError::post(method, "%s", text);
}

/// The number of nodes of a grid of these counts, or -1 when a count is negative or the product
/// does not fit an int (every node-indexed array is addressed by int).
inline int nodeCount(int numX, int numY, int numZ = 1)
{
  if (numX < 0 || numY < 0 || numZ < 0)
    return -1;
  const int64_t n = static_cast<int64_t>(numX) * numY * numZ;
  return n > INT_MAX ? -1 : static_cast<int>(n);
}

/// The number of cells: 0 unless every count is at least 2.
inline int cellCount(int numX, int numY, int numZ = 2)
{
  if (numX < 2 || numY < 2 || numZ < 2)
    return 0;
  return (numX - 1) * (numY - 1) * (numZ - 1);
}

/// Step between `count` evenly spaced values from min to max; 0 below two values, where the
/// division would give an infinite step and NaN node coordinates.
inline float step(float min, float max, int count)
{
  return count < 2 ? 0.0f : (max - min) / (count - 1);
}

/// Node `i` (or a position between nodes, such as i + 0.5) of `count` evenly spaced values from
/// min to max, computed in double as min + i (max - min)/(count - 1): the last node is max exactly
/// and no node drifts, as a running sum of the float step would. min below two values.
inline float uniformNode(float min, float max, int count, double i)
{
  return count < 2 ? min : float(double(min) + (double(max) - double(min)) * i / double(count - 1));
}

/// Cell position along a uniform axis of `count` nodes from min to max: a coordinate equal to
/// max falls into the last cell; -1 outside the axis, for a zero extent (no cell has a width)
/// and for a non-finite coordinate.
inline int uniformCell(float p, float min, float max, int count)
{
  if (count < 2 || !(max != min))
    return -1;
  if (p == max)
    return count - 2;
  const float t = std::floor((p - min) * static_cast<float>(count - 1) / (max - min));
  // Written so that NaN fails the test, before any conversion to int.
  if (!(t >= 0.0f && t < static_cast<float>(count - 1)))
    return -1;
  return static_cast<int>(t);
}

/// Largest absolute difference between consecutive values of an axis array.
inline float largestGap(const float* values, int n)
{
  float gap = 0.0f;
  for (int i = 0; values && i + 1 < n; ++i) {
    const float d = std::fabs(values[i + 1] - values[i]);
    if (d > gap)
      gap = d;
  }
  return gap;
}

/// Prints n values as "%f " followed by a new line.
inline void printValues(FILE* stream, const float* values, int n)
{
  for (int i = 0; i < n; ++i)
    fprintf(stream, "%f ", values[i]);
  fprintf(stream, "\n");
}

} // namespace tessaro::gridsupport

#endif
