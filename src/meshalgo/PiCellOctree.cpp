#include <Tessaro/meshalgo/PiCellOctree.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbMesh.h>
#include <Tessaro/mesh/PbTetrahedronMesh3D.h>
#include "internal/CellMath.h"
#include "internal/ExactClass.h"
#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

const int c_maxLevel = 6;
const int c_threshold = 40;

// Process-wide, filled once: node count of each level (8^L) and cumulative node count through
// each level ((8^(L+1) - 1)/7).
struct LevelTables {
  int count[c_maxLevel + 1];
  int cumulative[c_maxLevel + 1];
  LevelTables()
  {
    int nodes = 1, total = 0;
    for (int level = 0; level <= c_maxLevel; ++level) {
      count[level] = nodes;
      total += nodes;
      cumulative[level] = total;
      nodes *= 8;
    }
  }
};

const LevelTables& levelTables()
{
  static const LevelTables tables;
  return tables;
}

// First node index of a level (the cumulative count through the level above).
int firstIndex(int level)
{
  return level > 0 ? levelTables().cumulative[level - 1] : 0;
}

int levelOf(int node)
{
  int level = 0;
  while (node >= levelTables().cumulative[level])
    ++level;
  return level;
}

int parentOf(int node)
{
  return (node - 1) / 8;
}

// Bit k of an integer coordinate goes to bit 3k of a Morton position.
struct Spread {
  int bits[1 << c_maxLevel];
  Spread()
  {
    for (int v = 0; v < (1 << c_maxLevel); ++v) {
      bits[v] = 0;
      for (int bit = 0; bit < c_maxLevel; ++bit)
        bits[v] |= ((v >> bit) & 1) << (3 * bit);
    }
  }
};

const Spread& spread()
{
  static const Spread table;
  return table;
}

// Integer box of a cell: deepest-level integer coordinates of its low and high corners.
struct IntBox {
  unsigned char min[3];
  unsigned char max[3];
};

// Integer coordinate of p on an axis, clamped to the deepest level's range.
inline int toInt(float p, float scale, float offset, int depth)
{
  const float v = scale * p - offset;
  const int last = (1 << depth) - 1;
  // Written so that NaN maps to 0 and no out-of-range float is converted.
  if (!(v > 0.0f))
    return 0;
  if (v >= static_cast<float>(last))
    return last;
  return static_cast<int>(v);
}

inline int deepestNodeIndex(int ix, int iy, int iz, int depth)
{
  const int* bits = spread().bits;
  const int mask = (1 << depth) - 1;
  const int position = bits[ix & mask] | bits[iy & mask] << 1 | bits[iz & mask] << 2;
  return firstIndex(depth) + position;
}

// Sorts the cells, one at a time in index order, into the nodes above the deepest level, by the
// insertion rules: target node, leaves above it given down, leaves split at the threshold. The
// deepest nodes never split and their lists are only ever appended to, so they are left out
// here: once the nodes above them are settled, a deepest node below a node that is not a leaf
// lists, in index order, every cell whose box meets it, and the update fills those lists in
// one pass over the cells.
class Builder {
public:
  Builder(int depth, int threshold, const IntBox* boxes)
    : isLeaf(size_t(firstIndex(depth)), 1), listAt(size_t(firstIndex(depth)), -1),
      listSize(size_t(firstIndex(depth)), 0), m_depth(depth), m_threshold(threshold), m_boxes(boxes)
  {
  }

  /// Inserts the cell into its target node (the smallest node that holds its box), at `level`.
  void insert(int cell, int target, int level)
  {
    const IntBox& box = m_boxes[cell];
    // Leaves above the target give their cells down to the target's level. An inner node's
    // parent is an inner node: with the target's parent inner, there is no such leaf.
    if (target > 0 && isLeaf[size_t(parentOf(target))]) {
      for (int ancestor = target; ancestor > 0;) {
        ancestor = parentOf(ancestor);
        if (!isLeaf[size_t(ancestor)])
          continue;
        int cells[c_threshold];
        const int count = takeList(ancestor, cells);
        if (count == 0)
          continue;
        const int ancestorLevel = levelOf(ancestor);
        int corner[3];
        lowCorner(box, ancestorLevel, corner);
        for (int k = 0; k < count; ++k)
          sendDown(cells[k], ancestor, ancestorLevel, level, corner);
      }
    }
    if (level == m_depth)
      return;
    // A large box: down from the target through the children it meets.
    if ((box.max[0] >> 1) - (box.min[0] >> 1) > 1 || (box.max[1] >> 1) - (box.min[1] >> 1) > 1 ||
        (box.max[2] >> 1) - (box.min[2] >> 1) > 1) {
      int corner[3];
      lowCorner(box, level, corner);
      insertMeeting(cell, target, level, corner);
      return;
    }

    // A small box (the usual case): the leaves under the target that the box meets: on the path from the target to each
    // node just above the deepest level that the box meets, the first leaf (the nodes above it are inner nodes). Each
    // takes the cell once; what one of them does with it (a split) stays within its own subtree, so the order in which
    // they take it changes nothing.
    const int* bits = spread().bits;
    const int aboveDeepest = m_depth - 1;
    const int firstAboveDeepest = firstIndex(aboveDeepest);
    int leaves[8], leafLevels[8], leafCorners[8][3];
    int numLeaves = 0;
    for (int z = box.min[2] >> 1; z <= box.max[2] >> 1; ++z)
      for (int y = box.min[1] >> 1; y <= box.max[1] >> 1; ++y)
        for (int x = box.min[0] >> 1; x <= box.max[0] >> 1; ++x) {
          int node = firstAboveDeepest + (bits[x] | bits[y] << 1 | bits[z] << 2);
          if (!isLeaf[size_t(node)])
            continue;
          int nodeLevel = aboveDeepest;
          while (nodeLevel > level && isLeaf[size_t(parentOf(node))]) {
            node = parentOf(node);
            --nodeLevel;
          }
          if (std::find(leaves, leaves + numLeaves, node) != leaves + numLeaves)
            continue;
          const int mask = ~(size(nodeLevel) - 1);
          leaves[numLeaves] = node;
          leafLevels[numLeaves] = nodeLevel;
          leafCorners[numLeaves][0] = (x << 1) & mask;
          leafCorners[numLeaves][1] = (y << 1) & mask;
          leafCorners[numLeaves][2] = (z << 1) & mask;
          ++numLeaves;
        }
    for (int k = 0; k < numLeaves; ++k)
      append(cell, leaves[k], leafLevels[k], leafCorners[k]);
  }

  std::vector<unsigned char> isLeaf; ///< by node index above the deepest level
  std::vector<int> listAt;           ///< start of the node's list in `pool`; -1 before its first cell
  std::vector<unsigned char> listSize;
  std::vector<int> pool; ///< room for a full list per node holding cells

private:
  int size(int level) const { return 1 << (m_depth - level); }

  // Frees the node's list for reuse by another node: a node is never a leaf again.
  void freeList(int node)
  {
    listSize[node] = 0;
    if (listAt[node] >= 0) {
      m_freeLists.push_back(listAt[node]);
      listAt[node] = -1;
    }
  }

  // Low corner of the node at `level` that holds the box's low corner.
  void lowCorner(const IntBox& box, int level, int* corner) const
  {
    const int mask = ~(size(level) - 1);
    for (int axis = 0; axis < 3; ++axis)
      corner[axis] = box.min[axis] & mask;
  }

  // Copies the node's list out, frees it and makes the node an inner node.
  int takeList(int node, int* cells)
  {
    const int count = listSize[node];
    if (count > 0)
      std::copy(&pool[size_t(listAt[node])], &pool[size_t(listAt[node])] + count, cells);
    freeList(node);
    isLeaf[node] = 0;
    return count;
  }

  void sendDown(int cell, int node, int level, int toLevel, const int* nodeMin)
  {
    const int childLevel = level + 1;
    // Inserting into the deepest nodes is left to the fill pass.
    if (childLevel == m_depth)
      return;
    const int half = size(childLevel);
    const IntBox& box = m_boxes[cell];
    if (childLevel < toLevel) {
      const int firstChild = 8 * node + 1;
      for (int k = 0; k < 8; ++k) {
        const int child = firstChild + k;
        const int childMin[3] = {nodeMin[0] + (k & 1) * half, nodeMin[1] + ((k >> 1) & 1) * half,
                                 nodeMin[2] + ((k >> 2) & 1) * half};
        sendDown(cell, child, childLevel, toLevel, childMin);
        freeList(child);
        isLeaf[size_t(child)] = 0;
      }
      return;
    }
    for (int axis = 0; axis < 3; ++axis)
      if (box.max[axis] < nodeMin[axis] || box.min[axis] > nodeMin[axis] + 2 * half - 1)
        return;
    insertIntoChildren(cell, node, level, nodeMin);
  }

  // Inserts into a node above the deepest level whose box meets the cell's.
  void insertMeeting(int cell, int node, int level, const int* nodeMin)
  {
    if (isLeaf[size_t(node)])
      append(cell, node, level, nodeMin);
    else if (level + 1 != m_depth)
      insertIntoChildren(cell, node, level, nodeMin);
  }

  // Inserts into the children that the box meets of a node whose box meets it, in child order:
  // the halves of the node along each axis that the box reaches.
  void insertIntoChildren(int cell, int node, int level, const int* nodeMin)
  {
    const IntBox& box = m_boxes[cell];
    const int half = size(level + 1);
    int from[3], to[3];
    for (int axis = 0; axis < 3; ++axis) {
      const int middle = nodeMin[axis] + half;
      from[axis] = box.min[axis] >= middle ? 1 : 0;
      to[axis] = box.max[axis] >= middle ? 1 : 0;
    }
    int childMin[3];
    for (int z = from[2]; z <= to[2]; ++z) {
      childMin[2] = nodeMin[2] + z * half;
      for (int y = from[1]; y <= to[1]; ++y) {
        childMin[1] = nodeMin[1] + y * half;
        for (int x = from[0]; x <= to[0]; ++x) {
          childMin[0] = nodeMin[0] + x * half;
          insertMeeting(cell, 8 * node + 1 + x + 2 * y + 4 * z, level + 1, childMin);
        }
      }
    }
  }

  // Appends to a leaf above the deepest level, which splits at the threshold.
  void append(int cell, int node, int level, const int* nodeMin)
  {
    if (listAt[size_t(node)] < 0) {
      if (m_freeLists.empty()) {
        listAt[size_t(node)] = static_cast<int>(pool.size());
        pool.resize(pool.size() + size_t(m_threshold));
      } else {
        listAt[size_t(node)] = m_freeLists.back();
        m_freeLists.pop_back();
      }
    }
    pool[size_t(listAt[size_t(node)]) + listSize[size_t(node)]++] = cell;
    if (listSize[size_t(node)] == m_threshold) {
      int cells[c_threshold];
      const int count = takeList(node, cells);
      for (int k = 0; k < count; ++k)
        sendDown(cells[k], node, level, level + 1, nodeMin);
    }
  }

  int m_depth;
  int m_threshold;
  const IntBox* m_boxes;
  std::vector<int> m_freeLists; ///< starts in `pool` of lists no node holds
};

// The mapping of coordinates to the deepest level's integer coordinates, copied out of the
// octree so that writing the cell boxes cannot change it.
struct Frame {
  float scale[3];
  float offset[3];
  int depth;

  Frame(const float* scaleOf, const float* offsetOf, int depthOf) : depth(depthOf)
  {
    for (int axis = 0; axis < 3; ++axis) {
      scale[axis] = scaleOf[axis];
      offset[axis] = offsetOf[axis];
    }
  }
};

// A tetrahedron mesh read directly, or nothing (null `tetrahedra`) for any other mesh.
struct DirectTetrahedra {
  const float* x = nullptr;
  const float* y = nullptr;
  const float* z = nullptr;
  const int* tetrahedra = nullptr;
};

// A tetrahedron mesh is read directly: its cells are tested for flatness as the mesh's own
// cells are, without being set one by one.
DirectTetrahedra directTetrahedra(const PbMesh* mesh, int numCells)
{
  DirectTetrahedra direct;
  if (const auto* tetrahedra = tessaro::exactclass::as<PbTetrahedronMesh3D>(mesh)) {
    int numNodes = 0, numTetrahedra = 0;
    tetrahedra->getGeometry(numNodes, direct.x, direct.y, direct.z, numTetrahedra, direct.tetrahedra);
    if (numTetrahedra != numCells || !direct.x || !direct.y || !direct.z)
      direct.tetrahedra = nullptr;
  }
  return direct;
}

// The bounding box of a cell as six floats (low corner, then high corner); false for a refused
// cell (a flat tetrahedron, an unsupported node count), which has no cell object.
inline bool cellCorners(const PbMesh* mesh, const DirectTetrahedra& direct, int cellIndex, float* corners)
{
  if (!direct.tetrahedra) {
    const PbCell* cell = mesh->getCell(cellIndex);
    if (!cell)
      return false;
    const SbBox3f extent = cell->getBoundingBox();
    for (int axis = 0; axis < 3; ++axis) {
      corners[axis] = extent.getMin()[axis];
      corners[3 + axis] = extent.getMax()[axis];
    }
    return true;
  }
  const int* n = direct.tetrahedra + 4 * size_t(cellIndex);
  SbVec3f p[4];
  for (int k = 0; k < 4; ++k)
    p[k].setValue(direct.x[n[k]], direct.y[n[k]], direct.z[n[k]]);
  SbVec3f edges[3];
  double rounding = 0.0;
  if (tessaro::cellmath::isFlatTetrahedron(p, edges, rounding))
    return false;
  // Tiny coordinates: the cell decides through its inverse.
  if (rounding < tessaro::cellmath::c_lazyInverseRounding && !mesh->getCell(cellIndex))
    return false;
  // A tie keeps the low corner and takes the new high corner, as extending an SbBox3f does
  // (which tells -0 from 0).
  for (int axis = 0; axis < 3; ++axis) {
    float low = p[0][axis], high = p[0][axis];
    for (int k = 1; k < 4; ++k) {
      low = p[k][axis] < low ? p[k][axis] : low;
      high = high > p[k][axis] ? high : p[k][axis];
    }
    corners[axis] = low;
    corners[3 + axis] = high;
  }
  return true;
}

inline IntBox intBoxOf(const float* corners, const Frame& frame)
{
  IntBox box;
  for (int axis = 0; axis < 3; ++axis) {
    box.min[axis] =
      static_cast<unsigned char>(toInt(corners[axis], frame.scale[axis], frame.offset[axis], frame.depth));
    box.max[axis] =
      static_cast<unsigned char>(toInt(corners[3 + axis], frame.scale[axis], frame.offset[axis], frame.depth));
  }
  return box;
}

// The smallest node that contains the whole box, and its level.
inline int targetNode(const IntBox& box, int depth, int& level)
{
  int lowNode = deepestNodeIndex(box.min[0], box.min[1], box.min[2], depth);
  int highNode = deepestNodeIndex(box.max[0], box.max[1], box.max[2], depth);
  level = depth;
  while (lowNode != highNode) {
    lowNode = parentOf(lowNode);
    highNode = parentOf(highNode);
    --level;
  }
  return lowNode;
}

// Counts the box in every deepest node it meets (by Morton position).
inline void countDeepest(const IntBox& box, int* deepCount)
{
  const int* bits = spread().bits;
  for (int z = box.min[2]; z <= box.max[2]; ++z)
    for (int y = box.min[1]; y <= box.max[1]; ++y) {
      const int yz = bits[y] << 1 | bits[z] << 2;
      for (int x = box.min[0]; x <= box.max[0]; ++x)
        ++deepCount[size_t(yz | bits[x])];
    }
}

// Every list one after the other in node index order: sets first[n + 1] to the start of node
// n, its fill position, so that the fill leaves it at the start of node n + 1. Returns the
// number of entries.
size_t layOutLists(const Builder& builder, const std::vector<int>& deepCount, int depth, std::vector<size_t>& first)
{
  const int numDeep = levelTables().count[depth];
  const int firstDeep = firstIndex(depth);
  first.resize(size_t(firstDeep + numDeep) + 1);
  first[0] = 0;
  size_t running = 0;
  for (int node = 0; node < firstDeep; ++node) {
    first[size_t(node) + 1] = running;
    running += builder.listSize[size_t(node)];
  }
  // A deepest node lists its cells when the node above it is not a leaf.
  const int firstAboveDeep = firstIndex(depth - 1);
  for (int position = 0; position < numDeep; ++position) {
    first[size_t(firstDeep + position) + 1] = running;
    if (!builder.isLeaf[size_t(firstAboveDeep + (position >> 3))])
      running += size_t(deepCount[size_t(position)]);
  }
  return running;
}

// The lists of the nodes above the deepest level, as the builder holds them.
void copyUpperLists(const Builder& builder, int depth, int* out, std::vector<size_t>& first)
{
  const int firstDeep = firstIndex(depth);
  for (int node = 0; node < firstDeep; ++node) {
    const int count = builder.listSize[size_t(node)];
    if (count == 0)
      continue;
    const int* list = &builder.pool[size_t(builder.listAt[size_t(node)])];
    std::copy(list, list + count, out + first[size_t(node) + 1]);
    first[size_t(node) + 1] += size_t(count);
  }
}

// The lists of the deepest nodes below inner nodes: every cell whose box meets them, in index
// order, in one pass over the cells.
void fillDeepestLists(const IntBox* boxes, int numCells, const Builder& builder, int depth, int* out,
                      std::vector<size_t>& first)
{
  const int* bits = spread().bits;
  size_t* fill = &first[size_t(firstIndex(depth)) + 1];
  const unsigned char* aboveDeepIsLeaf = &builder.isLeaf[size_t(firstIndex(depth - 1))];
  for (int cellIndex = 0; cellIndex < numCells; ++cellIndex) {
    const IntBox& box = boxes[size_t(cellIndex)];
    for (int z = box.min[2]; z <= box.max[2]; ++z)
      for (int y = box.min[1]; y <= box.max[1]; ++y) {
        const int yz = bits[y] << 1 | bits[z] << 2;
        for (int x = box.min[0]; x <= box.max[0]; ++x) {
          const int position = yz | bits[x];
          if (!aboveDeepIsLeaf[position >> 3])
            out[fill[position]++] = cellIndex;
        }
      }
  }
}

} // namespace

PiCellOctree::PiCellOctree(const PbMesh* mesh) : m_mesh(mesh), m_depth(c_maxLevel), m_threshold(c_threshold)
{
  m_box.makeEmpty();
  for (int axis = 0; axis < 3; ++axis)
    m_scale[axis] = m_offset[axis] = 0.0f;
  levelTables();
  spread();
  update();
}

PiCellOctree::~PiCellOctree()
{
  clear();
}

void PiCellOctree::clear()
{
  std::vector<size_t>().swap(m_first);
  m_cells.reset();
  m_cellsCapacity = 0;
  m_cellExtents.reset();
  m_extentsCapacity = 0;
}

void PiCellOctree::reserveStorage(size_t numCells, size_t numEntries)
{
  // Left uninitialised: the update writes every element it hands out.
  if (6 * numCells > m_extentsCapacity) {
    m_cellExtents.reset();
    m_cellExtents.reset(new float[6 * numCells]);
    m_extentsCapacity = 6 * numCells;
  }
  if (numEntries > m_cellsCapacity) {
    m_cells.reset();
    m_cells.reset(new int[numEntries]);
    m_cellsCapacity = numEntries;
  }
}

bool PiCellOctree::fitFrame(const SbBox3f& meshBox)
{
  // A mesh without nodes (or with coordinates that are not finite) gives an octree without
  // cells, before any scale is computed from its box.
  if (meshBox.isEmpty())
    return false;
  const SbVec3f& min = meshBox.getMin();
  const SbVec3f& max = meshBox.getMax();
  for (int axis = 0; axis < 3; ++axis)
    if (!std::isfinite(min[axis]) || !std::isfinite(max[axis]))
      return false;

  SbVec3f low, high;
  for (int axis = 0; axis < 3; ++axis) {
    const float extent = max[axis] - min[axis];
    // An axis without extent maps every coordinate to 0 (no division by zero).
    m_scale[axis] = extent > 0.0f ? static_cast<float>(1 << m_depth) / extent : 0.0f;
    m_offset[axis] = m_scale[axis] * min[axis];
    const float centre = 0.5f * (min[axis] + max[axis]);
    low[axis] = centre - 0.505f * extent;
    high[axis] = centre + 0.505f * extent;
  }
  m_box.setBounds(low, high);
  return true;
}

void PiCellOctree::update()
{
  // The flat arrays are kept for the next build: refilling them costs less than fresh pages.
  m_first.clear();
  m_box.makeEmpty();
  for (int axis = 0; axis < 3; ++axis)
    m_scale[axis] = m_offset[axis] = 0.0f;
  if (!m_mesh || !fitFrame(m_mesh->getBoundingBox()))
    return;

  const int numCells = std::max(m_mesh->getNumCells(), 0);
  reserveStorage(size_t(numCells), 0);
  std::unique_ptr<IntBox[]> boxes(new IntBox[size_t(numCells)]);
  Builder builder(m_depth, m_threshold, boxes.get());
  // Per deepest node, by Morton position: the cells whose box meets it.
  std::vector<int> deepCount(size_t(levelTables().count[m_depth]), 0);

  const Frame frame(m_scale, m_offset, m_depth);
  const DirectTetrahedra tetrahedra = directTetrahedra(m_mesh, numCells);
  // Each cell: its box, its place in the nodes above the deepest level, its count in the
  // deepest nodes it meets.
  for (int cellIndex = 0; cellIndex < numCells; ++cellIndex) {
    float* corners = &m_cellExtents[6 * size_t(cellIndex)];
    IntBox& box = boxes[size_t(cellIndex)];
    if (!cellCorners(m_mesh, tetrahedra, cellIndex, corners)) {
      std::fill(corners, corners + 6, 0.0f);
      box = IntBox{{1, 1, 1}, {0, 0, 0}};
      continue;
    }
    box = intBoxOf(corners, frame);
    int level;
    const int target = targetNode(box, m_depth, level);
    builder.insert(cellIndex, target, level);
    countDeepest(box, deepCount.data());
  }

  const size_t numEntries = layOutLists(builder, deepCount, m_depth, m_first);
  reserveStorage(size_t(numCells), numEntries);
  copyUpperLists(builder, m_depth, m_cells.get(), m_first);
  fillDeepestLists(boxes.get(), numCells, builder, m_depth, m_cells.get(), m_first);
}

bool PiCellOctree::getCandidateCells(const SbVec3f& point, const int*& begin, const int*& end) const
{
  if (m_box.isEmpty())
    return false;
  // Written so that a NaN coordinate is outside.
  const SbVec3f& low = m_box.getMin();
  const SbVec3f& high = m_box.getMax();
  for (int axis = 0; axis < 3; ++axis)
    if (!(point[axis] >= low[axis] && point[axis] <= high[axis]))
      return false;
  int ix[3];
  for (int axis = 0; axis < 3; ++axis)
    ix[axis] = toInt(point[axis], m_scale[axis], m_offset[axis], m_depth);
  int node = deepestNodeIndex(ix[0], ix[1], ix[2], m_depth);
  for (;;) {
    const size_t first = m_first[size_t(node)];
    const size_t last = m_first[size_t(node) + 1];
    if (first != last) {
      begin = m_cells.get() + first;
      end = m_cells.get() + last;
      return true;
    }
    if (node == 0)
      return false;
    node = parentOf(node);
  }
}
