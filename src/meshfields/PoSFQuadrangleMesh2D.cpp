/*
 * Keeps a mesh of four-node cells in a field, with or without z per node, and leaves its file form
 * to the fixed-cell helpers.
 */
#include <Tessaro/meshfields/PoSFQuadrangleMesh2D.h>

#include "PiCellMeshFileForm.h"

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
  // The template argument 2 and the cell size 4 must agree with writeGeometry, since they fix how
  // the file's numbers are grouped.
  return readFixedCellMesh<2>(in, "PoSFQuadrangleMesh2D", 4, mesh);
}

void PoSFQuadrangleMesh2D::writeGeometry(SoOutput* out, const PbQuadrangleMesh2D& mesh)
{
  writeFixedCellMesh<2>(out, 4, mesh);
}
