#ifndef TESSARO_POSFPARALCARTESIANGRID3D_H
#define TESSARO_POSFPARALCARTESIANGRID3D_H

#include <Tessaro/mesh/PbParalCartesianGrid3D.h>
#include <Tessaro/meshfields/PoSFMesh.h>

/// Field holding a PbParalCartesianGrid3D. Its file form is the counts ("# num_x, num_y, num_z"),
/// the x, y and z of the three axes, and the data-set block.
class PoSFParalCartesianGrid3D : public PoSFMesh {
  PO_SFMESH_HEADER(PoSFParalCartesianGrid3D, PbParalCartesianGrid3D);

public:
  /// The mesh's setGeometry, then the field reports the change.
  void setGeometry(int numX, int numY, int numZ, const float* x, const float* y, const float* z);

private:
  static SbBool readGeometry(SoInput* in, PbParalCartesianGrid3D& mesh);
  static void writeGeometry(SoOutput* out, const PbParalCartesianGrid3D& mesh);
};

#endif
