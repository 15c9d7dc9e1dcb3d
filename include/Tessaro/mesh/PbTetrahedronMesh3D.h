#ifndef TESSARO_PBTETRAHEDRONMESH3D_H
#define TESSARO_PBTETRAHEDRONMESH3D_H

#include <Tessaro/mesh/PbIndexedMesh3D.h>
#include <Tessaro/mesh/PbTetrahedronCell.h>

/// Volume mesh of tetrahedra: four node indices per cell, in the node order of
/// `PbTetrahedronCell`, without a node-count array. Its skin is made of triangles only (the
/// 3-node table of the collector); a flat tetrahedron is never handed out.
///
/// Besides the octree search of `PbMesh3D`, the mesh offers a linear search over its cells
/// (`findContainingCellNaive`), from cell 0 upward or outward from a known cell.
class PbTetrahedronMesh3D : public PbIndexedMesh3D {
public:
  explicit PbTetrahedronMesh3D(int isDataDuplicate);
  PbTetrahedronMesh3D(int numNodes, const float* x, const float* y, const float* z, int numCells,
                      const int* tetrahedronIndex, int isDataDuplicate);
  PbTetrahedronMesh3D(const PbTetrahedronMesh3D& other);
  PbTetrahedronMesh3D& operator=(const PbTetrahedronMesh3D& other);
  ~PbTetrahedronMesh3D() override;

  /// New tetrahedra (four node indices each).
  virtual void setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                           const int* tetrahedronIndex);
  using PbIndexedMesh3D::getGeometry;
  /// The class has no row table: `tetrahedronIndex` is set to null.
  virtual void getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                           const int* const*& tetrahedronIndex) const;
  virtual void getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                           const int*& tetrahedronIndex) const;

  /// The first cell, from cell 0 upward, that holds the point; null when none does.
  const PbCell* findContainingCellNaive(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const;
  /// With c the index of `adjacentCell`: tests the cells c - 1, c + 1, c - 2, c + 2 and so on,
  /// the lower one first at each distance, and returns the first that holds the point. The cell c
  /// itself is not tested (a null `adjacentCell` searches from cell 0).
  const PbCell* findContainingCellNaive(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                        const PbCell* adjacentCell) const;

  /// The tetrahedra using every given node, in the order of the first node's owners; none for
  /// an empty list.
  void getNodesOwnerCellsInd(const PbArrayOfInt& nodes, PbArrayOfInt& cells) const override;
  /// The tetrahedron object set to the cell; null out of range or for a flat tetrahedron.
  const PbCell* getCell(int cellIndex) const override;
  /// Fills the 3-node table of the skin collector when needed and restarts its iteration.
  void updateSkin() const override;
  void meshLevelSurfShapeIndices(PoMesh3D* rep, int orientation, const float* values) const override;
  void meshSkin(PoMeshSkin* rep) const override;
  void meshCrossSection(PoMeshCrossSection* rep) const override;
  void mesh3DVec(PoMesh3DVec* rep) const override;
  void meshCrossContour(PoMeshCrossContour* rep) const override;
  void meshSkeleton(PoMeshSkeleton* rep, const float* values, float* xs, float* ys, float* zs) const override;
  void print(FILE* stream) const override;

private:
  /// The tetrahedron object set to cell i, or null when it is flat.
  const PbCell* tetrahedron(int i) const;

  mutable PbTetrahedronCell m_cell;
};

/// Always 0: meshes are not compared by value.
int operator==(const PbTetrahedronMesh3D& a, const PbTetrahedronMesh3D& b);

#endif
