#ifndef TESSARO_POCURVEFILLING_H
#define TESSARO_POCURVEFILLING_H

#include <Tessaro/charts/PoCurveLine.h>

/// The area between the curve of the current 1D mesh and a threshold line, filled: vertically
/// down (or up) to the line y = `threshold`, or horizontally to the line x = `threshold`. The
/// curve is the chart polyline cut where it crosses the line, so that every quad of the band
/// lies on one side of it.
///
/// With `width` 0 the band is flat in the plane z = 0; otherwise it is a closed slab of that
/// depth along z, centred on z = 0. With a thickness values set (and a non-zero width) the
/// half-depth is thicknessFactor * width / 2 times the node's value: along the curve
/// (PER_VERTEX_THICKNESS) or in steps at the nodes (PER_PART_THICKNESS). A step that would fall
/// on the last point starts nothing more.
///
/// Part "curve" (inherited, generated):
/// @verbatim
///   SoGroup { SoShapeHints, [SoMaterialBinding], SoCoordinate3, SoIndexedFaceSet }
/// @endverbatim
/// and "appearance.material", the chart's own colours. Lit (PHONG).
class PoCurveFilling : public PoCurveLine {
  typedef PoCurveLine inherited;
  PO_KIT_HEADER(PoCurveFilling);

public:
  enum Orientation { HORIZONTAL = 0, VERTICAL = 1 };

  /// Position of the threshold line: y for VERTICAL, x for HORIZONTAL (default 0).
  SoSFFloat threshold;
  /// Depth of the slab along z, in data units, centred on z = 0 (default 1); 0 gives a flat
  /// band.
  SoSFFloat width;
  /// Direction in which the band spans from the curve to the threshold line: VERTICAL (default)
  /// down or up to y = `threshold`, HORIZONTAL across to x = `threshold`.
  SoSFEnum orientation;

  static void initClass();
  PoCurveFilling();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoCurveFilling();
};

#endif
