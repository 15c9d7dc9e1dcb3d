#ifndef TESSARO_PBVOXELCELL_H
#define TESSARO_PBVOXELCELL_H

#include <Tessaro/mesh/PbCell.h>

/// Axis-aligned box cell of rectilinear and uniform 3D grids; nodes, edges and facets as
/// PbHexahedronCell. Location and interpolation work directly on the extent; a voxel of zero
/// width contains no point.
class PbVoxelCell : public PbCell {
public:
  explicit PbVoxelCell(const PbMesh* owner);

  /// Cell (i, j, k) of a rectilinear grid: x[i]..x[i+1], y[j]..y[j+1], z[k]..z[k+1]. Grid node
  /// (i, j, k) has index (i*numY + j)*numZ + k; `m_index` is (i*(numY - 1) + j)*(numZ - 1) + k.
  int set(const float* x, const float* y, const float* z, int numX, int numY, int numZ, int i, int j, int k);
  /// The same with the extent given.
  int set(float xmin, float ymin, float zmin, float xmax, float ymax, float zmax, int numX, int numY, int numZ, int i,
          int j, int k);

  SbBox3f getBoundingBox() const override;
  SbVec3f getCenter() const override;
  float getLongestEdgeLength() const override;
  float getVolume() const override;
  float getArea() const override { return 0.0f; }
  void getNodesIndexOfEdge(int edge, PbArrayOfInt& nodes) const override;
  void getNodesIndexOfFacet(int facet, PbArrayOfInt& nodes) const override;
  const int* getNodesLocalIndexOfEdge(int edge) const override;
  void getNodesLocalIndexOfEdge(int edge, PbArrayOfInt& nodes) const override;
  void getNodesLocalIndexOfFacet(int facet, PbArrayOfInt& nodes) const override;
  int locatePoint(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const override;
  void getWeight(const SbVec3f& pcoord, float* weights) const override;
  /// Trilinear interpolation along r, then s, then t.
  SbVec3f getValue(const SbVec3f& pcoord, const SbVec3f* vectors) const override;
  float getValue(const SbVec3f& pcoord, const float* values) const override;
  using PbCell::getValue;
  void print(FILE* stream) const override;

private:
  float m_xmin, m_ymin, m_zmin, m_xmax, m_ymax, m_zmax;
  float m_dx, m_dy, m_dz;
};

#endif
