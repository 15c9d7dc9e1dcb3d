#include <gtest/gtest.h>

#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/mesh/PbTriangleCell.h>

#include "PrintedText.h"

#include <string>

namespace {

// A triangle in the plane x + y = 0: its unit normal has |n.x| = |n.y| > |n.z|, so the tie goes
// to the earlier axis and the triangle is projected onto (y, z). The dump shows the map built
// from those coordinates (onto (x, z) it would read 0 1 1 0).
TEST(PbTriangleCell, NormalTieProjectsOntoTheEarlierAxis)
{
  const float x[3] = {0, 0, 1}, y[3] = {0, 0, -1}, z[3] = {0, 1, 0};
  PbTriangleCell cell(nullptr);
  ASSERT_EQ(cell.set(4, x, y, z, 0, 1, 2), 1);
  EXPECT_NE(printedText(cell).find("m_coordToPcoordMatrix a,b,c,d 0.000000 1.000000 -1.000000 0.000000\n"),
            std::string::npos)
    << printedText(cell);
}

// Cell with z: a point off its plane is outside from 1e-4 (world units) on, even when its
// projection lies inside. Here the plane is z = 0 (given as z values) and the projection drops z.
TEST(PbTriangleCell, PointOffThePlaneOfATriangleWithZ)
{
  struct Row {
    const char* name;
    float dz;
    int inside;
  };
  const Row rows[] = {{"on the plane", 0.0f, 1},
                      {"5e-5 above", 0.00005f, 1},
                      {"1e-4 below", -0.0001f, 0},
                      {"1e-4 above", 0.0001f, 0},
                      {"1 above", 1.0f, 0}};
  const float x[3] = {0, 4, 0}, y[3] = {0, 0, 4}, z[3] = {0, 0, 0};
  PbTriangleCell cell(nullptr);
  ASSERT_EQ(cell.set(0, x, y, z, 0, 1, 2), 1);
  for (const Row& row : rows) {
    SbVec3f pcoord;
    EXPECT_EQ(cell.locatePoint(SbVec3f(1, 1, row.dz), 0, pcoord), row.inside) << row.name;
    EXPECT_FLOAT_EQ(pcoord[0], 0.25f) << row.name;
    EXPECT_FLOAT_EQ(pcoord[1], 0.25f) << row.name;
  }
  // A triangle set without z ignores the point's z.
  PbTriangleCell flat(nullptr);
  ASSERT_EQ(flat.set(0, x, y, 0, 1, 2), 1);
  SbVec3f pcoord;
  EXPECT_EQ(flat.locatePoint(SbVec3f(1, 1, 50), 0, pcoord), 1);
}

// Barycentric (w, r, s) = (-tolerance, 0.5, 0.5 + tolerance) is inside, bounds included; the
// third local coordinate is not written.
TEST(PbTriangleCell, BoundsIncludeTheTolerance)
{
  const float x[3] = {0, 1, 0}, y[3] = {0, 0, 1};
  PbTriangleCell cell(nullptr);
  ASSERT_EQ(cell.set(0, x, y, 0, 1, 2), 1);
  const float tolerance = 0.125f; // exact in binary, so the bounds are met exactly
  SbVec3f pcoord(0, 0, 42);
  EXPECT_EQ(cell.locatePoint(SbVec3f(0.5f, 0.5f + tolerance, 0), tolerance, pcoord), 1);
  EXPECT_EQ(pcoord, SbVec3f(0.5f, 0.5f + tolerance, 42));
  EXPECT_EQ(cell.locatePoint(SbVec3f(0.5f, 0.5f + tolerance + 0.001f, 0), tolerance, pcoord), 0);
}

// Three collinear nodes: refused, and the cell keeps describing the previous triangle but
// locates nothing until it is set again.
TEST(PbTriangleCell, CollinearNodesAreRefused)
{
  const float x[6] = {0, 1, 0, 0, 1, 2}, y[6] = {0, 0, 1, 0, 1, 2};
  PbTriangleCell cell(nullptr);
  ASSERT_EQ(cell.set(3, x, y, 0, 1, 2), 1);
  EXPECT_EQ(cell.set(9, x, y, 3, 4, 5), 0);
  EXPECT_EQ(cell.getIndex(), 3);
  EXPECT_EQ(cell.getNodeIndex(2), 2);
  EXPECT_EQ(cell.getNodeCoord(1), SbVec3f(1, 0, 0));
  SbVec3f pcoord(5, 5, 5);
  EXPECT_EQ(cell.locatePoint(SbVec3f(0.2f, 0.2f, 0), 0.1f, pcoord), 0);
  EXPECT_EQ(pcoord, SbVec3f(5, 5, 5));

  ASSERT_EQ(cell.set(3, x, y, 0, 1, 2), 1);
  EXPECT_EQ(cell.locatePoint(SbVec3f(0.2f, 0.2f, 0), 0.1f, pcoord), 1);
}

// So small that the inverse map no longer fits a float: refused like a flat triangle, rather
// than kept with an infinite map.
TEST(PbTriangleCell, TriangleWhoseMapOverflowsIsRefused)
{
  const float x[3] = {0, 1, 0}, y[3] = {0, 0, 1e-39f};
  PbTriangleCell cell(nullptr);
  EXPECT_EQ(cell.set(0, x, y, 0, 1, 2), 0);
  SbVec3f pcoord(5, 5, 5);
  EXPECT_EQ(cell.locatePoint(SbVec3f(0.1f, 0, 0), 0.1f, pcoord), 0);
  EXPECT_EQ(pcoord, SbVec3f(5, 5, 5));
}

TEST(PbTriangleCell, AreaAndLongestEdge)
{
  const float x[3] = {0, 3, 0}, y[3] = {0, 0, 4}, z[3] = {1, 1, 1};
  PbTriangleCell cell(nullptr);
  ASSERT_EQ(cell.set(0, x, y, z, 0, 1, 2), 1);
  EXPECT_FLOAT_EQ(cell.getArea(), 6.0f);
  EXPECT_FLOAT_EQ(cell.getLongestEdgeLength(), 5.0f);
}

} // namespace
