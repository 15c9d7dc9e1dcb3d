#ifndef TESSARO_PICIRCULARPOLYGON_H
#define TESSARO_PICIRCULARPOLYGON_H

#include <Inventor/SbVec3f.h>
#include <vector>

class SoGroup;

/// Base of the polygons sampled from circles, circular arcs and ellipses.
///
/// Holds the angle step (2 degrees by default) and the point buffer: the polygon points and,
/// for arcs, the centre after them. Subclasses recompute their points lazily on the first
/// getPoints() or build() after a change.
class PiCircularPolygon {
public:
  virtual ~PiCircularPolygon();

  /// The polygon points (recomputed first after a change) and their number.
  virtual const SbVec3f* getPoints(int& count) = 0;
  /// Adds the shape to the group.
  virtual void build(SoGroup* group) = 0;

  /// Limited to at most 120 degrees; a value not above half a degree becomes half a degree.
  /// Like every setter, marks the points stale.
  void setAngleStep(float step);

  static const float MIN_ANGLE_STEP; // half a degree
  static const float MAX_ANGLE_STEP; // 120 degrees

protected:
  PiCircularPolygon();

  /// Sets the number of points for the signed angle (both ends counted; the angle limited to a
  /// full turn either way), makes room for them and one more, and returns the step between
  /// consecutive points.
  float computeAngleStep(float angle);

  float m_angleStep;
  std::vector<SbVec3f> m_points;
  int m_numPoints;
  /// Set by every setter (the angle step's here, the shape's in the subclasses), cleared when
  /// the points are recomputed.
  int m_changed;
};

#endif
