#ifndef TESSARO_PBREGULARCARTESIANGRID3D_H
#define TESSARO_PBREGULARCARTESIANGRID3D_H

#include <Tessaro/mesh/PbGrid3D.h>
#include <Tessaro/mesh/PbVoxelCell.h>

/// Uniform 3D grid: numX by numY by numZ nodes evenly spaced over a box.
///
/// Node (i, j, k) lies at (xmin + i*dx, ymin + j*dy, zmin + k*dz), each step being
/// (max - min)/(count - 1), or 0 for a count below 2. Its cells are voxels. Point location is
/// arithmetic and takes both ends of each axis; an axis of zero extent holds no point. The grid
/// keeps no skin faces of its own (its skin builder works from the extents).
///
/// `PbGrid3D::setGeometry` takes x, y and z as samples whose extremes become the extents. The
/// extent form of `setGeometry` behaves like it: sets that no longer fit go, every cache is
/// recomputed on demand and MESH_GEOMETRY_CHANGED is sent.
class PbRegularCartesianGrid3D : public PbGrid3D {
public:
  explicit PbRegularCartesianGrid3D(int isDataDuplicate);
  PbRegularCartesianGrid3D(int numX, int numY, int numZ, float xmin, float ymin, float zmin, float xmax, float ymax,
                           float zmax, int isDataDuplicate);
  PbRegularCartesianGrid3D(const PbRegularCartesianGrid3D& other);
  PbRegularCartesianGrid3D& operator=(const PbRegularCartesianGrid3D& other);
  ~PbRegularCartesianGrid3D() override;

  using PbGrid3D::getGeometry;
  using PbGrid3D::setGeometry;
  void setGeometry(int numX, int numY, int numZ, float xmin, float ymin, float zmin, float xmax, float ymax,
                   float zmax);
  void getGeometry(int& numX, int& numY, int& numZ, float& xmin, float& ymin, float& zmin, float& xmax, float& ymax,
                   float& zmax) const;

  SbVec3f getNodeCoord(int nodeIndex) const override;
  SbVec3f getNodeCoord(int i, int j, int k) const override;

  const PbCell* getCell(int cellIndex) const override;
  /// The cell found by arithmetic, returned whatever its own test says; `pcoord` receives the
  /// point's local coordinates in it.
  const PbCell* findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const override;
  /// The hint is not needed: same as the form without it.
  const PbCell* findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                   const PbCell* adjacentCell) const override;

  float getVolume() const override;
  /// The largest step times the square root of 3: the cells' diagonal.
  float getLongestEdgeLength() const override;
  int isCrossSectionOptimal() const override;

  void meshSkin(PoMeshSkin* rep) const override;
  void meshCrossSection(PoMeshCrossSection* rep) const override;
  void mesh3DVec(PoMesh3DVec* rep) const override;
  void meshCrossContour(PoMeshCrossContour* rep) const override;
  void meshSkeleton(PoMeshSkeleton* rep, const float* values, float* xs, float* ys, float* zs) const override;
  void print(FILE* stream) const override;

protected:
  /// x, y and z are samples: their extremes become the extents (an axis without values keeps its).
  void setXYZGeometry(int numX, int numY, int numZ, const float* x, const float* y, const float* z) override;
  /// The extent pairs {min, max} of the three axes.
  void getXYZGeometry(const float*& x, const float*& y, const float*& z) const override;
  void updateBoundingBox() override;

private:
  void setExtents(int numX, int numY, int numZ, const float* min, const float* max);

  float m_pair[3][2];
  float m_xmin, m_xmax, m_dx;
  float m_ymin, m_ymax, m_dy;
  float m_zmin, m_zmax, m_dz;
  mutable PbVoxelCell m_voxelCell;
};

int operator==(const PbRegularCartesianGrid3D& a, const PbRegularCartesianGrid3D& b);

#endif
