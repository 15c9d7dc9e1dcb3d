#ifndef TESSARO_POMESH3D_H
#define TESSARO_POMESH3D_H

#include <Tessaro/meshnodes/PoMesh.h>

class PbMesh3D;

/// Base of the representations of 3D meshes (skin, level surface, cross section, cross contour,
/// skeleton, 3D vectors).
///
/// They draw the 3D mesh resolved at each rebuild: the kit's own 3D mesh (setMesh), otherwise the
/// current mesh of the traversal state when it is a 3D mesh. The effective colouring of PoMesh is
/// lowered to COLOR_INHERITED when that mesh has no values set at `valuesIndex`.
class PoMesh3D : public PoMesh {
  typedef PoMesh inherited;
  PO_KIT_HEADER(PoMesh3D);

public:
  static void initClass();

  /// As PoMesh::setMesh, for the 3D mesh the kit draws.
  void setMesh(PbMesh3D* mesh);
  /// The own 3D mesh; otherwise, during a rebuild decision, the 3D mesh of the state; else null.
  const PbMesh3D* getMesh() const;

  void basicObjectChange(PbBase* obj) override;

protected:
  PoMesh3D();
  ~PoMesh3D() override;

  void preRebuild() override;
  const PbMesh* getOwnMesh() const override;

  /// The 3D mesh resolved by the last preRebuild.
  const PbMesh3D* m_resolvedMesh3D = nullptr;

private:
  PbMesh3D* m_mesh3D = nullptr;
};

#endif
