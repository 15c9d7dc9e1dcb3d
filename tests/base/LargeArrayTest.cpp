// The whole-array helpers that every big rebuild goes through (the finite check of generated
// fields, the split copy into a new field) give the same answer on one thread and split over
// several, at every size and wherever the odd value lies.

#include "SplitThreads.h"
#include "internal/FiniteFields.h"
#include "internal/Parallel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

TEST(LargeArray, AllFiniteFindsAnyNonFiniteValueOnEveryThreadCount)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float max = std::numeric_limits<float>::max();
  for (int threads : {1, 3, 8}) {
    SplitThreads split(threads, 16);
    for (std::size_t count : {std::size_t(1), std::size_t(4095), std::size_t(4096), std::size_t(12289)}) {
      std::vector<float> values(count);
      for (std::size_t i = 0; i < count; ++i)
        values[i] = (i % 2 ? -max : max) / 7.0f * float(i % 7); // the largest finite values too
      SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(count) + " values");
      EXPECT_TRUE(tessaro::finitefields::allFinite(values.data(), count));
      for (std::size_t at : {std::size_t(0), count / 2, count - 1})
        for (float odd : {nan, inf, -inf}) {
          std::vector<float> copy = values;
          copy[at] = odd;
          EXPECT_FALSE(tessaro::finitefields::allFinite(copy.data(), count)) << "at " << at << ": " << odd;
        }
    }
    EXPECT_TRUE(tessaro::finitefields::allFinite(nullptr, 0));
  }
}

TEST(LargeArray, CopyIsExactOnEveryThreadCount)
{
  for (int threads : {1, 3, 8}) {
    SplitThreads split(threads, 16);
    for (std::size_t bytes : {std::size_t(0), std::size_t(1), std::size_t(17), std::size_t(1000003)}) {
      std::vector<unsigned char> from(bytes), to(bytes + 2, 0xAB);
      std::iota(from.begin(), from.end(), static_cast<unsigned char>(bytes % 251));
      tessaro::parallel::copy(to.data() + 1, from.data(), bytes);
      EXPECT_EQ(std::vector<unsigned char>(to.begin() + 1, to.end() - 1), from) << bytes << " bytes";
      EXPECT_EQ(to.front(), 0xAB);
      EXPECT_EQ(to.back(), 0xAB) << "nothing written past the end";
    }
  }
}
