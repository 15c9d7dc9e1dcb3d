#ifndef TESSARO_PIELLIPSE2_H
#define TESSARO_PIELLIPSE2_H

#include <Tessaro/helpers/PiEllipse.h>
#include <Inventor/SbVec2f.h>

/// Axis-aligned ellipse in a plane z = const; the defaults give the unit circle.
///
/// getPoints() gives a closed polygon counter-clockwise from (cx + xRadius, cy), the last point
/// equal to the first.
class PiEllipse2 : public PiEllipse {
public:
  PiEllipse2();

  void setValues(const SbVec2f& center, float xRadius, float yRadius);
  void setValues(const SbVec3f& center, float xRadius, float yRadius);

  const SbVec3f* getPoints(int& count) override;

private:
  SbVec3f m_center;
  float m_xRadius;
  float m_yRadius;
};

#endif
