#ifndef TESSARO_PICELLOCTREE_H
#define TESSARO_PICELLOCTREE_H

#include <Inventor/SbBox3f.h>
#include <Inventor/SbVec3f.h>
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
  struct IntBox {
    short min[3];
    short max[3];
  };
  struct Node {
    std::vector<int> cells;
    int isLeaf = 1;
    IntBox box{};  ///< integer box of the node, set when its level is activated
  };

  int toInt(float p, int axis) const;
  IntBox cellBox(const SbBox3f& box) const;
  int deepestNodeIndex(int ix, int iy, int iz) const;
  void activateLevel();
  void activateUpTo(int level);
  void sendDown(int cell, const IntBox& box, int node, int level, int toLevel);
  void insert(int cell, const IntBox& box, int node, int level);
  /// insert() into a node whose box (low corner `nodeMin`) is known to meet the cell's.
  void insertMeeting(int cell, const IntBox& box, int node, int level, const int* nodeMin);
  void split(int node, int level);

  const PbMesh* m_mesh;
  std::vector<Node> m_nodes;       ///< nodes of the activated levels, by node index
  int m_depth;
  int m_level;                     ///< deepest activated level; -1 before the first update
  int m_bitsPerLevel;
  int m_threshold;                 ///< a leaf above the deepest level splits at this many cells
  int m_unit;
  SbBox3f m_box;                   ///< mesh box enlarged by one percent; empty when no cells
  float m_scale[3];
  float m_offset[3];
  std::vector<IntBox> m_cellBoxes; ///< integer box of every inserted cell, by cell index
  std::vector<float> m_cellExtents; ///< box of every inserted cell, six floats per cell index
};

#endif
