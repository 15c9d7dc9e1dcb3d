#ifndef TESSARO_PICELLMESHFILEFORM_H
#define TESSARO_PICELLMESHFILEFORM_H

// The file form of the meshes whose cells all have the same number of nodes (triangles,
// quadrangles, tetrahedra, hexahedra): the nodes, in the 2D form (dimension flag, optional z) or
// the 3D form, then the cells. Each field names itself and its cell size.

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

template <int Dim, class Mesh>
SbBool readFixedCellMesh(SoInput* in, const char* fieldName, int nodesPerCell, Mesh& mesh)
{
  static_assert(Dim == 2 || Dim == 3, "a cell mesh is 2D or 3D");
  PiMeshFileReader reader(in, fieldName);
  PiMeshFileNodes nodes;
  PiMeshFileCells cells;
  if (!(Dim == 2 ? readNodes2D : readNodes3D)(reader, nodes) ||
      !readFixedCells(reader, nodes.numNodes, nodesPerCell, cells))
    return FALSE;
  if constexpr (Dim == 2) {
    if (!nodes.hasZ) {
      mesh.setGeometry(nodes.numNodes, nodes.x.data(), nodes.y.data(), cells.numCells, cells.indices.data());
      return TRUE;
    }
  }
  mesh.setGeometry(nodes.numNodes, nodes.x.data(), nodes.y.data(), nodes.z.data(), cells.numCells,
                   cells.indices.data());
  return TRUE;
}

template <int Dim, class Mesh>
void writeFixedCellMesh(SoOutput* out, int nodesPerCell, const Mesh& mesh)
{
  static_assert(Dim == 2 || Dim == 3, "a cell mesh is 2D or 3D");
  int numNodes = 0, numCells = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  const int* indices = nullptr;
  mesh.getGeometry(numNodes, x, y, z, numCells, indices);
  (Dim == 2 ? writeNodes2D : writeNodes3D)(out, numNodes, x, y, z);
  writeFixedCells(out, numCells, nodesPerCell, indices);
}

#endif
