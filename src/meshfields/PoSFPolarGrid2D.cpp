/*
 * Holds a grid given by r and t axes and uses the same two-axis file helpers as an x/y grid, only
 * with other axis letters.
 */
#include <Tessaro/meshfields/PoSFPolarGrid2D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

PO_SFMESH_SOURCE(PoSFPolarGrid2D, PbPolarGrid2D, {TRUE});

void PoSFPolarGrid2D::setGeometry(int numR, int numT, const float* r, const float* t, const float* z)
{
  m_mesh.setGeometry(numR, numT, r, t, z);
  valueChangedBasic(TRUE);
}

SbBool PoSFPolarGrid2D::readGeometry(SoInput* in, PbPolarGrid2D& mesh)
{
  // The node limit is fetched anew on every read.
  return readAxesGrid2D(in, "PoSFPolarGrid2D", 'r', 't', false, PoSFMesh::getMaxGeneratedNodes(), mesh);
}

void PoSFPolarGrid2D::writeGeometry(SoOutput* out, const PbPolarGrid2D& mesh)
{
  writeAxesGrid2D(out, 'r', 't', false, "mesh nodes", mesh);
}
