#ifndef TESSARO_POMESH3DVECCROSSSECTION_H
#define TESSARO_POMESH3DVECCROSSSECTION_H

#include <Tessaro/streamnodes/PoMesh3DVec.h>

#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFPlane.h>

/// The glyphs of PoMesh3DVec where the plane `plane` cuts a 3D mesh: at every node lying on the
/// plane (once for every cell examined that holds it) and at every point where the plane cuts a
/// mesh edge (once per edge), with the vector interpolated along the edge. `projectionType`
/// draws the vector, its component in the plane or its component along the plane's normal.
///
/// A values set colours a glyph by its value interpolated at the glyph's point, as the vector is.
/// Unlike PoMesh3DVec, a `bodyLengthFactor` of 0 or less still draws (reversed glyphs).
class PoMesh3DVecCrossSection : public PoMesh3DVec {
  typedef PoMesh3DVec inherited;
  PO_KIT_HEADER(PoMesh3DVecCrossSection);

public:
  enum ProjectionType { NO_PROJECTION = 0, PROJECTION_ON_PLANE = 1, PROJECTION_ON_NORMAL = 2 };

  /// The cutting plane, in mesh coordinates: normal (0, 0, 1), distance 0.
  SoSFPlane plane;
  /// Which part of each vector v the glyph draws, n being the plane's unit normal: NO_PROJECTION
  /// (default) v itself, PROJECTION_ON_PLANE its component in the plane v - (v.n) n,
  /// PROJECTION_ON_NORMAL its component along the normal (v.n) n.
  SoSFEnum projectionType;

  static void initClass();
  PoMesh3DVecCrossSection();

protected:
  RebuildEnd buildParts() override;
  ~PoMesh3DVecCrossSection() override;

  /// True when glyphs can be drawn; otherwise the parts are emptied.
  bool canDrawSection(const PbMesh3D* mesh);
  /// The vector as `projectionType` asks.
  SbVec3f project(const SbVec3f& vector) const;
  /// The glyphs at the plane's cuts of the cells.
  void drawCellCuts(const PbMesh3D* mesh);
};

/// The glyphs of PoMesh3DVecCrossSection on a square grid of points in the plane, `gridSpacing`
/// times the largest side of the mesh's bounding box apart (0.05), the vector interpolated in the
/// cell holding each point. A spacing of 0 or less draws as PoMesh3DVecCrossSection. A grid of
/// more than 4001 points a side is refused with a message.
class PoMesh3DVecGridCrossSection : public PoMesh3DVecCrossSection {
  typedef PoMesh3DVecCrossSection inherited;
  PO_KIT_HEADER(PoMesh3DVecGridCrossSection);

public:
  /// Grid step, fraction of the largest side of the mesh's bounding box; 0 or less: no grid; default 0.05.
  SoSFFloat gridSpacing;

  static void initClass();
  PoMesh3DVecGridCrossSection();

protected:
  RebuildEnd buildParts() override;
  ~PoMesh3DVecGridCrossSection() override;
};

#endif
