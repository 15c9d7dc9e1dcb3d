#include <Tessaro/meshfields/PoSFCartesianGrid2D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

#include <vector>

PO_SFMESH_SOURCE(PoSFCartesianGrid2D, PbCartesianGrid2D, {TRUE});

void PoSFCartesianGrid2D::setGeometry(int numX, int numY, const float* x, const float* y, const float* z)
{
  m_mesh.setGeometry(numX, numY, x, y, z);
  valueChangedBasic(TRUE);
}

SbBool PoSFCartesianGrid2D::readGeometry(SoInput* in, PbCartesianGrid2D& mesh)
{
  PiMeshFileReader reader(in, "PoSFCartesianGrid2D");
  int numX = 0, numY = 0, numNodes = 0, flag = 0;
  std::vector<float> x, y, z;
  if (!reader.readCount(numX, "num_x") || !reader.readCount(numY, "num_y") ||
      !reader.product(numNodes, "num_x * num_y", numX, numY) ||
      !reader.readFloats(numNodes, x, "x coordinates", true) ||
      !reader.readFloats(numNodes, y, "y coordinates", true) || !reader.readInt(flag, "dimension flag") ||
      (flag && !reader.readFloats(numNodes, z, "z coordinates", true)))
    return FALSE;
  mesh.setGeometry(numX, numY, x.data(), y.data(), flag ? z.data() : nullptr);
  return TRUE;
}

void PoSFCartesianGrid2D::writeGeometry(SoOutput* out, const PbCartesianGrid2D& mesh)
{
  int numX = 0, numY = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  mesh.getGeometry(numX, numY, x, y, z);
  PiMeshFileWriter::countLine(out, {numX, numY}, true, "   # num_x, num_y");
  PiMeshFileWriter::commentLine(out, "# x coordinates of mesh nodes");
  PiMeshFileWriter::floatList(out, numX * numY, x);
  PiMeshFileWriter::commentLine(out, "# y coordinates of mesh nodes");
  PiMeshFileWriter::floatList(out, numX * numY, y);
  PiMeshFileWriter::dimensionFlag(out, z, numX * numY, "# z coordinates of mesh nodes");
}
