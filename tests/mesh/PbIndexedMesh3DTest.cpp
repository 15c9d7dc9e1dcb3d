/*
 * Checks a volume mesh whose cells may be tetrahedra, pyramids, wedges and hexahedra, told apart
 * only by their node counts 4, 5, 6 and 8. Mixed turns nodes and per-cell lists into the flat
 * arrays the mesh takes, and its make builds the mesh in copying or sharing mode. The skin tests
 * update the skin, read its triangles and quadrangles, and check both which faces remain and which
 * way they turn. Other tests query owners, boxes, edge length or point location, call setGeometry
 * and query again, to show that nothing computed for the old geometry survives. Refused input must
 * leave mesh, skin and listeners untouched.
 */
#include <gtest/gtest.h>

#include "../attributes/NotificationRecorder.h"
#include "MessageCapture.h"
#include "UnstructuredTestMeshes.h"

#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbHexahedronMesh3D.h>
#include <Tessaro/mesh/PbIndexedMesh3D.h>

#include <cmath>
#include <memory>

namespace {

// Nodes and cells of a mixed mesh, given as one list per cell.
struct Mixed {
  std::vector<float> x, y, z;
  std::vector<int> index, type;

  // Flattens the lists: the length of each one becomes the cell's node count. The cells {0..7} and
  // {4, 5, 6, 7, 8} give type {8, 5} and 13 indices. Indices are not checked here, so bad ones
  // would reach the mesh.
  Mixed(std::vector<SbVec3f> nodes, std::vector<std::vector<int>> cells)
  {
    for (const SbVec3f& p : nodes) {
      x.push_back(p[0]);
      y.push_back(p[1]);
      z.push_back(p[2]);
    }
    for (const auto& cell : cells) {
      index.insert(index.end(), cell.begin(), cell.end());
      type.push_back(int(cell.size()));
    }
  }
  int numNodes() const { return int(x.size()); }
  int numCells() const { return int(type.size()); }
  // With copyMode FALSE the mesh points into the vectors of this object, which must then outlive
  // it. Calling make on a temporary is therefore only possible with TRUE.
  std::unique_ptr<PbIndexedMesh3D> make(int copyMode) const
  {
    return std::make_unique<PbIndexedMesh3D>(numNodes(), x.data(), y.data(), z.data(), numCells(), index.data(),
                                             type.data(), copyMode);
  }
};

std::vector<SbVec3f> cube()
{
  // Nodes 0 to 3 go around the bottom at z = 0, and node n + 4 lies straight above node n.
  return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
}

// The unit cube cut into two wedges by the plane x = y.
Mixed twoWedges()
{
  // A wedge lists one triangle and then the opposite one in the same order, so 0, 1, 2 pairs with
  // 4, 5, 6. The two cells have the quadrangle 0, 2, 6, 4 in common.
  return Mixed(cube(), {{0, 1, 2, 4, 5, 6}, {0, 2, 3, 4, 6, 7}});
}

// The unit cube with a pyramid of height 1 on its top face.
Mixed hexahedronAndPyramid()
{
  std::vector<SbVec3f> nodes = cube();
  nodes.push_back(SbVec3f(0.5f, 0.5f, 2));
  // The pyramid lists its base first and the apex, node 8, last. The base is the top face of the
  // hexahedron, so the two cells share it.
  return Mixed(nodes, {{0, 1, 2, 3, 4, 5, 6, 7}, {4, 5, 6, 7, 8}});
}

// The skin is brought up to date before it is read, so a call after setGeometry sees the new
// cells.
std::vector<SkinFace> skinTriangles(const PbMesh3D& mesh)
{
  mesh.updateSkin();
  return readTriangles(mesh.getSkinData());
}

// Separate from the triangles because the skin data keeps the two kinds of faces apart; it updates
// the skin itself and does not depend on skinTriangles being called first.
std::vector<SkinFace> skinQuadrangles(const PbMesh3D& mesh)
{
  mesh.updateSkin();
  return readQuadrangles(mesh.getSkinData());
}

// Every face's right-hand normal points towards the centre of the cell that owns it.
void expectFacesTurnInwards(const PbMesh3D& mesh, const std::vector<SkinFace>& faces, const char* name)
{
  // The normal is the cross product of two edges from the first node. For a bottom face read as 0,
  // 1, 2, 3 of the unit cube it is (0, 0, 1); the way to the cell centre is (0, 0, 0.5), so the
  // product is 0.5 and the face turns inwards.
  for (const SkinFace& face : faces) {
    const SbVec3f p0 = mesh.getNodeCoord(face.nodes[0]);
    const SbVec3f p1 = mesh.getNodeCoord(face.nodes[1]);
    const SbVec3f p2 = mesh.getNodeCoord(face.nodes[2]);
    SbVec3f centre(0, 0, 0);
    for (int n : face.nodes)
      centre += mesh.getNodeCoord(n);
    centre /= float(face.nodes.size());
    const PbCell* cell = mesh.getCell(face.cell);
    // Inside a helper this ends only the helper, not the calling test; it protects the use of cell
    // below.
    ASSERT_NE(cell, nullptr) << name;
    EXPECT_GT((p1 - p0).cross(p2 - p0).dot(cell->getCenter() - centre), 0.0f)
      << name << ": face of cell " << face.cell << " starting at node " << face.nodes[0];
  }
}

// ---------------------------------------------------------------------------------------------
// Skin

TEST(PbIndexedMesh3D, SharedFacesCancelInTheSkin)
{
  // A face used by two cells is inside the mesh and must vanish from the skin. Two wedges have 2 *
  // 3 quadrangles, less the shared one counted twice, which leaves 4; hexahedron and pyramid have
  // 6 + 1 - 2 = 5.
  struct Row {
    const char* name;
    Mixed mesh;
    // Nodes rise within each face and the faces are in rising order, the form in which sortedFaces
    // returns them.
    std::vector<std::vector<int>> triangles, quadrangles;
  };
  const Row rows[] = {
    {"cube cut into two wedges",
     twoWedges(),
     {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}},
     {{0, 1, 4, 5}, {0, 3, 4, 7}, {1, 2, 5, 6}, {2, 3, 6, 7}}},
    {"hexahedron with a pyramid on top",
     hexahedronAndPyramid(),
     {{4, 5, 8}, {4, 7, 8}, {5, 6, 8}, {6, 7, 8}},
     {{0, 1, 2, 3}, {0, 1, 4, 5}, {0, 3, 4, 7}, {1, 2, 5, 6}, {2, 3, 6, 7}}},
  };
  for (const Row& row : rows) {
    auto mesh = row.mesh.make(TRUE);
    const auto triangles = skinTriangles(*mesh);
    const auto quadrangles = skinQuadrangles(*mesh);
    EXPECT_EQ(sortedFaces(triangles), row.triangles) << row.name;
    EXPECT_EQ(sortedFaces(quadrangles), row.quadrangles) << row.name;
    // Sorting the nodes loses their direction, so the turn is checked on the unsorted faces.
    expectFacesTurnInwards(*mesh, triangles, row.name);
    expectFacesTurnInwards(*mesh, quadrangles, row.name);
  }
}

// With a single cell no face is shared, so the skin shows all of its faces. That tests the face
// table of each cell type alone, before any cancelling.
TEST(PbIndexedMesh3D, FacesOfEveryCellTypeTurnInwards)
{
  struct Row {
    const char* name;
    Mixed mesh;
    // Expected face counts; a wedge, for example, has 2 triangles at its ends and 3 quadrangles
    // around its side.
    int triangles, quadrangles;
  };
  const Row rows[] = {
    {"tetrahedron", Mixed({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2, 3}}), 4, 0},
    {"pyramid", Mixed({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2, 3, 4}}), 4, 1},
    {"wedge", Mixed({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {{0, 1, 2, 3, 4, 5}}), 2, 3},
    {"hexahedron", Mixed(cube(), {{0, 1, 2, 3, 4, 5, 6, 7}}), 0, 6},
  };
  for (const Row& row : rows) {
    auto mesh = row.mesh.make(TRUE);
    const auto triangles = skinTriangles(*mesh);
    const auto quadrangles = skinQuadrangles(*mesh);
    EXPECT_EQ(int(triangles.size()), row.triangles) << row.name;
    EXPECT_EQ(int(quadrangles.size()), row.quadrangles) << row.name;
    expectFacesTurnInwards(*mesh, triangles, row.name);
    expectFacesTurnInwards(*mesh, quadrangles, row.name);
  }
}

TEST(PbIndexedMesh3D, SkinIsRebuiltForANewGeometryOnly)
{
  const Mixed m = twoWedges();
  auto mesh = m.make(TRUE);
  EXPECT_EQ(skinTriangles(*mesh).size(), 4u);
  EXPECT_EQ(skinTriangles(*mesh).size(), 4u) << "the iteration restarts";
  // Keeps the first wedge only. The quadrangle between the wedges now has a single owner and
  // appears in the skin, giving 3 quadrangles along with the 2 end triangles.
  mesh->setGeometry(m.numNodes(), m.x.data(), m.y.data(), m.z.data(), 1, m.index.data(), m.type.data());
  EXPECT_EQ(skinTriangles(*mesh).size(), 2u);
  EXPECT_EQ(skinQuadrangles(*mesh).size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// Cells, measures and point location

TEST(PbIndexedMesh3D, HandsOutTheCellOfEachNodeCount)
{
  // One cell of each supported node count, all overlapping in the same cube, and a fifth with
  // nodes 0, 1, 2, 8 that all lie at z = 0 and so enclose no volume.
  const Mixed m({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {2, 0, 0}},
                {{0, 1, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 3, 4, 5, 7}, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 8}});
  auto mesh = m.make(TRUE);
  // Running offset of the current cell in the flat index list: 0, 4, 9 and 15 for the four cells
  // checked.
  size_t start = 0;
  // Stops before the flat tetrahedron, for which getCell returns null.
  for (int i = 0; i < 4; ++i) {
    const int size = m.type[size_t(i)];
    const PbCell* cell = mesh->getCell(i);
    ASSERT_NE(cell, nullptr) << "cell " << i;
    EXPECT_EQ(cell->getNumNodes(), size);
    EXPECT_EQ(cell->getIndex(), i);
    for (int k = 0; k < size; ++k)
      EXPECT_EQ(cell->getNodeIndex(k), m.index[start + size_t(k)]) << "cell " << i << " node " << k;
    start += size_t(size);
  }
  EXPECT_EQ(mesh->getCell(4), nullptr) << "a flat tetrahedron";
  EXPECT_EQ(mesh->getCell(5), nullptr);
  EXPECT_EQ(mesh->getCell(-1), nullptr);
  // The flat tetrahedron counts nothing and does not stop point location.
  EXPECT_NEAR(mesh->getVolume(), 1.0f / 6 + 1.0f / 3 + 0.5f + 1.0f, 1e-5f);
  SbVec3f pcoord;
  // Only the hexahedron holds this point: x + y = 1.8 is beyond the slanted faces of the
  // tetrahedron and the wedge, and at half height the pyramid reaches only to x = 0.5.
  const PbCell* cell = mesh->findContainingCell(SbVec3f(0.9f, 0.9f, 0.5f), 0, pcoord);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getIndex(), 3);
}

TEST(PbIndexedMesh3D, LocatesPointsThroughTheOctree)
{
  auto mesh = hexahedronAndPyramid().make(TRUE);
  struct Row {
    const char* name;
    SbVec3f point;
    int cell;
  };
  const Row rows[] = {
    {"in the hexahedron", SbVec3f(0.5f, 0.5f, 0.5f), 0},
    {"in the pyramid", SbVec3f(0.5f, 0.5f, 1.5f), 1},
    {"above the pyramid", SbVec3f(0.5f, 0.5f, 2.5f), -1},
    {"beside the pyramid", SbVec3f(0.05f, 0.05f, 1.9f), -1},
  };
  for (const Row& row : rows) {
    SbVec3f pcoord;
    const PbCell* cell = mesh->findContainingCell(row.point, 0, pcoord);
    EXPECT_EQ(cell ? cell->getIndex() : -1, row.cell) << row.name;
  }
  // With the hexahedron as hint, its facet neighbour is tried first.
  SbVec3f pcoord;
  const PbCell* hint = mesh->getCell(0);
  const PbCell* cell = mesh->findContainingCell(SbVec3f(0.5f, 0.5f, 1.5f), 0, pcoord, hint);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getIndex(), 1);
  EXPECT_NEAR(mesh->getVolume(), 1.0f + 1.0f / 3, 1e-5f);
  // Volume cells contribute no area, so a caller must use getVolume for this mesh.
  EXPECT_EQ(mesh->getArea(), 0.0f);
}

// Two questions about neighbours: which cells share a facet with a given cell, and which cells
// contain all of the given nodes.
TEST(PbIndexedMesh3D, NeighboursAcrossFacetsAndNodes)
{
  auto mesh = twoWedges().make(TRUE);
  PbArrayOfInt cells;
  mesh->getAdjacentCellsIndByFacet(0, cells);
  EXPECT_EQ(toVector(cells), std::vector<int>{1});
  // Nodes 0 and 6 are both on the plane that cuts the cube, so both wedges contain the pair.
  mesh->getNodesOwnerCellsInd(toArray({0, 6}), cells);
  EXPECT_EQ(toVector(cells), (std::vector<int>{0, 1}));
  // Node 1 belongs to wedge 0 and node 7 to wedge 1. No cell has both, so the result is empty, and
  // the indices left in the array by the call before must be gone.
  mesh->getNodesOwnerCellsInd(toArray({1, 7}), cells);
  EXPECT_EQ(toVector(cells), std::vector<int>{});
}

// Node 4 is a corner of the shared face and has two owners, while the apex 8 has one. Index 9 is
// past the last node and gives an empty list.
TEST(PbIndexedMesh3D, OwnerListsAreBuiltOnDemandAndRebuiltAfterANewGeometry)
{
  const Mixed m = hexahedronAndPyramid();
  auto mesh = m.make(TRUE);
  PbArrayOfInt cells;
  mesh->getNodeOwnerCellsInd(4, cells);
  EXPECT_EQ(toVector(cells), (std::vector<int>{0, 1}));
  mesh->getNodeOwnerCellsInd(8, cells);
  EXPECT_EQ(toVector(cells), std::vector<int>{1});
  mesh->getNodeOwnerCellsInd(9, cells);
  EXPECT_EQ(toVector(cells), std::vector<int>{});

  mesh->setGeometry(m.numNodes(), m.x.data(), m.y.data(), m.z.data(), 1, m.index.data(), m.type.data());
  mesh->getNodeOwnerCellsInd(4, cells);
  EXPECT_EQ(toVector(cells), std::vector<int>{0});
  // Node 8 still exists after the change, but the pyramid that used it is gone, so its owner list
  // must be empty and not keep the old cell.
  mesh->getNodeOwnerCellsInd(8, cells);
  EXPECT_EQ(toVector(cells), std::vector<int>{});
}

// The length covers diagonals as well as true edges. The value is computed once and kept until
// setGeometry, so changing a shared array in place does not update it.
TEST(PbIndexedMesh3D, LongestEdgeIsCachedUntilTheNextGeometry)
{
  Mixed m = hexahedronAndPyramid();
  // Sharing mode, so the scaled x values below are visible to the mesh without a copy.
  auto mesh = m.make(FALSE);
  EXPECT_FLOAT_EQ(mesh->getLongestEdgeLength(), std::sqrt(3.0f)) << "the hexahedron's body diagonal";
  for (float& x : m.x)
    x *= 4; // the mesh reads the caller's array but keeps its cached value
  EXPECT_FLOAT_EQ(mesh->getLongestEdgeLength(), std::sqrt(3.0f));
  mesh->setGeometry(m.numNodes(), m.x.data(), m.y.data(), m.z.data(), m.numCells(), m.index.data(), m.type.data());
  // The body diagonal of the stretched hexahedron spans 4 in x and 1 in y and z.
  EXPECT_FLOAT_EQ(mesh->getLongestEdgeLength(), std::sqrt(16.0f + 1 + 1));
  EXPECT_EQ(PbIndexedMesh3D(TRUE).getLongestEdgeLength(), 0.0f);

  // Pyramid: the base diagonals and the edges to the apex.
  const Mixed pyramid({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {0, 0, 3}}, {{0, 1, 2, 3, 4}});
  // From (2, 1, 0) to the apex (0, 0, 3) the differences are 2, 1 and 3. That is longer than the
  // base diagonal, the root of 5.
  EXPECT_FLOAT_EQ(pyramid.make(TRUE)->getLongestEdgeLength(), std::sqrt(4.0f + 1 + 9));
}

// Both boxes start as unit cubes, z from 0 to 1 and from 1 to 2. Raising the apex to z = 3 gives
// the pyramid a box of 1 * 1 * 2 = 2, so the biggest cell changes.
TEST(PbIndexedMesh3D, CellBoxesAreThoseOfTheNodes)
{
  Mixed m = hexahedronAndPyramid();
  auto mesh = m.make(TRUE);
  int smallest = -2, biggest = -2;
  mesh->getSmallestCellBox(smallest);
  mesh->getBiggestCellBox(biggest);
  EXPECT_EQ(smallest, 0) << "equal box volumes: the first cell wins";
  EXPECT_EQ(biggest, 0);

  m.z[8] = 3; // the pyramid's box doubles
  mesh->setGeometry(m.numNodes(), m.x.data(), m.y.data(), m.z.data(), m.numCells(), m.index.data(), m.type.data());
  const SbBox3f big = mesh->getBiggestCellBox(biggest);
  EXPECT_EQ(biggest, 1);
  EXPECT_EQ(big.getMin(), SbVec3f(0, 0, 1));
  EXPECT_EQ(big.getMax(), SbVec3f(1, 1, 3));
}

// ---------------------------------------------------------------------------------------------
// Refused geometries

struct BadGeometry {
  const char* name;
  int numNodes;
  // False passes a null z array while x and y stay valid.
  bool withZ;
  int numCells;
  std::vector<int> index;
  std::vector<int> type;
  // Part of the expected message, naming the check that refused the input.
  const char* message;
};

// Under a name of its own, because the row type is a different struct from the one in the 2D
// tests.
class RefusedGeometry3D : public MessageCapture, public ::testing::WithParamInterface<BadGeometry> {};

// Compares the printed mesh before and after the refused call, then the skin, which the dump alone
// would not prove intact.
TEST_P(RefusedGeometry3D, LeavesTheMeshAsItWasAndSaysWhy)
{
  const BadGeometry& bad = GetParam();
  const Mixed m = twoWedges();
  auto mesh = m.make(TRUE);
  const std::string before = printedText(*mesh);
  Connected kit(*mesh);
  // Never shorter than one entry, since a negative count converted to size_t would ask for an
  // enormous vector.
  std::vector<float> coords(size_t(std::max(bad.numNodes, 1)), 0.5f);
  mesh->setGeometry(bad.numNodes, coords.data(), coords.data(), bad.withZ ? coords.data() : nullptr, bad.numCells,
                    bad.index.data(), bad.type.data());
  EXPECT_EQ(printedText(*mesh), before);
  EXPECT_TRUE(kit.types().empty()) << "no notification";
  EXPECT_TRUE(contains(bad.message)) << (messages.empty() ? "no message" : messages[0].text);
  // Two wedges have four outer quadrangles; another number would mean the refused arrays had
  // reached the skin.
  EXPECT_EQ(skinQuadrangles(*mesh).size(), 4u) << "the skin still describes the mesh";
}

// Unlike the 2D mesh, this one accepts only the node counts 4, 5, 6 and 8, so 3, 7 and 0 are
// refused. Coordinate arrays are counted from 0 in the messages, which makes z number 2.
INSTANTIATE_TEST_SUITE_P(
  Cases, RefusedGeometry3D,
  ::testing::Values(
    BadGeometry{"NegativeNodeCount", -3, true, 0, {0}, {4}, "node count -3"},
    BadGeometry{"NegativeCellCount", 4, true, -1, {0}, {4}, "cell count -1"},
    BadGeometry{"MissingZ", 4, false, 1, {0, 1, 2, 3}, {4}, "without coordinate array 2"},
    BadGeometry{"CellOfSevenNodes", 8, true, 1, {0, 1, 2, 3, 4, 5, 6}, {7}, "cell 0 has 7 nodes; must be 4, 5, 6 or 8"},
    BadGeometry{"CellOfThreeNodes", 4, true, 2, {0, 1, 2, 3, 0, 1, 2}, {4, 3}, "cell 1 has 3 nodes"},
    BadGeometry{"CellOfNoNode", 4, true, 1, {0}, {0}, "cell 0 has 0 nodes"},
    BadGeometry{"NodeIndexPastTheNodes",
                4,
                true,
                2,
                {0, 1, 2, 3, 0, 1, 2, 4},
                {4, 4},
                "cell 1 has node index 4; must be in 0..3"},
    BadGeometry{"NegativeNodeIndex", 4, true, 1, {0, -7, 2, 3}, {4}, "cell 0 has node index -7"}),
  [](const ::testing::TestParamInfo<BadGeometry>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Data sets, notification, copies and dumps

TEST(PbIndexedMesh3D, ANewGeometryNotifiesAndDropsTheSetsItWouldOverrun)
{
  // The per-node set needs 9 values and the per-cell set 2. Cutting the cells to one removes the
  // second set only; cutting the nodes to 8 then removes the first.
  const Mixed m = hexahedronAndPyramid();
  auto mesh = m.make(TRUE);
  const std::vector<float> perCell{1, 2};
  mesh->addValuesSet(0, m.x.data(), SbString("x"));
  mesh->addValuesSet(1, perCell.data(), PbMesh::PER_CELL, SbString("cells"));
  Connected kit(*mesh);
  mesh->setGeometry(m.numNodes(), m.x.data(), m.y.data(), m.z.data(), 1, m.index.data(), m.type.data());
  ASSERT_FALSE(kit.types().empty());
  EXPECT_EQ(kit.types().back(), PbBase::MESH_GEOMETRY_CHANGED);
  EXPECT_EQ(mesh->getNumValuesSet(), 1);
  // Valid with 8 nodes because the remaining hexahedron uses nodes 0 to 7; the apex is no longer
  // referenced.
  mesh->setGeometry(8, m.x.data(), m.y.data(), m.z.data(), 1, m.index.data(), m.type.data());
  EXPECT_EQ(mesh->getNumValuesSet(), 0);
}

// The search before the change matters: it makes the mesh prepare for searching the old geometry,
// so stale data would show up as a hit at the old place.
TEST(PbIndexedMesh3D, ANewGeometryIsSearchedWithAnUpdatedOctree)
{
  Mixed m = twoWedges();
  auto mesh = m.make(TRUE);
  SbVec3f pcoord;
  ASSERT_NE(mesh->findContainingCell(SbVec3f(0.7f, 0.3f, 0.5f), 0, pcoord), nullptr);
  for (float& z : m.z)
    z += 5;
  // Moves the cube to z from 5 to 6. The old point must now miss, and the same point raised by 5
  // must land in wedge 0, which covers x greater than y.
  mesh->setGeometry(m.numNodes(), m.x.data(), m.y.data(), m.z.data(), m.numCells(), m.index.data(), m.type.data());
  EXPECT_EQ(mesh->findContainingCell(SbVec3f(0.7f, 0.3f, 0.5f), 0, pcoord), nullptr);
  const PbCell* cell = mesh->findContainingCell(SbVec3f(0.7f, 0.3f, 5.5f), 0, pcoord);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getIndex(), 0);
}

TEST(PbIndexedMesh3D, CopiesDuplicateOrShareByTheCopyFlag)
{
  const Mixed m = hexahedronAndPyramid();
  for (int copyMode : {TRUE, FALSE}) {
    auto source = m.make(copyMode);
    PbArrayOfInt cells;
    // Asks for owners first, so that the source already has its lists when it is copied.
    source->getNodeOwnerCellsInd(4, cells);
    PbIndexedMesh3D copy(*source);
    // Created in copying mode; the checks below expect it to take over the mode of its source.
    PbIndexedMesh3D assigned(TRUE);
    assigned = *source;
    for (PbIndexedMesh3D* target : {&copy, &assigned}) {
      int numNodes, numCells;
      const float *x, *y, *z;
      const int *index, *type;
      target->getGeometry(numNodes, x, y, z, numCells, index, type);
      EXPECT_EQ(index == m.index.data(), !copyMode) << "copy mode " << copyMode;
      EXPECT_EQ(z == m.z.data(), !copyMode);
      EXPECT_EQ(std::vector<int>(type, type + 2), m.type);
      target->getNodeOwnerCellsInd(4, cells);
      EXPECT_EQ(toVector(cells), (std::vector<int>{0, 1}));
      EXPECT_EQ(skinQuadrangles(*target).size(), 5u);
    }
    // The copy has to work without its source. In sharing mode its arrays are those of m, which is
    // still alive.
    source.reset();
    EXPECT_EQ(copy.getCell(1)->getNodeIndex(4), 8);
  }
}

// Gives the assignment test message recording without a parameter table.
class IndexedMesh3DMessages : public MessageCapture {};

TEST_F(IndexedMesh3DMessages, AssignmentBetweenMixedAndHexahedronMeshes)
{
  std::vector<float> x, y, z;
  unitCube(x, y, z);
  const int hexahedron[] = {0, 1, 2, 3, 4, 5, 6, 7};
  PbHexahedronMesh3D hexahedra(8, x.data(), y.data(), z.data(), 1, hexahedron, TRUE);

  // A mixed mesh takes the hexahedra, with their node counts.
  PbIndexedMesh3D mixed(TRUE);
  // The hexahedron mesh was built without node counts. The mixed mesh must have them afterwards,
  // one 8 per cell, because it finds its cells by adding them up.
  mixed = hexahedra;
  int numNodes, numCells;
  const float *cx, *cy, *cz;
  const int *index, *type;
  mixed.getGeometry(numNodes, cx, cy, cz, numCells, index, type);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type[0], 8);
  EXPECT_FLOAT_EQ(mixed.getVolume(), 1.0f);

  // A hexahedron mesh refuses a mixed one.
  const Mixed wedges = twoWedges();
  auto other = wedges.make(TRUE);
  // A hexahedron mesh is also a PbIndexedMesh3D, so the compiler accepts a mixed source through
  // this reference. The refusal happens at run time: a message is posted and the one hexahedron
  // stays.
  PbIndexedMesh3D& base = hexahedra;
  base = *other;
  EXPECT_EQ(hexahedra.getNumCells(), 1);
  EXPECT_TRUE(contains("a mesh of 8-node cells cannot take cells of mixed node counts"));
}

// Two wedges need 2 type entries and 12 indices, and a copying mesh allocates twice that, 4 and
// 24. A sharing mesh allocates none and prints zero capacities.
TEST(PbIndexedMesh3D, PrintsItsArraysAndCapacities)
{
  const Mixed m = twoWedges();
  auto mesh = m.make(TRUE);
  std::string text = printedText(*mesh);
  EXPECT_TRUE(hasLine(text, "PbMesh:: m_numMeshCells = 2\n"));
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh3D:: allocElem = 4\n"));
  EXPECT_TRUE(hasLine(text, "), 6 6 \n"));
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh3D:: allocElemIndex = 24\n"));
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh3D:: elemIndexSize = 12\n"));
  EXPECT_TRUE(hasLine(text, "), 0 1 2 4 5 6 0 2 3 4 6 7 \n"));

  text = printedText(*m.make(FALSE));
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh3D:: allocElem = 0\n"));
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh3D:: allocElemIndex = 0\n"));

  text = printedText(PbIndexedMesh3D(TRUE));
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh3D:: elemType = NULL\n"));
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh3D:: elem index = NULL\n"));
  EXPECT_TRUE(PbIndexedMesh3D(TRUE).isEmpty());
}

} // namespace
