// Re-triangulation of a 2D mesh along fault lines (PbMesh2D::getFaultMesh).
#include <Tessaro/mesh/PbMesh2D.h>

#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/mesh/PbDefinedValue.h>
#include <Tessaro/mesh/PbFaultLine.h>
#include <Tessaro/mesh/PbTriangleMesh2D.h>
#include <Tessaro/meshalgo/PiTriangulate.h>

#include <Inventor/SbBox2f.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

const char* const c_where = "PbMesh2D::getFaultMesh";

// The arrays Triangle allocated for one output, freed on every way out of the call.
struct TriangulationOutput {
  TriangulationOutput() = default;
  TriangulationOutput(const TriangulationOutput&) = delete;
  TriangulationOutput& operator=(const TriangulationOutput&) = delete;
  ~TriangulationOutput() { PiTriangulate::freeOutput(io); }
  PiTriangulateIO io;
};

// Triangle fills the inside of every closed run of segments that is not carved from the convex
// hull inwards, so a hole of the mesh would come back covered. The limits of the source mesh
// tell the holes: a point inside an even, non-zero number of limit loops lies in one.
class HoleTest {
public:
  explicit HoleTest(const PbMesh2D& mesh)
  {
    PbArrayOfInt nodes, sizes;
    mesh.getLimitIndices(nodes, sizes);
    int start = 0;
    for (int l = 0; l < sizes.getNum() && start < nodes.getNum(); ++l) {
      const int size = std::min(sizes[l], nodes.getNum() - start);
      if (size <= 0)
        continue;
      Loop loop;
      for (int k = 0; k < size; ++k) {
        const int n = nodes[start + k];
        if (n < 0 || n >= mesh.getNumNodes())
          continue;
        const SbVec3f p = mesh.getNodeCoord(n);
        loop.vertices.emplace_back(p[0], p[1]);
        loop.box.extendBy(SbVec2f(p[0], p[1]));
      }
      start += size;
      if (loop.vertices.size() >= 3)
        m_loops.push_back(std::move(loop));
    }
  }

  bool isInHole(double x, double y) const
  {
    if (m_loops.size() < 2)
      return false;
    int inside = 0;
    for (const Loop& loop : m_loops)
      if (loop.box.intersect(SbVec2f(float(x), float(y))) && loop.contains(x, y))
        ++inside;
    return inside > 0 && inside % 2 == 0;
  }

private:
  struct Loop {
    std::vector<SbVec2f> vertices;
    SbBox2f box;
    // Even-odd rule along a horizontal ray to the right.
    bool contains(double x, double y) const
    {
      bool inside = false;
      for (size_t i = 0, j = vertices.size() - 1; i < vertices.size(); j = i++) {
        const double xi = vertices[i][0], yi = vertices[i][1];
        const double xj = vertices[j][0], yj = vertices[j][1];
        if ((yi > y) != (yj > y) && x < xi + (y - yi) * (xj - xi) / (yj - yi))
          inside = !inside;
      }
      return inside;
    }
  };
  std::vector<Loop> m_loops;
};

// The segments of the triangulation that have each node as an end, in segment order.
class SegmentsByNode {
public:
  SegmentsByNode(const PiTriangulateIO& io) : m_start(size_t(io.numPoints) + 1, 0)
  {
    auto valid = [&io](int a, int b) { return a >= 0 && b >= 0 && a < io.numPoints && b < io.numPoints && a != b; };
    for (int s = 0; s < io.numSegments; ++s) {
      const int a = io.segments[2 * s], b = io.segments[2 * s + 1];
      if (valid(a, b)) {
        ++m_start[size_t(a) + 1];
        ++m_start[size_t(b) + 1];
      }
    }
    for (size_t n = 1; n < m_start.size(); ++n)
      m_start[n] += m_start[n - 1];
    m_otherEnds.resize(size_t(m_start.back()));
    std::vector<int> fill(m_start.begin(), m_start.end() - 1);
    for (int s = 0; s < io.numSegments; ++s) {
      const int a = io.segments[2 * s], b = io.segments[2 * s + 1];
      if (valid(a, b)) {
        m_otherEnds[size_t(fill[size_t(a)]++)] = b;
        m_otherEnds[size_t(fill[size_t(b)]++)] = a;
      }
    }
  }
  const int* begin(int node) const { return m_otherEnds.data() + m_start[size_t(node)]; }
  const int* end(int node) const { return m_otherEnds.data() + m_start[size_t(node) + 1]; }

private:
  std::vector<int> m_start;
  std::vector<int> m_otherEnds;
};

bool contains(const std::vector<int>& list, int value)
{
  return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

PbMesh2D* PbMesh2D::getFaultMesh(int numFaultLines, const int* numPointsPerLine, const SbVec3f* points,
                                 ExtrapolationMethod method, PbDefinedValue& definedValue) const
{
  if (numFaultLines < 0 || (numFaultLines > 0 && (!numPointsPerLine || !points))) {
    PoDebugError::post(c_where, "%d fault lines given with %s; no mesh made", numFaultLines,
                       numPointsPerLine && points ? "their points" : "no point counts or points");
    return nullptr;
  }
  for (int i = 0; i < numFaultLines; ++i)
    if (numPointsPerLine[i] < 1) {
      PoDebugError::post(c_where, "fault line %d has %d points; each needs at least 1; no mesh made", i,
                         numPointsPerLine[i]);
      return nullptr;
    }

  // 1. The clean segments: limits and faults.
  PbFaultLine line(this, numFaultLines, numPointsPerLine);
  const SbVec3f* polyline = points;
  for (int i = 0; i < numFaultLines; ++i) {
    for (int k = 0; k + 1 < numPointsPerLine[i]; ++k)
      line.addEdge(polyline[k], polyline[k + 1]);
    polyline += numPointsPerLine[i];
  }
  line.lastEdge();
  const int numMeshPoints = line.getNumMeshPoints();

  // 2-4. Triangulated twice: constrained, then conforming on the first result.
  std::vector<double> inputPoints(2 * size_t(line.getNumPoints()));
  for (int i = 0; i < line.getNumPoints(); ++i) {
    inputPoints[2 * size_t(i)] = line.getPoints()[i][0];
    inputPoints[2 * size_t(i) + 1] = line.getPoints()[i][1];
  }
  std::vector<int> inputSegments(2 * size_t(line.getNumEdges()));
  for (int i = 0; i < line.getNumEdges(); ++i) {
    inputSegments[2 * size_t(i)] = line.getEdge(i).i0;
    inputSegments[2 * size_t(i) + 1] = line.getEdge(i).i1;
  }
  PiTriangulateIO input;
  input.numPoints = line.getNumPoints();
  input.points = inputPoints.empty() ? nullptr : inputPoints.data();
  input.numSegments = line.getNumEdges();
  input.segments = inputSegments.empty() ? nullptr : inputSegments.data();
  TriangulationOutput first, second;
  int status = PiTriangulate::triangulate("pzYQ", input, first.io);
  if (status == 0) {
    PiTriangulateIO again;
    again.numPoints = first.io.numPoints;
    again.points = first.io.points;
    again.numSegments = first.io.numSegments;
    again.segments = first.io.segments;
    status = PiTriangulate::triangulate("pszYQ", again, second.io);
  }
  // 5. Every array of the call is freed on the way out.
  if (status != 0) {
    PoDebugError::post(c_where, "the triangulation of %d points and %d segments failed (Triangle status %d); no mesh made",
                       line.getNumPoints(), line.getNumEdges(), status);
    return nullptr;
  }
  const PiTriangulateIO& out = second.io;
  const int numOutPoints = out.numPoints;

  // 6. The triangles, without those Triangle laid over the holes of the mesh.
  std::vector<float> x(static_cast<size_t>(numOutPoints)), y(static_cast<size_t>(numOutPoints));
  for (int i = 0; i < numOutPoints; ++i) {
    x[size_t(i)] = float(out.points[2 * i]);
    y[size_t(i)] = float(out.points[2 * i + 1]);
  }
  const HoleTest holes(*this);
  std::vector<int> triangles;
  triangles.reserve(3 * size_t(out.numTriangles));
  for (int t = 0; t < out.numTriangles; ++t) {
    const int* corner = out.triangles + 3 * t;
    double cx = 0.0, cy = 0.0;
    for (int k = 0; k < 3; ++k) {
      cx += out.points[2 * corner[k]] / 3.0;
      cy += out.points[2 * corner[k] + 1] / 3.0;
    }
    if (!holes.isInHole(cx, cy))
      triangles.insert(triangles.end(), corner, corner + 3);
  }
  const int numTriangles = int(triangles.size() / 3);
  // Pointer mode: it lives on x, y and triangles for the splitting only.
  const PbTriangleMesh2D around(numOutPoints, x.data(), y.data(), numTriangles, triangles.data(), FALSE);
  std::vector<int> split = triangles;
  int numNodes = numOutPoints;
  std::vector<int> origins; // the node each copy was made from, for the nodes from numOutPoints on

  // 7. Every fault node gets one copy per further side of the faults through it.
  const SegmentsByNode segmentsOf(out);
  PbArrayOfInt pair, owners, edge;
  for (int m = numMeshPoints; m < numOutPoints; ++m) {
    std::vector<int> innerEnds;
    int boundaryEnd = -1;
    for (const int* other = segmentsOf.begin(m); other != segmentsOf.end(m); ++other) {
      pair.empty();
      pair.add(m);
      pair.add(*other);
      around.getNodesOwnerCellsInd(pair, owners);
      if (owners.getNum() == 2)
        innerEnds.push_back(*other);
      else if (owners.getNum() > 0) // a segment left in a hole borders nothing
        boundaryEnd = *other;
    }
    const int numCopies = int(innerEnds.size()) - (boundaryEnd >= 0 ? 0 : 1);
    if (numCopies <= 0)
      continue;
    around.getNodeOwnerCellsInd(m, owners);
    // A turn never passes more triangles than the node has; this also ends it on meshes that
    // are not manifold.
    const int maxSteps = owners.getNum() + 1;

    // The sector before the first inner segment keeps m.
    int start = -1;
    edge.empty();
    edge.add(m);
    if (boundaryEnd >= 0) {
      pair[1] = boundaryEnd;
      around.getNodesOwnerCellsInd(pair, owners);
      edge.add(boundaryEnd);
      int cell = owners[0];
      for (int step = 0; step < maxSteps; ++step) {
        const int next = around.getAdjacentCellAround(cell, edge);
        if (next < 0)
          break;
        if (contains(innerEnds, edge[1])) {
          start = next;
          break;
        }
        cell = next;
      }
    } else {
      pair[1] = innerEnds.back();
      around.getNodesOwnerCellsInd(pair, owners);
      edge.add(innerEnds.back());
      start = owners[0];
    }
    if (start < 0)
      continue;

    int copies = 0;
    bool pending = false;
    int cell = start;
    for (int step = 0; step < maxSteps; ++step) {
      modify_triangle(split.data(), cell, m, numNodes);
      pending = true;
      const int next = around.getAdjacentCellAround(cell, edge);
      if (next < 0 || contains(innerEnds, edge[1])) {
        origins.push_back(m);
        ++numNodes;
        pending = false;
        if (++copies == numCopies || next < 0)
          break;
      }
      cell = next;
    }
    // A turn cut short still gives the triangles it renumbered their node.
    if (pending) {
      origins.push_back(m);
      ++numNodes;
    }
  }

  // 8-9. The result: the output points, then the copies at their origins.
  std::vector<float> resultX(x), resultY(y);
  for (const int origin : origins) {
    resultX.push_back(x[size_t(origin)]);
    resultY.push_back(y[size_t(origin)]);
  }
  std::unique_ptr<PbTriangleMesh2D> result(
      new PbTriangleMesh2D(numNodes, resultX.data(), resultY.data(), numTriangles, split.data(), TRUE));

  // 10. Values for the nodes that have none, from the usable mesh points around them.
  const int numSets = line.getNumValuesSet();
  if (numSets > 0) {
    std::vector<std::vector<float>> values(size_t(numSets), std::vector<float>(size_t(numNodes), 0.0f));
    std::vector<float*> rows(static_cast<size_t>(numSets));
    for (int s = 0; s < numSets; ++s) {
      std::copy(line.getValuesSet(s), line.getValuesSet(s) + numMeshPoints, values[size_t(s)].begin());
      rows[size_t(s)] = values[size_t(s)].data();
    }

    std::vector<char> isUndefined(size_t(numNodes), 0);
    std::vector<int> undefinedOrder;
    PbArrayOfInt neighbours;
    std::vector<int> considered;
    for (int v = numMeshPoints; v < numNodes; ++v) {
      result->getNodeOwnerCellsInd(v, owners);
      neighbours.empty();
      considered.clear();
      for (int c = 0; c < owners.getNum(); ++c)
        for (int k = 0; k < 3; ++k) {
          const int node = split[3 * size_t(owners[c]) + size_t(k)];
          if (node >= numMeshPoints || contains(considered, node))
            continue;
          considered.push_back(node);
          if (definedValue.isDefined(values[0][size_t(node)], node, -1))
            neighbours.add(node);
        }
      if (neighbours.getNum() == 0) {
        isUndefined[size_t(v)] = 1;
        undefinedOrder.push_back(v);
        for (int s = 0; s < numSets; ++s)
          values[size_t(s)][size_t(v)] = definedValue.getDefaultValue(line.getValuesSetIndex(s));
      } else if (method == INVERSE_DISTANCE) {
        result->evaluateFaultNode(v, neighbours, numMeshPoints, numSets, rows.data());
      } else {
        result->evaluateFaultNodeWithDerivs(v, neighbours, numMeshPoints, numSets, rows.data());
      }
    }

    // Undefined nodes on a limit with usable nodes: interpolated along the limit between the
    // nearest defined nodes on either side. An interior node leaves the list as it is.
    PbArrayOfInt limit;
    std::vector<char> wasUndefined;
    size_t first = 0;
    for (;;) {
      while (first < undefinedOrder.size() && !isUndefined[size_t(undefinedOrder[first])])
        ++first;
      if (first == undefinedOrder.size())
        break;
      const int u = undefinedOrder[first];
      limit.empty();
      result->getOneLimit(u, limit);
      const int size = limit.getNum();
      wasUndefined.assign(size_t(size), 0);
      int j = -1;
      for (int i = 0; i < size; ++i) {
        wasUndefined[size_t(i)] = isUndefined[size_t(limit[i])];
        if (j < 0 && !wasUndefined[size_t(i)])
          j = i;
      }
      // Every undefined node met leaves the list, and so does u when it is interior (an empty
      // limit), so that the nodes after it are still reached.
      for (int i = 0; i < size; ++i)
        isUndefined[size_t(limit[i])] = 0;
      isUndefined[size_t(u)] = 0;
      if (j < 0)
        continue;
      int from = j;
      for (int step = 1; step <= size; ++step) {
        const int to = (j + step) % size;
        if (wasUndefined[size_t(to)])
          continue;
        const int p = limit[from], n = limit[to];
        const SbVec2f atP(resultX[size_t(p)], resultY[size_t(p)]), atN(resultX[size_t(n)], resultY[size_t(n)]);
        for (int between = (from + 1) % size; between != to; between = (between + 1) % size) {
          const int node = limit[between];
          const SbVec2f at(resultX[size_t(node)], resultY[size_t(node)]);
          const double dP = (at - atP).length(), dN = (at - atN).length();
          // (vP/dP + vN/dN) / (1/dP + 1/dN), written so that a node on P or N takes its value.
          for (int s = 0; s < numSets; ++s) {
            const double vP = values[size_t(s)][size_t(p)], vN = values[size_t(s)][size_t(n)];
            values[size_t(s)][size_t(node)] =
                float(dP + dN > 0.0 ? (vP * dN + vN * dP) / (dP + dN) : 0.5 * (vP + vN));
          }
        }
        from = to;
      }
    }

    for (int s = 0; s < numSets; ++s)
      result->addValuesSet(line.getValuesSetIndex(s), values[size_t(s)].data(), "");
  }
  return result.release();
}
