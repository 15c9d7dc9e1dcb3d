#ifndef TESSARO_POCIRCLECENTERRADIUS_H
#define TESSARO_POCIRCLECENTERRADIUS_H

#include <Tessaro/legends/PoCircle.h>

/// A circle given by its centre and radius; a negative radius draws the circle of |radius|
/// starting left of the centre.
class PoCircleCenterRadius : public PoCircle {
  typedef PoCircle inherited;
  PO_KIT_HEADER(PoCircleCenterRadius);

public:
  /// Centre of the circle, in domain coordinates (plane z = 0); default (0, 0).
  SoSFVec2f center;
  /// Radius of the circle, in domain units (negative: the polygon starts left of the centre);
  /// default 1.
  SoSFFloat radius;

  static void initClass();
  PoCircleCenterRadius();
  PoCircleCenterRadius(const SbVec2f& center, float radius);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoCircleCenterRadius();

private:
  void init(const SbVec2f& center, float radius);
};

#endif
