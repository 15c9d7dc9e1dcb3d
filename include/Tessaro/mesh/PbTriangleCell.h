#ifndef TESSARO_PBTRIANGLECELL_H
#define TESSARO_PBTRIANGLECELL_H

#include <Tessaro/mesh/PbCell.h>

/// Triangle cell of triangle meshes and indexed 2D meshes.
///
///       2
///       | \        local coordinates (r, s): node 0 (0,0), node 1 (1,0), node 2 (0,1)
///       |   \      edges 0:(0,1) 1:(1,2) 2:(2,0); one facet (0,1,2)
///       0----1
///
/// Point location projects the triangle onto the coordinate plane that its normal is most
/// nearly perpendicular to and applies the inverse of the affine map from local coordinates.
/// A degenerate triangle is refused: collinear nodes, also when rounding of their coordinates
/// has moved them a little apart, or a map beyond the float range. `set` then returns 0, the
/// cell keeps the nodes of its previous setting and every `locatePoint` answers 0 until the next
/// successful `set`. A triangle given with z also requires the point within 1e-4 (world units)
/// of its plane.
class PbTriangleCell : public PbCell {
public:
  explicit PbTriangleCell(const PbMesh* owner);

  /// Nodes (x, y, 0); always in the plane z = 0.
  int set(int cellIndex, const float* x, const float* y, int node0, int node1, int node2);
  /// Nodes (x, y, z); a null `z` gives the flat form.
  int set(int cellIndex, const float* x, const float* y, const float* z, int node0, int node1, int node2);

  float getLongestEdgeLength() const override;
  float getVolume() const override { return 0.0f; }
  float getArea() const override;
  void getNodesIndexOfEdge(int edge, PbArrayOfInt& nodes) const override;
  void getNodesIndexOfFacet(int facet, PbArrayOfInt& nodes) const override;
  const int* getNodesLocalIndexOfEdge(int edge) const override;
  void getNodesLocalIndexOfEdge(int edge, PbArrayOfInt& nodes) const override;
  void getNodesLocalIndexOfFacet(int facet, PbArrayOfInt& nodes) const override;
  /// Writes pcoord.x and pcoord.y only; an invalid cell leaves `pcoord` untouched.
  int locatePoint(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const override;
  void getWeight(const SbVec3f& pcoord, float* weights) const override;
  void print(FILE* stream) const override;

  static const int c_edgeNodes[3][2];

private:
  int set(int cellIndex, const float* x, const float* y, const float* z, const float* u, const float* v, int node0,
          int node1, int node2);

  float m_translatePcoord[2];     ///< x, y
  float m_coordToPcoordMatrix[4]; ///< a, b, c, d: r = a*u + b*v - x, s = c*u + d*v - y
  SbVec3f m_normal;
  int m_isXY;
  int m_isValid;
  int m_projAxis; ///< coordinate dropped by the projection
};

#endif
