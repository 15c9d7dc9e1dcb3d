// What the four 2D grid classes share through PbGrid2D: index arithmetic, owners and neighbours,
// the boundary loop, geometry changes with their checks, cell boxes, copies.

#include <gtest/gtest.h>

#include "../attributes/NotificationRecorder.h"
#include "GridTestSupport.h"
#include "MessageCapture.h"

#include <Inventor/SbString.h>
#include <Inventor/fields/SoMFVec3f.h>

#include <type_traits>

namespace {

// Per class: how to make a grid and the arrays PbGrid2D::setGeometry takes for it.
struct CartesianTraits {
  using Grid = PbCartesianGrid2D;
  // Tells whether getCell returns cell objects for the class. Tests branch on it at run time, so
  // both branches must compile for all four classes.
  static constexpr bool hasCells = true;
  static std::unique_ptr<PbGrid2D> make(int nx, int ny, int dup = TRUE) { return makeCartesian2D(nx, ny, dup); }
  static void arrays(int nx, int ny, std::vector<float>& x, std::vector<float>& y)
  {
    // One x and one y per node, in node order: for 3 x 4, node 7 gets column 7 / 4 = 1 and row 7 %
    // 4 = 3.
    x.assign(size_t(nx) * ny, 0.0f);
    y.assign(size_t(nx) * ny, 0.0f);
    for (int n = 0; n < nx * ny; ++n) {
      x[n] = float(n / ny);
      y[n] = float(n % ny);
    }
  }
};

// One x per column and one y per row, nx + ny values in all. The even spacing of 1 lets the same
// arrays describe a uniform grid too.
struct AxesArrays {
  static void arrays(int nx, int ny, std::vector<float>& x, std::vector<float>& y)
  {
    x.clear();
    y.clear();
    for (int i = 0; i < nx; ++i)
      x.push_back(float(i));
    for (int j = 0; j < ny; ++j)
      y.push_back(float(j));
  }
};

struct ParalTraits : AxesArrays {
  using Grid = PbParalCartesianGrid2D;
  static constexpr bool hasCells = true;
  static std::unique_ptr<PbGrid2D> make(int nx, int ny, int dup = TRUE) { return makeParal2D(nx, ny, dup); }
};

struct RegularTraits : AxesArrays {
  using Grid = PbRegularCartesianGrid2D;
  static constexpr bool hasCells = true;
  static std::unique_ptr<PbGrid2D> make(int nx, int ny, int dup = TRUE) { return makeRegular2D(nx, ny, dup); }
};

struct PolarTraits : AxesArrays {
  using Grid = PbPolarGrid2D;
  // The polar grid still answers cell counts, cell indices and neighbour queries like the others;
  // only getCell returns null.
  static constexpr bool hasCells = false;
  static std::unique_ptr<PbGrid2D> make(int nx, int ny, int dup = TRUE) { return makePolar2D(nx, ny, dup); }
};

// MessageCapture supplies the messages list that the refusal tests read. Inside a typed test the
// fixture depends on the type parameter, so inherited members need this-> to be found.
template <typename Traits>
class Grid2DTest : public MessageCapture {
};

using GridKinds = ::testing::Types<CartesianTraits, ParalTraits, RegularTraits, PolarTraits>;
TYPED_TEST_SUITE(Grid2DTest, GridKinds);

TYPED_TEST(Grid2DTest, CountsFollowTheDimensions)
{
  struct Row {
    int nx, ny, nodes, cells;
  };
  // A grid has (nx - 1) * (ny - 1) cells, 2 * 3 = 6 for 3 x 4. The 0 x 0 row guards that formula,
  // which would otherwise give (-1) * (-1) = 1 cell.
  for (const Row& row : {Row{1, 5, 5, 0}, Row{5, 1, 5, 0}, Row{0, 0, 0, 0}, Row{2, 2, 4, 1}, Row{3, 4, 12, 6}}) {
    auto grid = TypeParam::make(row.nx, row.ny);
    SCOPED_TRACE(testing::Message() << row.nx << " x " << row.ny);
    EXPECT_EQ(grid->getNumNodes(), row.nodes);
    EXPECT_EQ(grid->getNumCells(), row.cells);
    int nx, ny;
    grid->getDim(nx, ny);
    EXPECT_EQ(nx, row.nx);
    EXPECT_EQ(ny, row.ny);
  }
}

TYPED_TEST(Grid2DTest, IndicesConvertBothWays)
{
  auto grid = TypeParam::make(3, 4);
  int i, j;
  // Cells are numbered like nodes but with one row fewer per column: cell 4 is 1 * 3 + 1, while
  // node 7 is 1 * 4 + 3.
  grid->getCellIndices(4, i, j);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(j, 1);
  grid->getNodeIndices(7, i, j);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(j, 3);
  // The first bad index past the end equals the count, 6 cells or 12 nodes. The -1 in i is the
  // sign to test for.
  for (int bad : {-1, 6}) {
    grid->getCellIndices(bad, i, j);
    EXPECT_EQ(i, -1) << "cell " << bad;
  }
  for (int bad : {-1, 12}) {
    grid->getNodeIndices(bad, i, j);
    EXPECT_EQ(i, -1) << "node " << bad;
    EXPECT_EQ(grid->getNodeCoord(bad), SbVec3f(0, 0, 0)) << "node " << bad;
  }
  // Column 3 does not exist in a grid three nodes wide. The origin returned is also a real
  // position, so it does not identify an error by itself.
  EXPECT_EQ(grid->getNodeCoord(3, 0), SbVec3f(0, 0, 0));
  EXPECT_EQ(grid->getNodeCoord(1, 2), grid->getNodeCoord(6));

  const PbCell* cell = grid->getCell(4);
  if (TypeParam::hasCells) {
    // Corners run around the cell, not in index order: (1, 1), (2, 1), (2, 2), (1, 2) are nodes 5,
    // 9, 10 and 6.
    EXPECT_EQ(cellNodes(cell), (std::vector<int>{5, 9, 10, 6}));
    EXPECT_EQ(cell->getIndex(), 4);
  } else {
    EXPECT_EQ(cell, nullptr);
  }
  EXPECT_EQ(grid->getCell(-1), nullptr);
  EXPECT_EQ(grid->getCell(6), nullptr);
}

TYPED_TEST(Grid2DTest, OwnerCellsOfNodes)
{
  auto grid = TypeParam::make(3, 4); // cells 2 x 3
  struct Row {
    int node;
    std::vector<int> cells;
  };
  // The order of the owners is part of the check. For node 1 at (0, 1) the cells at i-1 fall away,
  // which leaves (0, 1) = 1 and then (0, 0) = 0.
  const Row rows[] = {
    {0, {0}},          // corner
    {11, {5}},         // far corner (2, 3): cell (1, 2)
    {1, {1, 0}},       // first column
    {5, {4, 1, 0, 3}}, // inner (1, 1): (i, j), (i-1, j), (i-1, j-1), (i, j-1)
    {-1, {}},          {12, {}},
  };
  PbArrayOfInt cells;
  for (const Row& row : rows) {
    cells.add(99); // replaced, not appended to
    grid->getNodeOwnerCellsInd(row.node, cells);
    EXPECT_EQ(toVector(cells), row.cells) << "node " << row.node;
  }
}

TYPED_TEST(Grid2DTest, AdjacentCells)
{
  auto grid = TypeParam::make(4, 4); // cells 3 x 3, cell 4 in the middle
  PbArrayOfInt cells;
  grid->getAdjacentCellsIndByFacet(4, cells);
  // Facet neighbours come as i-1, i+1, j-1, j+1, which for cell 4 at (1, 1) is 1, 7, 3, 5. At a
  // border the missing ones are skipped, so cell 0 has just 3 and 1.
  EXPECT_EQ(toVector(cells), (std::vector<int>{1, 7, 3, 5}));
  grid->getAdjacentCellsIndByNode(4, cells);
  // Neighbours by node include the diagonal ones, come in ascending order and leave out the cell
  // itself.
  EXPECT_EQ(toVector(cells), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8}));
  grid->getAdjacentCellsIndByFacet(0, cells);
  EXPECT_EQ(toVector(cells), (std::vector<int>{3, 1}));
  grid->getAdjacentCellsIndByNode(0, cells);
  EXPECT_EQ(toVector(cells), (std::vector<int>{1, 3, 4}));
  // The array still holds the three neighbours of cell 0 here, so a count of 0 shows that a bad
  // index empties it.
  for (int bad : {-1, 9}) {
    grid->getAdjacentCellsIndByFacet(bad, cells);
    EXPECT_EQ(cells.getNum(), 0) << bad;
    grid->getAdjacentCellsIndByNode(bad, cells);
    EXPECT_EQ(cells.getNum(), 0) << bad;
  }
}

TYPED_TEST(Grid2DTest, BoundaryLoop)
{
  struct Row {
    int nx, ny;
    std::vector<int> sizes, nodes;
  };
  // The loop runs up the first column, along the last row, down the last column and back along the
  // first row, without repeating its first node. Its length is 2 * (nx + ny) - 4, so 8 for 3 x 3.
  const Row rows[] = {
    {3, 3, {8}, {0, 1, 2, 5, 8, 7, 6, 3}},
    {2, 3, {6}, {0, 1, 2, 5, 4, 3}},
    {2, 2, {4}, {0, 1, 3, 2}},
    {1, 5, {}, {}}, // one node wide: no inside, no loop
    {0, 0, {}, {}},
  };
  for (const Row& row : rows) {
    auto grid = TypeParam::make(row.nx, row.ny);
    PbArrayOfInt nodes, sizes;
    // Leftover entries show that both arrays are replaced, even when there is no loop to report.
    nodes.add(7);
    sizes.add(7);
    grid->getLimitIndices(nodes, sizes);
    EXPECT_EQ(toVector(sizes), row.sizes) << row.nx << " x " << row.ny;
    EXPECT_EQ(toVector(nodes), row.nodes) << row.nx << " x " << row.ny;
  }
}

TYPED_TEST(Grid2DTest, NewGeometryDropsTheSetsThatNoLongerFit)
{
  struct Row {
    const char* name;
    int fromX, fromY, toX, toY;
    bool perNodeKept, perCellKept, othersKept;
  };
  // Whether a set fits is decided by its count, not by the dimensions. Going from 2 x 6 to 3 x 4
  // keeps 12 nodes but turns 5 cells into 6, so only the per-cell values are dropped. Going to 4 x
  // 4 changes both counts and drops everything.
  const Row rows[] = {
    {"same counts", 3, 4, 3, 4, true, true, true},
    {"same nodes, more cells", 2, 6, 3, 4, true, false, true},
    {"more nodes", 3, 4, 4, 4, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto grid = TypeParam::make(row.fromX, row.fromY);
    const std::vector<float> perNode(grid->getNumNodes(), 1.0f);
    const std::vector<float> perCell(grid->getNumCells(), 2.0f);
    const std::vector<SbString> strings(grid->getNumNodes(), SbString("s"));
    const std::vector<SbVec3f> vectors(grid->getNumNodes(), SbVec3f(1, 0, 0));
    grid->addValuesSet(0, perNode.data(), SbString("node"));
    grid->addValuesSet(1, perCell.data(), PbMesh::PER_CELL, SbString("cell"));
    grid->addStringsSet(0, strings.data(), SbString("strings"));
    grid->addVecsSet(0, vectors.data(), SbString("vectors"));

    // Connected after the sets are added, so that adding them leaves no entries in the record.
    Connected recorder(*grid);
    std::vector<float> x, y;
    TypeParam::arrays(row.toX, row.toY, x, y);
    grid->setGeometry(row.toX, row.toY, x.data(), y.data());
    EXPECT_EQ(grid->getNumNodes(), row.toX * row.toY);
    EXPECT_EQ(grid->getValuesSet(0) != nullptr, row.perNodeKept);
    EXPECT_EQ(grid->getValuesSet(1) != nullptr, row.perCellKept);
    EXPECT_EQ(grid->getStringsSet(0) != nullptr, row.othersKept);
    EXPECT_EQ(grid->getVecsSet(0) != nullptr, row.othersKept);
    ASSERT_FALSE(recorder.types().empty());
    // The geometry notification comes last; the test leaves open what may precede it.
    EXPECT_EQ(recorder.types().back(), PbBase::MESH_GEOMETRY_CHANGED);
  }
}

TYPED_TEST(Grid2DTest, RefusedGeometryLeavesTheGridAsItWas)
{
  struct Row {
    const char* name;
    int nx, ny;
    bool withX, withY;
  };
  // 70000 * 70000 is 4.9 billion, beyond a 32-bit int. Such counts must be refused before they are
  // used to read the coordinate arrays, which hold values for just 3 x 3 nodes here.
  const Row rows[] = {
    {"negative numX", -2, 3, true, true},
    {"negative numY", 3, -1, true, true},
    {"node count beyond int", 70000, 70000, true, true},
    {"no x", 3, 3, false, true},
    {"no y", 3, 3, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto grid = TypeParam::make(3, 4);
    const std::vector<float> values(12, 5.0f);
    grid->addValuesSet(3, values.data(), SbString("v"));
    // Taken before the refused call, so that the coordinates can be compared as well as the
    // counts.
    const SbBox3f box = box3(*grid);
    Connected recorder(*grid);
    this->messages.clear();

    std::vector<float> x, y;
    TypeParam::arrays(3, 3, x, y); // long enough for the arrays that are read before the refusal
    grid->setGeometry(row.nx, row.ny, row.withX ? x.data() : nullptr, row.withY ? y.data() : nullptr);

    EXPECT_EQ(grid->getNumNodes(), 12);
    EXPECT_EQ(grid->getNumCells(), 6);
    EXPECT_EQ(box3(*grid), box);
    EXPECT_NE(grid->getValuesSet(3), nullptr);
    // A refusal sends no notification, so listeners do not rebuild for a grid that has not
    // changed.
    EXPECT_TRUE(recorder.types().empty());
    EXPECT_TRUE(this->contains("PbGrid2D::setGeometry"));
  }
}

TYPED_TEST(Grid2DTest, MessagesNameTheRefusedCounts)
{
  std::vector<float> x, y;
  TypeParam::arrays(3, 3, x, y);
  auto grid = TypeParam::make(3, 3);
  grid->setGeometry(-2, 3, x.data(), y.data());
  // Exactly one message per refusal, with the counts as the caller gave them.
  ASSERT_EQ(this->messages.size(), 1u);
  EXPECT_NE(this->messages[0].text.find("-2 x 3"), std::string::npos) << this->messages[0].text;

  // A constructor given such counts builds an empty grid, and says why.
  this->messages.clear();
  auto refused = TypeParam::make(-2, 3);
  EXPECT_EQ(refused->getNumNodes(), 0);
  ASSERT_EQ(this->messages.size(), 1u);
  EXPECT_NE(this->messages[0].text.find("-2 x 3"), std::string::npos) << this->messages[0].text;
}

TYPED_TEST(Grid2DTest, EmptyGeometryIsAccepted)
{
  auto grid = TypeParam::make(3, 4);
  // Null arrays are accepted here because there is nothing to read; with 3 x 3 nodes the same
  // nulls are refused.
  grid->setGeometry(0, 0, nullptr, nullptr);
  EXPECT_EQ(grid->getNumNodes(), 0);
  EXPECT_EQ(grid->getNumCells(), 0);
  EXPECT_TRUE(grid->isEmpty());
  EXPECT_TRUE(grid->getBoundingBox().isEmpty());
  EXPECT_TRUE(this->messages.empty());
  SbVec3f pcoord;
  EXPECT_EQ(grid->findContainingCell(SbVec3f(0, 0, 0), 0.0f, pcoord), nullptr);
  // Starts at 7 so that the -1 for a grid without cells must have been written by the call.
  int index = 7;
  grid->getSmallestCellBox(index);
  EXPECT_EQ(index, -1);
}

TYPED_TEST(Grid2DTest, FlatCellsAllHaveBoxVolumeZero)
{
  auto grid = TypeParam::make(3, 4);
  // With z equal everywhere each box has volume 0, so all cells tie and the first, cell 0, is
  // reported as both smallest and biggest. A flat box is still not an empty one.
  int smallest = -1, biggest = -1;
  grid->getSmallestCellBox(smallest);
  const SbBox3f box = grid->getBiggestCellBox(biggest);
  EXPECT_EQ(smallest, 0);
  EXPECT_EQ(biggest, 0);
  EXPECT_FALSE(box.isEmpty());
}

TYPED_TEST(Grid2DTest, CopiesTakeTheCopyFlag)
{
  // Copy mode: the copy owns its geometry and is not affected by the source's later changes.
  auto source = TypeParam::make(3, 4, TRUE);
  const SbVec3f node5 = source->getNodeCoord(5);
  // make returns the base class, so the cast is needed to reach the copy constructor of the
  // concrete grid.
  typename TypeParam::Grid copy(static_cast<const typename TypeParam::Grid&>(*source));
  std::vector<float> x, y;
  TypeParam::arrays(2, 2, x, y);
  // Shrinking the source to 4 nodes would show up in the copy if the two shared their coordinates
  // or cells.
  source->setGeometry(2, 2, x.data(), y.data());
  EXPECT_EQ(copy.getNumNodes(), 12);
  EXPECT_EQ(copy.getNodeCoord(5), node5);
  const std::vector<int> expected = TypeParam::hasCells ? std::vector<int>{5, 9, 10, 6} : std::vector<int>{};
  EXPECT_EQ(cellNodes(copy.getCell(4)), expected);

  // Pointer mode: the copy shares the caller's arrays.
  TypeParam::arrays(3, 4, x, y);
  // With FALSE the grids refer to x and y directly, so these vectors must outlive both grids and
  // must not be resized while the grids use them.
  typename TypeParam::Grid shared(FALSE);
  shared.setGeometry(3, 4, x.data(), y.data());
  typename TypeParam::Grid assigned(FALSE);
  assigned = shared;
  int nx, ny;
  const float *ax, *ay, *bx, *by;
  shared.getGeometry(nx, ny, ax, ay);
  assigned.getGeometry(nx, ny, bx, by);
  EXPECT_EQ(nx, 3);
  EXPECT_EQ(ny, 4);
  // A uniform grid hands back its extents instead of the caller's arrays: bx[1] is 2, the last
  // column's x, where x[1] is 1. Comparing addresses would therefore fail for it.
  if (std::is_same<TypeParam, RegularTraits>::value) {
    EXPECT_EQ(bx[1], 2.0f) << "the extent pair of a uniform grid";
  } else {
    EXPECT_EQ(ax, x.data());
    EXPECT_EQ(bx, x.data());
    EXPECT_EQ(by, y.data());
  }
}

TYPED_TEST(Grid2DTest, ZCoordinatesLiftTheNodes)
{
  auto grid = TypeParam::make(2, 3);
  std::vector<float> x, y;
  TypeParam::arrays(2, 3, x, y);
  // Each height equals its node number, so a wrong index shows directly: node 4 is column 1, row
  // 1, as 1 * 3 + 1 = 4.
  const float z[6] = {0, 1, 2, 3, 4, 5};
  grid->setGeometry(2, 3, x.data(), y.data(), z);
  EXPECT_EQ(grid->getNodeCoord(4)[2], 4.0f);
  EXPECT_EQ(grid->getNodeCoord(1, 1)[2], 4.0f);
  EXPECT_EQ(box3(*grid).getMax()[2], 5.0f);
  int nx, ny;
  const float *gx, *gy, *gz;
  grid->getGeometry(nx, ny, gx, gy, gz);
  ASSERT_NE(gz, nullptr);
  EXPECT_EQ(gz[5], 5.0f);

  SoMFVec3f coords;
  // The z argument replaces the grid's own heights: null gives 0 here, although the grid holds z
  // values at this point.
  grid->getNodesCoord(nullptr, coords);
  ASSERT_EQ(coords.getNum(), 6);
  EXPECT_EQ(coords[5][2], 0.0f) << "null z gives 0";
  grid->getNodesCoord(z, coords);
  EXPECT_EQ(coords[5][2], 5.0f);
  EXPECT_EQ(coords[5], grid->getNodeCoord(5));

  // Leaving out z discards the earlier heights; they are not carried over, even though the
  // dimensions stay the same.
  grid->setGeometry(2, 3, x.data(), y.data());
  EXPECT_EQ(grid->getZcoord(), nullptr);
  EXPECT_EQ(grid->getNodeCoord(4)[2], 0.0f);
}

TYPED_TEST(Grid2DTest, PrintShowsTheDimensions)
{
  auto grid = TypeParam::make(3, 4);
  const std::string text = printedText(*grid);
  // The newline belongs to the search text, so that a longer number starting with 12 would not
  // match.
  EXPECT_NE(text.find("PbMesh:: numMeshNodes = 12\n"), std::string::npos) << text;
  EXPECT_NE(text.find("PbGrid2D:: numX,numY 3 4\n"), std::string::npos) << text;
}

TYPED_TEST(Grid2DTest, EqualityIsNeverTrue)
{
  auto grid = TypeParam::make(2, 2);
  // The cast selects the comparison of the concrete class. Even a grid compared with itself gives
  // 0, so the operator cannot be used to detect identity.
  const auto& g = static_cast<const typename TypeParam::Grid&>(*grid);
  EXPECT_EQ(g == g, 0);
}

} // namespace
