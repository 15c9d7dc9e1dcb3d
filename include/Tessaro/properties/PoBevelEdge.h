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
    ABSOLUTE_RADIUS = 0,  ///< the radius is a length
    PERCENTAGE_RADIUS = 1 ///< the radius is a fraction of the geometry being bevelled
  };

  static void initClass();
  PoBevelEdge();

  /// Bevelling on (default TRUE).
  SoSFBool on;
  /// Bevel radius (default 0.05).
  SoSFFloat radius;
  /// How the radius is meant (default PERCENTAGE_RADIUS).
  SoSFEnum radiusFlag;
  /// Smallest angle between two edges that is rounded, radians (default 0.5).
  SoSFFloat bevelAngle;

  virtual void doAction(SoAction* action);

protected:
  virtual ~PoBevelEdge();
};

#endif
