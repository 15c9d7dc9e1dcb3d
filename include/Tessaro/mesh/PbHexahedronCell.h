#ifndef TESSARO_PBHEXAHEDRONCELL_H
#define TESSARO_PBHEXAHEDRONCELL_H

#include <Tessaro/mesh/PbCell.h>

class PiMarchingCase;

/// Hexahedron cell of hexahedron and indexed 3D meshes and of curvilinear 3D grids.
///
///          7 ------ 6        reference shape: the unit cube, node 0 at the origin,
///         /|       /|        0 (0,0,0) 1 (1,0,0) 2 (1,1,0) 3 (0,1,0)
///        4 ------ 5 |        4 (0,0,1) 5 (1,0,1) 6 (1,1,1) 7 (0,1,1)
///        | 3 -----|-2        edges  0:(0,1) 1:(1,2) 2:(2,3) 3:(3,0) 4:(4,5) 5:(5,6)
///        |/       |/                6:(6,7) 7:(7,4) 8:(0,4) 9:(1,5) 10:(2,6) 11:(3,7)
///        0 ------ 1          facets 0:(0,3,7,4) 1:(1,5,6,2) 2:(0,4,5,1)
///                                   3:(3,2,6,7) 4:(0,1,2,3) 5:(4,7,6,5)
///                            (right-hand normals point into a cell of ordering 1)
///
/// Interpolation is trilinear; point location inverts it by Newton's method (at most ten
/// iterations from the centre) and finds no point in a flat cell (coplanar nodes, also after
/// rounding). The class also owns the 256-entry marching-case table that
/// serves every hexahedral cell, including the voxels of the structured grids.
class PbHexahedronCell : public PbCell {
public:
  explicit PbHexahedronCell(const PbMesh* owner);

  int set(int cellIndex, const float* x, const float* y, const float* z, int node0, int node1, int node2, int node3,
          int node4, int node5, int node6, int node7);

  float getLongestEdgeLength() const override;
  float getVolume() const override;
  float getArea() const override { return 0.0f; }
  void getNodesIndexOfEdge(int edge, PbArrayOfInt& nodes) const override;
  void getNodesIndexOfFacet(int facet, PbArrayOfInt& nodes) const override;
  const int* getNodesLocalIndexOfEdge(int edge) const override;
  void getNodesLocalIndexOfEdge(int edge, PbArrayOfInt& nodes) const override;
  void getNodesLocalIndexOfFacet(int facet, PbArrayOfInt& nodes) const override;
  int locatePoint(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const override;
  void getWeight(const SbVec3f& pcoord, float* weights) const override;
  int getOrdering() const override;

  /// Derivatives of the eight weights: d/dr for each node, then d/ds, then d/dt (24 floats).
  void getDerivs(const SbVec3f& pcoord, float* derivs) const;

  /// Marching case by id (bit k: local node k on the chosen side).
  static PiMarchingCase* getMCcase(unsigned char caseId);

  static const int c_edgeNodes[12][2];
  /// Local nodes of the six facets (shared with PbVoxelCell).
  static const int c_facetNodes[6][4];

private:
  static PiMarchingCase* addMC(PiMarchingCase* entry);
  static PiMarchingCase* addMCBoth(PiMarchingCase* entry);
  static int init();

  static PiMarchingCase* c_MarchingLookup[256];
  static int c_count;
  static int c_isInit;
};

#endif
