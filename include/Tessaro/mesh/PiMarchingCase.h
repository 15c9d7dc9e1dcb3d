#ifndef TESSARO_PIMARCHINGCASE_H
#define TESSARO_PIMARCHINGCASE_H

#include <Tessaro/base/PbArrayOfInt.h>

/// One entry of the marching-case table of a 3D cell shape: how a level surface crosses a
/// cell whose nodes are split into two sides by the isovalue.
///
/// The case id has bit k set for local node k on the chosen side. The surface is given as
/// polygons of crossed cell edges (the shape's marching edge numbering, see getEdgeNode0 and
/// getEdgeNode1), consecutive polygons separated by -1 (no -1 at the end), in two orders:
/// - strip order (getStripEdges): the triangles (e0, e1, e2), (e1, e2, e3) ... with the usual
///   alternation of orientation;
/// - boundary order (getPolygonEdges).
/// Each is also offered expanded into node pairs (getStripNodes, getPolygonNodes): every edge
/// becomes its two nodes, every -1 stays one -1. In the reference shape the right-hand normal
/// of every polygon, and of the first triangle of every strip, points towards the set nodes.
///
/// getOptQuads lists optional quadrangles (four entries each, separated by -1) that close the
/// surface across a facet whose two set nodes are diagonal; an entry is a position in the
/// sequence of surface points in strip order (separators skipped).
///
/// The tables are generated at load time from a few base cases by quarter turns (getRotX,
/// getRotY, getRotZ) and complement (getReverse), see PbHexahedronCell, PbPyramidCell,
/// PbWedgeCell and PbTetrahedronCell.
class PiMarchingCase {
public:
  PiMarchingCase(unsigned char baseNumber, unsigned char caseId);
  PiMarchingCase(const PiMarchingCase& other);
  PiMarchingCase& operator=(const PiMarchingCase&) = delete;
  virtual ~PiMarchingCase();

  /// A new case: this one turned `turns` quarter turns about the axis; null where the shape
  /// has no such rotation. The caller owns the result.
  virtual PiMarchingCase* getRotX(int turns) const = 0;
  virtual PiMarchingCase* getRotY(int turns) const = 0;
  virtual PiMarchingCase* getRotZ(int turns) const = 0;
  /// A new case: the complement (every node bit inverted, polygons turned the other way).
  virtual PiMarchingCase* getReverse() const = 0;
  /// The two nodes of a marching edge.
  virtual int getEdgeNode0(int edge) const = 0;
  virtual int getEdgeNode1(int edge) const = 0;

  unsigned char getId() const { return m_id; }
  /// Number of the base case this entry was derived from.
  int getBaseNumber() const { return m_baseNumber; }
  const PbArrayOfInt& getStripEdges() const { return m_stripEdges; }
  const PbArrayOfInt& getStripNodes() const { return m_stripNodes; }
  const PbArrayOfInt& getPolygonEdges() const { return m_polygonEdges; }
  const PbArrayOfInt& getPolygonNodes() const { return m_polygonNodes; }
  const PbArrayOfInt& getOptQuads() const { return m_optQuads; }

  /// Sets the polygons of a base case in strip order; the boundary order and both node-pair
  /// lists follow.
  void setEdges(int count, const int* edges);
  void setOptQuads(int count, const int* quads);

protected:
  virtual int getNumNodes() const = 0;
  /// The id with all node bits inverted, within the shape's node count.
  virtual unsigned char getRevertId() const = 0;

  /// Applies `turns` quarter turns: node k moves to nodePerm[k], edge e to edgePerm[e].
  void rot(int turns, const int* nodePerm, const int* edgePerm);
  /// Turns this case into its complement.
  void revert();

  /// A new copy of `from` turned by `rot`, or complemented; what the getRot and getReverse
  /// forms of a shape return.
  template <class Case>
  static PiMarchingCase* turnedCopy(const Case& from, int turns, const int* nodePerm, const int* edgePerm)
  {
    PiMarchingCase* copy = new Case(from);
    copy->rot(turns, nodePerm, edgePerm);
    return copy;
  }
  template <class Case>
  static PiMarchingCase* complementCopy(const Case& from)
  {
    PiMarchingCase* copy = new Case(from);
    copy->revert();
    return copy;
  }

private:
  /// Renumbers and reverses the optional quadrangles for the complement.
  virtual void revertOptQuad();
  void rebuildNodes();

  unsigned char m_id;
  PbArrayOfInt m_stripEdges;
  int m_baseNumber;
  PbArrayOfInt m_stripNodes;
  PbArrayOfInt m_polygonEdges;
  PbArrayOfInt m_polygonNodes;
  PbArrayOfInt m_optQuads;
};

#endif
