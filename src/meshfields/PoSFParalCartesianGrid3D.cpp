/*
 * Keeps a three-axis grid in a field and moves it to and from a file through the shared axis-grid
 * helpers.
 */
#include <Tessaro/meshfields/PoSFParalCartesianGrid3D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

PO_SFMESH_SOURCE(PoSFParalCartesianGrid3D, PbParalCartesianGrid3D, {TRUE});

void PoSFParalCartesianGrid3D::setGeometry(int numX, int numY, int numZ, const float* x, const float* y, const float* z)
{
  m_mesh.setGeometry(numX, numY, numZ, x, y, z);
  // Comes after the mesh update, so anything it triggers sees the new geometry.
  valueChangedBasic(TRUE);
}

SbBool PoSFParalCartesianGrid3D::readGeometry(SoInput* in, PbParalCartesianGrid3D& mesh)
{
  return readAxesGrid3D(in, "PoSFParalCartesianGrid3D", false, PoSFMesh::getMaxGeneratedNodes(), mesh);
}

void PoSFParalCartesianGrid3D::writeGeometry(SoOutput* out, const PbParalCartesianGrid3D& mesh)
{
  writeAxesGrid3D(out, false, "mesh", mesh);
}
