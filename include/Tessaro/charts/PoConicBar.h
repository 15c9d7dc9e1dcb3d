#ifndef TESSARO_POCONICBAR_H
#define TESSARO_POCONICBAR_H

#include <Tessaro/charts/PoBar.h>

/// Bars drawn as cones (SoCone), the apex pointing from the threshold towards the point. A point
/// on the threshold gets no cone. Lit (PHONG).
class PoConicBar : public PoBar {
  typedef PoBar inherited;
  PO_KIT_HEADER(PoConicBar);

public:
  /// Radius of the base of each bar's cone, in the chart's data units (default 1).
  SoSFFloat bottomRadius;

  static void initClass();
  PoConicBar();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoConicBar();
  bool buildBar(SoSeparator* sep, int index, const SbVec3f& point, float d, const SbVec3f& center) override;
};

#endif
