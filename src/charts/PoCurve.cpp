/*
 * Turns a list of 2D points into a curve, with an optional filling down to a threshold, raise
 * lines and markers. buildParts computes the vertices of the chosen shape once and feeds them to
 * the other steps: filledEnds extends them to the threshold, buildFilling cuts the result into
 * polygons, and drawRaisePoints and drawMarkers both get their places from selectPlaces. Each
 * rebuild sets or clears all four generated groups, so nothing stays from an earlier state. One
 * Skipped record passes through the drawing steps and is reported once at the end.
 */
#include <Tessaro/charts/PoCurve.h>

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

#include <algorithm>
#include <cmath>

using chartshapes::Shapes;
using chartshapes::Skipped;

PO_KIT_SOURCE(PoCurve);

namespace {

const char* const kRebuild = "PoCurve::rebuild";
// Vertices per interval of the smooth curve.
const int kSplineSamples = 10;
// The most places an abscissa period may make; a scene file could otherwise ask for any number.
const long long kMaxPeriodPlaces = 100000;
// A fill point closes a polygon when it lies this close to the threshold line.
const float kOnLine = 1e-20f;

// Appends `p` unless it equals the last vertex, so that steps repeat no vertex.
void appendNew(std::vector<SbVec3f>& v, float x, float y)
{
  // Only the last vertex is compared, and exactly, so a path may come back to an earlier place. A
  // vertex with a NaN coordinate equals nothing and is appended each time.
  const SbVec3f p(x, y, 0.0f);
  if (v.empty() || v.back() != p)
    v.push_back(p);
}

// The candidates of one interval between points a (= i - 1) and b (= i) of each step shape.
void appendStep(std::vector<SbVec3f>& v, int rep, const SbVec2f& a, const SbVec2f& b)
{
  // With a = (0, 0) and b = (2, 4) the midpoint is (1, 2). CURVE_STAIRS_X then adds (2, 0) and (2,
  // 4), while CURVE_STAIRS_2X adds (0, 2), (1, 2), (1, 4) and (2, 4).
  const float xm = (a[0] + b[0]) * 0.5f;
  const float ym = (a[1] + b[1]) * 0.5f;
  switch (rep) {
  case PoCurve::CURVE_STAIRS_X:
    appendNew(v, b[0], a[1]);
    appendNew(v, b[0], b[1]);
    break;
  case PoCurve::CURVE_STAIRS_Y:
    appendNew(v, a[0], b[1]);
    appendNew(v, b[0], b[1]);
    break;
  // The two histogram shapes stop short of b: the first vertices of the next interval make the
  // joining edge, and curveVertices adds the last data point after the final interval.
  case PoCurve::CURVE_HISTO_X:
    appendNew(v, a[0], ym);
    appendNew(v, b[0], ym);
    break;
  case PoCurve::CURVE_HISTO_Y:
    appendNew(v, xm, a[1]);
    appendNew(v, xm, b[1]);
    break;
  case PoCurve::CURVE_STAIRS_2X:
    appendNew(v, a[0], ym);
    appendNew(v, xm, ym);
    appendNew(v, xm, b[1]);
    appendNew(v, b[0], b[1]);
    break;
  case PoCurve::CURVE_STAIRS_2Y:
    appendNew(v, xm, a[1]);
    appendNew(v, xm, ym);
    appendNew(v, b[0], ym);
    appendNew(v, b[0], b[1]);
    break;
  default: break;
  }
}

// Smallest and largest finite abscissa of the points; false when none is finite.
bool abscissaRange(int m, const SbVec3f* p, float& lo, float& hi)
{
  // The first finite value seeds both ends, so a range such as [5, 9] is not stretched to the
  // zeros the callers start from. When nothing is finite, lo and hi keep the values passed in.
  bool any = false;
  for (int i = 0; i < m; ++i) {
    const float x = p[i][0];
    if (!std::isfinite(x))
      continue;
    lo = any ? std::min(lo, x) : x;
    hi = any ? std::max(hi, x) : x;
    any = true;
  }
  return any;
}

} // namespace

void PoCurve::initClass()
{
  PO_KIT_INIT_CLASS(PoCurve, PoPloxan, "PoPloxan");
}

PoCurve::PoCurve()
{
  PO_KIT_CONSTRUCTOR(PoCurve);
  PO_ADD_FIELD(point, (SbVec2f(0.0f, 0.0f)));
  PO_ADD_FIELD(curveRep, (CURVE_POLYLINE));
  PO_ADD_FIELD(isCurveFilled, (FALSE));
  PO_ADD_FIELD(fillingThreshold, (0.0f));
  PO_ADD_FIELD(markerFilterType, (INACTIVE));
  PO_ADD_FIELD(markerIndexPeriod, (0));
  PO_ADD_FIELD(markerIndexList, (0));
  PO_ADD_FIELD(markerXPeriod, (0.0f));
  PO_ADD_FIELD(markerXList, (0.0f));
  PO_ADD_FIELD(markerString, ("."));
  PO_ADD_FIELD(raiseFilterType, (INACTIVE));
  PO_ADD_FIELD(raiseIndexPeriod, (0));
  PO_ADD_FIELD(raiseIndexList, (0));
  PO_ADD_FIELD(raiseXPeriod, (0.0f));
  PO_ADD_FIELD(raiseXList, (0.0f));
  PO_ADD_FIELD(raiseThreshold, (0.0f));

  PO_DEFINE_ENUM_VALUE(CurveRep, CURVE_NONE);
  PO_DEFINE_ENUM_VALUE(CurveRep, CURVE_POLYLINE);
  PO_DEFINE_ENUM_VALUE(CurveRep, CURVE_SMOOTH);
  PO_DEFINE_ENUM_VALUE(CurveRep, CURVE_STAIRS_X);
  PO_DEFINE_ENUM_VALUE(CurveRep, CURVE_STAIRS_Y);
  PO_DEFINE_ENUM_VALUE(CurveRep, CURVE_HISTO_X);
  PO_DEFINE_ENUM_VALUE(CurveRep, CURVE_HISTO_Y);
  PO_DEFINE_ENUM_VALUE(CurveRep, CURVE_STAIRS_2X);
  PO_DEFINE_ENUM_VALUE(CurveRep, CURVE_STAIRS_2Y);
  PO_SET_ENUM_TYPE(curveRep, CurveRep);
  PO_DEFINE_ENUM_VALUE(FilterType, INACTIVE);
  PO_DEFINE_ENUM_VALUE(FilterType, ALL_POINTS);
  PO_DEFINE_ENUM_VALUE(FilterType, INDEX_PERIOD);
  PO_DEFINE_ENUM_VALUE(FilterType, INDEX_LIST);
  PO_DEFINE_ENUM_VALUE(FilterType, X_PERIOD);
  PO_DEFINE_ENUM_VALUE(FilterType, X_LIST);
  PO_SET_ENUM_TYPE(markerFilterType, FilterType);
  PO_SET_ENUM_TYPE(raiseFilterType, FilterType);

  // Each generated group sits next to its own appearance kit under a separator, so properties set
  // for one drawing, such as the marker font, do not leak into the others.
  PO_ADD_PART(curveFillingSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(curveFillingApp, SoAppearanceKit, "curveFillingSep", "");
  PO_ADD_PART(curveFilling, SoGroup, "curveFillingSep", "");
  PO_ADD_PART(curvePointSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(curvePointApp, SoAppearanceKit, "curvePointSep", "");
  PO_ADD_PART(curvePoint, SoGroup, "curvePointSep", "");
  PO_ADD_PART(raisePointSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(raisePointApp, SoAppearanceKit, "raisePointSep", "");
  PO_ADD_PART(raisePoint, SoGroup, "raisePointSep", "");
  PO_ADD_PART(markerSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(markerApp, SoAppearanceKit, "markerSep", "");
  PO_ADD_PART(marker, SoGroup, "markerSep", "");
  PO_KIT_INIT_INSTANCE();

  // Holds every field added above, since each of them feeds buildParts. A new field that shapes
  // the geometry belongs here too.
  watchFields({&point, &curveRep, &isCurveFilled, &fillingThreshold, &markerFilterType, &markerIndexPeriod,
               &markerIndexList, &markerXPeriod, &markerXList, &markerString, &raiseFilterType, &raiseIndexPeriod,
               &raiseIndexList, &raiseXPeriod, &raiseXList, &raiseThreshold});
  storeFieldsChanged(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
  setDomainUsedForRebuild(FALSE);
}

PoCurve::~PoCurve() = default;

void PoCurve::setDefaultOnNonWritingFields()
{
  PoPloxan::setDefaultOnNonWritingFields();
  // The same twelve parts as in the constructor; keep the two lists in step.
  setPartsDefault({&curveFillingSep, &curveFillingApp, &curveFilling, &curvePointSep, &curvePointApp, &curvePoint,
                   &raisePointSep, &raisePointApp, &raisePoint, &markerSep, &markerApp, &marker});
}

// ---------------------------------------------------------------------------------------------
// Rebuild

PoBase::RebuildEnd PoCurve::buildParts()
{
  const int n = point.getNum();
  const int rep = curveRep.getValue();
  // Stays empty without points or with an unknown curveRep. All four groups are then set to null
  // below, which removes what an earlier rebuild drew.
  std::vector<SbVec3f> vertices;
  if (n > 0) {
    if (rep >= CURVE_NONE && rep <= CURVE_STAIRS_2Y)
      vertices = curveVertices(rep);
    else
      PoDebugError::postWarning(kRebuild, "%s: curveRep %d is not in [0, 8]; nothing is drawn",
                                tessaro::nodelabel::of(this), rep);
  }

  Skipped skipped;
  // filledEnds and buildFilling read the first and last vertex without a check, so they rely on
  // this size test.
  const bool filled = isCurveFilled.getValue() && vertices.size() >= 2;
  float lo = 0.0f, hi = 0.0f;
  abscissaRange(int(vertices.size()), vertices.data(), lo, hi);
  const float range = hi - lo;
  const std::vector<SbVec3f> closed = filled ? filledEnds(vertices, range) : vertices;

  SoGroup* line = nullptr;
  // CURVE_NONE suppresses only the line. Its vertices are the data points, which the filling, the
  // raise lines and the markers still use.
  if (!vertices.empty() && rep != CURVE_NONE) {
    Shapes shapes;
    // For a filled curve the line also follows the added end points, so it shows the drops to the
    // threshold.
    shapes.points = closed;
    shapes.counts.push_back(int(closed.size()));
    line = chartshapes::lineGroup(shapes, skipped);
  }
  setAnyPart("curvePoint", line);
  setAnyPart("curveFilling", filled ? buildFilling(closed, range, skipped) : nullptr);

  // The index filters pick data points, the abscissa filters places on the drawn shape.
  std::vector<SbVec3f> data;
  for (int i = 0; i < n; ++i)
    data.emplace_back(point[i][0], point[i][1], 0.0f);
  auto pointsFor = [&](const SoSFEnum& type) -> const std::vector<SbVec3f>& {
    // ALL_POINTS takes the data points as well: a smooth curve through 4 points gets 4 markers,
    // not one for each of its 31 vertices.
    return type.getValue() == X_PERIOD || type.getValue() == X_LIST ? vertices : data;
  };
  // Vertices exist only when there is at least one data point, so both candidate lists are
  // non-empty here. selectPlaces depends on that when it reads p[0].
  if (raiseFilterType.getValue() != INACTIVE && !vertices.empty()) {
    const std::vector<SbVec3f>& p = pointsFor(raiseFilterType);
    drawRaisePoints(int(p.size()), p.data(), skipped);
  } else
    setAnyPart("raisePoint", nullptr);
  if (markerFilterType.getValue() != INACTIVE && !vertices.empty()) {
    const std::vector<SbVec3f>& p = pointsFor(markerFilterType);
    drawMarkers(int(p.size()), p.data(), skipped);
  } else
    setAnyPart("marker", nullptr);
  // Only text markers use the font that drawMarkers may have made, so it is cleared in each case
  // where no text is drawn: filter inactive, no vertices, or the "." marker.
  if (markerFilterType.getValue() == INACTIVE || vertices.empty() || markerString.getValue() == ".")
    tessaro::generatedparts::clearMadeAppearancePart(*this, "markerApp", "font");

  skipped.report(kRebuild, this);
  return REBUILT;
}

std::vector<SbVec3f> PoCurve::curveVertices(int rep) const
{
  const int n = point.getNum();
  const SbVec2f* p = point.getValues(0);
  std::vector<SbVec3f> v;
  // A single point has no interval to shape, so every representation reduces to that point. The
  // code after this branch may count on two points or more, given that the caller has ruled out n
  // = 0.
  if (rep == CURVE_NONE || rep == CURVE_POLYLINE || n == 1) {
    for (int i = 0; i < n; ++i)
      v.emplace_back(p[i][0], p[i][1], 0.0f);
    return v;
  }
  if (rep == CURVE_SMOOTH) {
    PiCubicSpline spline;
    spline.setValues(n, p, kSplineSamples);
    int count = 0;
    const SbVec3f* s = spline.getPoints(count);
    // A closed input of fewer than three distinct points comes back unsplined: draw the
    // polyline then, rather than read a count the spline did not make.
    if (s && count == (n - 1) * kSplineSamples + 1)
      return std::vector<SbVec3f>(s, s + count);
    // The recursion ends at once, because CURVE_POLYLINE is handled by the first branch.
    return curveVertices(CURVE_POLYLINE);
  }
  v.emplace_back(p[0][0], p[0][1], 0.0f);
  for (int i = 1; i < n; ++i)
    appendStep(v, rep, p[i - 1], p[i]);
  // Points (0, 0), (2, 4), (4, 0) as CURVE_HISTO_X give (0, 0), (0, 2), (2, 2), (4, 2) and, from
  // this step, (4, 0). The second (2, 2) is dropped by appendNew.
  if (rep == CURVE_HISTO_X || rep == CURVE_HISTO_Y)
    appendNew(v, p[n - 1][0], p[n - 1][1]);
  return v;
}

// The filled curve begins and ends on the threshold line: a point a ten-thousandth of the
// abscissa range outside each end that does not already lie on it.
std::vector<SbVec3f> PoCurve::filledEnds(const std::vector<SbVec3f>& v, float r) const
{
  // With threshold 0 and r = 10, a first point (0, 5) is preceded by (-0.001, 0). The comparison
  // with t is exact, so an end that misses the line by the smallest amount still gets its extra
  // point.
  const float t = fillingThreshold.getValue();
  std::vector<SbVec3f> c;
  if (v.front()[1] != t)
    c.emplace_back(v.front()[0] - 0.0001f * r, t, 0.0f);
  c.insert(c.end(), v.begin(), v.end());
  if (v.back()[1] != t)
    c.emplace_back(v.back()[0] + 0.0001f * r, t, 0.0f);
  return c;
}

// One face per lobe of the region between the curve and the threshold line.
SoGroup* PoCurve::buildFilling(const std::vector<SbVec3f>& c, float range, Skipped& skipped) const
{
  const float t = fillingThreshold.getValue();
  // Slightly behind the curve line for VRML 2, where no polygon offset is exported.
  const float d = isVRML2Mode() ? range * -0.01f : 0.0f;

  std::vector<SbVec3f> f;
  for (size_t i = 0; i + 1 < c.size(); ++i) {
    f.emplace_back(c[i][0], c[i][1], d);
    // The product is negative only when the two ends lie strictly on opposite sides. An end on the
    // line gives 0 and needs no crossing, since that vertex already splits the outline. For t = 1,
    // the segment (0, 3) to (2, -1) gives 2 * -2 = -4 and the crossing (1, 1).
    if ((t - c[i + 1][1]) * (t - c[i][1]) < 0.0f) {
      float xc = 0.0f;
      calculateInterpolation2(SbVec2f(c[i][0], c[i][1]), SbVec2f(c[i + 1][0], c[i + 1][1]), t, xc);
      f.emplace_back(xc, t, d);
    }
  }
  f.emplace_back(c.back()[0], c.back()[1], d);

  // Polygons from one point on the line to the next; those of fewer than three points are
  // where the curve runs along the line, and enclose nothing.
  Shapes faces;
  // With t = 0, the outline (0, 0), (1, 2), (2, 0), (3, -1), (4, 0) yields two triangles that
  // share (2, 0): each point on the line ends one polygon and starts the next.
  std::vector<SbVec3f> polygon{f.front()};
  auto close = [&] {
    if (polygon.size() >= 3) {
      faces.points.insert(faces.points.end(), polygon.begin(), polygon.end());
      faces.counts.push_back(int(polygon.size()));
    }
  };
  for (size_t i = 1; i < f.size(); ++i) {
    if (f[i] != polygon.back())
      polygon.push_back(f[i]);
    // Crossings and added end points have exactly the ordinate t, so the tiny tolerance is enough
    // to find them.
    if (std::fabs(f[i][1] - t) <= kOnLine) {
      close();
      polygon.assign(1, f[i]);
    }
  }
  // filledEnds puts the last point on the line, so normally only that point is left here and there
  // is nothing to close.
  if (polygon.size() > 1)
    close();

  return chartshapes::faceGroup(faces, skipped);
}

// ---------------------------------------------------------------------------------------------
// Point filter, raise lines and markers

std::vector<SbVec3f> PoCurve::selectPlaces(const Filter& filter, int m, const SbVec3f* p) const
{
  // Places keep the order in which the filter finds them, and may repeat.
  std::vector<SbVec3f> places;
  const char* label = tessaro::nodelabel::of(this);
  // The place at abscissa x on every segment of p that contains it.
  auto placesAt = [&](float x) {
    // Both ends of a segment count as inside, so an x at an inner vertex matches both segments
    // that meet there and adds a place for each. A segment with a NaN abscissa fails the
    // comparison and is passed over.
    for (int j = 1; j < m; ++j)
      if ((x - p[j][0]) * (x - p[j - 1][0]) <= 0.0f) {
        float y = 0.0f;
        calculateInterpolation(SbVec2f(p[j][0], p[j][1]), SbVec2f(p[j - 1][0], p[j - 1][1]), x, y);
        places.emplace_back(x, y, 0.0f);
      }
  };
  float lo = 0.0f, hi = 0.0f;
  const bool hasRange = abscissaRange(m, p, lo, hi);

  switch (filter.type.getValue()) {
  case ALL_POINTS: places.assign(p, p + m); break;
  case INDEX_PERIOD: {
    const int period = filter.indexPeriod.getValue();
    if (period < 1) {
      PoDebugError::postWarning(kRebuild, "%s: %sIndexPeriod %d selects point 0 only; it must be 1 or more", label,
                                filter.name, period);
      places.push_back(p[0]);
      break;
    }
    // The index is wider than int because k + period can exceed the int range on the last step.
    for (long long k = 0; k < m; k += period)
      places.push_back(p[k]);
    break;
  }
  case INDEX_LIST: {
    int outside = 0;
    for (int i = 0; i < filter.indexList.getNum(); ++i) {
      // List order and repeated indices are kept; only entries outside the points are dropped, and
      // they are counted for a single warning.
      const int k = filter.indexList[i];
      if (k >= 0 && k < m)
        places.push_back(p[k]);
      else
        ++outside;
    }
    if (outside > 0)
      PoDebugError::postWarning(kRebuild, "%s: %d entries of %sIndexList are not in [0, %d); they are ignored", label,
                                outside, filter.name, m);
    break;
  }
  case X_PERIOD: {
    const float period = filter.xPeriod.getValue();
    // The negated comparison also rejects NaN, which a plain period <= 0 would let through.
    if (!(period > 0.0f) || !std::isfinite(period)) {
      PoDebugError::postWarning(kRebuild, "%s: %sXPeriod %g selects nothing; it must be above 0", label, filter.name,
                                period);
      break;
    }
    // One point makes no segment, so placesAt would find nothing; the point itself is taken.
    if (m == 1) {
      places.push_back(p[0]);
      break;
    }
    if (!hasRange)
      break;
    long long lines = 0;
    // Sampling starts at the smallest abscissa, not at a multiple of the period: a range of [1, 6]
    // with period 2 gives 1, 3 and 5.
    for (float x = lo; x <= hi;) {
      // Counts abscissas, not places: a curve that doubles back can give several places for one
      // abscissa.
      if (++lines > kMaxPeriodPlaces) {
        PoDebugError::postWarning(kRebuild, "%s: %sXPeriod %g makes more than %lld abscissas; the rest are left out",
                                  label, filter.name, period, kMaxPeriodPlaces);
        break;
      }
      placesAt(x);
      const float next = x + period;
      // In float, 1e8 + 1 is still 1e8. Without this test the loop would add the same places again
      // until the limit above stopped it.
      if (!(next > x)) {
        PoDebugError::postWarning(kRebuild, "%s: %sXPeriod %g is too small to advance from %g; sampling stops", label,
                                  filter.name, period, x);
        break;
      }
      x = next;
    }
    break;
  }
  case X_LIST: {
    const SoMFFloat& list = filter.xList;
    // Without a segment to interpolate on, the point is selected only by an entry exactly equal to
    // its abscissa, and once even if the list repeats it.
    if (m == 1) {
      for (int i = 0; i < list.getNum(); ++i)
        if (list[i] == p[0][0]) {
          places.push_back(p[0]);
          break;
        }
      break;
    }
    for (int i = 0; hasRange && i < list.getNum(); ++i)
      if (list[i] >= lo && list[i] <= hi)
        placesAt(list[i]);
    break;
  }
  default:
    PoDebugError::postWarning(kRebuild, "%s: %sFilterType %d is not in [0, 5]; nothing is selected", label, filter.name,
                              filter.type.getValue());
    break;
  }
  return places;
}

void PoCurve::drawRaisePoints(int numPoints, const SbVec3f* points, Skipped& skipped)
{
  // The name is the prefix of the field names in the warnings of selectPlaces: "raise" gives
  // raiseIndexPeriod.
  const Filter filter{"raise", raiseFilterType, raiseIndexPeriod, raiseIndexList, raiseXPeriod, raiseXList};
  const float r = raiseThreshold.getValue();
  Shapes lines;
  // Each place gives one vertical segment, from the raise threshold to the curve.
  for (const SbVec3f& place : selectPlaces(filter, numPoints, points))
    lines.add(SbVec3f(place[0], r, 0.0f), SbVec3f(place[0], place[1], 0.0f));
  setAnyPart("raisePoint", chartshapes::lineGroup(lines, skipped));
}

void PoCurve::drawMarkers(int numPoints, const SbVec3f* points, Skipped& skipped)
{
  const Filter filter{"marker", markerFilterType, markerIndexPeriod, markerIndexList, markerXPeriod, markerXList};
  auto* group = new SoGroup;
  PiMarker builder;
  builder.setMarkerType(markerString.getValue().getString());
  if (markerString.getValue() != ".") {
    // The texts are drawn in the marker appearance's font, made here when the application set
    // none.
    auto* font = static_cast<SoFont*>(getAnyPart("markerApp.font", TRUE));
    builder.setFontName(font->name.getValue().getString());
    builder.setSize(font->size.getValue());
  }
  for (const SbVec3f& place : selectPlaces(filter, numPoints, points)) {
    // Places copied from the data may be non-finite. They are counted here because the marker
    // builder, unlike lineGroup, is not handed the Skipped record.
    if (!chartshapes::isFinite(place)) {
      ++skipped.nonFinite;
      continue;
    }
    builder.setOrigin(place);
    builder.build(group);
  }
  setAnyPart("marker", group);
}

void PoCurve::calculateInterpolation(const SbVec2f& p1, const SbVec2f& p2, float x, float& y)
{
  // A vertical segment has no single ordinate at x, so the lower end is taken; this also avoids a
  // division by zero.
  if (p2[0] == p1[0]) {
    y = std::min(p1[1], p2[1]);
    return;
  }
  // For p1 = (2, 4), p2 = (0, 0) and x = 1 the slope is 2 and y is 2.
  const float s = (p2[1] - p1[1]) / (p2[0] - p1[0]);
  y = p2[1] + s * x - p2[0] * s;
}

void PoCurve::calculateInterpolation2(const SbVec2f& p1, const SbVec2f& p2, float y, float& x)
{
  // A level segment has no unique crossing and yields its middle. A vertical one yields its own
  // abscissa, as its slope would divide by zero.
  if (p2[1] == p1[1])
    x = (p1[0] + p2[0]) * 0.5f;
  else if (p2[0] == p1[0])
    x = p1[0];
  else {
    const float s = (p2[1] - p1[1]) / (p2[0] - p1[0]);
    x = (y - (p1[1] - s * p1[0])) / s;
  }
}
