#ifndef TESSARO_PIBEVELLINE_H
#define TESSARO_PIBEVELLINE_H

#include <Inventor/SbVec2f.h>
#include <Inventor/SbVec3f.h>

/// Rounds the corners of a closed polygon (2D or 3D, no repeated closing point).
///
/// A corner whose edges meet at an angle of at least the bevel angle is replaced by the two
/// tangent points on its edges and `complexity` points on the circular arc tangent to both edges
/// between them. The radius is absolute, or relative to half the longest edge, and never more
/// than half the shortest edge; the radius actually used is stored back as the absolute radius.
/// Optional per-point values (three floats, e.g. colours) are interpolated onto the new points,
/// and an optional flag byte per corner forces a corner sharp (bit 7) or, in 3D, rounded.
/// Corners are visited starting with the last point, so the output starts at that corner.
///
/// Memory contract: the bevel operations work in place. The point, value and flag arrays passed
/// in must have been allocated with new[] (or be null for values and flags); they are released
/// with delete[] and replaced by new arrays of the output size, which the caller then releases
/// with delete[]. The flag pointer is set to null. With fewer than 3 points or no points nothing
/// is touched.
///
/// Degenerate corners stay sharp: two edges that continue each other in a straight line, and
/// every corner of a polygon with an edge of length 0 (the radius is then 0).
class PiBevelLine {
public:
  PiBevelLine();
  virtual ~PiBevelLine();

  /// Switches to absolute mode; the radius is stored when it is 0 or more.
  virtual void setAbsoluteRadius(float radius);
  /// Fraction of half the longest edge; a value outside [0, 1] means absolute mode.
  virtual void setRelativeRadius(float radius);
  /// The absolute radius in absolute mode, else the relative one.
  virtual float getRadius() const;
  virtual int isAbsoluteRadius() const;
  /// Radians; a corner is rounded when the angle between its edges is at least this.
  virtual void setBevelAngle(float angle);
  virtual float getBevelAngle() const;
  /// Number of arc points between the two tangent points, at most MAX_COMPLEXITY.
  virtual void setComplexity(unsigned int complexity);
  virtual unsigned int getComplexity() const;

  virtual void bevel(unsigned int& n, SbVec2f*& points);
  virtual void bevel(unsigned int& n, SbVec3f*& points);
  virtual void bevel(unsigned int& n, SbVec2f*& points, SbVec3f*& values);
  virtual void bevel(unsigned int& n, SbVec3f*& points, SbVec3f*& values);
  virtual void bevel(unsigned int& n, SbVec2f*& points, char*& flags);
  virtual void bevel(unsigned int& n, SbVec3f*& points, char*& flags);
  /// 2D: a corner stays sharp when its flag has bit 7 set and bit 0 clear; otherwise the angle
  /// decides.
  virtual void bevel(unsigned int& n, SbVec2f*& points, SbVec3f*& values, char*& flags);
  /// 3D: bit 7 keeps a corner sharp, flag 0 lets the angle decide, any other flag rounds it.
  virtual void bevel(unsigned int& n, SbVec3f*& points, SbVec3f*& values, char*& flags);

  /// Upper bound of the complexity, so that the output size cannot overflow.
  static const unsigned int MAX_COMPLEXITY = 1000;

private:
  template <class Vec>
  void bevelWorker(unsigned int& n, Vec*& points, SbVec3f*& values, char*& flags, bool is3D);

  float m_absoluteRadius;
  float m_relativeRadius;
  unsigned int m_complexity;
  float m_bevelAngle;
};

#endif
