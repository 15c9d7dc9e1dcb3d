#include <Tessaro/meshfields/PoSFPolarGrid2D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

#include <vector>

PO_SFMESH_SOURCE(PoSFPolarGrid2D, PbPolarGrid2D, {TRUE});

void PoSFPolarGrid2D::setGeometry(int numR, int numT, const float* r, const float* t, const float* z)
{
  m_mesh.setGeometry(numR, numT, r, t, z);
  valueChangedBasic(TRUE);
}

SbBool PoSFPolarGrid2D::readGeometry(SoInput* in, PbPolarGrid2D& mesh)
{
  return readAxesGrid2D(in, "PoSFPolarGrid2D", 'r', 't', mesh);
}

void PoSFPolarGrid2D::writeGeometry(SoOutput* out, const PbPolarGrid2D& mesh)
{
  int numR = 0, numT = 0;
  const float *r = nullptr, *t = nullptr, *z = nullptr;
  mesh.getGeometry(numR, numT, r, t, z);
  PiMeshFileWriter::countLine(out, {numR, numT}, true, "   # num_r, num_t");
  PiMeshFileWriter::commentLine(out, "# r coordinates of mesh nodes");
  PiMeshFileWriter::floatList(out, numR, r);
  PiMeshFileWriter::commentLine(out, "# t coordinates of mesh nodes");
  PiMeshFileWriter::floatList(out, numT, t);
  PiMeshFileWriter::dimensionFlag(out, z, numR * numT, "# z coordinates of mesh nodes");
}
