#ifndef TESSARO_POCURVE3_H
#define TESSARO_POCURVE3_H

#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/SbVec3f.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFString.h>

/// A curve through its own list of 3D points, as a polyline or a cubic spline, with an optional
/// marker (a dot or a short text) at every data point. The 3D sibling of PoCurve, without its
/// step shapes, filling, raise lines and point filters; it takes nothing from the traversal state.
///
/// Parts, all public and null by default, each separator under `alternateRep`:
/// @verbatim
///   curvePointSep  SoSeparator { curvePointApp, curvePoint }
///     curvePointApp  SoAppearanceKit, for the application
///     curvePoint     SoGroup { SoCoordinate3, SoLineSet }     (generated)
///   markerSep      SoSeparator { markerApp, marker }
///     markerApp      SoAppearanceKit; its `font` is created when the markers are texts
///     marker         SoGroup of PiMarker markers, one per data point (generated)
/// @endverbatim
/// Drawn unlit (BASE_COLOR). With CURVE_NONE neither the line nor the markers are drawn.
class PoCurve3 : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoCurve3);

  PO_KIT_CATALOG_ENTRY_HEADER(curvePointSep);
  PO_KIT_CATALOG_ENTRY_HEADER(curvePointApp);
  PO_KIT_CATALOG_ENTRY_HEADER(curvePoint);
  PO_KIT_CATALOG_ENTRY_HEADER(markerSep);
  PO_KIT_CATALOG_ENTRY_HEADER(markerApp);
  PO_KIT_CATALOG_ENTRY_HEADER(marker);

public:
  enum CurveRep { CURVE_NONE = 0, CURVE_POLYLINE = 1, CURVE_SMOOTH = 2 };

  /// The points, in drawing order (default one point (0, 0, 0)).
  SoMFVec3f point;
  /// How the points are joined: CURVE_POLYLINE (default) straight segments, CURVE_SMOOTH a cubic
  /// spline with 10 vertices per interval, CURVE_NONE no line.
  SoSFEnum curveRep;
  /// Draw a marker at every data point (default FALSE).
  SoSFBool isMarkerVisible;
  /// "." (default) draws a point, any other string a centred 2D text.
  SoSFString markerString;

  static void initClass();
  PoCurve3();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoCurve3();
  void setDefaultOnNonWritingFields() override;
};

#endif
