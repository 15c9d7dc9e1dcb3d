#ifndef TESSARO_PIELLIPSE_H
#define TESSARO_PIELLIPSE_H

#include <Tessaro/helpers/PiCircularPolygon.h>

/// Base of the sampled ellipses: the building of the filled shape.
class PiEllipse : public PiCircularPolygon {
public:
  /// Adds an SoShapeHints (unknown face type), an SoCoordinate3 and an SoFaceSet of one face;
  /// nothing when there are no points.
  void build(SoGroup* group) override;

protected:
  PiEllipse();
};

#endif
