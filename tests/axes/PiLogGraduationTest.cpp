// Logarithmic graduation arithmetic: decade lists, decades and sub-graduations, texts, gaps.
#include <Tessaro/axes/PiAxisGraduation.h>
#include <Tessaro/axes/PiLogGraduation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(PiLogGraduation, AutomaticDecadeListByNumberOfDecades)
{
  // The rows stand on both sides of each limit: up to 2 decades the list is every multiplier 2 to
  // 9, up to 4 the even ones, up to 8 the multiples of 3, up to 16 the multiples of 4, up to 32
  // just 5, and from 33 on nothing. Moving a limit by one decade fails one of these rows.
  struct Row {
    int decades;
    std::vector<int> list;
  } rows[] = {
    {0, {2, 3, 4, 5, 6, 7, 8, 9}},
    {2, {2, 3, 4, 5, 6, 7, 8, 9}},
    {3, {2, 4, 6, 8}},
    {4, {2, 4, 6, 8}},
    {5, {3, 6, 9}},
    {8, {3, 6, 9}},
    {9, {4, 8}},
    {16, {4, 8}},
    {17, {5}},
    {32, {5}},
    {33, {}},
    {10000, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.decades);
    std::vector<int> list;
    PiLogGraduation::autoDecadeList(row.decades, list);
    EXPECT_EQ(list, row.list);
  }
}

// Only 2..9 can make a graduation inside a decade: 0 would give log10(0), 1 a decade again,
// 10 or more a graduation of the next decade.
TEST(PiLogGraduation, DecadeListKeepsMultipliersTwoToNineAtMostEight)
{
  // 0, 1 and 10 are refused. The second 2 is kept, as duplicates are not filtered. That leaves
  // nine usable values, 2 5 2 3 4 6 7 8 9, so the last one falls to the limit of eight.
  const unsigned short values[] = {0, 1, 2, 10, 5, 2, 3, 4, 6, 7, 8, 9};
  std::vector<int> list, refused;
  PiLogGraduation::usableDecadeList(values, 12, list, &refused);
  EXPECT_EQ(list, (std::vector<int>{2, 5, 2, 3, 4, 6, 7, 8}));
  // The refused list holds positions in the input, not values: the 10 stands at index 3. The 9
  // dropped by the limit of eight is not listed.
  EXPECT_EQ(refused, (std::vector<int>{0, 1, 3}));
}

// The range and all coordinates are base-10 logarithms, so lo = 0 and hi = 3 mean 1 to 1000.
struct GradsRow {
  const char* name;
  double lo, hi;
  std::vector<float> mains;
  std::vector<float> subs; // expected sub-graduations
};

class LogGrads : public ::testing::TestWithParam<GradsRow> {};

TEST_P(LogGrads, DecadesAndSubGraduations)
{
  const GradsRow& row = GetParam();
  PiLogGraduation::Grads g;
  std::vector<int> list;
  // A null list asks for the automatic multipliers, chosen from the number of decades; the ones
  // used come back in list.
  PiLogGraduation::grads(row.lo, row.hi, nullptr, g, list);
  // Main graduations are whole numbers, which a float holds exactly, so the vectors are compared
  // without tolerance.
  EXPECT_EQ(g.mainCoords, row.mains);
  // Stops here on a different count, because the loop below indexes both vectors with the expected
  // size.
  ASSERT_EQ(g.subCoords.size(), row.subs.size());
  for (size_t i = 0; i < row.subs.size(); ++i)
    EXPECT_NEAR(g.subCoords[i], row.subs[i], 1e-5) << i;
  // subCoords, subPowers and subMantissas run in parallel, and each coordinate must be power +
  // log10(mantissa): power 1 and mantissa 2 give 1.301, the graduation at 20.
  for (size_t i = 0; i < g.subCoords.size(); ++i)
    EXPECT_NEAR(g.subCoords[i], g.subPowers[i] + std::log10(double(g.subMantissas[i])), 1e-5);
}

float l(int m)
{
  return float(std::log10(double(m)));
}

// Both decade bounds are included, and decade k fills the space from k to k + 1. A range of 0 to 3
// therefore ends with decade 2. The result ascends when ms does, as the comparison goes index by
// index.
std::vector<float> decadesOf(std::initializer_list<int> ms, int from, int to)
{
  std::vector<float> out;
  for (int k = from; k <= to; ++k)
    for (int m : ms)
      out.push_back(float(k) + l(m));
  return out;
}

// The partial rows follow from the powers: 0.5 to 1.5 is 3.16 to 31.6, so 4 to 9, then 20 and 30
// fit; 0.2 to 0.8 is 1.58 to 6.31, so 2 to 6 fit and no decade does. The range 0 to 20 is wide
// enough for the list to shrink to 5 alone.
INSTANTIATE_TEST_SUITE_P(
  Ranges, LogGrads,
  ::testing::Values(GradsRow{"zero_to_three", 0, 3, {0, 1, 2, 3}, decadesOf({2, 4, 6, 8}, 0, 2)},
                    GradsRow{"reversed", 3, 0, {0, 1, 2, 3}, decadesOf({2, 4, 6, 8}, 0, 2)},
                    GradsRow{
                      "partial_decades", 0.5, 1.5, {1}, {l(4), l(5), l(6), l(7), l(8), l(9), 1 + l(2), 1 + l(3)}},
                    GradsRow{"no_decade", 0.2, 0.8, {}, {l(2), l(3), l(4), l(5), l(6)}},
                    GradsRow{"no_decade_high", 2.2, 2.8, {}, {2 + l(2), 2 + l(3), 2 + l(4), 2 + l(5), 2 + l(6)}},
                    GradsRow{"twenty_one_decades",
                             0,
                             20,
                             {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
                             decadesOf({5}, 0, 19)},
                    GradsRow{"empty", 1.5, 1.5, {}, {}}),
  [](const ::testing::TestParamInfo<GradsRow>& info) { return std::string(info.param.name); });

TEST(PiLogGraduation, WideAndNonFiniteRangesAreBounded)
{
  PiLogGraduation::Grads g;
  std::vector<int> list;
  PiLogGraduation::grads(0, 40, nullptr, g, list);
  EXPECT_EQ(g.mainCoords.size(), 41u);
  EXPECT_TRUE(g.subCoords.empty());
  EXPECT_TRUE(list.empty());

  // 1e9 decades: cut to the first MAX_DECADES, no sub-graduation.
  PiLogGraduation::grads(0, 1e9, nullptr, g, list);
  EXPECT_TRUE(g.capped);
  EXPECT_EQ(int(g.mainCoords.size()), PiLogGraduation::MAX_DECADES);
  EXPECT_TRUE(g.subCoords.empty());

  // A given list over many decades stops at the last decade kept.
  const std::vector<int> given = {2, 5};
  PiLogGraduation::grads(0, 1e9, &given, g, list);
  // N decades kept leave N - 1 spaces between them, and each takes the two given multipliers.
  // Unlike the automatic list, a given one is not emptied by a wide range.
  EXPECT_EQ(g.subCoords.size(), size_t(2 * (PiLogGraduation::MAX_DECADES - 1)));

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // 1e30 is finite but is treated like nan and inf: nothing is produced, where 1e9 was cut to
  // MAX_DECADES. g still holds the graduations of the call before, so the empty vectors also show
  // that it is cleared.
  for (double hi : {nan, inf, 1e30}) {
    PiLogGraduation::grads(0, hi, nullptr, g, list);
    EXPECT_TRUE(g.mainCoords.empty()) << hi;
    EXPECT_TRUE(g.subCoords.empty()) << hi;
  }
}

TEST(PiLogGraduation, Texts)
{
  using G = PiLogGraduation;
  // Rows for a decade leave the mantissa at 0. TEN_POWER splits the text, 2 * 10^4 giving "2.10"
  // and "4", and its decade row shows no appended string; DIGIT ignores the power.
  struct Row {
    const char* name;
    bool decade;
    int type, mantissa, power;
    const char* append;
    const char *text, *exponent;
  } rows[] = {
    {"decade decimal", true, G::DECIMAL, 0, 3, nullptr, "1000", ""},
    {"decade decimal below one", true, G::DECIMAL, 0, -2, nullptr, "0.01", ""},
    {"decade one", true, G::DECIMAL, 0, 0, nullptr, "1", ""},
    {"sub decimal", false, G::DECIMAL, 2, 1, nullptr, "20", ""},
    {"sub decimal small", false, G::DECIMAL, 5, -3, nullptr, "0.005", ""},
    {"sub decimal appended", false, G::DECIMAL, 4, 0, " Hz", "4 Hz", ""},
    {"digit", false, G::DIGIT, 6, 5, nullptr, "6", ""},
    {"digit appended", false, G::DIGIT, 6, 5, "u", "6u", ""},
    {"decade ten power", true, G::TEN_POWER, 0, -3, "u", "10", "-3"},
    {"sub ten power", false, G::TEN_POWER, 2, 4, nullptr, "2.10", "4"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The "?" makes a call that writes no text fail the comparison.
    char text[PiAxisGraduation::TEXT_SIZE] = "?";
    char exponent[PiAxisGraduation::TEXT_SIZE] = "";
    G::text(row.decade, row.type, row.mantissa, row.power, row.append, text, exponent, PiAxisGraduation::TEXT_SIZE);
    EXPECT_STREQ(text, row.text);
    EXPECT_STREQ(exponent, row.exponent);
  }
}

// Decimal texts of far decades are longer than a pool buffer: they are cut, never overflow.
TEST(PiLogGraduation, FarDecimalTextsStayInTheBuffer)
{
  const std::string tail(300, 'u');
  // 7e400 and 7e2000000000 are beyond the range of a double, and the negative powers give long
  // runs of zeros after the point.
  for (int power : {98, 120, 300, 400, -98, -150, -100000, 2000000000, -2000000000}) {
    SCOPED_TRACE(power);
    // Eight extra bytes filled with 'Z' follow the size given to text(), so a write past that size
    // changes one of them.
    char buffer[PiAxisGraduation::TEXT_SIZE + 8];
    std::memset(buffer, 'Z', sizeof buffer);
    PiLogGraduation::text(false, PiLogGraduation::DECIMAL, 7, power, tail.c_str(), buffer, nullptr,
                          PiAxisGraduation::TEXT_SIZE);
    EXPECT_LE(std::strlen(buffer), size_t(PiAxisGraduation::TEXT_SIZE - 1));
    for (size_t i = PiAxisGraduation::TEXT_SIZE; i < sizeof buffer; ++i)
      EXPECT_EQ(buffer[i], 'Z');
  }
}

TEST(PiLogGraduation, MinimumDistance)
{
  const float mains[] = {0, 1, 2};
  const float subs[] = {0.301f, 0.602f, 1.301f, 1.602f};
  EXPECT_FLOAT_EQ(PiLogGraduation::minDistance(mains, 3, nullptr, 0), 1.0f);
  // Main and sub-graduations are measured together: 0 to 0.301 is the smallest gap, while 0.602 to
  // 1 is 0.398.
  EXPECT_NEAR(PiLogGraduation::minDistance(mains, 3, subs, 4), 0.301f, 1e-6);
  // A single sub-graduation has no neighbour to measure, and the result is 2. Two of them 5 apart
  // give 2 as well, so a wide gap does not raise it.
  EXPECT_FLOAT_EQ(PiLogGraduation::minDistance(nullptr, 0, mains, 1), 2.0f);
  const float far[] = {0, 5};
  EXPECT_FLOAT_EQ(PiLogGraduation::minDistance(nullptr, 0, far, 2), 2.0f);
}

} // namespace
