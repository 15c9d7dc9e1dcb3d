#ifndef TESSARO_POCYLINDRICALBAR_H
#define TESSARO_POCYLINDRICALBAR_H

#include <Tessaro/charts/PoBar.h>

/// Bars drawn as cylinders (SoCylinder) from the threshold to the point. A point on the
/// threshold gets no cylinder. Lit (PHONG).
class PoCylindricalBar : public PoBar {
  typedef PoBar inherited;
  PO_KIT_HEADER(PoCylindricalBar);

public:
  /// Radius of each bar's cylinder, in the chart's data units (default 1).
  SoSFFloat radius;

  static void initClass();
  PoCylindricalBar();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoCylindricalBar();
  bool buildBar(SoSeparator* sep, int index, const SbVec3f& point, float d, const SbVec3f& center) override;
};

#endif
