/*
 * Keeps a mesh of four-node cells in space in a field and leaves its file form to the fixed-cell
 * helpers.
 */
#include <Tessaro/meshfields/PoSFTetrahedronMesh3D.h>

#include "PiCellMeshFileForm.h"

PO_SFMESH_SOURCE(PoSFTetrahedronMesh3D, PbTetrahedronMesh3D, {TRUE});

void PoSFTetrahedronMesh3D::setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                        const int* tetrahedronIndex)
{
  m_mesh.setGeometry(numNodes, x, y, z, numCells, tetrahedronIndex);
  valueChangedBasic(TRUE);
}

SbBool PoSFTetrahedronMesh3D::readGeometry(SoInput* in, PbTetrahedronMesh3D& mesh)
{
  // Here 3 is the dimension and 4 the nodes per cell; writeGeometry must pass the same pair.
  return readFixedCellMesh<3>(in, "PoSFTetrahedronMesh3D", 4, mesh);
}

void PoSFTetrahedronMesh3D::writeGeometry(SoOutput* out, const PbTetrahedronMesh3D& mesh)
{
  writeFixedCellMesh<3>(out, 4, mesh);
}
