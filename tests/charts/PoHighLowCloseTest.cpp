// PoHighLowClose: bars and close ticks in each position, lists of unequal length, empty lists.
#include "OwnFieldKitSupport.h"
#include "SceneText.h"

#include <Tessaro/charts/PoHighLowClose.h>

#include <Inventor/SbBox3f.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace ownkit;

namespace {

// Expected coordinates come four per value: the bar from high to low, then the tick at the close
// value. A test changes fields, calls traverse() to have the part generated, and only then reads
// it.
class PoHighLowCloseTest : public KitFixture<PoHighLowClose> {
protected:
  void setFour()
  {
    // The first value, at x 0 with high 5, low 1 and close 3, is the one whose points the tests
    // check one by one.
    kit->valuesX.setValues(0, 4, std::vector<float>{0, 1, 2, 3}.data());
    kit->valuesHigh.setValues(0, 4, std::vector<float>{5, 6, 7, 8}.data());
    kit->valuesLow.setValues(0, 4, std::vector<float>{1, 2, 3, 4}.data());
    kit->valuesClose.setValues(0, 4, std::vector<float>{3, 4, 5, 6}.data());
  }
};

// One bar position, with the x at which the first value's tick starts and ends.
struct TickCase {
  const char* name;
  PoHighLowClose::HorCloseBarPosition position;
  float from;
  float to;
};

class CloseTicks : public PoHighLowCloseTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(CloseTicks, BarThenTickPerValue)
{
  setFour();
  kit->horCloseBarPosition = GetParam().position;
  traverse();
  SoGroup* group = part("highLowClose");
  const Points3 p = coordsOf(group);
  // Four values give 16 points, used as eight lines of two points each.
  ASSERT_EQ(16u, p.size());
  EXPECT_EQ(intsText(std::vector<int>(8, 2)), intsText(countsOf(group)));
  EXPECT_EQ(toString({SbVec3f(0, 5, 0), SbVec3f(0, 1, 0)}), toString({p[0], p[1]}));
  EXPECT_EQ(toString({SbVec3f(GetParam().from, 3, 0), SbVec3f(GetParam().to, 3, 0)}), toString({p[2], p[3]}));
}

// In MIDDLE the tick reaches this far to both sides of the bar, so it is twice as long as in LEFT
// or RIGHT.
const float kW = 3.0f / 7.0f; // (3 - 0) / (4 * 1.75)
INSTANTIATE_TEST_SUITE_P(Positions, CloseTicks,
                         ::testing::Values(TickCase{"Left", PoHighLowClose::LEFT, 0, -kW},
                                           TickCase{"Middle", PoHighLowClose::MIDDLE, -kW, kW},
                                           TickCase{"Right", PoHighLowClose::RIGHT, 0, kW}),
                         [](const ::testing::TestParamInfo<TickCase>& info) { return std::string(info.param.name); });

TEST_F(PoHighLowCloseTest, ShortestListGivesTheCount)
{
  setFour();
  // Only the close list is cut; the others keep four entries, yet two values are drawn, with 2 * 4
  // = 8 points.
  kit->valuesClose.setNum(2);
  traverse();
  const Points3 p = coordsOf(part("highLowClose"));
  ASSERT_EQ(8u, p.size());
  // The tick width uses n = 2: (1 - 0) / 3.5.
  EXPECT_EQ(toString({SbVec3f(-1.0f / 3.5f, 3, 0)}), toString({p[3]}));
}

TEST_F(PoHighLowCloseTest, DefaultNodeAndOneBarHaveZeroLengthTicks)
{
  traverse();
  EXPECT_EQ(toString(Points3(4, SbVec3f(0, 0, 0))), toString(coordsOf(part("highLowClose"))));
  // The traversal of an untouched node counts as one rebuild.
  EXPECT_EQ(1, postRebuilds);
}

TEST_F(PoHighLowCloseTest, AnEmptyListLeavesThePartNull)
{
  traverse();
  // The first traversal built a part from the default values, so the second shows that emptying
  // one list removes it. The kit still counts as built afterwards.
  kit->valuesLow.setNum(0);
  traverse();
  EXPECT_EQ(nullptr, part("highLowClose"));
  EXPECT_EQ(2, postRebuilds);
  EXPECT_TRUE(kit->isBuilt());
}

TEST_F(PoHighLowCloseTest, HighBelowLowIsNotReordered)
{
  kit->valuesHigh = 1.0f;
  kit->valuesLow = 4.0f;
  traverse();
  const Points3 p = coordsOf(part("highLowClose"));
  // The first point stays the high value 1 although the low value 4 lies above it.
  EXPECT_EQ(toString({SbVec3f(0, 1, 0), SbVec3f(0, 4, 0)}), toString({p[0], p[1]}));
}

TEST_F(PoHighLowCloseTest, PositionOutOfRangeGivesZeroLengthTicksAloud)
{
  setFour();
  // No position has the value 9, so both tick ends fall on the bar at x 0 and a message names the
  // field and its range.
  kit->horCloseBarPosition.setValue(9);
  traverse();
  const Points3 p = coordsOf(part("highLowClose"));
  EXPECT_EQ(toString({SbVec3f(0, 3, 0), SbVec3f(0, 3, 0)}), toString({p[2], p[3]}));
  EXPECT_TRUE(contains("horCloseBarPosition 9 is not in [0, 2]"));
}

TEST_F(PoHighLowCloseTest, OverflowingValuesFromAFileAreLeftOut)
{
  // Each abscissa fits a float, whose limit is about 3.4e38, but their difference of 6e38 does
  // not. One tick end per value is lost, hence two vertices in the message.
  SoSeparator* read = readSceneText("#Inventor V2.1 ascii\n"
                                    "PoHighLowClose { valuesX [ -3e38, 3e38 ] valuesHigh [ 2, 3 ] valuesLow [ 1, 1 ]"
                                    " valuesClose [ 1.5, 2 ] }\n");
  ASSERT_NE(nullptr, read);
  // The reference keeps the scene alive while the action runs and until the checks on its child
  // are done.
  read->ref();
  SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
  action.apply(read);
  // The abscissa range overflows, so the ticks have no finite end; the bars 6e38 apart are
  // finite but no camera can frame them, so they are left out too, and the box stays finite.
  auto* hlc = static_cast<PoHighLowClose*>(read->getChild(0));
  EXPECT_EQ(hlc->getPart("highLowClose", FALSE), nullptr);
  EXPECT_TRUE(contains("2 vertices with a non-finite coordinate are left out"));
  EXPECT_TRUE(contains("generated part \"highLowClose\" left out"));
  const SbBox3f box = action.getBoundingBox();
  for (int k = 0; k < 3; ++k)
    EXPECT_TRUE(box.isEmpty() || (std::isfinite(box.getMin()[k]) && std::isfinite(box.getMax()[k])));
  read->unref();
}

} // namespace
