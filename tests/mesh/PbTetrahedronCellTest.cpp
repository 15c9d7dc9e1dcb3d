#include <gtest/gtest.h>

#include <Tessaro/mesh/PbTetrahedronCell.h>

#include "PrintedText.h"

#include <string>

namespace {

// Refused tetrahedra: `set` answers 0, the cell keeps the previous one's nodes and every location
// answers 0 without writing pcoord, until the next good `set`.
TEST(PbTetrahedronCell, FlatTetrahedraAreRefusedConsistently)
{
  struct Row {
    const char* name;
    float nodes[4][3];
  };
  const float a[3] = {0.1f, 0.2f, 0.3f}, b[3] = {0.4f, 0.5f, 0.6f};
  const Row rows[] = {
    {"coplanar in z = 0", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.3f, 0.3f, 0}}},
    {"four equal nodes", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}},
    // Exactly singular, although the float determinant of its edges is not 0: the matrix
    // cannot be inverted, and the cell must not stay valid with it.
    {"edges a, b, 2a", {{0, 0, 0}, {a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {2 * a[0], 2 * a[1], 2 * a[2]}}},
    // Nodes 0, 0 + a, 0 + b and 0 + a/2 + b/4 of a tilted plane; rounding leaves them a little off it.
    {"coplanar, tilted", {{1.0f, 2.0f, 3.0f}, {1.8f, 2.36f, 3.48f}, {0.64f, 2.928f, 2.904f}, {1.31f, 2.412f, 3.216f}}},
    {"a NaN coordinate", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, NAN}}},
    // Its inverse does not fit a float.
    {"1e-39 high", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1e-39f}}},
  };
  PiMatrix3 edges;
  edges.setValue(a[0], a[1], a[2], b[0], b[1], b[2], 2 * a[0], 2 * a[1], 2 * a[2]);
  ASSERT_NE(edges.det(), 0.0f) << "the row 'edges a, b, 2a' needs a non-zero float determinant";

  for (const Row& row : rows) {
    float x[8], y[8], z[8];
    const float good[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int k = 0; k < 4; ++k) {
      x[k] = good[k][0];
      y[k] = good[k][1];
      z[k] = good[k][2];
      x[4 + k] = row.nodes[k][0];
      y[4 + k] = row.nodes[k][1];
      z[4 + k] = row.nodes[k][2];
    }
    PbTetrahedronCell cell(nullptr);
    ASSERT_EQ(cell.set(1, x, y, z, 0, 1, 2, 3), 1) << row.name;
    EXPECT_EQ(cell.set(2, x, y, z, 4, 5, 6, 7), 0) << row.name;
    EXPECT_EQ(cell.getIndex(), 1) << row.name;
    EXPECT_EQ(cell.getNodeIndex(3), 3) << row.name;
    for (const SbVec3f& point : {SbVec3f(0.1f, 0.1f, 0.1f), cell.getCenter(), SbVec3f(x[4], y[4], z[4])}) {
      SbVec3f pcoord(5, 5, 5);
      EXPECT_EQ(cell.locatePoint(point, 0.5f, pcoord), 0) << row.name;
      EXPECT_EQ(pcoord, SbVec3f(5, 5, 5)) << row.name;
    }
  }
}

// Size is not flatness: tiny and large well-shaped tetrahedra are kept.
TEST(PbTetrahedronCell, SmallAndLargeTetrahedraAreKept)
{
  for (float size : {1e-20f, 1e-3f, 1.0f, 1e6f}) {
    const float x[4] = {0, size, 0, 0}, y[4] = {0, 0, size, 0}, z[4] = {0, 0, 0, size};
    PbTetrahedronCell cell(nullptr);
    ASSERT_EQ(cell.set(0, x, y, z, 0, 1, 2, 3), 1) << "size " << size;
    SbVec3f pcoord;
    EXPECT_EQ(cell.locatePoint(SbVec3f(0.25f * size, 0.25f * size, 0.25f * size), 0, pcoord), 1) << "size " << size;
    EXPECT_NEAR(pcoord[0], 0.25f, 1e-6) << "size " << size;
    EXPECT_NEAR(cell.getVolume(), size * size * size / 6.0f, 1e-6 * size * size * size) << "size " << size;
  }
}

TEST(PbTetrahedronCell, MirroredNodesHaveOrderingZero)
{
  const float x[4] = {0, 1, 0, 0}, y[4] = {0, 0, 1, 0}, z[4] = {0, 0, 0, 1};
  PbTetrahedronCell cell(nullptr);
  ASSERT_EQ(cell.set(0, x, y, z, 0, 1, 2, 3), 1);
  EXPECT_EQ(cell.getOrdering(), 1);
  ASSERT_EQ(cell.set(0, x, y, z, 0, 2, 1, 3), 1);
  EXPECT_EQ(cell.getOrdering(), 0);
  // Mirrored cells still locate.
  SbVec3f pcoord;
  EXPECT_EQ(cell.locatePoint(SbVec3f(0.1f, 0.2f, 0.3f), 0, pcoord), 1);
  EXPECT_NEAR(pcoord[0], 0.2f, 1e-6);
  EXPECT_NEAR(pcoord[1], 0.1f, 1e-6);
}

// The map of a setting is built at its first location: a copy taken before, or a setting that
// was never located, leaves no stale map behind.
TEST(PbTetrahedronCell, EachSettingLocatesWithItsOwnMap)
{
  const float x[8] = {0, 1, 0, 0, 10, 12, 10, 10}, y[8] = {0, 0, 1, 0, 0, 0, 2, 0}, z[8] = {0, 0, 0, 1, 0, 0, 0, 4};
  PbTetrahedronCell cell(nullptr);
  ASSERT_EQ(cell.set(0, x, y, z, 0, 1, 2, 3), 1);
  const PbTetrahedronCell copy(cell);
  ASSERT_EQ(cell.set(1, x, y, z, 4, 5, 6, 7), 1);
  ASSERT_EQ(cell.set(1, x, y, z, 4, 5, 6, 7), 1);
  SbVec3f pcoord;
  EXPECT_EQ(cell.locatePoint(SbVec3f(11, 0.5f, 1), 0, pcoord), 1);
  EXPECT_EQ(pcoord, SbVec3f(0.5f, 0.25f, 0.25f));
  EXPECT_EQ(copy.locatePoint(SbVec3f(0.5f, 0.25f, 0.125f), 0, pcoord), 1);
  EXPECT_EQ(pcoord, SbVec3f(0.5f, 0.25f, 0.125f));
  // A refused setting after a located one: nothing located until the next good setting.
  const float flat[4] = {0, 1, 2, 3};
  EXPECT_EQ(cell.set(2, flat, flat, flat, 0, 1, 2, 3), 0);
  EXPECT_EQ(cell.locatePoint(SbVec3f(11, 0.5f, 1), 0, pcoord), 0);
}

TEST(PbTetrahedronCell, PrintAddsTheAffineMatrix)
{
  const float x[4] = {1, 3, 1, 1}, y[4] = {0, 0, 4, 0}, z[4] = {0, 0, 0, 8};
  PbTetrahedronCell cell(nullptr);
  ASSERT_EQ(cell.set(0, x, y, z, 0, 1, 2, 3), 1);
  const std::string dump = printedText(cell);
  EXPECT_NE(dump.find("PbTetrahedronCell:: affine transformation matrix ...\n"
                      "       0.5\t         0\t         0\n"
                      "         0\t      0.25\t         0\n"
                      "         0\t         0\t     0.125\n"),
            std::string::npos)
    << dump;
}

} // namespace
