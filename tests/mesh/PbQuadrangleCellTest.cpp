#include <gtest/gtest.h>

#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/mesh/PbQuadrangleCell.h>

#include <cmath>

namespace {

// Newton starts at the cell centre: the centre of a parallelogram is found at once.
TEST(PbQuadrangleCell, CentreOfAParallelogramIsFoundAtOnce)
{
  const float x[4] = {0, 4, 6, 2}, y[4] = {0, 0, 2, 2};
  PbQuadrangleCell cell(nullptr);
  ASSERT_EQ(cell.set(0, x, y, 0, 1, 2, 3), 1);
  SbVec3f pcoord;
  EXPECT_EQ(cell.locatePoint(SbVec3f(3, 1, 0), 0, pcoord), 1);
  EXPECT_EQ(pcoord, SbVec3f(0.5f, 0.5f, 0.0f));
}

// Cell (1, 2) of a grid of 3 by 4 nodes: node (i, j) has index i*4 + j.
TEST(PbQuadrangleCell, GridFormNumbersNodesAndCell)
{
  float z[12];
  for (int n = 0; n < 12; ++n)
    z[n] = 0.5f * n;
  for (const float* zs : {static_cast<const float*>(nullptr), static_cast<const float*>(z)}) {
    PbQuadrangleCell cell(nullptr);
    ASSERT_EQ(cell.set(1.0f, 2.0f, 3.0f, 5.0f, zs, 3, 4, 1, 2), 1);
    PbArrayOfInt nodes;
    cell.getNodesIndex(nodes);
    ASSERT_EQ(nodes.getNum(), 4);
    EXPECT_EQ(nodes[0], 6);
    EXPECT_EQ(nodes[1], 10);
    EXPECT_EQ(nodes[2], 11);
    EXPECT_EQ(nodes[3], 7);
    EXPECT_EQ(cell.getIndex(), 5);
    EXPECT_EQ(cell.getNodeCoord(2), SbVec3f(3.0f, 5.0f, zs ? 5.5f : 0.0f));
    EXPECT_EQ(cell.getNodeCoord(3), SbVec3f(1.0f, 5.0f, zs ? 3.5f : 0.0f));
  }
}

// A quadrangle given with z holds only points within 1e-4 of its plane.
TEST(PbQuadrangleCell, PointOffThePlaneOfAQuadrangleWithZ)
{
  // The square [0, 2] x [0, 2] standing in the plane y = 1.
  const float x[4] = {0, 2, 2, 0}, y[4] = {1, 1, 1, 1}, z[4] = {0, 0, 2, 2};
  PbQuadrangleCell cell(nullptr);
  ASSERT_EQ(cell.set(0, x, y, z, 0, 1, 2, 3), 1);
  struct Row {
    const char* name;
    float dy;
    int inside;
  };
  const Row rows[] = {{"on the plane", 0, 1}, {"5e-5 off", 0.00005f, 1}, {"1e-3 off", 0.001f, 0}, {"1 off", 1, 0}};
  for (const Row& row : rows) {
    SbVec3f pcoord;
    EXPECT_EQ(cell.locatePoint(SbVec3f(0.5f, 1 + row.dy, 1.5f), 0, pcoord), row.inside) << row.name;
    EXPECT_NEAR(pcoord[0], 0.25f, 1e-5) << row.name;
    EXPECT_NEAR(pcoord[1], 0.75f, 1e-5) << row.name;
  }
}

TEST(PbQuadrangleCell, AreaIsThatOfTheTwoTrianglesOnTheDiagonal)
{
  const float x[4] = {0, 4, 4, 0}, y[4] = {0, 0, 3, 1};
  PbQuadrangleCell cell(nullptr);
  ASSERT_EQ(cell.set(0, x, y, 0, 1, 2, 3), 1);
  EXPECT_FLOAT_EQ(cell.getArea(), 6.0f + 2.0f);
  EXPECT_FLOAT_EQ(cell.getLongestEdgeLength(), std::sqrt(20.0f)); // from (4, 3) to (0, 1)
}

} // namespace
