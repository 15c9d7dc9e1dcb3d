/*
 * Stores and serializes a two-axis grid with optional z values through shared axis-grid helpers.
 * Reading and writing work on the mesh passed in, without the valueChangedBasic call that
 * setGeometry makes.
 */
#include <Tessaro/meshfields/PoSFParalCartesianGrid2D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

PO_SFMESH_SOURCE(PoSFParalCartesianGrid2D, PbParalCartesianGrid2D, {TRUE});

void PoSFParalCartesianGrid2D::setGeometry(int numX, int numY, const float* x, const float* y, const float* z)
{
  m_mesh.setGeometry(numX, numY, x, y, z);
  valueChangedBasic(TRUE);
}

SbBool PoSFParalCartesianGrid2D::readGeometry(SoInput* in, PbParalCartesianGrid2D& mesh)
{
  // The axis letters and the false flag must match those in writeGeometry.
  return readAxesGrid2D(in, "PoSFParalCartesianGrid2D", 'x', 'y', false, PoSFMesh::getMaxGeneratedNodes(), mesh);
}

void PoSFParalCartesianGrid2D::writeGeometry(SoOutput* out, const PbParalCartesianGrid2D& mesh)
{
  writeAxesGrid2D(out, 'x', 'y', false, "mesh", mesh);
}
