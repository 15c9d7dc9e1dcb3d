#ifndef TESSARO_POREGULARCARTESIANGRID3D_H
#define TESSARO_POREGULARCARTESIANGRID3D_H

#include <Tessaro/meshfields/PoSFRegularCartesianGrid3D.h>
#include <Tessaro/properties/PoMeshProperty.h>

/// Mesh property node of a PbRegularCartesianGrid3D: every traversal puts the mesh of its field `mesh` into
/// PoMeshElement as a 3D mesh.
class PoRegularCartesianGrid3D : public PoMeshProperty {
  typedef PoMeshProperty inherited;
  PO_NODE_HEADER(PoRegularCartesianGrid3D);

public:
  static void initClass();
  PoRegularCartesianGrid3D();

  /// The node's mesh; empty and in copy mode by default.
  PoSFRegularCartesianGrid3D mesh;

  virtual void doAction(SoAction* action);
  virtual const PbMesh* getMesh() const;

protected:
  virtual ~PoRegularCartesianGrid3D();
  virtual const PoSFMesh* getSFieldMesh() const;
};

#endif
