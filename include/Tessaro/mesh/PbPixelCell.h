#ifndef TESSARO_PBPIXELCELL_H
#define TESSARO_PBPIXELCELL_H

#include <Tessaro/mesh/PbCell.h>

/// Axis-aligned cell of rectilinear and uniform 2D grids without z; nodes and local
/// coordinates as PbQuadrangleCell. Location ignores the point's z; a pixel of zero width
/// contains no point.
class PbPixelCell : public PbCell {
public:
  explicit PbPixelCell(const PbMesh* owner);

  /// Cell (i, j) of a rectilinear grid: x[i]..x[i+1] by y[j]..y[j+1]; node (i, j) has index
  /// i*numY + j and `m_index` is i*(numY - 1) + j.
  int set(const float* x, const float* y, int numX, int numY, int i, int j);
  /// The same with the extent given.
  int set(float xmin, float ymin, float xmax, float ymax, int numX, int numY, int i, int j);

  float getLongestEdgeLength() const override;
  SbBox3f getBoundingBox() const override;
  SbVec3f getCenter() const override;
  float getVolume() const override { return 0.0f; }
  float getArea() const override;
  void getNodesIndexOfEdge(int edge, PbArrayOfInt& nodes) const override;
  void getNodesIndexOfFacet(int facet, PbArrayOfInt& nodes) const override;
  const int* getNodesLocalIndexOfEdge(int edge) const override;
  void getNodesLocalIndexOfEdge(int edge, PbArrayOfInt& nodes) const override;
  void getNodesLocalIndexOfFacet(int facet, PbArrayOfInt& nodes) const override;
  int locatePoint(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const override;
  void getWeight(const SbVec3f& pcoord, float* weights) const override;
  SbVec3f getValue(const SbVec3f& pcoord, const SbVec3f* vectors) const override;
  /// Direct bilinear interpolation.
  float getValue(const SbVec3f& pcoord, const float* values) const override;
  using PbCell::getValue;
  void print(FILE* stream) const override;

private:
  float m_xmin, m_ymin, m_xmax, m_ymax;
  float m_dx, m_dy;
};

#endif
