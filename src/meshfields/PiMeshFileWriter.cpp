/*
 * Writes mesh geometry, and the number and string lists it is made of, with one sequence of calls
 * that serves both text and binary output. The functions for nodes, cells and axis grids build on
 * countLine, commentLine, floatList and intList, which add indentation and labels in text and
 * leave only the values in binary; the lists all pass through writeList, which breaks the lines.
 * Binary output has no separators or labels, so the order of the calls is itself the format, and a
 * reader has to ask for the same items in the same order.
 */
#include "PiMeshFileWriter.h"

#include <Tessaro/mesh/PbGrid2D.h>
#include <Tessaro/mesh/PbGrid3D.h>

#include <Inventor/SbString.h>
#include <Inventor/SbVec3f.h>
#include <Inventor/SoOutput.h>

#include <cmath>

namespace {

// Full lines of the text lists.
const int c_intsPerLine = 30;
const int c_floatsPerLine = 15;
// Counted in whole vectors: 5 of them put 15 numbers on a line, as many as a line of floats.
const int c_vectorsPerLine = 5;
const int c_stringsPerLine = 8;

// Writes `count` items, `perLine` to a text line, with `writeOne` writing an item and its
// trailing space(s).
template <class WriteOne>
void writeList(SoOutput* out, int count, int perLine, WriteOne writeOne)
{
  if (count <= 0)
    return;
  const SbBool binary = out->isBinary();
  for (int i = 0; i < count; ++i) {
    writeOne(i);
    if (binary)
      continue;
    // Indents only when items remain: 31 ints give a break and an indentation after i = 29, then
    // the last int, whose break comes after the loop.
    if ((i + 1) % perLine == 0) {
      out->write('\n');
      if (i + 1 < count)
        out->indent();
    }
  }
  // Closes a partly filled last line. When count is a multiple of perLine the loop has already
  // written the break, so 30 ints end with one line break, not two.
  if (!binary && count % perLine != 0)
    out->write('\n');
}

// A float of the form. Text writes the words the reader takes for NaN and the infinities, whatever
// the C library would print for them ("1.#INF"), a NaN with its sign; binary keeps the bits as
// they are.
void writeListFloat(SoOutput* out, SbBool binary, float value)
{
  // The sign of a NaN is taken with signbit, because every ordered comparison with a NaN is false;
  // value > 0.0f therefore only has to tell the two infinities apart.
  if (!binary && !std::isfinite(value))
    out->write(std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : value > 0.0f ? "inf" : "-inf");
  else
    out->write(value);
}

} // namespace

void PiMeshFileWriter::listOfInts(SoOutput* out, int count, const int* values)
{
  writeList(out, count, c_intsPerLine, [&](int i) {
    out->write(values[i]);
    space(out);
  });
}

void PiMeshFileWriter::listOfFloats(SoOutput* out, int count, const float* values)
{
  const SbBool binary = out->isBinary();
  writeList(out, count, c_floatsPerLine, [&](int i) {
    writeListFloat(out, binary, values[i]);
    space(out);
  });
}

void PiMeshFileWriter::listOfVectors(SoOutput* out, int count, const SbVec3f* vectors)
{
  const SbBool binary = out->isBinary();
  // The three components form one item, so a line break never falls inside a vector.
  writeList(out, count, c_vectorsPerLine, [&](int i) {
    for (int k = 0; k < 3; ++k) {
      writeListFloat(out, binary, vectors[i][k]);
      space(out);
    }
  });
}

void PiMeshFileWriter::listOfStrings(SoOutput* out, int count, const SbString* strings)
{
  writeList(out, count, c_stringsPerLine, [&](int i) {
    out->write(strings[i]);
    space(out);
  });
}

void PiMeshFileWriter::space(SoOutput* out)
{
  if (!out->isBinary())
    out->write(' ');
}

void PiMeshFileWriter::endLine(SoOutput* out)
{
  if (!out->isBinary())
    out->write('\n');
}

void PiMeshFileWriter::textLine(SoOutput* out, const char* text)
{
  if (out->isBinary())
    return;
  out->write(text);
  out->write('\n');
}

void PiMeshFileWriter::indent(SoOutput* out)
{
  if (!out->isBinary())
    out->indent();
}

// Several values need `spaced`, or 3 and 4 would run together as 34 in text. A single value can do
// without it when the comment starts with blanks.
void PiMeshFileWriter::countLine(SoOutput* out, std::initializer_list<int> values, bool spaced, const char* comment)
{
  indent(out);
  for (int value : values) {
    out->write(value);
    if (spaced)
      space(out);
  }
  textLine(out, comment);
}

void PiMeshFileWriter::floatLine(SoOutput* out, std::initializer_list<float> values, bool spaced, const char* comment)
{
  indent(out);
  const SbBool binary = out->isBinary();
  for (float value : values) {
    writeListFloat(out, binary, value);
    if (spaced)
      space(out);
  }
  textLine(out, comment);
}

void PiMeshFileWriter::commentLine(SoOutput* out, const char* comment)
{
  indent(out);
  textLine(out, comment);
}

void PiMeshFileWriter::floatList(SoOutput* out, int count, const float* values)
{
  // Tested here as well as in writeList, since the indentation would otherwise be written with no
  // list after it.
  if (count <= 0)
    return;
  indent(out);
  listOfFloats(out, count, values);
}

void PiMeshFileWriter::intList(SoOutput* out, int count, const int* values)
{
  if (count <= 0)
    return;
  indent(out);
  listOfInts(out, count, values);
}

// The z pointer alone decides the flag, whatever the count: with z given and a count of 0, the
// flag is 1 and zComment is written with no list after it.
void PiMeshFileWriter::dimensionFlag(SoOutput* out, const float* z, int count, const char* zComment)
{
  countLine(out, {z ? 1 : 0}, false, z ? "   # 3D mesh" : "   # 2D mesh");
  if (!z)
    return;
  commentLine(out, zComment);
  floatList(out, count, z);
}

namespace {

void writeNodesXY(SoOutput* out, int numNodes, const float* x, const float* y)
{
  PiMeshFileWriter::countLine(out, {numNodes}, false, "   # num nodes");
  PiMeshFileWriter::commentLine(out, "# x coordinates of mesh nodes");
  PiMeshFileWriter::floatList(out, numNodes, x);
  PiMeshFileWriter::commentLine(out, "# y coordinates of mesh nodes");
  PiMeshFileWriter::floatList(out, numNodes, y);
}

/// "# <axis> coordinates of <of>" and the list.
void writeAxis(SoOutput* out, char axis, const char* of, int count, const float* values)
{
  SbString comment;
  comment.sprintf("# %c coordinates of %s", axis, of);
  PiMeshFileWriter::commentLine(out, comment.getString());
  PiMeshFileWriter::floatList(out, count, values);
}

} // namespace

void writeNodes2D(SoOutput* out, int numNodes, const float* x, const float* y, const float* z)
{
  writeNodesXY(out, numNodes, x, y);
  PiMeshFileWriter::dimensionFlag(out, z, numNodes, "# z coordinates of mesh nodes");
}

void writeNodes3D(SoOutput* out, int numNodes, const float* x, const float* y, const float* z)
{
  writeNodesXY(out, numNodes, x, y);
  PiMeshFileWriter::commentLine(out, "# z coordinates of mesh nodes");
  PiMeshFileWriter::floatList(out, numNodes, z);
}

void writeFixedCells(SoOutput* out, int numCells, int nodesPerCell, const int* indices)
{
  PiMeshFileWriter::countLine(out, {numCells}, false, "   # num cells");
  // The words "cell's indices" must stay in step with PiMeshFileReader::c_cellIndicesComment, the
  // text the reader knows this comment by.
  PiMeshFileWriter::commentLine(out, "# cell's indices");
  PiMeshFileWriter::intList(out, nodesPerCell * numCells, indices);
}

void writeSizedCells(SoOutput* out, int numCells, const int* sizes, const int* indices)
{
  PiMeshFileWriter::countLine(out, {numCells}, false, "   # num cells");
  PiMeshFileWriter::commentLine(out, "# cell's type");
  PiMeshFileWriter::intList(out, numCells, sizes);
  // The file holds no count for the index list; its length follows from the sizes. Cells of 3, 4
  // and 3 nodes give 10 indices.
  int numIndices = 0;
  for (int c = 0; c < numCells && sizes; ++c)
    numIndices += sizes[c];
  PiMeshFileWriter::commentLine(out, "# cell's indices");
  PiMeshFileWriter::intList(out, numIndices, indices);
}

// `perNode` sets the length of the axis lists: a 3 by 4 grid writes 12 values for each axis with
// it, and 3 and 4 values without it. The z list has 12 in both cases.
void writeAxesGrid2D(SoOutput* out, char first, char second, bool perNode, const char* of, const PbGrid2D& mesh)
{
  int numFirst = 0, numSecond = 0;
  const float *firstAxis = nullptr, *secondAxis = nullptr, *z = nullptr;
  mesh.getGeometry(numFirst, numSecond, firstAxis, secondAxis, z);
  const int numNodes = numFirst * numSecond;
  SbString counts, zComment;
  counts.sprintf("   # num_%c, num_%c", first, second);
  zComment.sprintf("# z coordinates of %s", of);
  PiMeshFileWriter::countLine(out, {numFirst, numSecond}, true, counts.getString());
  writeAxis(out, first, of, perNode ? numNodes : numFirst, firstAxis);
  writeAxis(out, second, of, perNode ? numNodes : numSecond, secondAxis);
  PiMeshFileWriter::dimensionFlag(out, z, numNodes, zComment.getString());
}

void writeAxesGrid3D(SoOutput* out, bool perNode, const char* of, const PbGrid3D& mesh)
{
  int numX = 0, numY = 0, numZ = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  mesh.getGeometry(numX, numY, numZ, x, y, z);
  const int numNodes = numX * numY * numZ;
  PiMeshFileWriter::countLine(out, {numX, numY, numZ}, true, "   # num_x, num_y, num_z");
  // For a 2 by 3 by 4 grid each list has 24 values with `perNode`, else 2, 3 and 4.
  writeAxis(out, 'x', of, perNode ? numNodes : numX, x);
  writeAxis(out, 'y', of, perNode ? numNodes : numY, y);
  writeAxis(out, 'z', of, perNode ? numNodes : numZ, z);
}
