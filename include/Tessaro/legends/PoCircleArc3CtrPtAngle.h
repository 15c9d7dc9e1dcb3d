#ifndef TESSARO_POCIRCLEARC3CTRPTANGLE_H
#define TESSARO_POCIRCLEARC3CTRPTANGLE_H

#include <Tessaro/legends/PoCircleArc3.h>

/// An arc about `center` from `startPoint`, sweeping `angle` about `normal`
/// (counter-clockwise seen from its tip). A zero normal empties the part.
class PoCircleArc3CtrPtAngle : public PoCircleArc3 {
  typedef PoCircleArc3 inherited;
  PO_KIT_HEADER(PoCircleArc3CtrPtAngle);

public:
  SoSFVec3f center;     ///< centre; default (0, 0, 0)
  SoSFVec3f startPoint; ///< start of the arc; default (1, 0, 0)
  SoSFFloat angle;      ///< sweep in radians about the normal; default 2 pi
  SoSFVec3f normal;     ///< axis, any length; default (0, 0, 1)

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
