/*
 * Draws a curve with a lower and an upper bound at each point, as ticks and bars, as a line with
 * error bars or as two filled bands. A rebuild first empties the five groups, then checks the two
 * enum fields, turns the fields into three parallel point lists (curve, low, high) and lets the
 * representation choose which groups to fill. The small lambdas in buildParts() share those lists,
 * the tick width and one count of skipped shapes, which is reported once at the end.
 */
#include <Tessaro/charts/PoErrorCurve.h>

#include "ChartShapes.h"
#include "internal/NodeLabel.h"

#include <Tessaro/base/PoDebugError.h>

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <vector>

using chartshapes::Shapes;

PO_KIT_SOURCE(PoErrorCurve);

namespace {

const char* const kRebuild = "PoErrorCurve::rebuild";
// These strings must match the part names in the constructor, since the rebuild empties the groups
// by name.
const char* const kGroups[5] = {"errorCurve1", "errorCurve2", "errorCurve3", "errorCurve4", "errorCurve5"};

// One polyline through the points, in order.
Shapes polyline(const std::vector<SbVec3f>& points)
{
  Shapes line;
  line.points = points;
  line.counts.push_back(int(points.size()));
  return line;
}

// One face: the curve in order, then the bound back from the last point to the first.
Shapes band(const std::vector<SbVec3f>& curve, const std::vector<SbVec3f>& bound)
{
  // The bound goes in reversed so that the outline does not cross itself: curve c0 c1 c2 with
  // bound b0 b1 b2 gives c0 c1 c2 b2 b1 b0, one face of six points.
  Shapes face;
  face.points = curve;
  face.points.insert(face.points.end(), bound.rbegin(), bound.rend());
  face.counts.push_back(int(face.points.size()));
  return face;
}

} // namespace

void PoErrorCurve::initClass()
{
  PO_KIT_INIT_CLASS(PoErrorCurve, PoPloxan, "PoPloxan");
}

PoErrorCurve::PoErrorCurve()
{
  PO_KIT_CONSTRUCTOR(PoErrorCurve);
  PO_ADD_FIELD(point, (SbVec2f(0.0f, 0.0f)));
  PO_ADD_FIELD(lowY, (0.0f));
  PO_ADD_FIELD(highY, (0.0f));
  PO_ADD_FIELD(variationType, (REL_VARIATION));
  PO_ADD_FIELD(errorCurveRep, (HIGH_LOW_CLOSE));
  PO_DEFINE_ENUM_VALUE(VariationType, FIXED_VARIATION);
  PO_DEFINE_ENUM_VALUE(VariationType, REL_VARIATION);
  PO_DEFINE_ENUM_VALUE(VariationType, PERCENT_FIXED_VARIATION);
  PO_DEFINE_ENUM_VALUE(VariationType, PERCENT_REL_VARIATION);
  PO_SET_ENUM_TYPE(variationType, VariationType);
  PO_DEFINE_ENUM_VALUE(ErrorCurveRep, HIGH_LOW_CLOSE);
  PO_DEFINE_ENUM_VALUE(ErrorCurveRep, LINE_BAR);
  PO_DEFINE_ENUM_VALUE(ErrorCurveRep, FILLED);
  PO_SET_ENUM_TYPE(errorCurveRep, ErrorCurveRep);
  PO_ADD_PART(errorCurve1Sep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(errorCurve1App, SoAppearanceKit, "errorCurve1Sep", "");
  PO_ADD_PART(errorCurve1, SoGroup, "errorCurve1Sep", "");
  PO_ADD_PART(errorCurve2Sep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(errorCurve2App, SoAppearanceKit, "errorCurve2Sep", "");
  PO_ADD_PART(errorCurve2, SoGroup, "errorCurve2Sep", "");
  PO_ADD_PART(errorCurve3Sep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(errorCurve3App, SoAppearanceKit, "errorCurve3Sep", "");
  PO_ADD_PART(errorCurve3, SoGroup, "errorCurve3Sep", "");
  PO_ADD_PART(errorCurve4Sep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(errorCurve4App, SoAppearanceKit, "errorCurve4Sep", "");
  PO_ADD_PART(errorCurve4, SoGroup, "errorCurve4Sep", "");
  PO_ADD_PART(errorCurve5Sep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(errorCurve5App, SoAppearanceKit, "errorCurve5Sep", "");
  PO_ADD_PART(errorCurve5, SoGroup, "errorCurve5Sep", "");
  PO_KIT_INIT_INSTANCE();

  watchFields({&point, &lowY, &highY, &variationType, &errorCurveRep});
  storeFieldsChanged(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
  setDomainUsedForRebuild(FALSE);
}

PoErrorCurve::~PoErrorCurve() = default;

void PoErrorCurve::setDefaultOnNonWritingFields()
{
  PoPloxan::setDefaultOnNonWritingFields();
  setPartsDefault({&errorCurve1Sep, &errorCurve1App, &errorCurve1, &errorCurve2Sep, &errorCurve2App, &errorCurve2,
                   &errorCurve3Sep, &errorCurve3App, &errorCurve3, &errorCurve4Sep, &errorCurve4App, &errorCurve4,
                   &errorCurve5Sep, &errorCurve5App, &errorCurve5});
}

PoBase::RebuildEnd PoErrorCurve::buildParts()
{
  // A change of representation never leaves groups of the previous one behind.
  for (const char* part : kGroups)
    setAnyPart(part, nullptr);

  // The shortest field sets the number of points, so the loop reads no field past its end; surplus
  // values in the longer ones are ignored.
  const int n = std::min({point.getNum(), lowY.getNum(), highY.getNum()});
  const int variation = variationType.getValue();
  const int rep = errorCurveRep.getValue();
  // Enum fields can hold integers outside their enum. The groups are already empty here, so
  // returning leaves nothing drawn, and without points there is no warning.
  if (n > 0 && (variation < FIXED_VARIATION || variation > PERCENT_REL_VARIATION)) {
    PoDebugError::postWarning(kRebuild, "%s: variationType %d is not in [0, 3]; nothing is drawn",
                              tessaro::nodelabel::of(this), variation);
    return REBUILT;
  }
  if (n > 0 && (rep < HIGH_LOW_CLOSE || rep > FILLED)) {
    PoDebugError::postWarning(kRebuild, "%s: errorCurveRep %d is not in [0, 2]; nothing is drawn",
                              tessaro::nodelabel::of(this), rep);
    return REBUILT;
  }
  if (n == 0) {
    return REBUILT;
  }

  std::vector<SbVec3f> curve, low, high;
  // Reading point[0] relies on the return for n == 0 above.
  float xmin = point[0][0], xmax = point[0][0];
  for (int i = 0; i < n; ++i) {
    const float x = point[i][0], y = point[i][1], l = lowY[i], h = highY[i];
    float lo = 0.0f, hi = 0.0f;
    switch (variation) {
    // The fields are the bounds themselves, whatever y is.
    case FIXED_VARIATION:
      lo = l;
      hi = h;
      break;
    // The fields are distances from y: y = 10, lowY = 2, highY = 3 gives 8 and 13.
    case REL_VARIATION:
      lo = y - l;
      hi = h + y;
      break;
    // The fields are factors of y: y = 10, lowY = 0.8, highY = 1.3 gives 8 and 13.
    case PERCENT_FIXED_VARIATION:
      lo = l * y;
      hi = h * y;
      break;
    // Only PERCENT_REL_VARIATION gets here, as the range check has ruled out other values. The
    // fields are fractions of y to go down and up: y = 10, lowY = 0.2, highY = 0.3 gives 8 and 13.
    default:
      lo = y - y * l;
      hi = y + h * y;
      break;
    }
    curve.emplace_back(x, y, 0.0f);
    low.emplace_back(x, lo, 0.0f);
    high.emplace_back(x, hi, 0.0f);
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
  }
  // The tick width follows the mean spacing of the points: x = 0, 1, 2 gives 2 / (3 * 1.75), about
  // 0.38. With a single point, or with equal x throughout, it is 0 and the ticks have no length.
  const float w = (xmax - xmin) / (float(n) * 1.75f);

  chartshapes::Skipped skipped;
  auto lines = [&](const Shapes& shapes) { return chartshapes::lineGroup(shapes, skipped); };
  // Per point a segment from a to b.
  auto segments = [&](auto&& ends) {
    // The callback fills a and b by reference for point i, so each caller states only where its
    // segment starts and ends.
    Shapes shapes;
    for (int i = 0; i < n; ++i) {
      SbVec3f a, b;
      ends(i, a, b);
      shapes.add(a, b);
    }
    return lines(shapes);
  };
  auto bars = [&] { return segments([&](int i, SbVec3f& a, SbVec3f& b) { a = low[i], b = high[i]; }); };
  auto ticks = [&](const std::vector<SbVec3f>& at) {
    return segments([&](int i, SbVec3f& a, SbVec3f& b) {
      // These ticks are centred on the point and w long in total, unlike the HIGH_LOW_CLOSE tick,
      // which runs the full w to the left of the point.
      a.setValue(at[i][0] - w / 2, at[i][1], 0.0f);
      b.setValue(at[i][0] + w / 2, at[i][1], 0.0f);
    });
  };

  if (rep == HIGH_LOW_CLOSE) {
    setAnyPart("errorCurve1", segments([&](int i, SbVec3f& a, SbVec3f& b) {
                 a.setValue(curve[i][0] - w, curve[i][1], 0.0f);
                 b = curve[i];
               }));
    setAnyPart("errorCurve2", bars());
  } else if (rep == LINE_BAR) {
    setAnyPart("errorCurve1", lines(polyline(curve)));
    setAnyPart("errorCurve2", ticks(low));
    setAnyPart("errorCurve3", ticks(high));
    setAnyPart("errorCurve4", bars());
  } else {
    // Both bounds are drawn from the last point to the first, the direction in which band() walks
    // them.
    std::vector<SbVec3f> lowBack(low.rbegin(), low.rend());
    std::vector<SbVec3f> highBack(high.rbegin(), high.rend());
    // Parts 1 and 2 are the bands towards low and high, 3 and 5 the lines along those bounds, and
    // 4 the curve itself. Each has its own appearance kit, so bands and lines can be styled
    // separately.
    setAnyPart("errorCurve1", chartshapes::faceGroup(band(curve, low), skipped));
    setAnyPart("errorCurve3", lines(polyline(lowBack)));
    setAnyPart("errorCurve4", lines(polyline(curve)));
    setAnyPart("errorCurve2", chartshapes::faceGroup(band(curve, high), skipped));
    setAnyPart("errorCurve5", lines(polyline(highBack)));
  }
  // This comes after the last group is built, because the line and face builders add to skipped as
  // they go.
  skipped.report(kRebuild, this);
  return REBUILT;
}
