#include <Tessaro/meshalgo/PiIsovalueMove.h>

#include <cmath>
#include <limits>

namespace PiIsovalueMove {

namespace {

// Distances at or beyond this do not count as a gap (an infinite data value, an overflow).
const float kNoGap = 1e30f;

// The smallest |x - v|, rounded as float, over the data values x other than v. The rounded
// difference grows with the distance, so the nearest value on each side gives it.
float smallestGap(float v, const Neighbourhood& around)
{
  float gap = kNoGap;
  if (around.hasAbove) {
    const float d = std::fabs(around.above - v);
    if (d > 0.0f && d < gap)
      gap = d;
  }
  if (around.hasBelow) {
    const float d = std::fabs(around.below - v);
    if (d > 0.0f && d < gap)
      gap = d;
  }
  return gap;
}

} // namespace

Neighbourhood neighbourhood(float v, const Values* arrays, int numArrays, AllEqualRule rule)
{
  Neighbourhood around;
  long long total = 0;
  for (int a = 0; a < numArrays; ++a) {
    const int count = arrays[a].values ? arrays[a].count : 0;
    for (int i = 0; i < count; ++i)
      around.add(arrays[a].values[i], v);
    if (count > 0)
      total += count;
    if (a == 0 && rule == AllEqualRule::FIRST_ARRAY_SIZE)
      around.allEqualSize = count > 0 ? count : 0;
  }
  if (rule == AllEqualRule::ALL_VALUES || numArrays <= 0)
    around.allEqualSize = total;
  return around;
}

bool moveAmong(float& v, const Neighbourhood& around)
{
  if (!std::isfinite(v) || around.numEqual == 0 || around.numEqual >= around.allEqualSize)
    return false;
  const float side = around.hasAbove ? 1.0f : -1.0f;
  const float gap = smallestGap(v, around);
  if (!(gap < kNoGap))
    return false;

  // One percent of the gap, or up to about eleven percent when one percent is lost to rounding.
  float moved = static_cast<float>(v + side * 0.01 * gap);
  for (double h = 0.01; moved == v && h < 0.1;) {
    h += 0.01;
    moved = static_cast<float>(v + side * h * gap);
  }
  if (moved != v) {
    v = moved;
    return true;
  }

  // The gap is a few float steps wide: the smallest step, towards the chosen side first, as long
  // as it does not land on another data value (the nearest one on that side, if any).
  const float directions[2] = {side, -side};
  for (float direction : directions) {
    const float next = std::nextafter(v, direction * std::numeric_limits<float>::infinity());
    if (!std::isfinite(next))
      continue;
    const bool onData =
      direction > 0.0f ? around.hasAbove && around.above == next : around.hasBelow && around.below == next;
    if (!onData) {
      v = next;
      return true;
    }
  }
  return false;
}

bool moveIsovalue(float& v, const Values* arrays, int numArrays, AllEqualRule rule)
{
  if (!std::isfinite(v))
    return false;
  return moveAmong(v, neighbourhood(v, arrays, numArrays, rule));
}

bool moveIsovalues(float* isovalues, int count, const Values* arrays, int numArrays, AllEqualRule rule)
{
  bool anyMoved = false;
  for (int i = 0; i < count; ++i)
    anyMoved = moveIsovalue(isovalues[i], arrays, numArrays, rule) || anyMoved;
  return anyMoved;
}

} // namespace PiIsovalueMove
