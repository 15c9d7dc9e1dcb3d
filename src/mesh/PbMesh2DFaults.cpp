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

bool faultLinesAreUsable(int numFaultLines, const int* numPointsPerLine, const SbVec3f* points)
{
  if (numFaultLines < 0 || (numFaultLines > 0 && (!numPointsPerLine || !points))) {
    PoDebugError::post(c_where, "%d fault lines given with %s; no mesh made", numFaultLines,
                       numPointsPerLine && points ? "their points" : "no point counts or points");
    return false;
  }
  for (int i = 0; i < numFaultLines; ++i)
    if (numPointsPerLine[i] < 1) {
      PoDebugError::post(c_where, "fault line %d has %d points; each needs at least 1; no mesh made", i,
                         numPointsPerLine[i]);
      return false;
    }
  return true;
}

// Every pair of consecutive points of each polyline is a candidate; the fault line keeps the
// clean ones next to the limits of the mesh.
void addFaultLines(PbFaultLine& line, int numFaultLines, const int* numPointsPerLine, const SbVec3f* points)
{
  for (int i = 0; i < numFaultLines; ++i) {
    for (int k = 0; k + 1 < numPointsPerLine[i]; ++k)
      line.addEdge(points[k], points[k + 1]);
    points += numPointsPerLine[i];
  }
  line.lastEdge();
}

// Constrained first, then conforming on that result, so that every segment comes out as a run of
// triangle edges. False, with a message, when Triangle fails.
bool triangulateTwice(const PbFaultLine& line, TriangulationOutput& first, TriangulationOutput& second)
{
  std::vector<double> points(2 * size_t(line.getNumPoints()));
  for (int i = 0; i < line.getNumPoints(); ++i) {
    points[2 * size_t(i)] = line.getPoints()[i][0];
    points[2 * size_t(i) + 1] = line.getPoints()[i][1];
  }
  std::vector<int> segments(2 * size_t(line.getNumEdges()));
  for (int i = 0; i < line.getNumEdges(); ++i) {
    segments[2 * size_t(i)] = line.getEdge(i).i0;
    segments[2 * size_t(i) + 1] = line.getEdge(i).i1;
  }
  PiTriangulateIO input;
  input.numPoints = line.getNumPoints();
  input.points = points.empty() ? nullptr : points.data();
  input.numSegments = line.getNumEdges();
  input.segments = segments.empty() ? nullptr : segments.data();
  int status = PiTriangulate::triangulate("pzYQ", input, first.io);
  if (status == 0) {
    PiTriangulateIO again;
    again.numPoints = first.io.numPoints;
    again.points = first.io.points;
    again.numSegments = first.io.numSegments;
    again.segments = first.io.segments;
    status = PiTriangulate::triangulate("pszYQ", again, second.io);
  }
  if (status != 0)
    PoDebugError::post(c_where,
                       "the triangulation of %d points and %d segments failed (Triangle status %d); no mesh made",
                       line.getNumPoints(), line.getNumEdges(), status);
  return status == 0;
}

// A triangle mesh as lists: coordinates, and three corners per triangle.
struct TriangleLists {
  std::vector<float> x, y;
  std::vector<int> corners;
  int numNodes() const { return int(x.size()); }
  int numTriangles() const { return int(corners.size() / 3); }
};

// Triangle's output with float coordinates, without the triangles it laid over the holes.
TriangleLists trianglesOutsideHoles(const PiTriangulateIO& out, const HoleTest& holes)
{
  TriangleLists kept;
  for (int i = 0; i < out.numPoints; ++i) {
    kept.x.push_back(float(out.points[2 * i]));
    kept.y.push_back(float(out.points[2 * i + 1]));
  }
  kept.corners.reserve(3 * size_t(out.numTriangles));
  for (int t = 0; t < out.numTriangles; ++t) {
    const int* corner = out.triangles + 3 * t;
    double cx = 0.0, cy = 0.0;
    for (int k = 0; k < 3; ++k) {
      cx += out.points[2 * corner[k]] / 3.0;
      cy += out.points[2 * corner[k] + 1] / 3.0;
    }
    if (!holes.isInHole(cx, cy))
      kept.corners.insert(kept.corners.end(), corner, corner + 3);
  }
  return kept;
}

// Splits the fault nodes of the kept triangles: the result lists get one copy of a node per
// further side of the faults through it, appended at its coordinates, and the triangles of
// each side renumbered to it. `renumber(corners, t, old, new)` replaces corner `old` of t.
template <class Renumber>
class FaultNodeSplitter {
public:
  FaultNodeSplitter(const TriangleLists& kept, const PiTriangulateIO& out, const Renumber& renumber)
    : m_around(kept.numNodes(), kept.x.data(), kept.y.data(), kept.numTriangles(), kept.corners.data(), FALSE),
      m_segmentsOf(out), m_renumber(renumber), m_split(kept)
  {
  }

  TriangleLists splitNodes(int from, int to)
  {
    for (int m = from; m < to; ++m)
      splitNode(m);
    return std::move(m_split);
  }

private:
  // One copy per inner segment when m is on a limit, one fewer inside the mesh, none at a tip.
  void splitNode(int m)
  {
    const int boundaryEnd = sortSegmentsAt(m);
    const int numCopies = int(m_innerEnds.size()) - (boundaryEnd >= 0 ? 0 : 1);
    if (numCopies <= 0)
      return;
    m_around.getNodeOwnerCellsInd(m, m_owners);
    // A turn never passes more triangles than the node has; this also ends it on meshes that
    // are not manifold.
    const int maxSteps = m_owners.getNum() + 1;
    const int start = firstSplitTriangle(m, boundaryEnd, maxSteps);
    if (start >= 0)
      renumberSectors(m, start, numCopies, maxSteps);
  }

  // Lists the other ends of the inner segments at m (two triangles on them) and returns the other
  // end of a boundary segment, -1 when there is none. A segment left in a hole borders nothing.
  int sortSegmentsAt(int m)
  {
    m_innerEnds.clear();
    int boundaryEnd = -1;
    for (const int* other = m_segmentsOf.begin(m); other != m_segmentsOf.end(m); ++other) {
      ownersOfSegment(m, *other);
      if (m_owners.getNum() == 2)
        m_innerEnds.push_back(*other);
      else if (m_owners.getNum() > 0)
        boundaryEnd = *other;
    }
    return boundaryEnd;
  }

  // The triangle after the sector that keeps m (the one before the first inner segment), with
  // the edge set to turn on from it; -1 when the turn from a limit reaches the boundary first.
  int firstSplitTriangle(int m, int boundaryEnd, int maxSteps)
  {
    ownersOfSegment(m, boundaryEnd >= 0 ? boundaryEnd : m_innerEnds.back());
    if (boundaryEnd < 0)
      return m_owners[0];
    int cell = m_owners[0];
    for (int step = 0; step < maxSteps; ++step) {
      const int next = m_around.getAdjacentCellAround(cell, m_edge);
      if (next < 0)
        return -1;
      if (contains(m_innerEnds, m_edge[1]))
        return next;
      cell = next;
    }
    return -1;
  }

  // Turns around m from `start`, giving each sector up to the next inner segment a new node.
  void renumberSectors(int m, int start, int numCopies, int maxSteps)
  {
    int copies = 0;
    bool pending = false;
    int cell = start;
    for (int step = 0; step < maxSteps; ++step) {
      m_renumber(m_split.corners.data(), cell, m, m_split.numNodes());
      pending = true;
      const int next = m_around.getAdjacentCellAround(cell, m_edge);
      if (next < 0 || contains(m_innerEnds, m_edge[1])) {
        addCopy(m);
        pending = false;
        if (++copies == numCopies || next < 0)
          break;
      }
      cell = next;
    }
    // A turn cut short still gives the triangles it renumbered their node.
    if (pending)
      addCopy(m);
  }

  void addCopy(int origin)
  {
    m_split.x.push_back(m_split.x[size_t(origin)]);
    m_split.y.push_back(m_split.y[size_t(origin)]);
  }
  // The owners of the segment (a, b) in m_owners; the segment is also the edge a turn starts on.
  void ownersOfSegment(int a, int b)
  {
    m_edge.empty();
    m_edge.add(a);
    m_edge.add(b);
    m_around.getNodesOwnerCellsInd(m_edge, m_owners);
  }

  // Pointer mode: it lives on the kept lists for the splitting only.
  const PbTriangleMesh2D m_around;
  const SegmentsByNode m_segmentsOf;
  const Renumber& m_renumber;
  TriangleLists m_split;
  std::vector<int> m_innerEnds;
  PbArrayOfInt m_owners, m_edge;
};

// Values for the nodes the fault line and the splitting added (from the fault line's mesh points
// on), from the usable mesh points around them; those without any take the application's default.
class FaultValues {
public:
  FaultValues(const PbTriangleMesh2D& mesh, const TriangleLists& lists, const PbFaultLine& line,
              PbDefinedValue& definedValue)
    : m_mesh(mesh), m_lists(lists), m_line(line), m_definedValue(definedValue),
      m_numMeshPoints(line.getNumMeshPoints()), m_values(size_t(line.getNumValuesSet())),
      m_isUndefined(size_t(lists.numNodes()), 0)
  {
    for (size_t s = 0; s < m_values.size(); ++s) {
      m_values[s].assign(size_t(lists.numNodes()), 0.0f);
      std::copy(line.getValuesSet(int(s)), line.getValuesSet(int(s)) + m_numMeshPoints, m_values[s].begin());
      m_rows.push_back(m_values[s].data());
    }
  }

  void evaluateAddedNodes(PbMesh2D::ExtrapolationMethod method)
  {
    for (int v = m_numMeshPoints; v < m_lists.numNodes(); ++v) {
      usableNeighbours(v);
      if (m_neighbours.getNum() == 0)
        setDefault(v);
      else if (method == PbMesh2D::INVERSE_DISTANCE)
        m_mesh.evaluateFaultNode(v, m_neighbours, m_numMeshPoints, numSets(), m_rows.data());
      else
        m_mesh.evaluateFaultNodeWithDerivs(v, m_neighbours, m_numMeshPoints, numSets(), m_rows.data());
    }
  }

  // Undefined nodes on a limit with usable nodes: interpolated along the limit between the
  // nearest defined nodes on either side. An interior node leaves the list as it is.
  void interpolateAlongLimits()
  {
    size_t first = 0;
    for (;;) {
      while (first < m_undefinedOrder.size() && !m_isUndefined[size_t(m_undefinedOrder[first])])
        ++first;
      if (first == m_undefinedOrder.size())
        return;
      interpolateLimitOf(m_undefinedOrder[first]);
    }
  }

  void addTo(PbTriangleMesh2D& result) const
  {
    for (int s = 0; s < numSets(); ++s)
      result.addValuesSet(m_line.getValuesSetIndex(s), m_values[size_t(s)].data(), "");
  }

private:
  int numSets() const { return int(m_values.size()); }

  // The distinct mesh points of the triangles owning v whose value is usable, in the order met.
  void usableNeighbours(int v)
  {
    m_mesh.getNodeOwnerCellsInd(v, m_owners);
    m_neighbours.empty();
    m_considered.clear();
    for (int c = 0; c < m_owners.getNum(); ++c)
      for (int k = 0; k < 3; ++k) {
        const int node = m_lists.corners[3 * size_t(m_owners[c]) + size_t(k)];
        if (node >= m_numMeshPoints || contains(m_considered, node))
          continue;
        m_considered.push_back(node);
        if (m_definedValue.isDefined(m_values[0][size_t(node)], node, -1))
          m_neighbours.add(node);
      }
  }

  void setDefault(int v)
  {
    m_isUndefined[size_t(v)] = 1;
    m_undefinedOrder.push_back(v);
    for (int s = 0; s < numSets(); ++s)
      m_values[size_t(s)][size_t(v)] = m_definedValue.getDefaultValue(m_line.getValuesSetIndex(s));
  }

  // Every undefined node met leaves the list, and so does u when it is interior (an empty
  // limit), so that the nodes after it are still reached.
  void interpolateLimitOf(int u)
  {
    m_limit.empty();
    m_mesh.getOneLimit(u, m_limit);
    const int size = m_limit.getNum();
    m_wasUndefined.assign(size_t(size), 0);
    int j = -1;
    for (int i = 0; i < size; ++i) {
      m_wasUndefined[size_t(i)] = m_isUndefined[size_t(m_limit[i])];
      if (j < 0 && !m_wasUndefined[size_t(i)])
        j = i;
    }
    for (int i = 0; i < size; ++i)
      m_isUndefined[size_t(m_limit[i])] = 0;
    m_isUndefined[size_t(u)] = 0;
    if (j < 0)
      return;
    int from = j;
    for (int step = 1; step <= size; ++step) {
      const int to = (j + step) % size;
      if (m_wasUndefined[size_t(to)])
        continue;
      interpolateBetween(from, to);
      from = to;
    }
  }

  // The nodes strictly between limit positions `from` and `to` take
  // (vP/dP + vN/dN) / (1/dP + 1/dN), written so that a node on P or N takes its value.
  void interpolateBetween(int from, int to)
  {
    const int size = m_limit.getNum();
    const int p = m_limit[from], n = m_limit[to];
    const SbVec2f atP = xy(p), atN = xy(n);
    for (int between = (from + 1) % size; between != to; between = (between + 1) % size) {
      const int node = m_limit[between];
      const double dP = (xy(node) - atP).length(), dN = (xy(node) - atN).length();
      for (std::vector<float>& values : m_values) {
        const double vP = values[size_t(p)], vN = values[size_t(n)];
        values[size_t(node)] = float(dP + dN > 0.0 ? (vP * dN + vN * dP) / (dP + dN) : 0.5 * (vP + vN));
      }
    }
  }
  SbVec2f xy(int node) const { return SbVec2f(m_lists.x[size_t(node)], m_lists.y[size_t(node)]); }

  const PbTriangleMesh2D& m_mesh;
  const TriangleLists& m_lists;
  const PbFaultLine& m_line;
  PbDefinedValue& m_definedValue;
  const int m_numMeshPoints;
  std::vector<std::vector<float>> m_values; // per set, one value per node of the result
  std::vector<float*> m_rows;
  std::vector<char> m_isUndefined, m_wasUndefined;
  std::vector<int> m_undefinedOrder, m_considered;
  PbArrayOfInt m_owners, m_neighbours, m_limit;
};

} // namespace

PbMesh2D* PbMesh2D::getFaultMesh(int numFaultLines, const int* numPointsPerLine, const SbVec3f* points,
                                 ExtrapolationMethod method, PbDefinedValue& definedValue) const
{
  if (!faultLinesAreUsable(numFaultLines, numPointsPerLine, points))
    return nullptr;
  PbFaultLine line(this, numFaultLines, numPointsPerLine);
  addFaultLines(line, numFaultLines, numPointsPerLine, points);
  TriangulationOutput first, second;
  if (!triangulateTwice(line, first, second))
    return nullptr;

  const TriangleLists kept = trianglesOutsideHoles(second.io, HoleTest(*this));
  const auto renumber = [this](int* corners, int t, int oldNode, int newNode) {
    modify_triangle(corners, t, oldNode, newNode);
  };
  FaultNodeSplitter<decltype(renumber)> splitter(kept, second.io, renumber);
  const TriangleLists split = splitter.splitNodes(line.getNumMeshPoints(), kept.numNodes());
  std::unique_ptr<PbTriangleMesh2D> result(new PbTriangleMesh2D(split.numNodes(), split.x.data(), split.y.data(),
                                                                split.numTriangles(), split.corners.data(), TRUE));
  if (line.getNumValuesSet() > 0) {
    FaultValues values(*result, split, line, definedValue);
    values.evaluateAddedNodes(method);
    values.interpolateAlongLimits();
    values.addTo(*result);
  }
  return result.release();
}
