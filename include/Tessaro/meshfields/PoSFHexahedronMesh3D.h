#ifndef TESSARO_POSFHEXAHEDRONMESH3D_H
#define TESSARO_POSFHEXAHEDRONMESH3D_H

#include <Tessaro/mesh/PbHexahedronMesh3D.h>
#include <Tessaro/meshfields/PoSFMesh.h>

/// Field holding a PbHexahedronMesh3D. Its file form is the node count, the x, y and z of every node,
/// the cell count, 8 node indices per cell, and the data-set block.
class PoSFHexahedronMesh3D : public PoSFMesh {
  PO_SFMESH_HEADER(PoSFHexahedronMesh3D, PbHexahedronMesh3D);

public:
  /// The mesh's setGeometry, then the field reports the change.
  void setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                   const int* hexahedronIndex);

private:
  static SbBool readGeometry(SoInput* in, PbHexahedronMesh3D& mesh);
  static void writeGeometry(SoOutput* out, const PbHexahedronMesh3D& mesh);
};

#endif
