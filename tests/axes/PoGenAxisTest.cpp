// Generalised axis kit: application strings spread evenly over the graduated range.
#include <Tessaro/axes/PoGenAxis.h>

#include "AxisTestSupport.h"
#include "MessageCapture.h"
#include "SceneText.h"

#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace axistest;

namespace {

class GenAxisTest : public AxisScene {
protected:
  PoGenAxis* addAxis(float end, std::initializer_list<const char*> strings)
  {
    std::vector<const char*> s(strings);
    auto* axis = new PoGenAxis(SbVec3f(0, 0, 0), end, PoCartesianAxis::XY, s.data(), int(s.size()));
    root->addChild(axis);
    return axis;
  }
  void traverse() { rebuildAll(root); }

  // The axis hands out a pointer to its coordinates, and the copy keeps the values comparable
  // after later rebuilds. With no graduations the range from c to c + 0 is empty, even if c is
  // still null.
  static std::vector<float> mainCoords(PoGenAxis* axis)
  {
    const float* c = nullptr;
    const int n = axis->getMainGradCoords(c);
    return std::vector<float>(c, c + n);
  }
  static std::vector<float> subCoords(PoGenAxis* axis)
  {
    const float* c = nullptr;
    const int n = axis->getSubGradCoords(c);
    return std::vector<float>(c, c + n);
  }
};

TEST_F(GenAxisTest, StringsSpreadOverTheGraduatedRange)
{
  // n strings make n - 1 equal steps. Four over 0 to 3 stand 3 / 3 = 1 apart. With margins of a
  // tenth at each end of 0 to 10, three strings share 1 to 9, so the step is 8 / 2 = 4.
  PoGenAxis* four = addAxis(3, {"Jan", "Feb", "Mar", "Apr"});
  PoGenAxis* margins = addAxis(10, {"low", "mid", "high"});
  margins->marginStart = 0.1f;
  margins->marginEnd = 0.1f;
  traverse();
  EXPECT_EQ(mainCoords(four), (std::vector<float>{0, 1, 2, 3}));
  EXPECT_EQ(texts(group(four, "mainGradText")), strs({"Jan", "Feb", "Mar", "Apr"}));
  EXPECT_EQ(mainCoords(margins), (std::vector<float>{1, 5, 9}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(GenAxisTest, EverySecondStringWithAPeriodOfTwo)
{
  PoGenAxis* axis = addAxis(4, {"a", "b", "c", "d", "e"});
  // As a period, 2 labels the strings at 0, 2 and 4. Those at 1 and 3, "b" and "d", lose their
  // text but keep a sub-graduation.
  axis->tickNumOrPeriod = 2;
  traverse();
  EXPECT_EQ(texts(group(axis, "mainGradText")), strs({"a", "c", "e"}));
  EXPECT_EQ(subCoords(axis), (std::vector<float>{1, 3}));
  // Numbered sub-ticks between strings.
  axis->tickSubDef = PoAxis::NUM_SUB_TICK;
  axis->tickNumOrPeriod = 1;
  traverse();
  EXPECT_EQ(texts(group(axis, "mainGradText")).size(), 5u);
  EXPECT_EQ(subCoords(axis), (std::vector<float>{0.5f, 1.5f, 2.5f, 3.5f}));
}

// One string: it stands at the start, sized from the whole graduated range.
TEST_F(GenAxisTest, SingleAndNoString)
{
  PoGenAxis* one = addAxis(10, {"only"});
  auto* none = new PoGenAxis(SbVec3f(0, 0, 0), 10, PoCartesianAxis::XY, nullptr, 0);
  root->addChild(none);
  traverse();
  EXPECT_EQ(mainCoords(one), (std::vector<float>{0}));
  EXPECT_EQ(texts(group(one, "mainGradText")), strs({"only"}));
  PoAxis::Visibility vis;
  PoAxis::GradPosition pos;
  PoAxis::TextPath path;
  SbString font, add;
  float size = 0, dist = 0;
  int addVis = 0;
  // A single string has no spacing to derive a size from, yet the font size must still come out
  // above zero.
  one->getGrad(vis, pos, path, font, size, dist, addVis, add);
  EXPECT_GT(size, 0.0f);

  // Without strings the axis is still drawn: its body is one line of two points, with no ticks or
  // texts.
  EXPECT_EQ(none->gradList.getNum(), 0);
  EXPECT_TRUE(mainCoords(none).empty());
  EXPECT_TRUE(texts(group(none, "mainGradText")).empty());
  EXPECT_EQ(allPoints(group(none, "body")).size(), 2u);
  EXPECT_TRUE(allPoints(group(none, "mainGradTick")).empty());
}

TEST_F(GenAxisTest, AddStringGoesOnTheShownTextsOnly)
{
  PoGenAxis* axis = addAxis(2, {"1", "2", "3"});
  axis->gradAddStringVisibility = TRUE;
  axis->gradAddString = " kg";
  traverse();
  EXPECT_EQ(texts(group(axis, "mainGradText")), strs({"1 kg", "2 kg", "3 kg"}));
  // The list keeps the plain string; the addition is made on the shown text. That is why another
  // rebuild cannot append it again.
  EXPECT_STREQ(axis->gradList[0].getString(), "1");
  // A second rebuild does not append twice.
  axis->titleString = "Mass";
  traverse();
  EXPECT_EQ(texts(group(axis, "mainGradText"))[2], "3 kg");
}

// Coin's reader refuses non-finite numbers in text files; binary files and applications can
// still set them.
TEST_F(GenAxisTest, NonFiniteEndIsReported)
{
  PoGenAxis* axis = addAxis(2, {"a", "b"});
  // Set before the first rebuild, so the parts the axis keeps do not include a body yet, and the
  // check below expects none.
  axis->end = std::numeric_limits<float>::infinity();
  traverse();
  EXPECT_EQ(axis->getPart("body", FALSE), nullptr);
  EXPECT_TRUE(contains("PoGenAxis: end is not finite; the axis keeps its parts"));
}

} // namespace
