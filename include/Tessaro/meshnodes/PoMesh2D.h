#ifndef TESSARO_POMESH2D_H
#define TESSARO_POMESH2D_H

#include <Tessaro/meshnodes/PoMesh.h>

#include <Inventor/fields/SoSFShort.h>

class PbMesh2D;
class SoCoordinate3;

/// Abstract base of the representations of 2D meshes (filled, lines, limit, sides, contouring,
/// 2D vectors).
///
/// They draw the 2D mesh resolved at each rebuild: the kit's own 2D mesh (setMesh), otherwise
/// the current mesh of the traversal state when it is a 2D mesh. The effective colouring of
/// PoMesh is lowered to COLOR_INHERITED when that mesh has no values set at `valuesIndex`.
class PoMesh2D : public PoMesh {
  typedef PoMesh inherited;
  PO_KIT_ABSTRACT_HEADER(PoMesh2D);

public:
  /// Values set used as the z coordinate of the nodes; -1 (default) keeps the mesh's own z.
  SoSFShort zValuesIndex;

  static void initClass();

  /// As PoMesh::setMesh, for the 2D mesh the kit draws.
  void setMesh(PbMesh2D* mesh);
  /// The own 2D mesh; otherwise, during a rebuild decision, the 2D mesh of the state; else null.
  const PbMesh2D* getMesh() const;

  void basicObjectChange(PbBase* obj) override;

  /// A new SoCoordinate3 (the current coordinates) holding the nodes of the 2D mesh resolved for
  /// the rebuild under way (out of a traversal: the own mesh), z from `z` (the mesh's own z when
  /// null). The kit keeps it until the next call or its own end.
  void makeSoCoordinate3(const float* z);

protected:
  PoMesh2D();
  ~PoMesh2D() override;

  void preRebuild() override;
  const PbMesh* getOwnMesh() const override;

  /// The z of the nodes for the builders: the values set at `zValuesIndex` when that index is
  /// not negative (none when the mesh has no such set bound per node: the surface is flat),
  /// otherwise the mesh's own z (null when flat).
  const float* getNodesZ(const PbMesh2D* mesh) const;

  /// The 2D mesh resolved by the last preRebuild.
  const PbMesh2D* m_resolvedMesh2D = nullptr;

private:
  PbMesh2D* m_mesh2D = nullptr;
  SoCoordinate3* m_madeCoordinate = nullptr;
};

#endif
