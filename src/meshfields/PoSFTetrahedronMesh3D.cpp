#include <Tessaro/meshfields/PoSFTetrahedronMesh3D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

#include <vector>

PO_SFMESH_SOURCE(PoSFTetrahedronMesh3D, PbTetrahedronMesh3D, {TRUE});

void PoSFTetrahedronMesh3D::setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                        const int* tetrahedronIndex)
{
  m_mesh.setGeometry(numNodes, x, y, z, numCells, tetrahedronIndex);
  valueChangedBasic(TRUE);
}

SbBool PoSFTetrahedronMesh3D::readGeometry(SoInput* in, PbTetrahedronMesh3D& mesh)
{
  PiMeshFileReader reader(in, "PoSFTetrahedronMesh3D");
  PiMeshFileNodes nodes;
  int numCells = 0, numIndices = 0;
  std::vector<int> indices;
  if (!readNodes3D(reader, nodes) || !reader.readCount(numCells, "num cells") ||
      !reader.product(numIndices, "number of cell's indices", numCells, 4) ||
      !reader.readNodeIndices(numIndices, nodes.numNodes, indices, "cell's indices"))
    return FALSE;
  mesh.setGeometry(nodes.numNodes, nodes.x.data(), nodes.y.data(), nodes.z.data(), numCells, indices.data());
  return TRUE;
}

void PoSFTetrahedronMesh3D::writeGeometry(SoOutput* out, const PbTetrahedronMesh3D& mesh)
{
  int numNodes = 0, numCells = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  const int* indices = nullptr;
  mesh.getGeometry(numNodes, x, y, z, numCells, indices);
  writeNodes3D(out, numNodes, x, y, z);
  PiMeshFileWriter::countLine(out, {numCells}, false, "   # num cells");
  PiMeshFileWriter::commentLine(out, "# cell's indices");
  PiMeshFileWriter::intList(out, 4 * numCells, indices);
}
