#include "PiMeshFileWriter.h"

#include <Tessaro/meshfields/PoSFMesh.h>

#include <Inventor/SoOutput.h>

void PiMeshFileWriter::indent(SoOutput* out)
{
  if (!out->isBinary())
    out->indent();
}

void PiMeshFileWriter::countLine(SoOutput* out, std::initializer_list<int> values, bool spaced, const char* comment)
{
  indent(out);
  for (int value : values) {
    out->write(value);
    if (spaced)
      writeSpace(out);
  }
  writeComment(out, comment);
}

void PiMeshFileWriter::floatLine(SoOutput* out, std::initializer_list<float> values, bool spaced, const char* comment)
{
  indent(out);
  for (float value : values) {
    out->write(value);
    if (spaced)
      writeSpace(out);
  }
  writeComment(out, comment);
}

void PiMeshFileWriter::commentLine(SoOutput* out, const char* comment)
{
  indent(out);
  writeComment(out, comment);
}

void PiMeshFileWriter::floatList(SoOutput* out, int count, const float* values)
{
  if (count <= 0)
    return;
  indent(out);
  writeListOfFloats(out, count, values);
}

void PiMeshFileWriter::intList(SoOutput* out, int count, const int* values)
{
  if (count <= 0)
    return;
  indent(out);
  writeListOfInts(out, count, values);
}

void PiMeshFileWriter::dimensionFlag(SoOutput* out, const float* z, int count, const char* zComment)
{
  countLine(out, {z ? 1 : 0}, false, z ? "   # 3D mesh" : "   # 2D mesh");
  if (!z)
    return;
  commentLine(out, zComment);
  floatList(out, count, z);
}

void writeNodes2D(SoOutput* out, int numNodes, const float* x, const float* y, const float* z)
{
  PiMeshFileWriter::countLine(out, {numNodes}, false, "   # num nodes");
  PiMeshFileWriter::commentLine(out, "# x coordinates of mesh nodes");
  PiMeshFileWriter::floatList(out, numNodes, x);
  PiMeshFileWriter::commentLine(out, "# y coordinates of mesh nodes");
  PiMeshFileWriter::floatList(out, numNodes, y);
  PiMeshFileWriter::dimensionFlag(out, z, numNodes, "# z coordinates of mesh nodes");
}

void writeNodes3D(SoOutput* out, int numNodes, const float* x, const float* y, const float* z)
{
  PiMeshFileWriter::countLine(out, {numNodes}, false, "   # num nodes");
  PiMeshFileWriter::commentLine(out, "# x coordinates of mesh nodes");
  PiMeshFileWriter::floatList(out, numNodes, x);
  PiMeshFileWriter::commentLine(out, "# y coordinates of mesh nodes");
  PiMeshFileWriter::floatList(out, numNodes, y);
  PiMeshFileWriter::commentLine(out, "# z coordinates of mesh nodes");
  PiMeshFileWriter::floatList(out, numNodes, z);
}
