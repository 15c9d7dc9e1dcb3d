/*
 * Checks a 2D mesh of cells with mixed node counts against small hand-made geometries whose
 * results can be worked out on paper. Many tests pass the arrays of House to a mesh through
 * makeHouse, in copying or in sharing mode, and compare what the mesh returns with those same
 * arrays. setGeometry is the central call: queries after it show whether cached boxes, orientation
 * flags, owner lists and data sets follow the new cells. Refused input runs as a table of cases,
 * each tried on a filled mesh and on a constructor. In sharing mode the mesh reads the caller's
 * arrays, which therefore have to outlive it.
 */
#include <gtest/gtest.h>

#include "../attributes/NotificationRecorder.h"
#include "MessageCapture.h"
#include "UnstructuredTestMeshes.h"

#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbIndexedMesh2D.h>
#include <Tessaro/mesh/PbTriangleMesh2D.h>

#include <Inventor/fields/SoMFVec3f.h>

#include <climits>

namespace {

// A 2 x 1 quadrangle (cell 0), a triangle roof on its top edge (cell 1) and a pentagon on its
// right edge (cell 2):
//
//          4
//        /   .
//       3-----2--7
//       |     |   .
//       |     |    6
//       0-----1--5/
struct House {
  std::vector<float> x{0, 2, 2, 0, 1, 3, 4, 3};
  std::vector<float> y{0, 0, 1, 1, 2, 0, 0.5f, 1};
  // Node indices of all cells, one cell after the other without separators. A cell starts where
  // the node counts before it end: cell 1 at offset 4, cell 2 at 4 + 3 = 7, and the 12 entries are
  // 4 + 3 + 5.
  std::vector<int> index{0, 1, 2, 3, 3, 2, 4, 1, 5, 6, 7, 2};
  std::vector<int> type{4, 3, 5};
  int numNodes() const { return int(x.size()); }
  int numCells() const { return int(type.size()); }
};

// The caller owns the returned mesh. With copyMode FALSE it points into the vectors of h, so h
// must live longer than the mesh and its vectors must not be resized meanwhile.
PbIndexedMesh2D* makeHouse(const House& h, int copyMode)
{
  return new PbIndexedMesh2D(h.numNodes(), h.x.data(), h.y.data(), h.numCells(), h.index.data(), h.type.data(),
                             copyMode);
}

// Returns the owner cells as a vector so that a test can compare them with a literal list; a node
// without owners gives an empty one.
std::vector<int> owners(const PbMesh& mesh, int node)
{
  PbArrayOfInt cells;
  mesh.getNodeOwnerCellsInd(node, cells);
  return toVector(cells);
}

// Address and content are compared separately: the contents must match in both modes, while the
// address matches the caller's array only when the mesh shares it.
TEST(PbIndexedMesh2D, KeepsOrCopiesTheArraysByItsCopyFlag)
{
  const House h;
  for (int copyMode : {TRUE, FALSE}) {
    std::unique_ptr<PbIndexedMesh2D> mesh(makeHouse(h, copyMode));
    int numNodes, numCells;
    const float *x, *y, *z;
    const int *index, *type;
    mesh->getGeometry(numNodes, x, y, z, numCells, index, type);
    EXPECT_EQ(numNodes, 8);
    EXPECT_EQ(numCells, 3);
    // makeHouse uses the constructor without z values, and the mesh reports their absence as a
    // null pointer.
    EXPECT_EQ(z, nullptr);
    // The right side is true for FALSE, so one line expects the same address when sharing and a
    // different one when copying.
    EXPECT_EQ(x == h.x.data(), !copyMode) << "copy mode " << copyMode;
    EXPECT_EQ(index == h.index.data(), !copyMode) << "copy mode " << copyMode;
    EXPECT_EQ(std::vector<int>(index, index + 12), h.index);
    EXPECT_EQ(std::vector<int>(type, type + 3), h.type);
    EXPECT_EQ(std::vector<float>(y, y + 8), h.y);
  }
}

// Separates what getCell hands out from what the mesh still knows about a cell. A caller has to
// expect null for an index inside the valid range too, not only for -1 or 3.
TEST(PbIndexedMesh2D, CellsOfThreeAndFourNodesAreHandedOutOthersAreNot)
{
  const House h;
  std::unique_ptr<PbIndexedMesh2D> mesh(makeHouse(h, TRUE));
  const PbCell* quadrangle = mesh->getCell(0);
  ASSERT_NE(quadrangle, nullptr);
  EXPECT_EQ(quadrangle->getNumNodes(), 4);
  EXPECT_EQ(quadrangle->getNodeIndex(2), 2);
  const PbCell* triangle = mesh->getCell(1);
  ASSERT_NE(triangle, nullptr);
  EXPECT_EQ(triangle->getNumNodes(), 3);
  // The triangle lists nodes 3, 2, 4, so its local node 2 is mesh node 4. Reading from a wrong
  // start offset would show here.
  EXPECT_EQ(triangle->getNodeIndex(2), 4);
  EXPECT_EQ(triangle->getIndex(), 1);
  EXPECT_EQ(mesh->getCell(2), nullptr) << "pentagon";
  EXPECT_EQ(mesh->getCell(-1), nullptr);
  EXPECT_EQ(mesh->getCell(3), nullptr);
  // The pentagon still has owner lists and a place in the limits.
  EXPECT_EQ(owners(*mesh, 6), std::vector<int>{2});
  // Node 2 is the corner where all three cells meet; the owners come in rising cell order.
  EXPECT_EQ(owners(*mesh, 2), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(owners(*mesh, 8), std::vector<int>{});
  EXPECT_EQ(owners(*mesh, -1), std::vector<int>{});
  // The quadrangle gives 2 * 1 = 2 and the roof 2 * 1 / 2 = 1.
  EXPECT_FLOAT_EQ(mesh->getArea(), 3.0f) << "the quadrangle and the triangle; the pentagon counts nothing";
}

// An edge belongs to the limit when a single cell uses it. Edges 1-2 and 2-3 are each shared by
// two cells and drop out, which leaves eight edges.
TEST(PbIndexedMesh2D, LimitIsOneClosedLineFromTheSmallestNode)
{
  const House h;
  std::unique_ptr<PbIndexedMesh2D> mesh(makeHouse(h, TRUE));
  PbArrayOfInt nodes, sizes;
  mesh->getLimitIndices(nodes, sizes);
  // The line starts at node 0 and runs counter-clockwise around the outline, through the
  // pentagon's nodes 5, 6, 7 and over the roof's tip 4. Node 0 is not repeated at the end.
  EXPECT_EQ(toVector(nodes), (std::vector<int>{0, 1, 5, 6, 7, 2, 4, 3}));
  // One entry per closed line, holding its node count; this outline is a single piece.
  EXPECT_EQ(toVector(sizes), std::vector<int>{8});
}

TEST(PbIndexedMesh2D, LocatesPointsInItsTrianglesAndQuadranglesOnly)
{
  const House h;
  std::unique_ptr<PbIndexedMesh2D> mesh(makeHouse(h, TRUE));
  struct Row {
    const char* name;
    SbVec3f point;
    // Expected cell index, with -1 standing for a null result.
    int cell;
  };
  const Row rows[] = {
    {"in the quadrangle", SbVec3f(1, 0.5f, 0), 0},
    {"in the roof", SbVec3f(1, 1.5f, 0), 1},
    {"in the pentagon", SbVec3f(3, 0.5f, 0), -1},
    {"outside", SbVec3f(-1, -1, 0), -1},
  };
  for (const Row& row : rows) {
    SbVec3f pcoord;
    const PbCell* cell = mesh->findContainingCell(row.point, 0, pcoord);
    // The null test comes first because a point that is in no cell handed out by the mesh yields
    // no object to ask for an index.
    EXPECT_EQ(cell ? cell->getIndex() : -1, row.cell) << row.name;
  }
  // The linear search does not skip the hint: the hint cell itself is found.
  SbVec3f pcoord;
  const PbCell* hint = mesh->getCell(0);
  const PbCell* cell = mesh->findContainingCell(SbVec3f(1, 0.5f, 0), 0, pcoord, hint);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getIndex(), 0);
}

// The three nodes lie on the line y = x, so the triangle has no area. The search point is exactly
// its middle node, and still no cell may be returned.
TEST(PbIndexedMesh2D, CollinearTriangleIsNotHandedOut)
{
  const float x[] = {0, 1, 2}, y[] = {0, 1, 2};
  const int index[] = {0, 1, 2}, type[] = {3};
  PbIndexedMesh2D mesh(3, x, y, 1, index, type, TRUE);
  EXPECT_EQ(mesh.getCell(0), nullptr);
  SbVec3f pcoord;
  EXPECT_EQ(mesh.findContainingCell(SbVec3f(1, 1, 0), 0.1f, pcoord), nullptr);
}

// Boxes are ranked by volume. With z = 0.1 * n the quadrangle gets 2 * 1 * 0.3 = 0.6, the roof 2 *
// 1 * 0.2 = 0.4 and the pentagon, with nodes 1 to 7, 2 * 1 * 0.6 = 1.2.
TEST(PbIndexedMesh2D, CellBoxesCoverEveryCellAndFollowTheGeometry)
{
  House h;
  std::vector<float> z;
  // Gives each node its own height; without it the boxes would be flat, their volumes zero and the
  // ranking meaningless.
  for (int n = 0; n < h.numNodes(); ++n)
    z.push_back(0.1f * float(n));
  PbIndexedMesh2D mesh(h.numNodes(), h.x.data(), h.y.data(), z.data(), h.numCells(), h.index.data(), h.type.data(),
                       TRUE);
  // Starting at -2, which is no cell index, makes an output that was never written fail the
  // comparisons.
  int smallest = -2, biggest = -2;
  mesh.getSmallestCellBox(smallest);
  const SbBox3f box = mesh.getBiggestCellBox(biggest);
  EXPECT_EQ(smallest, 1) << "the roof";
  EXPECT_EQ(biggest, 2) << "the pentagon, although getCell does not hand it out";
  EXPECT_NEAR(box.getVolume(), 2 * 1 * 0.6f, 1e-5f);

  // A new geometry drops the cached boxes: with a steep roof, the roof is the biggest.
  h.y[4] = 20;
  // The mesh holds copies, so the edit of h.y reaches it only through this call. The roof then
  // spans y from 1 to 20, and its volume becomes 2 * 19 * 0.2 = 7.6.
  mesh.setGeometry(h.numNodes(), h.x.data(), h.y.data(), z.data(), h.numCells(), h.index.data(), h.type.data());
  mesh.getBiggestCellBox(biggest);
  EXPECT_EQ(biggest, 1);
}

// Without z values each box has volume zero. The tie goes to the first cell in both searches, so
// neither index is left unset.
TEST(PbIndexedMesh2D, FlatMeshReportsCellZeroAsSmallestAndBiggest)
{
  const House h;
  std::unique_ptr<PbIndexedMesh2D> mesh(makeHouse(h, TRUE));
  int smallest = -2, biggest = -2;
  mesh->getSmallestCellBox(smallest);
  mesh->getBiggestCellBox(biggest);
  EXPECT_EQ(smallest, 0);
  EXPECT_EQ(biggest, 0);
}

// The flag of a cell depends on the turn its nodes make in the x-y plane. Nodes 0, 1, 2 at (0,0),
// (1,0), (0,1) turn counter-clockwise and give 1; the order 0, 2, 1 gives 0.
TEST(PbIndexedMesh2D, OrientationFlagsMarkCounterClockwiseCells)
{
  // Cells of one and two nodes get flag 0 and do not put the walk out of step.
  const float x[] = {0, 1, 0}, y[] = {0, 0, 1};
  // Split by the counts 1, 2, 3, 3 this reads {0}, {0, 1}, {0, 2, 1}, {0, 1, 2}, with cells
  // starting at offsets 0, 1, 3 and 6.
  const int index[] = {0, 0, 1, 0, 2, 1, 0, 1, 2};
  const int type[] = {1, 2, 3, 3};
  PbIndexedMesh2D mesh(3, x, y, 4, index, type, TRUE);
  // No flags exist until a mode is set, so callers must check for null before indexing them.
  EXPECT_EQ(mesh.getOrientFlags(), nullptr);
  mesh.setElemOrientation(PbIndexedMesh2D::COUNTER_CLOCKWISE);
  EXPECT_EQ(mesh.getElemOrientation(), PbIndexedMesh2D::COUNTER_CLOCKWISE);
  ASSERT_NE(mesh.getOrientFlags(), nullptr);
  EXPECT_EQ(std::vector<int>(mesh.getOrientFlags(), mesh.getOrientFlags() + 4), (std::vector<int>{0, 0, 0, 1}));

  // Mode 0 keeps the flags; a new geometry recomputes them while a mode is set.
  mesh.setElemOrientation(PbIndexedMesh2D::NO_ORIENTATION);
  ASSERT_NE(mesh.getOrientFlags(), nullptr);
  mesh.setElemOrientation(PbIndexedMesh2D::COUNTER_CLOCKWISE);
  // Clockwise, while the cell that had index 0 before was a single node. The flag array now
  // describes one cell.
  const int reversed[] = {0, 2, 1};
  const int triangle[] = {3};
  mesh.setGeometry(3, x, y, 1, reversed, triangle);
  EXPECT_EQ(mesh.getOrientFlags()[0], 0);
}

// Node coordinates are assembled from the x and y arrays plus a z that the caller may supply per
// call.
TEST(PbIndexedMesh2D, NodeCoordinatesCarryTheGivenZ)
{
  const House h;
  std::unique_ptr<PbIndexedMesh2D> mesh(makeHouse(h, TRUE));
  EXPECT_EQ(mesh->getNodeCoord(4), SbVec3f(1, 2, 0));
  SoMFVec3f coords;
  // A null z array means height 0 for all nodes; otherwise the array is read per node and needs as
  // many entries as there are nodes, here 8.
  mesh->getNodesCoord(nullptr, coords);
  ASSERT_EQ(coords.getNum(), 8);
  EXPECT_EQ(coords[6], SbVec3f(4, 0.5f, 0));
  std::vector<float> lift(8, 5.0f);
  mesh->getNodesCoord(lift.data(), coords);
  EXPECT_EQ(coords[6], SbVec3f(4, 0.5f, 5));
  EXPECT_FALSE(mesh->isEmpty());
  const int none[] = {0};
  // Zero cells is a valid geometry, unlike a negative count, and it is accepted with the eight
  // nodes kept.
  mesh->setGeometry(h.numNodes(), h.x.data(), h.y.data(), 0, none, none);
  EXPECT_TRUE(mesh->isEmpty()) << "nodes but no cell";
}

// ---------------------------------------------------------------------------------------------
// Refused geometries

struct BadGeometry {
  // Doubles as the suffix of the generated test name, so it may hold only letters and digits or
  // underscores and must be unique in the table.
  const char* name;
  int numNodes;
  // False passes a null x array while y stays valid, to reach the check of a single coordinate
  // array.
  bool withX;
  int numCells;
  std::vector<int> index;
  std::vector<int> type;
  bool withType;
  // A part of the expected message, enough to tell which check refused the input and for which
  // cell.
  const char* message;
};

// Joins the message recording, which offers messages and contains to the test body, with the table
// row as parameter.
class RefusedGeometry : public MessageCapture, public ::testing::WithParamInterface<BadGeometry> {};

// The printed text serves as a snapshot of the mesh, so a partly applied geometry would show as a
// difference without comparing members one by one.
TEST_P(RefusedGeometry, LeavesTheMeshAsItWasAndSaysWhy)
{
  const BadGeometry& bad = GetParam();
  const House h;
  std::unique_ptr<PbIndexedMesh2D> mesh(makeHouse(h, TRUE));
  // Gives the mesh a data set, so that a refused geometry that dropped sets anyway would change
  // the printed text.
  mesh->addValuesSet(0, h.x.data(), SbString("x"));
  const std::string before = printedText(*mesh);
  // Connected after the set is added, so what it records comes from setGeometry alone.
  Connected kit(*mesh);

  // At least one entry, also for a count of -1, which would turn into a huge size when converted
  // to size_t.
  std::vector<float> coords(size_t(std::max(bad.numNodes, 1)), 0.5f);
  mesh->setGeometry(bad.numNodes, bad.withX ? coords.data() : nullptr, coords.data(), bad.numCells, bad.index.data(),
                    bad.withType ? bad.type.data() : nullptr);

  EXPECT_EQ(printedText(*mesh), before);
  EXPECT_TRUE(kit.types().empty()) << "no notification";
  EXPECT_TRUE(contains(bad.message)) << (messages.empty() ? "no message" : messages[0].text);

  // A constructor given the same builds an empty mesh.
  messages.clear();
  // The messages were cleared just before, so the one expected below has to come from this
  // constructor.
  PbIndexedMesh2D built(bad.numNodes, bad.withX ? coords.data() : nullptr, coords.data(), bad.numCells,
                        bad.index.data(), bad.withType ? bad.type.data() : nullptr, TRUE);
  EXPECT_EQ(built.getNumNodes(), 0);
  EXPECT_EQ(built.getNumCells(), 0);
  EXPECT_TRUE(contains(bad.message));
}

// Rows with two cells put the fault in a chosen cell, to check that the message names the right
// one. In the last row the node counts add up to INT_MAX + 2, which an int cannot hold, so the sum
// itself must be refused.
INSTANTIATE_TEST_SUITE_P(
  Cases, RefusedGeometry,
  ::testing::Values(
    BadGeometry{"NegativeNodeCount", -1, true, 0, {0}, {0}, true, "node count -1"},
    BadGeometry{"NegativeCellCount", 3, true, -2, {0}, {0}, true, "cell count -2"},
    BadGeometry{"MissingCoordinates", 3, false, 1, {0, 1, 2}, {3}, true, "without coordinate array 0"},
    BadGeometry{"MissingNodeCounts", 3, true, 1, {0, 1, 2}, {}, false, "without their node counts"},
    BadGeometry{"CellOfNoNode", 3, true, 2, {0, 1, 2}, {3, 0}, true, "cell 1 has 0 nodes"},
    BadGeometry{"NegativeNodeCountOfACell", 3, true, 2, {0, 1, 2}, {-4, 3}, true, "cell 0 has -4 nodes"},
    BadGeometry{"NegativeNodeIndex", 3, true, 2, {0, 1, 2, 0, -1, 2}, {3, 3}, true, "cell 1 has node index -1"},
    BadGeometry{"NodeIndexPastTheNodes",
                3,
                true,
                2,
                {0, 1, 2, 2, 1, 3},
                {3, 3},
                true,
                "cell 1 has node index 3; must be in 0..2"},
    BadGeometry{"NodeCountsPastTheIntRange", 3, true, 2, {0, 1, 2}, {INT_MAX, 2}, true, "node indices"}),
  [](const ::testing::TestParamInfo<BadGeometry>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Data sets and notification

TEST(PbIndexedMesh2D, ANewGeometryDropsOnlyTheSetsItWouldOverrun)
{
  const House h;
  for (int copyMode : {TRUE, FALSE}) {
    std::unique_ptr<PbIndexedMesh2D> mesh(makeHouse(h, copyMode));
    // One value for each of the three cells; the strings below have one for each of the eight
    // nodes.
    const std::vector<float> perCell{1, 2, 3};
    const std::vector<SbString> strings(8, SbString("s"));
    mesh->addValuesSet(0, h.x.data(), SbString("per node"));
    mesh->addValuesSet(1, perCell.data(), PbMesh::PER_CELL, SbString("per cell"));
    mesh->addStringsSet(0, strings.data(), SbString("labels"));

    // Same nodes, same cells: everything stays.
    mesh->setGeometry(h.numNodes(), h.x.data(), h.y.data(), h.numCells(), h.index.data(), h.type.data());
    EXPECT_EQ(mesh->getNumValuesSet(), 2);
    // Same nodes, fewer cells: the per-cell set goes.
    mesh->setGeometry(h.numNodes(), h.x.data(), h.y.data(), 2, h.index.data(), h.type.data());
    EXPECT_EQ(mesh->getNumValuesSet(), 1) << "copy mode " << copyMode;
    EXPECT_NE(mesh->getValuesSet(0), nullptr);
    EXPECT_EQ(mesh->getNumStringsSet(), 1);
    // Fewer nodes: every set goes.
    mesh->setGeometry(3, h.x.data(), h.y.data(), 0, h.index.data(), h.type.data());
    // Going from 8 nodes to 3 removes the per-node values and the labels, which had survived the
    // change of the cell count.
    EXPECT_EQ(mesh->getNumValuesSet(), 0);
    EXPECT_EQ(mesh->getNumStringsSet(), 0);
  }
}

// Listeners that react to the geometry change must find the mesh complete, so it has to be the
// last notification and arrive after the new counts are in place.
TEST(PbIndexedMesh2D, ANewGeometryNotifiesTheGeometryChangeLast)
{
  const House h;
  std::unique_ptr<PbIndexedMesh2D> mesh(makeHouse(h, TRUE));
  Connected kit(*mesh);
  int cellsSeen = -1;
  // Reads the mesh from inside the notification. Each call overwrites the value, so what remains
  // is the state seen at the last one.
  kit->onChange = [&](PbBase* obj) { cellsSeen = static_cast<PbMesh*>(obj)->getNumCells(); };
  mesh->setGeometry(h.numNodes(), h.x.data(), h.y.data(), 2, h.index.data(), h.type.data());
  ASSERT_FALSE(kit.types().empty());
  EXPECT_EQ(kit.types().back(), PbBase::MESH_GEOMETRY_CHANGED);
  EXPECT_EQ(cellsSeen, 2);
  // Only the pentagon used node 6, and the new geometry keeps just the first two cells.
  EXPECT_EQ(owners(*mesh, 6), std::vector<int>{}) << "owner lists rebuilt";
}

// ---------------------------------------------------------------------------------------------
// Storage

TEST(PbIndexedMesh2D, CopyModeGrowsItsArraysAndNeverShrinksThem)
{
  // Capacities are read from the printed text. The first geometry needs 3 cells and 12 indices,
  // and the arrays are allocated for twice that, 6 and 24.
  const House h;
  std::unique_ptr<PbIndexedMesh2D> mesh(makeHouse(h, TRUE));
  std::string text = printedText(*mesh);
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh2D:: allocElem = 6\n"));
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh2D:: allocElemIndex = 24\n"));
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh2D:: elemIndexSize = 12\n"));

  // Fewer cells: the arrays stay as they are.
  mesh->setGeometry(h.numNodes(), h.x.data(), h.y.data(), 1, h.index.data(), h.type.data());
  text = printedText(*mesh);
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh2D:: allocElemIndex = 24\n"));
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh2D:: elemIndexSize = 4\n"));

  // More than they hold: twice what is needed.
  std::vector<int> index, type;
  // Ten quadrangles need 10 type entries and 40 indices, more than the capacities 6 and 24, so
  // both arrays must grow, to 20 and 80.
  for (int i = 0; i < 10; ++i) {
    index.insert(index.end(), {0, 1, 2, 3});
    type.push_back(4);
  }
  mesh->setGeometry(h.numNodes(), h.x.data(), h.y.data(), 10, index.data(), type.data());
  text = printedText(*mesh);
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh2D:: allocElem = 20\n"));
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh2D:: allocElemIndex = 80\n"));
  EXPECT_EQ(mesh->getCell(9)->getNodeIndex(3), 3);
}

// Source and destination are the same memory here. In copying mode setGeometry must not release or
// overwrite its arrays before it has read the input.
TEST(PbIndexedMesh2D, TakesBackItsOwnArrays)
{
  // The arrays handed out by getGeometry, handed back to setGeometry.
  const House h;
  for (int copyMode : {TRUE, FALSE}) {
    std::unique_ptr<PbIndexedMesh2D> mesh(makeHouse(h, copyMode));
    int numNodes, numCells;
    const float *x, *y;
    const int *index, *type;
    mesh->getGeometry(numNodes, x, y, numCells, index, type);
    mesh->setGeometry(numNodes, x, y, numCells, index, type);
    // Asks again because the pointers from the first call need not be valid after setGeometry.
    mesh->getGeometry(numNodes, x, y, numCells, index, type);
    EXPECT_EQ(std::vector<int>(index, index + 12), h.index);
    EXPECT_EQ(std::vector<float>(x, x + 8), h.x);
  }
}

// Copy constructor and assignment must agree. Shared are at most the geometry arrays; orientation
// flags and cell objects belong to each mesh in both modes.
TEST(PbIndexedMesh2D, CopiesDuplicateOrShareByTheCopyFlag)
{
  const House h;
  for (int copyMode : {TRUE, FALSE}) {
    std::unique_ptr<PbIndexedMesh2D> source(makeHouse(h, copyMode));
    source->setElemOrientation(PbIndexedMesh2D::COUNTER_CLOCKWISE);
    PbIndexedMesh2D copy(*source);
    // Starts in copying mode on purpose: after the assignment it must follow the flag of its
    // source, which the address checks show for FALSE.
    PbIndexedMesh2D assigned(TRUE);
    assigned = *source;
    for (const PbIndexedMesh2D* target : {&copy, &assigned}) {
      int numNodes, numCells;
      const float *x, *y, *sx, *sy;
      const int *index, *type, *sindex, *stype;
      target->getGeometry(numNodes, x, y, numCells, index, type);
      source->getGeometry(numNodes, sx, sy, numCells, sindex, stype);
      EXPECT_EQ(index == sindex, !copyMode) << "copy mode " << copyMode;
      EXPECT_EQ(x == sx, !copyMode);
      EXPECT_EQ(std::vector<int>(index, index + 12), h.index);
      EXPECT_EQ(owners(*target, 2), (std::vector<int>{0, 1, 2}));
      ASSERT_NE(target->getOrientFlags(), nullptr);
      EXPECT_NE(target->getOrientFlags(), source->getOrientFlags());
      ASSERT_NE(target->getCell(1), nullptr);
      EXPECT_NE(target->getCell(1), source->getCell(1)) << "own cell objects";
    }
    // The arrays of h are still alive here, so the copy stays usable in sharing mode too.
    source.reset();
    EXPECT_EQ(copy.getCell(0)->getNodeIndex(1), 1) << "the copy outlives its source";
  }
}

// The triangle mesh is built without node counts, since each cell has three. The mixed mesh needs
// them to find where a cell starts, so the assignment has to provide the list {3, 3}.
TEST(PbIndexedMesh2D, TakesTheCellsOfATriangleMesh)
{
  const float x[] = {0, 1, 1, 0}, y[] = {0, 0, 1, 1};
  const int triangles[] = {0, 1, 2, 0, 2, 3};
  PbTriangleMesh2D triangleMesh(4, x, y, 2, triangles, FALSE);
  PbIndexedMesh2D mixed(FALSE);
  mixed = triangleMesh;
  int numNodes, numCells;
  const float *cx, *cy;
  const int *index, *type;
  mixed.getGeometry(numNodes, cx, cy, numCells, index, type);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(std::vector<int>(type, type + 2), (std::vector<int>{3, 3}));
  ASSERT_NE(mixed.getCell(1), nullptr);
  EXPECT_EQ(mixed.getCell(1)->getNodeIndex(2), 3);
  // Adding cells of other node counts to the mixed copy works as for any mixed mesh.
  const int index2[] = {0, 1, 2, 3};
  const int type2[] = {4};
  mixed.setGeometry(4, x, y, 1, index2, type2);
  EXPECT_EQ(mixed.getCell(0)->getNumNodes(), 4);
}

// Printed addresses change from run to run, so the expected array lines begin after the closing
// bracket of the address.
TEST(PbIndexedMesh2D, PrintsItsArrays)
{
  const House h;
  std::unique_ptr<PbIndexedMesh2D> mesh(makeHouse(h, FALSE));
  const std::string text = printedText(*mesh);
  EXPECT_TRUE(hasLine(text, "PbMesh:: isDataDuplicate = FALSE\n"));
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh2D:: m_numMeshCells = 3\n"));
  // Zero because a sharing mesh allocates no cell arrays of its own.
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh2D:: allocElem = 0\n"));
  EXPECT_TRUE(hasLine(text, "), 4 3 5 \n"));
  EXPECT_TRUE(hasLine(text, "), 0 1 2 3 3 2 4 1 5 6 7 2 \n"));
  EXPECT_TRUE(hasLine(text, "PbIndexedMesh2D:: xNodes = (adress "));
  EXPECT_TRUE(hasLine(text, "), 0.000000 2.000000 2.000000 0.000000 1.000000 3.000000 4.000000 3.000000 \n"));

  // An empty mesh has no arrays to walk, and the dump must say NULL instead of reading them.
  const std::string empty = printedText(PbIndexedMesh2D(TRUE));
  EXPECT_TRUE(hasLine(empty, "PbIndexedMesh2D:: elemType = NULL\n"));
  EXPECT_TRUE(hasLine(empty, "PbIndexedMesh2D:: elem index = NULL\n"));
}

} // namespace
