/*
 * Stores evenly described 1D nodes as a count and two end coordinates, and reads and writes just
 * those three numbers.
 */
#include <Tessaro/meshfields/PoSFRegularMesh1D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

PO_SFMESH_SOURCE(PoSFRegularMesh1D, PbRegularMesh1D, {});

void PoSFRegularMesh1D::setGeometry(int numNodes, float xmin, float xmax)
{
  m_mesh.setGeometry(numNodes, xmin, xmax);
  valueChangedBasic(TRUE);
}

SbBool PoSFRegularMesh1D::readGeometry(SoInput* in, PbRegularMesh1D& mesh)
{
  PiMeshFileReader reader(in, "PoSFRegularMesh1D");
  int numNodes = 0;
  float xmin = 0.0f, xmax = 0.0f;
  // The count is checked against the node limit before the ends are read, because nothing else in
  // the file bounds it. On failure the mesh is not touched.
  if (!reader.readCount(numNodes, "size") ||
      !reader.generatedNodes(numNodes, PoSFMesh::getMaxGeneratedNodes(), "size") ||
      !reader.readCoordinate(xmin, "xmin") || !reader.readCoordinate(xmax, "xmax"))
    return FALSE;
  mesh.setGeometry(numNodes, xmin, xmax);
  return TRUE;
}

void PoSFRegularMesh1D::writeGeometry(SoOutput* out, const PbRegularMesh1D& mesh)
{
  int numNodes = 0;
  float xmin = 0.0f, xmax = 0.0f;
  mesh.getGeometry(numNodes, xmin, xmax);
  // Count first, then the ends, as readGeometry expects.
  PiMeshFileWriter::countLine(out, {numNodes}, true, "   # size");
  PiMeshFileWriter::floatLine(out, {xmin, xmax}, true, "# xmin and xmax coordinates of mesh nodes");
}
