#ifndef TESSARO_PBREGULARMESH1D_H
#define TESSARO_PBREGULARMESH1D_H

#include <Tessaro/mesh/PbMesh1D.h>

/// 1D mesh whose nodes are spaced evenly from xmin to xmax: node n lies at xmin + n * step,
/// step = (xmax - xmin) / (size - 1), or 0 when there are fewer than two nodes.
class PbRegularMesh1D : public PbMesh1D {
public:
  PbRegularMesh1D();
  PbRegularMesh1D(int size, float xmin, float xmax);
  PbRegularMesh1D(const PbRegularMesh1D& other);
  PbRegularMesh1D& operator=(const PbRegularMesh1D& other);
  ~PbRegularMesh1D() override;

  /// New geometry; a new size removes every data set. Notifies MESH_GEOMETRY_CHANGED.
  void setGeometry(int size, float xmin, float xmax);
  void getGeometry(int& size, float& xmin, float& xmax) const;

  /// (abscissa, 0, 0).
  SbVec3f getNodeCoord(int nodeIndex) const override;
  void print(FILE* stream) const override;

protected:
  float getXCoord(int nodeIndex) const override;
  void updateBoundingBox() override;

private:
  float m_xMin;
  float m_xMax;
  float m_step;
};

/// Always 0: meshes are not compared by value.
int operator==(const PbRegularMesh1D& a, const PbRegularMesh1D& b);

#endif
