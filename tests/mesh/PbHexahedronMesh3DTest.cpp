/*
 * Checks a hexahedral mesh on two small cubes that share a face: its skin, cells, owners, point
 * location, printing and the handling of refused input. TwoCubes supplies the coordinates and the
 * index list, and most tests build their mesh through its make. Expected results follow from the
 * shared nodes 1, 4, 7 and 10. In pointer mode the mesh reads the vectors of TwoCubes in place, so
 * that object has to outlive the mesh.
 */
#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "UnstructuredTestMeshes.h"

#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbHexahedronMesh3D.h>

#include <cmath>
#include <memory>

namespace {

// Two unit cubes side by side along x; node (i, j, k) has index i + 3j + 6k.
struct TwoCubes {
  std::vector<float> x, y, z;
  // Eight nodes per cube, the z = 0 face first and the z = 1 face above it in the same order. The
  // second cube is the first with 1 added to each index.
  std::vector<int> hexahedra{0, 1, 4, 3, 6, 7, 10, 9, 1, 2, 5, 4, 7, 8, 11, 10};
  TwoCubes()
  {
    // Here i runs fastest, as the index i + 3j + 6k requires.
    for (int k = 0; k < 2; ++k)
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) {
          x.push_back(float(i));
          y.push_back(float(j));
          z.push_back(float(k));
        }
  }
  std::unique_ptr<PbHexahedronMesh3D> make(int copyMode) const
  {
    return std::make_unique<PbHexahedronMesh3D>(12, x.data(), y.data(), z.data(), 2, hexahedra.data(), copyMode);
  }
};

TEST(PbHexahedronMesh3D, SkinIsMadeOfTheUnsharedQuadrangles)
{
  // The temporary TwoCubes is gone after this line, which works because TRUE makes the mesh copy
  // its arrays.
  auto mesh = TwoCubes().make(TRUE);
  mesh->updateSkin();
  const auto quadrangles = readQuadrangles(mesh->getSkinData());
  // Two cubes have 12 faces; the shared one counts twice and drops out, leaving 10.
  EXPECT_EQ(quadrangles.size(), 10u);
  for (const SkinFace& face : quadrangles) {
    std::vector<int> nodes = face.nodes;
    std::sort(nodes.begin(), nodes.end());
    EXPECT_NE(nodes, (std::vector<int>{1, 4, 7, 10})) << "the shared face";
  }
  EXPECT_EQ(mesh->getSkinData().getNumFace3p(), 0);
}

TEST(PbHexahedronMesh3D, CellsOwnersAndPointLocation)
{
  auto mesh = TwoCubes().make(TRUE);
  const PbCell* cell = mesh->getCell(1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getNumNodes(), 8);
  EXPECT_EQ(cell->getNodeIndex(6), 11);
  EXPECT_EQ(mesh->getCell(2), nullptr);
  EXPECT_FLOAT_EQ(mesh->getVolume(), 2.0f);

  SbVec3f pcoord;
  // x = 1.25 lies a quarter of the way into the second cube, hence the local coordinate 0.25.
  cell = mesh->findContainingCell(SbVec3f(1.25f, 0.5f, 0.75f), 0, pcoord);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getIndex(), 1);
  EXPECT_NEAR(pcoord[0], 0.25f, 1e-5f);
  EXPECT_NEAR(pcoord[2], 0.75f, 1e-5f);

  struct Row {
    const char* name;
    std::vector<int> nodes;
    std::vector<int> cells;
  };
  // The result is the set of cells that own all the listed nodes. Node 0 belongs to cube 0 and
  // node 2 to cube 1, so together they have no owner. An empty list gives no cells rather than
  // both.
  const Row rows[] = {
    {"shared face", {1, 4, 10, 7}, {0, 1}},
    {"edge of the first cube", {0, 3}, {0}},
    {"nodes of no common cube", {0, 2}, {}},
    {"no node", {}, {}},
  };
  PbArrayOfInt cells;
  for (const Row& row : rows) {
    mesh->getNodesOwnerCellsInd(toArray(row.nodes), cells);
    EXPECT_EQ(toVector(cells), row.cells) << row.name;
  }
  mesh->getAdjacentCellsIndByFacet(0, cells);
  EXPECT_EQ(toVector(cells), std::vector<int>{1});
}

TEST(PbHexahedronMesh3D, LongestEdgeIsTheBodyDiagonal)
{
  std::vector<float> x, y, z;
  unitCube(x, y, z);
  const int cube[] = {0, 1, 2, 3, 4, 5, 6, 7};
  PbHexahedronMesh3D mesh(8, x.data(), y.data(), z.data(), 1, cube, TRUE);
  EXPECT_FLOAT_EQ(mesh.getLongestEdgeLength(), std::sqrt(3.0f));
}

TEST(PbHexahedronMesh3D, CopyModeTakesNewIndicesForTheSameCellCount)
{
  const TwoCubes c;
  auto mesh = c.make(TRUE);
  // The same two cubes in reverse order: node and cell counts are unchanged, so equal counts must
  // not lead the mesh to keep its old indices, owners or cell numbers.
  std::vector<int> swapped(c.hexahedra.begin() + 8, c.hexahedra.end());
  swapped.insert(swapped.end(), c.hexahedra.begin(), c.hexahedra.begin() + 8);
  mesh->setGeometry(12, c.x.data(), c.y.data(), c.z.data(), 2, swapped.data());
  EXPECT_EQ(mesh->getCell(0)->getNodeIndex(0), 1);
  EXPECT_EQ(mesh->getCell(1)->getNodeIndex(0), 0);
  PbArrayOfInt cells;
  mesh->getNodeOwnerCellsInd(0, cells);
  EXPECT_EQ(toVector(cells), std::vector<int>{1});
  SbVec3f pcoord;
  const PbCell* cell = mesh->findContainingCell(SbVec3f(0.5f, 0.5f, 0.5f), 0, pcoord);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getIndex(), 1);
}

TEST(PbHexahedronMesh3D, GeometryFormsAndCopies)
{
  const TwoCubes c;
  for (int copyMode : {TRUE, FALSE}) {
    auto source = c.make(copyMode);
    PbHexahedronMesh3D copy(*source);
    // The copy has to stand without its source: in copy mode on its own arrays, in pointer mode on
    // those of c.
    source.reset();
    int numNodes, numCells;
    const float *x, *y, *z;
    const int* index;
    // Starts non-null, like type below, so that a null afterwards proves the call wrote it.
    const int* const* rows = &index;
    copy.getGeometry(numNodes, x, y, z, numCells, index);
    copy.getGeometry(numNodes, x, y, z, numCells, rows);
    EXPECT_EQ(rows, nullptr) << "no row table";
    EXPECT_EQ(index == c.hexahedra.data(), !copyMode);
    EXPECT_EQ(std::vector<int>(index, index + 16), c.hexahedra);
    const int* type = &numNodes;
    copy.getGeometry(numNodes, x, y, z, numCells, index, type);
    EXPECT_EQ(type, nullptr);
    copy.updateSkin();
    EXPECT_EQ(copy.getSkinData().getNumFace4p(), 10);
  }
}

class HexahedronMeshMessages : public MessageCapture {};

TEST_F(HexahedronMeshMessages, TheMixedFormTakesHexahedraOnly)
{
  const TwoCubes c;
  auto mesh = c.make(TRUE);
  PbIndexedMesh3D& base = *mesh;
  const int eights[] = {8};
  // The mixed form takes a node count per cell. Starting at entry 8 makes the second cube the
  // single cell.
  base.setGeometry(12, c.x.data(), c.y.data(), c.z.data(), 1, c.hexahedra.data() + 8, eights);
  EXPECT_EQ(mesh->getNumCells(), 1);
  EXPECT_EQ(mesh->getCell(0)->getNodeIndex(0), 1);
  EXPECT_TRUE(messages.empty());

  // Cell 0 is acceptable and cell 1 is not: the call is refused as a whole, and the mesh keeps its
  // one cell.
  const int mixed[] = {8, 4};
  base.setGeometry(12, c.x.data(), c.y.data(), c.z.data(), 2, c.hexahedra.data(), mixed);
  EXPECT_EQ(mesh->getNumCells(), 1);
  EXPECT_TRUE(contains("cell 1 has 4 nodes; must be 8"));
}

// A node index outside the nodes is refused: the mesh keeps its cells, a constructor builds an
// empty mesh.
TEST_F(HexahedronMeshMessages, RefusesNodeIndicesOutOfRange)
{
  const TwoCubes c;
  struct Row {
    const char* name;
    int position;
    int index;
    const char* message;
  };
  // Position / 8 gives the cell named in the message: 15 falls in cell 1, 2 in cell 0. Index 12 is
  // the first one past the 12 nodes.
  const Row rows[] = {
    {"past the nodes", 15, 12, "cell 1 has node index 12; must be in 0..11"},
    {"negative", 2, -3, "cell 0 has node index -3; must be in 0..11"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    messages.clear();
    std::vector<int> bad = c.hexahedra;
    bad[size_t(row.position)] = row.index;
    auto mesh = c.make(TRUE);
    mesh->setGeometry(12, c.x.data(), c.y.data(), c.z.data(), 2, bad.data());
    EXPECT_TRUE(contains(row.message));
    ASSERT_EQ(mesh->getNumCells(), 2);
    for (int k = 0; k < 8; ++k)
      EXPECT_EQ(mesh->getCell(1)->getNodeIndex(k), c.hexahedra[size_t(8 + k)]) << "unchanged, node " << k;

    // Cleared so that the message expected next must come from the constructor, not from
    // setGeometry above.
    messages.clear();
    PbHexahedronMesh3D built(12, c.x.data(), c.y.data(), c.z.data(), 2, bad.data(), TRUE);
    EXPECT_TRUE(contains(row.message));
    EXPECT_TRUE(built.isEmpty());
  }
}

TEST(PbHexahedronMesh3D, PrintsItsHexahedra)
{
  auto mesh = TwoCubes().make(TRUE);
  const std::string text = printedText(*mesh);
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh3D:: allocElem = 0\n"));
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh3D:: elemType = NULL\n"));
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh3D:: allocElemIndex = 16\n")) << "exactly eight per cell";
  EXPECT_TRUE(hasLine(text, "PbHexahedronMesh3D:: elemIndex = (adress "));
  EXPECT_TRUE(hasLine(text, "PbHexahedronMesh3D:: elemIndex[1] = 1 2 5 4 7 8 11 10\n"));
  // A mesh given just its copy flag has no indices to list.
  EXPECT_TRUE(hasLine(printedText(PbHexahedronMesh3D(TRUE)), "PbHexahedronMesh3D:: elemIndex = NULL\n"));
}

} // namespace
