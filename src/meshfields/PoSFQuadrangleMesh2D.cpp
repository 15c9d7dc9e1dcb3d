#include <Tessaro/meshfields/PoSFQuadrangleMesh2D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

#include <vector>

PO_SFMESH_SOURCE(PoSFQuadrangleMesh2D, PbQuadrangleMesh2D, {TRUE});

void PoSFQuadrangleMesh2D::setGeometry(int numNodes, const float* x, const float* y, int numCells,
                                       const int* quadrangleIndex)
{
  m_mesh.setGeometry(numNodes, x, y, numCells, quadrangleIndex);
  valueChangedBasic(TRUE);
}

void PoSFQuadrangleMesh2D::setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                       const int* quadrangleIndex)
{
  m_mesh.setGeometry(numNodes, x, y, z, numCells, quadrangleIndex);
  valueChangedBasic(TRUE);
}

SbBool PoSFQuadrangleMesh2D::readGeometry(SoInput* in, PbQuadrangleMesh2D& mesh)
{
  PiMeshFileReader reader(in, "PoSFQuadrangleMesh2D");
  PiMeshFileNodes nodes;
  int numCells = 0, numIndices = 0;
  std::vector<int> indices;
  if (!readNodes2D(reader, nodes) || !reader.readCount(numCells, "num cells") ||
      !reader.product(numIndices, "number of cell's indices", numCells, 4) ||
      !reader.readNodeIndices(numIndices, nodes.numNodes, indices, "cell's indices"))
    return FALSE;
  if (nodes.hasZ)
    mesh.setGeometry(nodes.numNodes, nodes.x.data(), nodes.y.data(), nodes.z.data(), numCells, indices.data());
  else
    mesh.setGeometry(nodes.numNodes, nodes.x.data(), nodes.y.data(), numCells, indices.data());
  return TRUE;
}

void PoSFQuadrangleMesh2D::writeGeometry(SoOutput* out, const PbQuadrangleMesh2D& mesh)
{
  int numNodes = 0, numCells = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  const int* indices = nullptr;
  mesh.getGeometry(numNodes, x, y, z, numCells, indices);
  writeNodes2D(out, numNodes, x, y, z);
  PiMeshFileWriter::countLine(out, {numCells}, false, "   # num cells");
  PiMeshFileWriter::commentLine(out, "# cell's indices");
  PiMeshFileWriter::intList(out, 4 * numCells, indices);
}
