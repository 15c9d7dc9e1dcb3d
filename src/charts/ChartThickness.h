#ifndef TESSARO_CHARTTHICKNESS_H
#define TESSARO_CHARTTHICKNESS_H
// Per-node quantities (line widths, depths, tube sizes) carried along a chart polyline whose
// node k sits at vertex nodeVertex[k].

#include <cmath>
#include <vector>

namespace chartthickness {

/// The node whose part holds vertex i: the last node k with nodeVertex[k] <= i, node 0 before
/// the first node's vertex.
inline int nodeOfVertex(int i, const int* nodeVertex, int numNodes)
{
  int k = 0;
  while (k + 1 < numNodes && nodeVertex[k + 1] <= i)
    ++k;
  return k;
}

/// The value at every vertex: the node values themselves when there is one vertex per node,
/// otherwise running linearly with arc length between the vertices of consecutive nodes. A
/// part of zero length takes the value of its first node, and vertices outside every part the
/// value of the nearest end node.
inline std::vector<float> valuesAlong(const float* x, const float* y, int numPoints, const float* nodeValues,
                                      const int* nodeVertex, int numNodes)
{
  std::vector<float> out(size_t(numPoints > 0 ? numPoints : 0), 0.0f);
  if (numPoints <= 0 || numNodes <= 0)
    return out;
  if (numPoints == numNodes) {
    for (int i = 0; i < numPoints; ++i)
      out[size_t(i)] = nodeValues[i];
    return out;
  }
  // Arc length from vertex 0.
  std::vector<double> arc(size_t(numPoints), 0.0);
  // A segment with a non-finite end is not drawn: it adds no length, so the vertices after it
  // keep finite values.
  for (int i = 1; i < numPoints; ++i) {
    const double length = std::hypot(double(x[i] - x[i - 1]), double(y[i] - y[i - 1]));
    arc[size_t(i)] = arc[size_t(i - 1)] + (std::isfinite(length) ? length : 0.0);
  }
  for (int i = 0; i < numPoints; ++i) {
    if (i < nodeVertex[0]) {
      out[size_t(i)] = nodeValues[0];
      continue;
    }
    const int k = nodeOfVertex(i, nodeVertex, numNodes);
    if (k + 1 >= numNodes || nodeVertex[k + 1] >= numPoints) {
      out[size_t(i)] = nodeValues[k];
      continue;
    }
    const double start = arc[size_t(nodeVertex[k])];
    const double length = arc[size_t(nodeVertex[k + 1])] - start;
    const double t = length > 0.0 ? (arc[size_t(i)] - start) / length : 0.0;
    out[size_t(i)] = float(nodeValues[k] + (nodeValues[k + 1] - nodeValues[k]) * t);
  }
  return out;
}

} // namespace chartthickness

#endif
