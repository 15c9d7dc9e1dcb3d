#ifndef TESSARO_PBTRIANGLEMESH2D_H
#define TESSARO_PBTRIANGLEMESH2D_H

#include <Tessaro/mesh/PbIndexedMesh2D.h>
#include <Tessaro/mesh/PbTriangleCell.h>

/// Surface mesh of triangles: three node indices per cell, reached through a row table (row i
/// points at the indices of triangle i).
///
/// The triangles are given, or computed by the mesh from scattered points (Delaunay
/// triangulation, `PiVoronoi2D`); the mesh then owns that index array whatever its copy flag,
/// and a copy gets its own duplicate of it. The triangles from scattered points are not
/// re-oriented: compare them as sorted index triples.
///
/// `getCell` hands out the mesh's triangle object even for a triangle of no area, whose
/// `locatePoint` then refuses every point. `getAdjacentCellAround` and `getOneLimit` walk the
/// triangles around a node, as the fault re-triangulation does; on a mesh where an edge has more
/// than two triangles they stop instead of turning forever.
class PbTriangleMesh2D : public PbIndexedMesh2D {
public:
  explicit PbTriangleMesh2D(int isDataDuplicate);
  PbTriangleMesh2D(int numNodes, const float* x, const float* y, int numCells, const int* triangleIndex,
                   int isDataDuplicate);
  PbTriangleMesh2D(int numNodes, const float* x, const float* y, const float* z, int numCells, const int* triangleIndex,
                   int isDataDuplicate);
  PbTriangleMesh2D(const PbTriangleMesh2D& other);
  PbTriangleMesh2D& operator=(const PbTriangleMesh2D& other);
  ~PbTriangleMesh2D() override;

  /// New triangles (three node indices each); the mesh becomes flat.
  void setGeometry(int numNodes, const float* x, const float* y, int numCells, const int* triangleIndex);
  /// New triangles with one z per node (`z` null: flat).
  void setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                   const int* triangleIndex);
  /// New nodes, flat, with the Delaunay triangles of their xy positions (none for fewer than three
  /// distinct points, collinear points or coordinates that are not finite).
  void setGeometry(int numNodes, const float* x, const float* y);

  using PbIndexedMesh2D::getGeometry;
  /// The flat index array (null when there is no row table).
  void getGeometry(int& numNodes, const float*& x, const float*& y, int& numCells, const int*& triangleIndex) const;
  /// The row table (null when there is none).
  void getGeometry(int& numNodes, const float*& x, const float*& y, int& numCells,
                   const int* const*& triangleIndex) const;
  void getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                   const int*& triangleIndex) const;
  void getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                   const int* const*& triangleIndex) const;

  /// Fills `limitNodes` with the closed limit through a boundary node, starting at that node; an
  /// interior node gives an empty list, a node of no cell leaves the list as it was.
  virtual void getOneLimit(int nodeIndex, PbArrayOfInt& limitNodes) const;
  /// `edge` holds two nodes (a, b) of an edge of the cell. Stores in `edge[1]` the cell's third
  /// node c and returns the other cell owning the edge (a, c), or -1 when (a, c) is on the
  /// boundary (or the arguments name no such edge). Repeated calls turn around node a.
  virtual int getAdjacentCellAround(int cellIndex, PbArrayOfInt& edge) const;

  /// Fault-node evaluation of the fault re-triangulation (`PbMesh2D::getFaultMesh`): sets
  /// `values[s][node]` for every set s below `numSets` by inverse squared distance weighting of the
  /// listed neighbours' values. A neighbour at the node's own position gives its values as they are.
  void evaluateFaultNode(int node, const PbArrayOfInt& neighbours, int numMeshPoints, int numSets,
                         float** values) const;
  /// The same weighting, each neighbour's value first extrapolated linearly to the node through
  /// the neighbour's triangle lying beyond it, when that triangle's nodes are all below
  /// `numMeshPoints` (the nodes whose values are known); otherwise the plain value is used.
  void evaluateFaultNodeWithDerivs(int node, const PbArrayOfInt& neighbours, int numMeshPoints, int numSets,
                                   float** values) const;

  /// The triangles using every given node, in the order of the first node's owners; none for an
  /// empty list.
  void getNodesOwnerCellsInd(const PbArrayOfInt& nodes, PbArrayOfInt& cells) const override;
  /// The triangle object set to the cell, null out of range.
  const PbCell* getCell(int cellIndex) const override;
  void print(FILE* stream) const override;
  /// Calls back the filled builder of this class.
  void meshLines(PoMeshLines* rep) const override;
  void meshFilled(PoMeshFilled* rep) const override;
  /// Hands the mesh to the contouring engine's form for this class.
  void meshContouring(PiContouring* engine, const float* z) const override;

private:
  mutable PbTriangleCell m_cell;
};

/// Always 0: meshes are not compared by value.
int operator==(const PbTriangleMesh2D& a, const PbTriangleMesh2D& b);

#endif
