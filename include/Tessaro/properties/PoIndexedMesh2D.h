#ifndef TESSARO_POINDEXEDMESH2D_H
#define TESSARO_POINDEXEDMESH2D_H

#include <Tessaro/meshfields/PoSFIndexedMesh2D.h>
#include <Tessaro/properties/PoMeshProperty.h>

/// Mesh property node of a PbIndexedMesh2D: every traversal puts the mesh of its field `mesh` into
/// PoMeshElement as a 2D mesh.
class PoIndexedMesh2D : public PoMeshProperty {
  typedef PoMeshProperty inherited;
  PO_NODE_HEADER(PoIndexedMesh2D);

public:
  static void initClass();
  PoIndexedMesh2D();

  /// The node's mesh; empty and in copy mode by default.
  PoSFIndexedMesh2D mesh;

  virtual void doAction(SoAction* action);
  virtual const PbMesh* getMesh() const;

protected:
  virtual ~PoIndexedMesh2D();
  virtual const PoSFMesh* getSFieldMesh() const;
};

#endif
