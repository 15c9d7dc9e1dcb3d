/*
 * Checks a 3D grid whose nodes combine the values of separate x, y and z arrays. Points are
 * located with and without a starting cell, and voxel corners, volume, bounding boxes and the
 * printed axes are compared with hand-worked values. Nodes and cells are numbered with z fastest,
 * then y, then x. As on each axis the first value is outside and the last inside, a point on a
 * first plane belongs to no cell.
 */
#include <gtest/gtest.h>

#include "GridTestSupport.h"

#include <cmath>

namespace {

// x = 0, 1, 2; y = 0, 2, 4; z = 0, 3, 6: cell (i, j, k) has index 4i + 2j + k.
TEST(PbParalCartesianGrid3DTest, LocatesByTheAxes)
{
  auto grid = makeParal3D(3, 3, 3);
  struct Row {
    const char* name;
    SbVec3f point;
    int cell;
  };
  // For (1.5, 1, 4.5) the intervals are i = 1, j = 0 and k = 1, so the index is 4 + 0 + 1 = 5. The
  // far corner takes the last interval on each axis: 4 + 2 + 1 = 7.
  const Row rows[] = {
    {"far corner: last cell", SbVec3f(2, 4, 6), 7},
    {"inside", SbVec3f(1.5f, 1, 4.5f), 5},
    {"first x plane is not located", SbVec3f(0, 1, 1), -1},
    {"first y plane is not located", SbVec3f(0.5f, 0, 1), -1},
    {"first z plane is not located", SbVec3f(0.5f, 1, 0), -1},
    {"beyond z", SbVec3f(0.5f, 1, 6.5f), -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SbVec3f pcoord;
    const PbCell* cell = grid->findContainingCell(row.point, 0.0f, pcoord);
    // The hinted search runs for the refused points too, so a starting cell must not turn a miss
    // into a hit.
    const PbCell* hinted = grid->findContainingCell(row.point, 0.0f, pcoord, grid->getCell(0));
    if (row.cell < 0) {
      EXPECT_EQ(cell, nullptr);
      EXPECT_EQ(hinted, nullptr);
      continue;
    }
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getIndex(), row.cell);
    ASSERT_NE(hinted, nullptr);
    EXPECT_EQ(hinted->getIndex(), row.cell);
  }
  SbVec3f pcoord;
  grid->findContainingCell(SbVec3f(1.5f, 1, 4.5f), 0.0f, pcoord);
  // Cell 5 spans x 1 to 2, y 0 to 2 and z 3 to 6, and the point is halfway along each.
  EXPECT_NEAR(pcoord[0], 0.5f, 1e-6);
  EXPECT_NEAR(pcoord[1], 0.5f, 1e-6);
  EXPECT_NEAR(pcoord[2], 0.5f, 1e-6);
}

TEST(PbParalCartesianGrid3DTest, VoxelsSpanTheAxisIntervals)
{
  auto grid = makeParal3D(3, 3, 4);
  // There are 2 by 2 by 3 cells, so this is cell 11. Its first node is (1 * 3 + 1) * 4 + 2 = 18,
  // because nodes count 3 along y and 4 along z. Node 4 of the voxel is one step on in z, 18 + 1,
  // and node 1 is one step on in x, 18 + 12.
  const PbCell* voxel = grid->getCell((1 * 2 + 1) * 3 + 2); // cell (1, 1, 2)
  ASSERT_NE(voxel, nullptr);
  EXPECT_EQ(voxel->getNodeIndex(0), 18);
  EXPECT_EQ(voxel->getNodeIndex(4), 19);
  EXPECT_EQ(voxel->getNodeIndex(1), 30);
  EXPECT_EQ(voxel->getNodeCoord(0), SbVec3f(1, 2, 6));
  EXPECT_EQ(voxel->getNodeCoord(6), SbVec3f(2, 4, 9));
  EXPECT_EQ(grid->isCrossSectionOptimal(), 1);
}

TEST(PbParalCartesianGrid3DTest, Measures)
{
  auto grid = makeParal3D(2, 3, 4); // extents 1, 4, 9
  EXPECT_EQ(grid->getVolume(), 36.0f);
  // The steps are 1, 2 and 3, so the result is about 5.196. That is an upper bound taken from the
  // largest step: the longest edge is 3 and the diagonal of a cell about 3.742.
  EXPECT_EQ(grid->getLongestEdgeLength(), 3.0f * 1.7320508f) << "largest step times the square root of 3";
  EXPECT_EQ(grid->getBoundingBox().getMax(), SbVec3f(1, 4, 9));

  // A descending z axis still gives valid boxes of positive volume.
  const float x[2] = {0, 1}, y[2] = {0, 1}, z[3] = {5, 3, 0};
  PbParalCartesianGrid3D descending(2, 2, 3, x, y, z, TRUE);
  int smallest, biggest;
  const SbBox3f small = descending.getSmallestCellBox(smallest);
  const SbBox3f big = descending.getBiggestCellBox(biggest);
  EXPECT_EQ(smallest, 0);
  EXPECT_EQ(biggest, 1);
  EXPECT_EQ(small.getMin(), SbVec3f(0, 0, 3));
  EXPECT_EQ(big.getVolume(), 3.0f);
  EXPECT_EQ(descending.getVolume(), 5.0f);
  EXPECT_EQ(descending.getBoundingBox().getMin(), SbVec3f(0, 0, 0));
}

TEST(PbParalCartesianGrid3DTest, PrintListsTheAxes)
{
  const std::string text = printedText(*makeParal3D(2, 2, 3));
  EXPECT_NE(text.find("PbCartesianGrid3D:: x = NULL\n"), std::string::npos) << text;
  EXPECT_NE(text.find("PbParalCartesianGrid3D:: z = (adress "), std::string::npos) << text;
  EXPECT_NE(text.find("\n0.000000 3.000000 6.000000 \n"), std::string::npos) << text;
  // A grid built without geometry must print NULL for its axes.
  const std::string empty = printedText(PbParalCartesianGrid3D(TRUE));
  EXPECT_NE(empty.find("PbParalCartesianGrid3D:: y = NULL\n"), std::string::npos) << empty;
}

} // namespace
