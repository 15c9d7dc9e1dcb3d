#include "MeshPlaneCut.h"

#include "CellCutTopology.h"
#include "Mesh3DBuilders.h"
#include "internal/EdgeTable.h"
#include "internal/Parallel.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <limits>
#include <memory>

namespace meshcut {
namespace {

using cellcut::CutRecord;

// Each thread's table of its part's points by edge, and the shared table of every part's.
thread_local tessaro::edgetable::EdgeTable t_edges;
thread_local tessaro::edgetable::SharedEdgeTable t_shared;

// One chunk's cut: points numbered by the chunk, polygons not yet oriented.
struct Part {
  int cBegin = 0, cEnd = 0;
  std::size_t offset = 0;                // of the first cell's nodes
  std::vector<std::pair<int, int>> keys; // the edge of each point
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
  tessaro::edgetable::EdgeTable& edges = t_edges;
  edges.reset(std::size_t(part.cEnd - part.cBegin) / 8);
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
      const int lo = std::min(n0, n1), hi = std::max(n0, n1);
      const int index = edges.findOrAdd(lo, hi, int(part.keys.size()), made);
      if (made) {
        // As the one-thread cut computes a point when it makes it.
        part.keys.emplace_back(lo, hi);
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

bool cut(const Mesh& mesh, const gridcut::Plane& plane, std::size_t numParts, gridcut::Result& result)
{
  result.points.clear();
  result.values.clear();
  result.indices.clear();
  numParts = std::max<std::size_t>(1, std::min(std::size_t(std::max(mesh.numCells, 0)), numParts));
  std::vector<Part> parts(numParts);
  std::size_t offset = 0;
  for (std::size_t p = 0, c = 0; p < numParts; ++p) {
    Part& part = parts[p];
    part.cBegin = int(c);
    part.cEnd = int(std::int64_t(mesh.numCells) * std::int64_t(p + 1) / std::int64_t(numParts));
    part.offset = offset;
    if (mesh.cellSizes)
      for (; int(c) < part.cEnd; ++c)
        offset += std::size_t(mesh.cellSizes[c]);
    else
      offset += std::size_t(part.cEnd - int(c)) * std::size_t(mesh.fixedSize), c = std::size_t(part.cEnd);
  }
  const bool perNode = mesh.values && mesh.perNode;
  // Each node's distance once, as the one-thread cut computes it: cells share their nodes.
  std::unique_ptr<float[]> distances(new float[std::size_t(std::max(mesh.numNodes, 0))]);
  tessaro::edgetable::SharedEdgeTable& all = t_shared;
  std::atomic<bool> onPlane{false};

  // The points in the order the one-thread cut makes them: each part's in its order, less those
  // an earlier part made first (its coordinates, made by the first cell that had the point, win).
  // Then each part's polygons in part order, renumbered and oriented. Named phases, one after the
  // other.
  using tessaro::parallel::forEach;
  // The node distances, in as many ranges as there are parts.
  const std::size_t numNodes = std::size_t(std::max(mesh.numNodes, 0));
  forEach(numParts, [&](std::size_t p) {
    for (std::size_t n = numNodes * p / numParts, end = numNodes * (p + 1) / numParts; n < end; ++n)
      distances[n] = plane.a * mesh.x[n] + plane.b * mesh.y[n] + plane.c * mesh.z[n] - plane.d;
  });
  // The parts' cuts.
  forEach(numParts, [&](std::size_t p) {
    if (!onPlane.load(std::memory_order_relaxed) && !cutPart(mesh, distances.get(), plane.slab, parts[p]))
      onPlane.store(true, std::memory_order_relaxed);
  });
  if (onPlane.load())
    return false;
  // The edges every part met, each keeping the first part that met it.
  std::size_t total = 0;
  for (const Part& part : parts)
    total += part.keys.size();
  all.reset(total);
  forEach(numParts, [&](std::size_t p) {
    Part& part = parts[p];
    part.slots.resize(part.keys.size());
    for (std::size_t q = 0; q < part.keys.size(); ++q)
      part.slots[q] = all.insert(part.keys[q].first, part.keys[q].second, int(p));
  });
  // The points each part made first.
  forEach(numParts, [&](std::size_t p) {
    Part& part = parts[p];
    part.numOwned = int(std::count_if(part.slots.begin(), part.slots.end(),
                                      [&all, p](std::size_t at) { return all.firstPart(at) == int(p); }));
  });
  // Where every part's points, indices and values go.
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
  // The parts' own points, numbered.
  forEach(numParts, [&](std::size_t p) {
    Part& part = parts[p];
    part.numbers.resize(part.keys.size());
    int next = int(part.firstPoint);
    for (std::size_t q = 0; q < part.keys.size(); ++q) {
      if (all.firstPart(part.slots[q]) != int(p))
        continue;
      all.number(part.slots[q]) = next;
      part.numbers[q] = next;
      std::copy_n(part.points.data() + 3 * q, 3, result.points.data() + 3 * std::size_t(next));
      if (perNode)
        result.values[std::size_t(next)] = part.pointValues[q];
      ++next;
    }
  });
  // The polygons, renumbered and oriented.
  forEach(numParts, [&](std::size_t p) {
    Part& part = parts[p];
    for (std::size_t q = 0; q < part.keys.size(); ++q)
      if (all.firstPart(part.slots[q]) != int(p))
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
  });
  return true;
}

} // namespace meshcut
