#ifndef TESSARO_POCIRCLE3THREEPOINTS_H
#define TESSARO_POCIRCLE3THREEPOINTS_H

#include <Tessaro/legends/PoCircle3.h>

/// The circle through three points, starting at p. Collinear or coincident points keep the last
/// circle and leave the kit unbuilt.
class PoCircle3ThreePoints : public PoCircle3 {
  typedef PoCircle3 inherited;
  PO_KIT_HEADER(PoCircle3ThreePoints);

public:
  /// First of the three points the circle passes through, where its polygon starts, in domain
  /// coordinates; default (1, 0, 0).
  SoSFVec3f p;
  /// Second point the circle passes through, in domain coordinates; default (0, 1, 0).
  SoSFVec3f q;
  /// Third point the circle passes through, in domain coordinates; default (-1, 0, 0).
  SoSFVec3f r;

  static void initClass();
  PoCircle3ThreePoints();
  PoCircle3ThreePoints(const SbVec3f& p, const SbVec3f& q, const SbVec3f& r);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoCircle3ThreePoints();

private:
  void init(int isDefault, const SbVec3f& p, const SbVec3f& q, const SbVec3f& r);
};

#endif
