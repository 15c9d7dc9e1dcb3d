#include <gtest/gtest.h>

#include <Tessaro/meshalgo/PiIsovalueMove.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using PiIsovalueMove::AllEqualRule;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
// Around 1e8 floats are 8 apart: one to eleven percent of a gap of 8 or 16 is lost to rounding.
const float kBig = 1e8f;
const float kBigUp = std::nextafter(kBig, kInf);
const float kBigDown = std::nextafter(kBig, 0.0f);

struct MoveRow {
  const char* name;
  float isovalue;
  std::vector<std::vector<float>> arrays;
  float firstArraySize; ///< expected under AllEqualRule::FIRST_ARRAY_SIZE
  float allValues;      ///< expected under AllEqualRule::ALL_VALUES
  bool exact;           ///< float steps: compared bit for bit, else within 4 ulps
};

void PrintTo(const MoveRow& row, std::ostream* os)
{
  *os << row.name;
}

class PiIsovalueMoveTest : public ::testing::TestWithParam<MoveRow> {};

TEST_P(PiIsovalueMoveTest, MovesOffTheDataValues)
{
  const MoveRow& row = GetParam();
  std::vector<PiIsovalueMove::Values> arrays;
  for (const std::vector<float>& a : row.arrays)
    arrays.push_back({int(a.size()), a.empty() ? nullptr : a.data()});
  const struct {
    AllEqualRule rule;
    float expected;
    const char* name;
  } rules[] = {{AllEqualRule::FIRST_ARRAY_SIZE, row.firstArraySize, "first array size"},
               {AllEqualRule::ALL_VALUES, row.allValues, "all values"}};
  for (const auto& r : rules) {
    SCOPED_TRACE(r.name);
    float v = row.isovalue;
    const bool moved = PiIsovalueMove::moveIsovalue(v, arrays.data(), int(arrays.size()), r.rule);
    if (std::isnan(r.expected)) {
      EXPECT_TRUE(std::isnan(v));
    } else if (row.exact) {
      EXPECT_EQ(v, r.expected);
    } else {
      EXPECT_FLOAT_EQ(v, r.expected);
    }
    const bool changed = !(v == row.isovalue) && !(std::isnan(v) && std::isnan(row.isovalue));
    EXPECT_EQ(moved, changed) << "the result says whether the value changed";
    if (moved) {
      for (const std::vector<float>& a : row.arrays)
        for (float x : a)
          EXPECT_NE(v, x) << "moved onto a data value";
    }
  }
}

// The worked examples of the contouring engines' and of the level-surface builders' adjustment,
// then the cases where the two used to differ.
INSTANTIATE_TEST_SUITE_P(
  Rows, PiIsovalueMoveTest,
  ::testing::Values(MoveRow{"AboveOnly_Up1PercentOfTheGap", 10.0f, {{10, 11}}, 10.01f, 10.01f, false},
                    MoveRow{"NoneAbove_Down", 10.0f, {{9, 10}}, 9.99f, 9.99f, false},
                    MoveRow{"EveryValueEqual_Kept", 10.0f, {{10, 10}}, 10.0f, 10.0f, true},
                    MoveRow{"EqualToNoValue_Kept", 10.5f, {{10, 11}}, 10.5f, 10.5f, true},
                    MoveRow{"ValuesOnBothSides_Up", 2.0f, {{1, 2, 2, 3}}, 2.01f, 2.01f, false},
                    MoveRow{"DownByTheGapToTheOnlyOtherValue", 5.0f, {{5, 5, 1}}, 4.96f, 4.96f, false},
                    MoveRow{"TwoEqualValues_Kept", 2.0f, {{2, 2}}, 2.0f, 2.0f, true},
                    MoveRow{"BetweenTwoValues_Kept", 2.0f, {{1, 3}}, 2.0f, 2.0f, true},
                    MoveRow{"NoValues_Kept", 2.0f, {{}}, 2.0f, 2.0f, true},
                    MoveRow{"NearestValueOnEitherSideSetsTheGap", 10.0f, {{10, 12, 9.5f}}, 10.005f, 10.005f, false},
                    // By design: the engines call the whole field equal when as many values as the first array
                    // holds equal the isovalue; the level-surface builders count all three arrays.
                    MoveRow{"FirstArrayAllEqual_AboveInTheSecond", 10.0f, {{10, 10}, {12}}, 10.0f, 10.02f, false},
                    MoveRow{"OtherArraysDecideSideAndGap", 10.0f, {{10, 10, 8}, {12}}, 10.02f, 10.02f, false},
                    MoveRow{"EqualOnlyInTheLaterArrays", 1.5f, {{1, 2}, {1.5f}}, 1.505f, 1.505f, false},
                    // Where the two used to differ: a non-finite isovalue or NaN data never move it ...
                    MoveRow{"NotFinite_Kept", kInf, {{kInf, 1}}, kInf, kInf, true},
                    MoveRow{"NaN_Kept", kNaN, {{kNaN, 1}}, kNaN, kNaN, true},
                    MoveRow{"EqualValuesBesideANaNOnly_Kept", 3.0f, {{3, kNaN, 3}}, 3.0f, 3.0f, true},
                    MoveRow{"InfiniteValueAboveGivesNoGap_Kept", 3.0f, {{3, kInf}}, 3.0f, 3.0f, true},
                    // ... and a gap of a few float steps moves by one step, the other way when that step is a
                    // data value, never onto one.
                    MoveRow{"GapOfTwoSteps_OneStepUp", kBig, {{kBig, kBig, kBig + 16.0f}}, kBigUp, kBigUp, true},
                    MoveRow{"NeighbourOneStepAbove_OneStepDown", kBig, {{kBig, kBigUp}}, kBigDown, kBigDown, true},
                    MoveRow{"SmallerGapBelowThanOneStepUp_OneStepUp",
                            1.0f,
                            {{1.0f, std::nextafter(1.0f, 0.0f), 1.0f + 2.0f * std::numeric_limits<float>::epsilon()}},
                            std::nextafter(1.0f, 2.0f),
                            std::nextafter(1.0f, 2.0f),
                            true},
                    MoveRow{"NeighboursOneStepEitherSide_Kept", kBig, {{kBig, kBigUp, kBigDown}}, kBig, kBig, true}),
  [](const ::testing::TestParamInfo<MoveRow>& info) { return std::string(info.param.name); });

// The neighbourhood is all the move reads: built by hand it gives what the pass over the data
// gives (the contouring engine builds it from its node bands).
TEST(PiIsovalueMoveNeighbourhood, IsWhatTheMoveReads)
{
  const std::vector<float> data = {4, 7, 7, 7, 9, kNaN, -2};
  const PiIsovalueMove::Values arrays[1] = {{int(data.size()), data.data()}};
  const PiIsovalueMove::Neighbourhood around =
    PiIsovalueMove::neighbourhood(7.0f, arrays, 1, AllEqualRule::FIRST_ARRAY_SIZE);
  EXPECT_EQ(around.numEqual, 3);
  EXPECT_EQ(around.allEqualSize, 7);
  ASSERT_TRUE(around.hasAbove);
  ASSERT_TRUE(around.hasBelow);
  EXPECT_EQ(around.above, 9.0f);
  EXPECT_EQ(around.below, 4.0f);

  PiIsovalueMove::Neighbourhood byHand;
  byHand.numEqual = 3;
  byHand.allEqualSize = 7;
  byHand.hasAbove = byHand.hasBelow = true;
  byHand.above = 9.0f;
  byHand.below = 4.0f;
  float fromData = 7.0f, fromHand = 7.0f;
  EXPECT_TRUE(PiIsovalueMove::moveIsovalue(fromData, arrays, 1, AllEqualRule::FIRST_ARRAY_SIZE));
  EXPECT_TRUE(PiIsovalueMove::moveAmong(fromHand, byHand));
  EXPECT_EQ(fromData, fromHand);
  EXPECT_FLOAT_EQ(fromData, 7.02f);
}

} // namespace
