#ifndef TESSARO_POPOLARAXIS_H
#define TESSARO_POPOLARAXIS_H

#include <Tessaro/axes/PoAxis.h>

/// Radial axis of a polar chart: a ray from the pole at the angle `theta`, graduated in radius,
/// whose grid lines are circle arcs around the pole.
///
/// Draws nothing itself; PoPolarLinAxis graduates the radius linearly, PoPolarLogAxis by
/// decades. Both build in the axis frame, where the axis runs along x from `startRadius` to
/// `endRadius` and the pole lies at (-`offset`, 0); the placement (part `transform`) moves the
/// frame by `offset` along x and then turns it by `theta` about z, so that the pole is the
/// origin. No domain scale enters the placement; sizes given as fractions are taken of the
/// domain's x extent.
///
/// Grid lengths are angles in radians: on the graduation side an arc counter-clockwise from the
/// axis (GRAD_ABOVE) or clockwise (GRAD_BELOW), on the other side the other way.
///
/// The graduation coordinates are not kept: getMainGradCoords and getSubGradCoords report none.
///
/// Parts: those of PoAxis, and under `alternateRep`:
/// @verbatim
///   multFactorSep { multFactorApp, multFactor }   the multiplication factor
/// @endverbatim
class PoPolarAxis : public PoAxis {
  typedef PoAxis inherited;
  PO_KIT_HEADER(PoPolarAxis);

  PO_KIT_CATALOG_ENTRY_HEADER(multFactorSep);
  PO_KIT_CATALOG_ENTRY_HEADER(multFactorApp);
  PO_KIT_CATALOG_ENTRY_HEADER(multFactor);

public:
  enum MultFactorPosition { MULT_FACTOR_START = 0, MULT_FACTOR_END = 1, MULT_FACTOR_EXTR = 2, MULT_FACTOR_GRAD = 3 };

  /// Distance, in data units, from the pole to the point of radius 0 of the axis; default 0.
  SoSFFloat offset;
  /// Radius (data value) at the start of the axis, a decimal logarithm on a PoPolarLogAxis (0 to
  /// 3 spans 1 to 1000); default 0.
  SoSFFloat startRadius;
  /// Radius (data value) at the end of the axis, read as `startRadius`; default 1.
  SoSFFloat endRadius;
  /// Angle of the axis, radians counter-clockwise from x; default 0.
  SoSFFloat theta;
  /// Where the power of ten taken out of the texts is shown: MULT_FACTOR_START, MULT_FACTOR_END
  /// (default), MULT_FACTOR_EXTR at both extremities, MULT_FACTOR_GRAD as an "E" suffix on every
  /// graduation text.
  SoSFEnum multFactorPosition;
  /// Distance of the factor from its extremity, fraction of the along scale; 0 (default):
  /// automatic.
  SoSFFloat multFactorDistAxis;

  static void initClass();

  void getMultFactor(MultFactorPosition& position, float& distance) const;

protected:
  explicit PoPolarAxis(float offset = 0.0f, float startRadius = 0.0f, float endRadius = 1.0f, float theta = 0.0f);
  ~PoPolarAxis() override;

  void saveAxisAttr() override;
  void setDefaultOnNonWritingFields() override;
  void buildGridLines(int count, const float* coords, SoGroup* group) override;

  /// The first steps of a rebuild (after preRebuild): checks the fields, resolves the attributes,
  /// and tells whether the rebuild can go on: radii and angle finite (reported otherwise), the
  /// start radius at least -offset and below the end radius. Also sets part `transform`. When
  /// it cannot, `ending` tells how the rebuild ends: REBUILD_EXIT for a radius range that passes
  /// the pole or is empty, REBUILT for a non-finite field.
  bool startRebuildP(const char* method, RebuildEnd& ending);
  /// Draws the multiplication factor into a new part `multFactor` (font `font`).
  void buildPolarMultFactorP(int tenPower, SoNode* font);
  /// Forgets the graduation coordinates once the parts are built.
  void dropGradCoordsP();

  int m_multFactorPosition = MULT_FACTOR_END;
  float m_multFactorDistAxis = 0.0f;
};

#endif
