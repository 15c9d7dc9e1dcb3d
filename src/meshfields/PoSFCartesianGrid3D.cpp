#include <Tessaro/meshfields/PoSFCartesianGrid3D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

#include <vector>

PO_SFMESH_SOURCE(PoSFCartesianGrid3D, PbCartesianGrid3D, {TRUE});

void PoSFCartesianGrid3D::setGeometry(int numX, int numY, int numZ, const float* x, const float* y, const float* z)
{
  m_mesh.setGeometry(numX, numY, numZ, x, y, z);
  valueChangedBasic(TRUE);
}

SbBool PoSFCartesianGrid3D::readGeometry(SoInput* in, PbCartesianGrid3D& mesh)
{
  PiMeshFileReader reader(in, "PoSFCartesianGrid3D");
  int numX = 0, numY = 0, numZ = 0, numNodes = 0;
  std::vector<float> x, y, z;
  if (!reader.readCount(numX, "num_x") || !reader.readCount(numY, "num_y") || !reader.readCount(numZ, "num_z") ||
      !reader.product(numNodes, "num_x * num_y * num_z", numX, numY, numZ) ||
      !reader.readFloats(numNodes, x, "x coordinates", true) ||
      !reader.readFloats(numNodes, y, "y coordinates", true) || !reader.readFloats(numNodes, z, "z coordinates", true))
    return FALSE;
  mesh.setGeometry(numX, numY, numZ, x.data(), y.data(), z.data());
  return TRUE;
}

void PoSFCartesianGrid3D::writeGeometry(SoOutput* out, const PbCartesianGrid3D& mesh)
{
  int numX = 0, numY = 0, numZ = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  mesh.getGeometry(numX, numY, numZ, x, y, z);
  const int numNodes = numX * numY * numZ;
  PiMeshFileWriter::countLine(out, {numX, numY, numZ}, true, "   # num_x, num_y, num_z");
  PiMeshFileWriter::commentLine(out, "# x coordinates of mesh nodes");
  PiMeshFileWriter::floatList(out, numNodes, x);
  PiMeshFileWriter::commentLine(out, "# y coordinates of mesh nodes");
  PiMeshFileWriter::floatList(out, numNodes, y);
  PiMeshFileWriter::commentLine(out, "# z coordinates of mesh nodes");
  PiMeshFileWriter::floatList(out, numNodes, z);
}
