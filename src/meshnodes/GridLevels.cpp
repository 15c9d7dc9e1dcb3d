/*
 * Splits the plane distances of a grid's nodes into one float per (i, j) column and one per step
 * along k, and tells from these which nodes of a row lie above a level. make() fills the form from
 * the mesh's axes and clears its storage, so a caller who wants the values in memory sets storage
 * after it and then calls store(). rowAbove() works from the sums alone and needs an order of 1 or
 * -1. The switch and the use counter are shared by the whole process.
 */
#include "GridLevels.h"

#include <Tessaro/mesh/PbParalCartesianGrid3D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>

#include <Inventor/SbVec3f.h>

#include "internal/ExactClass.h"
#include "internal/Parallel.h"
#include "internal/UniformAxis.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <typeinfo>

namespace gridlevels {

namespace {

// Relaxed access is enough for both atomics, as no other data is published through them.
std::atomic<bool> s_allowed{true};
std::atomic<std::size_t> s_uses{0};

} // namespace

bool isAllowed()
{
  return s_allowed.load(std::memory_order_relaxed);
}

void setAllowed(bool allowed)
{
  s_allowed.store(allowed, std::memory_order_relaxed);
}

std::size_t numUses()
{
  return s_uses.load(std::memory_order_relaxed);
}

void countUse()
{
  s_uses.fetch_add(1, std::memory_order_relaxed);
}

void Separable::fill(float* out) const
{
  const std::size_t numRows = columns.size();
  const int numZ = int(steps.size());
  const float* s = steps.data();
  // Rows of a few hundred thousand values a part at least.
  const std::size_t minRows = std::max<std::size_t>(1, (std::size_t(1) << 18) / std::size_t(std::max(numZ, 1)));
  // With numZ = 256 a part gets at least 262144 / 256 = 1024 rows. Each row writes only its own
  // numZ floats, so the parts need no lock.
  tessaro::parallel::forRange(numRows, minRows, [&](std::size_t begin, std::size_t end) {
    for (std::size_t r = begin; r < end; ++r) {
      const float column = columns[r];
      float* row = out + r * std::size_t(numZ);
      for (int k = 0; k < numZ; ++k)
        row[k] = column + s[k];
    }
  });
}

const float* Separable::store()
{
  // With no storage set nothing is filled and null is returned. Once isStored is true, later
  // changes to columns or steps do not reach the array until make() clears the flag.
  if (!isStored && storage) {
    fill(storage);
    isStored = true;
  }
  return storage;
}

bool Separable::rowAbove(std::size_t row, float level, std::uint64_t* bits, int W, int& boundary) const
{
  const float column = columns[row];
  const float* s = steps.data();
  const int n = int(steps.size());
  // Along the row "above" changes once, at the boundary: the first node above when the values
  // grow along k, the first not above when they fall. Searched from `boundary`, the one of a
  // neighbouring row, which a plane moves by a few nodes only.
  const bool up = order > 0;
  // Turns from false to true at most once along the row, whichever way the values run. A NaN
  // column gives an empty run both ways: the boundary becomes n when up and 0 when down.
  auto past = [&](int k) { return (column + s[k] > level) == up; };
  const int guess = std::min(std::max(boundary, 0), n);
  int lo = 0, hi = n;
  // The step doubles until the boundary is bracketed, so a near guess costs few tests. From guess
  // 10 with the boundary at 15, probes 11, 12 and 14 fail and 18 passes, leaving 15 to 18 for the
  // bisection.
  if (guess < n && !past(guess)) {
    for (int step = 1;; step *= 2) {
      const int probe = guess + step;
      if (probe >= n) {
        hi = n;
        break;
      }
      if (past(probe)) {
        hi = probe;
        break;
      }
      lo = probe + 1;
    }
    // The guess itself is known not to be past, even when the first probe ended the loop with lo
    // still 0.
    lo = std::max(lo, guess + 1);
  } else {
    // Here the guess is n or already past, so the boundary lies at or before it and the probes go
    // backwards.
    hi = guess;
    for (int step = 1;; step *= 2) {
      const int probe = guess - step;
      if (probe < 0) {
        lo = 0;
        break;
      }
      if (!past(probe)) {
        lo = probe + 1;
        break;
      }
      hi = probe;
    }
  }
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (past(mid))
      hi = mid;
    else
      lo = mid + 1;
  }
  boundary = lo;
  int begin = 0, end = 0;
  bool tie = false;
  if (up) {
    begin = lo;
    end = n;
    // The greatest value not above is the one before the run.
    tie = lo > 0 && column + s[lo - 1] == level;
  } else {
    end = lo;
    // When the values fall, the greatest one not above is the first after the run.
    tie = lo < n && column + s[lo] == level;
  }
  for (int w = 0; w < W; ++w) {
    // Clips the run to this word. A run from 60 up to 70 gives bits 60 to 63 in word 0 and bits 0
    // to 5 in word 1.
    const int from = std::max(begin - 64 * w, 0), to = std::min(end - 64 * w, 64);
    std::uint64_t word = 0;
    // Shifting by 64 is undefined: the test keeps from below 64, and to == 64 takes all ones
    // instead.
    if (from < to)
      word = (to == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << to) - 1) & ~((std::uint64_t(1) << from) - 1);
    bits[w] = word;
  }
  return tie;
}

bool make(const PbMesh3D* mesh, const SbVec3f& normal, Separable& form)
{
  // Reset before any return, so that after a failure order is 0 and fits() refuses the form, even
  // if columns of an earlier grid remain.
  form.storage = nullptr;
  form.isStored = false;
  form.order = 0;
  if (!mesh)
    return false;
  const bool regular = tessaro::exactclass::is<PbRegularCartesianGrid3D>(*mesh);
  if (!regular && !tessaro::exactclass::is<PbParalCartesianGrid3D>(*mesh))
    return false;
  int counts[3] = {0, 0, 0};
  std::vector<float> positions[3];
  const float* axes[3] = {nullptr, nullptr, nullptr};
  if (regular) {
    float min[3], max[3];
    static_cast<const PbRegularCartesianGrid3D*>(mesh)->getGeometry(counts[0], counts[1], counts[2], min[0], min[1],
                                                                    min[2], max[0], max[1], max[2]);
    for (int a = 0; a < 3; ++a) {
      tessaro::uniformaxis::uniformAxis(min[a], max[a], counts[a], positions[a]);
      axes[a] = positions[a].data();
    }
  } else {
    static_cast<const PbGrid3D*>(mesh)->getGeometry(counts[0], counts[1], counts[2], axes[0], axes[1], axes[2]);
  }
  if (!axes[0] || !axes[1] || !axes[2] || counts[0] < 0 || counts[1] < 0 || counts[2] < 0 ||
      std::int64_t(counts[0]) * counts[1] * counts[2] != mesh->getNumNodes())
    return false;
  const float a = normal[0], b = normal[1], c = normal[2];
  const int numX = counts[0], numY = counts[1], numZ = counts[2];
  form.columns.resize(std::size_t(numX) * std::size_t(numY));
  float* columns = form.columns.data();
  const float* x = axes[0];
  const float* y = axes[1];
  // Made again at every turn of the plane: worth the threads from a few 10,000 columns on.
  const std::size_t minRows = std::max<std::size_t>(1, (std::size_t(1) << 14) / std::size_t(std::max(numY, 1)));
  tessaro::parallel::forRange(std::size_t(numX), minRows, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
      for (int j = 0; j < numY; ++j)
        columns[i * std::size_t(numY) + std::size_t(j)] = a * x[i] + b * y[j];
  });
  form.steps.resize(std::size_t(numZ));
  bool up = true, down = true;
  for (int k = 0; k < numZ; ++k) {
    const float step = c * axes[2][k];
    form.steps[std::size_t(k)] = step;
    // Neither flag is ever set back, so one step that is not finite leaves order at 0.
    if (!std::isfinite(step))
      up = down = false;
    else if (k > 0 && step < form.steps[std::size_t(k) - 1])
      up = false;
    else if (k > 0 && step > form.steps[std::size_t(k) - 1])
      down = false;
  }
  // Equal steps keep both flags and count as growing: a normal with c = 0 over finite positions
  // gives 1. Steps 0, 2, 1 clear both and give 0.
  form.order = up ? 1 : down ? -1 : 0;
  return true;
}

} // namespace gridlevels
