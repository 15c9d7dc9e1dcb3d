/*
 * Draws a curve through 3D points as a polyline or a smooth spline, with optional markers at the
 * data points. buildParts does all the work in one pass: it collects the line's vertices, sets the
 * line group, then builds the markers, and it sets both parts on each rebuild, to null when there
 * is nothing to show. The markers depend on the line having vertices. Non-finite points met on the
 * way are gathered in one Skipped record and reported at the end.
 */
#include <Tessaro/charts/PoCurve3.h>

#include "ChartShapes.h"
#include "internal/GeneratedParts.h"
#include "internal/NodeLabel.h"

#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/helpers/PiCubicSpline.h>
#include <Tessaro/helpers/PiMarker.h>

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <vector>

PO_KIT_SOURCE(PoCurve3);

namespace {

const char* const kRebuild = "PoCurve3::rebuild";
// Vertices per interval of the smooth curve.
const int kSplineSamples = 10;

} // namespace

void PoCurve3::initClass()
{
  PO_KIT_INIT_CLASS(PoCurve3, PoPloxan, "PoPloxan");
}

PoCurve3::PoCurve3()
{
  PO_KIT_CONSTRUCTOR(PoCurve3);
  PO_ADD_FIELD(point, (SbVec3f(0.0f, 0.0f, 0.0f)));
  PO_ADD_FIELD(curveRep, (CURVE_POLYLINE));
  PO_ADD_FIELD(isMarkerVisible, (FALSE));
  PO_ADD_FIELD(markerString, ("."));
  PO_DEFINE_ENUM_VALUE(CurveRep, CURVE_NONE);
  PO_DEFINE_ENUM_VALUE(CurveRep, CURVE_POLYLINE);
  PO_DEFINE_ENUM_VALUE(CurveRep, CURVE_SMOOTH);
  PO_SET_ENUM_TYPE(curveRep, CurveRep);
  PO_ADD_PART(curvePointSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(curvePointApp, SoAppearanceKit, "curvePointSep", "");
  PO_ADD_PART(curvePoint, SoGroup, "curvePointSep", "");
  PO_ADD_PART(markerSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(markerApp, SoAppearanceKit, "markerSep", "");
  PO_ADD_PART(marker, SoGroup, "markerSep", "");
  PO_KIT_INIT_INSTANCE();

  watchFields({&point, &curveRep, &isMarkerVisible, &markerString});
  storeFieldsChanged(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
  setDomainUsedForRebuild(FALSE);
}

PoCurve3::~PoCurve3() = default;

void PoCurve3::setDefaultOnNonWritingFields()
{
  PoPloxan::setDefaultOnNonWritingFields();
  // The same six parts as in the constructor; keep the two lists in step.
  setPartsDefault({&curvePointSep, &curvePointApp, &curvePoint, &markerSep, &markerApp, &marker});
}

PoBase::RebuildEnd PoCurve3::buildParts()
{
  const int n = point.getNum();
  const SbVec3f* p = point.getValues(0);
  const int rep = curveRep.getValue();

  chartshapes::Shapes line;
  if (n > 0 && rep == CURVE_SMOOTH) {
    PiCubicSpline spline;
    // The spline yields 10 vertices per interval plus the last point, so 4 points give 31. Any
    // other count means it was not splined.
    spline.setValues(n, p, kSplineSamples);
    int count = 0;
    const SbVec3f* s = spline.getPoints(count);
    // A closed input of fewer than three distinct points comes back unsplined: the polyline.
    if (s && count == (n - 1) * kSplineSamples + 1)
      line.points.assign(s, s + count);
    else
      line.points.assign(p, p + n);
  } else if (n > 0 && rep == CURVE_POLYLINE)
    line.points.assign(p, p + n);
  else if (n > 0 && rep != CURVE_NONE)
    PoDebugError::postWarning(kRebuild, "%s: curveRep %d is not in [0, 2]; nothing is drawn",
                              tessaro::nodelabel::of(this), rep);

  chartshapes::Skipped skipped;
  SoGroup* curve = nullptr;
  // CURVE_NONE, an unknown curveRep and an empty point list all leave the line without vertices,
  // and the null set below then removes the earlier curve.
  if (!line.points.empty()) {
    line.counts.push_back(int(line.points.size()));
    curve = chartshapes::lineGroup(line, skipped);
  }
  setAnyPart("curvePoint", curve);

  SoGroup* markers = nullptr;
  // Markers need a drawn line, so CURVE_NONE hides them too, whereas PoCurve still shows them.
  if (!line.points.empty() && isMarkerVisible.getValue()) {
    markers = new SoGroup;
    PiMarker builder;
    builder.setMarkerType(markerString.getValue().getString());
    if (markerString.getValue() != ".") {
      // The texts are drawn in the marker appearance's font, made here when the application set
      // none.
      auto* font = static_cast<SoFont*>(getAnyPart("markerApp.font", TRUE));
      builder.setFontName(font->name.getValue().getString());
      builder.setSize(font->size.getValue());
    }
    // Runs over the data points, not the spline vertices, so smoothing adds no markers.
    for (int i = 0; i < n; ++i) {
      if (!chartshapes::isFinite(p[i])) {
        ++skipped.nonFinite;
        continue;
      }
      builder.setOrigin(p[i]);
      builder.build(markers);
    }
  }
  setAnyPart("marker", markers);
  // The font matters only to text markers, so it is cleared when there are no markers or they are
  // the "." kind.
  if (!markers || markerString.getValue() == ".")
    tessaro::generatedparts::clearMadeAppearancePart(*this, "markerApp", "font");

  skipped.report(kRebuild, this);
  return REBUILT;
}
