#ifndef TESSARO_PBREGULARCARTESIANGRID2D_H
#define TESSARO_PBREGULARCARTESIANGRID2D_H

#include <Tessaro/mesh/PbGrid2D.h>
#include <Tessaro/mesh/PbPixelCell.h>
#include <Tessaro/mesh/PbQuadrangleCell.h>

/// Uniform 2D grid: numX by numY nodes evenly spaced over [xmin, xmax] x [ymin, ymax], optionally
/// with one z per node.
///
/// Node (i, j) lies at (xmin + i*dx, ymin + j*dy) with dx = (xmax - xmin)/(numX - 1) and
/// dy likewise; a count below 2 gives a step of 0. Its cells are pixels on a flat grid and
/// quadrangles with z. Point location is arithmetic and takes both ends of each axis: a point on
/// xmax falls into the last column. An axis of zero extent holds no point.
///
/// `PbGrid2D::setGeometry` takes x and y as samples whose smallest and largest values become the
/// extents. The extent form of `setGeometry` behaves like it: sets that no longer fit go, the
/// cell boxes are recomputed on demand and MESH_GEOMETRY_CHANGED is sent.
class PbRegularCartesianGrid2D : public PbGrid2D {
public:
  explicit PbRegularCartesianGrid2D(int isDataDuplicate);
  PbRegularCartesianGrid2D(int numX, int numY, float xmin, float ymin, float xmax, float ymax, int isDataDuplicate);
  PbRegularCartesianGrid2D(int numX, int numY, float xmin, float ymin, float xmax, float ymax, const float* z,
                           int isDataDuplicate);
  /// Resamples `source` on numX by numY nodes over its extents (copy mode). Every values set
  /// (with its index, name and binding), every vectors set and the z are interpolated in the
  /// source's cells; nodes that rounding puts just outside the source take the nearest cell.
  PbRegularCartesianGrid2D(int numX, int numY, const PbRegularCartesianGrid2D& source);
  PbRegularCartesianGrid2D(const PbRegularCartesianGrid2D& other);
  PbRegularCartesianGrid2D& operator=(const PbRegularCartesianGrid2D& other);
  ~PbRegularCartesianGrid2D() override;

  using PbGrid2D::getGeometry;
  using PbGrid2D::setGeometry;
  void setGeometry(int numX, int numY, float xmin, float ymin, float xmax, float ymax);
  void setGeometry(int numX, int numY, float xmin, float ymin, float xmax, float ymax, const float* z);
  void getGeometry(int& numX, int& numY, float& xmin, float& ymin, float& xmax, float& ymax) const;
  void getGeometry(int& numX, int& numY, float& xmin, float& ymin, float& xmax, float& ymax, const float*& z) const;

  SbVec3f getNodeCoord(int nodeIndex) const override;
  SbVec3f getNodeCoord(int i, int j) const override;
  void getNodesCoord(const float* z, SoMFVec3f& coords) const override;

  const PbCell* getCell(int cellIndex) const override;
  /// The cell found by arithmetic, returned whatever its own test says; `pcoord` receives the
  /// point's local coordinates in it.
  const PbCell* findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const override;
  /// The hint is not needed: same as the form without it.
  const PbCell* findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                   const PbCell* adjacentCell) const override;

  float getArea() const override;
  int hasSidesNormals() const override;
  /// As PbParalCartesianGrid2D::getSidesNormals.
  void getSidesNormals(SbVec3f*& normals, const PbArrayOfInt& limitSizes) const override;

  /// Hands the grid to the contouring engine's form for this class.
  void meshContouring(PiContouring* engine, const float* z) const override;

  void print(FILE* stream) const override;
  /// Calls back the filled builder of this class.
  void meshLines(PoMeshLines* rep) const override;
  void meshFilled(PoMeshFilled* rep) const override;
  void mesh2DVec(PoMesh2DVec* rep) const override;

protected:
  /// x and y are samples: their extremes become the extents (an axis without values keeps its).
  void setXYGeometry(int numX, int numY, const float* x, const float* y) override;
  /// The extent pairs {xmin, xmax} and {ymin, ymax}.
  void getXYGeometry(const float*& x, const float*& y) const override;
  void updateBoundingBox() override;

private:
  void setExtents(int numX, int numY, float xmin, float ymin, float xmax, float ymax);
  void resample(const PbRegularCartesianGrid2D& source);
  /// Cell of the source holding the point, with local coordinates clamped into it.
  void locateClamped(float px, float py, int& i0, int& i1, int& j0, int& j1, float& r, float& s) const;

  float m_xPair[2];
  float m_yPair[2];
  float m_xmin, m_xmax, m_dx;
  float m_ymin, m_ymax, m_dy;
  mutable PbPixelCell m_pixelCell;
  mutable PbQuadrangleCell m_quadrangleCell;
};

int operator==(const PbRegularCartesianGrid2D& a, const PbRegularCartesianGrid2D& b);

#endif
