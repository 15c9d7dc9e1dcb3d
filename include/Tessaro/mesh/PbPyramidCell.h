#ifndef TESSARO_PBPYRAMIDCELL_H
#define TESSARO_PBPYRAMIDCELL_H

#include <Tessaro/mesh/PbCell.h>

class PiMarchingCase;

/// Pyramid cell of indexed 3D meshes.
///
///            4          reference shape: 0 (0,0,0), 1 (1,0,0), 2 (1,1,0), 3 (0,1,0), 4 (0,0,1)
///          / |\         edges  0:(0,1) 1:(1,2) 2:(2,3) 3:(3,0) 4:(0,4) 5:(1,4) 6:(2,4) 7:(3,4)
///        3 --|--2       facets 0:(0,1,2,3) 1:(0,4,1) 2:(1,4,2) 3:(2,4,3) 4:(3,4,0)
///        |   |  |       (right-hand normals point into a cell of ordering 1)
///        0 ---- 1
///
/// Weights: the bilinear weights of the base scaled by (1 - t), and t for the apex. Point
/// location inverts them by Newton's method (at most ten iterations from (0.5, 0.5, 0.5)) and
/// finds no point in a flat cell.
/// The class also owns the 32-entry marching-case table of its shape.
class PbPyramidCell : public PbCell {
public:
  explicit PbPyramidCell(const PbMesh* owner);

  int set(int cellIndex, const float* x, const float* y, const float* z, int node0, int node1, int node2, int node3,
          int node4);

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

  /// Derivatives of the five weights: d/dr for each node, then d/ds, then d/dt (15 floats).
  void getDerivs(const SbVec3f& pcoord, float* derivs) const;

  /// Marching case by id (bit k: local node k on the chosen side); null for an id >= 32.
  static PiMarchingCase* getMCcase(unsigned char caseId);

  static const int c_edgeNodes[8][2];

private:
  static PiMarchingCase* addMC(PiMarchingCase* entry);
  static PiMarchingCase* addMCBoth(PiMarchingCase* entry);
  static int init();

  static PiMarchingCase* c_MarchingLookup[32];
  static int c_count;
  static int c_isInit;
};

#endif
