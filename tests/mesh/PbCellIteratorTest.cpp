#include <gtest/gtest.h>

#include "MeshTestMeshes.h"

#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbCellFilterIterator.h>
#include <Tessaro/mesh/PbCellIterator.h>

#include <vector>

namespace {

// A strip of n triangles over n + 2 nodes.
TestTriangleMesh strip(int n)
{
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

TEST(PbCellFilterIterator, WithoutAFilterVisitsEveryCell)
{
  TestTriangleMesh mesh = strip(4);
  PbCellFilterIterator it(&mesh, nullptr, 0);
  EXPECT_EQ(visit(it), (std::vector<int>{0, 1, 2, 3}));
  PbCellFilterIterator copy;
  copy = it;
  copy.moveAtBegin();
  ++copy;
  EXPECT_EQ((*copy)->getIndex(), 1);
}

} // namespace
