#ifndef TESSARO_POSFQUADRANGLEMESH2D_H
#define TESSARO_POSFQUADRANGLEMESH2D_H

#include <Tessaro/mesh/PbQuadrangleMesh2D.h>
#include <Tessaro/meshfields/PoSFMesh.h>

/// Field holding a PbQuadrangleMesh2D. Its file form is the node count, the x and y of every node, the
/// dimension flag with the z of every node, the cell count, 4 node indices per cell, and the
/// data-set block.
class PoSFQuadrangleMesh2D : public PoSFMesh {
  PO_SFMESH_HEADER(PoSFQuadrangleMesh2D, PbQuadrangleMesh2D);

public:
  /// The mesh's setGeometry, then the field reports the change.
  void setGeometry(int numNodes, const float* x, const float* y, int numCells, const int* quadrangleIndex);
  void setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                   const int* quadrangleIndex);

private:
  static SbBool readGeometry(SoInput* in, PbQuadrangleMesh2D& mesh);
  static void writeGeometry(SoOutput* out, const PbQuadrangleMesh2D& mesh);
};

#endif
