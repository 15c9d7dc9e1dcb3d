#ifndef TESSARO_POLINEARBAR_H
#define TESSARO_POLINEARBAR_H

#include <Tessaro/charts/PoBar.h>

/// Bars drawn as line segments from each point to the threshold line, all in one line set; a
/// point on the threshold gives a segment of zero length. Drawn unlit (BASE_COLOR).
///
/// Part `bar`: SoGroup { [SoMaterialBinding PER_PART], SoCoordinate3, SoLineSet }, and
/// "appearance.material" the chart's own colours, one per segment (null when the inherited
/// material applies).
class PoLinearBar : public PoBar {
  typedef PoBar inherited;
  PO_KIT_HEADER(PoLinearBar);

public:
  static void initClass();
  PoLinearBar();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoLinearBar();
};

#endif
