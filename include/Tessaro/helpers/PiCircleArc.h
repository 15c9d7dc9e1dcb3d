#ifndef TESSARO_PICIRCLEARC_H
#define TESSARO_PICIRCLEARC_H

#include <Tessaro/helpers/PiCircularPolygon.h>

/// Base of the circular arcs: the signed arc angle (radians, positive counter-clockwise, a full
/// turn by default), how the arc is closed, and the building of its shape.
class PiCircleArc : public PiCircularPolygon {
public:
  enum ArcType : int {
    OPENED = 0,      ///< a polyline
    END_CLOSE = 1,   ///< closed by the chord from end to start
    CENTER_CLOSE = 2 ///< closed through the centre: a sector
  };

  void setArcType(ArcType type);

  /// Adds an SoCoordinate3 and an SoLineSet (OPENED) or an SoFaceSet (END_CLOSE, and
  /// CENTER_CLOSE with the centre as last vertex); nothing when there are no points.
  void build(SoGroup* group) override;

protected:
  PiCircleArc();

  float m_angle;
  ArcType m_arcType;
};

#endif
