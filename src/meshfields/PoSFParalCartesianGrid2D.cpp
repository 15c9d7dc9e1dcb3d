#include <Tessaro/meshfields/PoSFParalCartesianGrid2D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

#include <vector>

PO_SFMESH_SOURCE(PoSFParalCartesianGrid2D, PbParalCartesianGrid2D, {TRUE});

void PoSFParalCartesianGrid2D::setGeometry(int numX, int numY, const float* x, const float* y, const float* z)
{
  m_mesh.setGeometry(numX, numY, x, y, z);
  valueChangedBasic(TRUE);
}

SbBool PoSFParalCartesianGrid2D::readGeometry(SoInput* in, PbParalCartesianGrid2D& mesh)
{
  return readAxesGrid2D(in, "PoSFParalCartesianGrid2D", 'x', 'y', mesh);
}

void PoSFParalCartesianGrid2D::writeGeometry(SoOutput* out, const PbParalCartesianGrid2D& mesh)
{
  int numX = 0, numY = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  mesh.getGeometry(numX, numY, x, y, z);
  PiMeshFileWriter::countLine(out, {numX, numY}, true, "   # num_x, num_y");
  PiMeshFileWriter::commentLine(out, "# x coordinates of mesh");
  PiMeshFileWriter::floatList(out, numX, x);
  PiMeshFileWriter::commentLine(out, "# y coordinates of mesh");
  PiMeshFileWriter::floatList(out, numY, y);
  PiMeshFileWriter::dimensionFlag(out, z, numX * numY, "# z coordinates of mesh");
}
