#ifndef TESSARO_POSFTRIANGLEMESH2D_H
#define TESSARO_POSFTRIANGLEMESH2D_H

#include <Tessaro/mesh/PbTriangleMesh2D.h>
#include <Tessaro/meshfields/PoSFMesh.h>

/// Field holding a PbTriangleMesh2D. Its file form is the node count, the x and y of every node, the
/// dimension flag with the z of every node, the cell count, 3 node indices per cell, and the
/// data-set block.
class PoSFTriangleMesh2D : public PoSFMesh {
  PO_SFMESH_HEADER(PoSFTriangleMesh2D, PbTriangleMesh2D);

public:
  /// Nodes only: the mesh computes their Delaunay triangles.
  void setGeometry(int numNodes, const float* x, const float* y);
  /// The mesh's setGeometry, then the field reports the change.
  void setGeometry(int numNodes, const float* x, const float* y, int numCells, const int* triangleIndex);
  void setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                   const int* triangleIndex);

private:
  static SbBool readGeometry(SoInput* in, PbTriangleMesh2D& mesh);
  static void writeGeometry(SoOutput* out, const PbTriangleMesh2D& mesh);
};

#endif
