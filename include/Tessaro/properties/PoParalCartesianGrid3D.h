#ifndef TESSARO_POPARALCARTESIANGRID3D_H
#define TESSARO_POPARALCARTESIANGRID3D_H

#include <Tessaro/meshfields/PoSFParalCartesianGrid3D.h>
#include <Tessaro/properties/PoMeshProperty.h>

/// Mesh property node of a PbParalCartesianGrid3D: every traversal puts the mesh of its field `mesh` into
/// PoMeshElement as a 3D mesh.
class PoParalCartesianGrid3D : public PoMeshProperty {
  typedef PoMeshProperty inherited;
  PO_NODE_HEADER(PoParalCartesianGrid3D);

public:
  static void initClass();
  PoParalCartesianGrid3D();

  /// The node's mesh; empty and in copy mode by default.
  PoSFParalCartesianGrid3D mesh;

  virtual void doAction(SoAction* action);
  virtual const PbMesh* getMesh() const;

protected:
  virtual ~PoParalCartesianGrid3D();
  virtual const PoSFMesh* getSFieldMesh() const;
};

#endif
