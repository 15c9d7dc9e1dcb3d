#ifndef TESSARO_PBCELLITERATOR_H
#define TESSARO_PBCELLITERATOR_H

class PbCell;
class PbMesh;

/// Walks the cells of a mesh in index order, handing out each through the mesh's `getCell`.
///
///     for (it.moveAtBegin(); *it; ++it) use(*it);
///
/// Index -1 marks the end. Cells the mesh refuses (getCell gives null, as for a flat cell) are
/// stepped over, so a null cell means the end. The cell handed out is the mesh's reusable cell object, valid until the
/// next `getCell` on that mesh. The iterator owns nothing and must not outlive the mesh.
class PbCellIterator {
public:
  PbCellIterator();
  explicit PbCellIterator(const PbMesh* mesh);
  PbCellIterator(const PbCellIterator& other) = default;
  PbCellIterator& operator=(const PbCellIterator& other) = default;
  virtual ~PbCellIterator();

  /// To the first cell (the end when there is none).
  virtual void moveAtBegin();
  /// To the end (index -1).
  virtual void moveAtEnd();
  /// The current cell, or null at the end or when the index names no cell.
  virtual const PbCell* operator*() const;
  /// To the next cell; an iterator at its end stays there.
  virtual PbCellIterator& operator++();

  /// Iterators compare by their current cell index (the end is -1).
  bool operator==(const PbCellIterator& other) const { return m_index == other.m_index; }
  bool operator!=(const PbCellIterator& other) const { return m_index != other.m_index; }

protected:
  /// The step made by `operator++`.
  virtual void moveForward();
  /// Sets an index past the last cell to -1.
  void clampToEnd();
  /// Whether the mesh gives a cell object for this index.
  int isVisitable(int cellIndex) const;

  const PbMesh* m_mesh;
  int m_index;
};

#endif
