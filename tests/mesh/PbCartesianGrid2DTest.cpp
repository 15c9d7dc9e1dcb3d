/*
 * Checks how a curvilinear 2D grid finds the cell around a point, sums its area, exposes its
 * coordinate arrays and prints itself. Most cases use makeCartesian2D, whose shear makes local
 * coordinates differ from world ones; the row table case passes its own arrays, once copied and
 * once by pointer. Numbering runs fastest along j, so cell (i, j) of a 3 x 3 node grid is i * 2 +
 * j.
 */
#include <gtest/gtest.h>

#include "GridTestSupport.h"

#include <cmath>

namespace {

// 3 x 3 nodes at (i + 0.25 j, j): unit parallelograms leaning right.
TEST(PbCartesianGrid2DTest, LocatesPointsInTheShearedCells)
{
  auto grid = makeCartesian2D(3, 3);
  struct Row {
    const char* name;
    SbVec3f point;
    int cell;
    float r, s;
  };
  // At y = 0.5 the shear shifts x by 0.125, so x = 1.6 becomes 1.475: column 1 with r = 0.475. At
  // y = 1.5 the shift is 0.375, which puts x = 0.1 left of the grid.
  const Row rows[] = {
    {"inside cell (1, 0)", SbVec3f(1.6f, 0.5f, 0), 2, 0.475f, 0.5f},
    {"inside cell (0, 1)", SbVec3f(0.75f, 1.5f, 0), 1, 0.375f, 0.5f},
    {"left of the leaning first column", SbVec3f(0.1f, 1.5f, 0), -1, 0, 0},
    {"beyond the top", SbVec3f(1.0f, 2.5f, 0), -1, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SbVec3f pcoord;
    const PbCell* cell = grid->findContainingCell(row.point, 0.0f, pcoord);
    if (row.cell < 0) {
      EXPECT_EQ(cell, nullptr);
      continue;
    }
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getIndex(), row.cell);
    EXPECT_NEAR(pcoord[0], row.r, 1e-5);
    EXPECT_NEAR(pcoord[1], row.s, 1e-5);
  }
}

TEST(PbCartesianGrid2DTest, HintedSearchStillScansEveryCell)
{
  // The curvilinear grid does not skip the cells a hinted search has already tried, so even the
  // hint itself is found when it holds the point.
  auto grid = makeCartesian2D(3, 3);
  // Without its shear of 0.375 the point has x = 1.525, so it lies in cell (1, 1), index 3,
  // whatever the hint says.
  SbVec3f pcoord;
  const PbCell* hint = grid->getCell(3);
  const PbCell* cell = grid->findContainingCell(SbVec3f(1.9f, 1.5f, 0), 0.0f, pcoord, hint);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getIndex(), 3);

  hint = grid->getCell(0);
  cell = grid->findContainingCell(SbVec3f(1.9f, 1.5f, 0), 0.0f, pcoord, hint);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getIndex(), 3);

  // A hint from another, bigger mesh names a cell this grid does not have.
  auto bigger = makeCartesian2D(10, 10);
  cell = grid->findContainingCell(SbVec3f(1.9f, 1.5f, 0), 0.0f, pcoord, bigger->getCell(70));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getIndex(), 3);
}

TEST(PbCartesianGrid2DTest, AreaIsTheSumOfTheCells)
{
  // Shearing keeps base 1 and height 1, so the four cells add up to 4. A single column of nodes
  // makes no cell, hence 0.
  EXPECT_NEAR(makeCartesian2D(3, 3)->getArea(), 4.0f, 1e-5);
  EXPECT_EQ(makeCartesian2D(1, 4)->getArea(), 0.0f);
}

TEST(PbCartesianGrid2DTest, RowTablesPointIntoTheFlatArrays)
{
  const float x[6] = {0, 1, 2, 10, 11, 12};
  const float y[6] = {5, 6, 7, 8, 9, 10};
  const float z[6] = {-1, -2, -3, -4, -5, -6};
  PbCartesianGrid2D grid(2, 3, x, y, z, TRUE);
  int nx, ny;
  const float **xRows, **yRows, **zRows;
  grid.getGeometry(nx, ny, xRows, yRows, zRows);
  ASSERT_NE(xRows, nullptr);
  ASSERT_NE(zRows, nullptr);
  // Row i starts at flat position i * 3, so [1][2] is element 5 and [1][1] is element 4, which is
  // also node 4 below.
  EXPECT_EQ(xRows[1][2], 12.0f);
  EXPECT_EQ(yRows[1][0], 8.0f);
  EXPECT_EQ(zRows[1][1], -5.0f);
  const float *fx, *fy, *fz;
  grid.getGeometry(nx, ny, fx, fy, fz);
  EXPECT_EQ(fx, xRows[0]);
  EXPECT_NE(fx, x) << "copy mode keeps its own copy";
  EXPECT_EQ(grid.getNodeCoord(4), SbVec3f(11, 9, -5));

  const PbCell* cell = grid.getCell(1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getNodeCoord(2), SbVec3f(12, 10, -6));

  PbCartesianGrid2D flat(2, 3, x, y, FALSE);
  flat.getGeometry(nx, ny, xRows, yRows, zRows);
  EXPECT_EQ(zRows, nullptr);
  EXPECT_EQ(xRows[0], x) << "pointer mode keeps the caller's array";
  EXPECT_EQ(xRows[1], x + 3);
}

TEST(PbCartesianGrid2DTest, PrintListsTheRows)
{
  const std::string text = printedText(*makeCartesian2D(2, 2));
  EXPECT_NE(text.find("PbCartesianGrid2D:: numX, numY = 2 2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("PbCartesianGrid2D:: x, x[0] = "), std::string::npos) << text;
  // The leading line break ties the match to the start of a row: one printed line per i, with j
  // running along it.
  EXPECT_NE(text.find("\n0.000000 0.250000 \n1.000000 1.250000 \n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n0.000000 1.000000 \n0.000000 1.000000 \n"), std::string::npos) << text;

  const std::string empty = printedText(PbCartesianGrid2D(TRUE));
  EXPECT_NE(empty.find("PbCartesianGrid2D:: x = NULL\n"), std::string::npos) << empty;
  EXPECT_NE(empty.find("PbCartesianGrid2D:: y = NULL\n"), std::string::npos) << empty;
}

} // namespace
