#ifndef TESSARO_POCOORDINATESYSTEMAXIS_H
#define TESSARO_POCOORDINATESYSTEMAXIS_H

#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec3f.h>

/// Marks a 3D coordinate system: three arrows from `start`, parallel to x, y and z up to the
/// matching coordinate of `end`, each with a screen-aligned title beyond its tip. No
/// graduations. The arrow heads are `arrowLengthFactor` times the length of end - start long
/// and 0.6 times that wide.
///
/// Parts, under `alternateRep`:
/// @verbatim
///   xArrow, yArrow, zArrow                 PoArrow3, made once, styled through their own parts
///   xTitleTextSep { xTitleTextApp, xTitleText }   SoGroup { SoTranslation, SoText2 } (and y, z)
/// @endverbatim
/// Drawn unlit.
class PoCoordinateSystemAxis : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoCoordinateSystemAxis);

  PO_KIT_CATALOG_ENTRY_HEADER(xArrow);
  PO_KIT_CATALOG_ENTRY_HEADER(yArrow);
  PO_KIT_CATALOG_ENTRY_HEADER(zArrow);
  PO_KIT_CATALOG_ENTRY_HEADER(xTitleTextSep);
  PO_KIT_CATALOG_ENTRY_HEADER(xTitleTextApp);
  PO_KIT_CATALOG_ENTRY_HEADER(xTitleText);
  PO_KIT_CATALOG_ENTRY_HEADER(yTitleTextSep);
  PO_KIT_CATALOG_ENTRY_HEADER(yTitleTextApp);
  PO_KIT_CATALOG_ENTRY_HEADER(yTitleText);
  PO_KIT_CATALOG_ENTRY_HEADER(zTitleTextSep);
  PO_KIT_CATALOG_ENTRY_HEADER(zTitleTextApp);
  PO_KIT_CATALOG_ENTRY_HEADER(zTitleText);

public:
  /// Origin of the three arrows, in data coordinates; default (0, 0, 0).
  SoSFVec3f start;
  /// Tips of the arrows, in data coordinates: its x is the tip of the x arrow, its y that of the
  /// y arrow, its z that of the z arrow; default (1, 1, 1).
  SoSFVec3f end;
  /// Title beyond the tip of the x arrow; default "X".
  SoSFString xTitle;
  /// Title beyond the tip of the y arrow; default "Y".
  SoSFString yTitle;
  /// Title beyond the tip of the z arrow; default "Z".
  SoSFString zTitle;
  /// Arrow head length as a fraction of the length of end - start; default 0.05.
  SoSFFloat arrowLengthFactor;
  /// Shift of each title beyond its tip, fraction of that arrow's signed extent; default 0.
  SoSFFloat titleTranslationFactor;

  static void initClass();
  PoCoordinateSystemAxis();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoCoordinateSystemAxis();
  void setDefaultOnNonWritingFields() override;
};

#endif
