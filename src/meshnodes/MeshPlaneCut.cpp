#include "MeshPlaneCut.h"

#include "CellCutTopology.h"
#include "Mesh3DBuilders.h"

#include <algorithm>
#include <cstddef>

namespace meshcut {
namespace {

using cellcut::CutRecord;

// Point indices by edge (lo, hi), open addressing; grows at half full.
class EdgeIndex {
public:
  void clear(std::size_t expected)
  {
    std::size_t size = 64;
    while (size < 2 * expected)
      size *= 2;
    m_slots.assign(size, Slot{~std::uint64_t(0), -1});
    m_count = 0;
  }
  /// The index of `key`, or `next` recorded for it (made = true).
  int find(std::uint64_t key, int next, bool& made)
  {
    if (2 * (m_count + 1) > m_slots.size())
      grow();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = std::size_t((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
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
  bool onPlane = false;
};

void cutPart(const Mesh& mesh, const gridcut::Plane& pl, Part& part)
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
    const float near = pl.a * x[nodes[0]] + pl.b * y[nodes[0]] + pl.c * z[nodes[0]] - pl.d;
    if (!(near < pl.slab && -near < pl.slab))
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
      const int n = cutOrder[k];
      dist[k] = pl.a * x[n] + pl.b * y[n] + pl.c * z[n] - pl.d;
      if (dist[k] == 0.0f) {
        part.onPlane = true;
        return;
      }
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
  int onPlane = 0;
#pragma omp parallel for schedule(dynamic, 1) num_threads(numThreads) reduction(| : onPlane)
  for (int p = 0; p < numParts; ++p) {
    cutPart(mesh, plane, parts[std::size_t(p)]);
    onPlane |= parts[std::size_t(p)].onPlane ? 1 : 0;
  }
  if (onPlane)
    return false;

  // The points in the order the one-thread cut makes them: each part's in its order, less those
  // an earlier part made first (its coordinates, made by the first cell that had the point, win).
  std::size_t total = 0;
  for (const Part& part : parts)
    total += part.keys.size();
  EdgeIndex all;
  all.clear(total);
  std::vector<std::vector<int>> numbering(parts.size());
  int next = 0;
  const bool perNode = mesh.values && mesh.perNode;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const Part& part = parts[p];
    std::vector<int>& to = numbering[p];
    to.resize(part.keys.size());
    for (std::size_t q = 0; q < part.keys.size(); ++q) {
      bool made = false;
      to[q] = all.find(part.keys[q], next, made);
      if (!made)
        continue;
      ++next;
      result.points.append(part.points.data() + 3 * q, 3);
      if (perNode)
        result.values.push_back(part.pointValues[q]);
    }
  }
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const Part& part = parts[p];
    const std::size_t start = result.indices.size();
    for (int32_t index : part.indices)
      result.indices.push_back(index < 0 ? index : numbering[p][std::size_t(index)]);
    // Oriented as the one-thread cut does, by the first three points.
    int32_t* first = result.indices.data() + start;
    int32_t* end = result.indices.data() + result.indices.size();
    while (first < end) {
      int32_t* last = first;
      while (*last >= 0)
        ++last;
      if (last - first >= 3) {
        const float* coords = result.points.data();
        if (cellcut::facesBackwards(plane.a, plane.b, plane.c, coords + 3 * first[0], coords + 3 * first[1],
                                    coords + 3 * first[2]))
          std::reverse(first + 1, last);
      }
      first = last + 1;
    }
    if (!perNode)
      result.values.append(part.polygonValues.data(), part.polygonValues.size());
  }
  return true;
}

} // namespace meshcut
