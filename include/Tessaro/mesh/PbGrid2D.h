#ifndef TESSARO_PBGRID2D_H
#define TESSARO_PBGRID2D_H

#include <Tessaro/mesh/PbMesh2D.h>

#include <vector>

/// Abstract structured 2D grid: numX by numY nodes, everything topological by index arithmetic.
///
/// Node (i, j) has index i*numY + j (j varies fastest) and cell (i, j) index i*(numY - 1) + j,
/// with the nodes (i, j), (i+1, j), (i+1, j+1), (i, j+1) in that order. A grid with fewer than
/// two nodes in a direction has no cells. Every node-indexed array (z, values sets bound per
/// node, the curvilinear x and y) is in node order.
///
/// The concrete classes store the positions in their own form: PbCartesianGrid2D (curvilinear),
/// PbParalCartesianGrid2D (rectilinear), PbRegularCartesianGrid2D (uniform) and PbPolarGrid2D.
///
/// `setGeometry` refuses negative counts, a node count beyond the int range and missing x or y
/// arrays for a grid that has nodes; the grid then stays as it was. A new node count removes
/// every data set and a new cell count the sets bound per cell, since those arrays would be read
/// past their end.
class PbGrid2D : public PbMesh2D {
public:
  ~PbGrid2D() override;

  using PbMesh2D::getNodeCoord;
  /// Coordinates of node (i, j), z 0 on a flat grid; (0, 0, 0) outside the grid.
  virtual SbVec3f getNodeCoord(int i, int j) const = 0;

  void getDim(int& numX, int& numY) const;
  /// (i, j) of node n; (-1, -1) for an index outside the grid.
  void getNodeIndices(int n, int& i, int& j) const;
  /// (i, j) of cell c; (-1, -1) for an index outside the grid.
  void getCellIndices(int c, int& i, int& j) const;

  /// The counts and the position arrays in the class's own form (see the concrete classes).
  void getGeometry(int& numX, int& numY, const float*& x, const float*& y) const;
  /// The same with the z coordinates (null on a flat grid).
  void getGeometry(int& numX, int& numY, const float*& x, const float*& y, const float*& z) const;

  /// New positions, flat; notifies MESH_GEOMETRY_CHANGED.
  void setGeometry(int numX, int numY, const float* x, const float* y);
  /// New positions with one z per node (none when z is null); notifies MESH_GEOMETRY_CHANGED.
  void setGeometry(int numX, int numY, const float* x, const float* y, const float* z);

  /// The cells (i, j), (i-1, j), (i-1, j-1), (i, j-1) of node (i, j) that exist.
  void getNodeOwnerCellsInd(int nodeIndex, PbArrayOfInt& cells) const override;
  /// The eight surrounding cells that exist, row by row from (i-1, j-1) to (i+1, j+1).
  void getAdjacentCellsIndByNode(int cellIndex, PbArrayOfInt& cells) const override;
  /// The cells (i-1, j), (i+1, j), (i, j-1), (i, j+1) that exist.
  void getAdjacentCellsIndByFacet(int cellIndex, PbArrayOfInt& cells) const override;
  /// One boundary loop from node (0, 0): up the first column, along the last row, down the last
  /// column, back along the first row; the first node is not repeated. No loop when the grid has
  /// no cells.
  void getLimitIndices(PbArrayOfInt& limitNodes, PbArrayOfInt& limitSizes) const override;

  void print(FILE* stream) const override;

protected:
  PbGrid2D(int numX, int numY, int isDataDuplicate);
  PbGrid2D(int numX, int numY, const float* z, int isDataDuplicate);
  PbGrid2D(const PbGrid2D& other);
  PbGrid2D& operator=(const PbGrid2D& other);

  /// Stores the positions in the class's own form; called before the counts change, so the
  /// current counts are the old ones.
  virtual void setXYGeometry(int numX, int numY, const float* x, const float* y) = 0;
  virtual void getXYGeometry(const float*& x, const float*& y) const = 0;

  /// Sets the counts (and the node and cell counts that follow from them).
  void setDim(int numX, int numY);
  /// Takes numX*numY z values (none when z is null) and rebuilds the z row table.
  void setZCoordMatrix(int numX, int numY, const float* z);

  /// Checks the counts of a new geometry; reports and returns 0 when they are refused.
  int checkCounts(const char* method, int numX, int numY) const;
  /// Checks counts and arrays of a new geometry; reports and returns 0 when they are refused.
  int checkGeometry(const char* method, int numX, int numY, const float* x, const float* y) const;
  /// Installs a checked geometry: positions, z, counts, bounding box, caches. `notify` also
  /// removes the sets that no longer fit and sends MESH_GEOMETRY_CHANGED (the constructors
  /// send nothing). Returns 0, leaving the grid empty, when memory runs out.
  int installGeometry(const char* method, int numX, int numY, const float* x, const float* y, const float* z,
                      int notify);
  /// The common end of every geometry change once the positions are stored: with `notify`, the
  /// sets that no longer fit go; then the counts, the bounding box and the cell-box cache; with
  /// `notify`, MESH_GEOMETRY_CHANGED.
  void finishGeometry(int numX, int numY, int notify);

  /// Boxes of the cells from their four nodes, i-major.
  void updateCellBoundingBox() const override;

  /// Outward normals of the sides, one per boundary node in the order of getLimitIndices, at
  /// most limitSizes[0] of them, for the axis-aligned grids; `xAscending`/`yAscending` give the
  /// direction of the axes.
  void axisAlignedSidesNormals(SbVec3f*& normals, const PbArrayOfInt& limitSizes, int xAscending, int yAscending) const;

  int m_numX;
  int m_numY;
  /// Row i points at z value i*numY; empty without z.
  std::vector<const float*> m_zRows;

private:
  void buildZRows();
};

#endif
