#ifndef TESSARO_POSFINDEXEDMESH3D_H
#define TESSARO_POSFINDEXEDMESH3D_H

#include <Tessaro/mesh/PbIndexedMesh3D.h>
#include <Tessaro/meshfields/PoSFMesh.h>

/// Field holding a PbIndexedMesh3D. Its file form is the node count, the x, y and z of every node,
/// the cell count, the node count of every cell ("# cell's type": 4, 5, 6 or 8), the node indices
/// of the cells, and the data-set block.
class PoSFIndexedMesh3D : public PoSFMesh {
  PO_SFMESH_HEADER(PoSFIndexedMesh3D, PbIndexedMesh3D);

public:
  /// The mesh's setGeometry, then the field reports the change.
  void setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells, const int* elemIndex,
                   const int* elemType);

private:
  static SbBool readGeometry(SoInput* in, PbIndexedMesh3D& mesh);
  static void writeGeometry(SoOutput* out, const PbIndexedMesh3D& mesh);
};

#endif
