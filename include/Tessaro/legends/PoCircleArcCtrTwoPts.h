#ifndef TESSARO_POCIRCLEARCCTRTWOPTS_H
#define TESSARO_POCIRCLEARCCTRTWOPTS_H

#include <Tessaro/legends/PoCircleArc.h>

/// A counter-clockwise arc about `center` from `startPoint` to the direction of `endPoint`;
/// a point on the centre keeps the last arc.
class PoCircleArcCtrTwoPts : public PoCircleArc {
  typedef PoCircleArc inherited;
  PO_KIT_HEADER(PoCircleArcCtrTwoPts);

public:
  SoSFVec2f center;     ///< centre; default (0, 0)
  SoSFVec2f startPoint; ///< start of the arc; default (1, 0)
  SoSFVec2f endPoint;   ///< the arc ends in its direction from the centre; default (1, 0): a full turn

  static void initClass();
  PoCircleArcCtrTwoPts();
  PoCircleArcCtrTwoPts(const SbVec2f& center, const SbVec2f& startPoint, const SbVec2f& endPoint);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoCircleArcCtrTwoPts();

private:
  void init(const SbVec2f& centerValue, const SbVec2f& startPointValue, const SbVec2f& endPointValue);
};

#endif
