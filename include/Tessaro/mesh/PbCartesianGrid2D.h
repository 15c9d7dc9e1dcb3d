#ifndef TESSARO_PBCARTESIANGRID2D_H
#define TESSARO_PBCARTESIANGRID2D_H

#include <Tessaro/mesh/PbGrid2D.h>
#include <Tessaro/mesh/PiMeshArray.h>
#include <Tessaro/mesh/PbQuadrangleCell.h>

/// Curvilinear 2D grid: an x and a y for every node, optionally a z.
///
/// The positions are kept as flat node-ordered arrays (numX*numY values each) and as row tables
/// of numX pointers, row i starting at value i*numY. Its cells are quadrangles; point location
/// tests every cell in index order (it does not consult the cells a hinted search excludes).
class PbCartesianGrid2D : public PbGrid2D {
public:
  /// An empty grid (0 by 0 nodes).
  explicit PbCartesianGrid2D(int isDataDuplicate);
  PbCartesianGrid2D(int numX, int numY, const float* x, const float* y, int isDataDuplicate);
  PbCartesianGrid2D(int numX, int numY, const float* x, const float* y, const float* z, int isDataDuplicate);
  PbCartesianGrid2D(const PbCartesianGrid2D& other);
  PbCartesianGrid2D& operator=(const PbCartesianGrid2D& other);
  ~PbCartesianGrid2D() override;

  SbVec3f getNodeCoord(int nodeIndex) const override;
  SbVec3f getNodeCoord(int i, int j) const override;

  using PbGrid2D::getGeometry;
  /// The row tables (null for an empty grid).
  void getGeometry(int& numX, int& numY, const float**& xRows, const float**& yRows) const;
  /// The row tables and the z row table (null on a flat grid).
  void getGeometry(int& numX, int& numY, const float**& xRows, const float**& yRows, const float**& zRows) const;

  void getNodesCoord(const float* z, SoMFVec3f& coords) const override;
  /// The quadrangle cell set to cell `cellIndex`, or null outside the grid.
  const PbCell* getCell(int cellIndex) const override;

  /// Hands the grid to the contouring engine's form for this class.
  void meshContouring(PiContouring* engine, const float* z) const override;

  void print(FILE* stream) const override;
  /// Calls back the filled builder of this class.
  void meshLines(PoMeshLines* rep) const override;
  void meshFilled(PoMeshFilled* rep) const override;
  void mesh2DVec(PoMesh2DVec* rep) const override;

protected:
  void setXYGeometry(int numX, int numY, const float* x, const float* y) override;
  /// The flat arrays of numX*numY values.
  void getXYGeometry(const float*& x, const float*& y) const override;
  void updateBoundingBox() override;
  const PbCell* findContainingCellProtected(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                            PbArrayOfInt& excludedCells) const override;

  mutable PbQuadrangleCell m_quadrangleCell;

private:
  void copyXY(const PbCartesianGrid2D& other);
  void buildRows();

  PiMeshArray<float> m_x;
  PiMeshArray<float> m_y;
  std::vector<const float*> m_xRows;
  std::vector<const float*> m_yRows;
};

/// Meshes are never compared by value: always 0.
int operator==(const PbCartesianGrid2D& a, const PbCartesianGrid2D& b);

#endif
