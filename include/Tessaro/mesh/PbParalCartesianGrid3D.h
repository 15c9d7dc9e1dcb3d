#ifndef TESSARO_PBPARALCARTESIANGRID3D_H
#define TESSARO_PBPARALCARTESIANGRID3D_H

#include <Tessaro/mesh/PbCartesianGrid3D.h>
#include <Tessaro/mesh/PbVoxelCell.h>

/// Rectilinear 3D grid: one x per i, one y per j and one z per k, each array ascending or
/// descending. Node (i, j, k) lies at (x[i], y[j], z[k]).
///
/// Its cells are axis-aligned voxels. Point location searches each axis by bisection, without
/// the octree: a point on the first value of an axis is not located, one on the last value falls
/// into the last cell. The curvilinear tables of the base stay empty.
class PbParalCartesianGrid3D : public PbCartesianGrid3D {
public:
  explicit PbParalCartesianGrid3D(int isDataDuplicate);
  PbParalCartesianGrid3D(int numX, int numY, int numZ, const float* x, const float* y, const float* z,
                         int isDataDuplicate);
  PbParalCartesianGrid3D(const PbParalCartesianGrid3D& other);
  PbParalCartesianGrid3D& operator=(const PbParalCartesianGrid3D& other);
  ~PbParalCartesianGrid3D() override;

  SbVec3f getNodeCoord(int nodeIndex) const override;
  SbVec3f getNodeCoord(int i, int j, int k) const override;

  /// The voxel cell set to cell `cellIndex`, or null outside the grid.
  const PbCell* getCell(int cellIndex) const override;
  /// The cell found from the axes, returned whatever its own test says; `pcoord` receives the
  /// point's local coordinates in it.
  const PbCell* findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const override;
  /// The hint is not needed: same as the form without it.
  const PbCell* findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                   const PbCell* adjacentCell) const override;

  float getVolume() const override;
  /// The largest step along any axis times the square root of 3 (a bound of the cells' diagonals).
  float getLongestEdgeLength() const override;
  int isCrossSectionOptimal() const override;

  void meshSkin(PoMeshSkin* rep) const override;
  void meshCrossSection(PoMeshCrossSection* rep) const override;
  void mesh3DVec(PoMesh3DVec* rep) const override;
  void meshCrossContour(PoMeshCrossContour* rep) const override;
  void meshSkeleton(PoMeshSkeleton* rep, const float* values, float* xs, float* ys, float* zs) const override;
  void print(FILE* stream) const override;

protected:
  void setXYZGeometry(int numX, int numY, int numZ, const float* x, const float* y, const float* z) override;
  /// x (numX values), y (numY values), z (numZ values).
  void getXYZGeometry(const float*& x, const float*& y, const float*& z) const override;
  void updateBoundingBox() override;
  void updateCellBoundingBox() const override;

private:
  void copyAxes(const PbParalCartesianGrid3D& other);
  int count(int axis) const { return axis == 0 ? m_numX : axis == 1 ? m_numY : m_numZ; }
  /// The values of an axis, or null.
  const float* axis(int a) const { return m_axis[a].get(); }

  PiMeshArray<float> m_axis[3];
  mutable PbVoxelCell m_voxelCell;
};

int operator==(const PbParalCartesianGrid3D& a, const PbParalCartesianGrid3D& b);

#endif
