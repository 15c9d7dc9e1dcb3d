#ifndef TESSARO_POINDEXEDMESH3D_H
#define TESSARO_POINDEXEDMESH3D_H

#include <Tessaro/meshfields/PoSFIndexedMesh3D.h>
#include <Tessaro/properties/PoMeshProperty.h>

/// Mesh property node of a PbIndexedMesh3D: every traversal puts the mesh of its field `mesh` into
/// PoMeshElement as a 3D mesh.
class PoIndexedMesh3D : public PoMeshProperty {
  typedef PoMeshProperty inherited;
  PO_NODE_HEADER(PoIndexedMesh3D);

public:
  static void initClass();
  PoIndexedMesh3D();

  /// The node's mesh; empty and in copy mode by default.
  PoSFIndexedMesh3D mesh;

  virtual void doAction(SoAction* action);
  virtual const PbMesh* getMesh() const;

protected:
  virtual ~PoIndexedMesh3D();
  virtual const PoSFMesh* getSFieldMesh() const;
};

#endif
