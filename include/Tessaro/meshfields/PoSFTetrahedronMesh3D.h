#ifndef TESSARO_POSFTETRAHEDRONMESH3D_H
#define TESSARO_POSFTETRAHEDRONMESH3D_H

#include <Tessaro/mesh/PbTetrahedronMesh3D.h>
#include <Tessaro/meshfields/PoSFMesh.h>

/// Field holding a PbTetrahedronMesh3D. Its file form is the node count, the x, y and z of every node,
/// the cell count, 4 node indices per cell, and the data-set block.
class PoSFTetrahedronMesh3D : public PoSFMesh {
  PO_SFMESH_HEADER(PoSFTetrahedronMesh3D, PbTetrahedronMesh3D);

public:
  /// The mesh's setGeometry, then the field reports the change.
  void setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                   const int* tetrahedronIndex);

private:
  static SbBool readGeometry(SoInput* in, PbTetrahedronMesh3D& mesh);
  static void writeGeometry(SoOutput* out, const PbTetrahedronMesh3D& mesh);
};

#endif
