/*
 * Holds a 3D mesh of mixed cells, and reads and writes it as a node block followed by a sized-cell
 * block.
 */
#include <Tessaro/meshfields/PoSFIndexedMesh3D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

PO_SFMESH_SOURCE(PoSFIndexedMesh3D, PbIndexedMesh3D, {TRUE});

void PoSFIndexedMesh3D::setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                    const int* elemIndex, const int* elemType)
{
  m_mesh.setGeometry(numNodes, x, y, z, numCells, elemIndex, elemType);
  valueChangedBasic(TRUE);
}

SbBool PoSFIndexedMesh3D::readGeometry(SoInput* in, PbIndexedMesh3D& mesh)
{
  PiMeshFileReader reader(in, "PoSFIndexedMesh3D");
  // A cell of any other size, such as 7, makes the read fail. The 4 passed below is the length of
  // this list and must change with it.
  static const int c_cellSizes[] = {4, 5, 6, 8};
  PiMeshFileNodes nodes;
  PiMeshFileCells cells;
  if (!readNodes3D(reader, nodes) || !readSizedCells(reader, nodes.numNodes, c_cellSizes, 4, cells))
    return FALSE;
  // Reached only when both blocks were read in full, so a failed read leaves `mesh` as it was.
  mesh.setGeometry(nodes.numNodes, nodes.x.data(), nodes.y.data(), nodes.z.data(), cells.numCells, cells.indices.data(),
                   cells.sizes.data());
  return TRUE;
}

void PoSFIndexedMesh3D::writeGeometry(SoOutput* out, const PbIndexedMesh3D& mesh)
{
  int numNodes = 0, numCells = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  const int *elemIndex = nullptr, *elemType = nullptr;
  mesh.getGeometry(numNodes, x, y, z, numCells, elemIndex, elemType);
  writeNodes3D(out, numNodes, x, y, z);
  writeSizedCells(out, numCells, elemType, elemIndex);
}
