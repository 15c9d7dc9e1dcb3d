#ifndef TESSARO_POCIRCLEARCCTRRADTWOANGLE_H
#define TESSARO_POCIRCLEARCCTRRADTWOANGLE_H

#include <Tessaro/legends/PoCircleArc.h>

/// An arc of `radius` about `center` from `startAngle` to `endAngle`.
class PoCircleArcCtrRadTwoAngle : public PoCircleArc {
  typedef PoCircleArc inherited;
  PO_KIT_HEADER(PoCircleArcCtrRadTwoAngle);

public:
  SoSFVec2f center; ///< centre; default (0, 0)
  /// Radius of the arc; default 1.
  SoSFFloat radius;
  SoSFFloat startAngle; ///< radians from +x; default 0
  SoSFFloat endAngle;   ///< radians from +x; default 2 pi (a sweep beyond one turn is one turn)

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
