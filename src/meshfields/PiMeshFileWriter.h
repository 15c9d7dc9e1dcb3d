#ifndef TESSARO_PIMESHFILEWRITER_H
#define TESSARO_PIMESHFILEWRITER_H

// The line kinds of the mesh file form, shared by the mesh fields. In binary each writes only
// its numbers, strings and lists, one after another.

#include <initializer_list>

class PbGrid2D;
class PbGrid3D;
class SbString;
class SbVec3f;
class SoOutput;

class PiMeshFileWriter {
public:
  /// The lists of the file form, written as PoSFMesh.h describes its free functions (which call
  /// these): in text a full line of 30 ints, 15 floats, 5 vectors or 8 strings ends with a line
  /// break and the next starts with the indentation; nothing for a count of 0 or less. Text
  /// writes NaN and the infinities of float and vector lists as nan, inf and -inf.
  static void listOfInts(SoOutput* out, int count, const int* values);
  static void listOfFloats(SoOutput* out, int count, const float* values);
  static void listOfVectors(SoOutput* out, int count, const SbVec3f* vectors);
  static void listOfStrings(SoOutput* out, int count, const SbString* strings);
  /// A space in text; nothing in binary.
  static void space(SoOutput* out);
  /// A line break in text; nothing in binary.
  static void endLine(SoOutput* out);
  /// The text unchanged and a line break in text; nothing in binary.
  static void textLine(SoOutput* out, const char* text);

  /// The indentation of the current level (text only).
  static void indent(SoOutput* out);
  /// Indentation, the ints (each followed by a space when `spaced`), `comment`, line break.
  static void countLine(SoOutput* out, std::initializer_list<int> values, bool spaced, const char* comment);
  /// The same with floats.
  static void floatLine(SoOutput* out, std::initializer_list<float> values, bool spaced, const char* comment);
  /// Indentation, `comment`, line break.
  static void commentLine(SoOutput* out, const char* comment);
  /// Indentation and a list of floats (nothing at all for an empty list).
  static void floatList(SoOutput* out, int count, const float* values);
  /// Indentation and a list of ints (nothing at all for an empty list).
  static void intList(SoOutput* out, int count, const int* values);
  /// The dimension flag of a 2D mesh: 1 and "   # 3D mesh" followed by `zComment` and the z
  /// list when `z` is given, else 0 and "   # 2D mesh".
  static void dimensionFlag(SoOutput* out, const float* z, int count, const char* zComment);
};

/// Node count ("   # num nodes"), the x and y lists and the dimension flag with z.
void writeNodes2D(SoOutput* out, int numNodes, const float* x, const float* y, const float* z);
/// Node count and the x, y and z lists.
void writeNodes3D(SoOutput* out, int numNodes, const float* x, const float* y, const float* z);
/// Cell count ("   # num cells") and `nodesPerCell` indices per cell.
void writeFixedCells(SoOutput* out, int numCells, int nodesPerCell, const int* indices);
/// Cell count, the size of each cell ("# cell's type") and the indices of all cells.
void writeSizedCells(SoOutput* out, int numCells, const int* sizes, const int* indices);
/// The grid form read by readAxesGrid2D: counts ("   # num_x, num_y"), a list per axis, each
/// after "# x coordinates of <of>", and the dimension flag with z.
void writeAxesGrid2D(SoOutput* out, char first, char second, bool perNode, const char* of, const PbGrid2D& mesh);
/// The same for the 3D grids, with a z list in place of the dimension flag.
void writeAxesGrid3D(SoOutput* out, bool perNode, const char* of, const PbGrid3D& mesh);

#endif
