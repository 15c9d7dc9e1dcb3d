#ifndef TESSARO_POSFCARTESIANGRID2D_H
#define TESSARO_POSFCARTESIANGRID2D_H

#include <Tessaro/mesh/PbCartesianGrid2D.h>
#include <Tessaro/meshfields/PoSFMesh.h>

/// Field holding a PbCartesianGrid2D. Its file form is the counts ("# num_x, num_y"), the x and
/// y of every node, the dimension flag with the z of every node, and the data-set block.
class PoSFCartesianGrid2D : public PoSFMesh {
  PO_SFMESH_HEADER(PoSFCartesianGrid2D, PbCartesianGrid2D);

public:
  /// The mesh's setGeometry (z null for a flat grid), then the field reports the change.
  void setGeometry(int numX, int numY, const float* x, const float* y, const float* z);

private:
  static SbBool readGeometry(SoInput* in, PbCartesianGrid2D& mesh);
  static void writeGeometry(SoOutput* out, const PbCartesianGrid2D& mesh);
};

#endif
