#ifndef TESSARO_POCIRCLEARCCTRTWOPTS_H
#define TESSARO_POCIRCLEARCCTRTWOPTS_H

#include <Tessaro/legends/PoCircleArc.h>

/// A counter-clockwise arc about `center` from `startPoint` to the direction of `endPoint`;
/// a point on the centre keeps the last arc.
class PoCircleArcCtrTwoPts : public PoCircleArc {
  typedef PoCircleArc inherited;
  PO_KIT_HEADER(PoCircleArcCtrTwoPts);

public:
  /// Centre of the arc, in domain coordinates (plane z = 0); default (0, 0).
  SoSFVec2f center;
  /// Start of the arc, in domain coordinates; its distance from the centre is the radius;
  /// default (1, 0).
  SoSFVec2f startPoint;
  /// The arc runs counter-clockwise from the start to this point's direction from the centre
  /// (in domain coordinates; the same direction as the start makes a full turn); default (1, 0).
  SoSFVec2f endPoint;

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
