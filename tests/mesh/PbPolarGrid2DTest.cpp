/*
 * Checks a 2D grid given by radii and angles, whose nodes are converted to x and y. The grid
 * counts its cells and gives their boxes, but it returns null for cell objects and point location
 * and zero for the area. Code that walks the cells by their count must therefore expect null.
 */
#include <gtest/gtest.h>

#include "GridTestSupport.h"

#include <cmath>

namespace {

TEST(PbPolarGrid2DTest, NodesLieOnCirclesAndNoCellIsHandedOut)
{
  const float r[2] = {1, 2};
  const float t[2] = {0, float(M_PI / 2)};
  PbPolarGrid2D grid(2, 2, r, t, TRUE);
  // Node 3 is (1, 1), with radius 2 and angle pi / 2. The float angle is not exactly pi / 2, so x
  // comes out only close to 0.
  const SbVec3f node3 = grid.getNodeCoord(3);
  EXPECT_NEAR(node3[0], 0.0f, 1e-6);
  EXPECT_NEAR(node3[1], 2.0f, 1e-6);
  EXPECT_EQ(node3[2], 0.0f);
  EXPECT_EQ(grid.getNumCells(), 1);
  EXPECT_EQ(grid.getCell(0), nullptr);
  EXPECT_EQ(grid.getArea(), 0.0f);

  SbVec3f pcoord;
  EXPECT_EQ(grid.findContainingCell(SbVec3f(1.0f, 1.0f, 0), 0.0f, pcoord), nullptr);
  auto other = makeRegular2D(2, 2);
  // A starting cell, even one from another grid, does not change the null result.
  EXPECT_EQ(grid.findContainingCell(SbVec3f(1.0f, 1.0f, 0), 0.0f, pcoord, other->getCell(0)), nullptr);

  const SbBox3f box = box3(grid);
  EXPECT_NEAR(box.getMin()[0], 0.0f, 1e-6);
  EXPECT_NEAR(box.getMax()[0], 2.0f, 1e-6);
  EXPECT_NEAR(box.getMax()[1], 2.0f, 1e-6);

  int index;
  // The box comes from the node positions, so it exists although getCell(0) is null.
  const SbBox3f cellBox = grid.getSmallestCellBox(index);
  EXPECT_EQ(index, 0);
  EXPECT_NEAR(cellBox.getMax()[1], 2.0f, 1e-6);
}

TEST(PbPolarGrid2DTest, PrintListsRadiiAndAngles)
{
  const std::string text = printedText(*makePolar2D(2, 3));
  EXPECT_NE(text.find("PbPolarGrid2D:: r = "), std::string::npos) << text;
  EXPECT_NE(text.find("\n1.000000 2.000000 \n"), std::string::npos) << text;
  EXPECT_NE(text.find("PbPolarGrid2D:: t = "), std::string::npos) << text;
  EXPECT_NE(text.find("\n0.000000 0.100000 0.200000 \n"), std::string::npos) << text;
  const std::string empty = printedText(PbPolarGrid2D(TRUE));
  EXPECT_NE(empty.find("PbPolarGrid2D:: r = NULL\nPbPolarGrid2D:: t = NULL\n"), std::string::npos) << empty;
}

} // namespace
