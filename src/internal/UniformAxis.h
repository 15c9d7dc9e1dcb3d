#pragma once

#include <vector>

// Where a uniform grid puts its nodes. Every engine that derives node positions from a regular
// grid's extents takes them from here, so that its output meets the grid's own getNodeCoord.
namespace tessaro::uniformaxis {

/// Node `i` (or a position between nodes, such as i + 0.5) of `count` evenly spaced values from
/// min to max, computed in double as min + i (max - min)/(count - 1): the last node is max exactly
/// and no node drifts, as a running sum of the float step would. min below two values.
inline float uniformNode(float min, float max, int count, double i)
{
  return count < 2 ? min : float(double(min) + (double(max) - double(min)) * i / double(count - 1));
}

/// The `count` node positions of a uniform axis, as uniformNode places them.
inline void uniformAxis(float min, float max, int count, std::vector<float>& positions)
{
  positions.resize(count > 0 ? std::size_t(count) : 0);
  for (int i = 0; i < count; ++i)
    positions[std::size_t(i)] = uniformNode(min, max, count, i);
}

} // namespace tessaro::uniformaxis
