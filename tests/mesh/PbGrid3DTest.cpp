// What the three 3D grid classes share through PbGrid3D: index arithmetic, owners and
// neighbours, geometry changes with their checks and cache invalidation, copies.

#include <gtest/gtest.h>

#include "../attributes/NotificationRecorder.h"
#include "GridTestSupport.h"
#include "MessageCapture.h"

#include <algorithm>
#include <cmath>

namespace {

// Per class: how to make a grid and the arrays PbGrid3D::setGeometry takes for it (unit steps
// from `origin` along each axis).
struct CartesianTraits {
  using Grid = PbCartesianGrid3D;
  // Tells the tests what updateSkin should leave in the skin data: with true, one quadrangle per
  // outer cell face; with false, 0 quadrangles, although evaluateSkinFacesNum still returns the
  // full count.
  static constexpr bool fillsSkin = true;
  static std::unique_ptr<PbGrid3D> make(int nx, int ny, int nz, int dup = TRUE)
  {
    return makeCartesian3D(nx, ny, nz, dup);
  }
  // Each array gets one entry per node, nx * ny * nz in all. The loops run k fastest to match the
  // node index (i * ny + j) * nz + k: for 2 x 3 x 4 nodes from origin 0, entry 23 holds (1, 2, 3).
  // Another loop order would put the nodes in the wrong places.
  static void arrays(int nx, int ny, int nz, float origin, std::vector<float> a[3])
  {
    // Tests refill the same vectors for a second geometry; without the clear, push_back would
    // leave the old values in front of the new ones.
    for (int c = 0; c < 3; ++c)
      a[c].clear();
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < ny; ++j)
        for (int k = 0; k < nz; ++k) {
          a[0].push_back(origin + i);
          a[1].push_back(origin + j);
          a[2].push_back(origin + k);
        }
  }
};

// One array per axis, so the lengths are nx, ny and nz rather than the node count: 2 x 3 x 4 from
// origin 0 gives {0, 1}, {0, 1, 2} and {0, 1, 2, 3}.
struct AxesArrays {
  static void arrays(int nx, int ny, int nz, float origin, std::vector<float> a[3])
  {
    const int counts[3] = {nx, ny, nz};
    for (int c = 0; c < 3; ++c) {
      a[c].clear();
      for (int i = 0; i < counts[c]; ++i)
        a[c].push_back(origin + i);
    }
  }
};

struct ParalTraits : AxesArrays {
  using Grid = PbParalCartesianGrid3D;
  static constexpr bool fillsSkin = true;
  static std::unique_ptr<PbGrid3D> make(int nx, int ny, int nz, int dup = TRUE) { return makeParal3D(nx, ny, nz, dup); }
};

struct RegularTraits : AxesArrays {
  using Grid = PbRegularCartesianGrid3D;
  static constexpr bool fillsSkin = false; // its skin builder works from the extents
  static std::unique_ptr<PbGrid3D> make(int nx, int ny, int nz, int dup = TRUE)
  {
    return makeRegular3D(nx, ny, nz, dup);
  }
};

// The base supplies the captured messages. Because the fixture is a template, tests have to reach
// them as this->messages and this->contains; the bare names would not compile.
template <typename Traits>
class Grid3DTest : public MessageCapture {
};

using GridKinds = ::testing::Types<CartesianTraits, ParalTraits, RegularTraits>;
TYPED_TEST_SUITE(Grid3DTest, GridKinds);

TYPED_TEST(Grid3DTest, CountsFollowTheDimensions)
{
  struct Row {
    int nx, ny, nz, nodes, cells, skinFaces;
  };
  // Cells are (nx - 1)(ny - 1)(nz - 1) and skin faces twice the sum of the pairwise products of
  // the cell counts. 2 x 3 x 4 nodes make 1 x 2 x 3 cells: 6 cells and 2 * (2 + 6 + 3) = 22 faces.
  // The 1 x 3 x 3 row has nodes but no thickness along x, hence neither cells nor skin.
  const Row rows[] = {
    {2, 2, 2, 8, 1, 6}, {0, 0, 0, 0, 0, 0}, {1, 3, 3, 9, 0, 0}, {2, 3, 4, 24, 6, 22}, {3, 4, 5, 60, 24, 52},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.nx << " x " << row.ny << " x " << row.nz);
    auto grid = TypeParam::make(row.nx, row.ny, row.nz);
    EXPECT_EQ(grid->getNumNodes(), row.nodes);
    EXPECT_EQ(grid->getNumCells(), row.cells);
    EXPECT_EQ(grid->evaluateSkinFacesNum(), row.skinFaces);
    grid->updateSkin();
    EXPECT_EQ(grid->getSkinData().getNumFace4p(), TypeParam::fillsSkin ? row.skinFaces : 0);
    EXPECT_EQ(grid->getSkinData().getNumFace3p(), 0);
  }
}

TYPED_TEST(Grid3DTest, IndicesConvertBothWays)
{
  auto grid = TypeParam::make(2, 3, 4);
  int i, j, k;
  // Nodes count k fastest: 23 = (1 * 3 + 2) * 4 + 3. Cells use the same rule on their own 1 x 2 x
  // 3 counts, so cell 5 = (0 * 2 + 1) * 3 + 2.
  grid->getNodeIndices(23, i, j, k);
  EXPECT_EQ((std::vector<int>{i, j, k}), (std::vector<int>{1, 2, 3}));
  grid->getCellIndices(5, i, j, k);
  EXPECT_EQ((std::vector<int>{i, j, k}), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(grid->getNodeCoord(23), grid->getNodeCoord(1, 2, 3));
  // The indices just before and just after the valid range 0..23. Failure shows as i = -1, and the
  // coordinate falls back to the origin instead of reading outside the arrays.
  for (int bad : {-1, 24}) {
    grid->getNodeIndices(bad, i, j, k);
    EXPECT_EQ(i, -1) << bad;
    EXPECT_EQ(grid->getNodeCoord(bad), SbVec3f(0, 0, 0)) << bad;
  }
  for (int bad : {-1, 6}) {
    grid->getCellIndices(bad, i, j, k);
    EXPECT_EQ(i, -1) << bad;
    EXPECT_EQ(grid->getCell(bad), nullptr) << bad;
  }
  // i = 2 is one past the two nodes along x; the three-index form falls back to the origin too.
  EXPECT_EQ(grid->getNodeCoord(2, 0, 0), SbVec3f(0, 0, 0));

  // Whatever the local order, cell 5 = (0, 1, 2) spans nodes (0..1, 1..2, 2..3).
  std::vector<int> nodes = cellNodes(grid->getCell(5));
  std::sort(nodes.begin(), nodes.end());
  // At i = 0 the four nodes are 6, 7, 10 and 11; going to i = 1 adds ny * nz = 12 to each.
  EXPECT_EQ(nodes, (std::vector<int>{6, 7, 10, 11, 18, 19, 22, 23}));
  EXPECT_EQ(grid->getCell(5)->getIndex(), 5);
}

TYPED_TEST(Grid3DTest, OwnerCellsOfNodes)
{
  auto grid = TypeParam::make(3, 3, 3); // cells 2 x 2 x 2
  struct Row {
    int node;
    std::vector<int> cells;
  };
  // The order of the owners is part of the expectation. Around the centre they start at cell (1,
  // 1, 1) = 7, go round the four cells with k = 1, then repeat the same round with k = 0. A node
  // on a side keeps that order and leaves out the cells that do not exist: node 4 drops 3, 1, 2
  // and 0 of the eight.
  const Row rows[] = {
    {13, {7, 3, 1, 5, 6, 2, 0, 4}}, // the centre (1, 1, 1)
    {0, {0}},
    {26, {7}},
    {4, {3, 1, 2, 0}}, // (0, 1, 1), on the i = 0 side: no cells at i - 1
    {-1, {}},
    {27, {}},
  };
  PbArrayOfInt cells;
  for (const Row& row : rows) {
    // A leftover value in the output array: the call has to replace the contents, also for a node
    // index out of range, where the result must be empty.
    cells.add(99);
    grid->getNodeOwnerCellsInd(row.node, cells);
    EXPECT_EQ(toVector(cells), row.cells) << "node " << row.node;
  }
}

TYPED_TEST(Grid3DTest, AdjacentCells)
{
  auto grid = TypeParam::make(5, 5, 5); // cells 4 x 4 x 4; cell (1, 1, 1) = 21
  PbArrayOfInt cells;
  grid->getAdjacentCellsIndByFacet(21, cells);
  // Cell index is (i * 4 + j) * 4 + k, so the facet neighbours lie 16, 4 and 1 away, lower side
  // first on each axis: 21 - 16 = 5, 21 + 16 = 37, then 17, 25, 20, 22.
  EXPECT_EQ(toVector(cells), (std::vector<int>{5, 37, 17, 25, 20, 22}));
  grid->getAdjacentCellsIndByNode(21, cells);
  // The 3 x 3 x 3 block around an inner cell, less the cell itself.
  ASSERT_EQ(cells.getNum(), 26);
  const std::vector<int> all = toVector(cells);
  const std::vector<int> first(all.begin(), all.begin() + 6);
  EXPECT_EQ(first, (std::vector<int>{1, 0, 2, 5, 4, 6})) << "di, then dj, then dk = 0, -1, +1";
  grid->getAdjacentCellsIndByFacet(0, cells);
  // Cell 0 sits in a corner: one neighbour per axis remains, and by node a 2 x 2 x 2 block less
  // itself, which is 7.
  EXPECT_EQ(toVector(cells), (std::vector<int>{16, 4, 1}));
  grid->getAdjacentCellsIndByNode(0, cells);
  EXPECT_EQ(cells.getNum(), 7);
  for (int bad : {-1, 64}) {
    grid->getAdjacentCellsIndByFacet(bad, cells);
    EXPECT_EQ(cells.getNum(), 0) << bad;
    grid->getAdjacentCellsIndByNode(bad, cells);
    EXPECT_EQ(cells.getNum(), 0) << bad;
  }
}

TYPED_TEST(Grid3DTest, NewGeometryDropsTheSetsThatNoLongerFit)
{
  struct Row {
    const char* name;
    int from[3], to[3];
    bool perNodeKept, perCellKept, othersKept;
  };
  // The counts decide, not the dimensions. 2 x 3 x 4 and 3 x 2 x 4 both have 24 nodes and 6 cells,
  // so the sets stay. 2 x 2 x 6 also has 24 nodes but 5 cells, so going to 2 x 3 x 4 costs the
  // per-cell set alone.
  const Row rows[] = {
    {"same counts", {2, 3, 4}, {2, 3, 4}, true, true, true},
    {"same nodes, other cells", {2, 3, 4}, {3, 2, 4}, true, true, true},
    {"same nodes, more cells", {2, 2, 6}, {2, 3, 4}, true, false, true},
    {"more nodes", {2, 3, 4}, {3, 3, 4}, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto grid = TypeParam::make(row.from[0], row.from[1], row.from[2]);
    const std::vector<float> perNode(grid->getNumNodes(), 1.0f);
    const std::vector<float> perCell(grid->getNumCells(), 2.0f);
    const std::vector<SbString> strings(grid->getNumNodes(), SbString("s"));
    const std::vector<SbVec3f> vectors(grid->getNumNodes(), SbVec3f(1, 0, 0));
    grid->addValuesSet(0, perNode.data(), SbString("node"));
    grid->addValuesSet(1, perCell.data(), PbMesh::PER_CELL, SbString("cell"));
    grid->addStringsSet(0, strings.data(), SbString("strings"));
    grid->addVecsSet(0, vectors.data(), SbString("vectors"));

    // Connected after the sets are added, so that what it records comes from setGeometry.
    Connected recorder(*grid);
    std::vector<float> a[3];
    TypeParam::arrays(row.to[0], row.to[1], row.to[2], 0.0f, a);
    grid->setGeometry(row.to[0], row.to[1], row.to[2], a[0].data(), a[1].data(), a[2].data());
    EXPECT_EQ(grid->getValuesSet(0) != nullptr, row.perNodeKept);
    EXPECT_EQ(grid->getValuesSet(1) != nullptr, row.perCellKept);
    EXPECT_EQ(grid->getStringsSet(0) != nullptr, row.othersKept);
    EXPECT_EQ(grid->getVecsSet(0) != nullptr, row.othersKept);
    ASSERT_FALSE(recorder.types().empty());
    // Only the last notification is pinned down; others may come before it when sets are dropped.
    EXPECT_EQ(recorder.types().back(), PbBase::MESH_GEOMETRY_CHANGED);
  }
}

TYPED_TEST(Grid3DTest, RefusedGeometryLeavesTheGridAsItWas)
{
  struct Row {
    const char* name;
    int n[3];
    bool arrays[3];
  };
  // One reason for refusal per row. 2000 * 2000 * 2000 is 8,000,000,000, beyond the int maximum of
  // 2,147,483,647, so the product has to be checked without overflowing.
  const Row rows[] = {
    {"negative numX", {-1, 2, 2}, {true, true, true}},
    {"negative numZ", {2, 2, -5}, {true, true, true}},
    {"node count beyond int", {2000, 2000, 2000}, {true, true, true}},
    {"no y", {2, 2, 2}, {true, false, true}},
    {"no z", {2, 2, 2}, {true, true, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto grid = TypeParam::make(2, 3, 4);
    const std::vector<float> values(24, 5.0f);
    grid->addValuesSet(3, values.data(), SbString("v"));
    const SbBox3f box = grid->getBoundingBox();
    Connected recorder(*grid);
    this->messages.clear();
    std::vector<float> a[3];
    // The arrays are sized for 2 x 2 x 2 even in the row that asks for 2000 nodes per axis: the
    // refusal has to come before any coordinate is read.
    TypeParam::arrays(2, 2, 2, 0.0f, a);
    grid->setGeometry(row.n[0], row.n[1], row.n[2], row.arrays[0] ? a[0].data() : nullptr,
                      row.arrays[1] ? a[1].data() : nullptr, row.arrays[2] ? a[2].data() : nullptr);
    EXPECT_EQ(grid->getNumNodes(), 24);
    EXPECT_EQ(grid->getNumCells(), 6);
    EXPECT_EQ(grid->getBoundingBox(), box);
    EXPECT_NE(grid->getValuesSet(3), nullptr);
    EXPECT_TRUE(recorder.types().empty());
    EXPECT_TRUE(this->contains("PbGrid3D::setGeometry"));
  }

  // A constructor given such counts builds an empty grid, and says why.
  this->messages.clear();
  auto refused = TypeParam::make(2, -3, 2);
  EXPECT_EQ(refused->getNumNodes(), 0);
  ASSERT_EQ(this->messages.size(), 1u);
  EXPECT_NE(this->messages[0].text.find("2 x -3 x 2"), std::string::npos) << this->messages[0].text;
}

TYPED_TEST(Grid3DTest, CachesFollowTheGeometry)
{
  auto grid = TypeParam::make(2, 2, 2);
  std::vector<float> a[3];
  TypeParam::arrays(2, 2, 2, 0.0f, a);
  grid->setGeometry(2, 2, 2, a[0].data(), a[1].data(), a[2].data());
  SbVec3f pcoord;
  // These queries run before the change so that results for the old geometry exist and could
  // wrongly survive it.
  ASSERT_NE(grid->findContainingCell(SbVec3f(0.5f, 0.5f, 0.5f), 0.0f, pcoord), nullptr);
  // The value is the diagonal of a unit cell, not the length of one of its sides.
  EXPECT_NEAR(grid->getLongestEdgeLength(), std::sqrt(3.0f), 1e-5);
  grid->updateSkin();
  int index;
  EXPECT_EQ(grid->getBiggestCellBox(index).getMax(), SbVec3f(1, 1, 1));

  // Moved by 10 and with one more cell along x: every cache must follow.
  TypeParam::arrays(3, 2, 2, 10.0f, a);
  grid->setGeometry(3, 2, 2, a[0].data(), a[1].data(), a[2].data());
  EXPECT_EQ(grid->findContainingCell(SbVec3f(0.5f, 0.5f, 0.5f), 0.0f, pcoord), nullptr);
  // Cell 0 now covers x from 10 to 11 and cell 1 from 11 to 12, so x = 11.5 is halfway through
  // cell 1.
  const PbCell* cell = grid->findContainingCell(SbVec3f(11.5f, 10.5f, 10.5f), 0.0f, pcoord);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getIndex(), 1);
  EXPECT_NEAR(pcoord[0], 0.5f, 1e-5);
  // Both cells are unit cubes, and a tie goes to the lower index, hence the box of cell 0.
  EXPECT_EQ(grid->getBiggestCellBox(index).getMax(), SbVec3f(11, 11, 11));
  grid->updateSkin();
  // 2 x 1 x 1 cells have 2 * (2 + 1 + 2) = 10 outer faces.
  EXPECT_EQ(grid->getSkinData().getNumFace4p(), TypeParam::fillsSkin ? 10 : 0);
  EXPECT_EQ(grid->getBoundingBox().getMax(), SbVec3f(12, 11, 11));
}

TYPED_TEST(Grid3DTest, EqualBoxesPickTheFirstCell)
{
  auto grid = TypeParam::make(3, 3, 3);
  int smallest = -1, biggest = -1;
  grid->getSmallestCellBox(smallest);
  grid->getBiggestCellBox(biggest);
  EXPECT_EQ(smallest, 0);
  EXPECT_EQ(biggest, 0);
  auto empty = TypeParam::make(0, 0, 0);
  // smallest still holds 0 from the first grid, so getting -1 shows that the call writes its
  // output on an empty grid too.
  empty->getSmallestCellBox(smallest);
  EXPECT_EQ(smallest, -1);
  EXPECT_EQ(empty->getVolume(), 0.0f);
  EXPECT_EQ(empty->getLongestEdgeLength(), 0.0f);
}

TYPED_TEST(Grid3DTest, CopiesTakeTheCopyFlag)
{
  auto source = TypeParam::make(2, 3, 4, TRUE);
  const SbVec3f node23 = source->getNodeCoord(23);
  // make returns the base class; the cast is needed to reach the copy constructor of the concrete
  // grid.
  typename TypeParam::Grid copy(static_cast<const typename TypeParam::Grid&>(*source));
  std::vector<float> a[3];
  TypeParam::arrays(2, 2, 2, 5.0f, a);
  // The source moves on to other arrays and counts. The copy has to keep its own nodes, its box
  // and its point location, as the checks below show.
  source->setGeometry(2, 2, 2, a[0].data(), a[1].data(), a[2].data());
  EXPECT_EQ(copy.getNumNodes(), 24);
  EXPECT_EQ(copy.getNodeCoord(23), node23);
  EXPECT_EQ(copy.getBoundingBox().getMax(), node23);
  SbVec3f pcoord;
  EXPECT_NE(copy.findContainingCell(copy.getCell(5)->getCenter(), 0.0f, pcoord), nullptr);

  typename TypeParam::Grid shared(FALSE);
  TypeParam::arrays(2, 3, 4, 0.0f, a);
  shared.setGeometry(2, 3, 4, a[0].data(), a[1].data(), a[2].data());
  typename TypeParam::Grid assigned(FALSE);
  assigned = shared;
  int nx, ny, nz;
  const float *x, *y, *z;
  assigned.getGeometry(nx, ny, nz, x, y, z);
  EXPECT_EQ(nz, 4);
  // The regular grid is left out because it does not keep the arrays it is given.
  if (!std::is_same<TypeParam, RegularTraits>::value) {
    EXPECT_EQ(z, a[2].data()) << "pointer mode shares the caller's arrays";
  }
}

// Copy mode keeps arrays of the grid's own, which outlive the caller's arrays and the grid they
// were copied from; pointer mode reads the caller's arrays in place. Each row reaches a 2 x 3 x 4
// grid built on the caller's arrays by another path.
// The grids that hold arrays (the regular grid derives its nodes from its extents).
template <typename Traits>
class Grid3DArraysTest : public MessageCapture {
};

using ArrayGridKinds = ::testing::Types<CartesianTraits, ParalTraits>;
TYPED_TEST_SUITE(Grid3DArraysTest, ArrayGridKinds);

TYPED_TEST(Grid3DArraysTest, FollowTheCopyFlagOnEveryPath)
{
  using Grid = typename TypeParam::Grid;
  using Arrays = std::vector<float>[3];
  struct Row {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything; what they need comes
    // through dup and a.
    std::unique_ptr<Grid> (*make)(int dup, Arrays& a);
  };
  const Row rows[] = {
    {"constructed",
     [](int dup, Arrays& a) { return std::make_unique<Grid>(2, 3, 4, a[0].data(), a[1].data(), a[2].data(), dup); }},
    {"given its geometry",
     [](int dup, Arrays& a) {
       auto grid = std::make_unique<Grid>(dup);
       grid->setGeometry(2, 3, 4, a[0].data(), a[1].data(), a[2].data());
       return grid;
     }},
    {"copied from a grid that then goes",
     [](int dup, Arrays& a) {
       // The source dies when the lambda returns. In copy mode the new grid must therefore own a
       // duplicate, not a pointer into the source.
       const Grid source(2, 3, 4, a[0].data(), a[1].data(), a[2].data(), dup);
       return std::make_unique<Grid>(source);
     }},
    {"assigned over arrays of its own from a grid that then goes",
     [](int dup, Arrays& a) {
       // These arrays die with the lambda as well: after the assignment a pointer mode grid may
       // refer to a, never to them. The 12 nodes here become 24, so storage in copy mode cannot
       // simply be reused at its old size.
       std::vector<float> other[3];
       TypeParam::arrays(3, 2, 2, 5.0f, other);
       auto grid = std::make_unique<Grid>(3, 2, 2, other[0].data(), other[1].data(), other[2].data(), dup);
       {
         const Grid source(2, 3, 4, a[0].data(), a[1].data(), a[2].data(), dup);
         *grid = source;
       }
       return grid;
     }},
    {"given back its own arrays",
     [](int dup, Arrays& a) {
       auto grid = std::make_unique<Grid>(2, 3, 4, a[0].data(), a[1].data(), a[2].data(), dup);
       int nx, ny, nz;
       const float *x, *y, *z;
       grid->getGeometry(nx, ny, nz, x, y, z);
       // In copy mode x, y and z point into the grid's own storage, so setGeometry must not
       // release or overwrite it before the values have been taken.
       grid->setGeometry(nx, ny, nz, x, y, z);
       return grid;
     }},
  };
  for (const Row& row : rows)
    for (int dup : {TRUE, FALSE}) {
      SCOPED_TRACE(testing::Message() << row.name << (dup ? ", copy mode" : ", pointer mode"));
      std::vector<float> a[3];
      TypeParam::arrays(2, 3, 4, 0.0f, a);
      std::unique_ptr<Grid> grid = row.make(dup, a);
      int nx, ny, nz;
      const float *x, *y, *z;
      grid->getGeometry(nx, ny, nz, x, y, z);
      EXPECT_EQ(nx * ny * nz, 24);
      const float* held[3] = {x, y, z};
      // Holding the caller's pointer is right exactly when dup is FALSE, for each array.
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(held[c] == a[c].data(), !dup) << "array " << c;
      EXPECT_EQ(grid->getNodeCoord(23), SbVec3f(1, 2, 3));

      // The caller changes its arrays: only a grid in pointer mode sees it.
      for (std::vector<float>& values : a)
        for (float& value : values)
          value += 10.0f;
      EXPECT_EQ(grid->getNodeCoord(23), dup ? SbVec3f(1, 2, 3) : SbVec3f(11, 12, 13));

      // A grid without nodes holds no array, whatever it held before.
      grid->setGeometry(0, 0, 0, nullptr, nullptr, nullptr);
      grid->getGeometry(nx, ny, nz, x, y, z);
      EXPECT_EQ(x, nullptr);
      EXPECT_EQ(y, nullptr);
      EXPECT_EQ(z, nullptr);
    }
}

TYPED_TEST(Grid3DTest, PrintShowsTheDimensions)
{
  // The temporary grid lives until the end of this statement, long enough to be printed.
  const std::string text = printedText(*TypeParam::make(2, 3, 4));
  EXPECT_NE(text.find("PbMesh:: numMeshNodes = 24\n"), std::string::npos) << text;
  EXPECT_NE(text.find("PbGrid3D:: numX,numY,numZ 2 3 4\n"), std::string::npos) << text;
}

} // namespace
