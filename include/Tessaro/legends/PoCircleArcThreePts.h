#ifndef TESSARO_POCIRCLEARCTHREEPTS_H
#define TESSARO_POCIRCLEARCTHREEPTS_H

#include <Tessaro/legends/PoCircleArc.h>

/// The arc from `startPoint` through `middlePoint` to `endPoint`; a start equal to the end
/// gives the full circle on the start and the middle point. Collinear points keep the last arc.
class PoCircleArcThreePts : public PoCircleArc {
  typedef PoCircleArc inherited;
  PO_KIT_HEADER(PoCircleArcThreePts);

public:
  /// Start of the arc, in domain coordinates (plane z = 0); default (1, 0).
  SoSFVec2f startPoint;
  /// A point the arc passes between its start and its end, in domain coordinates; default (-1, 0).
  SoSFVec2f middlePoint;
  /// End of the arc, in domain coordinates; equal to the start, a full turn; default (1, 0).
  SoSFVec2f endPoint;

  static void initClass();
  PoCircleArcThreePts();
  PoCircleArcThreePts(const SbVec2f& startPoint, const SbVec2f& middlePoint, const SbVec2f& endPoint);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoCircleArcThreePts();

private:
  void init(const SbVec2f& startPointValue, const SbVec2f& middlePointValue, const SbVec2f& endPointValue);
};

#endif
