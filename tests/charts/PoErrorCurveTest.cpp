// PoErrorCurve: the bounds of each variation type, the parts of each representation, lists of
// unequal length, bad enumeration values.
#include "OwnFieldKitSupport.h"

#include <Tessaro/charts/PoErrorCurve.h>

#include <Inventor/nodes/SoShapeHints.h>

#include <gtest/gtest.h>

using namespace ownkit;

namespace {

// All part names a curve can fill. HIGH_LOW_CLOSE uses the first two, LINE_BAR the first four and
// FILLED all five.
const char* const kParts[5] = {"errorCurve1", "errorCurve2", "errorCurve3", "errorCurve4", "errorCurve5"};

class PoErrorCurveTest : public KitFixture<PoErrorCurve> {
protected:
  // Points (0, 10), (2, 20), lowY (1, 2), highY (3, 4).
  void setExample()
  {
    // setValues copies out of the temporary vector, which lives until the end of the statement. It
    // can lengthen a list but does not shorten it.
    kit->point.setValues(0, 2, std::vector<SbVec2f>{SbVec2f(0, 10), SbVec2f(2, 20)}.data());
    kit->lowY.setValues(0, 2, std::vector<float>{1, 2}.data());
    kit->highY.setValues(0, 2, std::vector<float>{3, 4}.data());
  }
  // The bars of HIGH_LOW_CLOSE: low and high point per data point.
  Points3 bars()
  {
    // Overrides whatever representation the test has set, since only HIGH_LOW_CLOSE is expected to
    // keep its bars in errorCurve2. Set the other fields before calling, because the traversal
    // happens here.
    kit->errorCurveRep = PoErrorCurve::HIGH_LOW_CLOSE;
    traverse();
    return coordsOf(part("errorCurve2"));
  }
};

// Expected bounds for setExample(): low0 and high0 belong to the point at x = 0, low1 and high1 to
// the one at x = 2.
struct BoundCase {
  const char* name;
  PoErrorCurve::VariationType type;
  float low0, high0, low1, high1;
};

class Bounds : public PoErrorCurveTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(Bounds, BarsRunFromTheLowToTheHighBound)
{
  const BoundCase& c = GetParam();
  setExample();
  kit->variationType = c.type;
  EXPECT_EQ(toString({SbVec3f(0, c.low0, 0), SbVec3f(0, c.high0, 0), SbVec3f(2, c.low1, 0), SbVec3f(2, c.high1, 0)}),
            toString(bars()));
}

// For the point (0, 10) with low 1 and high 3: fixed takes 1 and 3 as they are, relative gives 10
// - 1 and 10 + 3, percent fixed 10 * 1 and 10 * 3, percent relative 10 * (1 - 1) and 10 * (1 + 3).
// The second point, 20 with 2 and 4, reaches -20 by 20 * (1 - 2), so a low bound may change sign.
INSTANTIATE_TEST_SUITE_P(
  Types, Bounds,
  ::testing::Values(BoundCase{"Fixed", PoErrorCurve::FIXED_VARIATION, 1, 3, 2, 4},
                    BoundCase{"Relative", PoErrorCurve::REL_VARIATION, 9, 13, 18, 24},
                    BoundCase{"PercentFixed", PoErrorCurve::PERCENT_FIXED_VARIATION, 10, 30, 40, 80},
                    BoundCase{"PercentRelative", PoErrorCurve::PERCENT_REL_VARIATION, 0, 40, -20, 100}),
  [](const ::testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

// 50 * (1 - 0.1) = 45 and 50 * (1 + 0.2) = 60. Dividing the factors by 100 would give 49.95 and
// 50.1 instead.
TEST_F(PoErrorCurveTest, PercentagesArePlainFactors)
{
  kit->point.setValue(SbVec2f(1, 50));
  kit->lowY = 0.1f;
  kit->highY = 0.2f;
  kit->variationType = PoErrorCurve::PERCENT_REL_VARIATION;
  EXPECT_EQ(toString({SbVec3f(1, 45, 0), SbVec3f(1, 60, 0)}), toString(bars()));
}

TEST_F(PoErrorCurveTest, HighLowCloseTicksLeftOfTheBars)
{
  // Neither enumeration is set, so this also pins HIGH_LOW_CLOSE as the default representation.
  setExample();
  traverse();
  // About 0.571, so the ticks run from -0.571 to 0 and from 1.429 to 2, each ending on its data
  // point.
  const float w = 2.0f / 3.5f;
  EXPECT_EQ(toString({SbVec3f(-w, 10, 0), SbVec3f(0, 10, 0), SbVec3f(2 - w, 20, 0), SbVec3f(2, 20, 0)}),
            toString(coordsOf(part("errorCurve1"))));
  EXPECT_EQ(intsText({2, 2}), intsText(countsOf(part("errorCurve1"))));
  for (const char* name : {"errorCurve3", "errorCurve4", "errorCurve5"})
    EXPECT_EQ(nullptr, part(name)) << name;
}

TEST_F(PoErrorCurveTest, LineBarDrawsCurveTicksAndBars)
{
  // variationType stays at its default; the expected bounds 9 = 10 - 1 and 13 = 10 + 3 are those
  // of REL_VARIATION.
  setExample();
  kit->errorCurveRep = PoErrorCurve::LINE_BAR;
  traverse();
  // LINE_BAR centres its ticks on the bar, so each reaches h to both sides, where HIGH_LOW_CLOSE
  // puts the full width on the left.
  const float h = 1.0f / 3.5f; // half of the tick width
  EXPECT_EQ(toString(xy({{0, 10}, {2, 20}})), toString(coordsOf(part("errorCurve1"))));
  EXPECT_EQ(intsText({2}), intsText(countsOf(part("errorCurve1"))));
  EXPECT_EQ(toString({SbVec3f(-h, 9, 0), SbVec3f(h, 9, 0), SbVec3f(2 - h, 18, 0), SbVec3f(2 + h, 18, 0)}),
            toString(coordsOf(part("errorCurve2"))));
  EXPECT_EQ(toString({SbVec3f(-h, 13, 0), SbVec3f(h, 13, 0), SbVec3f(2 - h, 24, 0), SbVec3f(2 + h, 24, 0)}),
            toString(coordsOf(part("errorCurve3"))));
  EXPECT_EQ(toString(xy({{0, 9}, {0, 13}, {2, 18}, {2, 24}})), toString(coordsOf(part("errorCurve4"))));
  EXPECT_EQ(nullptr, part("errorCurve5"));
}

TEST_F(PoErrorCurveTest, FilledDrawsTwoBandsAndThreeCurves)
{
  kit->point.setValues(0, 3, std::vector<SbVec2f>{SbVec2f(0, 10), SbVec2f(1, 12), SbVec2f(2, 11)}.data());
  kit->lowY.setValues(0, 3, std::vector<float>{1, 1, 1}.data());
  kit->highY.setValues(0, 3, std::vector<float>{2, 2, 2}.data());
  kit->errorCurveRep = PoErrorCurve::FILLED;
  traverse();
  // The band runs forward along the curve and back along the low bounds 10, 11, 9. With both edges
  // in the same direction the outline would cross itself.
  EXPECT_EQ(toString(xy({{0, 10}, {1, 12}, {2, 11}, {2, 10}, {1, 11}, {0, 9}})),
            toString(coordsOf(part("errorCurve1"))));
  EXPECT_EQ(intsText({6}), intsText(countsOf(part("errorCurve1"))));
  ASSERT_NE(nullptr, childOf<SoShapeHints>(part("errorCurve1")));
  // The band is concave at (1, 11). Under the CONVEX default of SoShapeHints it could be filled
  // outside its outline.
  EXPECT_EQ(SoShapeHints::UNKNOWN_FACE_TYPE, childOf<SoShapeHints>(part("errorCurve1"))->faceType.getValue());
  EXPECT_EQ(toString(xy({{0, 10}, {1, 12}, {2, 11}, {2, 13}, {1, 14}, {0, 12}})),
            toString(coordsOf(part("errorCurve2"))));
  // The bound curves keep the right-to-left order they have in the bands; only the middle curve
  // runs left to right.
  EXPECT_EQ(toString(xy({{2, 10}, {1, 11}, {0, 9}})), toString(coordsOf(part("errorCurve3"))));
  EXPECT_EQ(toString(xy({{0, 10}, {1, 12}, {2, 11}})), toString(coordsOf(part("errorCurve4"))));
  EXPECT_EQ(toString(xy({{2, 13}, {1, 14}, {0, 12}})), toString(coordsOf(part("errorCurve5"))));
}

// A band of one point would be a face of two vertices.
TEST_F(PoErrorCurveTest, FilledSinglePointDrawsNoBandAloud)
{
  // The lists keep their single default value, so each band would have one point on the curve and
  // one on the bound.
  kit->errorCurveRep = PoErrorCurve::FILLED;
  traverse();
  EXPECT_EQ(nullptr, part("errorCurve1"));
  EXPECT_EQ(nullptr, part("errorCurve2"));
  EXPECT_EQ(intsText({1}), intsText(countsOf(part("errorCurve4"))));
  // Both bands are reported in one message that carries their number, not in one message each.
  ASSERT_EQ(1u, messages.size());
  EXPECT_TRUE(contains("PoErrorCurve: 2 faces of fewer than 3 vertices are left out")) << messages[0].text;
}

TEST_F(PoErrorCurveTest, DefaultNodeDrawsAZeroLengthTickAndBar)
{
  // Unlike faces that are too small, lines of zero length are kept: both parts exist with two
  // equal points, and nothing is reported.
  traverse();
  EXPECT_EQ(toString(Points3(2, SbVec3f(0, 0, 0))), toString(coordsOf(part("errorCurve1"))));
  EXPECT_EQ(toString(Points3(2, SbVec3f(0, 0, 0))), toString(coordsOf(part("errorCurve2"))));
  EXPECT_EQ(nullptr, part("errorCurve3"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(PoErrorCurveTest, ShortestListGivesTheCount)
{
  kit->point.setValues(0, 3, std::vector<SbVec2f>{SbVec2f(0, 10), SbVec2f(2, 20), SbVec2f(9, 9)}.data());
  kit->lowY.setValues(0, 2, std::vector<float>{1, 2}.data());
  kit->highY.setValues(0, 3, std::vector<float>{3, 4, 5}.data());
  traverse();
  // The lists hold 3, 2 and 3 values, so two points are drawn with two tick vertices each. The
  // ignored third point at x = 9 must not influence the tick width either.
  const Points3 ticks = coordsOf(part("errorCurve1"));
  ASSERT_EQ(4u, ticks.size());
  EXPECT_EQ(toString({SbVec3f(-2.0f / 3.5f, 10, 0)}), toString({ticks[0]})) << "w uses n = 2";
}

TEST_F(PoErrorCurveTest, EmptyListOrBadEnumerationLeavesEveryPartNull)
{
  kit->errorCurveRep = PoErrorCurve::FILLED;
  // Fills parts first, so that the null checks after emptying lowY prove a clearing and not just a
  // fresh kit.
  traverse();
  kit->lowY.setNum(0);
  traverse();
  for (const char* name : kParts)
    EXPECT_EQ(nullptr, part(name)) << name;
  EXPECT_EQ(2, postRebuilds);

  // Gives lowY a value again; otherwise the empty list alone would explain the null parts below.
  kit->lowY = 1.0f;
  kit->errorCurveRep.setValue(5);
  traverse();
  for (const char* name : kParts)
    EXPECT_EQ(nullptr, part(name)) << name;
  EXPECT_TRUE(contains("errorCurveRep 5 is not in [0, 2]"));

  // Back to a valid representation, so that variationType is the only bad field.
  kit->errorCurveRep = PoErrorCurve::LINE_BAR;
  kit->variationType.setValue(-1);
  traverse();
  for (const char* name : kParts)
    EXPECT_EQ(nullptr, part(name)) << name;
  EXPECT_TRUE(contains("variationType -1 is not in [0, 3]"));
  // One rebuild per traversal, including the three that draw nothing.
  EXPECT_EQ(4, postRebuilds);
}

// A change of representation leaves no group of the previous one.
TEST_F(PoErrorCurveTest, ChangingTheRepresentationClearsThePreviousParts)
{
  setExample();
  kit->errorCurveRep = PoErrorCurve::LINE_BAR;
  traverse();
  // Without this check the null parts below could also mean that LINE_BAR never filled them.
  ASSERT_NE(nullptr, part("errorCurve4"));
  kit->errorCurveRep = PoErrorCurve::HIGH_LOW_CLOSE;
  traverse();
  EXPECT_EQ(nullptr, part("errorCurve3"));
  EXPECT_EQ(nullptr, part("errorCurve4"));
}

} // namespace
