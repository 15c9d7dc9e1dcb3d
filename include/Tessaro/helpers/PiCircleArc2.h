#ifndef TESSARO_PICIRCLEARC2_H
#define TESSARO_PICIRCLEARC2_H

#include <Tessaro/helpers/PiCircleArc.h>
#include <Inventor/SbVec2f.h>

/// Circular arc in the xy plane (z = 0), given by centre and angles, by centre, start point and
/// angle or direction, or through three points. The defaults give the unit circle.
///
/// getPoints() gives n points from the start point to the end point (the end point exactly),
/// followed by the centre in the buffer.
class PiCircleArc2 : public PiCircleArc {
public:
  PiCircleArc2();

  /// Centre, radius and the start and end angles; an arc of more than a full turn either way
  /// becomes a full turn ending on its start point.
  void setValues(const SbVec2f& center, float radius, float startAngle, float endAngle);
  /// Centre, start point and signed angle.
  void setValues(const SbVec2f& center, const SbVec2f& start, float angle);
  /// Counter-clockwise from the start point to the direction of the third point (a full turn
  /// when both lie on one ray). Returns 0 and keeps the arc when a point coincides with the
  /// centre.
  int setValues(const SbVec2f& center, const SbVec2f& start, const SbVec2f& direction);
  /// The arc from start through middle to end. Start equal to end (and not to middle) gives the
  /// full circle over the diameter start-middle. Returns 0 and keeps the arc when the three
  /// points are collinear.
  int setValues2(const SbVec2f& start, const SbVec2f& middle, const SbVec2f& end);

  const SbVec3f* getPoints(int& count) override;

private:
  SbVec2f m_center;
  SbVec2f m_start;
  SbVec2f m_end;
};

#endif
