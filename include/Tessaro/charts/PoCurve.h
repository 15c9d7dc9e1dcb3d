#ifndef TESSARO_POCURVE_H
#define TESSARO_POCURVE_H

#include <Tessaro/axes/PoPloxan.h>

#include <Inventor/SbVec2f.h>
#include <Inventor/SbVec3f.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/fields/SoSFString.h>

#include <vector>

class SoGroup;
namespace chartshapes {
struct Skipped;
}

/// A 2D curve drawn from its own list of points, independently of any mesh in the traversal
/// state: a polyline, a cubic spline or one of six step shapes, optionally filled down (or up)
/// to the line y = `fillingThreshold`, with vertical raise lines and markers at points chosen by
/// two independent filters.
///
/// The index filters (ALL_POINTS, INDEX_PERIOD, INDEX_LIST) pick data points; the abscissa
/// filters (X_PERIOD, X_LIST) pick places on the drawn shape, between data points too. A period
/// of 0 or less selects point 0 alone (INDEX_PERIOD) or nothing (X_PERIOD), with a warning; an
/// abscissa period too small to advance, or making more than 100000 places, stops the sampling.
/// When the curve is filled, its line also draws the drops from its ends to the threshold line.
///
/// Parts, all public and null by default, each separator under `alternateRep`:
/// @verbatim
///   curveFillingSep  SoSeparator { curveFillingApp, curveFilling }
///     curveFillingApp  SoAppearanceKit, for the application (material of the filling)
///     curveFilling     SoGroup { SoShapeHints, SoCoordinate3, SoFaceSet }   (generated)
///   curvePointSep    SoSeparator { curvePointApp, curvePoint }
///     curvePoint       SoGroup { SoCoordinate3, SoLineSet }                 (generated)
///   raisePointSep    SoSeparator { raisePointApp, raisePoint }
///     raisePoint       SoGroup { SoCoordinate3, SoLineSet of 2-vertex lines } (generated)
///   markerSep        SoSeparator { markerApp, marker }
///     markerApp        SoAppearanceKit; its `font` is created when the markers are texts
///     marker           SoGroup of PiMarker markers                          (generated)
/// @endverbatim
/// Drawn unlit (BASE_COLOR). The geometry depends on the fields only: no element of the
/// traversal state, and a new domain only replaces the domain transform.
///
/// See PoCurve3 for curves in space and PoErrorCurve for curves with error bounds.
class PoCurve : public PoPloxan {
  typedef PoPloxan inherited;
  PO_KIT_HEADER(PoCurve);

  PO_KIT_CATALOG_ENTRY_HEADER(curveFillingSep);
  PO_KIT_CATALOG_ENTRY_HEADER(curveFillingApp);
  PO_KIT_CATALOG_ENTRY_HEADER(curveFilling);
  PO_KIT_CATALOG_ENTRY_HEADER(curvePointSep);
  PO_KIT_CATALOG_ENTRY_HEADER(curvePointApp);
  PO_KIT_CATALOG_ENTRY_HEADER(curvePoint);
  PO_KIT_CATALOG_ENTRY_HEADER(raisePointSep);
  PO_KIT_CATALOG_ENTRY_HEADER(raisePointApp);
  PO_KIT_CATALOG_ENTRY_HEADER(raisePoint);
  PO_KIT_CATALOG_ENTRY_HEADER(markerSep);
  PO_KIT_CATALOG_ENTRY_HEADER(markerApp);
  PO_KIT_CATALOG_ENTRY_HEADER(marker);

public:
  enum CurveRep {
    CURVE_NONE = 0,      ///< no line; the points still serve the filling, raise lines and markers
    CURVE_POLYLINE = 1,  ///< the points in order
    CURVE_SMOOTH = 2,    ///< cubic spline, 10 vertices per interval
    CURVE_STAIRS_X = 3,  ///< horizontal step first, then vertical
    CURVE_STAIRS_Y = 4,  ///< vertical step first, then horizontal
    CURVE_HISTO_X = 5,   ///< horizontal segments at the middle ordinates
    CURVE_HISTO_Y = 6,   ///< each ordinate held between the middle abscissas
    CURVE_STAIRS_2X = 7, ///< vertical, horizontal, vertical, horizontal half steps
    CURVE_STAIRS_2Y = 8  ///< horizontal, vertical, horizontal, vertical half steps
  };
  enum FilterType { INACTIVE = 0, ALL_POINTS = 1, INDEX_PERIOD = 2, INDEX_LIST = 3, X_PERIOD = 4, X_LIST = 5 };

  /// The points, in drawing order (default one point (0, 0)).
  SoMFVec2f point;
  /// How the points are joined, one of CurveRep (see its values): CURVE_POLYLINE (default)
  /// straight segments, CURVE_SMOOTH a spline, stairs or histogram steps, or CURVE_NONE.
  SoSFEnum curveRep;
  /// Fill between the curve and the line y = fillingThreshold; default FALSE.
  SoSFBool isCurveFilled;
  /// Ordinate of the line the filling goes down (or up) to; default 0.
  SoSFFloat fillingThreshold;
  /// Which points get a marker: INACTIVE (default) none, ALL_POINTS every point, INDEX_PERIOD
  /// every `markerIndexPeriod`-th, INDEX_LIST those of `markerIndexList`, X_PERIOD the curve's
  /// points every `markerXPeriod` along x, X_LIST its points at the abscissas of `markerXList`.
  SoSFEnum markerFilterType;
  /// Period, in points, of the marker filter INDEX_PERIOD; default 0 (point 0 alone).
  SoSFInt32 markerIndexPeriod;
  /// Point indices of the marker filter INDEX_LIST; default one value 0.
  SoMFInt32 markerIndexList;
  /// Abscissa period of the marker filter X_PERIOD; default 0 (nothing).
  SoSFFloat markerXPeriod;
  /// Abscissas of the marker filter X_LIST; default one value 0.
  SoMFFloat markerXList;
  /// "." (default) draws a point, any other string a centred 2D text.
  SoSFString markerString;
  /// Which points get a raise line: INACTIVE (default) none, ALL_POINTS every point, INDEX_PERIOD
  /// every `raiseIndexPeriod`-th, INDEX_LIST those of `raiseIndexList`, X_PERIOD the curve's
  /// points every `raiseXPeriod` along x, X_LIST its points at the abscissas of `raiseXList`.
  SoSFEnum raiseFilterType;
  /// Period, in points, of the raise filter INDEX_PERIOD; default 0 (point 0 alone).
  SoSFInt32 raiseIndexPeriod;
  /// Point indices of the raise filter INDEX_LIST; default one value 0.
  SoMFInt32 raiseIndexList;
  /// Abscissa period of the raise filter X_PERIOD; default 0 (nothing).
  SoSFFloat raiseXPeriod;
  /// Abscissas of the raise filter X_LIST; default one value 0.
  SoMFFloat raiseXList;
  /// Ordinate at which every raise line starts (default 0).
  SoSFFloat raiseThreshold;

  static void initClass();
  PoCurve();

protected:
  RebuildEnd buildParts() override;
  virtual ~PoCurve();
  void setDefaultOnNonWritingFields() override;

private:
  /// The fields of one point filter.
  struct Filter {
    const char* name;
    const SoSFEnum& type;
    const SoSFInt32& indexPeriod;
    const SoMFInt32& indexList;
    const SoSFFloat& xPeriod;
    const SoMFFloat& xList;
  };

  std::vector<SbVec3f> curveVertices(int rep) const;
  /// `range` is the abscissa range of the vertices.
  std::vector<SbVec3f> filledEnds(const std::vector<SbVec3f>& vertices, float range) const;
  SoGroup* buildFilling(const std::vector<SbVec3f>& closed, float range, chartshapes::Skipped& skipped) const;
  /// The places the filter selects on `points` (x, y, 0).
  std::vector<SbVec3f> selectPlaces(const Filter& filter, int numPoints, const SbVec3f* points) const;
  void drawRaisePoints(int numPoints, const SbVec3f* points, chartshapes::Skipped& skipped);
  void drawMarkers(int numPoints, const SbVec3f* points, chartshapes::Skipped& skipped);

  static void calculateInterpolation(const SbVec2f& p1, const SbVec2f& p2, float x, float& y);
  static void calculateInterpolation2(const SbVec2f& p1, const SbVec2f& p2, float y, float& x);
};

#endif
