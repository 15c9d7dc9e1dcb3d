/*
 * Does the arithmetic behind graduated axes: it picks a step, finds the first graduation and the
 * count, splits candidates into main and sub graduations, and settles margins, tick lengths, font
 * sizes and the matrix from axis frame to scene. Graduation positions are worked out in double
 * with small tolerances, so that one on a limit is not lost to rounding. The text pool is the only
 * state kept between calls; there is one per thread, and copyText and appendText write strings of
 * its fixed size.
 */
#include <Tessaro/axes/PiAxisGraduation.h>

#include "internal/Utf8Text.h"

#include <Inventor/SbDPMatrix.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Graduations are computed in double from float settings; a value that lands within rounding
// of a limit of the range counts as inside. The slack is a fraction of the spacing plus the
// float resolution at the magnitude of the limits.
double slack(double spacing, double a, double b)
{
  return 1e-5 * std::fabs(spacing) + 4.0 * FLT_EPSILON * std::max(std::fabs(a), std::fabs(b));
}

bool isFinite(double x)
{
  return std::isfinite(x);
}

// x within [min(a, b), max(a, b)], widened by tol.
bool inside(double x, double a, double b, double tol)
{
  return x >= std::min(a, b) - tol && x <= std::max(a, b) + tol;
}

struct TextPool {
  char** pointers = nullptr;
  char* block = nullptr;
  int capacity = 0;
};
thread_local TextPool pool;

} // namespace

float PiAxisGraduation::linearStep(double range, float step)
{
  // A zero or infinite range gives no scale to choose from, so the step comes back untouched;
  // otherwise its sign is made to follow that of the range.
  if (range == 0.0 || !isFinite(range))
    return step;
  double s = step;
  if (s == 0.0) {
    // 0.1 as a float on purpose: a range of 10 gives d slightly above 1, hence a step of 2.
    const double d = std::fabs(range) * static_cast<double>(0.1f);
    int e;
    if (d > 1.0) {
      e = static_cast<int>(std::trunc(std::log10(d)));
    } else {
      // First power 10^-j (j >= 1) not above d; d >= 1e-46 here, so this ends within ~50 steps.
      e = -1;
      while (std::pow(10.0, e) > d && e > -400)
        --e;
    }
    // d lies between unit and 10 * unit, so m runs from 0.1 to 1 and picks 2, 3, 4, 5 or 10 units.
    // A range of 40 gives d = 4, unit = 1 and m = 0.4, hence a step of 5 and eight intervals.
    const double unit = std::pow(10.0, e); // b / 10
    const double m = d / (10.0 * unit);
    int k;
    if (m > 0.49)
      k = 10;
    else if (m > 0.39)
      k = 5;
    else if (m > 0.29)
      k = 4;
    else if (m > 0.19)
      k = 3;
    else
      k = 2;
    s = k * unit;
  }
  s = std::fabs(s);
  return static_cast<float>(range > 0.0 ? s : -s);
}

float PiAxisGraduation::legibleStep(double range, float step)
{
  // A zero step makes `intervals` infinite, or NaN over a zero range; both are caught by the test
  // below and the step is returned as is.
  const double intervals = std::fabs(range) / std::fabs(double(step));
  if (!(intervals > MAX_LEGIBLE_INTERVALS) || !isFinite(intervals))
    return step;
  const double least = intervals / MAX_LEGIBLE_INTERVALS;
  const double power = std::pow(10.0, std::floor(std::log10(least)));
  // The factor is the smallest of 1, 2, 5 or 10 times the power of ten that is not below `least`:
  // 3 gives 5, and 7 gives 10, as no mantissa in the loop reaches it.
  double factor = 10.0 * power;
  for (const double mantissa : {1.0, 2.0, 5.0})
    if (mantissa * power >= least) {
      factor = mantissa * power;
      break;
    }
  return static_cast<float>(double(step) * factor);
}

void PiAxisGraduation::linearFirstGrad(int gradFit, float start, float end, float step, float& first, int& count)
{
  first = start;
  count = 0;
  if (start == end || step == 0.0f || !isFinite(start) || !isFinite(end) || !isFinite(step))
    return;
  const double a = start, b = end;
  // The sign of `step` is dropped and the direction comes from the range, so k grows from start to
  // end either way.
  const double s = (b > a) ? std::fabs(double(step)) : -std::fabs(double(step));
  // Rounding slack in step units, so that a graduation on a limit of the range is kept.
  const double tol = std::min(0.25, 1e-5 + 4.0 * FLT_EPSILON * std::max(std::fabs(a), std::fabs(b)) / std::fabs(s));
  // Positions in step units along the direction of the range: k * s lies at or after start
  // for k >= a / s, and does not pass end for k <= b / s.
  double kFirst, kLast;
  // From 0.5 to 10 by 2, GRAD_FIT starts on the limit itself and counts 0.5, 2.5, 4.5, 6.5 and
  // 8.5; otherwise kFirst = 1 and kLast = 5 give the multiples 2, 4, 6, 8 and 10.
  if (gradFit == GRAD_FIT) {
    kFirst = 0.0;
    kLast = std::floor((b - a) / s + tol);
  } else {
    kFirst = std::ceil(a / s - tol);
    kLast = std::floor(b / s + tol);
    first = static_cast<float>(kFirst * s);
  }
  // Not positive when no multiple of the step falls in the range; `count` then stays 0. The cap is
  // applied in double, before the conversion to int could overflow.
  const double n = kLast - kFirst + 1.0;
  if (!(n > 0.0))
    return;
  count = static_cast<int>(std::min(n, double(MAX_GRADS)));
}

void PiAxisGraduation::gradLimit(int marginType, float marginStart, float marginEnd, float start, float end,
                                 float& gradStart, float& gradEnd)
{
  // Margins count by size only, and unless fixed they are fractions of the axis length. From 0 to
  // 10 with relative margins of 0.1 and 0.2 the graduated part is 1 to 8. Margins that meet or
  // cross collapse it to the single point gradEnd.
  float ms = std::fabs(marginStart), me = std::fabs(marginEnd);
  if (marginType != FIXED_MARGIN) {
    const float length = std::fabs(end - start);
    ms *= length;
    me *= length;
  }
  if (start < end) {
    gradStart = start + ms;
    gradEnd = end - me;
    if (gradEnd <= gradStart)
      gradStart = gradEnd;
  } else {
    gradStart = start - ms;
    gradEnd = end + me;
    if (gradEnd >= gradStart)
      gradStart = gradEnd;
  }
}

void PiAxisGraduation::selectGrads(int subDef, int numOrPeriod, int firstGrad, int lastGrad, float gradStart,
                                   float gradEnd, float step, int n, const float* values, Selection& result)
{
  result.mainIndex.clear();
  result.mainCoords.clear();
  result.subCoords.clear();
  if (n <= 0 || values == nullptr)
    return;
  // 1-based positions; 0 would point before the first candidate.
  const int lo = std::max(firstGrad, 1) - 1;
  const int hi = n - std::max(lastGrad, 1);
  const int k = std::max(numOrPeriod, 0);

  auto addMain = [&](int i) {
    result.mainIndex.push_back(i);
    result.mainCoords.push_back(values[i]);
  };

  // One candidate in each period from lo to hi is main. The others become sub graduations, those
  // outside lo and hi included, up to MAX_SUB_GRADS.
  if (subDef == PERIOD_MAIN_TICK) {
    const int period = std::max(k, 1);
    std::vector<char> isMain(n, 0);
    for (int i = lo; i >= 0 && i <= hi && i < n; i += period) {
      isMain[i] = 1;
      addMain(i);
    }
    for (int i = 0; i < n && int(result.subCoords.size()) < MAX_SUB_GRADS; ++i)
      if (!isMain[i])
        result.subCoords.push_back(values[i]);
    return;
  }

  for (int i = lo; i <= hi && i < n; ++i)
    addMain(i);
  const int numMain = int(result.mainCoords.size());
  if (k == 0 || numMain == 0)
    return;

  const double gs = gradStart, ge = gradEnd;
  auto addSub = [&](double x) {
    if (int(result.subCoords.size()) >= MAX_SUB_GRADS)
      return false;
    result.subCoords.push_back(static_cast<float>(x));
    return true;
  };

  if (numMain >= 2) {
    const double m0 = result.mainCoords[0];
    // k sub graduations divide each interval into k + 1 parts: mains at 2 and 4 with k = 3 give u
    // = 0.5 and subs at 2.5, 3 and 3.5. u carries the direction of the axis, so the same loops
    // serve a descending one.
    const double u = (double(result.mainCoords[1]) - m0) / (k + 1);
    if (u == 0.0 || !isFinite(u))
      return;
    const double tol = slack(u, gs, ge);
    // Before the first main graduation, from the nearest outward.
    for (int j = 1; inside(m0 - j * u, gs, ge, tol); ++j)
      if (!addSub(m0 - j * u))
        return;
    for (int i = 0; i + 1 < numMain; ++i) {
      const double mi = result.mainCoords[i];
      for (int j = 1; j <= k; ++j)
        if (!addSub(mi + j * u))
          return;
    }
    const double mLast = result.mainCoords[numMain - 1];
    for (int j = 1; inside(mLast + j * u, gs, ge, tol); ++j)
      if (!addSub(mLast + j * u))
        return;
    return;
  }

  // One main graduation: the spacing comes from the step.
  if (step == 0.0f || !isFinite(step))
    return;
  const double s = std::fabs(double(step));
  const double dir = ge > gs ? 1.0 : (ge < gs ? -1.0 : (step < 0.0f ? -1.0 : 1.0));
  double B = s * std::trunc(gs / s);
  if (dir * (B - gs) > 0.0)
    B -= dir * s;
  double C = s * std::trunc(ge / s);
  if (dir * (C - ge) < 0.0)
    C += dir * s;
  double u = (C - B) / (k + 1);
  // B and C are multiples of the step enclosing the range. With neither limit on a multiple they
  // lie two steps apart around the one main graduation, so the spacing is halved: from 1 to 3 with
  // step 2 and k = 1, B = 0, C = 4 and u goes from 2 to 1, giving subs at 1 and 3.
  if (B != gs && C != ge)
    u *= 0.5;
  if (u == 0.0 || !isFinite(u))
    return;
  const double tol = slack(u, gs, ge);
  const double jStart = std::max(0.0, std::ceil((gs - B) / u - tol / std::fabs(u)));
  const double m = result.mainCoords[0];
  for (double j = jStart;; j += 1.0) {
    const double x = B + j * u;
    if (!inside(x, gs, ge, tol))
      break;
    // Skips the position that falls on the main graduation.
    if (std::fabs(x - m) > std::fabs(u) / 2.0 && !addSub(x))
      return;
  }
}

void PiAxisGraduation::tickLengths(int n, float& mainLength, float& subLength)
{
  if (mainLength <= 0.0f)
    mainLength = n < 12 ? 0.025f : (n <= 24 ? 0.016f : 0.012f);
  if (subLength <= 0.0f)
    subLength = mainLength / 2.0f;
}

float PiAxisGraduation::autoFontSize(bool acrossAxis, float c0, float room, int maxLines, float maxWidth)
{
  if (!(room > 0.0f) || !isFinite(room))
    return c0;
  if (acrossAxis) {
    // Each stacked line needs a full size but the last, which takes 0.65 of it. Three lines at
    // 0.04 need 0.106; with a room of 0.09 the size becomes 0.03.
    if (maxLines >= 1 && c0 * (maxLines - 1) + 0.65f * c0 > room)
      return room / maxLines;
    return c0;
  }
  if (maxWidth > room)
    return c0 * room / maxWidth;
  return c0;
}

SbMatrix PiAxisGraduation::placement(int type, const SbVec3f& start, float dX, float dY, float dZ, float& along,
                                     float& across)
{
  const float sx = start[0], sy = start[1], sz = start[2];
  // Rows are the images of the frame's v, w and d unit vectors and the translation (row-vector
  // convention: scene point = (v, w, d, 1) * M).
  SbVec3f rv, rw, rd, t;
  // The translation is zero along the axis, so v is that scene coordinate itself; startAlong
  // returns the start in the same terms.
  switch (type) {
  case XZ:
    along = dX;
    across = dZ;
    rv.setValue(1, 0, 0);
    rw.setValue(0, 0, 1);
    rd.setValue(0, -1, 0);
    t.setValue(0, sy, sz);
    break;
  case YX:
    along = dY;
    across = dX;
    rv.setValue(0, 1, 0);
    rw.setValue(-1, 0, 0);
    rd.setValue(0, 0, 1);
    t.setValue(sx, 0, sz);
    break;
  case YZ:
    along = dY;
    across = dZ;
    rv.setValue(0, 1, 0);
    rw.setValue(0, 0, 1);
    rd.setValue(1, 0, 0);
    t.setValue(sx, 0, sz);
    break;
  case ZX:
    along = dZ;
    across = dX;
    rv.setValue(0, 0, 1);
    rw.setValue(1, 0, 0);
    rd.setValue(0, 1, 0);
    t.setValue(sx, sy, 0);
    break;
  case ZY:
    along = dZ;
    across = dY;
    rv.setValue(0, 0, 1);
    rw.setValue(0, -1, 0);
    rd.setValue(1, 0, 0);
    t.setValue(sx, sy, 0);
    break;
  case XY:
  default:
    along = dX;
    across = dY;
    rv.setValue(1, 0, 0);
    rw.setValue(0, 1, 0);
    rd.setValue(0, 0, 1);
    t.setValue(0, sy, sz);
    break;
  }
  // A flat domain has no ratio to keep; draw across sizes as along sizes then.
  double ratio = double(across) / double(along);
  // The ratio rescales sizes given in along units for the other direction: along 10 and across 2
  // make a w of 1 cover 0.2 in the scene. A division by zero has given infinity or NaN by now,
  // which this replaces.
  if (!(along > 0.0f) || !(across > 0.0f) || !isFinite(ratio))
    ratio = 1.0;
  SbMatrixd m(rv[0], rv[1], rv[2], 0, ratio * rw[0], ratio * rw[1], ratio * rw[2], 0, rd[0], rd[1], rd[2], 0, t[0],
              t[1], t[2], 1);
  return SbMatrix(m);
}

float PiAxisGraduation::startAlong(int type, const SbVec3f& start)
{
  switch (type) {
  case YX:
  case YZ: return start[1];
  case ZX:
  case ZY: return start[2];
  default: return start[0];
  }
}

void PiAxisGraduation::copyText(char* dst, const char* src)
{
  if (dst == nullptr)
    return;
  dst[0] = '\0';
  appendText(dst, src);
}

void PiAxisGraduation::appendText(char* dst, const char* src)
{
  if (dst == nullptr || src == nullptr)
    return;
  // `dst` must have TEXT_SIZE bytes. What does not fit is cut, one byte being held back for the
  // terminator, and memmove allows `src` to overlap `dst`.
  const size_t used = tessaro::utf8text::fitLength(dst, TEXT_SIZE - 1);
  const size_t n = tessaro::utf8text::fitLength(src, TEXT_SIZE - 1 - used);
  std::memmove(dst + used, src, n);
  dst[used + n] = '\0';
}

// The pool only grows, at least doubling: a first request for 10 makes room for 20, and one for 21
// then makes 40. Growing carries the strings over to a new block, so pointers obtained earlier
// become invalid. If the request is too large or memory runs out the result is null and the old
// pool stays. The pool keeps ownership of what it returns.
char** PiAxisGraduation::allocTextPool(int count)
{
  if (count <= pool.capacity)
    return pool.pointers;
  const size_t newCapacity =
    pool.capacity == 0 ? 2 * size_t(count) : std::max(2 * size_t(pool.capacity), size_t(count));
  if (newCapacity > size_t(1) << 24)
    return nullptr;
  char** pointers = new (std::nothrow) char*[newCapacity];
  char* block = new (std::nothrow) char[newCapacity * TEXT_SIZE];
  if (pointers == nullptr || block == nullptr) {
    delete[] pointers;
    delete[] block;
    return nullptr;
  }
  std::memset(block, 0, newCapacity * TEXT_SIZE);
  if (pool.block != nullptr)
    std::memcpy(block, pool.block, size_t(pool.capacity) * TEXT_SIZE);
  for (size_t i = 0; i < newCapacity; ++i)
    pointers[i] = block + TEXT_SIZE * i;
  delete[] pool.pointers;
  delete[] pool.block;
  pool.pointers = pointers;
  pool.block = block;
  pool.capacity = int(newCapacity);
  return pool.pointers;
}

int PiAxisGraduation::textPoolCapacity()
{
  return pool.capacity;
}
