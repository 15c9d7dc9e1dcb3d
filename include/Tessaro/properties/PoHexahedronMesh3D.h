#ifndef TESSARO_POHEXAHEDRONMESH3D_H
#define TESSARO_POHEXAHEDRONMESH3D_H

#include <Tessaro/meshfields/PoSFHexahedronMesh3D.h>
#include <Tessaro/properties/PoMeshProperty.h>

/// Mesh property node of a PbHexahedronMesh3D: every traversal puts the mesh of its field `mesh` into
/// PoMeshElement as a 3D mesh.
class PoHexahedronMesh3D : public PoMeshProperty {
  typedef PoMeshProperty inherited;
  PO_NODE_HEADER(PoHexahedronMesh3D);

public:
  static void initClass();
  PoHexahedronMesh3D();

  /// The node's mesh; empty and in copy mode by default.
  PoSFHexahedronMesh3D mesh;

  virtual void doAction(SoAction* action);
  virtual const PbMesh* getMesh() const;

protected:
  virtual ~PoHexahedronMesh3D();
  virtual const PoSFMesh* getSFieldMesh() const;
};

#endif
