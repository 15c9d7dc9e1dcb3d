/*
 * Exercises a box-shaped cell that takes its extent and its place in a grid from set, called
 * either with two corner points or with one coordinate array per axis, and then answers for node
 * numbers, geometry, point location and printed text.
 */
#include <gtest/gtest.h>

#include <Tessaro/mesh/PbVoxelCell.h>

#include "PrintedText.h"

#include <string>

namespace {

// Cell (1, 1, 2) of a grid with numY = 3 and numZ = 4: node (i, j, k) has index
// (i*3 + j)*4 + k.
TEST(PbVoxelCell, GridFormNumbersNodesAndCell)
{
  PbVoxelCell cell(nullptr);
  ASSERT_EQ(cell.set(0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 3.0f, 2, 3, 4, 1, 1, 2), 1);
  // Nodes 0 to 3 go round the k = 2 face, and 4 to 7 repeat them one higher in k: node 0 is (1*3 +
  // 1)*4 + 2 = 18, node 4 is 19.
  const int expected[8] = {18, 30, 34, 22, 19, 31, 35, 23};
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(cell.getNodeIndex(k), expected[k]) << "node " << k;
  // Cells number one fewer than nodes along each axis, hence (1*2 + 1)*3 + 2 = 11.
  EXPECT_EQ(cell.getIndex(), 11);
  EXPECT_EQ(cell.getNodeCoord(6), SbVec3f(1, 2, 3));
  EXPECT_EQ(cell.getCenter(), SbVec3f(0.5f, 1, 1.5f));
  EXPECT_FLOAT_EQ(cell.getVolume(), 6.0f);
  EXPECT_FLOAT_EQ(cell.getLongestEdgeLength(), 3.0f);
}

TEST(PbVoxelCell, ZeroWidthContainsNoPoint)
{
  const float x[2] = {0, 1}, y[2] = {0, 1}, z[2] = {2, 2};
  PbVoxelCell cell(nullptr);
  ASSERT_EQ(cell.set(x, y, z, 2, 2, 2, 0, 0, 0), 1);
  // The middle value lies in the plane of the flattened cell, yet even that point must not be
  // found.
  for (float pz : {1.0f, 2.0f, 3.0f}) {
    SbVec3f pcoord;
    EXPECT_EQ(cell.locatePoint(SbVec3f(0.5f, 0.5f, pz), 1.0f, pcoord), 0) << "z = " << pz;
  }
}

TEST(PbVoxelCell, PrintAddsTheExtent)
{
  PbVoxelCell cell(nullptr);
  cell.set(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 2, 2, 2, 0, 0, 0);
  const std::string dump = printedText(cell);
  EXPECT_NE(dump.find("PbVoxelCell:: xmin xmax : 1.000000 4.000000\n"
                      "PbVoxelCell:: ymin ymax : 2.000000 5.000000\n"
                      "PbVoxelCell:: zmin zmax : 3.000000 6.000000\n"),
            std::string::npos)
    << dump;
}

} // namespace
