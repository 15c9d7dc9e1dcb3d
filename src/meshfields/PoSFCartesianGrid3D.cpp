/*
 * Holds a 3D grid with x, y and z listed for each node, and leaves its file form to the shared
 * axis-grid functions.
 */
#include <Tessaro/meshfields/PoSFCartesianGrid3D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

PO_SFMESH_SOURCE(PoSFCartesianGrid3D, PbCartesianGrid3D, {TRUE});

void PoSFCartesianGrid3D::setGeometry(int numX, int numY, int numZ, const float* x, const float* y, const float* z)
{
  m_mesh.setGeometry(numX, numY, numZ, x, y, z);
  valueChangedBasic(TRUE);
}

SbBool PoSFCartesianGrid3D::readGeometry(SoInput* in, PbCartesianGrid3D& mesh)
{
  return readAxesGrid3D(in, "PoSFCartesianGrid3D", true, PoSFMesh::getMaxGeneratedNodes(), mesh);
}

void PoSFCartesianGrid3D::writeGeometry(SoOutput* out, const PbCartesianGrid3D& mesh)
{
  // The `true` matches readGeometry: a 2 by 2 by 2 grid writes 8 values per axis, not 2.
  writeAxesGrid3D(out, true, "mesh nodes", mesh);
}
