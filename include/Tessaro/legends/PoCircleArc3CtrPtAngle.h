#ifndef TESSARO_POCIRCLEARC3CTRPTANGLE_H
#define TESSARO_POCIRCLEARC3CTRPTANGLE_H

#include <Tessaro/legends/PoCircleArc3.h>

/// An arc about `center` from `startPoint`, sweeping `angle` about `normal`
/// (counter-clockwise seen from its tip). A zero normal empties the part.
class PoCircleArc3CtrPtAngle : public PoCircleArc3 {
  typedef PoCircleArc3 inherited;
  PO_KIT_HEADER(PoCircleArc3CtrPtAngle);

public:
  /// Centre of the arc, in domain coordinates; default (0, 0, 0).
  SoSFVec3f center;
  /// Start of the arc, in domain coordinates; its distance from the centre is the radius;
  /// default (1, 0, 0).
  SoSFVec3f startPoint;
  /// Sweep from the start, in radians, counter-clockwise about the normal when positive; default
  /// 2 pi.
  SoSFFloat angle;
  /// Axis the arc turns about (its plane's normal), any length; default (0, 0, 1).
  SoSFVec3f normal;

  static void initClass();
  PoCircleArc3CtrPtAngle();
  PoCircleArc3CtrPtAngle(const SbVec3f& center, const SbVec3f& startPoint, float angle, const SbVec3f& normal);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoCircleArc3CtrPtAngle();

private:
  void init(int isDefault, const SbVec3f& centerValue, const SbVec3f& startPointValue, float angleValue,
            const SbVec3f& normalValue);
};

#endif
