#ifndef TESSARO_PIMESHSKIN_H
#define TESSARO_PIMESHSKIN_H

#include <vector>

class PbArrayOfInt;

/// Skin collector for the cells that a cell filter accepts.
///
/// The skin representation feeds it every facet (3 or 4 nodes) of every accepted cell; a face given
/// a second time, in any node order, is shared by two accepted cells and leaves the collector. What
/// remains is read as the index list of a face set over the mesh nodes, faces in the order of their
/// sorted node keys, each face's nodes in the order its cell gave them. A triangle never matches a
/// quadrangle. Face records are pooled and recycled from one `clear` to the next; faces are matched
/// in chains by their smallest node, and the survivors are sorted by key when they are read.
class PiMeshSkin {
public:
  /// Empty collector; the argument is not used.
  explicit PiMeshSkin(int numCells = 0);
  virtual ~PiMeshSkin();
  PiMeshSkin(const PiMeshSkin&) = delete;
  PiMeshSkin& operator=(const PiMeshSkin&) = delete;

  /// Empties the collector and readies records for a mesh of `numCells` cells.
  void clear(int numCells);
  /// Adds the face of cell `cellIndex` given by 3 or 4 node indices; removes it instead when the
  /// same face is already there. Other node counts are ignored.
  void addFace(int cellIndex, PbArrayOfInt& nodes);
  /// Appends each remaining face's nodes followed by -1.
  void getFaceNodes(std::vector<int>& faceNodes) const;
  /// The same, and appends per face `cellValues[cell of the face]` to `faceValues`.
  void getFaceNodesAndCellData(const float* cellValues, std::vector<int>& faceNodes,
                               std::vector<float>& faceValues) const;

private:
  struct Faces;

  int m_poolSize;
  Faces* m_faces;
};

#endif
