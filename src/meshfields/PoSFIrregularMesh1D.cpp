/*
 * Holds a 1D mesh given by a list of x coordinates, stored as a count and the list.
 */
#include <Tessaro/meshfields/PoSFIrregularMesh1D.h>

#include "PiMeshFileReader.h"
#include "PiMeshFileWriter.h"

#include <vector>

PO_SFMESH_SOURCE(PoSFIrregularMesh1D, PbIrregularMesh1D, {});

void PoSFIrregularMesh1D::setGeometry(int numNodes, const float* x)
{
  m_mesh.setGeometry(numNodes, x);
  valueChangedBasic(TRUE);
}

SbBool PoSFIrregularMesh1D::readGeometry(SoInput* in, PbIrregularMesh1D& mesh)
{
  PiMeshFileReader reader(in, "PoSFIrregularMesh1D");
  int numNodes = 0;
  std::vector<float> x;
  // The count has to be read first, as it is the length of the list; a failure in either leaves
  // `mesh` untouched.
  if (!reader.readCount(numNodes, "size") || !reader.readFloats(numNodes, x, "x coordinates"))
    return FALSE;
  mesh.setGeometry(numNodes, x.data());
  return TRUE;
}

void PoSFIrregularMesh1D::writeGeometry(SoOutput* out, const PbIrregularMesh1D& mesh)
{
  int numNodes = 0;
  const float* x = nullptr;
  mesh.getGeometry(numNodes, x);
  // With `spaced`, text gets one more blank between the count and the comment.
  PiMeshFileWriter::countLine(out, {numNodes}, true, "   # size");
  PiMeshFileWriter::commentLine(out, "# x coordinates of mesh nodes");
  PiMeshFileWriter::floatList(out, numNodes, x);
}
