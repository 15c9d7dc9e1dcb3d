#ifndef TESSARO_POPARALCARTESIANGRID2D_H
#define TESSARO_POPARALCARTESIANGRID2D_H

#include <Tessaro/meshfields/PoSFParalCartesianGrid2D.h>
#include <Tessaro/properties/PoMeshProperty.h>

/// Mesh property node of a PbParalCartesianGrid2D: every traversal puts the mesh of its field `mesh` into
/// PoMeshElement as a 2D mesh.
class PoParalCartesianGrid2D : public PoMeshProperty {
  typedef PoMeshProperty inherited;
  PO_NODE_HEADER(PoParalCartesianGrid2D);

public:
  static void initClass();
  PoParalCartesianGrid2D();

  /// The node's mesh; empty and in copy mode by default.
  PoSFParalCartesianGrid2D mesh;

  virtual void doAction(SoAction* action);
  virtual const PbMesh* getMesh() const;

protected:
  virtual ~PoParalCartesianGrid2D();
  virtual const PoSFMesh* getSFieldMesh() const;
};

#endif
