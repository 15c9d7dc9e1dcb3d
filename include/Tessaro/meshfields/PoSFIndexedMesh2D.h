#ifndef TESSARO_POSFINDEXEDMESH2D_H
#define TESSARO_POSFINDEXEDMESH2D_H

#include <Tessaro/mesh/PbIndexedMesh2D.h>
#include <Tessaro/meshfields/PoSFMesh.h>

/// Field holding a PbIndexedMesh2D. Its file form is the node count, the x and y of every node,
/// the dimension flag with the z of every node, the cell count, the node count of every cell
/// ("# cell's type"), the node indices of the cells, and the data-set block.
class PoSFIndexedMesh2D : public PoSFMesh {
  PO_SFMESH_HEADER(PoSFIndexedMesh2D, PbIndexedMesh2D);

public:
  /// The mesh's setGeometry, then the field reports the change.
  void setGeometry(int numNodes, const float* x, const float* y, int numCells, const int* elemIndex,
                   const int* elemType);
  void setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells, const int* elemIndex,
                   const int* elemType);

private:
  static SbBool readGeometry(SoInput* in, PbIndexedMesh2D& mesh);
  static void writeGeometry(SoOutput* out, const PbIndexedMesh2D& mesh);
};

#endif
