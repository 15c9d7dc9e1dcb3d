#ifndef TESSARO_POMESH1DHINTS_H
#define TESSARO_POMESH1DHINTS_H

#include <Tessaro/properties/PoNode.h>
#include <Inventor/fields/SoSFEnum.h>

/// Says how the charts join the points of the current 1D mesh: as they are, smoothed by a cubic
/// spline, as stairs or as histogram steps along x or y.
///
/// Its doAction copies the field into PoMesh1DHintsElement; an ignored field leaves the
/// interpretation above the node in effect.
class PoMesh1DHints : public PoNode {
  typedef PoNode inherited;
  PO_NODE_HEADER(PoMesh1DHints);

public:
  enum GeomInterpretation : int {
    AS_IS = 0,
    SMOOTH = 1,
    STAIRS_X = 2,
    STAIRS_Y = 3,
    HISTO_X = 4,
    HISTO_Y = 5,
    STAIRS_2X = 6,
    STAIRS_2Y = 7
  };

  static void initClass();
  PoMesh1DHints();

  /// How the points of a 1D mesh are joined: AS_IS (default) straight segments, SMOOTH a cubic
  /// spline, STAIRS_X (horizontal then vertical) and STAIRS_Y steps, STAIRS_2X and STAIRS_2Y two
  /// steps per interval through its midpoint, HISTO_X a level at the mean of the two ordinates
  /// over each interval (HISTO_Y the same across y).
  SoSFEnum geomInterpretation;

  virtual void doAction(SoAction* action);

protected:
  virtual ~PoMesh1DHints();
};

#endif
