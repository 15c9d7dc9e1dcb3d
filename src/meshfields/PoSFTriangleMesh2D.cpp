/*
 * Keeps a mesh of three-node cells in a field, set from nodes alone, from nodes and cells, or with
 * z added. The file form comes from the fixed-cell helpers.
 */
#include <Tessaro/meshfields/PoSFTriangleMesh2D.h>

#include "PiCellMeshFileForm.h"

PO_SFMESH_SOURCE(PoSFTriangleMesh2D, PbTriangleMesh2D, {TRUE});

void PoSFTriangleMesh2D::setGeometry(int numNodes, const float* x, const float* y)
{
  // No cells are passed here, so the triangles are left to the mesh class.
  m_mesh.setGeometry(numNodes, x, y);
  valueChangedBasic(TRUE);
}

void PoSFTriangleMesh2D::setGeometry(int numNodes, const float* x, const float* y, int numCells,
                                     const int* triangleIndex)
{
  m_mesh.setGeometry(numNodes, x, y, numCells, triangleIndex);
  valueChangedBasic(TRUE);
}

void PoSFTriangleMesh2D::setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                     const int* triangleIndex)
{
  m_mesh.setGeometry(numNodes, x, y, z, numCells, triangleIndex);
  valueChangedBasic(TRUE);
}

SbBool PoSFTriangleMesh2D::readGeometry(SoInput* in, PbTriangleMesh2D& mesh)
{
  // The cell size 3 must match the one in writeGeometry.
  return readFixedCellMesh<2>(in, "PoSFTriangleMesh2D", 3, mesh);
}

void PoSFTriangleMesh2D::writeGeometry(SoOutput* out, const PbTriangleMesh2D& mesh)
{
  writeFixedCellMesh<2>(out, 3, mesh);
}
