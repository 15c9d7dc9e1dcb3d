/*
 * Checks that loops over the cells of a mesh visit the right cells in index order and then stop at
 * a null cell. The strip helper builds meshes of chained triangles, and visit drives an iterator
 * from moveAtBegin to its end and collects the indices. The same walk is run with the plain
 * iterator and with the filtering one, which judges a cell by its entry in a values set of the
 * mesh.
 */
#include <gtest/gtest.h>

#include "MeshTestMeshes.h"

#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbCellFilterIterator.h>
#include <Tessaro/mesh/PbCellIterator.h>
#include <Tessaro/properties/PoIntervalCellFilter.h>

#include <vector>

namespace {

// A strip of n triangles over n + 2 nodes.
TestTriangleMesh strip(int n)
{
  // Nodes zigzag between y = 0 and y = 1, with x from integer division: n = 3 gives (0,0), (0,1),
  // (1,0), (1,1), (2,0). Triangle c takes nodes c, c + 1 and c + 2, so neighbours share an edge.
  std::vector<float> x, y;
  std::vector<std::array<int, 3>> cells;
  for (int i = 0; i < n + 2; ++i) {
    x.push_back(float(i / 2));
    y.push_back(float(i % 2));
  }
  for (int c = 0; c < n; ++c)
    cells.push_back({c, c + 1, c + 2});
  return TestTriangleMesh(x, y, cells);
}

std::vector<int> visit(PbCellIterator& it)
{
  // A null cell is the only stop condition. The iterator is left at its end, which callers use to
  // test what a further step does.
  std::vector<int> cells;
  for (it.moveAtBegin(); *it; ++it)
    cells.push_back((*it)->getIndex());
  return cells;
}

TEST(PbCellIterator, VisitsEveryCellInOrderThenEnds)
{
  TestTriangleMesh mesh = strip(3);
  PbCellIterator it(&mesh);
  EXPECT_EQ(visit(it), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(*it, nullptr);
  ++it;
  EXPECT_EQ(*it, nullptr) << "an iterator at its end stays there";
  it.moveAtBegin();
  ASSERT_NE(*it, nullptr);
  it.moveAtEnd();
  EXPECT_EQ(*it, nullptr);

  PbCellIterator end(&mesh);
  end.moveAtEnd();
  PbCellIterator walker(&mesh);
  walker.moveAtBegin();
  int steps = 0;
  // Two iterators on the same mesh compare equal once both are at their end, even though one
  // walked there and the other jumped.
  for (; walker != end; ++walker)
    ++steps;
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(walker == end);
}

TEST(PbCellIterator, EmptyMeshesAndMissingMeshesGiveNoCell)
{
  TestTriangleMesh empty({0, 1, 0}, {0, 0, 1}, {});
  PbCellIterator it(&empty);
  EXPECT_TRUE(visit(it).empty());
  PbCellIterator none;
  EXPECT_TRUE(visit(none).empty());
  PbCellFilterIterator filterNone;
  EXPECT_TRUE(visit(filterNone).empty());
  PbCellFilterIterator filterEmpty(&empty, nullptr, -1);
  filterEmpty.moveAtBegin();
  PbCellFilterIterator end(&empty, nullptr, -1);
  end.moveAtEnd();
  EXPECT_TRUE(filterEmpty == end) << "at its end after moveAtBegin";
}

// A cell the mesh refuses (getCell gives null: a flat cell) is stepped over rather than ending
// the loop, with and without a filter, wherever it lies.
TEST(PbCellIterator, CellsTheMeshRefusesAreSteppedOver)
{
  // The "first" and "all" rows need moveAtBegin itself to skip refused cells; the others need the
  // increment to do so.
  struct Row {
    const char* name;
    std::vector<int> refused;
    std::vector<int> visited;
  } rows[] = {
    {"first", {0}, {1, 2, 3, 4}},        {"middle", {2}, {0, 1, 3, 4}}, {"last", {4}, {0, 1, 2, 3}},
    {"two in a row", {1, 2}, {0, 3, 4}}, {"all", {0, 1, 2, 3, 4}, {}},
  };
  for (const Row& row : rows) {
    TestTriangleMesh mesh = strip(5);
    mesh.refused = row.refused;
    PbCellIterator plain(&mesh);
    EXPECT_EQ(visit(plain), row.visited) << row.name << ", plain";
    PbCellFilterIterator unfiltered(&mesh, nullptr, -1);
    EXPECT_EQ(visit(unfiltered), row.visited) << row.name << ", no filter";
  }
  TestTriangleMesh mesh = strip(5);
  mesh.refused = {1};
  // The interval 0.5 to 1.5 accepts cells 1 and 3; the mesh refuses 1, so 3 is left.
  const float perCell[5] = {0, 1, 0, 1, 0};
  mesh.addValuesSet(0, perCell, PbMesh::PER_CELL, "odd");
  tessaroTestInit();
  PoIntervalCellFilter* odd = new PoIntervalCellFilter;
  odd->ref();
  odd->min = 0.5f;
  odd->max = 1.5f;
  PbCellFilterIterator filtered(&mesh, odd, 0);
  EXPECT_EQ(visit(filtered), (std::vector<int>{3})) << "accepted by the filter but refused by the mesh";
  odd->unref();
}

TEST(PbCellFilterIterator, WithoutAFilterVisitsEveryCell)
{
  TestTriangleMesh mesh = strip(4);
  PbCellFilterIterator it(&mesh, nullptr, 0);
  EXPECT_EQ(visit(it), (std::vector<int>{0, 1, 2, 3}));
  // Assignment has to carry over the mesh, since the default-made iterator has none; moveAtBegin
  // and one step then reach cell 1.
  PbCellFilterIterator copy;
  copy = it;
  copy.moveAtBegin();
  ++copy;
  EXPECT_EQ((*copy)->getIndex(), 1);
}

} // namespace

namespace {

// An interval filter over (min, max), in or out; the node is kept alive by its reference.
struct Interval {
  // Takes the one reference that the destructor gives back, so an Interval must not be copied.
  // Declare it before the iterators that use its filter: locals are destroyed in reverse order, so
  // the filter then outlives them.
  Interval(float min, float max, bool in = true)
  {
    tessaroTestInit();
    filter = new PoIntervalCellFilter;
    filter->ref();
    filter->min = min;
    filter->max = max;
    filter->in = in;
  }
  ~Interval() { filter->unref(); }
  PoIntervalCellFilter* filter;
};

TEST(PbCellFilterIterator, SkipsTheCellsTheFilterRefuses)
{
  TestTriangleMesh mesh = strip(5);
  const float perCell[5] = {0, 1, 0, 1, 0};
  mesh.addValuesSet(3, perCell, PbMesh::PER_CELL, "odd");
  Interval ones(0.5f, 1.5f);
  PbCellFilterIterator it(&mesh, ones.filter, 3);
  EXPECT_EQ(visit(it), (std::vector<int>{1, 3}));
  ++it;
  EXPECT_EQ(*it, nullptr);

  // With in = false the filter accepts values outside the interval, here the zeros of cells 0, 2
  // and 4.
  Interval zeros(0.5f, 1.5f, false);
  PbCellFilterIterator complement(&mesh, zeros.filter, 3);
  EXPECT_EQ(visit(complement), (std::vector<int>{0, 2, 4})) << "the first cell itself may be accepted";

  Interval none(2, 3);
  PbCellFilterIterator nothing(&mesh, none.filter, 3);
  EXPECT_TRUE(visit(nothing).empty());
}

TEST(PbCellFilterIterator, WithoutAValuesSetEveryCellIsJudgedByZero)
{
  TestTriangleMesh mesh = strip(4);
  const float ones[6] = {1, 1, 1, 1, 1, 1};
  mesh.addValuesSet(0, ones, "ones");
  Interval aroundZero(-0.5f, 0.5f);
  // Only set 0 exists, so neither index names a set. Each cell then counts as 0, which lies within
  // -0.5 to 0.5; with set 0 the cells count as 1 and are refused.
  for (int index : {-1, 7}) {
    PbCellFilterIterator it(&mesh, aroundZero.filter, index);
    EXPECT_EQ(visit(it), (std::vector<int>{0, 1, 2, 3})) << "values index " << index;
  }
  PbCellFilterIterator withSet(&mesh, aroundZero.filter, 0);
  EXPECT_TRUE(visit(withSet).empty());
  Interval defaults(0, 1);
  PbCellFilterIterator refused(&mesh, defaults.filter, -1);
  EXPECT_TRUE(visit(refused).empty()) << "the default interval refuses 0";
}

// A per-node set on a mesh with more cells than nodes is read at the cell index only as far as it
// goes; the cells past its end are judged by 0.
TEST(PbCellFilterIterator, APerNodeSetIsNeverReadPastItsEnd)
{
  // Five cells over three nodes: cells 0 to 2 read the value 1 and pass, while cells 3 and 4 have
  // no entry, count as 0 and are refused.
  TestTriangleMesh mesh({0, 1, 0}, {0, 0, 1}, {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}});
  const float perNode[3] = {1, 1, 1};
  mesh.addValuesSet(0, perNode, "nodes");
  Interval ones(0.5f, 1.5f);
  PbCellFilterIterator it(&mesh, ones.filter, 0);
  EXPECT_EQ(visit(it), (std::vector<int>{0, 1, 2}));
}

} // namespace
