// PoRibbon: the strip across the chart plane, smooth and stepped widths, colours, one point.
#include "MeshChartFixture.h"

#include <Tessaro/charts/PoRibbon.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <gtest/gtest.h>

#include <limits>

using namespace charttest;

namespace {

// The accessors look the nodes up again on every call, because a traversal may replace what the
// "curve" part holds. They need a kit from add() and a finished traversal.
class RibbonTest : public MeshChartFixture {
protected:
  PoRibbon* ribbon() { return static_cast<PoRibbon*>(kit); }
  SoCoordinate3* coords() { return childOf<SoCoordinate3>(part("curve")); }
  SoIndexedTriangleStripSet* strips() { return childOf<SoIndexedTriangleStripSet>(part("curve")); }
  // Lists the z of every coordinate in order; each curve node contributes a pair, the near edge
  // first.
  std::string depths()
  {
    std::vector<float> z;
    for (int i = 0; i < coords()->point.getNum(); ++i)
      z.push_back(coords()->point[i][2]);
    return listText(z);
  }
};

// Three nodes give six coordinates at z = -0.5 and 0.5, so index 2 is the first edge of node 1. A
// single strip joins them, closed by -1.
TEST_F(RibbonTest, DefaultRibbonIsOneStripOneWide)
{
  setValues({{0, 0}, {1, 2}, {2, 1}});
  add(new PoRibbon);
  traverse();
  EXPECT_EQ("-0.5 0.5 -0.5 0.5 -0.5 0.5 ", depths());
  EXPECT_EQ(vecText(SbVec3f(1, 2, -0.5f)), vecText(coords()->point[2]));
  EXPECT_EQ("0 1 2 3 4 5 -1 ", fieldText(strips()->coordIndex));
  EXPECT_EQ(nullptr, childOf<SoMaterialBinding>(part("curve")));
}

// The half width is width / 2 times the thickness: 2 / 2 * 1 = 1 at the first node and 2 / 2 * 3 =
// 3 at the second.
TEST_F(RibbonTest, HalfWidthsFollowTheThicknessAlongTheCurve)
{
  setValues({{0, 0}, {1, 0}});
  addSet(2, {1, 3});
  add(new PoRibbon)->width = 2.0f;
  ribbon()->thicknessIndex = 2;
  traverse();
  EXPECT_EQ("-1 1 -3 3 ", depths());
}

// A step at a middle node ends the strip and starts the next with the new width; a step at the
// last point starts nothing.
TEST_F(RibbonTest, SteppedWidthsMakeOneStripPerPart)
{
  // Node 1 appears twice, once with half width 1 to end the first strip and once with 3 to start
  // the second, hence eight coordinates for three nodes.
  setValues({{0, 0}, {1, 0}, {2, 0}});
  addSet(2, {1, 3, 3});
  add(new PoRibbon)->width = 2.0f;
  ribbon()->thicknessIndex = 2;
  ribbon()->thicknessBinding = PoCurveLine::PER_PART_THICKNESS;
  traverse();
  EXPECT_EQ("-1 1 -1 1 -3 3 -3 3 ", depths());
  EXPECT_EQ("0 1 2 3 -1 4 5 6 7 -1 ", fieldText(strips()->coordIndex));
}

// Two parts make four triangles, so each part's colour index appears twice, without separators.
// Per vertex, each node's index is repeated for its pair and the list ends with -1 like the strip.
TEST_F(RibbonTest, PerPartColoursOnePerTriangle)
{
  setOrdinates({0, 1, 0.5f});
  add(new PoRibbon)->colorBinding = PoChart::PER_PART;
  traverse();
  EXPECT_EQ(SoMaterialBinding::PER_FACE_INDEXED, childOf<SoMaterialBinding>(part("curve"))->value.getValue());
  EXPECT_EQ("0 0 1 1 ", fieldText(strips()->materialIndex));
  ribbon()->colorBinding = PoChart::PER_VERTEX;
  traverse();
  EXPECT_EQ(SoMaterialBinding::PER_VERTEX_INDEXED, childOf<SoMaterialBinding>(part("curve"))->value.getValue());
  EXPECT_EQ("0 0 1 1 2 2 -1 ", fieldText(strips()->materialIndex));
}

// A strip of one pair has no triangle: it is left out, aloud.
TEST_F(RibbonTest, SinglePointMakesNoStrip)
{
  setValues({{1, 1}});
  add(new PoRibbon);
  traverse();
  ASSERT_NE(nullptr, part("curve"));
  EXPECT_EQ(0, strips()->coordIndex.getNum());
  EXPECT_TRUE(contains("PoRibbon: 1 faces of fewer than 3 vertices are left out"));
  EXPECT_EQ(1, postRebuilds);
}

// Node 2 keeps its coordinate pair 4 and 5, with finite numbers in place of the NaN, but no strip
// refers to it. The indices therefore go from 3 to 6.
TEST_F(RibbonTest, NonFiniteOrdinatesCutTheStrip)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  setValues({{0, 0}, {1, 1}, {2, nan}, {3, 1}, {4, 0}});
  add(new PoRibbon);
  traverse();
  EXPECT_EQ("0 1 2 3 -1 6 7 8 9 -1 ", fieldText(strips()->coordIndex));
  for (int i = 0; i < coords()->point.getNum(); ++i)
    EXPECT_TRUE(std::isfinite(coords()->point[i][1]));
  EXPECT_TRUE(contains("PoRibbon: 1 nodes with a non-finite abscissa or value are left out"));
}

} // namespace
