#ifndef TESSARO_PICIRCLEARC3_H
#define TESSARO_PICIRCLEARC3_H

#include <Tessaro/helpers/PiCircleArc.h>

/// Circular arc in space: centre, start point, signed angle about a normal (counter-clockwise
/// seen from the side the normal points to). The defaults give the unit circle of the xy plane.
///
/// The normal is used normalised and with its component along the start direction removed, so
/// that the points lie on the circle whatever normal is given. A zero normal (or one along the
/// start direction), or a start point on the centre, makes the arc degenerate: no points.
class PiCircleArc3 : public PiCircleArc {
public:
  PiCircleArc3();

  void setValues(const SbVec3f& center, const SbVec3f& start, float angle, const SbVec3f& normal);
  /// The shorter arc (angle in (0, pi)) from start to the direction of end. Returns 0 and keeps
  /// the arc when a point coincides with the centre or the two are aligned with it.
  int setValues(const SbVec3f& center, const SbVec3f& start, const SbVec3f& end);
  /// The arc from start through middle to end, counter-clockwise about the normal of the three
  /// points. Returns 0 and keeps the arc when they are collinear.
  int setValues2(const SbVec3f& start, const SbVec3f& middle, const SbVec3f& end);

  /// Centre and unit normal of the circle through three points; 0 (centre = p0) when they are
  /// collinear.
  static int computeCircleCenter(const SbVec3f& p0, const SbVec3f& p1, const SbVec3f& p2, SbVec3f& center,
                                 SbVec3f& normal);

  /// n points from the start point (exactly) round the arc, the centre after them in the
  /// buffer; null with count 0 when the arc is degenerate.
  const SbVec3f* getPoints(int& count) override;

private:
  SbVec3f m_center;
  SbVec3f m_start;
  SbVec3f m_normal;
};

#endif
