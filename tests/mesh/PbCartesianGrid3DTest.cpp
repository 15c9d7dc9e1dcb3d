#include <gtest/gtest.h>

#include "GridTestSupport.h"

#include <Tessaro/mesh/PbMeshSkinData.h>

#include <cmath>
#include <set>

namespace {

TEST(PbCartesianGrid3DTest, HexahedronNodeOrder)
{
  auto grid = makeCartesian3D(2, 2, 2);
  // (i, j, k+1), (i, j+1, k+1), (i+1, j+1, k+1), (i+1, j, k+1), then the same at k.
  EXPECT_EQ(cellNodes(grid->getCell(0)), (std::vector<int>{1, 3, 7, 5, 0, 2, 6, 4}));
  auto bigger = makeCartesian3D(3, 3, 4);
  // Cell (1, 1, 2): node (1, 1, 3) = 19 first, node (2, 1, 2) = 30 last.
  const std::vector<int> nodes = cellNodes(bigger->getCell((1 * 2 + 1) * 3 + 2));
  EXPECT_EQ(nodes.front(), 19);
  EXPECT_EQ(nodes.back(), 30);
  EXPECT_EQ(grid->isCrossSectionOptimal(), 0);
}

TEST(PbCartesianGrid3DTest, LocatesThroughTheOctree)
{
  auto grid = makeCartesian3D(3, 3, 3); // node (i, j, k) at (i + 0.5k, j, k)
  SbVec3f pcoord;
  const SbVec3f point(1.25f + 0.5f * 1.5f, 0.5f, 1.5f);
  const PbCell* cell = grid->findContainingCell(point, 0.0f, pcoord);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getIndex(), 4 + 1); // (1, 0, 1)
  // The local coordinates lead back to the point.
  float weights[8];
  cell->getWeight(pcoord, weights);
  SbVec3f back(0, 0, 0);
  for (int n = 0; n < 8; ++n)
    back += cell->getNodeCoord(n) * weights[n];
  EXPECT_LT((back - point).length(), 1e-4f);
  EXPECT_EQ(grid->findContainingCell(SbVec3f(-1, 0.5f, 0.5f), 0.0f, pcoord), nullptr);
}

TEST(PbCartesianGrid3DTest, HintedSearchNeverReturnsTheHint)
{
  auto grid = makeCartesian3D(3, 2, 2); // two cells along x
  SbVec3f pcoord;
  const SbVec3f inFirst(0.5f, 0.5f, 0.25f);
  const PbCell* cell = grid->findContainingCell(inFirst, 0.0f, pcoord, grid->getCell(1));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getIndex(), 0) << "found among the hint's neighbours";
  EXPECT_EQ(grid->findContainingCell(inFirst, 0.0f, pcoord, grid->getCell(0)), nullptr)
    << "the hint is taken as a cell known not to hold the point";
}

TEST(PbCartesianGrid3DTest, MeasuresFromTheCells)
{
  auto grid = makeCartesian3D(3, 3, 4);
  EXPECT_NEAR(grid->getVolume(), 2 * 2 * 3, 1e-4);
  EXPECT_EQ(grid->getArea(), 0.0f);
  // Sheared unit cells: the longest diagonal runs from (0, 0, 0) to (1.5, 1, 1).
  EXPECT_NEAR(grid->getLongestEdgeLength(), std::sqrt(4.25f), 1e-5);

  // Cells twice as wide along x from i = 1 on: node x = 0, 1, 3.
  const float xs[3] = {0, 1, 3};
  std::vector<float> x, y, z;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) {
        x.push_back(xs[i]);
        y.push_back(float(j));
        z.push_back(float(k));
      }
  PbCartesianGrid3D uneven(3, 2, 2, x.data(), y.data(), z.data(), TRUE);
  int smallest, biggest;
  uneven.getSmallestCellBox(smallest);
  const SbBox3f box = uneven.getBiggestCellBox(biggest);
  EXPECT_EQ(smallest, 0);
  EXPECT_EQ(biggest, 1);
  EXPECT_EQ(box.getMin(), SbVec3f(1, 0, 0));
  EXPECT_EQ(box.getMax(), SbVec3f(3, 1, 1));
}

TEST(PbCartesianGrid3DTest, SkinHoldsTheBoundaryQuadrangles)
{
  auto grid = makeCartesian3D(3, 3, 3);
  grid->updateSkin();
  PbMeshSkinData& skin = grid->getSkinData();
  ASSERT_EQ(skin.getNumFace4p(), 24);
  std::set<std::set<int>> faces;
  int cell, n0, n1, n2, n3;
  while (skin.getFace4p(cell, n0, n1, n2, n3)) {
    EXPECT_EQ(cell, 0);
    faces.insert({n0, n1, n2, n3});
    for (int n : {n0, n1, n2, n3}) {
      int i, j, k;
      grid->getNodeIndices(n, i, j, k);
      EXPECT_TRUE(i == 0 || i == 2 || j == 0 || j == 2 || k == 0 || k == 2) << "inner node " << n;
    }
  }
  EXPECT_EQ(faces.size(), 24u);
  EXPECT_TRUE(faces.count({0, 1, 4, 3})) << "face (0, j, k) at j = k = 0";

  // The second call only restarts the reading.
  grid->updateSkin();
  int count = 0;
  while (skin.getFace4p(cell, n0, n1, n2, n3))
    ++count;
  EXPECT_EQ(count, 24);

  // No cells, no skin: the "sides" of a flat grid would name only its own nodes twice.
  auto flat = makeCartesian3D(1, 3, 3);
  flat->updateSkin();
  EXPECT_EQ(flat->getSkinData().getNumFace4p(), 0);
}

TEST(PbCartesianGrid3DTest, TablesAddressEveryNode)
{
  auto grid = makeCartesian3D(2, 3, 4);
  int nx, ny, nz;
  const float ***x, ***y, ***z;
  grid->getGeometry(nx, ny, nz, x, y, z);
  ASSERT_NE(x, nullptr);
  for (int n = 0; n < grid->getNumNodes(); ++n) {
    int i, j, k;
    grid->getNodeIndices(n, i, j, k);
    EXPECT_EQ(SbVec3f(x[i][j][k], y[i][j][k], z[i][j][k]), grid->getNodeCoord(n)) << "node " << n;
  }
  const float *fx, *fy, *fz;
  grid->getGeometry(nx, ny, nz, fx, fy, fz);
  EXPECT_EQ(fx, x[0][0]);
}

TEST(PbCartesianGrid3DTest, PrintListsTheRows)
{
  const std::string text = printedText(*makeCartesian3D(2, 2, 2));
  EXPECT_NE(text.find("PbCartesianGrid3D:: x, x[0], x[0][0] = "), std::string::npos) << text;
  EXPECT_NE(text.find("\n0.000000 0.500000 \n0.000000 0.500000 \n1.000000 1.500000 \n"), std::string::npos) << text;
  EXPECT_NE(text.find("PbCartesianGrid3D:: z, z[0], z[0][0] = "), std::string::npos) << text;
  const std::string empty = printedText(PbCartesianGrid3D(TRUE));
  EXPECT_NE(empty.find("PbCartesianGrid3D:: x = NULL\nPbCartesianGrid3D:: y = NULL\nPbCartesianGrid3D:: z = NULL\n"),
            std::string::npos)
    << empty;
}

} // namespace

// A grid with one count 0 has no nodes, whatever its other counts; those must neither overflow
// nor size tables (a scene file can hand over such counts).
TEST(PbCartesianGrid3DTest, NodelessGridIgnoresItsOtherCounts)
{
  const float none[1] = {0.0f};
  const struct {
    int x, y, z;
  } rows[] = {{65283, 196608, 0}, {16320, 16320, 0}, {0, 50000, 50000}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.x << " x " << r.y << " x " << r.z);
    PbCartesianGrid3D grid(r.x, r.y, r.z, none, none, none, TRUE);
    EXPECT_EQ(grid.getNumNodes(), 0);
    EXPECT_EQ(grid.getNumCells(), 0);
  }
}
