#ifndef TESSARO_POIRREGULARMESH1D_H
#define TESSARO_POIRREGULARMESH1D_H

#include <Tessaro/meshfields/PoSFIrregularMesh1D.h>
#include <Tessaro/properties/PoMeshProperty.h>

/// Mesh property node of a PbIrregularMesh1D: every traversal puts the mesh of its field `mesh` into
/// PoMeshElement as a 1D mesh.
class PoIrregularMesh1D : public PoMeshProperty {
  typedef PoMeshProperty inherited;
  PO_NODE_HEADER(PoIrregularMesh1D);

public:
  static void initClass();
  PoIrregularMesh1D();

  /// The node's mesh; empty and in copy mode by default.
  PoSFIrregularMesh1D mesh;

  virtual void doAction(SoAction* action);
  virtual const PbMesh* getMesh() const;

protected:
  virtual ~PoIrregularMesh1D();
  virtual const PoSFMesh* getSFieldMesh() const;
};

#endif
