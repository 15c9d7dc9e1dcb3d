#ifndef TESSARO_POCIRCLEARCCTRPTANGLE_H
#define TESSARO_POCIRCLEARCCTRPTANGLE_H

#include <Tessaro/legends/PoCircleArc.h>

/// An arc about `center` from `startPoint`, sweeping `angle`.
class PoCircleArcCtrPtAngle : public PoCircleArc {
  typedef PoCircleArc inherited;
  PO_KIT_HEADER(PoCircleArcCtrPtAngle);

public:
  SoSFVec2f center;     ///< centre; default (0, 0)
  SoSFVec2f startPoint; ///< start of the arc; default (1, 0)
  SoSFFloat angle;      ///< sweep in radians, counter-clockwise when positive, limited to one turn; default 2 pi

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
