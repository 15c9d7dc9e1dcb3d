#include <Tessaro/meshfields/PoSFParalCartesianGrid3D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

#include <vector>

PO_SFMESH_SOURCE(PoSFParalCartesianGrid3D, PbParalCartesianGrid3D, {TRUE});

void PoSFParalCartesianGrid3D::setGeometry(int numX, int numY, int numZ, const float* x, const float* y, const float* z)
{
  m_mesh.setGeometry(numX, numY, numZ, x, y, z);
  valueChangedBasic(TRUE);
}

SbBool PoSFParalCartesianGrid3D::readGeometry(SoInput* in, PbParalCartesianGrid3D& mesh)
{
  PiMeshFileReader reader(in, "PoSFParalCartesianGrid3D");
  int numX = 0, numY = 0, numZ = 0, numNodes = 0;
  std::vector<float> x, y, z;
  if (!reader.readCount(numX, "num_x") || !reader.readCount(numY, "num_y") || !reader.readCount(numZ, "num_z") ||
      !reader.product(numNodes, "num_x * num_y * num_z", numX, numY, numZ) ||
      !reader.readFloats(numX, x, "x coordinates", true) || !reader.readFloats(numY, y, "y coordinates", true) ||
      !reader.readFloats(numZ, z, "z coordinates", true))
    return FALSE;
  mesh.setGeometry(numX, numY, numZ, x.data(), y.data(), z.data());
  return TRUE;
}

void PoSFParalCartesianGrid3D::writeGeometry(SoOutput* out, const PbParalCartesianGrid3D& mesh)
{
  int numX = 0, numY = 0, numZ = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  mesh.getGeometry(numX, numY, numZ, x, y, z);
  PiMeshFileWriter::countLine(out, {numX, numY, numZ}, true, "   # num_x, num_y, num_z");
  PiMeshFileWriter::commentLine(out, "# x coordinates of mesh");
  PiMeshFileWriter::floatList(out, numX, x);
  PiMeshFileWriter::commentLine(out, "# y coordinates of mesh");
  PiMeshFileWriter::floatList(out, numY, y);
  PiMeshFileWriter::commentLine(out, "# z coordinates of mesh");
  PiMeshFileWriter::floatList(out, numZ, z);
}
