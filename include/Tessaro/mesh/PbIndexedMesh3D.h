#ifndef TESSARO_PBINDEXEDMESH3D_H
#define TESSARO_PBINDEXEDMESH3D_H

#include <Tessaro/mesh/PbMesh3D.h>
#include <Tessaro/mesh/PiMeshArray.h>

#include <vector>

class PbHexahedronCell;
class PbPyramidCell;
class PbTetrahedronCell;
class PbWedgeCell;

/// Volume mesh of tetrahedra (4 nodes), pyramids (5), wedges (6) and hexahedra (8), told apart
/// by their node count: a node count per cell and one flat array of node indices, each cell's
/// nodes in the order of its cell class.
///
/// The geometry is checked before it is taken: a negative count, a missing array, a cell of
/// another node count or a node index outside 0..numNodes-1 is reported through PoDebugError and
/// refused, and the mesh keeps its previous geometry (a constructor then builds an empty mesh).
/// An accepted geometry recomputes the bounding box, drops the owner lists, the cell starts, the
/// cached cell boxes and longest edge, the skin and the octree, and notifies
/// MESH_GEOMETRY_CHANGED; a new node count removes every data set, a new cell count the per-cell
/// values sets.
///
/// The owner lists and the start of each cell in the index array are built on first need.
/// Point location goes through the cell octree of `PbMesh3D`; a flat tetrahedron is never handed
/// out. The skin holds the boundary faces, each with the node order of its one cell: with the
/// usual node numbering of the cells the right-hand normal of a face points into the mesh.
///
/// Ownership follows the copy flag: copy mode copies the coordinates, indices and node counts
/// into arrays the mesh grows as needed and frees; pointer mode reads the caller's arrays.
/// Queries write the reusable cell objects and lazily built lists: one thread at a time (scratch
/// lists are per thread, see PoTessaro.h).
///
/// Derived: `PbHexahedronMesh3D`, `PbTetrahedronMesh3D`.
class PbIndexedMesh3D : public PbMesh3D {
public:
  /// Empty mesh.
  explicit PbIndexedMesh3D(int isDataDuplicate);
  PbIndexedMesh3D(int numNodes, const float* x, const float* y, const float* z, int numCells, const int* elemIndex,
                  const int* elemType, int isDataDuplicate);
  PbIndexedMesh3D(const PbIndexedMesh3D& other);
  PbIndexedMesh3D& operator=(const PbIndexedMesh3D& other);
  ~PbIndexedMesh3D() override;

  /// New geometry; `elemType` gives each cell's node count (4, 5, 6 or 8). On a hexahedron or
  /// tetrahedron mesh every count must be that of its cells.
  void setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells, const int* elemIndex,
                   const int* elemType);
  /// The stored counts and arrays (`elemType` is null for the hexahedron and tetrahedron meshes).
  void getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                   const int*& elemIndex, const int*& elemType) const;
  void getNodes(int& numNodes, const float*& x, const float*& y, const float*& z) const;

  /// (x, y, z) of the node; (0, 0, 0) out of range.
  SbVec3f getNodeCoord(int nodeIndex) const override;
  /// The cells that use the node, in increasing order; none for an index out of range.
  void getNodeOwnerCellsInd(int nodeIndex, PbArrayOfInt& cells) const override;
  /// The cell object of the cell's type set to the cell; null out of range or for a flat
  /// tetrahedron.
  const PbCell* getCell(int cellIndex) const override;
  /// The largest distance between the node pairs measured in each cell: all six edges of a
  /// tetrahedron, the base diagonals and apex edges of a pyramid, the face diagonals of a
  /// wedge, the body diagonals of a hexahedron. A bound on the cell size; cached until the
  /// next geometry; 0 for an empty mesh.
  float getLongestEdgeLength() const override;
  /// TRUE when the mesh has no node or no cell.
  int isEmpty() const override;
  void print(FILE* stream) const override;

  /// Fills the skin collector when needed: triangles in the 3-node table, quadrangles in the
  /// 4-node table; both iterations restart.
  void updateSkin() const override;
  /// Double dispatch of the skin of the cells a filter accepts, shared by the three indexed
  /// meshes.
  void meshSkinFilter(PoMeshSkin* rep, const PoCellFilter* filter) const override;
  void meshLevelSurfShapeIndices(PoMesh3D* rep, int orientation, const float* values) const override;
  void meshSkin(PoMeshSkin* rep) const override;
  void meshCrossSection(PoMeshCrossSection* rep) const override;
  void mesh3DVec(PoMesh3DVec* rep) const override;
  void meshCrossContour(PoMeshCrossContour* rep) const override;
  void meshSkeleton(PoMeshSkeleton* rep, const float* values, float* xs, float* ys, float* zs) const override;

protected:
  /// For the derived meshes: no geometry, cells of `cellSize` nodes each (the derived class hands
  /// out its own cell objects).
  PbIndexedMesh3D(int isDataDuplicate, int cellSize);

  /// Rebuilds the owner lists from the cells.
  virtual void updateOwnerCellsList() const;
  /// Frees the owner lists.
  virtual void deleteOwnerCellsList() const;

  void updateBoundingBox() override;
  void updateCellBoundingBox() const override;

  /// Checks and takes a geometry (`elemType` null for the derived meshes); false, with the mesh
  /// unchanged, when refused. `notify`: drop stale sets and notify, as `setGeometry` does.
  bool takeGeometry(const char* method, int numNodes, const float* x, const float* y, const float* z, int numCells,
                    const int* elemIndex, const int* elemType, int notify);
  /// Owner lists, built when absent: the owner cells of the node (none out of range).
  void ownerCells(int nodeIndex, const int*& cells, int& count) const;
  /// Node count of every cell in a derived mesh; 0 for the mixed mesh.
  int cellSize() const { return m_cellSize; }

  int allocNodes = 0;
  const float* xNodes = nullptr;
  const float* yNodes = nullptr;
  const float* zNodes = nullptr;
  int allocElemIndex = 0;
  const int* elemIndex = nullptr;
  int elemIndexSize = 0;
  int allocElem = 0;
  const int* elemType = nullptr;

private:
  void copyGeometry(const PbIndexedMesh3D& other);
  void releaseGeometry();
  void setCellStarts() const;
  void syncArrays();
  int nodeCountOf(int i) const { return m_cellSize ? m_cellSize : elemType[i]; }

  int m_cellSize = 0;
  // The arrays behind xNodes .. elemType, whose capacities are the alloc counts.
  PiMeshArray<float> m_x;
  PiMeshArray<float> m_y;
  PiMeshArray<float> m_z;
  PiMeshArray<int> m_index;
  PiMeshArray<int> m_type;
  mutable std::vector<int> m_elemStart;  ///< start of each cell in elemIndex, built on demand
  mutable std::vector<int> m_ownerStart; ///< owner lists: start of each node's list; empty: not built
  mutable std::vector<int> m_ownerCells; ///< owner lists, node after node
  mutable PbHexahedronCell* m_hexahedronCell = nullptr;
  mutable PbTetrahedronCell* m_tetrahedronCell = nullptr;
  mutable PbWedgeCell* m_wedgeCell = nullptr;
  mutable PbPyramidCell* m_pyramidCell = nullptr;
};

/// Always 0: meshes are not compared by value.
int operator==(const PbIndexedMesh3D& a, const PbIndexedMesh3D& b);

#endif
