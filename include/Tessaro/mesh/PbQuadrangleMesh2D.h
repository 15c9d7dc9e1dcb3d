#ifndef TESSARO_PBQUADRANGLEMESH2D_H
#define TESSARO_PBQUADRANGLEMESH2D_H

#include <Tessaro/mesh/PbIndexedMesh2D.h>
#include <Tessaro/mesh/PbQuadrangleCell.h>

/// Surface mesh of quadrangles: four node indices per cell, reached through a row table (row i
/// points at the indices of quadrangle i). Everything else is as for `PbIndexedMesh2D`.
class PbQuadrangleMesh2D : public PbIndexedMesh2D {
public:
  explicit PbQuadrangleMesh2D(int isDataDuplicate);
  PbQuadrangleMesh2D(int numNodes, const float* x, const float* y, int numCells, const int* quadrangleIndex,
                     int isDataDuplicate);
  PbQuadrangleMesh2D(int numNodes, const float* x, const float* y, const float* z, int numCells,
                     const int* quadrangleIndex, int isDataDuplicate);
  PbQuadrangleMesh2D(const PbQuadrangleMesh2D& other);
  PbQuadrangleMesh2D& operator=(const PbQuadrangleMesh2D& other);
  ~PbQuadrangleMesh2D() override;

  /// New quadrangles (four node indices each); the mesh becomes flat.
  void setGeometry(int numNodes, const float* x, const float* y, int numCells, const int* quadrangleIndex);
  /// New quadrangles with one z per node (`z` null: flat).
  void setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                   const int* quadrangleIndex);

  using PbIndexedMesh2D::getGeometry;
  /// The flat index array (null when there is no row table).
  void getGeometry(int& numNodes, const float*& x, const float*& y, int& numCells, const int*& quadrangleIndex) const;
  /// The row table (null when there is none).
  void getGeometry(int& numNodes, const float*& x, const float*& y, int& numCells,
                   const int* const*& quadrangleIndex) const;
  void getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                   const int*& quadrangleIndex) const;
  void getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                   const int* const*& quadrangleIndex) const;

  /// The quadrangles using every given node, in the order of the first node's owners; none for
  /// an empty list.
  void getNodesOwnerCellsInd(const PbArrayOfInt& nodes, PbArrayOfInt& cells) const override;
  /// The quadrangle object set to the cell, null out of range.
  const PbCell* getCell(int cellIndex) const override;
  void print(FILE* stream) const override;
  /// Calls back the filled builder of this class.
  void meshLines(PoMeshLines* rep) const override;
  void meshFilled(PoMeshFilled* rep) const override;
  /// Hands the mesh to the contouring engine's form for this class.
  void meshContouring(PiContouring* engine, const float* z) const override;

private:
  mutable PbQuadrangleCell m_cell;
};

/// Always 0: meshes are not compared by value.
int operator==(const PbQuadrangleMesh2D& a, const PbQuadrangleMesh2D& b);

#endif
