#ifndef TESSARO_POREGULARMESH1D_H
#define TESSARO_POREGULARMESH1D_H

#include <Tessaro/meshfields/PoSFRegularMesh1D.h>
#include <Tessaro/properties/PoMeshProperty.h>

/// Mesh property node of a PbRegularMesh1D: every traversal puts the mesh of its field `mesh` into
/// PoMeshElement as a 1D mesh.
class PoRegularMesh1D : public PoMeshProperty {
  typedef PoMeshProperty inherited;
  PO_NODE_HEADER(PoRegularMesh1D);

public:
  static void initClass();
  PoRegularMesh1D();

  /// The node's mesh; empty and in copy mode by default.
  PoSFRegularMesh1D mesh;

  virtual void doAction(SoAction* action);
  virtual const PbMesh* getMesh() const;

protected:
  virtual ~PoRegularMesh1D();
  virtual const PoSFMesh* getSFieldMesh() const;
};

#endif
