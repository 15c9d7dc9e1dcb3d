#include <gtest/gtest.h>

#include "../attributes/NotificationRecorder.h"
#include "GridTestSupport.h"

#include <cmath>
#include <limits>

namespace {

TEST(PbRegularCartesianGrid3DTest, LocatesBothEndsOfEachAxis)
{
  PbRegularCartesianGrid3D grid(5, 5, 5, 0, 0, 0, 1, 1, 1, TRUE); // cells 4 x 4 x 4
  struct Row {
    const char* name;
    SbVec3f point;
    int cell;
  };
  const Row rows[] = {
    {"far corner", SbVec3f(1, 1, 1), 63},
    {"origin", SbVec3f(0, 0, 0), 0},
    {"inside", SbVec3f(0.3f, 0.6f, 0.9f), (1 * 4 + 2) * 4 + 3},
    {"outside", SbVec3f(0.5f, 0.5f, 1.2f), -1},
    {"not a number", SbVec3f(0.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f), -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SbVec3f pcoord;
    const PbCell* cell = grid.findContainingCell(row.point, 0.0f, pcoord, grid.getCell(5));
    if (row.cell < 0) {
      EXPECT_EQ(cell, nullptr);
      continue;
    }
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getIndex(), row.cell);
  }
  SbVec3f pcoord;
  grid.findContainingCell(SbVec3f(0.3f, 0.6f, 0.9f), 0.0f, pcoord);
  EXPECT_NEAR(pcoord[0], 0.2f, 1e-4);
  EXPECT_NEAR(pcoord[2], 0.6f, 1e-4);
}

// Node i lies at min + i (max - min)/(n - 1) without drift: the last of 2000 nodes is the maximum.
TEST(PbRegularCartesianGrid3DTest, NodesLandOnTheEnds)
{
  PbRegularCartesianGrid3D grid(2000, 2, 2000, -2.5f, 0.1f, 0.0f, 2.5f, 0.7f, 1.0f, TRUE);
  const SbVec3f last = grid.getNodeCoord(1999, 1, 1999);
  EXPECT_EQ(last, SbVec3f(2.5f, 0.7f, 1.0f));
  const PbCell* cell = grid.getCell(grid.getNumCells() - 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getBoundingBox().getMax(), SbVec3f(2.5f, 0.7f, 1.0f));
}

TEST(PbRegularCartesianGrid3DTest, DegenerateAxesGiveNoCellAndNoNaN)
{
  PbRegularCartesianGrid3D single(1, 2, 2, 0, 0, 0, 1, 1, 1, TRUE);
  PbRegularCartesianGrid3D flat(3, 3, 3, 0, 0, 2, 1, 1, 2, TRUE);
  for (const PbRegularCartesianGrid3D* grid : {&single, &flat}) {
    for (int n = 0; n < grid->getNumNodes(); ++n) {
      const SbVec3f p = grid->getNodeCoord(n);
      EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) << "node " << n;
    }
    SbVec3f pcoord;
    EXPECT_EQ(grid->findContainingCell(SbVec3f(0, 0.5f, 2), 0.0f, pcoord), nullptr);
    EXPECT_TRUE(std::isfinite(grid->getLongestEdgeLength()));
  }
}

TEST(PbRegularCartesianGrid3DTest, Measures)
{
  PbRegularCartesianGrid3D grid(3, 2, 2, 0, 0, 0, 4, 1, 1, TRUE); // steps 2, 1, 1
  EXPECT_EQ(grid.getLongestEdgeLength(), 2.0f * 1.732050808f);
  EXPECT_EQ(grid.getVolume(), 4.0f);
  EXPECT_EQ(grid.getArea(), 0.0f);
  EXPECT_EQ(grid.isCrossSectionOptimal(), 1);

  PbRegularCartesianGrid3D reversed(2, 2, 2, 1, 0, 0, 0, 1, 1, TRUE);
  EXPECT_EQ(reversed.getBoundingBox().getMin(), SbVec3f(0, 0, 0));
  EXPECT_EQ(reversed.getBoundingBox().getMax(), SbVec3f(1, 1, 1));
  EXPECT_NEAR(reversed.getLongestEdgeLength(), std::sqrt(3.0f), 1e-5);
  EXPECT_EQ(reversed.getVolume(), 1.0f);
}

TEST(PbRegularCartesianGrid3DTest, ExtentSetterActsLikeEveryGeometryChange)
{
  PbRegularCartesianGrid3D grid(2, 2, 2, 0, 0, 0, 1, 1, 1, TRUE);
  const std::vector<float> values(8, 1.0f);
  grid.addValuesSet(0, values.data(), SbString("v"));
  EXPECT_NEAR(grid.getLongestEdgeLength(), std::sqrt(3.0f), 1e-5);

  Connected recorder(grid);
  grid.setGeometry(2, 2, 2, 0, 0, 0, 2, 2, 2);
  EXPECT_NE(grid.getValuesSet(0), nullptr);
  ASSERT_EQ(recorder.types().size(), 1u);
  EXPECT_EQ(recorder.types().back(), PbBase::MESH_GEOMETRY_CHANGED);
  EXPECT_NEAR(grid.getLongestEdgeLength(), 2 * std::sqrt(3.0f), 1e-5) << "longest edge recomputed";
  int index;
  EXPECT_EQ(grid.getBiggestCellBox(index).getMax(), SbVec3f(2, 2, 2));

  grid.setGeometry(3, 2, 2, 0, 0, 0, 2, 2, 2);
  EXPECT_EQ(grid.getValuesSet(0), nullptr);
  int nx, ny, nz;
  float bounds[6];
  grid.getGeometry(nx, ny, nz, bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]);
  EXPECT_EQ(nx, 3);
  EXPECT_EQ(bounds[3], 2.0f);

  recorder.clear();
  grid.setGeometry(3, -2, 2, 0, 0, 0, 2, 2, 2);
  EXPECT_EQ(grid.getNumNodes(), 12);
  EXPECT_TRUE(recorder.types().empty());
}

TEST(PbRegularCartesianGrid3DTest, SamplesGiveTheExtents)
{
  PbRegularCartesianGrid3D grid(TRUE);
  const float x[3] = {3, 1, 2}, y[2] = {0, 1}, z[2] = {5, -5};
  grid.PbGrid3D::setGeometry(3, 2, 2, x, y, z);
  int nx, ny, nz;
  const float *px, *py, *pz;
  grid.PbGrid3D::getGeometry(nx, ny, nz, px, py, pz);
  EXPECT_EQ(px[0], 1.0f);
  EXPECT_EQ(px[1], 3.0f);
  EXPECT_EQ(pz[0], -5.0f);
  EXPECT_EQ(grid.getNodeCoord(2, 1, 1), SbVec3f(3, 1, 5));
}

TEST(PbRegularCartesianGrid3DTest, PrintGivesTheExtents)
{
  PbRegularCartesianGrid3D grid(2, 2, 2, 0, 1, 2, 3, 4, 5, TRUE);
  const std::string text = printedText(grid);
  EXPECT_NE(text.find("PbRegularCartesianGrid3D:: m_xmin, m_ymin, m_zmin 0.000000, 1.000000, 2.000000\n"),
            std::string::npos)
    << text;
  EXPECT_NE(text.find("PbRegularCartesianGrid3D:: m_xmax, m_ymax, m_zmax 3.000000, 4.000000, 5.000000\n"),
            std::string::npos)
    << text;
}

} // namespace
