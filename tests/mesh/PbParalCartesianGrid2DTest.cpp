/*
 * Checks a 2D grid whose nodes pair each value of one x array with each value of one y array. The
 * tests build small grids, from makeParal2D or from local arrays, and compare located cells, cell
 * corners, areas, side normals and the printed dump with values worked out by hand. Nodes and
 * cells are both numbered with y running fastest, and the expected indices depend on that. An axis
 * may rise or fall, and location treats its first value as outside the grid and its last value as
 * inside.
 */
#include <gtest/gtest.h>

#include "GridTestSupport.h"

#include <cmath>
#include <limits>

namespace {

// x = 0, 1, 2 and y = 0, 2, 4: four cells, cell (i, j) has index 2i + j.
TEST(PbParalCartesianGrid2DTest, LocatesByTheAxes)
{
  auto grid = makeParal2D(3, 3);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    const char* name;
    SbVec3f point;
    int cell;
  };
  // Each axis interval is open at its start and closed at its end. For (2, 1), x falls in (1, 2],
  // so i = 1, and y falls in (0, 2], so j = 0, which gives cell 2 * 1 + 0 = 2. A coordinate equal
  // to the first axis value falls in no interval, so the result is null.
  const Row rows[] = {
    {"last x value: last column", SbVec3f(2.0f, 1.0f, 0), 2},
    {"last y value: last row", SbVec3f(0.5f, 4.0f, 0), 1},
    {"far corner: last cell", SbVec3f(2.0f, 4.0f, 0), 3},
    {"inside", SbVec3f(1.5f, 3.0f, 0), 3},
    {"first x value is not located", SbVec3f(0.0f, 1.0f, 0), -1},
    {"first y value is not located", SbVec3f(0.5f, 0.0f, 0), -1},
    {"beyond x", SbVec3f(2.5f, 1.0f, 0), -1},
    {"below y", SbVec3f(0.5f, -1.0f, 0), -1},
    {"not a number", SbVec3f(nan, 1.0f, 0), -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SbVec3f pcoord;
    const PbCell* cell = grid->findContainingCell(row.point, 0.0f, pcoord);
    // A negative cell number marks a point that must not be located; there is then no cell to
    // compare.
    if (row.cell < 0) {
      EXPECT_EQ(cell, nullptr);
      continue;
    }
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getIndex(), row.cell);
    // None of the located rows expects cell 0, so the search is started from a wrong cell each
    // time and must still reach the right one.
    const PbCell* hinted = grid->findContainingCell(row.point, 0.0f, pcoord, grid->getCell(0));
    ASSERT_NE(hinted, nullptr);
    EXPECT_EQ(hinted->getIndex(), row.cell) << "the hint changes nothing";
  }
  SbVec3f pcoord;
  grid->findContainingCell(SbVec3f(1.5f, 3.0f, 0), 0.0f, pcoord);
  // Cell 3 spans x from 1 to 2 and y from 2 to 4, so the local coordinates are (1.5 - 1) / 1 and
  // (3 - 2) / 2.
  EXPECT_NEAR(pcoord[0], 0.5f, 1e-6);
  EXPECT_NEAR(pcoord[1], 0.5f, 1e-6);
}

TEST(PbParalCartesianGrid2DTest, DescendingAndSingleValueAxes)
{
  // With x falling, column 1 runs from 1 down to 0 and holds x = 0.5. There is a single row of
  // cells, so the index is 1 * 1 + 0 = 1. The excluded end follows the array order, not the size
  // of the values: 2 is refused and 0 is accepted.
  const float x[3] = {2, 1, 0};
  const float y[2] = {0, 1};
  PbParalCartesianGrid2D grid(3, 2, x, y, TRUE);
  SbVec3f pcoord;
  const PbCell* cell = grid.findContainingCell(SbVec3f(0.5f, 0.5f, 0), 0.0f, pcoord);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getIndex(), 1);
  EXPECT_NEAR(pcoord[0], 0.5f, 1e-6);
  EXPECT_EQ(grid.findContainingCell(SbVec3f(2.0f, 0.5f, 0), 0.0f, pcoord), nullptr) << "first value";
  ASSERT_NE(grid.findContainingCell(SbVec3f(0.0f, 0.5f, 0), 0.0f, pcoord), nullptr) << "last value";

  // A single value on an axis: no cell, and the search reads nothing beyond it.
  PbParalCartesianGrid2D line(1, 2, x, y, TRUE);
  EXPECT_EQ(line.findContainingCell(SbVec3f(2.0f, 0.5f, 0), 0.0f, pcoord), nullptr);
  EXPECT_EQ(line.findContainingCell(SbVec3f(3.0f, 0.5f, 0), 0.0f, pcoord), nullptr);
  EXPECT_EQ(line.getArea(), 0.0f);
}

TEST(PbParalCartesianGrid2DTest, CellsArePixelsOrLiftedQuadrangles)
{
  auto grid = makeParal2D(3, 3);
  // Cell 3 is (1, 1). Node 0 is its corner nearest the start of both axes and node 2 the opposite
  // one, so its area is 1 * 2 = 2, a quarter of the whole 2 by 4 grid.
  const PbCell* pixel = grid->getCell(3);
  ASSERT_NE(pixel, nullptr);
  EXPECT_EQ(pixel->getNodeCoord(0), SbVec3f(1, 2, 0));
  EXPECT_EQ(pixel->getNodeCoord(2), SbVec3f(2, 4, 0));
  EXPECT_EQ(pixel->getArea(), 2.0f);
  EXPECT_EQ(grid->getArea(), 8.0f);

  // z = x lifts every cell into a plane of slope 1 along x.
  const float x[3] = {0, 1, 2};
  const float y[3] = {0, 2, 4};
  float z[9];
  // Node n is 3i + j, so n / 3 recovers the column i and x[i] becomes the height.
  for (int n = 0; n < 9; ++n)
    z[n] = x[n / 3];
  PbParalCartesianGrid2D lifted(3, 3, x, y, z, TRUE);
  const PbCell* quad = lifted.getCell(3);
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->getNodeCoord(2), SbVec3f(2, 4, 2));
  // A slope of 1 stretches each cell by the square root of 1 + 1, so the flat area of 8 becomes
  // about 11.31.
  EXPECT_NEAR(lifted.getArea(), 8.0f * std::sqrt(2.0f), 1e-4);
  SbVec3f pcoord;
  // The point is given z = 1.5, equal to its x, so that it lies on the lifted surface.
  const PbCell* found = lifted.findContainingCell(SbVec3f(1.5f, 3.0f, 1.5f), 0.0f, pcoord);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->getIndex(), 3);
  EXPECT_NEAR(pcoord[0], 0.5f, 1e-5);
}

// The normals follow the loop around the grid from node (0, 0): first along the first column, then
// the last row, the last column and back along the first row. A grid of 3 by 3 nodes has 8 loop
// nodes, two normals to a side. Reversing an axis swaps the normals of the two sides across it,
// since the first column or row then lies at the high end.
TEST(PbParalCartesianGrid2DTest, SideNormalsPointOutwards)
{
  const SbVec3f left(-1, 0, 0), right(1, 0, 0), up(0, 1, 0), down(0, -1, 0), none(0, 0, 0);
  struct Row {
    const char* name;
    std::vector<float> x, y;
    std::vector<int> sizes;
    std::vector<SbVec3f> normals;
  };
  const Row rows[] = {
    {"ascending", {0, 1, 2}, {0, 1, 2}, {8}, {left, left, up, up, right, right, down, down}},
    {"descending x", {2, 1, 0}, {0, 1, 2}, {8}, {right, right, up, up, left, left, down, down}},
    {"descending y", {0, 1, 2}, {2, 1, 0}, {8}, {left, left, down, down, right, right, up, up}},
    {"fewer asked than the loop has", {0, 1, 2}, {0, 1, 2}, {3}, {left, left, up}},
    {"more asked than the loop has",
     {0, 1, 2},
     {0, 1, 2},
     {10},
     {left, left, up, up, right, right, down, down, none, none}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PbParalCartesianGrid2D grid(3, 3, row.x.data(), row.y.data(), TRUE);
    EXPECT_EQ(grid.hasSidesNormals(), 1);
    PbArrayOfInt sizes;
    for (int s : row.sizes)
      sizes.add(s);
    // The call allocates the array and the caller frees it with delete[].
    SbVec3f* normals = nullptr;
    grid.getSidesNormals(normals, sizes);
    ASSERT_NE(normals, nullptr);
    for (size_t k = 0; k < row.normals.size(); ++k)
      EXPECT_EQ(normals[k], row.normals[k]) << "normal " << k;
    delete[] normals;
  }
  PbArrayOfInt empty;
  // The pointer starts out non-null, so the null expected below can come only from the call
  // itself. The test does not read through it.
  SbVec3f* normals = reinterpret_cast<SbVec3f*>(&empty);
  makeParal2D(3, 3)->getSidesNormals(normals, empty);
  EXPECT_EQ(normals, nullptr);
}

TEST(PbParalCartesianGrid2DTest, PrintListsTheAxes)
{
  const std::string text = printedText(*makeParal2D(3, 2));
  // The base part of the dump reports no x array, although this grid has axes; they are listed by
  // the derived class further on. The newlines at both ends of the value strings tie each match to
  // a complete line, so a list with extra values would fail.
  EXPECT_NE(text.find("PbCartesianGrid2D:: x = NULL\n"), std::string::npos) << text;
  EXPECT_NE(text.find("PbParalCartesianGrid2D:: x = "), std::string::npos) << text;
  EXPECT_NE(text.find("\n0.000000 1.000000 2.000000 \n"), std::string::npos) << text;
  EXPECT_NE(text.find("PbParalCartesianGrid2D:: y = "), std::string::npos) << text;
  EXPECT_NE(text.find("\n0.000000 2.000000 \n"), std::string::npos) << text;
  const std::string empty = printedText(PbParalCartesianGrid2D(TRUE));
  EXPECT_NE(empty.find("PbParalCartesianGrid2D:: y = NULL\n"), std::string::npos) << empty;
}

} // namespace
