#ifndef TESSARO_POSFPARALCARTESIANGRID2D_H
#define TESSARO_POSFPARALCARTESIANGRID2D_H

#include <Tessaro/mesh/PbParalCartesianGrid2D.h>
#include <Tessaro/meshfields/PoSFMesh.h>

/// Field holding a PbParalCartesianGrid2D. Its file form is the counts ("# num_x, num_y"), the x of every column and
/// the y of every row, the dimension flag with the z of every node, and the data-set block.
class PoSFParalCartesianGrid2D : public PoSFMesh {
  PO_SFMESH_HEADER(PoSFParalCartesianGrid2D, PbParalCartesianGrid2D);

public:
  /// The mesh's setGeometry (z null for a flat grid), then the field reports the change.
  void setGeometry(int numX, int numY, const float* x, const float* y, const float* z);

private:
  static SbBool readGeometry(SoInput* in, PbParalCartesianGrid2D& mesh);
  static void writeGeometry(SoOutput* out, const PbParalCartesianGrid2D& mesh);
};

#endif
