#ifndef TESSARO_PBPOLARGRID2D_H
#define TESSARO_PBPOLARGRID2D_H

#include <Tessaro/mesh/PbGrid2D.h>
#include <Tessaro/mesh/PiMeshArray.h>

/// Polar 2D grid: one radius per i (numX values) and one angle in radians per j (numY values),
/// optionally one z per node. Node (i, j) lies at (r[i] cos t[j], r[i] sin t[j]).
///
/// It counts cells as every grid does but hands none out: `getCell` gives null, so point
/// location finds nothing and the area is 0. Owner and adjacency queries still answer by index.
class PbPolarGrid2D : public PbGrid2D {
public:
  explicit PbPolarGrid2D(int isDataDuplicate);
  PbPolarGrid2D(int numX, int numY, const float* r, const float* t, int isDataDuplicate);
  PbPolarGrid2D(int numX, int numY, const float* r, const float* t, const float* z, int isDataDuplicate);
  PbPolarGrid2D(const PbPolarGrid2D& other);
  PbPolarGrid2D& operator=(const PbPolarGrid2D& other);
  ~PbPolarGrid2D() override;

  SbVec3f getNodeCoord(int nodeIndex) const override;
  SbVec3f getNodeCoord(int i, int j) const override;
  void getNodesCoord(const float* z, SoMFVec3f& coords) const override;
  /// Always null: the grid has no cell objects.
  const PbCell* getCell(int cellIndex) const override;

  /// Hands the grid to the contouring engine's form for this class.
  void meshContouring(PiContouring* engine, const float* z) const override;

  void print(FILE* stream) const override;
  /// Calls back the filled builder of this class.
  void meshLines(PoMeshLines* rep) const override;
  void meshFilled(PoMeshFilled* rep) const override;
  void mesh2DVec(PoMesh2DVec* rep) const override;

protected:
  void setXYGeometry(int numX, int numY, const float* r, const float* t) override;
  /// r (numX radii) and t (numY angles).
  void getXYGeometry(const float*& r, const float*& t) const override;
  /// The box of the nodes of the four boundary lines.
  void updateBoundingBox() override;

private:
  void copyAxes(const PbPolarGrid2D& other);

  PiMeshArray<float> m_r;
  PiMeshArray<float> m_t;
};

int operator==(const PbPolarGrid2D& a, const PbPolarGrid2D& b);

#endif
