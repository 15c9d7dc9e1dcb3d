/*
 * Exercises the step that nudges isovalues off values the data really holds, through a test
 * subclass that makes the needed members public. Fixed rows pass in one isovalue and some data
 * arrays, then check the returned flag and the value changed in place; the last test runs a whole
 * list and reads the stored result. The ordinary step is one percent of the distance to the
 * nearest differing value, upwards if data lies above and otherwise downwards.
 */
#include <gtest/gtest.h>

#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/meshalgo/PiVolmira.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Opens the adjustment, which the contouring engines reach as subclasses.
class Adjuster : public PiVolmira {
public:
  using PiVolmira::adjustIsovalList;
  using PiVolmira::adjustIsovalMultiple;
  const std::vector<float>& adjusted() const { return m_adjustedIsovalues; }
  int isAdjusted() const { return m_isAdjusted; }
};

TEST(PiVolmiraTest, StartsWithAHundredZeros)
{
  Adjuster adjuster;
  EXPECT_EQ(adjuster.adjusted(), std::vector<float>(100, 0.0f));
  EXPECT_EQ(adjuster.isAdjusted(), 0);
}

TEST(PiVolmiraTest, MovesAnIsovalueOffTheDataValues)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Row {
    const char* name;
    float isovalue;
    std::vector<float> data;
    float expected;
    int moved;
  };
  // The last field is the expected return value: 1 when v moved, 0 when it was kept. In the third
  // row 12 lies above, so v goes up, but 9.5 is nearer, so the gap is 0.5 and the step 0.005.
  const Row rows[] = {
    {"values above: up by 1 % of the gap", 10.0f, {10, 11}, 10.01f, 1},
    {"none above: down", 10.0f, {9, 10}, 9.99f, 1},
    {"nearest value on either side sets the gap", 10.0f, {10, 12, 9.5f}, 10.005f, 1},
    {"every value equal: kept", 10.0f, {10, 10}, 10.0f, 0},
    {"equal to no value: kept", 10.5f, {10, 11}, 10.5f, 0},
    {"not finite: kept", inf, {inf, 1}, inf, 0},
    {"equal values beside a NaN only: kept", 3.0f, {3, nan}, 3.0f, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Adjuster adjuster;
    float v = row.isovalue;
    const int result = adjuster.adjustIsovalMultiple(int(row.data.size()), row.data.data(), 0, nullptr, 0, nullptr, v);
    EXPECT_EQ(result, row.moved);
    EXPECT_FLOAT_EQ(v, row.expected);
  }
}

TEST(PiVolmiraTest, TheOtherArraysCountToo)
{
  Adjuster adjuster;
  const float first[2] = {10, 10};
  const float second[1] = {12};
  float v = 10.0f;
  // All of the first array equal: E reaches its size, so the value stays.
  EXPECT_EQ(adjuster.adjustIsovalMultiple(2, first, 1, second, 0, nullptr, v), 0);
  // The 8 leaves only two of the three values equal, so v may move; 8 and 12 are both 2 away,
  // which gives 10 + 0.02.
  const float three[3] = {10, 10, 8};
  v = 10.0f;
  EXPECT_EQ(adjuster.adjustIsovalMultiple(3, three, 1, second, 0, nullptr, v), 1);
  EXPECT_FLOAT_EQ(v, 10.02f) << "a value above in the second array decides the side; the gap is 2";
}

TEST(PiVolmiraTest, TightlySpacedDataNeverMovesOntoAnotherValue)
{
  // Around 1e8 floats are 8 apart: one to eleven percent of a gap of 8 is lost to rounding.
  const float v0 = 1e8f;
  const float next = std::nextafter(v0, 2e8f);
  struct Row {
    const char* name;
    std::vector<float> data;
  };
  // In the last row the neighbour is v0 + 24, with two free floats between, yet one percent of 24
  // is 0.24 and would round back to v0.
  const Row rows[] = {
    {"neighbour one step above", {v0, next}},
    {"neighbours one step either side", {v0, next, std::nextafter(v0, 0.0f)}},
    {"neighbours one step either side, more of them equal", {v0, v0, next, std::nextafter(v0, 0.0f)}},
    {"neighbours three steps apart", {v0, std::nextafter(std::nextafter(next, 2e8f), 2e8f)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Adjuster adjuster;
    float v = v0;
    const int result = adjuster.adjustIsovalMultiple(int(row.data.size()), row.data.data(), 0, nullptr, 0, nullptr, v);
    EXPECT_TRUE(std::isfinite(v));
    // A kept value is still equal to a data value, so the checks below apply only after a move.
    if (!result) {
      EXPECT_EQ(v, v0) << "no float lies between the data values: left as it was";
      continue;
    }
    for (float x : row.data)
      EXPECT_NE(v, x) << "moved onto a data value";
    float lo = row.data[0], hi = row.data[0];
    for (float x : row.data) {
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
    // A downward move may end one float below the lowest value, 99999992 when v0 is the lowest.
    EXPECT_GE(v, std::nextafter(lo, 0.0f));
    EXPECT_LE(v, hi) << "stays next to where it was";
  }
}

TEST(PiVolmiraTest, AdjustsTheWholeList)
{
  PbIsovaluesList list;
  const float levels[4] = {1, 2, 3, 4};
  list.setIrregularIsoList(4, levels);
  Adjuster adjuster;
  adjuster.setIsovaluesList(&list);
  const float nodes[4] = {2, 2.5f, 4, 0};
  adjuster.adjustIsovalList(4, nodes, 0, nullptr, 0, nullptr);
  // Levels 1 and 3 equal no node and stay. Level 2 rises by one percent of 0.5; level 4 has
  // nothing above it and drops by one percent of 1.5.
  ASSERT_EQ(adjuster.adjusted().size(), 4u);
  EXPECT_EQ(adjuster.adjusted()[0], 1.0f);
  EXPECT_FLOAT_EQ(adjuster.adjusted()[1], 2.005f);
  EXPECT_EQ(adjuster.adjusted()[2], 3.0f);
  EXPECT_FLOAT_EQ(adjuster.adjusted()[3], 3.985f);
  EXPECT_EQ(adjuster.isAdjusted(), 1);

  // No level equals this data, so the second run must start again from the list's own levels and
  // clear the flag, not build on 2.005 and 3.985.
  const float away[2] = {10, 20};
  adjuster.adjustIsovalList(2, away, 0, nullptr, 0, nullptr);
  EXPECT_EQ(adjuster.adjusted(), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(adjuster.isAdjusted(), 0);

  // Without a list the hundred initial zeros must go too, leaving no isovalues.
  Adjuster noList;
  noList.adjustIsovalList(2, away, 0, nullptr, 0, nullptr);
  EXPECT_TRUE(noList.adjusted().empty());
}

} // namespace
