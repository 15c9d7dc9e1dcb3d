/*
 * Collects edges so that pairs cancel, then chains the remaining ones into node lists. Two sets
 * hold the same edges, m_edges searched by smaller node and m_byLarger by larger node, so both
 * must change together. getOrderedNodes consumes the edges and leaves the object empty.
 */
#include <Tessaro/mesh/PiLimitEdgeSet.h>
#include <Tessaro/base/PbArrayOfInt.h>

#include <climits>

PiLimitEdgeSet::PiLimitEdgeSet() = default;

PiLimitEdgeSet::~PiLimitEdgeSet() = default;

// Toggles the edge: a second insertion removes it and a third puts it back, so an edge shared by
// two facets disappears.
void PiLimitEdgeSet::insertEdge(PiEdge& edge)
{
  if (m_edges.count(edge)) {
    erase(edge);
    return;
  }
  m_edges.insert(edge);
  m_byLarger.insert(std::make_pair(edge.getLarger(), edge.getSmaller()));
}

// The argument must not refer to an element of m_edges, as it is read again after that element is
// gone.
void PiLimitEdgeSet::erase(const PiEdge& edge)
{
  m_edges.erase(edge);
  m_byLarger.erase(std::make_pair(edge.getLarger(), edge.getSmaller()));
}

bool PiLimitEdgeSet::firstEdgeAt(int node, PiEdge& edge) const
{
  // An edge (x, node) with x <= node comes before every edge (node, y) with y > node, and the one
  // with the smallest x comes first.
  auto ending = m_byLarger.lower_bound(std::make_pair(node, INT_MIN));
  if (ending != m_byLarger.end() && ending->first == node) {
    edge.set(ending->second, node);
    return true;
  }
  auto starting = m_edges.lower_bound(PiEdge(node, node));
  if (starting != m_edges.end() && starting->getSmaller() == node) {
    edge = *starting;
    return true;
  }
  return false;
}

// Appends to both arrays. Edges (0,1), (1,2), (0,2) give nodes 0, 1, 2 and size 3; the start is
// not repeated.
void PiLimitEdgeSet::getOrderedNodes(PbArrayOfInt& limitNodes, PbArrayOfInt& limitSizes)
{
  while (!m_edges.empty()) {
    m_current = *m_edges.begin();
    const int first = m_current.getSmaller();
    int reached = m_current.getLarger();
    limitNodes.add(first);
    int count = 1;
    for (;;) {
      // Erased before the search, or firstEdgeAt could return the edge just walked.
      erase(m_current);
      PiEdge next;
      const bool found = firstEdgeAt(reached, next);
      limitNodes.add(reached);
      ++count;
      if (!found)
        break;
      const int other = next.getSmaller() == reached ? next.getLarger() : next.getSmaller();
      if (other == first) {
        erase(next);
        break;
      }
      m_current = next;
      reached = other;
    }
    limitSizes.add(count);
  }
}
