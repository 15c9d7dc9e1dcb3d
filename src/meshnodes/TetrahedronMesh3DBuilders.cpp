// Builders of the 3D mesh representations for PbTetrahedronMesh3D (four nodes per cell in the
// order of PbTetrahedronCell).

#include <Tessaro/mesh/PbTetrahedronMesh3D.h>
#include <Tessaro/meshnodes/PoMeshSkin.h>
#include <Tessaro/meshnodes/PoMeshCrossContour.h>
#include <Tessaro/meshnodes/PoMeshSkeleton.h>
#include <Tessaro/streamnodes/PoMesh3DVec.h>

#include <Tessaro/base/PbArrayOfLong.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/meshnodes/PoMesh3D.h>
#include <Tessaro/meshnodes/PoMeshCrossSection.h>
#include <Tessaro/meshnodes/PoMeshLevelSurf.h>
#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/mesh/PbTetrahedronCell.h>
#include <Tessaro/mesh/PiMarchingCase.h>

#include "internal/Parallel.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

void PbTetrahedronMesh3D::meshLevelSurfShapeIndices(PoMesh3D* rep, int orientation, const float* values) const
{
  rep->tetrahedronMeshLevelSurfShapeIndices(this, orientation, values);
}

void PbTetrahedronMesh3D::meshCrossSection(PoMeshCrossSection* rep) const
{
  rep->tetrahedronMeshCrossSection(this);
}

namespace {

// A tetrahedron case as node pairs in the order the indices take them; (-1, -1) ends a piece.
struct TetCase {
  std::vector<std::pair<signed char, signed char>> pieces;
};

// The slot of an edge key (its node pair) in a power-of-two table: the high and low bits mixed.
std::size_t edgeHash(std::uint64_t key)
{
  key ^= key >> 33;
  key *= 0xff51afd7ed558ccdULL;
  key ^= key >> 33;
  return std::size_t(key);
}

// Open-addressing table from an edge (its node pair) to the number of its point in one part of
// the cells, numbered in the order the cells first meet them.
class LocalEdgePoints {
public:
  void clear(std::size_t expected)
  {
    std::size_t capacity = 1024;
    while (capacity < 2 * expected)
      capacity *= 2;
    m_slots.assign(capacity, Slot{0, -1});
    keys.clear();
  }
  int find(int lo, int hi)
  {
    const std::uint64_t key = std::uint64_t(std::uint32_t(lo)) << 32 | std::uint32_t(hi);
    std::size_t mask = m_slots.size() - 1;
    std::size_t i = edgeHash(key) & mask;
    for (; m_slots[i].index >= 0; i = (i + 1) & mask)
      if (m_slots[i].key == key)
        return m_slots[i].index;
    const int index = int(keys.size());
    keys.push_back({lo, hi});
    m_slots[i] = Slot{key, index};
    if (2 * keys.size() > m_slots.size())
      grow();
    return index;
  }

  struct NodePair {
    int lo, hi;
  };
  std::vector<NodePair> keys; ///< in the order of their numbers

private:
  struct Slot {
    std::uint64_t key;
    int index;
  };
  void grow()
  {
    std::vector<Slot> old(m_slots.size() * 2, Slot{0, -1});
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& s : old)
      if (s.index >= 0) {
        std::size_t i = edgeHash(s.key) & mask;
        while (m_slots[i].index >= 0)
          i = (i + 1) & mask;
        m_slots[i] = s;
      }
  }
  std::vector<Slot> m_slots;
};

// The pieces of one run of cells, with its own point numbers.
struct TetPart {
  LocalEdgePoints points;
  std::vector<int32_t> out;
  std::vector<float> values;
  std::vector<int> slot;   // of each point in the shared table
  std::vector<int> global; // its rank among the points the run meets first, then its number
  int numFirst = 0;
};

// The edges of every run in one table filled by all threads at once: for each, the first run that
// meets it, and then the number that run gives it. A point's number is that of the one-thread
// walk: the points a run meets first follow those of the runs before it, in the order it meets
// them.
class SharedEdgeTable {
public:
  void reset(std::size_t expected, int threads)
  {
    std::size_t capacity = 1024;
    while (capacity < 2 * expected)
      capacity *= 2;
    m_keys.resize(capacity);
    m_firstRun.resize(capacity);
    m_number.resize(capacity);
    std::uint64_t* keys = m_keys.data();
    int* firstRun = m_firstRun.data();
    const std::int64_t n = std::int64_t(capacity);
#pragma omp parallel for num_threads(threads) schedule(static)
    for (std::int64_t i = 0; i < n; ++i) {
      keys[i] = c_empty;
      firstRun[i] = INT_MAX;
    }
  }
  /// The slot of edge (lo, hi), met by `run`; the first run to meet it is kept.
  int insert(int lo, int hi, int run)
  {
    const std::uint64_t key = std::uint64_t(std::uint32_t(lo)) << 32 | std::uint32_t(hi);
    const std::size_t mask = m_keys.size() - 1;
    for (std::size_t i = edgeHash(key) & mask;; i = (i + 1) & mask) {
      std::uint64_t seen = __atomic_load_n(&m_keys[i], __ATOMIC_ACQUIRE);
      if (seen == c_empty) {
        if (__atomic_compare_exchange_n(&m_keys[i], &seen, key, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
          lowerFirstRun(i, run);
          return int(i);
        }
      }
      if (seen == key) {
        lowerFirstRun(i, run);
        return int(i);
      }
    }
  }
  int firstRun(int slot) const
  {
    return m_firstRun[std::size_t(slot)];
  }
  int& number(int slot)
  {
    return m_number[std::size_t(slot)];
  }

private:
  static constexpr std::uint64_t c_empty = ~std::uint64_t(0); // no edge: node numbers are not negative
  void lowerFirstRun(std::size_t i, int run)
  {
    int seen = __atomic_load_n(&m_firstRun[i], __ATOMIC_RELAXED);
    while (run < seen &&
           !__atomic_compare_exchange_n(&m_firstRun[i], &seen, run, true, __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
    }
  }
  std::vector<std::uint64_t> m_keys;
  std::vector<int> m_firstRun;
  std::vector<int> m_number;
};

thread_local std::vector<TetPart> t_tetParts;
thread_local SharedEdgeTable t_tetEdges;

// Cells per thread below which a split costs more than it gains.
const std::size_t c_minTetCellsPerThread = 1 << 17;

// Numbers the points of every run as the one-thread walk does (part.global), and appends their
// node pairs in that order to `keys`.
template <class Key>
void numberTetPoints(std::vector<TetPart>& parts, std::vector<Key>& keys, int threads)
{
  const int numParts = int(parts.size());
  std::size_t total = 0;
  for (const TetPart& part : parts)
    total += part.points.keys.size();
  SharedEdgeTable& table = t_tetEdges;
  table.reset(total, threads);
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
  for (int t = 0; t < numParts; ++t) {
    TetPart& part = parts[size_t(t)];
    part.slot.resize(part.points.keys.size());
    for (std::size_t k = 0; k < part.points.keys.size(); ++k)
      part.slot[k] = table.insert(part.points.keys[k].lo, part.points.keys[k].hi, t);
  }
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
  for (int t = 0; t < numParts; ++t) {
    TetPart& part = parts[size_t(t)];
    part.global.resize(part.slot.size());
    int first = 0;
    for (std::size_t k = 0; k < part.slot.size(); ++k)
      part.global[k] = table.firstRun(part.slot[k]) == t ? first++ : -1;
    part.numFirst = first;
  }
  std::vector<int> base(parts.size());
  int next = int(keys.size());
  for (int t = 0; t < numParts; ++t) {
    base[size_t(t)] = next;
    next += parts[size_t(t)].numFirst;
  }
  keys.resize(size_t(next));
  Key* out = keys.data();
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
  for (int t = 0; t < numParts; ++t) {
    TetPart& part = parts[size_t(t)];
    for (std::size_t k = 0; k < part.slot.size(); ++k)
      if (part.global[k] >= 0) {
        const int number = base[size_t(t)] + part.global[k];
        part.global[k] = table.number(part.slot[k]) = number;
        out[number] = Key{part.points.keys[k].lo, part.points.keys[k].hi};
      }
  }
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
  for (int t = 0; t < numParts; ++t) {
    TetPart& part = parts[size_t(t)];
    for (std::size_t k = 0; k < part.slot.size(); ++k)
      if (part.global[k] < 0)
        part.global[k] = table.number(part.slot[k]);
  }
}

} // namespace

void PoMesh3D::tetrahedronMeshLevelSurfShapeIndices(const PbTetrahedronMesh3D* mesh, int orientation,
                                                    const float* cellValues)
{
  if (mesh->getNumCells() <= 0) {
    m_coordIndexArray->empty();
    return;
  }
  const unsigned char* flags = nullptr;
  if (!beginLevelSurf(mesh, FALSE, flags))
    return;
  int numNodes = 0, numCells = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  const int* cellNodes = nullptr;
  mesh->getGeometry(numNodes, x, y, z, numCells, cellNodes);
  if (!cellNodes)
    return;
  const PbCell* first = mesh->getCell(0);
  const int side = !first || first->getOrdering() == 1 ? orientation : 1 - orientation;
  const int perCell = cellValues ? 1 : 0;
  // A subclass may have its own addTetrahedronLevelSurfPart: it is called cell by cell.
  const std::type_info& kind = typeid(*this);
  const bool ownParts = kind == typeid(PoMeshLevelSurf) || kind == typeid(PoMeshCrossSection);
  const int threads = ownParts ? tessaro::parallel::threadsFor(std::size_t(numCells), c_minTetCellsPerThread) : 1;
  if (threads <= 1) {
    for (int c = 0; c < numCells; ++c) {
      const int* nodes = cellNodes + 4 * c;
      const int caseId = flags[nodes[0]] | flags[nodes[1]] << 1 | flags[nodes[2]] << 2 | flags[nodes[3]] << 3;
      if (caseId != 0 && caseId != 15)
        addTetrahedronLevelSurfPart(caseId, nodes, side, perCell, perCell ? cellValues[c] : 0.0f);
    }
    return;
  }

  // Runs of cells on every core, each numbering the points it meets in the order it meets them;
  // then, run after run, a point takes the number it already has or the next one, which is the
  // order of the one-thread walk.
  TetCase cases[16];
  for (int id = 1; id < 15; ++id) {
    const PiMarchingCase* entry = PbTetrahedronCell::getMCcase(static_cast<unsigned char>(side ? id : id ^ 15));
    if (!entry)
      continue;
    const PbArrayOfInt& list = m_isStripSet ? entry->getStripNodes() : entry->getPolygonNodes();
    for (int k = 0; k < list.getNum();) {
      if (list[k] < 0) {
        cases[id].pieces.push_back({-1, -1});
        ++k;
        continue;
      }
      cases[id].pieces.push_back({static_cast<signed char>(list[k]), static_cast<signed char>(list[k + 1])});
      k += 2;
    }
    cases[id].pieces.push_back({-1, -1});
  }
  // More runs than threads, taken as threads come free: a thread held up on a busy machine
  // delays only its current run.
  const int numParts = std::min(numCells, 8 * threads);
  std::vector<TetPart>& parts = t_tetParts;
  parts.resize(size_t(numParts));
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
  for (int t = 0; t < numParts; ++t) {
    TetPart& part = parts[size_t(t)];
    const int begin = int(std::int64_t(numCells) * t / numParts);
    const int end = int(std::int64_t(numCells) * (t + 1) / numParts);
    part.points.clear(std::size_t(end - begin) / 64);
    part.out.clear();
    part.values.clear();
    for (int c = begin; c < end; ++c) {
      const int* nodes = cellNodes + 4 * c;
      const int caseId = flags[nodes[0]] | flags[nodes[1]] << 1 | flags[nodes[2]] << 2 | flags[nodes[3]] << 3;
      if (caseId == 0 || caseId == 15)
        continue;
      for (const auto& pair : cases[caseId].pieces) {
        if (pair.first < 0) {
          part.out.push_back(-1);
          if (perCell)
            part.values.push_back(cellValues[c]);
          continue;
        }
        const int a = nodes[pair.first], b = nodes[pair.second];
        part.out.push_back(part.points.find(std::min(a, b), std::max(a, b)));
      }
    }
  }
  numberTetPoints(parts, m_surfKeys, threads);
  // Every part's indices in their place of the whole list, renumbered on the way.
  std::vector<int> outBase(size_t(numParts) + 1, 0);
  for (int t = 0; t < numParts; ++t)
    outBase[size_t(t) + 1] = outBase[size_t(t)] + int(parts[size_t(t)].out.size());
  const int numIndices = outBase[size_t(numParts)];
  m_coordIndexArray->empty();
  if (numIndices > 0)
    (*m_coordIndexArray)[numIndices - 1] = -1; // room for every index, filled below
  int32_t* indices = const_cast<int32_t*>(m_coordIndexArray->get());
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
  for (int t = 0; t < numParts; ++t) {
    const TetPart& part = parts[size_t(t)];
    const int* global = part.global.data();
    int32_t* to = indices + outBase[size_t(t)];
    for (int32_t index : part.out)
      *to++ = index >= 0 ? global[index] : index;
  }
  for (const TetPart& part : parts)
    for (float v : part.values)
      appendPointValue(v);
}

void PoMeshCrossSection::tetrahedronMeshCrossSection(const PbTetrahedronMesh3D* mesh)
{
  buildCrossSection(
    mesh, [this, mesh](const float* values, int perNode, int) { return indexedMeshSection(mesh, values, perNode, 4); });
}

void PbTetrahedronMesh3D::meshSkin(PoMeshSkin* rep) const
{
  rep->tetrahedronMeshSkin(this);
}

void PoMeshSkin::tetrahedronMeshSkin(const PbTetrahedronMesh3D* mesh)
{
  unstructuredSkin(mesh);
}

// ---------------------------------------------------------------------------------------------
// Cross contour and skeleton: the plane cuts of the mesh boundary

void PbTetrahedronMesh3D::meshCrossContour(PoMeshCrossContour* rep) const
{
  rep->tetrahedronMeshCrossContour(this);
}

void PbTetrahedronMesh3D::meshSkeleton(PoMeshSkeleton* rep, const float* values, float* xs, float* ys, float* zs) const
{
  rep->tetrahedronMeshSkeleton(this, values, xs, ys, zs);
}

void PoMeshCrossContour::tetrahedronMeshCrossContour(const PbTetrahedronMesh3D* mesh)
{
  drawCrossContour(mesh, [this, mesh](const float* values, const SbPlane& plane, std::vector<int>& segments) {
    indexedMeshBoundaryCut(mesh, values, plane, segments);
  });
}

void PoMeshSkeleton::tetrahedronMeshSkeleton(const PbTetrahedronMesh3D* mesh, const float* values, float* xs, float* ys,
                                             float* zs)
{
  float* const positions[3] = {xs, ys, zs};
  drawSkeleton(values, positions, [this, mesh](const float* v, const SbPlane& plane, std::vector<int>& segments) {
    indexedMeshBoundaryCut(mesh, v, plane, segments);
  });
}

// ---------------------------------------------------------------------------------------------
// Vector glyphs: every node in node order

void PbTetrahedronMesh3D::mesh3DVec(PoMesh3DVec* rep) const
{
  rep->tetrahedronMesh3DVec(this);
}

void PoMesh3DVec::tetrahedronMesh3DVec(const PbTetrahedronMesh3D* mesh)
{
  offerNodes(mesh);
}
