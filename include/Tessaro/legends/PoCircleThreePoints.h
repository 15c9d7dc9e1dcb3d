#ifndef TESSARO_POCIRCLETHREEPOINTS_H
#define TESSARO_POCIRCLETHREEPOINTS_H

#include <Tessaro/legends/PoCircle.h>

/// The circle through three points. Collinear points keep the circle of the last successful
/// rebuild (none before) and leave the kit unbuilt, so that it tries again at every traversal.
class PoCircleThreePoints : public PoCircle {
  typedef PoCircle inherited;
  PO_KIT_HEADER(PoCircleThreePoints);

public:
  /// First of the three points the circle passes through, in domain coordinates (plane z = 0);
  /// default (1, 0).
  SoSFVec2f p;
  /// Second point the circle passes through, in domain coordinates; default (0, 1).
  SoSFVec2f q;
  /// Third point the circle passes through, in domain coordinates; default (-1, 0).
  SoSFVec2f r;

  static void initClass();
  PoCircleThreePoints();
  PoCircleThreePoints(const SbVec2f& p, const SbVec2f& q, const SbVec2f& r);

protected:
  RebuildEnd buildParts() override;
  virtual ~PoCircleThreePoints();

private:
  void init(const SbVec2f& p, const SbVec2f& q, const SbVec2f& r);
  /// 1 and the centre of the circle through the three points; 0 when they are collinear.
  static int computeCircleCenter(const SbVec2f& p, const SbVec2f& q, const SbVec2f& r, SbVec2f& center);
};

#endif
