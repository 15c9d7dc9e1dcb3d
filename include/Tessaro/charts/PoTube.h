#ifndef TESSARO_POTUBE_H
#define TESSARO_POTUBE_H

#include <Tessaro/charts/PoCurveLine.h>

/// The curve of the current 1D mesh as a tube: the current extrusion profile swept along the
/// chart polyline in the plane z = 0. At a bend the section turns to the mean direction of the
/// two segments and stretches in the plane so that the tube keeps its thickness. With a
/// thickness values set the section is scaled by thicknessFactor times the node's value: along
/// the curve (PER_VERTEX_THICKNESS) or in steps at the nodes (PER_PART_THICKNESS, one extrusion
/// per part; a step at the last point starts nothing more).
///
/// A curve of fewer than two points, or without a profile node in the state, leaves "curve"
/// null; coinciding points take the direction of the nearest distinct neighbours.
///
/// Part "curve" (inherited, generated): SoGroup of PiExtrusion shapes, and "appearance.material",
/// the chart's own colours. Lit (PHONG).
class PoTube : public PoCurveLine {
  typedef PoCurveLine inherited;
  PO_KIT_HEADER(PoTube);

public:
  static void initClass();
  PoTube();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoTube();
};

#endif
