#include <Tessaro/meshalgo/PiCellOctree.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbMesh.h>
#include <cmath>
#include <utility>

namespace {

const int c_maxLevel = 6;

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

} // namespace

PiCellOctree::PiCellOctree(const PbMesh* mesh)
  : m_mesh(mesh), m_depth(c_maxLevel), m_level(-1), m_bitsPerLevel(3), m_threshold(40), m_unit(1)
{
  m_box.makeEmpty();
  for (int axis = 0; axis < 3; ++axis)
    m_scale[axis] = m_offset[axis] = 0.0f;
  levelTables();
  update();
}

PiCellOctree::~PiCellOctree()
{
  clear();
}

void PiCellOctree::clear()
{
  std::vector<Node>().swap(m_nodes);
  std::vector<IntBox>().swap(m_cellBoxes);
  std::vector<float>().swap(m_cellExtents);
}

void PiCellOctree::update()
{
  clear();
  m_level = -1;
  m_box.makeEmpty();
  for (int axis = 0; axis < 3; ++axis)
    m_scale[axis] = m_offset[axis] = 0.0f;
  if (!m_mesh)
    return;

  // A mesh without nodes (or with coordinates that are not finite) gives an octree without
  // cells, before any scale is computed from its box.
  const SbBox3f meshBox = m_mesh->getBoundingBox();
  if (meshBox.isEmpty())
    return;
  const SbVec3f& min = meshBox.getMin();
  const SbVec3f& max = meshBox.getMax();
  for (int axis = 0; axis < 3; ++axis)
    if (!std::isfinite(min[axis]) || !std::isfinite(max[axis]))
      return;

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

  // Every level's records at once, so that activating a level never moves the others.
  m_nodes.reserve(levelTables().cumulative[m_depth]);
  activateLevel();
  const int numCells = m_mesh->getNumCells();
  const IntBox refused = {{1, 1, 1}, {0, 0, 0}};
  m_cellBoxes.assign(numCells > 0 ? numCells : 0, refused);
  m_cellExtents.assign(6 * size_t(numCells > 0 ? numCells : 0), 0.0f);
  for (int cellIndex = 0; cellIndex < numCells; ++cellIndex) {
    // Refused cells (a flat tetrahedron, an unsupported node count) have no cell object.
    const PbCell* cell = m_mesh->getCell(cellIndex);
    if (!cell)
      continue;
    const SbBox3f extent = cell->getBoundingBox();
    const IntBox box = cellBox(extent);
    m_cellBoxes[cellIndex] = box;
    float* corners = &m_cellExtents[6 * size_t(cellIndex)];
    for (int axis = 0; axis < 3; ++axis) {
      corners[axis] = extent.getMin()[axis];
      corners[3 + axis] = extent.getMax()[axis];
    }

    // The smallest node that contains the whole cell box.
    int lowNode = deepestNodeIndex(box.min[0], box.min[1], box.min[2]);
    int highNode = deepestNodeIndex(box.max[0], box.max[1], box.max[2]);
    while (lowNode != highNode) {
      lowNode = parentOf(lowNode);
      highNode = parentOf(highNode);
    }
    const int target = lowNode;
    const int level = levelOf(target);
    activateUpTo(level);

    // Leaves above the target give their cells down to the target's level.
    for (int ancestor = target; ancestor > 0;) {
      ancestor = parentOf(ancestor);
      if (!m_nodes[ancestor].isLeaf)
        continue;
      std::vector<int> cells;
      cells.swap(m_nodes[ancestor].cells);
      m_nodes[ancestor].isLeaf = 0;
      const int ancestorLevel = levelOf(ancestor);
      for (int c : cells)
        sendDown(c, m_cellBoxes[c], ancestor, ancestorLevel, level);
    }
    insert(cellIndex, box, target, level);
  }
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
  int node = deepestNodeIndex(toInt(point[0], 0), toInt(point[1], 1), toInt(point[2], 2));
  for (;;) {
    if (node < static_cast<int>(m_nodes.size()) && !m_nodes[node].cells.empty()) {
      const std::vector<int>& cells = m_nodes[node].cells;
      begin = cells.data();
      end = cells.data() + cells.size();
      return true;
    }
    if (node == 0)
      return false;
    node = parentOf(node);
  }
}

int PiCellOctree::toInt(float p, int axis) const
{
  const float v = m_scale[axis] * p - m_offset[axis];
  const int last = (1 << m_depth) - 1;
  // Written so that NaN maps to 0 and no out-of-range float is converted.
  if (!(v > 0.0f))
    return 0;
  if (v >= static_cast<float>(last))
    return last;
  return static_cast<int>(v);
}

PiCellOctree::IntBox PiCellOctree::cellBox(const SbBox3f& box) const
{
  IntBox result;
  const SbVec3f& min = box.getMin();
  const SbVec3f& max = box.getMax();
  for (int axis = 0; axis < 3; ++axis) {
    result.min[axis] = static_cast<short>(toInt(min[axis], axis));
    result.max[axis] = static_cast<short>(toInt(max[axis], axis));
  }
  return result;
}

int PiCellOctree::deepestNodeIndex(int ix, int iy, int iz) const
{
  // Bit k of a coordinate goes to bit 3k of the position: spread once per coordinate value.
  static const struct Spread {
    int bits[1 << c_maxLevel];
    Spread()
    {
      for (int v = 0; v < (1 << c_maxLevel); ++v) {
        bits[v] = 0;
        for (int bit = 0; bit < c_maxLevel; ++bit)
          bits[v] |= ((v >> bit) & 1) << (3 * bit);
      }
    }
  } spread;
  const int mask = (1 << m_depth) - 1;
  const int position = spread.bits[ix & mask] | spread.bits[iy & mask] << 1 | spread.bits[iz & mask] << 2;
  return firstIndex(m_depth) + position;
}

void PiCellOctree::activateLevel()
{
  ++m_level;
  const int first = firstIndex(m_level);
  const int count = levelTables().count[m_level];
  m_nodes.resize(first + count);
  const int size = (1 << (m_depth - m_level)) * m_unit;
  for (int position = 0; position < count; ++position) {
    int cell[3] = {0, 0, 0};
    for (int bit = 0; bit < m_level; ++bit)
      for (int axis = 0; axis < 3; ++axis)
        cell[axis] |= ((position >> (m_bitsPerLevel * bit + axis)) & 1) << bit;
    IntBox& box = m_nodes[first + position].box;
    for (int axis = 0; axis < 3; ++axis) {
      box.min[axis] = static_cast<short>(cell[axis] * size);
      box.max[axis] = static_cast<short>(cell[axis] * size + size - 1);
    }
  }
}

void PiCellOctree::activateUpTo(int level)
{
  while (m_level < level)
    activateLevel();
}

void PiCellOctree::sendDown(int cell, const IntBox& box, int node, int level, int toLevel)
{
  const int childLevel = level + 1;
  const int firstChild = 8 * node + 1;
  for (int child = firstChild; child < firstChild + 8; ++child) {
    if (childLevel < toLevel) {
      sendDown(cell, box, child, childLevel, toLevel);
      std::vector<int>().swap(m_nodes[child].cells);
      m_nodes[child].isLeaf = 0;
    } else {
      insert(cell, box, child, toLevel);
    }
  }
}

void PiCellOctree::insert(int cell, const IntBox& box, int node, int level)
{
  const IntBox& nodeBox = m_nodes[node].box;
  for (int axis = 0; axis < 3; ++axis)
    if (box.max[axis] < nodeBox.min[axis] || box.min[axis] > nodeBox.max[axis])
      return;
  const int nodeMin[3] = {nodeBox.min[0], nodeBox.min[1], nodeBox.min[2]};
  insertMeeting(cell, box, node, level, nodeMin);
}

void PiCellOctree::insertMeeting(int cell, const IntBox& box, int node, int level, const int* nodeMin)
{
  // The deepest nodes never split: always leaves.
  if (level != m_depth && !m_nodes[node].isLeaf) {
    // Only the children that the box meets, in child order: the halves of the node along each
    // axis that the box reaches. Their boxes follow from the node's, without reading them.
    const int half = (1 << (m_depth - level - 1)) * m_unit;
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
          insertMeeting(cell, box, 8 * node + 1 + x + 2 * y + 4 * z, level + 1, childMin);
        }
      }
    }
    return;
  }
  std::vector<int>& cells = m_nodes[node].cells;
  // A leaf above the deepest level splits at the threshold: room for that many at once. The
  // deepest leaves never split and hold about as many (a cell meets about eight of them).
  if (cells.empty())
    cells.reserve(level == m_depth ? 2 * m_threshold : m_threshold);
  cells.push_back(cell);
  if (static_cast<int>(cells.size()) == m_threshold && level != m_depth) {
    if (level == m_level)
      activateLevel();
    split(node, level);
  }
}

void PiCellOctree::split(int node, int level)
{
  // Taken out first: sending down may activate a level, which moves the node records.
  std::vector<int> cells;
  cells.swap(m_nodes[node].cells);
  m_nodes[node].isLeaf = 0;
  for (int c : cells)
    sendDown(c, m_cellBoxes[c], node, level, level + 1);
}
