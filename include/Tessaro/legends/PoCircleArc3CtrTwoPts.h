#ifndef TESSARO_POCIRCLEARC3CTRTWOPTS_H
#define TESSARO_POCIRCLEARC3CTRTWOPTS_H

#include <Tessaro/legends/PoCircleArc3.h>

/// The shorter arc about `center` from `startPoint` to the direction of `endPoint`, in
/// their plane. Directions equal or opposite, or a point on the centre, keep the last arc.
class PoCircleArc3CtrTwoPts : public PoCircleArc3 {
  typedef PoCircleArc3 inherited;
  PO_KIT_HEADER(PoCircleArc3CtrTwoPts);

public:
  /// Centre of the arc, in domain coordinates; default (0, 0, 0).
  SoSFVec3f center;
  /// Start of the arc, in domain coordinates; its distance from the centre is the radius;
  /// default (1, 0, 0).
  SoSFVec3f startPoint;
  /// The arc ends in this point's direction from the centre; default (1, 0, 0).
  SoSFVec3f endPoint;

  static void initClass();
  PoCircleArc3CtrTwoPts();
  PoCircleArc3CtrTwoPts(const SbVec3f& center, const SbVec3f& startPoint, const SbVec3f& endPoint);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoCircleArc3CtrTwoPts();

private:
  void init(int isDefault, const SbVec3f& centerValue, const SbVec3f& startPointValue, const SbVec3f& endPointValue);
};

#endif
