/*
 * Places and labels the graduations of a logarithmic axis, working in powers of ten: a coordinate
 * of 2 stands for 100, and decades are 1 apart. grads puts main graduations on whole powers and
 * sub graduations at the mantissas of a list, either the caller's or one from autoDecadeList,
 * which thins out as the decades increase. text then writes a graduation from its mantissa and
 * power, and minDistance finds the closest pair of coordinates.
 */
#include <Tessaro/axes/PiLogGraduation.h>

#include <Tessaro/axes/PiAxisGraduation.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A graduation within this of a limit of the range counts as inside (decades are 1 apart).
constexpr double kSlack = 1e-6;
// Decade numbers stay well inside int.
constexpr double kMaxPower = 2e9;

} // namespace

void PiLogGraduation::autoDecadeList(int numDecades, std::vector<int>& list)
{
  list.clear();
  if (numDecades <= 2)
    list = {2, 3, 4, 5, 6, 7, 8, 9};
  else if (numDecades <= 4)
    list = {2, 4, 6, 8};
  else if (numDecades <= 8)
    list = {3, 6, 9};
  else if (numDecades <= 16)
    list = {4, 8};
  else if (numDecades <= 32)
    list = {5};
}

void PiLogGraduation::usableDecadeList(const unsigned short* values, int count, std::vector<int>& list,
                                       std::vector<int>* refused)
{
  // `refused` receives the indices of values outside 2 to 9 and is added to, not cleared. Usable
  // values past MAX_DECADE_LIST are dropped without being reported there.
  list.clear();
  for (int i = 0; values && i < count; ++i) {
    const int m = values[i];
    if (m < 2 || m > 9) {
      if (refused)
        refused->push_back(i);
      continue;
    }
    if (int(list.size()) < MAX_DECADE_LIST)
      list.push_back(m);
  }
}

void PiLogGraduation::grads(double lo, double hi, const std::vector<int>* list, Grads& result,
                            std::vector<int>& listInUse)
{
  result = Grads();
  if (!std::isfinite(lo) || !std::isfinite(hi)) {
    listInUse.clear();
    return;
  }
  if (lo > hi)
    std::swap(lo, hi);
  if (std::fabs(lo) > kMaxPower || std::fabs(hi) > kMaxPower) {
    result.capped = true;
    listInUse.clear();
    return;
  }
  const double first = std::ceil(lo - kSlack);
  const double last = std::floor(hi + kSlack);
  const double decades = lo == hi ? 0.0 : std::max(0.0, last - first + 1.0);
  // The real count is kept here even when the cap limits how many coordinates are returned.
  result.numDecades = static_cast<long long>(decades);
  int d = static_cast<int>(std::min(decades, double(MAX_DECADES)));
  result.capped = decades > MAX_DECADES;

  if (list)
    listInUse = *list;
  else
    autoDecadeList(result.numDecades > MAX_DECADES ? MAX_DECADES : int(result.numDecades), listInUse);
  if (lo == hi)
    return;

  const int k0 = static_cast<int>(first);
  result.firstPower = k0;
  for (int i = 0; i < d; ++i)
    result.mainCoords.push_back(float(double(k0) + i));

  auto addSub = [&](int m, int power) {
    result.subCoords.push_back(float(double(power) + std::log10(double(m))));
    result.subMantissas.push_back(m);
    result.subPowers.push_back(power);
  };
  // From 0.5 to 2.5 the main graduations are 1 and 2. With mantissas 2 to 9, the decade below
  // keeps 4 to 9, the one between keeps all, and the last keeps 2 and 3. Testing one limit is
  // enough at each end, as the other lies beyond a main graduation.
  if (d > 0) {
    // The partial decade below the first one, the full decades, then the one after the last.
    for (int m : listInUse)
      if (double(k0 - 1) + std::log10(double(m)) >= lo - kSlack)
        addSub(m, k0 - 1);
    const int kLast = k0 + d - 1;
    for (int k = k0; k < kLast; ++k)
      for (int m : listInUse)
        addSub(m, k);
    // A range cut by the cap stops at its last kept decade.
    if (!result.capped)
      for (int m : listInUse)
        if (double(kLast) + std::log10(double(m)) <= hi + kSlack)
          addSub(m, kLast);
  } else {
    // No whole power lies in the range, so both limits are tested: 0.2 to 0.8 keeps the mantissas
    // 2 to 6.
    const int k = static_cast<int>(std::floor(lo));
    for (int m : listInUse) {
      const double v = double(k) + std::log10(double(m));
      if (v >= lo - kSlack && v <= hi + kSlack)
        addSub(m, k);
    }
  }
}

// `append` goes through appendText, which may fill TEXT_SIZE bytes whatever `size` says, so `text`
// must have that room. `exponent` is written for TEN_POWER only. Off a decade, mantissa 3 and
// power -2 read 0.03 in DECIMAL, and 3.10 with exponent -2 in TEN_POWER.
void PiLogGraduation::text(bool isDecade, int type, int mantissa, int power, const char* append, char* text,
                           char* exponent, int size)
{
  if (!text || size <= 0)
    return;
  text[0] = '\0';
  switch (type) {
  case DECIMAL: {
    const double value = (isDecade ? 1.0 : double(mantissa)) * std::pow(10.0, double(power));
    if (power >= 0) {
      std::snprintf(text, size_t(size), "%.0f", value);
    } else {
      // Decimals beyond the buffer would be cut anyway; asking for fewer keeps printf cheap.
      const int decimals = std::min(-power, size);
      std::snprintf(text, size_t(size), "%.*f", decimals, value);
    }
    if (append)
      PiAxisGraduation::appendText(text, append);
    break;
  }
  case DIGIT:
    std::snprintf(text, size_t(size), "%d", mantissa);
    if (append)
      PiAxisGraduation::appendText(text, append);
    break;
  case TEN_POWER:
    if (isDecade)
      std::snprintf(text, size_t(size), "10");
    else
      std::snprintf(text, size_t(size), "%d.10", mantissa);
    if (exponent)
      std::snprintf(exponent, size_t(size), "%d", power);
    break;
  default: break;
  }
}

float PiLogGraduation::minDistance(const float* a, int n, const float* b, int m)
{
  // Without sub graduations the decades alone remain, 1 apart. Otherwise both sets are merged and
  // sorted and the smallest gap is kept; equal coordinates give 0.
  if (m <= 0 || !b)
    return 1.0f;
  std::vector<float> all;
  all.reserve(size_t(std::max(n, 0) + m));
  if (a)
    all.insert(all.end(), a, a + std::max(n, 0));
  all.insert(all.end(), b, b + m);
  std::sort(all.begin(), all.end());
  float best = 2.0f;
  for (size_t i = 1; i < all.size(); ++i)
    best = std::min(best, all[i] - all[i - 1]);
  return best;
}
