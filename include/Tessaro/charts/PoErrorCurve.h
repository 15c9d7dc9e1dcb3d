#ifndef TESSARO_POERRORCURVE_H
#define TESSARO_POERRORCURVE_H

#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoSFEnum.h>

/// A 2D curve from its own points with a low and a high error bound at every point, drawn as
/// high-low-close marks, as a line with bars and ticks, or as filled bands.
///
/// The bounds of point i = (x, y) from l = lowY[i] and h = highY[i], by `variationType`:
/// @verbatim
///   FIXED_VARIATION          low l,           high h
///   REL_VARIATION            low y - l,       high y + h
///   PERCENT_FIXED_VARIATION  low l * y,       high h * y
///   PERCENT_REL_VARIATION    low y - l * y,   high y + h * y
/// @endverbatim
/// (the factors are plain: 0.1 for ten percent). Only the first n points are drawn, n the
/// length of the shortest of the three lists. Ticks are (x range) / (n * 1.75) wide.
///
/// Parts, all public and null by default: five separators under `alternateRep`,
/// errorCurve<k>Sep { errorCurve<k>App, errorCurve<k> } for k = 1 to 5. The appearance kits are
/// for the application; the groups are generated, each SoGroup { SoCoordinate3, SoLineSet } or,
/// for a band, SoGroup { SoShapeHints, SoCoordinate3, SoFaceSet }:
/// @verbatim
///   HIGH_LOW_CLOSE  1 close ticks (left of the bar)  2 bars
///   LINE_BAR        1 the curve  2 low ticks  3 high ticks  4 bars
///   FILLED          1 lower band  2 upper band  3 low curve  4 the curve  5 high curve
/// @endverbatim
/// Drawn unlit (BASE_COLOR); nothing of the traversal state is read.
class PoErrorCurve : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoErrorCurve);

  PO_KIT_CATALOG_ENTRY_HEADER(errorCurve1Sep);
  PO_KIT_CATALOG_ENTRY_HEADER(errorCurve1App);
  PO_KIT_CATALOG_ENTRY_HEADER(errorCurve1);
  PO_KIT_CATALOG_ENTRY_HEADER(errorCurve2Sep);
  PO_KIT_CATALOG_ENTRY_HEADER(errorCurve2App);
  PO_KIT_CATALOG_ENTRY_HEADER(errorCurve2);
  PO_KIT_CATALOG_ENTRY_HEADER(errorCurve3Sep);
  PO_KIT_CATALOG_ENTRY_HEADER(errorCurve3App);
  PO_KIT_CATALOG_ENTRY_HEADER(errorCurve3);
  PO_KIT_CATALOG_ENTRY_HEADER(errorCurve4Sep);
  PO_KIT_CATALOG_ENTRY_HEADER(errorCurve4App);
  PO_KIT_CATALOG_ENTRY_HEADER(errorCurve4);
  PO_KIT_CATALOG_ENTRY_HEADER(errorCurve5Sep);
  PO_KIT_CATALOG_ENTRY_HEADER(errorCurve5App);
  PO_KIT_CATALOG_ENTRY_HEADER(errorCurve5);

public:
  enum VariationType { FIXED_VARIATION = 0, REL_VARIATION = 1, PERCENT_FIXED_VARIATION = 2, PERCENT_REL_VARIATION = 3 };
  enum ErrorCurveRep { HIGH_LOW_CLOSE = 0, LINE_BAR = 1, FILLED = 2 };

  /// The curve's points (default one point (0, 0)).
  SoMFVec2f point;
  /// Per point, the low-bound datum, read as variationType says; default one value 0.
  SoMFFloat lowY;
  /// Per point, the high-bound datum; default one value 0.
  SoMFFloat highY;
  /// How the data give the bounds of a point (x, y) from its low l and high h: FIXED_VARIATION,
  /// from l to h; REL_VARIATION (default), from y - l to y + h; PERCENT_FIXED_VARIATION, from
  /// l y to h y; PERCENT_REL_VARIATION, from y - l y to y + h y (plain factors: 0.1 for ten
  /// percent).
  SoSFEnum variationType;
  /// How curve and bounds are drawn: HIGH_LOW_CLOSE (default) a bar from low to high per point
  /// with a close tick left of it; LINE_BAR the curve, with bars and low and high ticks; FILLED
  /// bands between the curve and its bounds.
  SoSFEnum errorCurveRep;

  static void initClass();
  PoErrorCurve();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoErrorCurve();
  void setDefaultOnNonWritingFields() override;
};

#endif
