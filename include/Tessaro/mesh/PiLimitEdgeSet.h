#ifndef TESSARO_PILIMITEDGESET_H
#define TESSARO_PILIMITEDGESET_H

#include <Tessaro/mesh/PiEdge.h>

#include <set>
#include <utility>

class PbArrayOfInt;

/// The boundary edges of a 2D mesh, ordered into closed limits.
///
/// A mesh inserts every edge of every cell: an edge inserted a second time (shared by two cells)
/// is removed instead, so the set ends with the edges used by exactly one cell (an edge used
/// three times is present again). `getOrderedNodes` then chains them into limits:
///
/// - each limit starts at the smallest remaining edge (a, b), so at its smallest node, and goes
///   first towards the smaller of that node's two neighbours on the limit;
/// - from the node b reached, it continues along the first remaining edge (in edge order) that
///   has b as an end; a node shared by several limits (cells touching at a corner) is continued
///   along the first such edge;
/// - a limit ends when it comes back to its first node, or when no remaining edge continues it.
///
/// A closed limit of k edges lists its k nodes once each. The direction does not depend on the
/// orientation of the cells.
class PiLimitEdgeSet {
public:
  PiLimitEdgeSet();
  ~PiLimitEdgeSet();
  PiLimitEdgeSet(const PiLimitEdgeSet&) = delete;
  PiLimitEdgeSet& operator=(const PiLimitEdgeSet&) = delete;

  /// Inserts the edge, or removes it when it is already in the set.
  void insertEdge(PiEdge& edge);

  /// Takes every edge out of the set, appending the node indices of each limit to `limitNodes`
  /// and its node count to `limitSizes` (neither array is emptied first).
  void getOrderedNodes(PbArrayOfInt& limitNodes, PbArrayOfInt& limitSizes);

  /// Number of edges in the set.
  int getNumEdges() const { return int(m_edges.size()); }

private:
  /// The first remaining edge, in edge order, that has `node` as an end; false when none.
  bool firstEdgeAt(int node, PiEdge& edge) const;
  void erase(const PiEdge& edge);

  std::set<PiEdge> m_edges;
  /// The same edges keyed by (larger, smaller), to find the edges ending at a node quickly.
  std::set<std::pair<int, int>> m_byLarger;
  PiEdge m_current;
};

#endif
