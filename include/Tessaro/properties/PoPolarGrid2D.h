#ifndef TESSARO_POPOLARGRID2D_H
#define TESSARO_POPOLARGRID2D_H

#include <Tessaro/meshfields/PoSFPolarGrid2D.h>
#include <Tessaro/properties/PoMeshProperty.h>

/// Mesh property node of a PbPolarGrid2D: every traversal puts the mesh of its field `mesh` into
/// PoMeshElement as a 2D mesh.
class PoPolarGrid2D : public PoMeshProperty {
  typedef PoMeshProperty inherited;
  PO_NODE_HEADER(PoPolarGrid2D);

public:
  static void initClass();
  PoPolarGrid2D();

  /// The node's mesh; empty and in copy mode by default.
  PoSFPolarGrid2D mesh;

  virtual void doAction(SoAction* action);
  virtual const PbMesh* getMesh() const;

protected:
  virtual ~PoPolarGrid2D();
  virtual const PoSFMesh* getSFieldMesh() const;
};

#endif
