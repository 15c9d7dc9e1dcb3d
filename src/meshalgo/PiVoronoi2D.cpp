#include <Tessaro/meshalgo/PiVoronoi2D.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

// The triangulation is a winged-edge structure of vertex, edge and triangle records addressed by
// index. Each edge runs from its first vertex v1 to its second vertex v2; its first triangle t1
// lies on its right, its second triangle t2 on its left. The four links of an edge are the other
// edges of those two triangles at its two ends:
//   nt1  the other edge of t1 at v1 (next edge of t1 counter-clockwise),
//   n1   the other edge of t2 at v1 (next edge counter-clockwise around v1),
//   n2   the other edge of t1 at v2 (next edge counter-clockwise around v2),
//   nt2  the other edge of t2 at v2 (next edge of t2 counter-clockwise).
// Walking counter-clockwise around a vertex at an edge whose first vertex it is takes t2 and n1,
// otherwise t1 and n2. Walking counter-clockwise around a triangle takes, at an edge whose first
// triangle it is, the vertex v1 and the edge nt1, otherwise v2 and nt2.

namespace {

// Vertex records 0 to 3 are artificial: the far vertex closing the structure, then the three
// corners of the super triangle, counter-clockwise.
constexpr int FAR_VERTEX = 0;
constexpr int NUM_ARTIFICIAL = 4;
// Triangle record 0 is unused; 1 to 3 are the outer triangles joining each side of the super
// triangle to the far vertex.
constexpr int LAST_OUTER_TRIANGLE = 3;

enum TriangleState : short {
  OUTER = 0, // never in conflict, never removed
  NORMAL = 1,
  IN_CAVITY = 2, // removed by the point being inserted
  KEPT = 3       // examined for the current cavity and kept
};

// How many corners of the super triangle a triangle has; this decides its conflict test.
enum TriangleKind : short { REAL = 0, ONE_CORNER = 1, TWO_CORNERS = 2, SUPER = 3 };

struct Vertex {
  double x, y;
  int point;   // index in the caller's arrays, -1 for artificial vertices
  int edge;    // one incident edge, -1 while the vertex is not in the triangulation
  int touched; // 1 while the vertex belongs to the cavity being built
  int alias;   // for a point skipped as a near duplicate: the vertex that stands in for it
};

struct Edge {
  int t1, t2, v1, v2, n1, nt2, n2, nt1;
};

// For a triangle R, S, U counter-clockwise with s = S - R and u = U - R, a point P with
// d = P - R lies strictly inside the circumcircle when |d|^2 A + d.x B - d.y C < 0.
struct Triangle {
  double A, B, C, rx, ry;
  int edge;
  short state;
  short kind;
  // ONE_CORNER: the real side (a, b), with the corner on its left.
  // TWO_CORNERS: a is the real vertex, b the corner (1 to 3) the triangle does not have.
  int a, b;
};

struct BoundaryRecord {
  int edge, outside, from, to, next;
};

struct Chain {
  int first, last;
};

constexpr double kSqrt3 = 1.7320508075688772935;

// Sign of the orientation of a, b, c (positive counter-clockwise), exact for coordinates that
// are floats: every product of two floats is exact in double, and the six products are summed
// without rounding when the plain evaluation is too close to zero to trust.
double orient(double ax, double ay, double bx, double by, double cx, double cy)
{
  const double left = (ax - cx) * (by - cy);
  const double right = (ay - cy) * (bx - cx);
  const double det = left - right;
  const double bound = 3.3306690738754716e-16 * (std::fabs(left) + std::fabs(right));
  if (det > bound || -det > bound)
    return det;
  const double terms[6] = {ax * by, -(ax * cy), -(cx * by), -(ay * bx), ay * cx, bx * cy};
  double expansion[6];
  int n = 0;
  for (double q : terms) {
    for (int i = 0; i < n; ++i) {
      const double sum = q + expansion[i];
      const double bVirtual = sum - q;
      const double aVirtual = sum - bVirtual;
      expansion[i] = (q - aVirtual) + (expansion[i] - bVirtual);
      q = sum;
    }
    expansion[n++] = q;
  }
  for (int i = n - 1; i >= 0; --i)
    if (expansion[i] != 0.0)
      return expansion[i];
  return 0.0;
}

// Duplicate finder on exact coordinates; -0 and +0 are the same point.
class PointSet {
public:
  explicit PointSet(int n)
  {
    size_t size = 16;
    while (size < 2 * static_cast<size_t>(n))
      size *= 2;
    m_keys.assign(size, kEmpty);
    m_mask = size - 1;
  }
  // Adds the point; false when an equal point is already there.
  bool insert(float x, float y)
  {
    const uint64_t key = (static_cast<uint64_t>(bits(x)) << 32) | bits(y);
    size_t i = hash(key) & m_mask;
    while (m_keys[i] != kEmpty) {
      if (m_keys[i] == key)
        return false;
      i = (i + 1) & m_mask;
    }
    m_keys[i] = key;
    return true;
  }

private:
  // No finite point has these bits (both coordinates would be NaN).
  static constexpr uint64_t kEmpty = ~uint64_t(0);
  static uint32_t bits(float f)
  {
    f += 0.0f;
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
  }
  static size_t hash(uint64_t k)
  {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return static_cast<size_t>(k);
  }
  std::vector<uint64_t> m_keys;
  size_t m_mask;
};

class Triangulator {
public:
  Triangulator(int n, const float* x, const float* y) : m_n(n), m_x(x), m_y(y) {}
  void run(int& numTriangles, int*& triangleIndices);

private:
  bool computeBounds();
  void orderPoints();
  void buildInitialStructure();
  bool insert(int p);
  int nearestVertex(int from, double px, double py) const;
  int startTriangle(int v, double px, double py) const;
  bool isInConflict(const Triangle& t, double px, double py) const;
  bool acceptsNeighbour(int n, int through, double px, double py) const;
  void addToCavity(int t);
  void addBoundary(int edge, int outside, int inside);
  bool cavityIsValid(int p) const;
  void retriangulate(int p);
  void abandonCavity();
  void clearCavity();
  void setTriangle(int t, int r, int s, int u, int edge);
  void writeOutput(int& numTriangles, int*& triangleIndices) const;

  int otherTriangle(int e, int t) const { return m_edges[e].t1 == t ? m_edges[e].t2 : m_edges[e].t1; }
  int nextEdgeOfTriangle(int e, int t) const { return m_edges[e].t1 == t ? m_edges[e].nt1 : m_edges[e].nt2; }
  int vertexOfTriangle(int e, int t) const { return m_edges[e].t1 == t ? m_edges[e].v1 : m_edges[e].v2; }
  double conflictValue(const Triangle& t, double px, double py) const
  {
    const double dx = px - t.rx, dy = py - t.ry;
    return (dx * dx + dy * dy) * t.A + dx * t.B - dy * t.C;
  }
  double distance2(int v, double px, double py) const
  {
    const double dx = px - m_vertices[v].x, dy = py - m_vertices[v].y;
    return dx * dx + dy * dy;
  }

  const int m_n;
  const float* m_x;
  const float* m_y;
  double m_xmin = 0, m_ymin = 0, m_extent = 0;
  double m_cx = 0, m_cy = 0; // centre of the super triangle

  std::vector<Vertex> m_vertices;
  std::vector<int> m_hints;
  std::vector<Edge> m_edges;
  std::vector<Triangle> m_triangles;
  int m_numEdges = 0;
  int m_numTriangles = 0;

  // Work lists of one insertion.
  std::vector<int> m_removedTriangles;
  std::vector<int> m_removedEdges;
  std::vector<int> m_keptTriangles;
  std::vector<int> m_touchedVertices;
  std::vector<BoundaryRecord> m_boundary;
  std::vector<Chain> m_chains;
  struct Frame {
    int triangle, entry, edge, remaining;
  };
  std::vector<Frame> m_stack;
  std::vector<int> m_cycle;
};

bool Triangulator::computeBounds()
{
  double xmin = std::numeric_limits<double>::infinity(), ymin = xmin;
  double xmax = -xmin, ymax = -xmin;
  for (int i = 0; i < m_n; ++i) {
    const double x = m_x[i], y = m_y[i];
    if (!std::isfinite(x) || !std::isfinite(y))
      return false;
    if (x < xmin)
      xmin = x;
    if (x > xmax)
      xmax = x;
    if (y < ymin)
      ymin = y;
    if (y > ymax)
      ymax = y;
  }
  m_xmin = xmin;
  m_ymin = ymin;
  m_extent = std::fmax(xmax - xmin, ymax - ymin);
  m_cx = xmin + m_extent;
  m_cy = ymin + m_extent;
  return m_extent > 0;
}

// Bits of v spread to the even positions.
uint64_t spreadBits(uint64_t v)
{
  v &= 0xffffffffULL;
  v = (v | (v << 16)) & 0x0000ffff0000ffffULL;
  v = (v | (v << 8)) & 0x00ff00ff00ff00ffULL;
  v = (v | (v << 4)) & 0x0f0f0f0f0f0f0f0fULL;
  v = (v | (v << 2)) & 0x3333333333333333ULL;
  v = (v | (v << 1)) & 0x5555555555555555ULL;
  return v;
}

// Vertex records from 4 on, in the breadth-first order of a quadtree over the points' box, each
// with the vertex of its parent cell as the place where its nearest-vertex search starts.
//
// A point's path down the quadtree is the interleaved bits of its cell coordinates, so the
// nodes of one level, in breadth-first order, are the runs of equal code prefixes among the
// points sorted by code; a node's first point is the smallest index of its run. Sorting once
// and scanning the runs level by level replaces the descent of every point through the tree.
void Triangulator::orderPoints()
{
  int levels = 1;
  int64_t cells = 4;
  while (cells <= m_n) {
    cells *= 4;
    ++levels;
  }
  const int64_t side = int64_t(1) << levels;
  // Maps xmin + E just below 2^levels.
  const double k = static_cast<double>(side) / m_extent * 0.9990009990009991;
  auto cell = [side](double v) {
    const double c = std::floor(v);
    if (!(c >= 0))
      return int64_t(0);
    if (c >= static_cast<double>(side))
      return side - 1;
    return static_cast<int64_t>(c);
  };

  const size_t n = static_cast<size_t>(m_n);
  std::vector<uint64_t> code(n), codeTmp(n);
  std::vector<int> point(n), pointTmp(n);
  for (size_t i = 0; i < n; ++i) {
    const uint64_t a = static_cast<uint64_t>(cell(m_x[i] * k - m_xmin * k));
    const uint64_t b = static_cast<uint64_t>(cell(m_y[i] * k - m_ymin * k));
    code[i] = spreadBits(a) | (spreadBits(b) << 1);
    point[i] = static_cast<int>(i);
  }
  // Stable radix sort by code: equal codes keep the points in index order.
  const int bits = 2 * levels;
  for (int shift = 0; shift < bits; shift += 8) {
    size_t count[257] = {0};
    for (size_t i = 0; i < n; ++i)
      ++count[((code[i] >> shift) & 0xff) + 1];
    for (int d = 0; d < 256; ++d)
      count[d + 1] += count[d];
    for (size_t i = 0; i < n; ++i) {
      const size_t to = count[(code[i] >> shift) & 0xff]++;
      codeTmp[to] = code[i];
      pointTmp[to] = point[i];
    }
    code.swap(codeTmp);
    point.swap(pointTmp);
  }
  codeTmp = std::vector<uint64_t>();
  pointTmp = std::vector<int>();

  m_vertices.reserve(n + NUM_ARTIFICIAL);
  m_hints.reserve(n + NUM_ARTIFICIAL);
  m_vertices.resize(NUM_ARTIFICIAL);
  m_hints.assign(NUM_ARTIFICIAL, 0);
  auto addVertex = [this](int p, int hint) {
    m_vertices.push_back({m_x[p], m_y[p], p, -1, 0, -1});
    m_hints.push_back(hint);
    return static_cast<int>(m_vertices.size()) - 1;
  };

  // A node: its run of sorted points, its first point and its vertex. The root is corner 1.
  struct Node {
    size_t begin, end;
    int first, vertex;
  };
  std::vector<Node> parents{{0, n, -1, 1}}, nodes;
  for (int level = 1; level <= levels; ++level) {
    const int shift = 2 * (levels - level);
    nodes.clear();
    size_t parent = 0;
    for (size_t begin = 0; begin < n;) {
      const uint64_t prefix = code[begin] >> shift;
      size_t end = begin + 1;
      int first = point[begin];
      for (; end < n && (code[end] >> shift) == prefix; ++end)
        if (point[end] < first)
          first = point[end];
      while (parents[parent].end <= begin)
        ++parent;
      const Node& up = parents[parent];
      const int vertex = level >= 2 && first == up.first ? up.vertex : addVertex(first, up.vertex);
      if (level == levels) {
        // Every further point of the leaf, in index order, unless an equal point came before.
        if (end - begin <= 32) {
          for (size_t j = begin + 1; j < end; ++j) {
            const int p = point[j];
            bool duplicate = false;
            for (size_t i = begin; i < j && !duplicate; ++i)
              duplicate = m_x[point[i]] == m_x[p] && m_y[point[i]] == m_y[p];
            if (!duplicate)
              addVertex(p, vertex);
          }
        } else {
          PointSet seen(static_cast<int>(end - begin));
          for (size_t j = begin; j < end; ++j)
            if (seen.insert(m_x[point[j]], m_y[point[j]]) && j > begin)
              addVertex(point[j], vertex);
        }
      }
      nodes.push_back({begin, end, first, vertex});
      begin = end;
    }
    parents.swap(nodes);
  }
}

// Far vertex, super triangle and the three outer triangles closing the structure: triangle 1 is
// (C2, C1, far), 2 is (C3, C2, far), 3 is (C1, C3, far), 4 the super triangle (C1, C2, C3).
void Triangulator::buildInitialStructure()
{
  const double E = m_extent;
  // The far vertex never takes part in a conflict test; at infinity it can never be the nearest
  // vertex either, however large the coordinates.
  const double inf = std::numeric_limits<double>::infinity();
  m_vertices[FAR_VERTEX] = {inf, inf, -1, 4, 0, -1};
  m_vertices[1] = {m_xmin + E, m_ymin + 5.2426406871192851463 * E, -1, 1, 0, -1};
  m_vertices[2] = {m_xmin - 2.6742346141747671473 * E, m_ymin - 1.1213203435596425731 * E, -1, 2, 0, -1};
  m_vertices[3] = {m_xmin + 4.6742346141747671473 * E, m_ymin - 1.1213203435596425731 * E, -1, 3, 0, -1};

  const int V = static_cast<int>(m_vertices.size());
  m_edges.assign(3 * static_cast<size_t>(V), Edge{0, 0, 0, 0, 0, 0, 0, 0});
  m_triangles.assign(2 * static_cast<size_t>(V), Triangle{0, 0, 0, 0, 0, 0, OUTER, REAL, 0, 0});
  //          t1 t2 v1 v2 n1 nt2 n2 nt1
  m_edges[1] = {1, 4, 1, 2, 3, 2, 5, 4};
  m_edges[2] = {2, 4, 2, 3, 1, 3, 6, 5};
  m_edges[3] = {3, 4, 3, 1, 2, 1, 4, 6};
  m_edges[4] = {1, 3, 0, 1, 6, 3, 1, 5};
  m_edges[5] = {2, 1, 0, 2, 4, 1, 2, 6};
  m_edges[6] = {3, 2, 0, 3, 5, 2, 3, 4};
  m_numEdges = 7;
  m_triangles[1].edge = 1;
  m_triangles[2].edge = 2;
  m_triangles[3].edge = 3;
  setTriangle(4, 1, 2, 3, 1);
  m_triangles[4].kind = SUPER;
  m_numTriangles = 5;
}

void Triangulator::setTriangle(int t, int r, int s, int u, int edge)
{
  const Vertex& R = m_vertices[r];
  const Vertex& S = m_vertices[s];
  const Vertex& U = m_vertices[u];
  const double sx = S.x - R.x, sy = S.y - R.y, ux = U.x - R.x, uy = U.y - R.y;
  const double s2 = sx * sx + sy * sy, u2 = ux * ux + uy * uy;
  Triangle& T = m_triangles[t];
  T.A = (sx * uy - sy * ux) / 2;
  T.B = sy * u2 / 2 - uy * s2 / 2;
  T.C = sx * u2 / 2 - ux * s2 / 2;
  T.rx = R.x;
  T.ry = R.y;
  T.edge = edge;
  T.state = NORMAL;
  // r is always a real vertex here, except for the super triangle, which the caller marks.
  const bool sArtificial = s < NUM_ARTIFICIAL, uArtificial = u < NUM_ARTIFICIAL;
  if (!sArtificial && !uArtificial) {
    T.kind = REAL;
  } else if (uArtificial && !sArtificial) {
    T.kind = ONE_CORNER;
    T.a = r;
    T.b = s;
  } else if (sArtificial && !uArtificial) {
    T.kind = ONE_CORNER;
    T.a = u;
    T.b = r;
  } else {
    T.kind = TWO_CORNERS;
    T.a = r;
    T.b = 6 - s - u;
  }
}

// The corners stand in for points infinitely far away in their directions from the centre of
// the super triangle. A circle through one of them becomes the half-plane on its side of the
// real edge; a circle through two of them becomes the half-plane beyond the real vertex, seen
// from the third corner. A finite super triangle would instead hide thin hull triangles whose
// circumcircle reaches a corner.
bool Triangulator::isInConflict(const Triangle& t, double px, double py) const
{
  switch (t.kind) {
  case REAL: return conflictValue(t, px, py) < 0;
  case ONE_CORNER: {
    const Vertex& a = m_vertices[t.a];
    const Vertex& b = m_vertices[t.b];
    const double o = orient(a.x, a.y, b.x, b.y, px, py);
    if (o != 0)
      return o > 0;
    // On the edge's line: inside the limit circle only strictly between its ends.
    if (a.x != b.x)
      return (px > a.x) != (px > b.x) && px != a.x && px != b.x;
    return (py > a.y) != (py > b.y) && py != a.y && py != b.y;
  }
  case TWO_CORNERS: {
    const Vertex& p = m_vertices[t.a];
    const double dx = px - p.x, dy = py - p.y;
    double s;
    if (t.b == 1)
      s = -dy;
    else if (t.b == 2)
      s = kSqrt3 * dx + dy;
    else
      s = dy - kSqrt3 * dx;
    if (s != 0)
      return s > 0;
    const double cx = px - m_cx, cy = py - m_cy, qx = p.x - m_cx, qy = p.y - m_cy;
    return cx * cx + cy * cy < qx * qx + qy * qy;
  }
  default: return true;
  }
}

int Triangulator::nearestVertex(int from, double px, double py) const
{
  int v = from;
  double d = distance2(v, px, py);
  for (;;) {
    int best = -1;
    double bestDistance = 0;
    const int start = m_vertices[v].edge;
    int e = start;
    do {
      const Edge& E = m_edges[e];
      const bool first = E.v1 == v;
      const int w = first ? E.v2 : E.v1;
      const double dw = distance2(w, px, py);
      if (best < 0 || dw < bestDistance) {
        best = w;
        bestDistance = dw;
      }
      e = first ? E.n1 : E.n2;
    } while (e != start);
    if (!(bestDistance < d))
      return v;
    v = best;
    d = bestDistance;
  }
}

// Among the triangles around v that the point conflicts with, the one with the smallest conflict
// value (the first on ties); -1 when there is none.
int Triangulator::startTriangle(int v, double px, double py) const
{
  int best = -1;
  double bestValue = 1e38;
  const int start = m_vertices[v].edge;
  int e = start;
  do {
    const Edge& E = m_edges[e];
    const bool first = E.v1 == v;
    const int t = first ? E.t2 : E.t1;
    e = first ? E.n1 : E.n2;
    if (t <= LAST_OUTER_TRIANGLE)
      continue;
    const Triangle& T = m_triangles[t];
    if (!isInConflict(T, px, py))
      continue;
    const double value = conflictValue(T, px, py);
    if (best < 0 || value < bestValue) {
      best = t;
      bestValue = value;
    }
  } while (e != start);
  return best;
}

void Triangulator::addToCavity(int t)
{
  m_triangles[t].state = IN_CAVITY;
  m_removedTriangles.push_back(t);
  int e = m_triangles[t].edge;
  for (int i = 0; i < 3; ++i) {
    const int v = vertexOfTriangle(e, t);
    if (!m_vertices[v].touched) {
      m_vertices[v].touched = 1;
      m_touchedVertices.push_back(v);
    }
    e = nextEdgeOfTriangle(e, t);
  }
}

// Whether the cavity grows into triangle n across edge `through`: n conflicts with the point, the
// triangle we come from is its only neighbour in the cavity, and its third vertex is not on the
// cavity yet. This keeps the cavity a disk with all its vertices on the boundary.
bool Triangulator::acceptsNeighbour(int n, int through, double px, double py) const
{
  const Triangle& N = m_triangles[n];
  if (N.state != NORMAL || !isInConflict(N, px, py))
    return false;
  int e = nextEdgeOfTriangle(through, n);
  for (int i = 0; i < 2; ++i) {
    if (m_triangles[otherTriangle(e, n)].state == IN_CAVITY)
      return false;
    e = nextEdgeOfTriangle(e, n);
  }
  // Walking around n, the vertex taken at the edge after `through` is the one opposite it.
  const int apex = vertexOfTriangle(nextEdgeOfTriangle(through, n), n);
  return !m_vertices[apex].touched;
}

// Records a side of the cavity and joins it to the open chains of sides; a chain runs against
// the direction of its sides, so that each record's from-vertex is the next record's to-vertex.
void Triangulator::addBoundary(int edge, int outside, int inside)
{
  const Edge& E = m_edges[edge];
  const int from = E.t1 == inside ? E.v1 : E.v2;
  const int to = E.t1 == inside ? E.v2 : E.v1;
  const int r = static_cast<int>(m_boundary.size());
  m_boundary.push_back({edge, outside, from, to, -1});
  int before = -1, after = -1;
  for (size_t c = 0; c < m_chains.size(); ++c) {
    if (before < 0 && m_boundary[m_chains[c].last].from == to)
      before = static_cast<int>(c);
    if (after < 0 && m_boundary[m_chains[c].first].to == from)
      after = static_cast<int>(c);
  }
  if (before >= 0 && after >= 0) {
    m_boundary[m_chains[before].last].next = r;
    if (before == after) {
      m_boundary[r].next = m_chains[before].first;
      m_chains[before].last = r;
    } else {
      m_boundary[r].next = m_chains[after].first;
      m_chains[before].last = m_chains[after].last;
      m_chains.erase(m_chains.begin() + after);
    }
  } else if (before >= 0) {
    m_boundary[m_chains[before].last].next = r;
    m_chains[before].last = r;
  } else if (after >= 0) {
    m_boundary[r].next = m_chains[after].first;
    m_chains[after].first = r;
  } else {
    m_chains.push_back({r, r});
  }
}

// A cavity of t triangles has one closed cycle of t + 2 sides and t - 1 inner edges, and every
// real side must face the point; otherwise (a near duplicate, rounding) it is not used.
bool Triangulator::cavityIsValid(int p) const
{
  const size_t t = m_removedTriangles.size();
  if (m_chains.size() != 1 || m_boundary.size() != t + 2 || m_removedEdges.size() + 1 != t)
    return false;
  const Chain& chain = m_chains[0];
  if (m_boundary[chain.last].from != m_boundary[chain.first].to || m_boundary[chain.last].next != chain.first)
    return false;
  const Vertex& P = m_vertices[p];
  for (const BoundaryRecord& r : m_boundary) {
    if (r.from < NUM_ARTIFICIAL || r.to < NUM_ARTIFICIAL)
      continue;
    const Vertex& F = m_vertices[r.from];
    const Vertex& G = m_vertices[r.to];
    if (!(orient(P.x, P.y, G.x, G.y, F.x, F.y) > 0))
      return false;
  }
  return true;
}

// Joins the point to every side of the cavity: side k (from F, to G) gets the triangle (P, G, F)
// and the new edge P-F, which it shares with the triangle of the next side.
void Triangulator::retriangulate(int p)
{
  const Chain chain = m_chains[0];
  m_cycle.clear();
  int r = chain.first;
  do {
    m_cycle.push_back(r);
    r = m_boundary[r].next;
  } while (r != chain.first);
  const int m = static_cast<int>(m_cycle.size());

  // Removed records are reused first; the pools give two more triangles and three more edges.
  m_removedTriangles.push_back(m_numTriangles++);
  m_removedTriangles.push_back(m_numTriangles++);
  for (int i = 0; i < 3; ++i)
    m_removedEdges.push_back(m_numEdges++);
  const std::vector<int>& tri = m_removedTriangles;
  const std::vector<int>& edge = m_removedEdges;

  for (int k = 0; k < m; ++k) {
    const int next = (k + 1) % m, previous = (k + m - 1) % m;
    const BoundaryRecord& side = m_boundary[m_cycle[k]];
    const int F = side.from, G = side.to, b = side.edge;
    setTriangle(tri[k], p, G, F, b);
    m_edges[edge[k]] = {tri[k], tri[next], p, F, edge[next], m_boundary[m_cycle[next]].edge, b, edge[previous]};
    Edge& B = m_edges[b];
    if (B.v1 == G) {
      B.t2 = tri[k];
      B.n1 = edge[previous];
      B.nt2 = edge[k];
    } else {
      B.t1 = tri[k];
      B.nt1 = edge[k];
      B.n2 = edge[previous];
    }
    m_vertices[F].edge = edge[k];
  }
  m_vertices[p].edge = edge[0];
  for (int t : m_keptTriangles)
    if (m_triangles[t].state == KEPT)
      m_triangles[t].state = NORMAL;
  clearCavity();
}

void Triangulator::abandonCavity()
{
  for (int t : m_removedTriangles)
    m_triangles[t].state = NORMAL;
  for (int t : m_keptTriangles)
    m_triangles[t].state = NORMAL;
  clearCavity();
}

void Triangulator::clearCavity()
{
  for (int v : m_touchedVertices)
    m_vertices[v].touched = 0;
  m_removedTriangles.clear();
  m_removedEdges.clear();
  m_keptTriangles.clear();
  m_touchedVertices.clear();
  m_boundary.clear();
  m_chains.clear();
}

bool Triangulator::insert(int p)
{
  int hint = m_hints[p];
  while (m_vertices[hint].edge < 0)
    hint = m_vertices[hint].alias;
  const double px = m_vertices[p].x, py = m_vertices[p].y;
  const int nearest = nearestVertex(hint, px, py);
  const int start = startTriangle(nearest, px, py);
  m_vertices[p].alias = nearest;
  if (start < 0)
    return false; // nothing in conflict: a near duplicate of its nearest vertex

  addToCavity(start);
  m_stack.clear();
  m_stack.push_back({start, -1, m_triangles[start].edge, 3});
  while (!m_stack.empty()) {
    Frame& frame = m_stack.back();
    if (frame.remaining == 0) {
      m_stack.pop_back();
      continue;
    }
    const int t = frame.triangle;
    const int e = frame.edge;
    frame.edge = nextEdgeOfTriangle(e, t);
    --frame.remaining;
    if (e == frame.entry)
      continue;
    const int n = otherTriangle(e, t);
    if (acceptsNeighbour(n, e, px, py)) {
      m_removedEdges.push_back(e);
      addToCavity(n);
      m_stack.push_back({n, e, m_triangles[n].edge, 3});
    } else {
      if (m_triangles[n].state == NORMAL) {
        m_triangles[n].state = KEPT;
        m_keptTriangles.push_back(n);
      }
      addBoundary(e, n, t);
    }
  }
  if (!cavityIsValid(p)) {
    abandonCavity();
    return false;
  }
  retriangulate(p);
  return true;
}

void Triangulator::writeOutput(int& numTriangles, int*& triangleIndices) const
{
  int count = 0;
  for (int t = LAST_OUTER_TRIANGLE + 1; t < m_numTriangles; ++t)
    if (m_triangles[t].kind == REAL)
      ++count;
  if (count == 0)
    return;
  int* out = static_cast<int*>(std::malloc(3 * sizeof(int) * static_cast<size_t>(count)));
  if (!out)
    return;
  int* w = out;
  for (int t = LAST_OUTER_TRIANGLE + 1; t < m_numTriangles; ++t) {
    const Triangle& T = m_triangles[t];
    if (T.kind != REAL)
      continue;
    const Edge& E = m_edges[T.edge];
    const Edge& next = m_edges[nextEdgeOfTriangle(T.edge, t)];
    const int third = (next.v1 != E.v1 && next.v1 != E.v2) ? next.v1 : next.v2;
    *w++ = m_vertices[E.v1].point;
    *w++ = m_vertices[E.v2].point;
    *w++ = m_vertices[third].point;
  }
  numTriangles = count;
  triangleIndices = out;
}

void Triangulator::run(int& numTriangles, int*& triangleIndices)
{
  if (m_n < 3 || !m_x || !m_y || m_n > (std::numeric_limits<int>::max() - 16) / 3)
    return;
  if (!computeBounds())
    return; // a coordinate is not finite, or all points are equal
  orderPoints();
  if (m_vertices.size() < NUM_ARTIFICIAL + 3)
    return;
  buildInitialStructure();
  const int V = static_cast<int>(m_vertices.size());
  for (int p = NUM_ARTIFICIAL; p < V; ++p)
    insert(p);
  writeOutput(numTriangles, triangleIndices);
}

} // namespace

void PiVoronoi2D::setPointsFields(int n, const float* x, const float* y)
{
  m_numPoints = n;
  m_x = x;
  m_y = y;
}

void PiVoronoi2D::getGeometry(int& numTriangles, int*& triangleIndices) const
{
  numTriangles = 0;
  triangleIndices = nullptr;
  try {
    Triangulator(m_numPoints, m_x, m_y).run(numTriangles, triangleIndices);
  } catch (...) {
    std::free(triangleIndices);
    numTriangles = 0;
    triangleIndices = nullptr;
  }
}
