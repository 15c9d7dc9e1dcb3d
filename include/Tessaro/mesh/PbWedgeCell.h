#ifndef TESSARO_PBWEDGECELL_H
#define TESSARO_PBWEDGECELL_H

#include <Tessaro/mesh/PbCell.h>

class PiMarchingCase;

/// Wedge (triangular prism) cell of indexed 3D meshes.
///
///        5              reference shape: 0 (0,0,0), 1 (1,0,0), 2 (0,1,0),
///        | \                             3 (0,0,1), 4 (1,0,1), 5 (0,1,1)
///        3 -- 4         edges  0:(0,1) 1:(1,2) 2:(2,0) 3:(3,4) 4:(4,5) 5:(5,3)
///        |2   |\              6:(0,3) 7:(1,4) 8:(2,5)
///        | \  |        facets 0:(0,1,2) 1:(3,5,4) 2:(0,2,5,3) 3:(1,4,5,2) 4:(0,3,4,1)
///        0 -- 1         (right-hand normals point into a cell of ordering 1)
///
/// Weights: the triangle's weights (1 - r - s, r, s) times (1 - t) below and t above. Point
/// location inverts them by Newton's method, finds no point in a flat cell, and also requires
/// 1 - r - s within the bounds.
/// The class also owns the 64-entry marching-case table of its shape.
class PbWedgeCell : public PbCell {
public:
  explicit PbWedgeCell(const PbMesh* owner);

  int set(int cellIndex, const float* x, const float* y, const float* z, int node0, int node1, int node2, int node3,
          int node4, int node5);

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

  /// Derivatives of the six weights: d/dr for each node, then d/ds, then d/dt (18 floats).
  void getDerivs(const SbVec3f& pcoord, float* derivs) const;

  /// Marching case by id (bit k: local node k on the chosen side); null for an id >= 64.
  static PiMarchingCase* getMCcase(unsigned char caseId);

  static const int c_edgeNodes[9][2];

private:
  static PiMarchingCase* addMC(PiMarchingCase* entry);
  static PiMarchingCase* addMCBoth(PiMarchingCase* entry);
  static int init();

  static PiMarchingCase* c_MarchingLookup[64];
  static int c_count;
  static int c_isInit;
};

#endif
