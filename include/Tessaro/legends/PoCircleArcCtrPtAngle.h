#ifndef TESSARO_POCIRCLEARCCTRPTANGLE_H
#define TESSARO_POCIRCLEARCCTRPTANGLE_H

#include <Tessaro/legends/PoCircleArc.h>

/// An arc about `center` from `startPoint`, sweeping `angle`.
class PoCircleArcCtrPtAngle : public PoCircleArc {
  typedef PoCircleArc inherited;
  PO_KIT_HEADER(PoCircleArcCtrPtAngle);

public:
  /// Centre of the arc, in domain coordinates (plane z = 0); default (0, 0).
  SoSFVec2f center;
  /// Start of the arc, in domain coordinates; its distance from the centre is the radius;
  /// default (1, 0).
  SoSFVec2f startPoint;
  /// Sweep from the start, in radians, counter-clockwise when positive, limited to one turn;
  /// default 2 pi.
  SoSFFloat angle;

  static void initClass();
  PoCircleArcCtrPtAngle();
  PoCircleArcCtrPtAngle(const SbVec2f& center, const SbVec2f& startPoint, float angle);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoCircleArcCtrPtAngle();

private:
  void init(const SbVec2f& centerValue, const SbVec2f& startPointValue, float angleValue);
};

#endif
