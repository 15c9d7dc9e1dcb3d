#ifndef TESSARO_POARROW_H
#define TESSARO_POARROW_H

#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>

class SoGroup;

/// A polyline in the plane z = 0 (the body) with an optional pattern at its first point (start)
/// and its last point (end). Pattern sizes are fractions of the domain, so the patterns follow
/// the chart's scale; a zero-extent domain or a tip on its neighbour gives no pattern.
///
/// Parts, under `alternateRep` (generated parts null until built or when there is nothing):
/// @verbatim
///   bodySep  { bodyApp,  body }    SoGroup { SoCoordinate3, SoLineSet }
///   startSep { startApp, start }   the pattern at the first point
///   endSep   { endApp,   end }     the pattern at the last point
/// @endverbatim
/// The appearance kits are the application's. Drawn unlit.
class PoArrow : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoArrow);

  PO_KIT_CATALOG_ENTRY_HEADER(bodySep);
  PO_KIT_CATALOG_ENTRY_HEADER(bodyApp);
  PO_KIT_CATALOG_ENTRY_HEADER(body);
  PO_KIT_CATALOG_ENTRY_HEADER(startSep);
  PO_KIT_CATALOG_ENTRY_HEADER(startApp);
  PO_KIT_CATALOG_ENTRY_HEADER(start);
  PO_KIT_CATALOG_ENTRY_HEADER(endSep);
  PO_KIT_CATALOG_ENTRY_HEADER(endApp);
  PO_KIT_CATALOG_ENTRY_HEADER(end);

public:
  enum PatternType { NO_PATTERN = 0, DIRECT_TRIANGLE = 1, INDIRECT_TRIANGLE = 2, RECTANGLE = 3 };

  /// Points of the polyline in the plane z = 0, in domain coordinates; the first is the start,
  /// the last the end; default one point (0, 0).
  SoMFVec2f point;
  /// Pattern at the first point: NO_PATTERN (default) none; DIRECT_TRIANGLE a triangle with its
  /// apex on the point and its base on the polyline; INDIRECT_TRIANGLE the same with its base
  /// beyond the point; RECTANGLE a rectangle centred on the point.
  SoSFEnum startPatternType;
  /// Pattern at the last point, with the choices of `startPatternType`; default NO_PATTERN.
  SoSFEnum endPatternType;
  /// Length of a pattern along the polyline, as a fraction of the domain's extent (patterns are
  /// sized in the domain's normalised space, so they stretch with it); default 0.05.
  SoSFFloat patternWidth;
  /// Full extent of a pattern across the polyline (its height, half on each side), as a fraction
  /// of the domain's extent like `patternWidth`; default 0.03.
  SoSFFloat patternHeight;

  static void initClass();
  PoArrow();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoArrow();
  void setDefaultOnNonWritingFields() override;

public:
  /// How arrowShape reads its points: as domain coordinates, normalised first, or directly.
  enum RefererenType { DOMAIN_COORDINATES = 0, NORMALISED_COORDINATES = 1 };

private:
  /// Appends one pattern with its tip at `tip`, pointing away from `next`; false (nothing
  /// appended) when the two points coincide or the domain has no extent.
  bool arrowShape(RefererenType reference, PatternType type, const SbVec2f& tip, const SbVec2f& next, SoGroup* group);
};

#endif
