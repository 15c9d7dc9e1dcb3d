#ifndef TESSARO_PBFAULTLINE_H
#define TESSARO_PBFAULTLINE_H

#include <Tessaro/base/PbArrayOfInt.h>

#include <Inventor/SbVec2f.h>
#include <Inventor/SbVec3f.h>

#include <functional>
#include <set>
#include <vector>

class PbMesh2D;
class SoSeparator;

/// The point indices of a segment.
struct Pair {
  Pair() : i0(0), i1(0) {}
  Pair(int first, int second) : i0(first), i1(second) {}
  int i0;
  int i1;
};

/// The two ends of a candidate fault segment.
struct PairVec2f {
  PairVec2f() : p0(0.0f, 0.0f), p1(1.0f, 1.0f) {}
  PairVec2f(const SbVec2f& first, const SbVec2f& second) : p0(first), p1(second) {}
  /// Distance between the ends.
  float length() const { return (p1 - p0).length(); }
  SbVec2f p0;
  SbVec2f p1;
};

/// Longer first: orders the candidates of a fault line.
bool operator>(const PairVec2f& a, const PairVec2f& b);

/// The clean set of segments that a 2D mesh is re-triangulated with along its faults.
///
/// Starts from the nodes of the mesh and its limit (boundary) edges, takes the fault segments one
/// by one (`addEdge`), and on `lastEdge` keeps the clean ones, longest first: a segment shorter
/// than the fault tolerance or running along a segment held is dropped, an end within the
/// tolerance of an end held is snapped onto it, and an end that runs into the tolerance band
/// of a longer segment is cut back to the edge of that band (unless it lies on that segment and
/// leaves it at a clear angle: a crossing, which Triangle resolves). Mesh nodes closer to a kept fault
/// segment than the node clearance (2% of the smallest cell's diagonal) are removed; the limit
/// edges of a removed boundary node then end at the nearer end of that fault segment. Finally
/// the points are renumbered: the mesh nodes kept, in their order, then the fault points.
///
/// The fault tolerance (0.00025 times the diagonal of the mesh's xy box) is per thread: each
/// constructor sets it and every later test of any fault line of the thread reads it, so one
/// fault line is prepared at a time per thread. Built for one re-triangulation
/// (`PbMesh2D::getFaultMesh`) and then discarded. The values sets of the mesh that are bound per node are copied, in
/// the order of their indices, and hold one value per point (zero at the fault points).
class PbFaultLine {
public:
  /// `numFaultLines` polylines with the given point counts (those below 1 count as none) only
  /// size the point storage; the mesh is not owned and must outlive the fault line.
  PbFaultLine(const PbMesh2D* mesh, int numFaultLines, const int* numPointsPerLine);
  ~PbFaultLine();
  PbFaultLine(const PbFaultLine&) = delete;
  PbFaultLine& operator=(const PbFaultLine&) = delete;

  /// Adds a candidate fault segment; only x and y are read. Ignored after `lastEdge`.
  void addEdge(const SbVec3f& p0, const SbVec3f& p1);
  /// Selects the clean candidates, removes the nodes too close to them and renumbers the points;
  /// the points, segments and values copies are final afterwards (a second call does nothing).
  void lastEdge();

  const SbVec2f* getPoints() const;
  int getNumPoints() const;
  /// How many of the first points are mesh nodes.
  int getNumMeshPoints() const;
  /// The limit edges of the mesh first, then the fault segments kept.
  int getNumEdges() const;
  /// The point indices of segment `i`; (0, 0) out of range.
  Pair getEdge(int i) const;
  int getNumValuesSet() const;
  /// The copy of the mesh's `i`-th per-node values set, one value per point; null out of range.
  const float* getValuesSet(int i) const;
  /// The mesh's index of the values set copied as set `i`; -1 out of range.
  int getValuesSetIndex(int i) const;

  /// A drawing of the points and segments for debugging: each call adds a coordinate node and an
  /// indexed line set to the same separator and returns it. The separator is handed over with a
  /// reference count of 0; the fault line does not release it once handed out.
  SoSeparator* getSceneGraph();

protected:
  /// Tests a candidate against every segment held; may move its ends. 1 accepts it.
  int checkEdge(PairVec2f& candidate);
  /// Two-segment test: `shorter` may be moved; 1 accepts.
  int checkEdge(const PairVec2f& longer, PairVec2f& shorter);
  /// Adds the candidate's ends as fault points (reusing equal ones) and the segment, and lists
  /// the mesh nodes it passes too close to.
  void keepEdge(PairVec2f& candidate);
  void selectCleanEdges();
  /// The mesh node at exactly this x and y, searched in the containing cell and then among the
  /// limit nodes; -1 when there is none.
  int getMeshNodeIndex(const SbVec2f& point) const;
  static float getDistanceToEdge(const SbVec2f& point, const SbVec2f& a, const SbVec2f& b);
  /// 1 when the two segments cross properly (each one's ends strictly on both sides of the
  /// other's line); 0 otherwise or when either has length 0.
  static int checkEdgeInters(const SbVec2f& a0, const SbVec2f& a1, const SbVec2f& b0, const SbVec2f& b1);
  /// 1 when p0 and p1 lie strictly on opposite sides of the line through q with that normal.
  static int checkEdgeLineInters(const SbVec2f& p0, const SbVec2f& p1, const SbVec2f& q, const SbVec2f& normal);

  /// Crossing of the segment p0p1 with the line through q of unit normal `normal`: 1 with the
  /// point in `out` (p1 itself when it lies on the line), 0 when p0 lies on the line or both
  /// ends lie on one side.
  static int pintersSegmentLine(const SbVec2f& p0, const SbVec2f& p1, const SbVec2f& q, const SbVec2f& normal,
                                SbVec2f& out);
  /// 1 when each segment crosses the other's line, with the crossing on the line of b in `out`;
  /// 0 otherwise or when either segment has length 0.
  static int pintersSegmentSegment(const SbVec2f& a0, const SbVec2f& a1, const SbVec2f& b0, const SbVec2f& b1,
                                   SbVec2f& out);
  /// How many sides between consecutive vertices of the `n` given cross the horizontal line
  /// through the point right of it; a vertex on the line counts as below it.
  static int pscanLine2D(const SbVec2f& point, int n, const SbVec2f* vertices);
  /// The segment pq against the rectangle c0 c1 c2 c3 around the segment a0a1: 0 both ends
  /// inside (or no exit found), 1 both outside or pq crosses a0a1 at a clear angle from a point
  /// on it, 2 (p inside) or 3 (q inside) with the exit point in `out`.
  static int intersSegmentRectangle(const SbVec2f& p, const SbVec2f& q, const SbVec2f& c0, const SbVec2f& c1,
                                    const SbVec2f& c2, const SbVec2f& c3, const SbVec2f& a0, const SbVec2f& a1,
                                    SbVec2f& out);

private:
  /// Index of a fault point equal to `point`, appending it when there is none.
  int faultPointIndex(const SbVec2f& point);
  void removeListedNodes();

  std::vector<SbVec2f> m_points;
  std::vector<Pair> m_segments;
  std::multiset<PairVec2f, std::greater<PairVec2f>> m_candidates;
  int m_numValuesSet;
  std::vector<std::vector<float>> m_valuesSets;
  std::vector<int> m_valuesSetIndices;
  int m_numMeshPoints;
  const PbMesh2D* m_mesh;
  PbArrayOfInt m_limitNodes;
  PbArrayOfInt m_removedNodes;
  float m_nodeClearance;
  int m_pointCapacity;
  SoSeparator* m_debugRoot;
  int m_numMeshNodes;
  std::vector<char> m_isLimitNode;
  std::vector<char> m_isRemoved;
  bool m_isFinal;
};

#endif
