#ifndef TESSARO_PORIBBON_H
#define TESSARO_PORIBBON_H

#include <Tessaro/charts/PoCurveLine.h>

/// The curve of the current 1D mesh as a band standing across the plane of the chart: the chart
/// polyline swept along z from -width/2 to +width/2 into a triangle strip. With a thickness
/// values set the half-width is thicknessFactor * width / 2 times the node's value: along the
/// curve (PER_VERTEX_THICKNESS) or in steps at the nodes (PER_PART_THICKNESS, one strip per
/// part; a step that would fall on the last point starts nothing more). A single point makes no
/// strip.
///
/// Part "curve" (inherited, generated):
/// @verbatim
///   SoGroup { SoShapeHints, [SoMaterialBinding], SoCoordinate3, SoIndexedTriangleStripSet }
/// @endverbatim
/// and "appearance.material", the chart's own colours. Lit (PHONG).
class PoRibbon : public PoCurveLine {
  typedef PoCurveLine inherited;
  PO_KIT_HEADER(PoRibbon);

public:
  /// Width of the band along z, in data units, centred on the curve (default 1).
  SoSFFloat width;

  static void initClass();
  PoRibbon();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoRibbon();
};

#endif
