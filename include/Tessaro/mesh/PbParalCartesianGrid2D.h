#ifndef TESSARO_PBPARALCARTESIANGRID2D_H
#define TESSARO_PBPARALCARTESIANGRID2D_H

#include <Tessaro/mesh/PbCartesianGrid2D.h>
#include <Tessaro/mesh/PbPixelCell.h>

/// Rectilinear 2D grid: one x per column i (numX values) and one y per row j (numY values),
/// each array ascending or descending; optionally one z per node.
///
/// Node (i, j) lies at (x[i], y[j]). Its cells are axis-aligned pixels on a flat grid and
/// quadrangles (the same rectangles lifted by the nodes' z) otherwise. Point location searches
/// each axis by bisection: a point on the first x (or y) value is not located, one on the last
/// value falls into the last cell. The curvilinear row tables of the base stay empty.
class PbParalCartesianGrid2D : public PbCartesianGrid2D {
public:
  explicit PbParalCartesianGrid2D(int isDataDuplicate);
  PbParalCartesianGrid2D(int numX, int numY, const float* x, const float* y, int isDataDuplicate);
  PbParalCartesianGrid2D(int numX, int numY, const float* x, const float* y, const float* z, int isDataDuplicate);
  PbParalCartesianGrid2D(const PbParalCartesianGrid2D& other);
  PbParalCartesianGrid2D& operator=(const PbParalCartesianGrid2D& other);
  ~PbParalCartesianGrid2D() override;

  SbVec3f getNodeCoord(int nodeIndex) const override;
  SbVec3f getNodeCoord(int i, int j) const override;
  void getNodesCoord(const float* z, SoMFVec3f& coords) const override;

  /// The pixel cell (flat grid) or the quadrangle cell (grid with z) set to the cell, or null.
  const PbCell* getCell(int cellIndex) const override;
  /// The cell found from the axes, returned whatever its own test says; `pcoord` receives the
  /// point's local coordinates in it.
  const PbCell* findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const override;
  /// The hint is not needed: same as the form without it.
  const PbCell* findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                   const PbCell* adjacentCell) const override;

  /// The rectangle's area on a flat grid, the sum of the cells' areas with z.
  float getArea() const override;
  int hasSidesNormals() const override;
  /// Outward side normals: (-1, 0, 0) along the first column, (0, 1, 0) along the last row,
  /// (1, 0, 0) along the last column, (0, -1, 0) along the first row, for ascending axes (a
  /// descending axis turns its two sides' normals round). A new array the caller frees with
  /// delete[], limitSizes[0] long.
  void getSidesNormals(SbVec3f*& normals, const PbArrayOfInt& limitSizes) const override;

  /// Hands the grid to the contouring engine's form for this class.
  void meshContouring(PiContouring* engine, const float* z) const override;

  void print(FILE* stream) const override;
  /// Calls back the filled builder of this class.
  void meshLines(PoMeshLines* rep) const override;
  void meshFilled(PoMeshFilled* rep) const override;
  void mesh2DVec(PoMesh2DVec* rep) const override;

protected:
  void setXYGeometry(int numX, int numY, const float* x, const float* y) override;
  /// x (numX values) and y (numY values).
  void getXYGeometry(const float*& x, const float*& y) const override;
  void updateBoundingBox() override;

private:
  void copyAxes(const PbParalCartesianGrid2D& other);

  PiMeshArray<float> m_xAxis;
  PiMeshArray<float> m_yAxis;
  mutable PbPixelCell m_pixelCell;
};

int operator==(const PbParalCartesianGrid2D& a, const PbParalCartesianGrid2D& b);

#endif
