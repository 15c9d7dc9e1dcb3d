/*
 * Holds a 2D mesh whose cells may differ in their number of nodes, with or without a z per node.
 * Reading gathers nodes and cells in local structures and sets the mesh only when both succeed.
 * The nodes come first in the file because the cell indices are checked against their count.
 */
#include <Tessaro/meshfields/PoSFIndexedMesh2D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

PO_SFMESH_SOURCE(PoSFIndexedMesh2D, PbIndexedMesh2D, {TRUE});

void PoSFIndexedMesh2D::setGeometry(int numNodes, const float* x, const float* y, int numCells, const int* elemIndex,
                                    const int* elemType)
{
  m_mesh.setGeometry(numNodes, x, y, numCells, elemIndex, elemType);
  valueChangedBasic(TRUE);
}

void PoSFIndexedMesh2D::setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                    const int* elemIndex, const int* elemType)
{
  m_mesh.setGeometry(numNodes, x, y, z, numCells, elemIndex, elemType);
  valueChangedBasic(TRUE);
}

SbBool PoSFIndexedMesh2D::readGeometry(SoInput* in, PbIndexedMesh2D& mesh)
{
  PiMeshFileReader reader(in, "PoSFIndexedMesh2D");
  PiMeshFileNodes nodes;
  PiMeshFileCells cells;
  // The null list of allowed sizes admits cells of any size from 1 up.
  if (!readNodes2D(reader, nodes) || !readSizedCells(reader, nodes.numNodes, nullptr, 0, cells))
    return FALSE;
  // Asks hasZ and not the z pointer, because data() of an empty vector may or may not be null.
  if (nodes.hasZ)
    mesh.setGeometry(nodes.numNodes, nodes.x.data(), nodes.y.data(), nodes.z.data(), cells.numCells,
                     cells.indices.data(), cells.sizes.data());
  else
    mesh.setGeometry(nodes.numNodes, nodes.x.data(), nodes.y.data(), cells.numCells, cells.indices.data(),
                     cells.sizes.data());
  return TRUE;
}

void PoSFIndexedMesh2D::writeGeometry(SoOutput* out, const PbIndexedMesh2D& mesh)
{
  int numNodes = 0, numCells = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  const int *elemIndex = nullptr, *elemType = nullptr;
  mesh.getGeometry(numNodes, x, y, z, numCells, elemIndex, elemType);
  writeNodes2D(out, numNodes, x, y, z);
  // The sizes go before the indices here, the reverse of their order in setGeometry and
  // getGeometry; both are const int*, so a swap would still compile.
  writeSizedCells(out, numCells, elemType, elemIndex);
}
