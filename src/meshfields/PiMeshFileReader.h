#ifndef TESSARO_PIMESHFILEREADER_H
#define TESSARO_PIMESHFILEREADER_H

// Checked reads of the mesh file form, shared by the mesh fields.
//
// A scene file is outside input: every count is checked before anything is sized by it, lists
// grow as their values arrive (so a count larger than the file cannot reserve memory the file
// does not hold) and node indices are checked against the node count. Coordinates and set values
// may be NaN or infinite, as the meshes hold them. Each failed check posts one SoReadError naming
// the field and the item, and returns FALSE; the caller then drops what it read.

#include <Inventor/SbString.h>
#include <Inventor/SbVec3f.h>

#include <vector>

class PbGrid2D;
class PbGrid3D;
class SoInput;

class PiMeshFileReader {
public:
  /// Largest node, cell or list count the reader accepts. Every product and sum of counts is
  /// formed in 64 bits and checked against it, so 8 indices per cell still fit an int.
  static constexpr int c_maxCount = 1 << 28;
  /// Largest product of the non-zero counts of a grid whose other count is 0.
  static constexpr int c_maxEmptyExtent = 1 << 16;
  /// Largest number of sets of one kind in a data-set block.
  static constexpr int c_maxSetCount = 1 << 20;

  PiMeshFileReader(SoInput* in, const char* fieldName);

  SoInput* input() const { return m_in; }
  SbBool isBinary() const;

  /// Posts "<field>: <text>" as a read error, followed by the note when one is set, and
  /// returns FALSE.
  SbBool fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
  /// A text added to every later failure (null for none): what the reader assumed, so that a
  /// file misread under that assumption says so.
  void setNote(const char* note) { m_note = note; }

  SbBool readInt(int& value, const char* item);
  /// A float, read as readFloat reads it.
  SbBool readCoordinate(float& value, const char* item);
  /// An int from 0 to c_maxCount.
  SbBool readCount(int& count, const char* item);
  /// The product of the counts (each at most c_maxCount), when the product of those that are
  /// not 0 is at most c_maxCount, or at most c_maxEmptyExtent when one count is 0.
  SbBool product(int& result, const char* item, int a, int b, int c = 1);
  /// Nodes the mesh will make although the file lists no value for each of them: at most
  /// `bound`, the field's PoSFMesh::getMaxGeneratedNodes() (the message names how to raise it).
  SbBool generatedNodes(int numNodes, int bound, const char* item);

  /// `count` floats (coordinates or the values of a set), each read as readFloat reads it.
  SbBool readFloats(int count, std::vector<float>& values, const char* item);
  SbBool readInts(int count, std::vector<int>& values, const char* item);
  /// `count` node indices, each in [0, numNodes). With `numCells` (the count of a cell types
  /// list read before), the comment that opens the indices must not come after the first one.
  SbBool readNodeIndices(int count, int numNodes, std::vector<int>& indices, const char* item, int numCells = -1);
  /// `numCells` cell sizes, each one of the `allowed` sizes (or at least 1 when `allowed` is
  /// null), and their sum, at most c_maxCount, in `total`.
  SbBool readCellSizes(int numCells, const int* allowed, int numAllowed, std::vector<int>& sizes, int& total);
  /// `count` vectors of a vectors set, each component read as readFloat reads it.
  SbBool readVectors(int count, std::vector<SbVec3f>& vectors, const char* item);
  SbBool readStrings(int count, std::vector<SbString>& strings, const char* item);
  SbBool readString(SbString& value, const char* item);

  /// The `#` comment that comes next, after white space, without its line break; FALSE, with
  /// nothing consumed but white space, when the next item is not a comment. Always FALSE in
  /// binary.
  SbBool readComment(SbString& comment);
  /// Reads the comment that comes next, if any: TRUE when it contains `text`.
  SbBool commentAhead(const char* text);
  /// The comment read as PoSFMesh.h describes readCommentString (which calls this).
  static SbString commentString(SoInput* in);

  /// The text of the comment that opens the cell indices of an unstructured mesh.
  static constexpr const char* c_cellIndicesComment = "cell's indices";

private:
  /// A float, NaN and the infinities included: in binary its four bytes as they stand; in text a
  /// decimal number, or one of the words nan, inf and infinity in any case, each with an optional
  /// sign (the writer writes nan, inf and -inf). A number past the float range is the infinity of
  /// its sign. On failure `refused` holds the token that was not a float (empty at the end of the
  /// input).
  SbBool readFloat(float& value, SbString& refused);
  /// What a failure message adds for a refused token: the token quoted and the words accepted.
  static SbString refusal(const SbString& token);

  SoInput* m_in;
  const char* m_fieldName;
  const char* m_note = nullptr;
};

/// The nodes of an unstructured mesh as read: count, x, y and, when present, z.
struct PiMeshFileNodes {
  int numNodes = 0;
  bool hasZ = false;
  std::vector<float> x, y, z;
};

/// Node count ("num nodes"), x and y lists, dimension flag, z list when the flag is not 0.
SbBool readNodes2D(PiMeshFileReader& reader, PiMeshFileNodes& nodes);
/// Node count, x, y and z lists.
SbBool readNodes3D(PiMeshFileReader& reader, PiMeshFileNodes& nodes);
/// The cells of an unstructured mesh as read: count, the size of each cell (meshes of mixed
/// cells only) and the node indices.
struct PiMeshFileCells {
  int numCells = 0;
  std::vector<int> sizes, indices;
};

/// Cell count ("num cells") and `nodesPerCell` node indices per cell.
SbBool readFixedCells(PiMeshFileReader& reader, int numNodes, int nodesPerCell, PiMeshFileCells& cells);
/// Cell count, the size of each cell (one of the `allowed` sizes, or at least 1 when `allowed`
/// is null) and the node indices of all cells.
SbBool readSizedCells(PiMeshFileReader& reader, int numNodes, const int* allowed, int numAllowed,
                      PiMeshFileCells& cells);

/// The grid form shared by the 2D grids: two counts, a list of each, the dimension flag and, when
/// it is not 0, a z per node; then the grid's setGeometry. The lists hold a coordinate per node
/// with `perNode`, else one per line of the grid. The axes are named by their letters in the
/// messages ("num_r", "t coordinates"). Without `perNode` and z, the grid makes its nodes from
/// the axes alone: at most `maxGeneratedNodes` of them.
SbBool readAxesGrid2D(SoInput* in, const char* fieldName, char first, char second, bool perNode, int maxGeneratedNodes,
                      PbGrid2D& mesh);
/// The same for the 3D grids, whose axes are x, y and z and which have no dimension flag.
SbBool readAxesGrid3D(SoInput* in, const char* fieldName, bool perNode, int maxGeneratedNodes, PbGrid3D& mesh);

#endif
