/*
 * Fits fault edges into a 2D mesh and yields one point array, mesh nodes first and fault points
 * after, with index segments for the mesh limits and the accepted edges. The constructor copies
 * nodes, per-node values and limits; addEdge then gathers candidates, and lastEdge tests each one
 * against the segments held so far, snapping or trimming it where needed. Mesh nodes too near an
 * accepted edge are only listed at first and taken out at the end, because segments name points by
 * index. Points, values and segments must therefore change together.
 */
#include <Tessaro/mesh/PbFaultLine.h>

#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbMesh2D.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cmath>

namespace {

// Set by each constructor, read by every test of any fault line of the thread: one fault line
// is prepared at a time per thread.
thread_local float t_faultTolerance = 0.0f;

// The node clearance and the fault tolerance as fractions of a box diagonal.
const float c_clearanceFraction = 0.02f;
const float c_toleranceFraction = 0.00025f;

// Storage reserved up front for the fault points; more grows on demand.
const long long c_maxReservedPoints = 1 << 20;

SbVec2f unit(const SbVec2f& v)
{
  // A zero vector stays zero instead of dividing by zero, so a dot product with it gives 0 and
  // passes no angle threshold.
  const float length = v.length();
  return length > 0.0f ? v / length : SbVec2f(0.0f, 0.0f);
}

float cross(const SbVec2f& a, const SbVec2f& b)
{
  return a[0] * b[1] - a[1] * b[0];
}

float xyDiagonal(const SbBox3f& box)
{
  // An empty box gives a diagonal of 0, hence a clearance of 0, and keepEdge then removes no node.
  if (box.isEmpty())
    return 0.0f;
  const SbVec3f size = box.getMax() - box.getMin();
  return SbVec2f(size[0], size[1]).length();
}

} // namespace

// Compares length alone, so two different segments of equal length are equivalent in this order.
bool operator>(const PairVec2f& a, const PairVec2f& b)
{
  return a.length() > b.length();
}

PbFaultLine::PbFaultLine(const PbMesh2D* mesh, int numFaultLines, const int* numPointsPerLine)
  : m_numValuesSet(0), m_numMeshPoints(0), m_mesh(mesh), m_nodeClearance(0.0f), m_pointCapacity(0),
    m_debugRoot(nullptr), m_numMeshNodes(0), m_isFinal(false)
{
  // The tolerance follows the mesh even for an empty one, as every later test reads it.
  float diagonal = 0.0f;
  if (mesh) {
    const SbBox2f box = mesh->getBoundingBox();
    if (!box.isEmpty())
      diagonal = (box.getMax() - box.getMin()).length();
  }
  // A mesh with a bounding box diagonal of 1000 gets a tolerance of 0.25.
  t_faultTolerance = c_toleranceFraction * diagonal;
  if (!mesh)
    return;

  m_numMeshNodes = std::max(0, mesh->getNumNodes());
  // A line of n points has n - 1 segments with two ends each, hence 2n - 2 more points: 5 points
  // add 8. The sum is kept in long long so that large counts do not overflow before the clamp to
  // int.
  long long capacity = m_numMeshNodes;
  if (numPointsPerLine)
    for (int i = 0; i < numFaultLines; ++i)
      if (numPointsPerLine[i] >= 1)
        capacity += 2LL * numPointsPerLine[i] - 2;
  m_pointCapacity = int(std::min<long long>(capacity, 0x7fffffff));
  m_points.reserve(size_t(std::min(capacity, m_numMeshNodes + c_maxReservedPoints)));
  for (int n = 0; n < m_numMeshNodes; ++n) {
    const SbVec3f node = mesh->getNodeCoord(n);
    m_points.emplace_back(node[0], node[1]);
  }
  m_numMeshPoints = m_numMeshNodes;

  // Sets are taken by their actual indices, and only those with one value per node: a per-cell
  // set read as per-node would be read past its end.
  PbArrayOfInt indices;
  mesh->getValuesSetIndices(indices);
  for (int i = 0; i < indices.getNum(); ++i) {
    const float* values = mesh->getValuesSet(indices[i]);
    if (!values || mesh->getValuesBinding(indices[i]) != PbMesh::PER_NODE)
      continue;
    m_valuesSetIndices.push_back(indices[i]);
    m_valuesSets.emplace_back(values, values + m_numMeshNodes);
    // Values grow in step with the points, so they get the same room.
    m_valuesSets.back().reserve(m_points.capacity());
  }
  m_numValuesSet = int(m_valuesSets.size());

  // Each limit is closed on its own first node; no segment joins two limits.
  PbArrayOfInt limitSizes;
  mesh->getLimitIndices(m_limitNodes, limitSizes);
  m_isLimitNode.assign(size_t(m_numMeshNodes), 0);
  m_isRemoved.assign(size_t(m_numMeshNodes), 0);
  auto isNode = [this](int n) { return n >= 0 && n < m_numMeshNodes; };
  for (int i = 0; i < m_limitNodes.getNum(); ++i)
    if (isNode(m_limitNodes[i]))
      m_isLimitNode[size_t(m_limitNodes[i])] = 1;
  // Indices outside the mesh and repeated nodes make no segment, so each stored index can be used
  // on m_points unchecked.
  auto addLimitSegment = [&](int a, int b) {
    if (isNode(a) && isNode(b) && a != b)
      m_segments.emplace_back(a, b);
  };
  int start = 0;
  for (int l = 0; l < limitSizes.getNum(); ++l) {
    // A size that claims more nodes than are left is cut to what the array holds.
    const int size = std::min(limitSizes[l], m_limitNodes.getNum() - start);
    if (size <= 0)
      continue;
    for (int k = start; k + 1 < start + size; ++k)
      addLimitSegment(m_limitNodes[k], m_limitNodes[k + 1]);
    // With two nodes the closing segment would repeat the first one backwards.
    if (size >= 3)
      addLimitSegment(m_limitNodes[start + size - 1], m_limitNodes[start]);
    start += size;
  }

  int smallest;
  // The call also writes the index of the smallest cell, which is not used. A smallest cell of 3
  // by 4 has a diagonal of 5 and gives a clearance of 0.1.
  m_nodeClearance = c_clearanceFraction * xyDiagonal(mesh->getSmallestCellBox(smallest));
}

PbFaultLine::~PbFaultLine() = default;

// Drops z and only stores the edge; nothing is tested until lastEdge, and edges added after it are
// ignored.
void PbFaultLine::addEdge(const SbVec3f& p0, const SbVec3f& p1)
{
  if (!m_isFinal)
    m_candidates.insert(PairVec2f(SbVec2f(p0[0], p0[1]), SbVec2f(p1[0], p1[1])));
}

// Selection must come before removal: keepEdge walks the mesh nodes by their original indices,
// which removal renumbers. A second call does nothing.
void PbFaultLine::lastEdge()
{
  if (m_isFinal)
    return;
  selectCleanEdges();
  removeListedNodes();
  m_isFinal = true;
}

void PbFaultLine::selectCleanEdges()
{
  for (const PairVec2f& held : m_candidates) {
    // Tested on a copy, since checkEdge may move its ends. An edge that is kept joins m_segments
    // at once, so the candidates after it must fit it too.
    PairVec2f candidate = held;
    // A candidate whose ends were both snapped onto one point would be no segment.
    if (checkEdge(candidate) && candidate.p0 != candidate.p1)
      keepEdge(candidate);
  }
  m_candidates.clear();
}

void PbFaultLine::removeListedNodes()
{
  const int numRemoved = m_removedNodes.getNum();
  if (numRemoved == 0)
    return;
  std::vector<int> removed(size_t(numRemoved), 0);
  for (int k = 0; k < numRemoved; ++k)
    removed[size_t(k)] = m_removedNodes[k];
  // Nodes were listed edge by edge, so their indices are in no overall order, while the single
  // pass in compact and the binary search in renumber need them ascending.
  std::sort(removed.begin(), removed.end());

  // Shift every later point (and its values) down past the removed ones.
  auto compact = [&removed](auto& array) {
    size_t write = 0;
    size_t next = 0;
    for (size_t read = 0; read < array.size(); ++read) {
      if (next < removed.size() && size_t(removed[next]) == read) {
        ++next;
        continue;
      }
      array[write++] = array[read];
    }
    array.resize(write);
  };
  compact(m_points);
  for (std::vector<float>& values : m_valuesSets)
    compact(values);
  // Lowers an index by the number of removed nodes at or below it: with 2 and 5 removed, 4 becomes
  // 3 and 7 becomes 5. No segment still names a removed node here, because keepEdge has moved such
  // ends to a fault point.
  auto renumber = [&removed](int e) {
    return e - int(std::upper_bound(removed.begin(), removed.end(), e) - removed.begin());
  };
  for (Pair& segment : m_segments) {
    segment.i0 = renumber(segment.i0);
    segment.i1 = renumber(segment.i1);
  }
  // From here on this counts the mesh nodes that are left, which is also the index of the first
  // fault point.
  m_numMeshPoints -= numRemoved;
  m_removedNodes.empty();
}

// Returns 1 if the candidate fits every held segment. The longer of the two is the fixed one and
// the shorter may be moved: a shorter candidate carries its new ends on to the next segments,
// while a shorter held segment is moved only in a local copy, so the stored one stays as it is.
int PbFaultLine::checkEdge(PairVec2f& candidate)
{
  if (candidate.length() < t_faultTolerance)
    return 0;
  for (const Pair& segment : m_segments) {
    PairVec2f held(m_points[size_t(segment.i0)], m_points[size_t(segment.i1)]);
    const int accepted = candidate.length() > held.length() ? checkEdge(candidate, held) : checkEdge(held, candidate);
    if (!accepted)
      return 0;
  }
  return 1;
}

int PbFaultLine::checkEdge(const PairVec2f& a, PairVec2f& b)
{
  // In the distances below the first digit names the end of a and the second the end of b, so d10
  // runs from a.p1 to b.p0.
  const float t = t_faultTolerance;
  const float d00 = (a.p0 - b.p0).length();
  const float d10 = (a.p1 - b.p0).length();
  const float d01 = (a.p0 - b.p1).length();
  const float d11 = (a.p1 - b.p1).length();

  // A shared end: snap onto it, and refuse a segment that runs along the other from there.
  float sign = 0.0f;
  if (d00 < t) {
    // Both pairs of ends meet, so b is the same segment again.
    if (d11 < t)
      return 0;
    b.p0 = a.p0;
    sign = 1.0f;
  } else if (d10 < t) {
    if (d01 < t)
      return 0;
    b.p0 = a.p1;
    sign = -1.0f;
  } else if (d11 < t) {
    b.p1 = a.p1;
    sign = 1.0f;
  } else if (d01 < t) {
    b.p1 = a.p0;
    sign = -1.0f;
  }
  // The sign makes both directions leave the shared end: where a.p1 meets b.p0, a has to be
  // reversed. A cosine of 0.999 or more means an angle under about 2.6 degrees, which counts as
  // running along a.
  if (sign != 0.0f)
    return sign * unit(a.p1 - a.p0).dot(unit(b.p1 - b.p0)) >= 0.999f ? 0 : 1;

  // No shared end: an end inside the band around a is cut back to the edge of the band.
  const SbVec2f u = unit(a.p1 - a.p0);
  // n is u turned a quarter clockwise, and the band reaches t beyond a on each side and at both
  // ends. For a from (0, 0) to (10, 0) and t = 1 the corners are (-1, 1), (-1, -1), (11, -1) and
  // (11, 1), in ring order as the inside test needs.
  const SbVec2f n(u[1], -u[0]);
  const SbVec2f c0 = a.p0 - (n + u) * t;
  const SbVec2f c1 = a.p0 + (n - u) * t;
  const SbVec2f c2 = a.p1 + (n + u) * t;
  const SbVec2f c3 = a.p1 - (n - u) * t;
  SbVec2f point;
  // Code 1 accepts b unchanged, also when it crosses a with both ends outside the band; no point
  // is made at such a crossing. Codes 2 and 3 move p0 or p1 to the band edge, unless less than t
  // of b would be left.
  switch (intersSegmentRectangle(b.p0, b.p1, c0, c1, c2, c3, a.p0, a.p1, point)) {
  case 1: return 1;
  case 2:
    if ((b.p1 - point).length() < t)
      return 0;
    b.p0 = point;
    return 1;
  case 3:
    if ((b.p0 - point).length() < t)
      return 0;
    b.p1 = point;
    return 1;
  default: return 0;
  }
}

// Returns the index of an equal fault point or appends a new one. Exact comparison is enough
// because snapping copies coordinates. Mesh nodes are not searched, so an end snapped onto a limit
// node still gets its own point.
int PbFaultLine::faultPointIndex(const SbVec2f& point)
{
  for (int i = int(m_points.size()) - 1; i >= m_numMeshPoints; --i)
    if (m_points[size_t(i)] == point)
      return i;
  m_points.push_back(point);
  // New points get the value 0 in each set, which keeps the sets as long as m_points.
  for (std::vector<float>& values : m_valuesSets)
    values.push_back(0.0f);
  return int(m_points.size()) - 1;
}

void PbFaultLine::keepEdge(PairVec2f& candidate)
{
  const SbVec2f p = candidate.p0;
  const SbVec2f q = candidate.p1;
  const int ip = faultPointIndex(p);
  const int iq = faultPointIndex(q);
  m_segments.emplace_back(ip, iq);

  // Only marks and lists the nodes near the edge; they keep their place in m_points until
  // removeListedNodes, so the indices stay valid across edges. A node at exactly the clearance is
  // kept.
  for (int j = 0; j < m_numMeshNodes; ++j) {
    if (m_isRemoved[size_t(j)])
      continue;
    const SbVec2f node = m_points[size_t(j)];
    if (!(getDistanceToEdge(node, p, q) < m_nodeClearance))
      continue;
    m_isRemoved[size_t(j)] = 1;
    m_removedNodes.add(j);
    if (!m_isLimitNode[size_t(j)])
      continue;
    // The limit now runs through the nearer end of the fault segment.
    const int target = (node - q).length() <= (node - p).length() ? iq : ip;
    // Limit segments that used this node must let go of it now, or they would name a point that is
    // about to vanish. When both ends are equally near, q is taken.
    for (Pair& segment : m_segments) {
      if (segment.i0 == j)
        segment.i0 = target;
      if (segment.i1 == j)
        segment.i1 = target;
    }
  }
}

// Returns the index in the original mesh of a node at exactly this position, or -1. This is not an
// index into getPoints once lastEdge has removed nodes.
int PbFaultLine::getMeshNodeIndex(const SbVec2f& point) const
{
  if (!m_mesh)
    return -1;
  SbVec3f pcoord;
  if (const PbCell* cell = m_mesh->findContainingCell(SbVec3f(point[0], point[1], 0.0f), 0.0f, pcoord)) {
    for (int k = 0; k < cell->getNumNodes(); ++k) {
      const SbVec3f node = cell->getNodeCoord(k);
      if (node[0] == point[0] && node[1] == point[1])
        return cell->getNodeIndex(k);
    }
    return -1;
  }
  // With zero tolerance the search may find no cell for a point on the border, so the limit nodes
  // are compared directly.
  for (int i = 0; i < m_limitNodes.getNum(); ++i) {
    const int n = m_limitNodes[i];
    if (n < 0 || n >= m_numMeshNodes)
      continue;
    const SbVec3f node = m_mesh->getNodeCoord(n);
    if (node[0] == point[0] && node[1] == point[1])
      return n;
  }
  return -1;
}

// Distance to the segment, not to its endless line: beyond either end it is the distance to that
// end, and a segment of no length counts as the point a. From (1, 3) to the segment (0, 0)-(4, 0),
// along is 4 of 16 and the result is 12 / 4 = 3.
float PbFaultLine::getDistanceToEdge(const SbVec2f& point, const SbVec2f& a, const SbVec2f& b)
{
  const SbVec2f ab = b - a;
  const float length2 = ab.dot(ab);
  const float along = (point - a).dot(ab);
  if (length2 <= 0.0f || along <= 0.0f)
    return (point - a).length();
  if (along >= length2)
    return (point - b).length();
  return std::fabs(cross(ab, point - a)) / std::sqrt(length2);
}

// Only ends strictly on opposite sides count; touching the line does not.
int PbFaultLine::checkEdgeLineInters(const SbVec2f& p0, const SbVec2f& p1, const SbVec2f& q, const SbVec2f& normal)
{
  const float e0 = (p0 - q).dot(normal);
  const float e1 = (p1 - q).dot(normal);
  return (e0 > 0.0f && e1 < 0.0f) || (e0 < 0.0f && e1 > 0.0f) ? 1 : 0;
}

// Each segment must straddle the line of the other, so parallel, collinear and merely touching
// segments give 0.
int PbFaultLine::checkEdgeInters(const SbVec2f& a0, const SbVec2f& a1, const SbVec2f& b0, const SbVec2f& b1)
{
  if (a0 == a1 || b0 == b1)
    return 0;
  const SbVec2f na(a1[1] - a0[1], a0[0] - a1[0]);
  const SbVec2f nb(b1[1] - b0[1], b0[0] - b1[0]);
  return checkEdgeLineInters(b0, b1, a0, na) && checkEdgeLineInters(a0, a1, b0, nb) ? 1 : 0;
}

// An end p1 on the line counts and an end p0 on it does not, so a vertex shared by two consecutive
// segments is met once.
int PbFaultLine::pintersSegmentLine(const SbVec2f& p0, const SbVec2f& p1, const SbVec2f& q, const SbVec2f& normal,
                                    SbVec2f& out)
{
  const float e1 = (q - p1).dot(normal);
  if (e1 == 0.0f) {
    out = p1;
    return 1;
  }
  const float e0 = (q - p0).dot(normal);
  if (e0 == 0.0f || (e0 > 0.0f) == (e1 > 0.0f))
    return 0;
  // The distances have opposite signs, so the divisor is not zero. From (0, 0) to (4, 0) with the
  // line x = 1, e0 is 1 and e1 is -3, the fraction is 1/4 and the point is (1, 0).
  out = p0 - (p0 - p1) * (e0 / (e0 - e1));
  return 1;
}

int PbFaultLine::pintersSegmentSegment(const SbVec2f& a0, const SbVec2f& a1, const SbVec2f& b0, const SbVec2f& b1,
                                       SbVec2f& out)
{
  if (a0 == a1 || b0 == b1)
    return 0;
  const SbVec2f na = unit(SbVec2f(a1[1] - a0[1], a0[0] - a1[0]));
  const SbVec2f nb = unit(SbVec2f(b1[1] - b0[1], b0[0] - b1[0]));
  SbVec2f onLineOfA;
  SbVec2f onLineOfB;
  if (!pintersSegmentLine(b0, b1, a0, na, onLineOfA) || !pintersSegmentLine(a0, a1, b0, nb, onLineOfB))
    return 0;
  // Both results mark the same crossing up to rounding; the one computed along a is returned.
  out = onLineOfB;
  return 1;
}

// Counts the edges crossed by a ray going right from the point; an odd count means inside. The
// vertex list must repeat its first vertex at the end.
int PbFaultLine::pscanLine2D(const SbVec2f& point, int n, const SbVec2f* vertices)
{
  int crossings = 0;
  for (int i = 0; i + 1 < n; ++i) {
    const SbVec2f& v0 = vertices[i];
    const SbVec2f& v1 = vertices[i + 1];
    // Taking only one side as strictly above counts a vertex at ray height once and skips level
    // edges, so the division below is never by zero.
    if ((v0[1] > point[1]) == (v1[1] > point[1]))
      continue;
    const float x = v0[0] + (point[1] - v0[1]) * (v1[0] - v0[0]) / (v1[1] - v0[1]);
    if (x > point[0])
      ++crossings;
  }
  return crossings;
}

// Tells how p-q meets the band around a: 0 is an overlap to refuse, 1 is no conflict, and 2 or 3
// means that p or q lies inside and out holds the point where the segment leaves the band.
int PbFaultLine::intersSegmentRectangle(const SbVec2f& p, const SbVec2f& q, const SbVec2f& c0, const SbVec2f& c1,
                                        const SbVec2f& c2, const SbVec2f& c3, const SbVec2f& a0, const SbVec2f& a1,
                                        SbVec2f& out)
{
  const SbVec2f polygon[5] = {c0, c1, c2, c3, c0};
  const bool pInside = pscanLine2D(p, 5, polygon) % 2 == 1;
  const bool qInside = pscanLine2D(q, 5, polygon) % 2 == 1;
  if (pInside && qInside)
    return 0;
  if (!pInside && !qInside)
    return 1;
  // An end lying on a, the segment leaving it at a clear angle: a crossing, not an overlap.
  const SbVec2f& inside = pInside ? p : q;
  // The end lies on a when the directions to a0 and a1 are opposite. The second test asks for more
  // than about 8 degrees between the segments.
  if (unit(a0 - inside).dot(unit(a1 - inside)) < -0.9999f && std::fabs(unit(a1 - a0).dot(unit(q - p))) < 0.99f)
    return 1;
  const SbVec2f* sides[4][2] = {{&c0, &c1}, {&c1, &c2}, {&c2, &c3}, {&c3, &c0}};
  for (const auto& side : sides)
    if (pintersSegmentSegment(p, q, *side[0], *side[1], out))
      return pInside ? 2 : 3;
  return 0;
}

// The pointer is good only until lastEdge changes the array; with no points it is null.
const SbVec2f* PbFaultLine::getPoints() const
{
  return m_points.empty() ? nullptr : m_points.data();
}

int PbFaultLine::getNumPoints() const
{
  return int(m_points.size());
}

int PbFaultLine::getNumMeshPoints() const
{
  return m_numMeshPoints;
}

// Counts the limit segments as well; they come first, followed by the accepted fault edges.
int PbFaultLine::getNumEdges() const
{
  return int(m_segments.size());
}

Pair PbFaultLine::getEdge(int i) const
{
  return i >= 0 && i < int(m_segments.size()) ? m_segments[size_t(i)] : Pair();
}

int PbFaultLine::getNumValuesSet() const
{
  return m_numValuesSet;
}

// Holds one value per entry of getPoints. The argument is a rank among the per-node sets taken
// over, and getValuesSetIndex turns it into the index used by the mesh.
const float* PbFaultLine::getValuesSet(int i) const
{
  return i >= 0 && i < m_numValuesSet ? m_valuesSets[size_t(i)].data() : nullptr;
}

int PbFaultLine::getValuesSetIndex(int i) const
{
  return i >= 0 && i < m_numValuesSet ? m_valuesSetIndices[size_t(i)] : -1;
}

SoSeparator* PbFaultLine::getSceneGraph()
{
  // Made on first request: a fault line that is never drawn creates no node.
  if (!m_debugRoot)
    m_debugRoot = new SoSeparator;
  SoCoordinate3* coords = new SoCoordinate3;
  coords->point.setNum(int(m_points.size()));
  SbVec3f* points = coords->point.startEditing();
  for (size_t i = 0; i < m_points.size(); ++i)
    points[i].setValue(m_points[i][0], m_points[i][1], 0.0f);
  coords->point.finishEditing();
  SoIndexedLineSet* lines = new SoIndexedLineSet;
  // Each segment takes three entries: its two point indices and the -1 that ends a line in an
  // indexed line set.
  lines->coordIndex.setNum(3 * int(m_segments.size()));
  int32_t* index = lines->coordIndex.startEditing();
  for (const Pair& segment : m_segments) {
    *index++ = segment.i0;
    *index++ = segment.i1;
    *index++ = -1;
  }
  lines->coordIndex.finishEditing();
  m_debugRoot->addChild(coords);
  m_debugRoot->addChild(lines);
  return m_debugRoot;
}
