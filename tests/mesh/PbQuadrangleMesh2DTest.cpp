/*
 * Checks a mesh of quadrangles on 4 by 4 nodes whose middle cell is left out, so the remaining 8
 * cells surround a hole. The tests follow the boundary, look up cells by point and by node, copy
 * the mesh, hand it bad geometry and read its dump. The expected numbers rest on rows of four
 * nodes and on cell numbers that skip the hole: 0 to 2, then 3 and 4, then 5 to 7.
 */
#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "UnstructuredTestMeshes.h"

#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbQuadrangleMesh2D.h>

#include <memory>

namespace {

std::unique_ptr<PbQuadrangleMesh2D> makeSquareWithHole(int copyMode)
{
  static const SquareWithHole s; // outlives the meshes that keep its arrays
  return std::make_unique<PbQuadrangleMesh2D>(s.numNodes(), s.x.data(), s.y.data(), s.numCells(), s.quadrangles.data(),
                                              copyMode);
}

TEST(PbQuadrangleMesh2D, AHoleGivesASecondLimit)
{
  auto mesh = makeSquareWithHole(TRUE);
  PbArrayOfInt nodes = toArray({7}), sizes = toArray({1});
  mesh->getLimitIndices(nodes, sizes);
  // After the 7 already present come the 12 outer nodes, then the 4 around the hole.
  EXPECT_EQ(toVector(nodes), (std::vector<int>{7, 0, 1, 2, 3, 7, 11, 15, 14, 13, 12, 8, 4, 5, 6, 10, 9}));
  EXPECT_EQ(toVector(sizes), (std::vector<int>{1, 12, 4})) << "appended after what the arrays held";
}

TEST(PbQuadrangleMesh2D, CellsOwnersAndPointLocation)
{
  auto mesh = makeSquareWithHole(TRUE);
  // Eight unit squares remain of the nine.
  EXPECT_FLOAT_EQ(mesh->getArea(), 8.0f);
  const PbCell* cell = mesh->getCell(4);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getNumNodes(), 4);
  EXPECT_EQ(cell->getNodeIndex(0), 6) << "cell 4 is the one right of the hole";

  struct Row {
    const char* name;
    SbVec3f point;
    int cell;
    SbVec2f pcoord;
  };
  const Row rows[] = {
    {"first cell", SbVec3f(0.25f, 0.5f, 0), 0, SbVec2f(0.25f, 0.5f)},
    {"right of the hole", SbVec3f(2.5f, 1.75f, 0), 4, SbVec2f(0.5f, 0.75f)},
    {"in the hole", SbVec3f(1.5f, 1.5f, 0), -1, SbVec2f()},
    {"outside", SbVec3f(4, 1, 0), -1, SbVec2f()},
  };
  for (const Row& row : rows) {
    SbVec3f pcoord;
    const PbCell* found = mesh->findContainingCell(row.point, 0, pcoord);
    // A null result is mapped to -1, so misses and hits share one comparison. The assertion ends
    // the test on a mismatch, before local coordinates of a wrong cell are compared.
    ASSERT_EQ(found ? found->getIndex() : -1, row.cell) << row.name;
    if (found) {
      EXPECT_NEAR(pcoord[0], row.pcoord[0], 1e-5f) << row.name;
      EXPECT_NEAR(pcoord[1], row.pcoord[1], 1e-5f) << row.name;
    }
  }

  PbArrayOfInt cells;
  // Node 5 is a corner of the hole, so it has three owners instead of four.
  mesh->getNodeOwnerCellsInd(5, cells);
  EXPECT_EQ(toVector(cells), (std::vector<int>{0, 1, 3}));
  // Only cells that own all the listed nodes are returned. The edge from 5 to 6 has cell 1 on one
  // side and the hole on the other. The previous contents of the array are replaced, and an empty
  // node list leaves it empty.
  mesh->getNodesOwnerCellsInd(toArray({5, 6}), cells);
  EXPECT_EQ(toVector(cells), std::vector<int>{1});
  mesh->getNodesOwnerCellsInd(PbArrayOfInt(), cells);
  EXPECT_EQ(toVector(cells), std::vector<int>{});
  // The neighbours of cell 0 are the cells that share at least one node with it, without cell 0
  // itself.
  mesh->getAdjacentCellsIndByNode(0, cells);
  EXPECT_EQ(toVector(cells), (std::vector<int>{1, 3}));
}

TEST(PbQuadrangleMesh2D, CopiesKeepTheirOwnRowTable)
{
  for (int copyMode : {TRUE, FALSE}) {
    auto source = makeSquareWithHole(copyMode);
    PbQuadrangleMesh2D copy(*source);
    const int* const* sourceRows;
    const int* const* copyRows;
    int numNodes, numCells;
    const float *x, *y;
    source->getGeometry(numNodes, x, y, numCells, sourceRows);
    copy.getGeometry(numNodes, x, y, numCells, copyRows);
    ASSERT_NE(copyRows, nullptr);
    EXPECT_NE(copyRows, sourceRows);
    EXPECT_EQ(copyRows[7][2], 15);
    // The source is destroyed before the copy is read again, so a row table still shared with it
    // would dangle. Row 7 holds nodes 10, 11, 15, 14, hence the 15 at position 2.
    source.reset();
    EXPECT_EQ(copy.getCell(7)->getNodeIndex(2), 15) << "copy mode " << copyMode;
  }
}

class QuadrangleMeshMessages : public MessageCapture {};

TEST_F(QuadrangleMeshMessages, RefusesCellsOfOtherNodeCounts)
{
  auto mesh = makeSquareWithHole(TRUE);
  const SquareWithHole s;
  // The base class call takes a node count for each cell, which makes it possible to offer a
  // triangle as cell 1. The whole geometry is refused and the mesh keeps its 8 cells.
  PbIndexedMesh2D& base = *mesh;
  const int mixed[] = {4, 3};
  base.setGeometry(s.numNodes(), s.x.data(), s.y.data(), 2, s.quadrangles.data(), mixed);
  EXPECT_EQ(mesh->getNumCells(), 8);
  EXPECT_TRUE(contains("cell 1 has 3 nodes; must be 4"));

  // Without this, the next check could be looking at messages left by the first refusal.
  messages.clear();
  // There are 16 nodes, so 16 is the first index out of range.
  const int outOfRange[] = {0, 1, 5, 16};
  mesh->setGeometry(s.numNodes(), s.x.data(), s.y.data(), 1, outOfRange);
  EXPECT_EQ(mesh->getNumCells(), 8);
  EXPECT_TRUE(contains("cell 0 has node index 16; must be in 0..15"));
}

TEST(PbQuadrangleMesh2D, PrintsItsQuadrangles)
{
  auto mesh = makeSquareWithHole(TRUE);
  const std::string text = printedText(*mesh);
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh2D:: allocElemIndex = 32\n")) << "exactly four per cell";
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh2D:: allocElem = 16\n"));
  EXPECT_TRUE(hasLine(text, "PbQuadrangleMesh2D:: quadrangleIndex = (adress "));
  // This is the last cell, and the blank line after it shows that the list ends there.
  EXPECT_TRUE(hasLine(text, "\n10 11 15 14\n\n"));
  EXPECT_TRUE(hasLine(printedText(PbQuadrangleMesh2D(FALSE)), "PbQuadrangleMesh2D:: quadrangleIndex = NULL\n"));
}

} // namespace
