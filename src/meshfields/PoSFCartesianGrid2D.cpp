/*
 * Holds a 2D grid whose x and y are listed for each node, and reads and writes it through the
 * shared axis-grid form.
 */
#include <Tessaro/meshfields/PoSFCartesianGrid2D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

PO_SFMESH_SOURCE(PoSFCartesianGrid2D, PbCartesianGrid2D, {TRUE});

void PoSFCartesianGrid2D::setGeometry(int numX, int numY, const float* x, const float* y, const float* z)
{
  m_mesh.setGeometry(numX, numY, x, y, z);
  valueChangedBasic(TRUE);
}

SbBool PoSFCartesianGrid2D::readGeometry(SoInput* in, PbCartesianGrid2D& mesh)
{
  // The `true` (a coordinate per node) must match the one in writeGeometry, since it sets the list
  // lengths.
  return readAxesGrid2D(in, "PoSFCartesianGrid2D", 'x', 'y', true, PoSFMesh::getMaxGeneratedNodes(), mesh);
}

void PoSFCartesianGrid2D::writeGeometry(SoOutput* out, const PbCartesianGrid2D& mesh)
{
  writeAxesGrid2D(out, 'x', 'y', true, "mesh nodes", mesh);
}
