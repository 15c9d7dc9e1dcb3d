#ifndef TESSARO_PIEDGE_H
#define TESSARO_PIEDGE_H

/// An edge of a 2D mesh given by two node indices, the smaller one first, so that the two cells
/// sharing an edge name it alike whatever their node order.
class PiEdge {
public:
  /// The edge (0, 0).
  PiEdge() : m_node{0, 0} {}
  PiEdge(int a, int b) { set(a, b); }

  /// Stores the smaller of the two indices first.
  void set(int a, int b)
  {
    m_node[0] = a < b ? a : b;
    m_node[1] = a < b ? b : a;
  }

  int getSmaller() const { return m_node[0]; }
  int getLarger() const { return m_node[1]; }
  int operator[](int i) const { return m_node[i]; }

  /// Ordered by the smaller node, then by the larger.
  friend bool operator<(const PiEdge& a, const PiEdge& b)
  {
    return a.m_node[0] != b.m_node[0] ? a.m_node[0] < b.m_node[0] : a.m_node[1] < b.m_node[1];
  }
  friend bool operator==(const PiEdge& a, const PiEdge& b)
  {
    return a.m_node[0] == b.m_node[0] && a.m_node[1] == b.m_node[1];
  }

private:
  int m_node[2];
};

#endif
