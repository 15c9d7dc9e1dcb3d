/*
 * Holds a 3D mesh of cells with eight nodes each, and leaves its file form to the fixed-cell
 * templates.
 */
#include <Tessaro/meshfields/PoSFHexahedronMesh3D.h>

#include "PiCellMeshFileForm.h"

PO_SFMESH_SOURCE(PoSFHexahedronMesh3D, PbHexahedronMesh3D, {TRUE});

void PoSFHexahedronMesh3D::setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                       const int* hexahedronIndex)
{
  m_mesh.setGeometry(numNodes, x, y, z, numCells, hexahedronIndex);
  valueChangedBasic(TRUE);
}

SbBool PoSFHexahedronMesh3D::readGeometry(SoInput* in, PbHexahedronMesh3D& mesh)
{
  // The 8 must equal the one in writeGeometry, or the indices would be grouped differently than
  // they were written.
  return readFixedCellMesh<3>(in, "PoSFHexahedronMesh3D", 8, mesh);
}

void PoSFHexahedronMesh3D::writeGeometry(SoOutput* out, const PbHexahedronMesh3D& mesh)
{
  writeFixedCellMesh<3>(out, 8, mesh);
}
