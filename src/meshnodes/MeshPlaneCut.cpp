#include "MeshPlaneCut.h"

#include "CellCutTopology.h"
#include "Mesh3DBuilders.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <limits>
#include <memory>

namespace meshcut {
namespace {

using cellcut::CutRecord;

std::size_t slotOf(std::uint64_t key, std::size_t mask)
{
  return std::size_t((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
}

std::size_t tableSize(std::size_t expected)
{
  std::size_t size = 64;
  while (size < 2 * expected)
    size *= 2;
  return size;
}

// Point indices by edge (lo, hi), open addressing; grows at half full.
class EdgeIndex {
public:
  void clear(std::size_t expected)
  {
    m_slots.assign(tableSize(expected), Slot{~std::uint64_t(0), -1});
    m_count = 0;
  }
  /// The index of `key`, or `next` recorded for it (made = true).
  int find(std::uint64_t key, int next, bool& made)
  {
    if (2 * (m_count + 1) > m_slots.size())
      grow();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = slotOf(key, mask);
    for (; m_slots[at].index >= 0; at = (at + 1) & mask)
      if (m_slots[at].key == key) {
        made = false;
        return m_slots[at].index;
      }
    m_slots[at] = {key, next};
    ++m_count;
    made = true;
    return next;
  }

private:
  struct Slot {
    std::uint64_t key;
    int index;
  };
  void grow()
  {
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.assign(2 * old.size(), Slot{~std::uint64_t(0), -1});
    m_count = 0;
    for (const Slot& s : old)
      if (s.index >= 0) {
        bool made = false;
        find(s.key, s.index, made);
      }
  }
  std::vector<Slot> m_slots;
  std::size_t m_count = 0;
};

// The points of every part by edge, filled by all parts at once: a key keeps the first part
// that made it (the lowest, whatever the threads' order) and, once the points are numbered, the
// number of its point.
class SharedEdgeIndex {
public:
  /// Room for `expected` keys; the team empties the slots with clearSlot().
  void reserve(std::size_t expected)
  {
    m_size = tableSize(expected);
    m_slots.reset(new Slot[m_size]);
  }
  std::size_t size() const { return m_size; }
  void clearSlot(std::size_t at)
  {
    m_slots[at].key.store(kEmpty, std::memory_order_relaxed);
    m_slots[at].part.store(std::numeric_limits<int>::max(), std::memory_order_relaxed);
  }
  /// Records that `part` made `key`; returns its slot.
  std::size_t insert(std::uint64_t key, int part)
  {
    const std::size_t mask = m_size - 1;
    for (std::size_t at = slotOf(key, mask);; at = (at + 1) & mask) {
      Slot& slot = m_slots[at];
      std::uint64_t held = slot.key.load(std::memory_order_relaxed);
      if (held == kEmpty && slot.key.compare_exchange_strong(held, key, std::memory_order_relaxed))
        held = key;
      if (held != key)
        continue;
      int first = slot.part.load(std::memory_order_relaxed);
      while (part < first && !slot.part.compare_exchange_weak(first, part, std::memory_order_relaxed)) {
      }
      return at;
    }
  }
  int firstPart(std::size_t at) const { return m_slots[at].part.load(std::memory_order_relaxed); }
  int& number(std::size_t at) { return m_slots[at].number; }

private:
  static constexpr std::uint64_t kEmpty = ~std::uint64_t(0); // no edge (lo < hi) has this key
  struct Slot {
    std::atomic<std::uint64_t> key;
    std::atomic<int> part;
    int number;
  };
  std::unique_ptr<Slot[]> m_slots;
  std::size_t m_size = 0;
};

std::uint64_t edgeKey(int a, int b)
{
  const int lo = std::min(a, b), hi = std::max(a, b);
  return std::uint64_t(std::uint32_t(lo)) << 32 | std::uint32_t(hi);
}

// One chunk's cut: points numbered by the chunk, polygons not yet oriented.
struct Part {
  int cBegin = 0, cEnd = 0;
  std::size_t offset = 0; // of the first cell's nodes
  std::vector<std::uint64_t> keys;
  std::vector<float> points;
  std::vector<float> pointValues;
  std::vector<float> polygonValues;
  std::vector<int32_t> indices;
  /// Each point's slot in the shared index and its number in the whole cut.
  std::vector<std::size_t> slots;
  std::vector<int> numbers;
  /// Where the part's own points (those no earlier part made), indices and values go.
  std::size_t firstPoint = 0, firstIndex = 0, firstValue = 0;
  int numOwned = 0;
};

// Cuts the part's cells; false when a node of a cell near the plane lies on it.
bool cutPart(const Mesh& mesh, const float* distances, float slab, Part& part)
{
  EdgeIndex edges;
  edges.clear(std::size_t(part.cEnd - part.cBegin) / 8);
  const float *x = mesh.x, *y = mesh.y, *z = mesh.z;
  const float* pointValues = mesh.values && mesh.perNode ? mesh.values : nullptr;
  std::size_t offset = part.offset;
  int ordered[8];
  for (int c = part.cBegin; c < part.cEnd; ++c) {
    const int size = mesh.cellSizes ? mesh.cellSizes[c] : mesh.fixedSize;
    const int* nodes = mesh.cellNodes + offset;
    offset += std::size_t(size);
    const float near = distances[nodes[0]];
    if (!(near < slab && -near < slab))
      continue;
    int shape = 0;
    const int* cutOrder = nodes;
    switch (size) {
    case 4: shape = 0; break;
    case 5: shape = 1; break;
    case 6:
      shape = 2;
      mesh3d_build::reorder(nodes, mesh3d_build::c_wedgeCutOrder, 6, ordered);
      cutOrder = ordered;
      break;
    case 8:
      shape = 3;
      mesh3d_build::reorder(nodes, mesh3d_build::c_hexahedronCutOrder, 8, ordered);
      cutOrder = ordered;
      break;
    default: continue;
    }
    const cellcut::CutTopology& topology = cellcut::c_topology[shape];
    float dist[8];
    for (int k = 0; k < topology.numNodes; ++k) {
      dist[k] = distances[cutOrder[k]];
      if (dist[k] == 0.0f)
        return false;
    }
    CutRecord records[12];
    int numRecords = 0;
    for (int e = 0; e < topology.numEdges; ++e) {
      const int e0 = topology.edges[e][0];
      const int e1 = topology.edges[e][1];
      if (!(dist[e0] * dist[e1] < 0.0f))
        continue;
      const int n0 = cutOrder[e0], n1 = cutOrder[e1];
      bool made = false;
      const std::uint64_t key = edgeKey(n0, n1);
      const int index = edges.find(key, int(part.keys.size()), made);
      if (made) {
        // As the one-thread cut computes a point when it makes it.
        part.keys.push_back(key);
        const float t = dist[e0] / (dist[e0] - dist[e1]);
        if (pointValues)
          part.pointValues.push_back(pointValues[n0] + t * (pointValues[n1] - pointValues[n0]));
        part.points.push_back(x[n0] + t * (x[n1] - x[n0]));
        part.points.push_back(y[n0] + t * (y[n1] - y[n0]));
        part.points.push_back(z[n0] + t * (z[n1] - z[n0]));
      }
      if (numRecords < 12)
        records[numRecords++] = {index, topology.edgeMask[e], 0};
    }
    if (numRecords < 3 || numRecords > topology.largestPolygon)
      continue;
    const int numPoints =
      cellcut::chainCutPolygon(records, numRecords, [&part](int index) { part.indices.push_back(index); });
    if (!mesh.perNode && mesh.values)
      part.polygonValues.push_back(mesh.values[c]);
    if (numPoints)
      part.indices.push_back(-1);
  }
  return true;
}

} // namespace

bool cut(const Mesh& mesh, const gridcut::Plane& plane, int numThreads, gridcut::Result& result)
{
  result.points.clear();
  result.values.clear();
  result.indices.clear();
  const int numParts = std::max(1, std::min(mesh.numCells, 4 * numThreads));
  std::vector<Part> parts(static_cast<std::size_t>(numParts));
  std::size_t offset = 0;
  for (int p = 0, c = 0; p < numParts; ++p) {
    Part& part = parts[std::size_t(p)];
    part.cBegin = c;
    part.cEnd = int(std::int64_t(mesh.numCells) * (p + 1) / numParts);
    part.offset = offset;
    if (mesh.cellSizes)
      for (; c < part.cEnd; ++c)
        offset += std::size_t(mesh.cellSizes[c]);
    else
      offset += std::size_t(part.cEnd - c) * std::size_t(mesh.fixedSize), c = part.cEnd;
  }
  const bool perNode = mesh.values && mesh.perNode;
  // Each node's distance once, as the one-thread cut computes it: cells share their nodes.
  std::unique_ptr<float[]> distances(new float[std::size_t(std::max(mesh.numNodes, 0))]);
  SharedEdgeIndex all;
  std::atomic<bool> onPlane{false};

  // The points in the order the one-thread cut makes them: each part's in its order, less those
  // an earlier part made first (its coordinates, made by the first cell that had the point, win).
  // Then each part's polygons in part order, renumbered and oriented.
#pragma omp parallel num_threads(numThreads)
  {
#pragma omp for schedule(static)
    for (int n = 0; n < mesh.numNodes; ++n)
      distances[std::size_t(n)] = plane.a * mesh.x[n] + plane.b * mesh.y[n] + plane.c * mesh.z[n] - plane.d;
#pragma omp for schedule(dynamic, 1)
    for (int p = 0; p < numParts; ++p)
      if (!onPlane.load(std::memory_order_relaxed) &&
          !cutPart(mesh, distances.get(), plane.slab, parts[std::size_t(p)]))
        onPlane.store(true, std::memory_order_relaxed);
    // Every thread reads the same flag after the loop's barrier.
    if (!onPlane.load(std::memory_order_relaxed)) {
#pragma omp single
      {
        std::size_t total = 0;
        for (const Part& part : parts)
          total += part.keys.size();
        all.reserve(total);
      }
#pragma omp for schedule(static)
      for (std::size_t at = 0; at < all.size(); ++at)
        all.clearSlot(at);
#pragma omp for schedule(dynamic, 1)
      for (int p = 0; p < numParts; ++p) {
        Part& part = parts[std::size_t(p)];
        part.slots.resize(part.keys.size());
        for (std::size_t q = 0; q < part.keys.size(); ++q)
          part.slots[q] = all.insert(part.keys[q], p);
      }
#pragma omp for schedule(dynamic, 1)
      for (int p = 0; p < numParts; ++p) {
        Part& part = parts[std::size_t(p)];
        part.numOwned = int(std::count_if(part.slots.begin(), part.slots.end(),
                                          [&all, p](std::size_t at) { return all.firstPart(at) == p; }));
      }
#pragma omp single
      {
        std::size_t points = 0, indices = 0, values = 0;
        for (Part& part : parts) {
          part.firstPoint = points;
          part.firstIndex = indices;
          part.firstValue = values;
          points += std::size_t(part.numOwned);
          indices += part.indices.size();
          values += part.polygonValues.size();
        }
        result.points.resize(3 * points);
        result.values.resize(perNode ? points : values);
        result.indices.resize(indices);
      }
#pragma omp for schedule(dynamic, 1)
      for (int p = 0; p < numParts; ++p) {
        Part& part = parts[std::size_t(p)];
        part.numbers.resize(part.keys.size());
        int next = int(part.firstPoint);
        for (std::size_t q = 0; q < part.keys.size(); ++q) {
          if (all.firstPart(part.slots[q]) != p)
            continue;
          all.number(part.slots[q]) = next;
          part.numbers[q] = next;
          std::copy_n(part.points.data() + 3 * q, 3, result.points.data() + 3 * std::size_t(next));
          if (perNode)
            result.values[std::size_t(next)] = part.pointValues[q];
          ++next;
        }
      }
#pragma omp for schedule(dynamic, 1)
      for (int p = 0; p < numParts; ++p) {
        Part& part = parts[std::size_t(p)];
        for (std::size_t q = 0; q < part.keys.size(); ++q)
          if (all.firstPart(part.slots[q]) != p)
            part.numbers[q] = all.number(part.slots[q]);
        int32_t* first = result.indices.data() + part.firstIndex;
        for (std::size_t k = 0; k < part.indices.size(); ++k) {
          const int32_t index = part.indices[k];
          first[k] = index < 0 ? index : part.numbers[std::size_t(index)];
        }
        // Oriented as the one-thread cut does, by the first three points.
        const float* coords = result.points.data();
        for (int32_t* end = first + part.indices.size(); first < end;) {
          int32_t* last = first;
          while (*last >= 0)
            ++last;
          if (last - first >= 3 && cellcut::facesBackwards(plane.a, plane.b, plane.c, coords + 3 * first[0],
                                                           coords + 3 * first[1], coords + 3 * first[2]))
            std::reverse(first + 1, last);
          first = last + 1;
        }
        if (!perNode)
          std::copy(part.polygonValues.begin(), part.polygonValues.end(), result.values.data() + part.firstValue);
      }
    }
  }
  return !onPlane.load();
}

} // namespace meshcut
