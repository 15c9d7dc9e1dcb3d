#include <gtest/gtest.h>

#include <Tessaro/mesh/PbHexahedronCell.h>
#include <Tessaro/mesh/PbPyramidCell.h>
#include <Tessaro/mesh/PbTetrahedronCell.h>
#include <Tessaro/mesh/PbWedgeCell.h>

namespace {

// The reference hexahedron maps local to world coordinates identically: Newton lands on the
// point in its first iteration and confirms it in the second.
TEST(PbHexahedronCell, ReferenceCellLocatesExactly)
{
  PbHexahedronCell cell(nullptr);
  SbVec3f pcoord;
  EXPECT_EQ(cell.locatePoint(SbVec3f(0.25f, 0.5f, 0.75f), 0, pcoord), 1);
  EXPECT_EQ(pcoord, SbVec3f(0.25f, 0.5f, 0.75f));
}

TEST(PbHexahedronCell, BoundsIncludeTheTolerance)
{
  PbHexahedronCell cell(nullptr);
  const float tolerance = 0.25f;
  SbVec3f pcoord;
  EXPECT_EQ(cell.locatePoint(SbVec3f(1 + tolerance, 0.5f, 0.5f), tolerance, pcoord), 1);
  EXPECT_EQ(cell.locatePoint(SbVec3f(0.5f, -tolerance, 0.5f), tolerance, pcoord), 1);
  EXPECT_EQ(cell.locatePoint(SbVec3f(1 + tolerance + 1e-4f, 0.5f, 0.5f), tolerance, pcoord), 0);
  EXPECT_EQ(cell.locatePoint(SbVec3f(0.5f, 0.5f, -tolerance - 1e-4f), tolerance, pcoord), 0);
}

// Orientation: the triple product at node 0 of the cell as given. Nodes 4 to 7 below nodes
// 0 to 3 (and the like for the other shapes) mirror the cell.
TEST(PbHexahedronCell, OrderingOfMirroredCells)
{
  const float x[8] = {0, 1, 1, 0, 0, 1, 1, 0}, y[8] = {0, 0, 1, 1, 0, 0, 1, 1};
  const float up[8] = {0, 0, 0, 0, 1, 1, 1, 1}, down[8] = {0, 0, 0, 0, -1, -1, -1, -1};
  for (const float* z : {up, down}) {
    const int expected = z == up ? 1 : 0;
    PbHexahedronCell hexahedron(nullptr);
    hexahedron.set(0, x, y, z, 0, 1, 2, 3, 4, 5, 6, 7);
    EXPECT_EQ(hexahedron.getOrdering(), expected) << "hexahedron";
    PbPyramidCell pyramid(nullptr);
    pyramid.set(0, x, y, z, 0, 1, 2, 3, 4);
    EXPECT_EQ(pyramid.getOrdering(), expected) << "pyramid";
    PbWedgeCell wedge(nullptr);
    wedge.set(0, x, y, z, 0, 1, 3, 4, 5, 7);
    EXPECT_EQ(wedge.getOrdering(), expected) << "wedge";
    PbTetrahedronCell tetrahedron(nullptr);
    tetrahedron.set(0, x, y, z, 0, 1, 3, 4);
    EXPECT_EQ(tetrahedron.getOrdering(), expected) << "tetrahedron";
    // Mirrored cells locate all the same.
    SbVec3f pcoord;
    EXPECT_EQ(hexahedron.locatePoint(SbVec3f(0.5f, 0.5f, z[4] / 2), 0, pcoord), 1);
  }
}

// 1 - r - s of the wedge is bounded too: r = s = 0.6 gives -0.2.
TEST(PbWedgeCell, TriangleCoordinateIsBounded)
{
  PbWedgeCell cell(nullptr);
  SbVec3f pcoord;
  EXPECT_EQ(cell.locatePoint(SbVec3f(0.6f, 0.6f, 0.5f), 0.1f, pcoord), 0);
  EXPECT_NEAR(pcoord[0], 0.6f, 1e-6);
  EXPECT_NEAR(pcoord[1], 0.6f, 1e-6);
  EXPECT_EQ(cell.locatePoint(SbVec3f(0.6f, 0.6f, 0.5f), 0.25f, pcoord), 1);
}

// Near the apex the pyramid's base directions shrink: that is no flatness.
TEST(PbPyramidCell, PointsNearTheApexAreLocated)
{
  const float x[5] = {0, 2, 2, 0, 1}, y[5] = {0, 0, 2, 2, 1}, z[5] = {0, 0, 0, 0, 3};
  PbPyramidCell cell(nullptr);
  cell.set(0, x, y, z, 0, 1, 2, 3, 4);
  for (float t : {0.5f, 0.9f, 0.99f, 0.999f}) {
    SbVec3f pcoord;
    // (r, s) = (0.25, 0.75) at height t.
    const SbVec3f point((1 - t) * 0.5f + t, (1 - t) * 1.5f + t, 3 * t);
    EXPECT_EQ(cell.locatePoint(point, 1e-3f, pcoord), 1) << "t = " << t;
    EXPECT_NEAR(pcoord[2], t, 1e-4) << "t = " << t;
  }
}

TEST(PbHexahedronCell, VolumesAddTheirTetrahedra)
{
  // A box of 2 by 3 by 4, and a pyramid and a wedge on the same base and height.
  const float x[8] = {0, 2, 2, 0, 0, 2, 2, 0}, y[8] = {0, 0, 3, 3, 0, 0, 3, 3}, z[8] = {0, 0, 0, 0, 4, 4, 4, 4};
  PbHexahedronCell hexahedron(nullptr);
  hexahedron.set(0, x, y, z, 0, 1, 2, 3, 4, 5, 6, 7);
  EXPECT_FLOAT_EQ(hexahedron.getVolume(), 24.0f);
  PbPyramidCell pyramid(nullptr);
  pyramid.set(0, x, y, z, 0, 1, 2, 3, 4);
  EXPECT_FLOAT_EQ(pyramid.getVolume(), 8.0f);
  PbWedgeCell wedge(nullptr);
  wedge.set(0, x, y, z, 0, 1, 3, 4, 5, 7);
  EXPECT_FLOAT_EQ(wedge.getVolume(), 12.0f);
}

} // namespace
