#ifndef TESSARO_PBTETRAHEDRONCELL_H
#define TESSARO_PBTETRAHEDRONCELL_H

#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PiMatrix3.h>

class PiMarchingCase;

/// Tetrahedron cell of tetrahedron and indexed 3D meshes.
///
///          3
///         /|\          reference shape: 0 (0,0,0), 1 (1,0,0), 2 (0,1,0), 3 (0,0,1)
///        / | \         edges  0:(0,1) 1:(1,2) 2:(2,0) 3:(0,3) 4:(1,3) 5:(2,3)
///       /  2  \        facets 0:(0,1,2) 1:(0,2,3) 2:(0,3,1) 3:(1,3,2)
///      / /   \ \       (right-hand normals point into a cell of ordering 1)
///      0 ------- 1
///
/// The inverse affine map is built once per setting, at the first location (a cell set for its
/// box or nodes alone never builds it), so that each location is one matrix product. A
/// tetrahedron that is flat, or flat to within the rounding of its coordinates (four coplanar
/// nodes of a tilted plane), is refused: `set` returns 0, the cell keeps the nodes of its
/// previous setting and every `locatePoint` answers 0, leaving `pcoord` untouched, until the
/// next successful `set`.
///
/// The class also owns the 16-entry marching-case table of its shape.
class PbTetrahedronCell : public PbCell {
public:
  explicit PbTetrahedronCell(const PbMesh* owner);

  int set(int cellIndex, const float* x, const float* y, const float* z, int node0, int node1, int node2, int node3);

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
  void print(FILE* stream) const override;
  int getOrdering() const override;

  /// Marching case by id (bit k: local node k on the chosen side); null for an id >= 16.
  static PiMarchingCase* getMCcase(unsigned char caseId);

  static const int c_edgeNodes[6][2];

private:
  static PiMarchingCase* addMC(PiMarchingCase* entry);
  static PiMarchingCase* addMCBoth(PiMarchingCase* entry);
  static int init();

  static PiMarchingCase* c_MarchingLookup[16];
  static int c_count;
  static int c_isInit;

  /// Inverts the edge matrix and sets the translation that takes `origin` (node 0) to 0.
  int invert(const SbVec3f& origin) const;

  /// World to local: pcoord = point * m_matrix + m_translation once inverted; until then the
  /// rows hold the edges from node 0, and the first location inverts them.
  mutable PiMatrix3 m_matrix;
  mutable SbVec3f m_translation;
  mutable int m_isValid;
  mutable int m_isInverted;
};

#endif
