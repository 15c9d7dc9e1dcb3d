#ifndef TESSARO_PBCELL_H
#define TESSARO_PBCELL_H

#include <Tessaro/attributes/PbBase.h>
#include <Inventor/SbBox3f.h>
#include <Inventor/SbVec3f.h>
#include <cstdio>

class PbArrayOfInt;
class PbArrayOfFloat;
class PbMesh;
class SbPlane;

/// One cell of a mesh: its nodes (global indices and coordinates, in the cell type's local
/// order) and the index of the cell in its mesh.
///
/// A mesh owns one reusable cell object per cell type and sets it from its own arrays each
/// time a cell is asked for; the object describes that cell until the next getCell or point
/// location on the same mesh. A cell answers interpolation weights at local (parametric)
/// coordinates, point location (world point to local coordinates with an inside test widened
/// by a tolerance), measures and the node lists of its edges and facets.
///
/// Values and vectors handed to the getValue forms are always indexed by global node index.
/// A cell never notifies anybody; it uses PbBase only for construction and copy.
///
/// Concrete classes: PbTriangleCell, PbQuadrangleCell, PbPixelCell (2D);
/// PbTetrahedronCell, PbPyramidCell, PbWedgeCell, PbHexahedronCell, PbVoxelCell (3D).
class PbCell : public PbBase {
public:
  /// Most nodes of any cell type (hexahedron, voxel).
  enum { MAX_NODES = 8 };

  virtual ~PbCell();

  virtual float getLongestEdgeLength() const = 0;
  /// Box spanning the node coordinates.
  virtual SbBox3f getBoundingBox() const;
  /// Mean of the node coordinates.
  virtual SbVec3f getCenter() const;
  /// 0 for every 2D cell.
  virtual float getVolume() const = 0;
  /// 0 for every 3D cell.
  virtual float getArea() const = 0;

  /// Empties `nodes` and appends the two global node indices of the edge; an edge number out
  /// of range leaves `nodes` empty.
  virtual void getNodesIndexOfEdge(int edge, PbArrayOfInt& nodes) const = 0;
  /// Empties `nodes` and appends the global node indices of the facet in its local order; a
  /// facet number out of range leaves `nodes` empty.
  virtual void getNodesIndexOfFacet(int facet, PbArrayOfInt& nodes) const = 0;
  /// The pair of local node indices of the edge; null for an edge number out of range.
  virtual const int* getNodesLocalIndexOfEdge(int edge) const = 0;
  /// Empties `nodes` and appends the edge's two local node indices (none when out of range).
  virtual void getNodesLocalIndexOfEdge(int edge, PbArrayOfInt& nodes) const = 0;
  /// Empties `nodes` and appends the local node indices of the facet (none when out of range).
  virtual void getNodesLocalIndexOfFacet(int facet, PbArrayOfInt& nodes) const = 0;

  /// 1 when the point lies in the cell, each local bound widened from [0, 1] to
  /// [-tolerance, 1 + tolerance]; 0 otherwise. Writes the local coordinates to `pcoord`,
  /// except where a cell that is refused (flat) leaves it untouched.
  virtual int locatePoint(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const = 0;
  /// One interpolation weight per node, in local node order.
  virtual void getWeight(const SbVec3f& pcoord, float* weights) const = 0;

  /// Vector interpolated at the local coordinates.
  virtual SbVec3f getValue(const SbVec3f& pcoord, const SbVec3f* vectors) const;
  /// Value interpolated at the local coordinates.
  virtual float getValue(const SbVec3f& pcoord, const float* values) const;

  /// Readable dump of the cell.
  virtual void print(FILE* stream) const;

  /// 1 when the nodes follow the cell type's usual (right-handed) numbering, 0 when they are
  /// given mirrored; level-surface builders then use the complement marching case.
  virtual int getOrdering() const;

  /// Appends to `nodesOnPlane` the local index of each node lying exactly on the plane, and
  /// to `edges` (with the crossing's position t from the edge's first node in `edgeParams`)
  /// each edge whose ends lie strictly on opposite sides. The arrays are not emptied first.
  virtual void getEdgesCrossingPlane(SbPlane& plane, PbArrayOfInt& nodesOnPlane, PbArrayOfInt& edges,
                                     PbArrayOfFloat* edgeParams) const;

  int getNumNodes() const { return m_numNodes; }
  int getNumEdges() const { return m_numEdges; }
  int getNumFacets() const { return m_numFaces; }
  /// Index of the cell in its mesh; -1 while the cell was never set.
  int getIndex() const { return m_index; }
  int getNodeIndex(int i) const { return m_nodeIndex[i]; }
  SbVec3f getNodeCoord(int i) const { return m_nodeCoord[i]; }
  /// Empties `nodes` and appends the global node indices in local order.
  void getNodesIndex(PbArrayOfInt& nodes) const;

  /// Sum over the local nodes i of values[global index of i] * weights[i].
  float getValue(const float* weights, const float* values) const;
  /// Sum over the local nodes i of vectors[global index of i] * weights[i].
  SbVec3f getValue(const float* weights, const SbVec3f* vectors) const;

protected:
  PbCell();
  PbCell(const PbCell& other) = default;
  PbCell& operator=(const PbCell& other) = default;

  /// Sets counts, node indices -1, `m_index` -1 and the given reference node coordinates.
  void initShape(int numNodes, int numEdges, int numFaces, const float (*reference)[3]);

  /// Topology helpers shared by the concrete classes. `edges` holds local node pairs;
  /// `facetNodes` holds the local nodes of every facet one after another and `facetStart` the
  /// numFacets + 1 offsets into it. `global` selects global instead of local node indices.
  void edgeNodes(const int (*edges)[2], int numEdges, int edge, bool global, PbArrayOfInt& nodes) const;
  void facetNodes(const int* facetNodes, const int* facetStart, int numFacets, int facet, bool global,
                  PbArrayOfInt& nodes) const;
  float longestEdge(const int (*edges)[2], int numEdges) const;
  /// Sum of the weights times the node coordinates (the world point of local coordinates).
  SbVec3f weightedPoint(const float* weights) const;
  /// Takes the cell index and the `m_numNodes` global node indices, each node's coordinates
  /// read from the arrays at its index; a null `z` puts every node at z = 0.
  void setNodes(int cellIndex, const int* nodes, const float* x, const float* y, const float* z);

  int m_numFaces;
  int m_numEdges;
  int m_numNodes;
  int m_index;
  int m_nodeIndex[MAX_NODES];
  SbVec3f m_nodeCoord[MAX_NODES];
};

#endif
