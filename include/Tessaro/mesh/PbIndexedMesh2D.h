#ifndef TESSARO_PBINDEXEDMESH2D_H
#define TESSARO_PBINDEXEDMESH2D_H

#include <Tessaro/mesh/PbMesh2D.h>
#include <Tessaro/mesh/PiMeshArray.h>

#include <vector>

class PbQuadrangleCell;
class PbTriangleCell;

/// Surface mesh of polygons with any number of nodes: a node count per cell and one flat array
/// of node indices, each cell's nodes in boundary order.
///
/// Cells of 3 nodes are handed out as `PbTriangleCell`, cells of 4 nodes as `PbQuadrangleCell`.
/// Cells of other node counts belong to the mesh (owner lists, limits, cell boxes) but `getCell`
/// gives null for them, so point location never finds them. A triangle whose nodes have no area
/// in its projection plane is not handed out either.
///
/// The geometry is checked before it is taken: a negative count, a missing array, a cell of no
/// node or a node index outside 0..numNodes-1 is reported through PoDebugError and refused, and
/// the mesh keeps its previous geometry (a constructor then builds an empty mesh). Every accepted
/// geometry rebuilds the owner lists and the orientation flags, recomputes the bounding box,
/// drops the cached cell boxes and notifies MESH_GEOMETRY_CHANGED. A new node count removes every
/// data set, a new cell count the per-cell values sets (they would be read past their end).
///
/// Ownership follows the copy flag: copy mode copies the coordinates, indices and node counts
/// into arrays the mesh grows as needed and frees; pointer mode reads the caller's arrays.
/// Queries write the reusable cell objects: one thread at a time (scratch lists are per thread,
/// see PoTessaro.h).
///
/// Derived: `PbTriangleMesh2D`, `PbQuadrangleMesh2D`.
class PbIndexedMesh2D : public PbMesh2D {
public:
  /// Orientation flags: NO_ORIENTATION asks for none; any other value for one flag per cell, 1
  /// where the first three nodes of the cell turn counter-clockwise in the xy plane.
  enum ElemOrientation { NO_ORIENTATION = 0, COUNTER_CLOCKWISE = 1 };

  /// Empty mesh.
  explicit PbIndexedMesh2D(int isDataDuplicate);
  PbIndexedMesh2D(int numNodes, const float* x, const float* y, int numCells, const int* elemIndex, const int* elemType,
                  int isDataDuplicate);
  PbIndexedMesh2D(int numNodes, const float* x, const float* y, const float* z, int numCells, const int* elemIndex,
                  const int* elemType, int isDataDuplicate);
  PbIndexedMesh2D(const PbIndexedMesh2D& other);
  PbIndexedMesh2D& operator=(const PbIndexedMesh2D& other);
  ~PbIndexedMesh2D() override;

  /// New xy geometry; the mesh becomes flat (no z).
  void setGeometry(int numNodes, const float* x, const float* y, int numCells, const int* elemIndex,
                   const int* elemType);
  /// New geometry with one z per node (`z` null: flat).
  void setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells, const int* elemIndex,
                   const int* elemType);

  /// The stored counts and arrays (`elemType` is null for the triangle and quadrangle meshes).
  void getGeometry(int& numNodes, const float*& x, const float*& y, int& numCells, const int*& elemIndex,
                   const int*& elemType) const;
  void getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                   const int*& elemIndex, const int*& elemType) const;
  void getNodes(int& numNodes, const float*& x, const float*& y) const;
  void getNodes(int& numNodes, const float*& x, const float*& y, const float*& z) const;

  ElemOrientation getElemOrientation() const { return elemOrientation; }
  /// One flag per cell, or null when no orientation was ever asked for. Cells of fewer than
  /// three nodes have flag 0.
  const int* getOrientFlags() const { return orientFlags; }

  /// Stores the mode and, unless it is NO_ORIENTATION, recomputes the flags of every cell
  /// (NO_ORIENTATION leaves existing flags as they are).
  virtual void setElemOrientation(ElemOrientation mode);

  /// (x, y, z or 0) of the node.
  SbVec3f getNodeCoord(int nodeIndex) const override;
  /// The cells that use the node, in increasing order; none for an index out of range.
  void getNodeOwnerCellsInd(int nodeIndex, PbArrayOfInt& cells) const override;
  /// The triangle or quadrangle object set to the cell; null out of range, for a cell of another
  /// node count, or for a triangle of no area.
  const PbCell* getCell(int cellIndex) const override;
  /// Node coordinates with the z given (0 when `z` is null); `coords` is marked changed.
  void getNodesCoord(const float* z, SoMFVec3f& coords) const override;
  /// The closed boundary lines, appended to the two arrays (see `PiLimitEdgeSet`).
  void getLimitIndices(PbArrayOfInt& limitNodes, PbArrayOfInt& limitSizes) const override;
  /// TRUE when the mesh has no node or no cell.
  int isEmpty() const override;
  void print(FILE* stream) const override;
  /// Calls back the filled builder of this class.
  void meshLines(PoMeshLines* rep) const override;
  void meshFilled(PoMeshFilled* rep) const override;
  void mesh2DVec(PoMesh2DVec* rep) const override;
  /// Hands the mesh to the contouring engine's form for this class.
  void meshContouring(PiContouring* engine, const float* z) const override;

protected:
  /// For the derived meshes: the PbMesh2D part with its z, no geometry, and cells of
  /// `cellSize` nodes each (the derived class hands out its own cell objects).
  PbIndexedMesh2D(int numNodes, const float* z, int isDataDuplicate, int cellSize);

  /// Rebuilds the owner lists from the cells.
  virtual void updateOwnerCellsList();

  void updateBoundingBox() override;
  void updateCellBoundingBox() const override;
  /// The first cell, from cell 0 upward, that accepts the point; the excluded cells are not
  /// consulted.
  const PbCell* findContainingCellProtected(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                            PbArrayOfInt& excludedCells) const override;

  /// Checks and takes a geometry (`elemType` null for the derived meshes; z only when `withZ`);
  /// false, with the mesh unchanged, when refused. `notify`: drop stale sets and notify, as
  /// `setGeometry` does; the constructors do neither.
  bool takeGeometry(const char* method, int numNodes, const float* x, const float* y, int withZ, const float* z,
                    int numCells, const int* elemIndex, const int* elemType, int notify);
  /// Takes the nodes and the Delaunay triangles of those points, in an index array the mesh
  /// allocates itself and owns whatever its copy flag; false, mesh unchanged, when refused.
  bool takeScatteredPoints(const char* method, int numNodes, const float* x, const float* y);

  /// The node indices of cell `i` of a derived mesh (3 or 4 per cell).
  const int* row(int i) const { return m_rows[i]; }
  /// The row table of the derived meshes; null when it was never needed.
  const int* const* rowTable() const { return m_rows; }
  /// Node count of every cell in a derived mesh; 0 for the mixed mesh.
  int cellSize() const { return m_cellSize; }
  /// TRUE while the index array is one the mesh allocated whatever its copy flag.
  int ownsIndices() const { return m_index.owns(); }
  /// The node count of cell `i`.
  int nodeCountOf(int i) const { return m_cellSize ? m_cellSize : elemType[i]; }
  /// The list of the node's owner cells (`getNodeOwnerCellsInd` without the copy).
  void ownerCells(int nodeIndex, const int*& cells, int& count) const;

  ElemOrientation elemOrientation = NO_ORIENTATION;
  int* orientFlags = nullptr;
  int allocNodes = 0;
  const float* xNodes = nullptr;
  const float* yNodes = nullptr;
  int allocElemIndex = 0;
  const int* elemIndex = nullptr;
  int elemIndexSize = 0;
  int allocElem = 0;
  const int* elemType = nullptr;
  /// 1 while the triangles were computed from scattered points by the mesh itself.
  int m_isVoronoiGeometry = 0;

private:
  void copyGeometry(const PbIndexedMesh2D& other);
  void releaseGeometry();
  void rebuildRows();
  void setCellStarts() const;
  void finishGeometry(int notify);
  void takeNodes(int numNodes, const float* x, const float* y, std::vector<float>& roomX, std::vector<float>& roomY);
  void syncArrays();

  int m_cellSize = 0; ///< node count of every cell of a derived class
  // The arrays behind xNodes, yNodes, elemIndex and elemType, whose capacities are the alloc counts.
  PiMeshArray<float> m_x;
  PiMeshArray<float> m_y;
  PiMeshArray<int> m_index;
  PiMeshArray<int> m_type;
  int m_numOrientFlags = 0;
  const int** m_rows = nullptr;                           ///< row table of the derived meshes, allocElem rows
  mutable std::vector<int> m_cellStart;                   ///< start of each cell in elemIndex, built on demand
  std::vector<int> m_ownerStart = std::vector<int>(1, 0); ///< owner lists: start of each node's list
  std::vector<int> m_ownerCells;                          ///< owner lists, node after node
  mutable PbTriangleCell* m_triangleCell = nullptr;
  mutable PbQuadrangleCell* m_quadrangleCell = nullptr;
};

/// Always 0: meshes are not compared by value.
int operator==(const PbIndexedMesh2D& a, const PbIndexedMesh2D& b);

#endif
