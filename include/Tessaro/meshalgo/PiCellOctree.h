#ifndef TESSARO_PICELLOCTREE_H
#define TESSARO_PICELLOCTREE_H

#include <Inventor/SbBox3f.h>
#include <Inventor/SbVec3f.h>
#include <cstddef>
#include <memory>
#include <vector>

class PbMesh;

/// Octree of the cells of a 3D mesh, for point location.
///
/// The cells are sorted, by the integer bounding boxes of the cells, into an octree of fixed
/// depth 6 over the mesh's bounding box (2^6 integer cells per axis at the deepest level). A
/// leaf above the deepest level holds fewer than 40 cells; a cell is listed in every leaf whose
/// box meets its integer box. The tree stores no pointers: node n has the children 8n + 1 to
/// 8n + 8 and the parent (n - 1)/8, and within a level a node's position is the Morton code
/// of its integer cell.
///
/// The mesh owns its octree, creates it at its first point location and calls update() when
/// its geometry has changed. Cells for which the mesh's getCell gives null (refused cells) are
/// left out. An axis along which the mesh has no extent maps every coordinate to 0.
class PiCellOctree {
public:
  /// Builds the octree of the mesh at once.
  explicit PiCellOctree(const PbMesh* mesh);
  ~PiCellOctree();
  PiCellOctree(const PiCellOctree&) = delete;
  PiCellOctree& operator=(const PiCellOctree&) = delete;

  /// Rebuilds the whole octree from the current geometry of the mesh.
  void update();

  /// For the mesh's point location: the cells of the leaf that holds the point, in leaf
  /// order, as [begin, end). False when the point lies outside the octree's box (the mesh's
  /// box enlarged by one percent) or in a region without cells. The range stays valid until
  /// the next update or the destruction of the octree.
  bool getCandidateCells(const SbVec3f& point, const int*& begin, const int*& end) const;

  /// For the mesh's point location: the bounding box of an inserted cell, as six floats (low
  /// corner, then high corner), so that a candidate far from the point is passed over before its
  /// cell is built. Valid until the next update.
  const float* getCellBox(int cell) const { return &m_cellExtents[6 * size_t(cell)]; }

protected:
  /// Frees every node with its cell list.
  void clear();

private:
  /// Grows the flat storage for `numCells` cells and `numEntries` list entries, keeping
  /// what is already allocated when it is large enough.
  void reserveStorage(size_t numCells, size_t numEntries);
  /// Maps the mesh box to the deepest level's integer coordinates and sets the octree's box
  /// (the mesh box enlarged by one percent); false, leaving both unset, for an empty box or one
  /// that is not finite.
  bool fitFrame(const SbBox3f& meshBox);

  const PbMesh* m_mesh;
  int m_depth;
  int m_threshold; ///< a leaf above the deepest level splits at this many cells
  SbBox3f m_box;   ///< mesh box enlarged by one percent; empty when no cells
  float m_scale[3];
  float m_offset[3];
  /// The cell lists of all nodes one after the other, in node index order: node n lists
  /// m_cells[m_first[n]] to m_cells[m_first[n + 1] - 1]. Empty when the box is empty.
  std::vector<size_t> m_first;
  std::unique_ptr<int[]> m_cells;
  size_t m_cellsCapacity = 0;
  std::unique_ptr<float[]> m_cellExtents; ///< box of every cell, six floats per cell index
  size_t m_extentsCapacity = 0;
};

#endif
