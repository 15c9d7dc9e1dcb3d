/*
 * Stores a regular 3D grid as three node counts and two opposite corners, so the file holds nine
 * numbers however many nodes the grid has. Reader and writer must keep the same order: counts,
 * minimum corner, maximum corner.
 */
#include <Tessaro/meshfields/PoSFRegularCartesianGrid3D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

#include <vector>

PO_SFMESH_SOURCE(PoSFRegularCartesianGrid3D, PbRegularCartesianGrid3D, {TRUE});

void PoSFRegularCartesianGrid3D::setGeometry(int numX, int numY, int numZ, float xmin, float ymin, float zmin,
                                             float xmax, float ymax, float zmax)
{
  m_mesh.setGeometry(numX, numY, numZ, xmin, ymin, zmin, xmax, ymax, zmax);
  valueChangedBasic(TRUE);
}

SbBool PoSFRegularCartesianGrid3D::readGeometry(SoInput* in, PbRegularCartesianGrid3D& mesh)
{
  PiMeshFileReader reader(in, "PoSFRegularCartesianGrid3D");
  int numX = 0, numY = 0, numZ = 0, numNodes = 0;
  float xmin = 0.0f, ymin = 0.0f, zmin = 0.0f, xmax = 0.0f, ymax = 0.0f, zmax = 0.0f;
  // A short file can ask for a huge grid, so the node total is checked against the limit before
  // any coordinate is read. Counts 10, 20 and 30 give 6000 nodes to compare. The first failing
  // step ends the chain.
  if (!reader.readCount(numX, "num_x") || !reader.readCount(numY, "num_y") || !reader.readCount(numZ, "num_z") ||
      !reader.product(numNodes, "num_x * num_y * num_z", numX, numY, numZ) ||
      !reader.generatedNodes(numNodes, PoSFMesh::getMaxGeneratedNodes(), "num_x * num_y * num_z") ||
      !reader.readCoordinate(xmin, "x_min") || !reader.readCoordinate(ymin, "y_min") ||
      !reader.readCoordinate(zmin, "z_min") || !reader.readCoordinate(xmax, "x_max") ||
      !reader.readCoordinate(ymax, "y_max") || !reader.readCoordinate(zmax, "z_max"))
    return FALSE;
  // Reached only when all nine values were read, so a failed read leaves the mesh unchanged.
  mesh.setGeometry(numX, numY, numZ, xmin, ymin, zmin, xmax, ymax, zmax);
  return TRUE;
}

void PoSFRegularCartesianGrid3D::writeGeometry(SoOutput* out, const PbRegularCartesianGrid3D& mesh)
{
  int numX = 0, numY = 0, numZ = 0;
  float xmin = 0.0f, ymin = 0.0f, zmin = 0.0f, xmax = 0.0f, ymax = 0.0f, zmax = 0.0f;
  mesh.getGeometry(numX, numY, numZ, xmin, ymin, zmin, xmax, ymax, zmax);
  // The text after the numbers starts with #, as a file comment.
  PiMeshFileWriter::countLine(out, {numX, numY, numZ}, true, "   # num_x, num_y, num_z");
  PiMeshFileWriter::floatLine(out, {xmin, ymin, zmin}, true, "   # x_min, y_min, z_min");
  PiMeshFileWriter::floatLine(out, {xmax, ymax, zmax}, true, "   # x_max, y_max, z_max");
}
