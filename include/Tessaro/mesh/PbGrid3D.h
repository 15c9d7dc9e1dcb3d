#ifndef TESSARO_PBGRID3D_H
#define TESSARO_PBGRID3D_H

#include <Tessaro/mesh/PbMesh3D.h>

/// Abstract structured 3D grid: numX by numY by numZ nodes, topology by index arithmetic.
///
/// Node (i, j, k) has index (i*numY + j)*numZ + k (k varies fastest) and cell (i, j, k) index
/// (i*(numY - 1) + j)*(numZ - 1) + k. A grid with fewer than two nodes along an axis has no
/// cells. Node-indexed arrays (values sets bound per node, curvilinear coordinates) are in node
/// order.
///
/// Concrete classes: PbCartesianGrid3D (curvilinear, hexahedra), PbParalCartesianGrid3D
/// (rectilinear, voxels) and PbRegularCartesianGrid3D (uniform, voxels).
///
/// `setGeometry` refuses negative counts, a node count beyond the int range and missing
/// coordinate arrays for a grid that has nodes; the grid then stays as it was. A new node count
/// removes every data set and a new cell count the sets bound per cell. The skin, the octree,
/// the cell boxes and the longest edge are recomputed on demand after a change.
class PbGrid3D : public PbMesh3D {
public:
  ~PbGrid3D() override;

  using PbMesh3D::getNodeCoord;
  /// Coordinates of node (i, j, k); (0, 0, 0) outside the grid.
  virtual SbVec3f getNodeCoord(int i, int j, int k) const = 0;

  void getDim(int& numX, int& numY, int& numZ) const;
  /// (i, j, k) of node n; (-1, -1, -1) for an index outside the grid.
  void getNodeIndices(int n, int& i, int& j, int& k) const;
  /// (i, j, k) of cell c; (-1, -1, -1) for an index outside the grid.
  void getCellIndices(int c, int& i, int& j, int& k) const;

  /// The counts and the coordinate arrays in the class's own form (see the concrete classes).
  void getGeometry(int& numX, int& numY, int& numZ, const float*& x, const float*& y, const float*& z) const;
  /// New coordinates; notifies MESH_GEOMETRY_CHANGED.
  void setGeometry(int numX, int numY, int numZ, const float* x, const float* y, const float* z);

  /// The cells (i, j, k), (i-1, j, k), (i-1, j-1, k), (i, j-1, k), then the same four at k-1,
  /// that exist around node (i, j, k).
  void getNodeOwnerCellsInd(int nodeIndex, PbArrayOfInt& cells) const override;
  /// Up to 26 cells (i+di, j+dj, k+dk): di = -1, 0, 1, then dj = -1, 0, 1, then dk = 0, -1, 1.
  void getAdjacentCellsIndByNode(int cellIndex, PbArrayOfInt& cells) const override;
  /// The cells (i-1, j, k), (i+1, j, k), (i, j-1, k), (i, j+1, k), (i, j, k-1), (i, j, k+1) that exist.
  void getAdjacentCellsIndByFacet(int cellIndex, PbArrayOfInt& cells) const override;

  /// The skin of the cells `filter` accepts, built by PoMeshSkin::grid3DSkinFilter.
  void meshSkinFilter(PoMeshSkin* rep, const PoCellFilter* filter) const override;
  /// The level surface of the three grids, built by PoMesh3D::grid3DLevelSurfShapeIndices.
  void meshLevelSurfShapeIndices(PoMesh3D* rep, int orientation, const float* values) const override;
  /// The number of boundary quadrangles; 0 without cells.
  int evaluateSkinFacesNum() const override;

  void print(FILE* stream) const override;

protected:
  PbGrid3D(int numX, int numY, int numZ, int isDataDuplicate);
  PbGrid3D(const PbGrid3D& other);
  PbGrid3D& operator=(const PbGrid3D& other);

  /// Stores the coordinates in the class's own form; called before the counts change.
  virtual void setXYZGeometry(int numX, int numY, int numZ, const float* x, const float* y, const float* z) = 0;
  virtual void getXYZGeometry(const float*& x, const float*& y, const float*& z) const = 0;

  /// Sets the counts (and the node and cell counts that follow).
  void setDim(int numX, int numY, int numZ);
  /// Checks the counts of a new geometry; reports and returns 0 when they are refused.
  int checkCounts(const char* method, int numX, int numY, int numZ) const;
  /// Checks counts and arrays of a new geometry; reports and returns 0 when they are refused.
  int checkGeometry(const char* method, int numX, int numY, int numZ, const float* x, const float* y,
                    const float* z) const;
  /// Installs a checked geometry (see PbGrid2D::installGeometry).
  int installGeometry(const char* method, int numX, int numY, int numZ, const float* x, const float* y, const float* z,
                      int notify);
  /// With `notify`, the sets that no longer fit go; then counts, bounding box, every cache
  /// invalid; with `notify`, MESH_GEOMETRY_CHANGED.
  void finishGeometry(int numX, int numY, int numZ, int notify);

  /// Adds the boundary quadrangles to the skin collector, side by side (i = 0, i = numX - 1,
  /// j = 0, j = numY - 1, k = 0, k = numZ - 1), when the skin is not valid; then restarts the
  /// collector's quadrangle iteration.
  void addGridSkin() const;

  int nodeIndex(int i, int j, int k) const { return (i * m_numY + j) * m_numZ + k; }
  int cellIndex(int i, int j, int k) const { return (i * (m_numY - 1) + j) * (m_numZ - 1) + k; }
  bool hasCell(int i, int j, int k) const
  {
    return i >= 0 && i < m_numX - 1 && j >= 0 && j < m_numY - 1 && k >= 0 && k < m_numZ - 1;
  }

  int m_numX;
  int m_numY;
  int m_numZ;
};

#endif
