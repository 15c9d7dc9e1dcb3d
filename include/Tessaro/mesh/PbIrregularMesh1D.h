#ifndef TESSARO_PBIRREGULARMESH1D_H
#define TESSARO_PBIRREGULARMESH1D_H

#include <Tessaro/mesh/PbMesh1D.h>

/// 1D mesh with an explicit abscissa per node, copied into an array the mesh owns. The array
/// never shrinks: a smaller geometry reuses it.
class PbIrregularMesh1D : public PbMesh1D {
public:
  PbIrregularMesh1D();
  PbIrregularMesh1D(int size, const float* x);
  PbIrregularMesh1D(const PbIrregularMesh1D& other);
  PbIrregularMesh1D& operator=(const PbIrregularMesh1D& other);
  ~PbIrregularMesh1D() override;

  /// New geometry of `size` abscissas; a new size removes every data set. Notifies
  /// MESH_GEOMETRY_CHANGED.
  void setGeometry(int size, const float* x);
  /// The size and the mesh's own array.
  void getGeometry(int& size, const float*& x) const;

  /// (abscissa, 0, 0).
  SbVec3f getNodeCoord(int nodeIndex) const override;
  void print(FILE* stream) const override;

protected:
  float getXCoord(int nodeIndex) const override;
  void updateBoundingBox() override;

private:
  float* m_x;
  int m_capacity;
};

/// Always 0: meshes are not compared by value.
int operator==(const PbIrregularMesh1D& a, const PbIrregularMesh1D& b);

#endif
