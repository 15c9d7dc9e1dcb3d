#ifndef TESSARO_POSFREGULARMESH1D_H
#define TESSARO_POSFREGULARMESH1D_H

#include <Tessaro/meshfields/PoSFMesh.h>
#include <Tessaro/mesh/PbRegularMesh1D.h>

/// Field holding a PbRegularMesh1D. Its file form is the node count ("# size"), the line of
/// xmin and xmax, and the data-set block.
class PoSFRegularMesh1D : public PoSFMesh {
  PO_SFMESH_HEADER(PoSFRegularMesh1D, PbRegularMesh1D);

public:
  /// The mesh's setGeometry, then the field reports the change.
  void setGeometry(int numNodes, float xmin, float xmax);

private:
  static SbBool readGeometry(SoInput* in, PbRegularMesh1D& mesh);
  static void writeGeometry(SoOutput* out, const PbRegularMesh1D& mesh);
};

#endif
