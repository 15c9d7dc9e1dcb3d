#include <Tessaro/meshfields/PoSFHexahedronMesh3D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

#include <vector>

PO_SFMESH_SOURCE(PoSFHexahedronMesh3D, PbHexahedronMesh3D, {TRUE});

void PoSFHexahedronMesh3D::setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                       const int* hexahedronIndex)
{
  m_mesh.setGeometry(numNodes, x, y, z, numCells, hexahedronIndex);
  valueChangedBasic(TRUE);
}

SbBool PoSFHexahedronMesh3D::readGeometry(SoInput* in, PbHexahedronMesh3D& mesh)
{
  PiMeshFileReader reader(in, "PoSFHexahedronMesh3D");
  PiMeshFileNodes nodes;
  int numCells = 0, numIndices = 0;
  std::vector<int> indices;
  if (!readNodes3D(reader, nodes) || !reader.readCount(numCells, "num cells") ||
      !reader.product(numIndices, "number of cell's indices", numCells, 8) ||
      !reader.readNodeIndices(numIndices, nodes.numNodes, indices, "cell's indices"))
    return FALSE;
  mesh.setGeometry(nodes.numNodes, nodes.x.data(), nodes.y.data(), nodes.z.data(), numCells, indices.data());
  return TRUE;
}

void PoSFHexahedronMesh3D::writeGeometry(SoOutput* out, const PbHexahedronMesh3D& mesh)
{
  int numNodes = 0, numCells = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  const int* indices = nullptr;
  mesh.getGeometry(numNodes, x, y, z, numCells, indices);
  writeNodes3D(out, numNodes, x, y, z);
  PiMeshFileWriter::countLine(out, {numCells}, false, "   # num cells");
  PiMeshFileWriter::commentLine(out, "# cell's indices");
  PiMeshFileWriter::intList(out, 8 * numCells, indices);
}
