#ifndef TESSARO_POCIRCLE3CENTERRADIUS_H
#define TESSARO_POCIRCLE3CENTERRADIUS_H

#include <Tessaro/legends/PoCircle3.h>

/// A circle given by its centre, radius and axis. A zero axis empties the part; a zero radius
/// gives an empty group.
class PoCircle3CenterRadius : public PoCircle3 {
  typedef PoCircle3 inherited;
  PO_KIT_HEADER(PoCircle3CenterRadius);

public:
  /// Centre of the circle, in domain coordinates; default (0, 0, 0).
  SoSFVec3f center;
  /// Radius of the circle, in domain units; default 1.
  SoSFFloat radius;
  SoSFVec3f normal; ///< axis of the circle (its plane's normal), any length; default (0, 0, 1)

  static void initClass();
  PoCircle3CenterRadius();
  PoCircle3CenterRadius(const SbVec3f& center, float radius, const SbVec3f& normal);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoCircle3CenterRadius();

private:
  void init(int isDefault, const SbVec3f& center, float radius, const SbVec3f& normal);
};

#endif
