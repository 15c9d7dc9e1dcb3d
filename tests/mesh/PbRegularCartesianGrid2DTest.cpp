/*
 * Checks a 2D grid defined by node counts and the two ends of each axis, with evenly spaced nodes
 * computed from them. The tests cover location, exact end nodes, degenerate and reversed axes,
 * change notification, areas with heights, and resampling of another grid with its data sets.
 * Extents are passed as xmin, ymin, xmax, ymax, and nodes and cells are numbered with y fastest.
 * Changing the geometry keeps the data sets while the node count stays the same and drops them
 * when it changes.
 */
#include <gtest/gtest.h>

#include "../attributes/NotificationRecorder.h"
#include "GridTestSupport.h"

#include <Inventor/fields/SoMFVec3f.h>

#include <cmath>
#include <limits>

namespace {

TEST(PbRegularCartesianGrid2DTest, LocatesBothEndsOfEachAxis)
{
  // 11 x 11 nodes over the unit square: 10 x 10 cells, cell (i, j) has index 10i + j.
  PbRegularCartesianGrid2D grid(11, 11, 0, 0, 1, 1, TRUE);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    const char* name;
    SbVec3f point;
    int cell;
  };
  // Both ends of an axis belong to the grid. For x = 1 the plain quotient 1 / 0.1 gives column 10,
  // but the last column is 9, so the far corner must fall in cell 9 * 10 + 9 = 99. Inside, (0.55,
  // 0.35) gives column 5 and row 3, hence 53.
  const Row rows[] = {
    {"far corner: last cell", SbVec3f(1, 1, 0), 99},
    {"origin: first cell", SbVec3f(0, 0, 0), 0},
    {"inside", SbVec3f(0.55f, 0.35f, 0), 53},
    {"far x edge", SbVec3f(1, 0.05f, 0), 90},
    {"left of the grid", SbVec3f(-0.01f, 0.5f, 0), -1},
    {"right of the grid", SbVec3f(1.01f, 0.5f, 0), -1},
    {"not a number", SbVec3f(0.5f, nan, 0), -1},
    {"infinite", SbVec3f(std::numeric_limits<float>::infinity(), 0.5f, 0), -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SbVec3f pcoord;
    const PbCell* cell = grid.findContainingCell(row.point, 0.0f, pcoord);
    if (row.cell < 0) {
      EXPECT_EQ(cell, nullptr);
      continue;
    }
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getIndex(), row.cell);
    EXPECT_EQ(grid.findContainingCell(row.point, 0.0f, pcoord, grid.getCell(0))->getIndex(), row.cell);
  }
  SbVec3f pcoord;
  grid.findContainingCell(SbVec3f(0.55f, 0.35f, 0), 0.0f, pcoord);
  // Cells are 0.1 wide, so rounding in the point grows about tenfold in the local coordinate; the
  // tolerance allows for that.
  EXPECT_NEAR(pcoord[0], 0.5f, 1e-4);
  EXPECT_NEAR(pcoord[1], 0.5f, 1e-4);
}

// Node i lies at min + i (max - min)/(n - 1) without drift: the last of 2000 nodes is the maximum
// exactly, and the quadrangles over the nodes of a unit grid fill an area of 1.
TEST(PbRegularCartesianGrid2DTest, NodesLandOnTheEnds)
{
  struct Row {
    const char* name;
    float min, max;
  };
  const Row rows[] = {{"unit", 0.0f, 1.0f},
                      {"about the origin", -2.5f, 2.5f},
                      {"odd ends", 0.1f, 0.7f},
                      {"rounding", 0.3f, 1.9f},
                      {"rounding below 0", -1.3f, 0.7f}};
  for (const Row& row : rows) {
    // The y axis takes the negated x ends in swapped order, so each row also tries the mirrored
    // range: 0.1 to 0.7 in x becomes -0.7 to -0.1 in y.
    PbRegularCartesianGrid2D grid(2000, 3, row.min, -row.max, row.max, -row.min, TRUE);
    // The end nodes are compared exactly, while the inner node below is allowed a rounding error.
    EXPECT_EQ(grid.getNodeCoord(1999, 0)[0], row.max) << row.name;
    EXPECT_EQ(grid.getNodeCoord(1999, 2)[1], -row.min) << row.name;
    EXPECT_EQ(grid.getNodeCoord(0, 0)[0], row.min) << row.name;
    EXPECT_NEAR(grid.getNodeCoord(1000, 1)[0], row.min + 1000.0 * (row.max - row.min) / 1999, 1e-6) << row.name;
    const PbCell* last = grid.getCell(grid.getNumCells() - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getBoundingBox().getMax()[0], row.max) << row.name;
  }

  PbRegularCartesianGrid2D unit(2000, 2000, 0, 0, 1, 1, TRUE);
  SoMFVec3f coords;
  unit.getNodesCoord(nullptr, coords);
  ASSERT_EQ(coords.getNum(), 2000 * 2000);
  const SbVec3f* p = coords.getValues(0);
  // Nearly four million areas of about 2.5e-7 each are added up. A float sum would lose digits on
  // the way, so the sum and the differences are taken in double.
  double area = 0.0;
  for (int i = 0; i + 1 < 2000; ++i)
    for (int j = 0; j + 1 < 2000; ++j) {
      // a and c are opposite corners of cell (i, j), nodes (i, j) and (i + 1, j + 1).
      const SbVec3f& a = p[i * 2000 + j];
      const SbVec3f& c = p[(i + 1) * 2000 + j + 1];
      area += (double(c[0]) - a[0]) * (double(c[1]) - a[1]);
    }
  EXPECT_NEAR(area, 1.0, 1e-6);
  EXPECT_EQ(p[2000 * 2000 - 1], SbVec3f(1, 1, 0));
}

// With one node, n - 1 is 0 and the step between nodes has no value; with equal ends, the step is
// 0 and a local coordinate cannot be formed. Nodes must stay finite in both cases, and even a
// point on an end must not be located.
TEST(PbRegularCartesianGrid2DTest, DegenerateAxesGiveNoCellAndNoNaN)
{
  struct Row {
    const char* name;
    int nx, ny;
    float xmin, xmax;
  };
  const Row rows[] = {
    {"one node along x", 1, 3, 0.0f, 1.0f},
    {"zero extent along x", 3, 3, 2.0f, 2.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PbRegularCartesianGrid2D grid(row.nx, row.ny, row.xmin, 0.0f, row.xmax, 1.0f, TRUE);
    for (int n = 0; n < grid.getNumNodes(); ++n) {
      const SbVec3f p = grid.getNodeCoord(n);
      EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1])) << "node " << n;
    }
    SbVec3f pcoord;
    EXPECT_EQ(grid.findContainingCell(SbVec3f(row.xmin, 0.5f, 0), 0.0f, pcoord), nullptr);
    EXPECT_EQ(grid.findContainingCell(SbVec3f(row.xmax, 0.5f, 0), 0.0f, pcoord), nullptr);
  }
}

TEST(PbRegularCartesianGrid2DTest, SamplesGiveTheExtents)
{
  PbRegularCartesianGrid2D grid(TRUE);
  const float x[3] = {3, 1, 2};
  const float y[2] = {-1, 5};
  // The sample arrays go in through the base class. The grid takes just the smallest and largest
  // value of each, so the unsorted 3, 1, 2 becomes the range 1 to 3, and node (2, 1) lies at the
  // upper ends.
  grid.PbGrid2D::setGeometry(3, 2, x, y);
  int nx, ny;
  float xmin, ymin, xmax, ymax;
  grid.getGeometry(nx, ny, xmin, ymin, xmax, ymax);
  EXPECT_EQ(xmin, 1.0f);
  EXPECT_EQ(xmax, 3.0f);
  EXPECT_EQ(ymin, -1.0f);
  EXPECT_EQ(ymax, 5.0f);
  EXPECT_EQ(grid.getNodeCoord(2, 1), SbVec3f(3, 5, 0));
  const float *px, *py;
  // The arrays read back hold the two ends, not the samples: px[1] is 3, where a list of the three
  // nodes would have 2.
  grid.PbGrid2D::getGeometry(nx, ny, px, py);
  EXPECT_EQ(px[0], 1.0f);
  EXPECT_EQ(px[1], 3.0f);
}

TEST(PbRegularCartesianGrid2DTest, ExtentSetterActsLikeEveryGeometryChange)
{
  PbRegularCartesianGrid2D grid(3, 3, 0, 0, 2, 2, TRUE);
  const std::vector<float> values(9, 1.0f);
  grid.addValuesSet(0, values.data(), SbString("v"));
  int index;
  // Asking for the box before the change gives the grid a chance to store it, so a stale box would
  // show up afterwards. Cells grow from 1 by 1 to 2 by 2.
  const SbBox3f before = grid.getBiggestCellBox(index);

  // Connected after the values set is added, so that only the geometry changes are recorded.
  Connected recorder(grid);
  grid.setGeometry(3, 3, 0, 0, 4, 4);
  EXPECT_NE(grid.getValuesSet(0), nullptr) << "same node count keeps the sets";
  ASSERT_EQ(recorder.types().size(), 1u);
  EXPECT_EQ(recorder.types().back(), PbBase::MESH_GEOMETRY_CHANGED);
  EXPECT_NE(grid.getBiggestCellBox(index).getMax(), before.getMax()) << "cell boxes recomputed";
  EXPECT_EQ(box3(grid).getMax(), SbVec3f(4, 4, 0));

  recorder.clear();
  // The node count goes from 9 to 16, so a set of 9 values no longer fits.
  grid.setGeometry(4, 4, 0, 0, 4, 4);
  EXPECT_EQ(grid.getValuesSet(0), nullptr) << "a new node count drops the sets";
  EXPECT_EQ(recorder.types().back(), PbBase::MESH_GEOMETRY_CHANGED);

  recorder.clear();
  // A refused change must leave the 16 nodes alone and send no notification.
  grid.setGeometry(-4, 4, 0, 0, 4, 4);
  EXPECT_EQ(grid.getNumNodes(), 16) << "negative count refused";
  EXPECT_TRUE(recorder.types().empty());
}

TEST(PbRegularCartesianGrid2DTest, ReversedExtents)
{
  PbRegularCartesianGrid2D grid(3, 2, 2, 0, 0, 1, TRUE); // x from 2 down to 0
  const SbBox3f box = box3(grid);
  EXPECT_EQ(box.getMin(), SbVec3f(0, 0, 0));
  EXPECT_EQ(box.getMax(), SbVec3f(2, 1, 0));
  // The area stays positive although x runs backwards.
  EXPECT_EQ(grid.getArea(), 2.0f);
  SbVec3f pcoord;
  const PbCell* cell = grid.findContainingCell(SbVec3f(0.5f, 0.5f, 0), 0.0f, pcoord);
  ASSERT_NE(cell, nullptr);
  // Column 1 runs from 1 down to 0, and there is one cell along y.
  EXPECT_EQ(cell->getIndex(), 1);
  PbArrayOfInt sizes;
  // All 6 nodes of a grid of 3 by 2 lie on its boundary.
  sizes.add(6);
  SbVec3f* normals = nullptr;
  grid.getSidesNormals(normals, sizes);
  ASSERT_NE(normals, nullptr);
  EXPECT_EQ(normals[0], SbVec3f(1, 0, 0)) << "the first column lies at the high end of x";
  delete[] normals;
}

TEST(PbRegularCartesianGrid2DTest, AreaWithAndWithoutZ)
{
  PbRegularCartesianGrid2D flat(3, 3, 0, 0, 2, 4, TRUE);
  EXPECT_EQ(flat.getArea(), 8.0f);
  float z[9];
  for (int n = 0; n < 9; ++n)
    z[n] = float(n / 3); // z = x
  PbRegularCartesianGrid2D lifted(3, 3, 0, 0, 2, 4, z, TRUE);
  // Height equal to x gives a slope of 1, so the flat area of 8 grows by the square root of 2.
  EXPECT_NEAR(lifted.getArea(), 8.0f * std::sqrt(2.0f), 1e-4);
  ASSERT_NE(lifted.getCell(0), nullptr);
  // Node 2 of cell 0 is grid node (1, 1), number 4, whose height is 4 / 3 = 1 in integer division.
  EXPECT_EQ(lifted.getCell(0)->getNodeCoord(2)[2], 1.0f);
  EXPECT_EQ(box3(lifted).getMax()[2], 2.0f);
}

TEST(PbRegularCartesianGrid2DTest, ResamplingKeepsEverySetByItsIndex)
{
  // Source 3 x 3 over [0, 2] x [0, 2]: a linear field, one value per cell, a vector field, and
  // z = x + y; sets on indices other than 0..n-1.
  PbRegularCartesianGrid2D source(3, 3, 0, 0, 2, 2, TRUE);
  std::vector<float> ramp(9), z(9);
  std::vector<SbVec3f> vectors(9);
  for (int n = 0; n < 9; ++n) {
    const SbVec3f p = source.getNodeCoord(n);
    // The field is linear, so interpolating between source nodes reproduces it up to rounding, and
    // the formula can be checked at new nodes too.
    ramp[n] = 2 * p[0] + 3 * p[1];
    z[n] = p[0] + p[1];
    vectors[n].setValue(p[0], p[1], 1);
  }
  const float perCell[4] = {10, 11, 12, 13};
  source.addValuesSet(5, ramp.data(), SbString("ramp"));
  source.addValuesSet(2, perCell, PbMesh::PER_CELL, SbString("cells"));
  source.addVecsSet(7, vectors.data(), SbString("arrows"));
  // The heights are added last, with the same 9 nodes, so the sets stay. The x and y vectors are
  // temporaries that end with this statement; the grid needs only their extents.
  source.PbGrid2D::setGeometry(3, 3, std::vector<float>{0, 1, 2}.data(), std::vector<float>{0, 1, 2}.data(), z.data());

  // Five nodes over the same range halve the step to 0.5, so new nodes fall on source nodes or
  // halfway between them.
  PbRegularCartesianGrid2D grid(5, 5, source);
  EXPECT_EQ(grid.getNumNodes(), 25);
  ASSERT_EQ(grid.getNumValuesSet(), 2);
  ASSERT_NE(grid.getValuesSet(5), nullptr);
  EXPECT_STREQ(grid.getValuesSetName(5)->getString(), "ramp");
  ASSERT_NE(grid.getValuesSet(2), nullptr);
  EXPECT_EQ(grid.getValuesBinding(2), PbMesh::PER_CELL);
  ASSERT_NE(grid.getVecsSet(7), nullptr);
  EXPECT_STREQ(grid.getVecsSetName(7)->getString(), "arrows");
  ASSERT_NE(grid.getZcoord(), nullptr);

  const float* values = grid.getValuesSet(5);
  const SbVec3f* arrows = grid.getVecsSet(7);
  for (int n = 0; n < 25; ++n) {
    const SbVec3f p = grid.getNodeCoord(n);
    // For example, node 7 is (1, 2) at (0.5, 1), where the ramp is 2 * 0.5 + 3 * 1 = 4.
    EXPECT_NEAR(values[n], 2 * p[0] + 3 * p[1], 1e-5) << "node " << n;
    EXPECT_NEAR(grid.getZcoord()[n], p[0] + p[1], 1e-5) << "node " << n;
    EXPECT_NEAR(arrows[n][0], p[0], 1e-5) << "node " << n;
    EXPECT_NEAR(arrows[n][2], 1.0f, 1e-5) << "node " << n;
  }
  // New cell (i, j) has its centre in source cell (i / 2, j / 2).
  const float* cells = grid.getValuesSet(2);
  // Cell 6 is (1, 2) with centre (0.75, 1.25), in source cell (0, 1), so it takes perCell[1] = 11.
  // Values per cell are copied, not blended.
  for (int c = 0; c < 16; ++c)
    EXPECT_EQ(cells[c], perCell[(c / 4) / 2 * 2 + (c % 4) / 2]) << "cell " << c;
  EXPECT_EQ(box3(grid).getMax()[2], 4.0f) << "the box includes the resampled z";
}

TEST(PbRegularCartesianGrid2DTest, ResamplingAnEmptySourceGivesNoSets)
{
  PbRegularCartesianGrid2D source(TRUE);
  PbRegularCartesianGrid2D grid(4, 4, source);
  EXPECT_EQ(grid.getNumNodes(), 16);
  EXPECT_EQ(grid.getNumValuesSet(), 0);
  // A negative count is refused in this constructor as well and leaves a grid without nodes.
  PbRegularCartesianGrid2D refused(-1, 4, source);
  EXPECT_EQ(refused.getNumNodes(), 0);
}

TEST(PbRegularCartesianGrid2DTest, PrintGivesTheExtents)
{
  // The four ends all differ, so the dump would show it if two of them were swapped.
  PbRegularCartesianGrid2D grid(2, 2, 0, 10, 1, 20, TRUE);
  const std::string text = printedText(grid);
  EXPECT_NE(text.find("PbRegularCartesianGrid2D:: m_xmin 0.000000, m_xmax 1.000000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("PbRegularCartesianGrid2D:: m_ymin 10.000000, m_ymax 20.000000\n"), std::string::npos) << text;
}

} // namespace
