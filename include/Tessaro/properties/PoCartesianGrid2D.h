#ifndef TESSARO_POCARTESIANGRID2D_H
#define TESSARO_POCARTESIANGRID2D_H

#include <Tessaro/meshfields/PoSFCartesianGrid2D.h>
#include <Tessaro/properties/PoMeshProperty.h>

/// Mesh property node of a PbCartesianGrid2D: every traversal puts the mesh of its field `mesh` into
/// PoMeshElement as a 2D mesh.
class PoCartesianGrid2D : public PoMeshProperty {
  typedef PoMeshProperty inherited;
  PO_NODE_HEADER(PoCartesianGrid2D);

public:
  static void initClass();
  PoCartesianGrid2D();

  /// The node's mesh; empty and in copy mode by default.
  PoSFCartesianGrid2D mesh;

  virtual void doAction(SoAction* action);
  virtual const PbMesh* getMesh() const;

protected:
  virtual ~PoCartesianGrid2D();
  virtual const PoSFMesh* getSFieldMesh() const;
};

#endif
