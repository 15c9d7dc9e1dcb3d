#ifndef TESSARO_POSFREGULARCARTESIANGRID3D_H
#define TESSARO_POSFREGULARCARTESIANGRID3D_H

#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>
#include <Tessaro/meshfields/PoSFMesh.h>

/// Field holding a PbRegularCartesianGrid3D. Its file form is the counts ("# num_x, num_y,
/// num_z"), the lines of x_min, y_min, z_min and x_max, y_max, z_max, and the data-set block.
class PoSFRegularCartesianGrid3D : public PoSFMesh {
  PO_SFMESH_HEADER(PoSFRegularCartesianGrid3D, PbRegularCartesianGrid3D);

public:
  /// The mesh's setGeometry, then the field reports the change.
  void setGeometry(int numX, int numY, int numZ, float xmin, float ymin, float zmin, float xmax, float ymax,
                   float zmax);

private:
  static SbBool readGeometry(SoInput* in, PbRegularCartesianGrid3D& mesh);
  static void writeGeometry(SoOutput* out, const PbRegularCartesianGrid3D& mesh);
};

#endif
