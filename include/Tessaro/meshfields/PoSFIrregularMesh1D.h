#ifndef TESSARO_POSFIRREGULARMESH1D_H
#define TESSARO_POSFIRREGULARMESH1D_H

#include <Tessaro/meshfields/PoSFMesh.h>
#include <Tessaro/mesh/PbIrregularMesh1D.h>

/// Field holding a PbIrregularMesh1D. Its file form is the node count ("# size"), the abscissas
/// and the data-set block.
class PoSFIrregularMesh1D : public PoSFMesh {
  PO_SFMESH_HEADER(PoSFIrregularMesh1D, PbIrregularMesh1D);

public:
  /// The mesh's setGeometry, then the field reports the change.
  void setGeometry(int numNodes, const float* x);

private:
  static SbBool readGeometry(SoInput* in, PbIrregularMesh1D& mesh);
  static void writeGeometry(SoOutput* out, const PbIrregularMesh1D& mesh);
};

#endif
