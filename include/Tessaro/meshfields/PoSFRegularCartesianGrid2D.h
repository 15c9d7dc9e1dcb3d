#ifndef TESSARO_POSFREGULARCARTESIANGRID2D_H
#define TESSARO_POSFREGULARCARTESIANGRID2D_H

#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>
#include <Tessaro/meshfields/PoSFMesh.h>

/// Field holding a PbRegularCartesianGrid2D. Its file form is the counts ("# num_x, num_y"), the
/// lines of x_min, y_min and x_max, y_max, the dimension flag with the z of every node, and the
/// data-set block.
class PoSFRegularCartesianGrid2D : public PoSFMesh {
  PO_SFMESH_HEADER(PoSFRegularCartesianGrid2D, PbRegularCartesianGrid2D);

public:
  /// The mesh's setGeometry (z null for a flat grid), then the field reports the change.
  void setGeometry(int numX, int numY, float xmin, float ymin, float xmax, float ymax, const float* z);

private:
  static SbBool readGeometry(SoInput* in, PbRegularCartesianGrid2D& mesh);
  static void writeGeometry(SoOutput* out, const PbRegularCartesianGrid2D& mesh);
};

#endif
