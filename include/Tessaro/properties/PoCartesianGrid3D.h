#ifndef TESSARO_POCARTESIANGRID3D_H
#define TESSARO_POCARTESIANGRID3D_H

#include <Tessaro/meshfields/PoSFCartesianGrid3D.h>
#include <Tessaro/properties/PoMeshProperty.h>

/// Mesh property node of a PbCartesianGrid3D: every traversal puts the mesh of its field `mesh` into
/// PoMeshElement as a 3D mesh.
class PoCartesianGrid3D : public PoMeshProperty {
  typedef PoMeshProperty inherited;
  PO_NODE_HEADER(PoCartesianGrid3D);

public:
  static void initClass();
  PoCartesianGrid3D();

  /// The node's mesh; empty and in copy mode by default.
  PoSFCartesianGrid3D mesh;

  virtual void doAction(SoAction* action);
  virtual const PbMesh* getMesh() const;

protected:
  virtual ~PoCartesianGrid3D();
  virtual const PoSFMesh* getSFieldMesh() const;
};

#endif
