#ifndef TESSARO_PBQUADRANGLECELL_H
#define TESSARO_PBQUADRANGLECELL_H

#include <Tessaro/mesh/PbCell.h>

/// Quadrangle cell of curvilinear 2D grids, quadrangle and indexed 2D meshes, and of
/// rectilinear or uniform 2D grids that carry z values.
///
///       3------2     local coordinates (r, s): node 0 (0,0), 1 (1,0), 2 (1,1), 3 (0,1)
///       |      |     edges 0:(0,1) 1:(1,2) 2:(2,3) 3:(3,0); one facet (0,1,2,3)
///       0------1
///
/// Interpolation is bilinear; point location inverts it by Newton's method (at most ten
/// iterations from the cell centre) and finds no point in a flat cell (collinear nodes, also
/// after rounding). A quadrangle given with z locates the point in the two coordinates its
/// normal is least aligned with (bringing it onto the cell's plane along the third axis) and
/// requires the point within 1e-4 (world units) of the plane through node 0.
class PbQuadrangleCell : public PbCell {
public:
  explicit PbQuadrangleCell(const PbMesh* owner);

  /// Nodes (x, y, 0).
  int set(int cellIndex, const float* x, const float* y, int node0, int node1, int node2, int node3);
  /// Nodes (x, y, z); a null `z` gives the flat form.
  int set(int cellIndex, const float* x, const float* y, const float* z, int node0, int node1, int node2, int node3);
  /// Cell (i, j) of a grid whose node (i, j) has index i*numY + j, spanning x0..x1 and y0..y1;
  /// z is read at the four node indices when given. `m_index` is i*(numY - 1) + j.
  int set(float x0, float y0, float x1, float y1, const float* z, int numX, int numY, int i, int j);

  float getLongestEdgeLength() const override;
  float getVolume() const override { return 0.0f; }
  float getArea() const override;
  void getNodesIndexOfEdge(int edge, PbArrayOfInt& nodes) const override;
  void getNodesIndexOfFacet(int facet, PbArrayOfInt& nodes) const override;
  const int* getNodesLocalIndexOfEdge(int edge) const override;
  void getNodesLocalIndexOfEdge(int edge, PbArrayOfInt& nodes) const override;
  void getNodesLocalIndexOfFacet(int facet, PbArrayOfInt& nodes) const override;
  int locatePoint(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const override;
  void getWeight(const SbVec3f& pcoord, float* weights) const override;

  /// Derivatives of the four weights: d/dr for each node, then d/ds.
  void getDerivs(const SbVec3f& pcoord, float* derivs) const;

  static const int c_edgeNodes[4][2];

private:
  int locatePointOnXY(const SbVec3f& point, float tolerance, SbVec3f& pcoord, int c0, int c1) const;
  void setNormal();

  SbVec3f m_normal;
  int m_isXY;
};

#endif
