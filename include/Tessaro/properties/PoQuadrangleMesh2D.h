#ifndef TESSARO_POQUADRANGLEMESH2D_H
#define TESSARO_POQUADRANGLEMESH2D_H

#include <Tessaro/meshfields/PoSFQuadrangleMesh2D.h>
#include <Tessaro/properties/PoMeshProperty.h>

/// Mesh property node of a PbQuadrangleMesh2D: every traversal puts the mesh of its field `mesh` into
/// PoMeshElement as a 2D mesh.
class PoQuadrangleMesh2D : public PoMeshProperty {
  typedef PoMeshProperty inherited;
  PO_NODE_HEADER(PoQuadrangleMesh2D);

public:
  static void initClass();
  PoQuadrangleMesh2D();

  /// The node's mesh; empty and in copy mode by default.
  PoSFQuadrangleMesh2D mesh;

  virtual void doAction(SoAction* action);
  virtual const PbMesh* getMesh() const;

protected:
  virtual ~PoQuadrangleMesh2D();
  virtual const PoSFMesh* getSFieldMesh() const;
};

#endif
