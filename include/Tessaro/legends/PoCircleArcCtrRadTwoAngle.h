#ifndef TESSARO_POCIRCLEARCCTRRADTWOANGLE_H
#define TESSARO_POCIRCLEARCCTRRADTWOANGLE_H

#include <Tessaro/legends/PoCircleArc.h>

/// An arc of `radius` about `center` from `startAngle` to `endAngle`.
class PoCircleArcCtrRadTwoAngle : public PoCircleArc {
  typedef PoCircleArc inherited;
  PO_KIT_HEADER(PoCircleArcCtrRadTwoAngle);

public:
  /// Centre of the arc, in domain coordinates (plane z = 0); default (0, 0).
  SoSFVec2f center;
  /// Radius of the arc, in domain units; default 1.
  SoSFFloat radius;
  /// Angle of the arc's start, in radians counter-clockwise from +x; default 0.
  SoSFFloat startAngle;
  /// Angle of the arc's end, in radians counter-clockwise from +x; the arc runs from
  /// `startAngle` to it (a sweep beyond one turn is one turn); default 2 pi.
  SoSFFloat endAngle;

  static void initClass();
  PoCircleArcCtrRadTwoAngle();
  PoCircleArcCtrRadTwoAngle(const SbVec2f& center, float radius, float startAngle, float endAngle);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoCircleArcCtrRadTwoAngle();

private:
  void init(const SbVec2f& centerValue, float radiusValue, float startAngleValue, float endAngleValue);
};

#endif
