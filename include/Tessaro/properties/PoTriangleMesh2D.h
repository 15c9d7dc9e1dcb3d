#ifndef TESSARO_POTRIANGLEMESH2D_H
#define TESSARO_POTRIANGLEMESH2D_H

#include <Tessaro/meshfields/PoSFTriangleMesh2D.h>
#include <Tessaro/properties/PoMeshProperty.h>

/// Mesh property node of a PbTriangleMesh2D: every traversal puts the mesh of its field `mesh` into
/// PoMeshElement as a 2D mesh.
class PoTriangleMesh2D : public PoMeshProperty {
  typedef PoMeshProperty inherited;
  PO_NODE_HEADER(PoTriangleMesh2D);

public:
  static void initClass();
  PoTriangleMesh2D();

  /// The node's mesh; empty and in copy mode by default.
  PoSFTriangleMesh2D mesh;

  virtual void doAction(SoAction* action);
  virtual const PbMesh* getMesh() const;

protected:
  virtual ~PoTriangleMesh2D();
  virtual const PoSFMesh* getSFieldMesh() const;
};

#endif
