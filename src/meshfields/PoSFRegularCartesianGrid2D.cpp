/*
 * Stores a regular grid as node counts and two corners, with optional z per node, and reads and
 * writes those numbers in one fixed order. A flag in the file tells whether z values follow.
 */
#include <Tessaro/meshfields/PoSFRegularCartesianGrid2D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

#include <vector>

PO_SFMESH_SOURCE(PoSFRegularCartesianGrid2D, PbRegularCartesianGrid2D, {TRUE});

void PoSFRegularCartesianGrid2D::setGeometry(int numX, int numY, float xmin, float ymin, float xmax, float ymax,
                                             const float* z)
{
  m_mesh.setGeometry(numX, numY, xmin, ymin, xmax, ymax, z);
  valueChangedBasic(TRUE);
}

SbBool PoSFRegularCartesianGrid2D::readGeometry(SoInput* in, PbRegularCartesianGrid2D& mesh)
{
  PiMeshFileReader reader(in, "PoSFRegularCartesianGrid2D");
  int numX = 0, numY = 0, numNodes = 0, flag = 0;
  float xmin = 0.0f, ymin = 0.0f, xmax = 0.0f, ymax = 0.0f;
  std::vector<float> z;
  // The || chain reads in file order and stops at the first failure. The product comes first
  // because both later branches need it: counts 3 and 4 give 12 nodes, so a nonzero flag reads 12
  // z values, while flag 0 checks 12 against the node limit instead.
  if (!reader.readCount(numX, "num_x") || !reader.readCount(numY, "num_y") ||
      !reader.product(numNodes, "num_x * num_y", numX, numY) || !reader.readCoordinate(xmin, "x_min") ||
      !reader.readCoordinate(ymin, "y_min") || !reader.readCoordinate(xmax, "x_max") ||
      !reader.readCoordinate(ymax, "y_max") || !reader.readInt(flag, "dimension flag") ||
      (!flag && !reader.generatedNodes(numNodes, PoSFMesh::getMaxGeneratedNodes(), "num_x * num_y")) ||
      (flag && !reader.readFloats(numNodes, z, "z coordinates")))
    return FALSE;
  // The mesh is first touched here, so a failed read leaves it as it was.
  if (flag)
    mesh.setGeometry(numX, numY, xmin, ymin, xmax, ymax, z.data());
  else
    mesh.setGeometry(numX, numY, xmin, ymin, xmax, ymax);
  return TRUE;
}

void PoSFRegularCartesianGrid2D::writeGeometry(SoOutput* out, const PbRegularCartesianGrid2D& mesh)
{
  int numX = 0, numY = 0;
  float xmin = 0.0f, ymin = 0.0f, xmax = 0.0f, ymax = 0.0f;
  // Starts as null, which stands for a grid without z.
  const float* z = nullptr;
  mesh.getGeometry(numX, numY, xmin, ymin, xmax, ymax, z);
  PiMeshFileWriter::countLine(out, {numX, numY}, true, "   # num_x, num_y");
  PiMeshFileWriter::floatLine(out, {xmin, ymin}, true, "   # x_min, y_min");
  PiMeshFileWriter::floatLine(out, {xmax, ymax}, true, "   # x_max, y_max");
  PiMeshFileWriter::dimensionFlag(out, z, numX * numY, "# z coordinates of mesh");
}
