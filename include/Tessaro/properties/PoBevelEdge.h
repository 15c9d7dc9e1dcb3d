#ifndef TESSARO_POBEVELEDGE_H
#define TESSARO_POBEVELEDGE_H

#include <Tessaro/properties/PoNode.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>

/// Corner rounding of slice profiles: on/off, radius (a length, or a fraction of the geometry
/// being bevelled, see PiBevelLine) and the bevel angle in radians.
///
/// Its doAction copies the fields into PoBevelEdgeElement. When `radius` or `bevelAngle` is
/// ignored the node sets nothing, so all the settings above it stay in effect; an ignored `on`
/// or `radiusFlag` keeps only that value from above.
class PoBevelEdge : public PoNode {
  typedef PoNode inherited;
  PO_NODE_HEADER(PoBevelEdge);

public:
  enum RadiusFlag : int {
    /// The radius is a length, in the units of the geometry being bevelled.
    ABSOLUTE_RADIUS = 0,
    /// The radius is a fraction (0 to 1) of half the longest edge of the outline being bevelled.
    PERCENTAGE_RADIUS = 1
  };

  static void initClass();
  PoBevelEdge();

  /// TRUE (default): the kits below this node that bevel (the mesh pie chart's slices) round the
  /// corners of their outlines; FALSE: sharp corners.
  SoSFBool on;
  /// Radius of the rounding, read as `radiusFlag` says; never more than half the outline's
  /// shortest edge; default 0.05.
  SoSFFloat radius;
  /// How `radius` is read: PERCENTAGE_RADIUS (default) as a fraction (0 to 1) of half the longest
  /// edge of the outline being bevelled, so 0.05 rounds a unit square's corners with radius 0.025;
  /// ABSOLUTE_RADIUS as a length in the units of that outline.
  SoSFEnum radiusFlag;
  /// Smallest angle between two edges that is rounded, radians (default 0.5).
  SoSFFloat bevelAngle;

  virtual void doAction(SoAction* action);

protected:
  virtual ~PoBevelEdge();
};

#endif
