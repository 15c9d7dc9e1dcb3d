#ifndef TESSARO_POCIRCLEARC3THREEPTS_H
#define TESSARO_POCIRCLEARC3THREEPTS_H

#include <Tessaro/legends/PoCircleArc3.h>

/// The arc from `startPoint` through `middlePoint` to `endPoint`. Collinear points, or a
/// start equal to the end, keep the last arc.
class PoCircleArc3ThreePts : public PoCircleArc3 {
  typedef PoCircleArc3 inherited;
  PO_KIT_HEADER(PoCircleArc3ThreePts);

public:
  /// Start of the arc, in domain coordinates; default (1, 0, 0).
  SoSFVec3f startPoint;
  /// A point the arc passes between its start and its end, in domain coordinates; default
  /// (-1, 0, 0).
  SoSFVec3f middlePoint;
  /// End of the arc, in domain coordinates; an end equal to the start is refused (the kit keeps
  /// its previous drawing); default (1, 0, 0).
  SoSFVec3f endPoint;

  static void initClass();
  PoCircleArc3ThreePts();
  PoCircleArc3ThreePts(const SbVec3f& startPoint, const SbVec3f& middlePoint, const SbVec3f& endPoint);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoCircleArc3ThreePts();

private:
  void init(int isDefault, const SbVec3f& startPointValue, const SbVec3f& middlePointValue,
            const SbVec3f& endPointValue);
};

#endif
