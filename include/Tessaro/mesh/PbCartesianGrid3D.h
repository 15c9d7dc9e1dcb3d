#ifndef TESSARO_PBCARTESIANGRID3D_H
#define TESSARO_PBCARTESIANGRID3D_H

#include <Tessaro/mesh/PbGrid3D.h>
#include <Tessaro/mesh/PbHexahedronCell.h>
#include <Tessaro/mesh/PiMeshArray.h>

#include <vector>

/// Curvilinear 3D grid: an x, a y and a z for every node.
///
/// The coordinates are kept as flat node-ordered arrays and as two-level tables (numX plane
/// pointers, each a table of numY row pointers), so that x[i][j][k] is value (i*numY + j)*numZ + k.
/// Its cells are hexahedra with the nodes (i, j, k+1), (i, j+1, k+1), (i+1, j+1, k+1), (i+1, j, k+1),
/// (i, j, k), (i, j+1, k), (i+1, j+1, k), (i+1, j, k); point location goes through the cell octree.
class PbCartesianGrid3D : public PbGrid3D {
public:
  explicit PbCartesianGrid3D(int isDataDuplicate);
  PbCartesianGrid3D(int numX, int numY, int numZ, const float* x, const float* y, const float* z, int isDataDuplicate);
  PbCartesianGrid3D(const PbCartesianGrid3D& other);
  PbCartesianGrid3D& operator=(const PbCartesianGrid3D& other);
  ~PbCartesianGrid3D() override;

  SbVec3f getNodeCoord(int nodeIndex) const override;
  SbVec3f getNodeCoord(int i, int j, int k) const override;

  using PbGrid3D::getGeometry;
  /// The two-level tables (null for an empty grid).
  void getGeometry(int& numX, int& numY, int& numZ, const float***& x, const float***& y, const float***& z) const;

  /// The hexahedron cell set to cell `cellIndex`, or null outside the grid.
  const PbCell* getCell(int cellIndex) const override;
  /// Largest space diagonal of the cells; 0 without cells.
  float getLongestEdgeLength() const override;
  void updateSkin() const override;

  void meshSkin(PoMeshSkin* rep) const override;
  void meshCrossSection(PoMeshCrossSection* rep) const override;
  void mesh3DVec(PoMesh3DVec* rep) const override;
  void meshCrossContour(PoMeshCrossContour* rep) const override;
  void meshSkeleton(PoMeshSkeleton* rep, const float* values, float* xs, float* ys, float* zs) const override;
  void print(FILE* stream) const override;

protected:
  void setXYZGeometry(int numX, int numY, int numZ, const float* x, const float* y, const float* z) override;
  /// The flat arrays.
  void getXYZGeometry(const float*& x, const float*& y, const float*& z) const override;
  void updateBoundingBox() override;
  void updateCellBoundingBox() const override;

private:
  struct Coordinate {
    PiMeshArray<float> values;
    std::vector<const float*> rows;    // numX*numY row pointers
    std::vector<const float**> planes; // numX plane pointers into rows
  };
  void copyCoordinates(const PbCartesianGrid3D& other);
  void buildTables(Coordinate& c, int numX, int numY, int numZ) const;

  Coordinate m_coord[3];
  mutable PbHexahedronCell m_hexahedronCell;
};

int operator==(const PbCartesianGrid3D& a, const PbCartesianGrid3D& b);

#endif
