#ifndef TESSARO_POTETRAHEDRONMESH3D_H
#define TESSARO_POTETRAHEDRONMESH3D_H

#include <Tessaro/meshfields/PoSFTetrahedronMesh3D.h>
#include <Tessaro/properties/PoMeshProperty.h>

/// Mesh property node of a PbTetrahedronMesh3D: every traversal puts the mesh of its field `mesh` into
/// PoMeshElement as a 3D mesh.
class PoTetrahedronMesh3D : public PoMeshProperty {
  typedef PoMeshProperty inherited;
  PO_NODE_HEADER(PoTetrahedronMesh3D);

public:
  static void initClass();
  PoTetrahedronMesh3D();

  /// The node's mesh; empty and in copy mode by default.
  PoSFTetrahedronMesh3D mesh;

  virtual void doAction(SoAction* action);
  virtual const PbMesh* getMesh() const;

protected:
  virtual ~PoTetrahedronMesh3D();
  virtual const PoSFMesh* getSFieldMesh() const;
};

#endif
