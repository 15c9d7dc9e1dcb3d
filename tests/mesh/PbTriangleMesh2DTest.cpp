#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "UnstructuredTestMeshes.h"

#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbTriangleMesh2D.h>

#include <memory>

namespace {

// The unit square cut into four triangles around its centre, node 4:
//
//   3-----2      cells 0 (0,1,4), 1 (1,2,4), 2 (2,3,4), 3 (3,0,4)
//   | \ / |
//   |  4  |
//   | / \ |
//   0-----1
struct Fan {
  std::vector<float> x{0, 1, 1, 0, 0.5f};
  std::vector<float> y{0, 0, 1, 1, 0.5f};
  std::vector<int> triangles{0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
};

std::unique_ptr<PbTriangleMesh2D> makeFan(int copyMode)
{
  static const Fan f; // outlives the meshes that keep its arrays
  return std::make_unique<PbTriangleMesh2D>(5, f.x.data(), f.y.data(), 4, f.triangles.data(), copyMode);
}

// The triangles as sorted index triples, sorted: the orientation of computed triangles is open.
std::vector<std::vector<int>> sortedTriangles(const PbTriangleMesh2D& mesh)
{
  int numNodes, numCells;
  const float *x, *y;
  const int* index;
  mesh.getGeometry(numNodes, x, y, numCells, index);
  std::vector<std::vector<int>> triangles;
  for (int i = 0; i < numCells; ++i) {
    std::vector<int> t(index + 3 * i, index + 3 * i + 3);
    std::sort(t.begin(), t.end());
    triangles.push_back(t);
  }
  std::sort(triangles.begin(), triangles.end());
  return triangles;
}

const std::vector<std::vector<int>> c_fanTriangles{{0, 1, 4}, {0, 3, 4}, {1, 2, 4}, {2, 3, 4}};

TEST(PbTriangleMesh2D, RowTablePointsIntoTheIndexArray)
{
  for (int copyMode : {TRUE, FALSE}) {
    auto mesh = makeFan(copyMode);
    int numNodes, numCells;
    const float *x, *y;
    const int* flat;
    const int* const* rows;
    mesh->getGeometry(numNodes, x, y, numCells, flat);
    mesh->getGeometry(numNodes, x, y, numCells, rows);
    ASSERT_NE(rows, nullptr);
    for (int i = 0; i < numCells; ++i)
      EXPECT_EQ(rows[i], flat + 3 * i);
    // The node-count form of the base class: no node counts.
    const int* type = &numNodes;
    mesh->PbIndexedMesh2D::getGeometry(numNodes, x, y, numCells, flat, type);
    EXPECT_EQ(type, nullptr);
  }
  PbTriangleMesh2D empty(TRUE);
  int numNodes, numCells;
  const float *x, *y;
  const int* flat = &numNodes;
  const int* const* rows = &flat;
  empty.getGeometry(numNodes, x, y, numCells, flat);
  empty.getGeometry(numNodes, x, y, numCells, rows);
  EXPECT_EQ(flat, nullptr);
  EXPECT_EQ(rows, nullptr);
}

TEST(PbTriangleMesh2D, CellsAndPointLocation)
{
  auto mesh = makeFan(TRUE);
  struct Row {
    const char* name;
    SbVec3f point;
    int cell;
  };
  const Row rows[] = {
    {"bottom", SbVec3f(0.5f, 0.1f, 0), 0}, {"right", SbVec3f(0.9f, 0.5f, 0), 1}, {"top", SbVec3f(0.5f, 0.9f, 0), 2},
    {"left", SbVec3f(0.1f, 0.5f, 0), 3},   {"outside", SbVec3f(2, 2, 0), -1},
  };
  for (const Row& row : rows) {
    SbVec3f pcoord;
    const PbCell* cell = mesh->findContainingCell(row.point, 0, pcoord);
    EXPECT_EQ(cell ? cell->getIndex() : -1, row.cell) << row.name;
  }
  EXPECT_FLOAT_EQ(mesh->getArea(), 1.0f);
  EXPECT_EQ(mesh->getCell(4), nullptr);
  EXPECT_EQ(mesh->getCell(-1), nullptr);
}

TEST(PbTriangleMesh2D, CellsCarryTheZOfTheNodes)
{
  const Fan f;
  const float z[] = {0, 0, 0, 0, 2};
  PbTriangleMesh2D mesh(5, f.x.data(), f.y.data(), z, 4, f.triangles.data(), TRUE);
  const PbCell* cell = mesh.getCell(1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getNodeCoord(2), SbVec3f(0.5f, 0.5f, 2));
  EXPECT_EQ(mesh.getBoundingBox().getSize()[0], 1.0f);
  EXPECT_EQ(static_cast<const PbMesh&>(mesh).getBoundingBox().getMax()[2], 2.0f);
}

TEST(PbTriangleMesh2D, DegenerateTriangleIsHandedOutButHoldsNoPoint)
{
  const float x[] = {0, 1, 2}, y[] = {0, 1, 2};
  const int triangle[] = {0, 1, 2};
  PbTriangleMesh2D mesh(3, x, y, 1, triangle, TRUE);
  const PbCell* cell = mesh.getCell(0);
  ASSERT_NE(cell, nullptr);
  SbVec3f pcoord;
  EXPECT_EQ(cell->locatePoint(SbVec3f(1, 1, 0), 0.1f, pcoord), 0);
  EXPECT_EQ(mesh.findContainingCell(SbVec3f(1, 1, 0), 0.1f, pcoord), nullptr);
}

TEST(PbTriangleMesh2D, OwnersOfSeveralNodes)
{
  auto mesh = makeFan(TRUE);
  struct Row {
    const char* name;
    std::vector<int> nodes;
    std::vector<int> cells;
  };
  const Row rows[] = {
    {"no node", {}, {}},
    {"centre", {4}, {0, 1, 2, 3}},
    {"inner edge", {4, 1}, {0, 1}},
    {"boundary edge", {0, 1}, {0}},
    {"a whole triangle", {2, 4, 3}, {2}},
    {"nodes of no common triangle", {0, 2}, {}},
    {"node out of range", {7}, {}},
  };
  for (const Row& row : rows) {
    PbArrayOfInt cells = toArray({99});
    mesh->getNodesOwnerCellsInd(toArray(row.nodes), cells);
    EXPECT_EQ(toVector(cells), row.cells) << row.name;
  }
}

TEST(PbTriangleMesh2D, AdjacentCellAroundTurnsAroundTheFirstNode)
{
  auto mesh = makeFan(TRUE);
  PbArrayOfInt edge = toArray({4, 0});
  std::vector<int> visited{0};
  int cell = 0;
  for (int step = 0; step < 4; ++step) {
    cell = mesh->getAdjacentCellAround(cell, edge);
    visited.push_back(cell);
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 0}));

  // At the boundary: -1, with the second node of the edge moved on.
  edge = toArray({0, 4});
  EXPECT_EQ(mesh->getAdjacentCellAround(0, edge), -1);
  EXPECT_EQ(toVector(edge), (std::vector<int>{0, 1}));

  PbArrayOfInt tooShort = toArray({0});
  EXPECT_EQ(mesh->getAdjacentCellAround(0, tooShort), -1);
  EXPECT_EQ(mesh->getAdjacentCellAround(9, edge), -1);
}

TEST(PbTriangleMesh2D, OneLimitFollowsTheBoundaryFromTheNode)
{
  const Fan f;
  std::vector<float> x = f.x, y = f.y;
  x.push_back(5); // node 5, in no triangle
  y.push_back(5);
  PbTriangleMesh2D mesh(6, x.data(), y.data(), 4, f.triangles.data(), TRUE);
  struct Row {
    const char* name;
    int node;
    std::vector<int> limit;
  };
  const Row rows[] = {
    {"corner 0", 0, {0, 3, 2, 1}},
    {"corner 2", 2, {2, 3, 0, 1}},
    {"interior node", 4, {}},
    {"node of no cell leaves the list", 5, {42}},
    {"node out of range leaves the list", 9, {42}},
  };
  for (const Row& row : rows) {
    PbArrayOfInt limit = toArray({42});
    mesh.getOneLimit(row.node, limit);
    EXPECT_EQ(toVector(limit), row.limit) << row.name;
  }
}

TEST(PbTriangleMesh2D, OneLimitStopsOnAMeshThatIsNotManifold)
{
  // Cells 1 and 2 are the same triangle: turning around node 0 would go from one to the other
  // forever.
  const float x[] = {0, 1, 0, -1, -1, 0};
  const float y[] = {0, 0, 1, 0, -1, -1};
  const int triangles[] = {0, 1, 2, 0, 4, 5, 0, 4, 5, 0, 2, 4};
  PbTriangleMesh2D mesh(6, x, y, 4, triangles, TRUE);
  PbArrayOfInt limit = toArray({42});
  mesh.getOneLimit(0, limit);
  EXPECT_EQ(toVector(limit), std::vector<int>{});
}

TEST(PbTriangleMesh2D, LimitOfTwoTrianglesSharingAnEdge)
{
  const float x[] = {0, 1, 1, 0}, y[] = {0, 0, 1, 1};
  const int triangles[] = {2, 0, 1, 0, 2, 3};
  PbTriangleMesh2D mesh(4, x, y, 2, triangles, TRUE);
  PbArrayOfInt nodes, sizes;
  mesh.getLimitIndices(nodes, sizes);
  EXPECT_EQ(toVector(nodes), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(toVector(sizes), std::vector<int>{4});
}

// ---------------------------------------------------------------------------------------------
// Triangles from scattered points

TEST(PbTriangleMesh2D, TrianglesFromScatteredPoints)
{
  const Fan f;
  for (int copyMode : {TRUE, FALSE}) {
    PbTriangleMesh2D mesh(copyMode);
    mesh.setGeometry(5, f.x.data(), f.y.data());
    EXPECT_EQ(mesh.getNumCells(), 4);
    EXPECT_EQ(sortedTriangles(mesh), c_fanTriangles);
    const std::string text = printedText(mesh);
    EXPECT_TRUE(hasLine(text, "PbTriangleMesh2D:: m_isVoronoiGeometry = TRUE\n"));
    EXPECT_TRUE(hasLine(text, "PbIndexedMesh2D:: allocElemIndex = 12\n")) << "copy mode " << copyMode;
    EXPECT_TRUE(hasLine(text, "PbIndexedMesh2D:: allocElem = 8\n"));
    PbArrayOfInt cells;
    mesh.getNodeOwnerCellsInd(4, cells);
    EXPECT_EQ(cells.getNum(), 4);
  }
}

TEST(PbTriangleMesh2D, ScatteredPointsWithoutTrianglesGiveAnEmptyMesh)
{
  struct Row {
    const char* name;
    std::vector<float> x, y;
  };
  const Row rows[] = {
    {"collinear", {0, 1, 2, 3}, {0, 1, 2, 3}},
    {"two points", {0, 1}, {0, 1}},
    {"one point three times", {1, 1, 1}, {2, 2, 2}},
    {"no point", {}, {}},
  };
  for (const Row& row : rows) {
    auto mesh = makeFan(TRUE);
    mesh->setGeometry(int(row.x.size()), row.x.data(), row.y.data());
    EXPECT_EQ(mesh->getNumCells(), 0) << row.name;
    EXPECT_EQ(mesh->getNumNodes(), int(row.x.size())) << row.name;
    EXPECT_TRUE(mesh->isEmpty()) << row.name;
    EXPECT_EQ(mesh->getCell(0), nullptr) << row.name;
  }
}

TEST(PbTriangleMesh2D, CopiesOfComputedTrianglesOwnTheirIndices)
{
  const Fan f;
  for (int copyMode : {TRUE, FALSE}) {
    auto source = std::make_unique<PbTriangleMesh2D>(copyMode);
    source->setGeometry(5, f.x.data(), f.y.data());
    PbTriangleMesh2D copy(*source);
    PbTriangleMesh2D assigned(copyMode);
    assigned = *source;
    source.reset();
    EXPECT_EQ(sortedTriangles(copy), c_fanTriangles) << "copy mode " << copyMode;
    EXPECT_EQ(sortedTriangles(assigned), c_fanTriangles) << "copy mode " << copyMode;
    EXPECT_TRUE(hasLine(printedText(copy), "m_isVoronoiGeometry = TRUE"));
  }
}

TEST(PbTriangleMesh2D, GivenTrianglesReplaceComputedOnes)
{
  const Fan f;
  for (int copyMode : {TRUE, FALSE}) {
    PbTriangleMesh2D mesh(copyMode);
    mesh.setGeometry(5, f.x.data(), f.y.data());
    // The computed array handed back, then the caller's own triangles.
    int numNodes, numCells;
    const float *x, *y;
    const int* computed;
    mesh.getGeometry(numNodes, x, y, numCells, computed);
    mesh.setGeometry(numNodes, x, y, numCells, computed);
    EXPECT_EQ(sortedTriangles(mesh), c_fanTriangles);
    mesh.setGeometry(5, f.x.data(), f.y.data(), 4, f.triangles.data());
    const int* given;
    mesh.getGeometry(numNodes, x, y, numCells, given);
    EXPECT_EQ(given == f.triangles.data(), !copyMode);
    EXPECT_EQ(std::vector<int>(given, given + 12), f.triangles);
    EXPECT_TRUE(hasLine(printedText(mesh), "m_isVoronoiGeometry = FALSE"));
  }
}

// ---------------------------------------------------------------------------------------------
// Geometry through the base class

class TriangleMeshMessages : public MessageCapture {};

TEST_F(TriangleMeshMessages, TheMixedFormTakesTrianglesOnly)
{
  auto mesh = makeFan(TRUE);
  PbIndexedMesh2D& base = *mesh;
  const Fan f;
  const std::vector<int> threes(4, 3);
  base.setGeometry(5, f.x.data(), f.y.data(), 2, f.triangles.data() + 6, threes.data());
  EXPECT_EQ(mesh->getNumCells(), 2);
  EXPECT_EQ(mesh->getCell(1)->getNodeIndex(0), 3);
  EXPECT_TRUE(messages.empty());

  const int mixed[] = {3, 4};
  base.setGeometry(5, f.x.data(), f.y.data(), 2, f.triangles.data(), mixed);
  EXPECT_EQ(mesh->getNumCells(), 2);
  EXPECT_EQ(mesh->getCell(1)->getNodeIndex(0), 3) << "unchanged";
  EXPECT_TRUE(contains("cell 1 has 4 nodes; must be 3"));

  messages.clear();
  PbIndexedMesh2D other(TRUE);
  base = other;
  EXPECT_EQ(mesh->getNumCells(), 2) << "a mixed mesh is not taken";
  EXPECT_TRUE(contains("PbIndexedMesh2D::operator="));
}

// A node index outside the nodes is refused in both modes: the mesh keeps its triangles, a
// constructor builds an empty mesh.
TEST_F(TriangleMeshMessages, RefusesNodeIndicesOutOfRange)
{
  struct Row {
    const char* name;
    std::vector<int> triangles;
    const char* message;
  };
  const Row rows[] = {
    {"past the nodes", {0, 1, 4, 1, 2, 5}, "cell 1 has node index 5; must be in 0..4"},
    {"negative", {0, -1, 4}, "cell 0 has node index -1; must be in 0..4"},
  };
  const Fan f;
  for (int copyMode : {TRUE, FALSE})
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (copyMode ? ", copy mode" : ", pointer mode"));
      messages.clear();
      auto mesh = makeFan(copyMode);
      mesh->setGeometry(5, f.x.data(), f.y.data(), int(row.triangles.size() / 3), row.triangles.data());
      EXPECT_TRUE(contains(row.message));
      EXPECT_EQ(sortedTriangles(*mesh), c_fanTriangles) << "unchanged";

      messages.clear();
      PbTriangleMesh2D built(5, f.x.data(), f.y.data(), int(row.triangles.size() / 3), row.triangles.data(), copyMode);
      EXPECT_TRUE(contains(row.message));
      EXPECT_EQ(built.getNumCells(), 0);
      EXPECT_TRUE(built.isEmpty());
    }
}

TEST(PbTriangleMesh2D, CopyModeTakesNewIndicesForTheSameCellCount)
{
  const Fan f;
  auto mesh = makeFan(TRUE);
  std::vector<int> other = f.triangles;
  std::reverse(other.begin(), other.end());
  mesh->setGeometry(5, f.x.data(), f.y.data(), 4, other.data());
  EXPECT_EQ(mesh->getCell(0)->getNodeIndex(0), 4);
  EXPECT_EQ(mesh->getCell(3)->getNodeIndex(2), 0);
}

TEST(PbTriangleMesh2D, PrintsItsTriangles)
{
  auto mesh = makeFan(FALSE);
  const std::string text = printedText(*mesh);
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh2D:: elemType = NULL\n"));
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh2D:: allocElemIndex = 0\n"));
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh2D:: allocElem = 8\n"));
  EXPECT_TRUE(hasLine(text, "PbTriangleMesh2D:: m_isVoronoiGeometry = FALSE\n"));
  EXPECT_TRUE(hasLine(text, "PbTriangleMesh2D:: triangleIndex = (adress "));
  EXPECT_TRUE(hasLine(text, "PbTriangleMesh2D:: triangleIndex[3] = 3 0 4\n"));
  EXPECT_TRUE(hasLine(printedText(PbTriangleMesh2D(TRUE)), "PbTriangleMesh2D:: triangleIndex = NULL\n"));
}

} // namespace
