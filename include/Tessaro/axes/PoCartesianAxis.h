#ifndef TESSARO_POCARTESIANAXIS_H
#define TESSARO_POCARTESIANAXIS_H

#include <Tessaro/axes/PoAxis.h>

#include <Inventor/fields/SoSFVec3f.h>

class SoMatrixTransform;

/// Straight axis parallel to a coordinate axis: it starts at `start`, ends at the value `end` of
/// its own coordinate, and carries its graduations in one of the two planes that contain it.
///
/// Draws nothing itself; the linear, generalised and logarithmic axes build on its placement.
/// The first letter of `type` is the direction of the axis, the second the direction in which
/// graduations, ticks and texts stand: the graduation side (+w of the frame) is +y for XY, +z
/// for XZ and YZ, -x for YX, +x for ZX and -y for ZY.
///
/// Parts: those of PoAxis.
class PoCartesianAxis : public PoAxis {
  typedef PoAxis inherited;
  PO_KIT_HEADER(PoCartesianAxis);

public:
  enum Type { XY = 0, XZ = 1, YX = 2, YZ = 3, ZX = 4, ZY = 5 };

  /// Start point of the axis, in data coordinates; default (0, 0, 0).
  SoSFVec3f start;
  /// Data value at the end of the axis, a coordinate along its direction (x for XY and XZ, y for
  /// YX and YZ, z for ZX and ZY); default 1.
  SoSFFloat end;
  /// Direction and graduation side: XY (default), XZ, YX, YZ, ZX or ZY, the first letter the
  /// direction of the axis, the second the direction its graduations, ticks and texts stand in.
  SoSFEnum type;

  static void initClass();

protected:
  PoCartesianAxis();
  ~PoCartesianAxis() override;

  /// Sets the transform's matrix (frame point (v, w, d) to the scene) from the start point and
  /// the domain, and returns the along and across scales.
  void computeTransfo(const SbVec3f& startPoint, SoMatrixTransform* transfo, float& alongScale, float& acrossScale);
  /// The start coordinate along the axis direction.
  float getStartAlong() const;
  /// The first steps of a rebuild (after preRebuild): checks the fields, resolves the
  /// attributes, places the axis by its transform part and gives its range along its direction.
  /// False when there is nothing to graduate (the parts of the previous rebuild stay), with `ending`
  /// telling how the rebuild ends: REBUILD_EXIT for a start equal to the end, REBUILT for a
  /// non-finite field or range (reported from `method`, for the range only when `reportRange`).
  bool beginRebuildP(const char* method, bool reportRange, float& startAlong, float& endAlong, RebuildEnd& ending);

private:
};

#endif
