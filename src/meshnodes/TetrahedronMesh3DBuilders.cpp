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
    std::size_t i = hash(key) & mask;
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
  static std::size_t hash(std::uint64_t key)
  {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return std::size_t(key);
  }
  void grow()
  {
    std::vector<Slot> old(m_slots.size() * 2, Slot{0, -1});
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& s : old)
      if (s.index >= 0) {
        std::size_t i = hash(s.key) & mask;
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
  std::vector<int> global;
};

thread_local std::vector<TetPart> t_tetParts;

// Cells per thread below which a split costs more than it gains.
const std::size_t c_minTetCellsPerThread = 1 << 17;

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
  for (TetPart& part : parts) {
    part.global.resize(part.points.keys.size());
    for (size_t k = 0; k < part.points.keys.size(); ++k)
      addSurfPoint(part.points.keys[k].lo, part.points.keys[k].hi, part.global[k]);
  }
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
  for (int t = 0; t < numParts; ++t) {
    TetPart& part = parts[size_t(t)];
    const int* global = part.global.data();
    for (int32_t& index : part.out)
      if (index >= 0)
        index = global[index];
  }
  for (const TetPart& part : parts) {
    m_coordIndexArray->add(int(part.out.size()), part.out.data());
    for (float v : part.values)
      appendPointValue(v);
  }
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
