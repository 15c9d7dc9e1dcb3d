#ifndef TESSARO_POREGULARCARTESIANGRID2D_H
#define TESSARO_POREGULARCARTESIANGRID2D_H

#include <Tessaro/meshfields/PoSFRegularCartesianGrid2D.h>
#include <Tessaro/properties/PoMeshProperty.h>

/// Mesh property node of a PbRegularCartesianGrid2D: every traversal puts the mesh of its field `mesh` into
/// PoMeshElement as a 2D mesh.
class PoRegularCartesianGrid2D : public PoMeshProperty {
  typedef PoMeshProperty inherited;
  PO_NODE_HEADER(PoRegularCartesianGrid2D);

public:
  static void initClass();
  PoRegularCartesianGrid2D();

  /// The node's mesh; empty and in copy mode by default.
  PoSFRegularCartesianGrid2D mesh;

  virtual void doAction(SoAction* action);
  virtual const PbMesh* getMesh() const;

protected:
  virtual ~PoRegularCartesianGrid2D();
  virtual const PoSFMesh* getSFieldMesh() const;
};

#endif
