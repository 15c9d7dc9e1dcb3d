// Point location in 3D meshes through the cell octree: the octree's candidate cells, and
// findContainingCell of a mesh that searches through it.
#include <gtest/gtest.h>

#include "VolumeTestBlocks.h"

#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbHexahedronMesh3D.h>
#include <Tessaro/mesh/PbTetrahedronMesh3D.h>
#include <Tessaro/meshalgo/PiCellOctree.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::string str(const SbVec3f& v)
{
  char text[96];
  snprintf(text, sizeof(text), "(%g, %g, %g)", v[0], v[1], v[2]);
  return text;
}

std::vector<int> candidates(const PiCellOctree& octree, const SbVec3f& point)
{
  const int* begin = nullptr;
  const int* end = nullptr;
  if (!octree.getCandidateCells(point, begin, end))
    return {};
  return std::vector<int>(begin, end);
}

bool hasCandidates(const PiCellOctree& octree, const SbVec3f& point)
{
  const int* begin = nullptr;
  const int* end = nullptr;
  return octree.getCandidateCells(point, begin, end);
}

std::vector<int> range(int first, int end, int step)
{
  std::vector<int> v;
  for (int i = first; i < end; i += step)
    v.push_back(i);
  return v;
}

// The octree's insertion rules written out plainly, one record per node and one cell at a time:
// the smallest node that holds the cell's integer box is its target, leaves above the target
// give their cells down to the target's level, a leaf above the deepest level splits when it
// reaches 40 cells. The lists of the octree must be these, in this order.
class ReferenceOctree {
public:
  explicit ReferenceOctree(const PbMesh& mesh) : m_nodes(c_numNodes)
  {
    const SbBox3f box = mesh.getBoundingBox();
    for (int axis = 0; axis < 3; ++axis) {
      const float extent = box.getMax()[axis] - box.getMin()[axis];
      m_scale[axis] = extent > 0.0f ? 64.0f / extent : 0.0f;
      m_offset[axis] = m_scale[axis] * box.getMin()[axis];
      m_low[axis] = 0.5f * (box.getMin()[axis] + box.getMax()[axis]) - 0.505f * extent;
      m_high[axis] = 0.5f * (box.getMin()[axis] + box.getMax()[axis]) + 0.505f * extent;
    }
    for (int cell = 0; cell < mesh.getNumCells(); ++cell) {
      const PbCell* object = mesh.getCell(cell);
      if (!object)
        continue;
      const SbBox3f extent = object->getBoundingBox();
      Box b;
      for (int axis = 0; axis < 3; ++axis) {
        b.low[axis] = toInt(extent.getMin()[axis], axis);
        b.high[axis] = toInt(extent.getMax()[axis], axis);
      }
      m_boxes[cell] = b;
      add(cell);
    }
  }

  std::vector<int> candidates(const SbVec3f& point) const
  {
    for (int axis = 0; axis < 3; ++axis)
      if (!(point[axis] >= m_low[axis] && point[axis] <= m_high[axis]))
        return {};
    int node = deepestNode(toInt(point[0], 0), toInt(point[1], 1), toInt(point[2], 2));
    for (;;) {
      if (!m_nodes[node].cells.empty())
        return m_nodes[node].cells;
      if (node == 0)
        return {};
      node = (node - 1) / 8;
    }
  }

private:
  static const int c_numNodes = (8 * 8 * 8 * 8 * 8 * 8 * 8 - 1) / 7;
  struct Box {
    int low[3], high[3];
  };
  struct Node {
    std::vector<int> cells;
    bool leaf = true;
  };

  int toInt(float p, int axis) const
  {
    const float v = m_scale[axis] * p - m_offset[axis];
    return !(v > 0.0f) ? 0 : v >= 63.0f ? 63 : int(v);
  }
  static int firstOfLevel(int level) { return level == 0 ? 0 : 8 * firstOfLevel(level - 1) + 1; }
  static int deepestNode(int x, int y, int z)
  {
    int position = 0;
    for (int bit = 0; bit < 6; ++bit)
      position |= ((x >> bit) & 1) << (3 * bit) | ((y >> bit) & 1) << (3 * bit + 1) | ((z >> bit) & 1) << (3 * bit + 2);
    return firstOfLevel(6) + position;
  }
  static Box nodeBox(int node, int level)
  {
    const int position = node - firstOfLevel(level);
    const int size = 1 << (6 - level);
    Box b;
    for (int axis = 0; axis < 3; ++axis) {
      int cell = 0;
      for (int bit = 0; bit < level; ++bit)
        cell |= ((position >> (3 * bit + axis)) & 1) << bit;
      b.low[axis] = cell * size;
      b.high[axis] = cell * size + size - 1;
    }
    return b;
  }

  void add(int cell)
  {
    const Box& b = m_boxes[cell];
    int target = 0, level = 0;
    for (bool inChild = true; level < 6 && inChild;) {
      inChild = false;
      for (int child = 8 * target + 1; child <= 8 * target + 8; ++child) {
        const Box c = nodeBox(child, level + 1);
        bool holds = true;
        for (int axis = 0; axis < 3; ++axis)
          holds = holds && c.low[axis] <= b.low[axis] && b.high[axis] <= c.high[axis];
        if (holds) {
          target = child;
          ++level;
          inChild = true;
          break;
        }
      }
    }
    int ancestorLevel = level;
    for (int ancestor = target; ancestor > 0;) {
      ancestor = (ancestor - 1) / 8;
      --ancestorLevel;
      if (!m_nodes[ancestor].leaf)
        continue;
      const std::vector<int> cells = takeList(ancestor);
      for (int c : cells)
        sendDown(c, ancestor, ancestorLevel, level);
    }
    insert(cell, target, level);
  }

  std::vector<int> takeList(int node)
  {
    std::vector<int> cells;
    cells.swap(m_nodes[node].cells);
    m_nodes[node].leaf = false;
    return cells;
  }

  void sendDown(int cell, int node, int level, int toLevel)
  {
    for (int child = 8 * node + 1; child <= 8 * node + 8; ++child) {
      if (level + 1 < toLevel) {
        sendDown(cell, child, level + 1, toLevel);
        takeList(child);
      } else {
        insert(cell, child, level + 1);
      }
    }
  }

  void insert(int cell, int node, int level)
  {
    const Box& b = m_boxes[cell];
    const Box n = nodeBox(node, level);
    for (int axis = 0; axis < 3; ++axis)
      if (b.high[axis] < n.low[axis] || b.low[axis] > n.high[axis])
        return;
    if (m_nodes[node].leaf || level == 6) {
      m_nodes[node].cells.push_back(cell);
      if (m_nodes[node].cells.size() == 40 && level < 6)
        for (int c : takeList(node))
          sendDown(c, node, level, level + 1);
      return;
    }
    for (int child = 8 * node + 1; child <= 8 * node + 8; ++child)
      insert(cell, child, level + 1);
  }

  std::vector<Node> m_nodes;
  std::map<int, Box> m_boxes;
  float m_scale[3], m_offset[3], m_low[3], m_high[3];
};

// Tetrahedra with log-uniform sizes between `smallest` and `largest` around random centres in
// `region`, in the order made; every 37th one flat (refused).
void addSoup(int count, float smallest, float largest, const SbBox3f& region, uint32_t seed,
             std::vector<SbVec3f>& nodes, std::vector<std::vector<int>>& cells)
{
  TestRandom random(seed);
  const SbVec3f low = region.getMin(), size = region.getMax() - region.getMin();
  for (int i = 0; i < count; ++i) {
    const float side = smallest * std::pow(largest / smallest, random.next());
    const SbVec3f centre(low[0] + size[0] * random.next(), low[1] + size[1] * random.next(),
                         low[2] + size[2] * random.next());
    const int first = int(nodes.size());
    for (int k = 0; k < 4; ++k) {
      SbVec3f p = centre + SbVec3f(random.next() - 0.5f, random.next() - 0.5f, random.next() - 0.5f) * side;
      if (i % 37 == 0)
        p[2] = centre[2];
      nodes.push_back(p);
    }
    cells.push_back({first, first + 1, first + 2, first + 3});
  }
}

class JitteredBlock : public testing::Test {
protected:
  void SetUp() override
  {
    std::vector<SbVec3f> nodes;
    std::vector<std::vector<int>> cells;
    makeTetrahedronBlock(6, 1.0f, SbVec3f(-2, 1, 0.5f), 0.2f, nodes, cells);
    mesh = makeVolumeMesh<PbTetrahedronMesh3D>(nodes, cells);
    TestRandom random(7);
    for (int i = 0; i < 600; ++i)
      points.push_back(SbVec3f(-2.1f + 6.2f * random.next(), 0.9f + 6.2f * random.next(), 0.4f + 6.2f * random.next()));
    // Nodes and face centres: points on shared boundaries.
    for (int n = 0; n < mesh->getNumNodes(); n += 7)
      points.push_back(mesh->getNodeCoord(n));
  }
  std::unique_ptr<PbTetrahedronMesh3D> mesh;
  std::vector<SbVec3f> points;
};

// The cell found through the octree holds the point, with local coordinates that map back to
// it, exactly when a scan of all cells finds one.
TEST_F(JitteredBlock, FindsTheContainingCellWhereAScanFindsOne)
{
  int found = 0;
  for (float tolerance : {0.0f, 1e-3f}) {
    for (const SbVec3f& point : points) {
      SbVec3f pcoord;
      const PbCell* cell = mesh->findContainingCell(point, tolerance, pcoord);
      const int index = cell ? cell->getIndex() : -1;
      const SbVec3f local = pcoord;
      SbVec3f scannedLocal;
      const PbCell* scannedCell = mesh->findContainingCellNaive(point, tolerance, scannedLocal);
      const int scanned = scannedCell ? scannedCell->getIndex() : -1;
      EXPECT_EQ(index >= 0, scanned >= 0) << str(point) << " tolerance " << tolerance;
      if (index < 0)
        continue;
      ++found;
      const PbCell* again = mesh->getCell(index);
      SbVec3f check;
      EXPECT_EQ(again->locatePoint(point, tolerance, check), 1) << str(point);
      float w[8];
      again->getWeight(local, w);
      SbVec3f back(0, 0, 0);
      for (int k = 0; k < 4; ++k)
        back += again->getNodeCoord(k) * w[k];
      EXPECT_LT((back - point).length(), 1e-4f) << str(point);
    }
  }
  EXPECT_GT(found, 500);
}

// A cell is listed in every leaf its box meets: every cell holding a point is a candidate.
TEST_F(JitteredBlock, EveryCellHoldingAPointIsACandidate)
{
  PiCellOctree octree(mesh.get());
  for (const SbVec3f& point : points) {
    const std::vector<int> listed = candidates(octree, point);
    const std::set<int> listedSet(listed.begin(), listed.end());
    EXPECT_EQ(listedSet.size(), listed.size()) << "a cell listed twice at " << str(point);
    for (int i = 0; i < mesh->getNumCells(); ++i) {
      SbVec3f pcoord;
      const PbCell* cell = mesh->getCell(i);
      if (cell->locatePoint(point, 1e-4f, pcoord)) {
        EXPECT_EQ(listedSet.count(i), 1u) << "cell " << i << " at " << str(point);
      }
    }
  }
}

TEST_F(JitteredBlock, MovedMeshIsSearchedAtItsNewPlace)
{
  const SbVec3f inside(1, 4, 3.5f);
  SbVec3f pcoord;
  ASSERT_NE(mesh->findContainingCell(inside, 0, pcoord), nullptr);

  std::vector<SbVec3f> nodes;
  for (int n = 0; n < mesh->getNumNodes(); ++n)
    nodes.push_back(mesh->getNodeCoord(n) + SbVec3f(100, 0, 0));
  std::vector<std::vector<int>> cells;
  for (int i = 0; i < mesh->getNumCells(); ++i) {
    PbArrayOfInt indices;
    mesh->getCell(i)->getNodesIndex(indices);
    cells.push_back({indices[0], indices[1], indices[2], indices[3]});
  }
  const VolumeArrays moved(nodes, cells);
  mesh->setGeometry(moved.numNodes(), moved.x.data(), moved.y.data(), moved.z.data(), moved.numCells,
                    moved.indices.data());
  EXPECT_EQ(mesh->findContainingCell(inside, 0, pcoord), nullptr);
  EXPECT_NE(mesh->findContainingCell(inside + SbVec3f(100, 0, 0), 0, pcoord), nullptr);

  // The octree itself recomputes its box on update.
  PiCellOctree octree(mesh.get());
  EXPECT_FALSE(hasCandidates(octree, inside));
  EXPECT_TRUE(hasCandidates(octree, inside + SbVec3f(100, 0, 0)));
}

// Flat tetrahedra have no cell object: the octree leaves them out and the search passes over
// them, where they lie alone as where they lie among good cells.
TEST(PiCellOctree, RefusedCellsAreLeftOut)
{
  std::vector<SbVec3f> nodes;
  std::vector<std::vector<int>> cells;
  makeTetrahedronBlock(2, 1.0f, SbVec3f(0, 0, 0), 0.0f, nodes, cells);
  const int good = int(cells.size());
  // Flat ones: three corners of the block's face z = 0 and a fourth node in that face, put
  // first; a repeated node across the middle of the block, put last.
  nodes.push_back(SbVec3f(0.5f, 0.5f, 0));
  cells.insert(cells.begin(), {0, 9, 3, int(nodes.size()) - 1});
  cells.push_back({0, 26, 13, 13});
  const std::unique_ptr<PbTetrahedronMesh3D> mesh = makeVolumeMesh<PbTetrahedronMesh3D>(nodes, cells);
  ASSERT_EQ(mesh->getCell(0), nullptr);
  ASSERT_EQ(mesh->getCell(good + 1), nullptr);

  PiCellOctree octree(mesh.get());
  TestRandom random(3);
  for (int i = 0; i < 200; ++i) {
    const SbVec3f point(2 * random.next(), 2 * random.next(), 2 * random.next());
    const std::vector<int> listed = candidates(octree, point);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), 0), 0) << str(point);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), good + 1), 0) << str(point);
    SbVec3f pcoord;
    const PbCell* cell = mesh->findContainingCell(point, 0, pcoord);
    ASSERT_NE(cell, nullptr) << str(point);
    EXPECT_NE(cell->getIndex(), 0);
    EXPECT_NE(cell->getIndex(), good + 1);
  }
}

// A mesh without extent along z: the axis maps every coordinate to 0, no NaN enters the tree.
// Its tetrahedra are all refused; its hexahedra are kept but locate nothing.
TEST(PiCellOctree, FlatMeshesGiveNoCellAndNoNaN)
{
  std::vector<SbVec3f> nodes;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      nodes.push_back(SbVec3f(float(i), float(j), 5.0f));
  auto n = [](int i, int j) { return i * 3 + j; };
  std::vector<std::vector<int>> tetrahedra, hexahedra;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      tetrahedra.push_back({n(i, j), n(i + 1, j), n(i, j + 1), n(i + 1, j + 1)});
      hexahedra.push_back(
        {n(i, j), n(i + 1, j), n(i + 1, j + 1), n(i, j + 1), n(i, j), n(i + 1, j), n(i + 1, j + 1), n(i, j + 1)});
    }

  const std::unique_ptr<PbTetrahedronMesh3D> flatTetrahedra = makeVolumeMesh<PbTetrahedronMesh3D>(nodes, tetrahedra);
  const std::unique_ptr<PbHexahedronMesh3D> flatHexahedra = makeVolumeMesh<PbHexahedronMesh3D>(nodes, hexahedra);
  PiCellOctree tetrahedronTree(flatTetrahedra.get());
  PiCellOctree hexahedronTree(flatHexahedra.get());
  const SbVec3f onPlane(0.5f, 1.5f, 5.0f), offPlane(0.5f, 1.5f, 5.5f);

  EXPECT_FALSE(hasCandidates(tetrahedronTree, onPlane));
  const std::vector<int> listed = candidates(hexahedronTree, onPlane);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), 1), 1); // the cell over (0..1, 1..2)
  EXPECT_FALSE(hasCandidates(hexahedronTree, offPlane));
  const PbMesh3D* flatMeshes[] = {flatTetrahedra.get(), flatHexahedra.get()};
  for (const PbMesh3D* mesh : flatMeshes)
    for (const SbVec3f& point : {onPlane, offPlane, SbVec3f(1, 1, 5)}) {
      SbVec3f pcoord(0, 0, 0);
      EXPECT_EQ(mesh->findContainingCell(point, 0.1f, pcoord), nullptr) << str(point);
      EXPECT_FALSE(std::isnan(pcoord[0]) || std::isnan(pcoord[1]) || std::isnan(pcoord[2])) << str(point);
    }
}

TEST(PiCellOctree, EmptyMeshesAndOddPointsGiveNoCandidates)
{
  const auto noNodes = makeVolumeMesh<PbTetrahedronMesh3D>({}, {});
  PiCellOctree empty(noNodes.get());
  EXPECT_FALSE(hasCandidates(empty, SbVec3f(0, 0, 0)));
  SbVec3f pcoord;
  EXPECT_EQ(noNodes->findContainingCell(SbVec3f(0, 0, 0), 0, pcoord), nullptr);

  const auto noCells = makeVolumeMesh<PbTetrahedronMesh3D>({SbVec3f(0, 0, 0), SbVec3f(1, 1, 1)}, {});
  PiCellOctree nodesOnly(noCells.get());
  EXPECT_FALSE(hasCandidates(nodesOnly, SbVec3f(0.5f, 0.5f, 0.5f)));

  const auto one = makeVolumeMesh<PbTetrahedronMesh3D>(
    {SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(0, 1, 0), SbVec3f(0, 0, 1)}, {{0, 1, 2, 3}});
  PiCellOctree octree(one.get());
  EXPECT_FALSE(hasCandidates(octree, SbVec3f(NAN, 0.2f, 0.2f)));
  EXPECT_FALSE(hasCandidates(octree, SbVec3f(INFINITY, 0.2f, 0.2f)));
}

// One cell: its box is the mesh box, so it lands in the root. Points in the box enlarged by one
// percent find it (the border maps to the border integer cell); points beyond do not.
TEST(PiCellOctree, SingleCell)
{
  const auto one = makeVolumeMesh<PbTetrahedronMesh3D>(
    {SbVec3f(0, 0, 0), SbVec3f(2, 0, 0), SbVec3f(0, 2, 0), SbVec3f(0, 0, 2)}, {{0, 1, 2, 3}});
  PiCellOctree octree(one.get());
  struct Row {
    const char* name;
    SbVec3f point;
    bool listed;
  };
  const Row rows[] = {
    {"inside the cell", SbVec3f(0.3f, 0.3f, 0.3f), true},
    {"in the box, outside the cell", SbVec3f(1.9f, 1.9f, 1.9f), true},
    {"on the box's high border", SbVec3f(2, 1, 1), true},
    {"within the margin above", SbVec3f(2.009f, 1, 1), true},
    {"within the margin below", SbVec3f(-0.009f, 1, 1), true},
    {"beyond the margin", SbVec3f(2.011f, 1, 1), false},
    {"far away", SbVec3f(10, 10, 10), false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(candidates(octree, row.point), row.listed ? std::vector<int>{0} : std::vector<int>{}) << row.name;
  SbVec3f pcoord;
  const PbCell* cell = one->findContainingCell(SbVec3f(0.3f, 0.3f, 0.3f), 0, pcoord);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getIndex(), 0);
  EXPECT_EQ(one->findContainingCell(SbVec3f(1.9f, 1.9f, 1.9f), 0, pcoord), nullptr);
}

// Every leaf lists what the insertion rules put there, in the same order, for meshes whose cells
// land at every level: cell boxes of one size and of many, large cells before small ones (leaves
// given down past empty levels) and after them, refused cells among them. Probed at the centre of
// every deepest integer cell and at points in the margin.
TEST(PiCellOctree, ListsAreThoseOfTheInsertionRules)
{
  const SbBox3f unit(0, 0, 0, 1, 1, 1), corner(0, 0, 0, 0.1f, 0.1f, 0.1f);
  struct Row {
    const char* name;
    std::function<void(std::vector<SbVec3f>&, std::vector<std::vector<int>>&)> make;
  };
  const Row rows[] =
    {
      {"jittered block",
       [](std::vector<SbVec3f>& nodes, std::vector<std::vector<int>>& cells) {
         makeTetrahedronBlock(19, 1.0f, SbVec3f(-3, 2, 0.5f), 0.2f, nodes, cells);
       }},
      {"many sizes", [&](std::vector<SbVec3f>& nodes,
                         std::vector<std::vector<int>>& cells) { addSoup(6000, 1e-3f, 1.0f, unit, 5, nodes, cells); }},
      {"large cells, then small ones in a corner",
       [&](std::vector<SbVec3f>& nodes, std::vector<std::vector<int>>& cells) {
         addSoup(30, 0.3f, 1.0f, unit, 6, nodes, cells);
         addSoup(3000, 1e-3f, 0.02f, corner, 7, nodes, cells);
         addSoup(200, 0.02f, 0.2f, unit, 8, nodes, cells);
       }},
      {"small cells in a corner, then large ones",
       [&](std::vector<SbVec3f>& nodes, std::vector<std::vector<int>>& cells) {
         addSoup(3000, 1e-3f, 0.02f, corner, 9, nodes, cells);
         addSoup(60, 0.3f, 1.0f, unit, 10, nodes, cells);
       }},
      // Coordinates so tiny that a tetrahedron's inverse decides whether it is refused.
      {
        "tiny cells at the origin among others",
        [&](std::vector<SbVec3f>& nodes, std::vector<std::vector<int>>& cells) {
          addSoup(2000, 0.01f, 0.5f, unit, 11, nodes, cells);
          addSoup(300, 1e-27f, 1e-24f, SbBox3f(0, 0, 0, 1e-24f, 1e-24f, 1e-24f), 12, nodes, cells);
        }},
    };
  for (const Row& row : rows) {
    std::vector<SbVec3f> nodes;
    std::vector<std::vector<int>> cells;
    row.make(nodes, cells);
    const auto mesh = makeVolumeMesh<PbTetrahedronMesh3D>(nodes, cells);
    const PiCellOctree octree(mesh.get());
    const ReferenceOctree reference(*mesh);
    const SbVec3f low = mesh->getBoundingBox().getMin();
    const SbVec3f step = (mesh->getBoundingBox().getMax() - low) / 64.0f;
    int differing = 0, listed = 0;
    for (int k = -1; k <= 64; ++k)
      for (int j = -1; j <= 64; ++j)
        for (int i = -1; i <= 64; ++i) {
          // Beyond the deepest cells: points in the one-percent margin.
          const SbVec3f at(i < 0    ? -0.004f
                           : i > 63 ? 64.004f
                                    : i + 0.5f,
                           j < 0    ? -0.004f
                           : j > 63 ? 64.004f
                                    : j + 0.5f,
                           k < 0    ? -0.004f
                           : k > 63 ? 64.004f
                                    : k + 0.5f);
          const SbVec3f point(low[0] + at[0] * step[0], low[1] + at[1] * step[1], low[2] + at[2] * step[2]);
          const std::vector<int> expected = reference.candidates(point);
          listed += !expected.empty();
          if (candidates(octree, point) != expected && ++differing <= 3)
            ADD_FAILURE() << row.name << ": the leaf at " << str(point) << " lists other cells";
        }
    EXPECT_EQ(differing, 0) << row.name;
    EXPECT_GT(listed, 64 * 64 * 64 / 2) << row.name;
    for (int c = 0; c < mesh->getNumCells(); ++c) {
      const PbCell* cell = mesh->getCell(c);
      const SbBox3f box = cell ? cell->getBoundingBox() : SbBox3f(0, 0, 0, 0, 0, 0);
      const float* kept = octree.getCellBox(c);
      ASSERT_EQ(SbVec3f(kept[0], kept[1], kept[2]), box.getMin()) << row.name << ", cell " << c;
      ASSERT_EQ(SbVec3f(kept[3], kept[4], kept[5]), box.getMax()) << row.name << ", cell " << c;
    }
  }
}

// A leaf above the deepest level holds at most 39 cells: the 40th splits it, and a point then
// gets only the cells of the child that holds it. The mesh box is [0, 64]^3, so that integer
// coordinates are the truncated coordinates; the cells all straddle the middle of the level-5
// node [0, 1]^3, some along x (A), the others along y (B).
TEST(PiCellOctree, LeafSplitsAtFortyCells)
{
  struct Row {
    int cells;
    std::vector<int> atX, atY, atCentre;
    bool emptyCorner; // no cell in the child (1, 1, 0)
  };
  const Row rows[] = {
    {39, range(0, 39, 1), range(0, 39, 1), range(0, 39, 1), false},
    {40, range(0, 40, 2), range(1, 40, 2), range(0, 40, 1), true},
    {41, range(0, 41, 2), range(1, 41, 2), range(0, 41, 1), true},
  };
  for (const Row& row : rows) {
    std::vector<SbVec3f> nodes = {SbVec3f(0, 0, 0), SbVec3f(64, 64, 64)};
    std::vector<std::vector<int>> cells;
    for (int i = 0; i < row.cells; ++i) {
      const int first = int(nodes.size());
      const float d = 0.001f * i; // not all the same cell
      if (i % 2 == 0) {
        nodes.insert(nodes.end(), {SbVec3f(0.5f, 0.2f + d, 0.2f), SbVec3f(1.5f, 0.2f + d, 0.2f),
                                   SbVec3f(0.5f, 0.8f, 0.2f), SbVec3f(0.5f, 0.2f, 0.8f)});
      } else {
        nodes.insert(nodes.end(), {SbVec3f(0.2f + d, 0.5f, 0.2f), SbVec3f(0.8f, 0.5f, 0.2f),
                                   SbVec3f(0.2f + d, 1.5f, 0.2f), SbVec3f(0.2f, 0.5f, 0.8f)});
      }
      cells.push_back({first, first + 1, first + 2, first + 3});
    }
    const auto mesh = makeVolumeMesh<PbTetrahedronMesh3D>(nodes, cells);
    PiCellOctree octree(mesh.get());
    EXPECT_EQ(candidates(octree, SbVec3f(1.2f, 0.5f, 0.5f)), row.atX) << row.cells << " cells";
    EXPECT_EQ(candidates(octree, SbVec3f(0.5f, 1.2f, 0.5f)), row.atY) << row.cells << " cells";
    EXPECT_EQ(candidates(octree, SbVec3f(0.5f, 0.5f, 0.5f)), row.atCentre) << row.cells << " cells";
    EXPECT_EQ(!hasCandidates(octree, SbVec3f(1.2f, 1.2f, 0.5f)), row.emptyCorner) << row.cells << " cells";
    EXPECT_FALSE(hasCandidates(octree, SbVec3f(30, 30, 30))) << row.cells << " cells";
  }
}

// A small cell whose node lies below a leaf that already holds a big cell: the leaf gives its
// cells down, so that the small cell's leaf lists both.
TEST(PiCellOctree, LeafAboveANewSmallCellGivesItsCellsDown)
{
  const std::vector<SbVec3f> nodes = {SbVec3f(0, 0, 0),
                                      SbVec3f(64, 64, 64),
                                      SbVec3f(5, 5, 5),
                                      SbVec3f(60, 5, 5),
                                      SbVec3f(5, 60, 5),
                                      SbVec3f(5, 5, 60),
                                      SbVec3f(10.2f, 10.2f, 10.2f),
                                      SbVec3f(10.8f, 10.2f, 10.2f),
                                      SbVec3f(10.2f, 10.8f, 10.2f),
                                      SbVec3f(10.2f, 10.2f, 10.8f)};
  const auto mesh = makeVolumeMesh<PbTetrahedronMesh3D>(nodes, {{2, 3, 4, 5}, {6, 7, 8, 9}});
  PiCellOctree octree(mesh.get());
  EXPECT_EQ(candidates(octree, SbVec3f(10.3f, 10.3f, 10.3f)), (std::vector<int>{0, 1}));
  SbVec3f pcoord;
  const PbCell* cell = mesh->findContainingCell(SbVec3f(10.1f, 10.9f, 10.5f), 0, pcoord);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getIndex(), 0);
  cell = mesh->findContainingCell(SbVec3f(40, 10, 10), 0, pcoord);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getIndex(), 0);
}

} // namespace
