#ifndef TESSARO_PBHEXAHEDRONMESH3D_H
#define TESSARO_PBHEXAHEDRONMESH3D_H

#include <Tessaro/mesh/PbIndexedMesh3D.h>
#include <Tessaro/mesh/PbHexahedronCell.h>

/// Volume mesh of hexahedra: eight node indices per cell, in the node order of
/// `PbHexahedronCell`, without a node-count array. Its skin is made of quadrangles only (the
/// 4-node table of the collector). Everything else is as for `PbIndexedMesh3D`.
class PbHexahedronMesh3D : public PbIndexedMesh3D {
public:
  explicit PbHexahedronMesh3D(int isDataDuplicate);
  PbHexahedronMesh3D(int numNodes, const float* x, const float* y, const float* z, int numCells, const int* elemIndex,
                     int isDataDuplicate);
  PbHexahedronMesh3D(const PbHexahedronMesh3D& other);
  PbHexahedronMesh3D& operator=(const PbHexahedronMesh3D& other);
  ~PbHexahedronMesh3D() override;

  /// New hexahedra (eight node indices each).
  void setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells, const int* elemIndex);
  using PbIndexedMesh3D::getGeometry;
  void getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                   const int*& elemIndex) const;
  /// The class has no row table: `elemIndex` is set to null.
  void getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                   const int* const*& elemIndex) const;

  /// The hexahedra using every given node, in the order of the first node's owners; none for an
  /// empty list.
  void getNodesOwnerCellsInd(const PbArrayOfInt& nodes, PbArrayOfInt& cells) const override;
  /// The hexahedron object set to the cell; null out of range.
  const PbCell* getCell(int cellIndex) const override;
  /// Fills the 4-node table of the skin collector when needed and restarts its iteration.
  void updateSkin() const override;
  void meshLevelSurfShapeIndices(PoMesh3D* rep, int orientation, const float* values) const override;
  void meshSkin(PoMeshSkin* rep) const override;
  void meshCrossSection(PoMeshCrossSection* rep) const override;
  void mesh3DVec(PoMesh3DVec* rep) const override;
  void meshCrossContour(PoMeshCrossContour* rep) const override;
  void meshSkeleton(PoMeshSkeleton* rep, const float* values, float* xs, float* ys, float* zs) const override;
  void print(FILE* stream) const override;

private:
  mutable PbHexahedronCell m_cell;
};

/// Always 0: meshes are not compared by value.
int operator==(const PbHexahedronMesh3D& a, const PbHexahedronMesh3D& b);

#endif
