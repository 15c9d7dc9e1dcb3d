#ifndef TESSARO_POSFCARTESIANGRID3D_H
#define TESSARO_POSFCARTESIANGRID3D_H

#include <Tessaro/mesh/PbCartesianGrid3D.h>
#include <Tessaro/meshfields/PoSFMesh.h>

/// Field holding a PbCartesianGrid3D. Its file form is the counts ("# num_x, num_y, num_z"), the
/// x, y and z of every node, and the data-set block.
class PoSFCartesianGrid3D : public PoSFMesh {
  PO_SFMESH_HEADER(PoSFCartesianGrid3D, PbCartesianGrid3D);

public:
  /// The mesh's setGeometry, then the field reports the change.
  void setGeometry(int numX, int numY, int numZ, const float* x, const float* y, const float* z);

private:
  static SbBool readGeometry(SoInput* in, PbCartesianGrid3D& mesh);
  static void writeGeometry(SoOutput* out, const PbCartesianGrid3D& mesh);
};

#endif
