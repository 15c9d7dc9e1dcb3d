// PoCurve: the curve shapes, the filling, the point filters with raise lines and markers, bad
// field values, scene files and a render.
#include "OwnFieldKitSupport.h"
#include "RenderHelper.h"
#include "SceneText.h"

#include <Tessaro/charts/PoCurve.h>

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTransformSeparator.h>

#include <gtest/gtest.h>

#include <limits>

using namespace ownkit;

namespace {

using XY = std::vector<std::pair<float, float>>;

// setNum() comes first so that a shorter list drops the points the field held before, including
// the one a new node starts with.
void setPoints(PoCurve* curve, const XY& points)
{
  curve->point.setNum(int(points.size()));
  for (size_t i = 0; i < points.size(); ++i)
    curve->point.set1Value(int(i), points[i].first, points[i].second);
}

class PoCurveTest : public KitFixture<PoCurve> {};

TEST_F(PoCurveTest, DefaultNodeDrawsOneVertexAndNothingElse)
{
  // No field is set, so this relies on the node's default of a single point at the origin. One
  // point still gives a line part, with one vertex.
  traverse();
  EXPECT_EQ(toString(xy({{0, 0}})), toString(coordsOf(part("curvePoint"))));
  EXPECT_EQ(intsText({1}), intsText(countsOf(part("curvePoint"))));
  EXPECT_EQ(nullptr, part("curveFilling"));
  EXPECT_EQ(nullptr, part("raisePoint"));
  EXPECT_EQ(nullptr, part("marker"));
  EXPECT_EQ(1, postRebuilds);
  EXPECT_TRUE(messages.empty());
}

TEST_F(PoCurveTest, EmptyPointsLeaveEveryPartNullAndStillPostRebuild)
{
  // The filling and both filters are switched on so that the null parts result from the missing
  // points and not from features being off.
  kit->isCurveFilled = TRUE;
  kit->markerFilterType = PoCurve::ALL_POINTS;
  kit->raiseFilterType = PoCurve::ALL_POINTS;
  kit->point.setNum(0);
  traverse();
  for (const char* name : {"curvePoint", "curveFilling", "raisePoint", "marker"})
    EXPECT_EQ(nullptr, part(name)) << name;
  EXPECT_EQ(1, postRebuilds);
  EXPECT_TRUE(kit->isBuilt());
}

// One row of the shape table: the data points given to the node and the vertices expected on its
// line.
struct ShapeCase {
  const char* name;
  PoCurve::CurveRep rep;
  XY points;
  XY vertices;
};

class CurveShapes : public KitFixture<PoCurve>, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(CurveShapes, VerticesOfTheShape)
{
  const ShapeCase& c = GetParam();
  setPoints(kit, c.points);
  kit->curveRep = c.rep;
  traverse();
  EXPECT_EQ(toString(xy(c.vertices)), toString(coordsOf(part("curvePoint"))));
  // The counts hold one entry, so the whole shape must be a single unbroken polyline.
  EXPECT_EQ(intsText({int(c.vertices.size())}), intsText(countsOf(part("curvePoint"))));
}

// StairsX goes across and then up, StairsY up and then across. The histogram shapes change at the
// middle: HistoX between (0, 0) and (1, 2) crosses at y = 1, HistoY rises at x = 0.5. Inner data
// points are then not always vertices; (1, 2) is missing from the HistoX result. The Stairs2
// shapes use both middles: for (0, 0) to (2, 2), Stairs2X goes up to 1, across to 1, up to 2 and
// across to 2. The function at the end supplies the test names, which must be unique.
INSTANTIATE_TEST_SUITE_P(
  Reps, CurveShapes,
  ::testing::Values(
    ShapeCase{"Polyline", PoCurve::CURVE_POLYLINE, {{0, 0}, {1, 2}, {3, 1}}, {{0, 0}, {1, 2}, {3, 1}}},
    // The candidate (1, 0) of the first interval's vertical step is not repeated.
    ShapeCase{"StairsX", PoCurve::CURVE_STAIRS_X, {{0, 0}, {1, 0}, {2, 1}}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}},
    ShapeCase{"StairsY", PoCurve::CURVE_STAIRS_Y, {{0, 0}, {1, 2}, {2, 2}}, {{0, 0}, {0, 2}, {1, 2}, {2, 2}}},
    ShapeCase{
      "HistoX", PoCurve::CURVE_HISTO_X, {{0, 0}, {1, 2}, {2, 4}}, {{0, 0}, {0, 1}, {1, 1}, {1, 3}, {2, 3}, {2, 4}}},
    ShapeCase{"HistoY",
              PoCurve::CURVE_HISTO_Y,
              {{0, 0}, {1, 2}, {2, 4}},
              {{0, 0}, {0.5f, 0}, {0.5f, 2}, {1.5f, 2}, {1.5f, 4}, {2, 4}}},
    ShapeCase{"Stairs2X", PoCurve::CURVE_STAIRS_2X, {{0, 0}, {2, 2}}, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}}},
    ShapeCase{"Stairs2Y", PoCurve::CURVE_STAIRS_2Y, {{0, 0}, {2, 2}}, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}},
    ShapeCase{"SinglePointSmooth", PoCurve::CURVE_SMOOTH, {{3, 4}}, {{3, 4}}},
    ShapeCase{"SinglePointHisto", PoCurve::CURVE_HISTO_X, {{3, 4}}, {{3, 4}}},
    // A closed input of fewer than three distinct points is not splined: the polyline stays.
    ShapeCase{"SmoothDegenerateClosed", PoCurve::CURVE_SMOOTH, {{0, 0}, {1, 1}, {0, 0}}, {{0, 0}, {1, 1}, {0, 0}}}),
  [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST_F(PoCurveTest, SmoothCurveHasTenVerticesPerIntervalThroughThePoints)
{
  setPoints(kit, {{0, 0}, {1, 2}, {2, 1}, {3, 3}});
  kit->curveRep = PoCurve::CURVE_SMOOTH;
  traverse();
  const Points3 v = coordsOf(part("curvePoint"));
  // Three intervals of ten steps plus the last point make 31, so data point k is vertex 10 * k.
  // That is why points 1 and 3 are looked up at 10 and 30.
  ASSERT_EQ(31u, v.size());
  EXPECT_EQ(toString(xy({{1, 2}})), toString(Points3{v[10]}));
  EXPECT_EQ(toString(xy({{3, 3}})), toString(Points3{v[30]}));
}

TEST_F(PoCurveTest, CurveNoneDrawsNoLineButKeepsTheFilling)
{
  setPoints(kit, {{0, 1}, {1, 1}});
  kit->curveRep = PoCurve::CURVE_NONE;
  kit->isCurveFilled = TRUE;
  traverse();
  EXPECT_EQ(nullptr, part("curvePoint"));
  // The face consists of the two data points and their two ends on the threshold, so the filling
  // does not depend on a line being drawn.
  EXPECT_EQ(intsText({4}), intsText(countsOf(part("curveFilling"))));
}

// One row of the filling table. The line is checked along with the faces because filling also adds
// end vertices on the threshold to the line.
struct FillCase {
  const char* name;
  XY points;
  float threshold;
  XY line;                // the curve line with its filled ends
  std::vector<int> faces; // vertex count of each face
  XY fill;                // the face vertices, in order
};

class CurveFilling : public KitFixture<PoCurve>, public ::testing::WithParamInterface<FillCase> {};

TEST_P(CurveFilling, LobesBetweenCurveAndThreshold)
{
  const FillCase& c = GetParam();
  setPoints(kit, c.points);
  kit->isCurveFilled = TRUE;
  kit->fillingThreshold = c.threshold;
  traverse();
  EXPECT_EQ(toString(xy(c.line)), toString(coordsOf(part("curvePoint"))));
  SoGroup* filling = part("curveFilling");
  ASSERT_NE(nullptr, filling);
  ASSERT_NE(nullptr, childOf<SoShapeHints>(filling));
  // Lobes follow the curve and can be concave. This face type makes Inventor split them properly
  // instead of drawing them as convex polygons.
  EXPECT_EQ(SoShapeHints::UNKNOWN_FACE_TYPE, childOf<SoShapeHints>(filling)->faceType.getValue());
  EXPECT_EQ(intsText(c.faces), intsText(countsOf(filling)));
  EXPECT_EQ(toString(xy(c.fill)), toString(coordsOf(filling)));
}

// An end that is off the threshold gets an extra vertex on it, moved outwards by 0.0001 of the x
// extent: 0.0001 for a curve 1 wide, 0.0002 for one 2 wide. An end already on the threshold gets
// none. A crossing closes one lobe and opens the next, so it is listed twice: in CrossingTwice the
// line from (0, 1) to (1, -1) meets 0 at x = 0.5, and the three faces take nine vertices.
INSTANTIATE_TEST_SUITE_P(
  Cases, CurveFilling,
  ::testing::Values(
    FillCase{"AboveTheLine",
             {{0, 1}, {1, 1}},
             0,
             {{-0.0001f, 0}, {0, 1}, {1, 1}, {1.0001f, 0}},
             {4},
             {{-0.0001f, 0}, {0, 1}, {1, 1}, {1.0001f, 0}}},
    // Crossings at x = 0.5 and 1.5: above, below, above.
    FillCase{"CrossingTwice",
             {{0, 1}, {1, -1}, {2, 1}},
             0,
             {{-0.0002f, 0}, {0, 1}, {1, -1}, {2, 1}, {2.0002f, 0}},
             {3, 3, 3},
             {{-0.0002f, 0}, {0, 1}, {0.5f, 0}, {0.5f, 0}, {1, -1}, {1.5f, 0}, {1.5f, 0}, {2, 1}, {2.0002f, 0}}},
    FillCase{
      "FirstPointOnTheLine", {{0, 0}, {1, 1}}, 0, {{0, 0}, {1, 1}, {1.0001f, 0}}, {3}, {{0, 0}, {1, 1}, {1.0001f, 0}}},
    // The stretch along the line encloses nothing and is dropped.
    FillCase{"RunAlongTheLine",
             {{0, 0}, {1, 0}, {2, 1}},
             0,
             {{0, 0}, {1, 0}, {2, 1}, {2.0002f, 0}},
             {3},
             {{1, 0}, {2, 1}, {2.0002f, 0}}},
    FillCase{"BelowAThreshold",
             {{0, 1}, {2, 1}},
             3,
             {{-0.0002f, 3}, {0, 1}, {2, 1}, {2.0002f, 3}},
             {4},
             {{-0.0002f, 3}, {0, 1}, {2, 1}, {2.0002f, 3}}}),
  [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(PoCurveTest, FillingOfASingleVertexIsNull)
{
  setPoints(kit, {{1, 1}});
  kit->curveRep = PoCurve::CURVE_SMOOTH;
  kit->isCurveFilled = TRUE;
  traverse();
  // A single vertex encloses nothing. The part is then null rather than an empty group, while the
  // line keeps its one vertex.
  EXPECT_EQ(nullptr, part("curveFilling"));
  EXPECT_EQ(1u, coordsOf(part("curvePoint")).size());
}

TEST_F(PoCurveTest, FillingGoesBehindTheCurveInVrml2Mode)
{
  setPoints(kit, {{0, 1}, {10, 1}});
  kit->isCurveFilled = TRUE;
  PoBase::setVRML2Mode(TRUE);
  traverse();
  for (const SbVec3f& p : coordsOf(part("curveFilling")))
    EXPECT_FLOAT_EQ(-0.1f, p[2]);
  PoBase::setVRML2Mode(FALSE);
  // The mode is global and not a field of the kit, so changing it does not notify the kit. The kit
  // has to be marked for rebuilding by hand.
  kit->touchKit();
  traverse();
  for (const SbVec3f& p : coordsOf(part("curveFilling")))
    EXPECT_EQ(0.0f, p[2]);
}

// The raise lines show the places a filter selects: each line runs from (x, threshold) to (x, y).
struct FilterCase {
  // Each row fills the settings of all the filters, but only those belonging to its type are meant
  // to matter. A place is listed as often as it is selected, in the order of selection.
  const char* name;
  XY points;
  PoCurve::CurveRep rep;
  PoCurve::FilterType type;
  int indexPeriod;
  std::vector<int> indexList;
  float xPeriod;
  std::vector<float> xList;
  XY places;
  const char* message; // part of the expected warning, or null for none
};

class PointFilter : public KitFixture<PoCurve>, public ::testing::WithParamInterface<FilterCase> {
protected:
  // The fields come in as references because the raise lines and the markers have parallel sets of
  // them. One table can then drive both features.
  void configure(SoSFEnum& type, SoSFInt32& indexPeriod, SoMFInt32& indexList, SoSFFloat& xPeriod, SoMFFloat& xList)
  {
    const FilterCase& c = GetParam();
    setPoints(kit, c.points);
    kit->curveRep = c.rep;
    type = c.type;
    indexPeriod = c.indexPeriod;
    indexList.setValues(0, int(c.indexList.size()), c.indexList.data());
    // setValues() can lengthen a field but does not shorten it. Without setNum() an empty or
    // shorter list would leave older values at the end.
    indexList.setNum(int(c.indexList.size()));
    xPeriod = c.xPeriod;
    xList.setValues(0, int(c.xList.size()), c.xList.data());
    xList.setNum(int(c.xList.size()));
  }
  void checkMessage()
  {
    const FilterCase& c = GetParam();
    // A null message demands silence, so an unexpected warning fails the row. The streamed text is
    // evaluated only when the check fails, so messages[0] is not read from an empty list.
    if (c.message)
      EXPECT_TRUE(contains(c.message)) << (messages.empty() ? "no message" : messages[0].text);
    else
      EXPECT_TRUE(messages.empty()) << messages[0].text;
  }
};

TEST_P(PointFilter, RaiseLinesAtTheSelectedPlaces)
{
  configure(kit->raiseFilterType, kit->raiseIndexPeriod, kit->raiseIndexList, kit->raiseXPeriod, kit->raiseXList);
  // The threshold lies below every ordinate of the table, so the two ends of each raise line
  // differ and their order can be checked.
  kit->raiseThreshold = -1.0f;
  traverse();
  Points3 expected;
  for (const auto& p : GetParam().places) {
    expected.emplace_back(p.first, -1.0f, 0.0f);
    expected.emplace_back(p.first, p.second, 0.0f);
  }
  SoGroup* raise = part("raisePoint");
  ASSERT_NE(nullptr, raise) << "the part is a group even when nothing is selected";
  EXPECT_EQ(toString(expected), toString(coordsOf(raise)));
  // Each selected place is a line of its own with two vertices; repeated places give repeated
  // lines.
  EXPECT_EQ(intsText(std::vector<int>(GetParam().places.size(), 2)), intsText(countsOf(raise)));
  checkMessage();
}

TEST_P(PointFilter, MarkersAtTheSelectedPlaces)
{
  configure(kit->markerFilterType, kit->markerIndexPeriod, kit->markerIndexList, kit->markerXPeriod, kit->markerXList);
  traverse();
  SoGroup* markers = part("marker");
  ASSERT_NE(nullptr, markers);
  // Each marker has its own coordinate node holding one point, so the places are collected across
  // the children of the part.
  Points3 places;
  for (int i = 0; i < markers->getNumChildren(); ++i)
    if (markers->getChild(i)->isOfType(SoCoordinate3::getClassTypeId()))
      places.push_back(static_cast<SoCoordinate3*>(markers->getChild(i))->point[0]);
  EXPECT_EQ(toString(xy(GetParam().places)), toString(places));
  checkMessage();
}

// Fills xPeriod in the rows whose filter does not read it. A period of 0 draws a warning under
// X_PERIOD only.
const float kNone = 0.0f;
// Index filters step from point 0: period 2 over five points gives 0, 2, 4. Lists keep their order
// and repeats: {4, -1, 1, 1} over three points drops 4 and -1 with a warning and selects point 1
// twice. Abscissa filters interpolate on the drawn shape: in XList, x = 1.5 between (0, 0) and (2,
// 4) gives y = 3, and -1 lies outside and is skipped silently. Each segment answers for itself, so
// an x shared by two segments is selected twice.
INSTANTIATE_TEST_SUITE_P(
  Filters, PointFilter,
  ::testing::Values(
    FilterCase{"AllPoints",
               {{0, 1}, {1, 2}},
               PoCurve::CURVE_POLYLINE,
               PoCurve::ALL_POINTS,
               0,
               {},
               kNone,
               {},
               {{0, 1}, {1, 2}},
               nullptr},
    FilterCase{"IndexPeriod",
               {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}},
               PoCurve::CURVE_POLYLINE,
               PoCurve::INDEX_PERIOD,
               2,
               {},
               kNone,
               {},
               {{0, 0}, {2, 2}, {4, 4}},
               nullptr},
    // Index filters pick data points, not vertices of the shape.
    FilterCase{"IndexPeriodOnStairs",
               {{0, 0}, {1, 1}, {2, 2}},
               PoCurve::CURVE_STAIRS_X,
               PoCurve::INDEX_PERIOD,
               1,
               {},
               kNone,
               {},
               {{0, 0}, {1, 1}, {2, 2}},
               nullptr},
    FilterCase{"IndexPeriodZero",
               {{0, 0}, {1, 1}},
               PoCurve::CURVE_POLYLINE,
               PoCurve::INDEX_PERIOD,
               0,
               {},
               kNone,
               {},
               {{0, 0}},
               "IndexPeriod 0 selects point 0 only; it must be 1 or more"},
    FilterCase{"IndexPeriodNegative",
               {{0, 0}, {1, 1}},
               PoCurve::CURVE_POLYLINE,
               PoCurve::INDEX_PERIOD,
               -3,
               {},
               kNone,
               {},
               {{0, 0}},
               "IndexPeriod -3 selects point 0 only"},
    FilterCase{"IndexList",
               {{0, 0}, {1, 1}, {2, 2}},
               PoCurve::CURVE_POLYLINE,
               PoCurve::INDEX_LIST,
               0,
               {4, -1, 1, 1},
               kNone,
               {},
               {{1, 1}, {1, 1}},
               "2 entries of"},
    FilterCase{"XPeriod",
               {{0, 0}, {1, 2}},
               PoCurve::CURVE_POLYLINE,
               PoCurve::X_PERIOD,
               0,
               {},
               0.5f,
               {},
               {{0, 0}, {0.5f, 1}, {1, 2}},
               nullptr},
    // x = 1 lies in both segments.
    FilterCase{"XPeriodAtAnInnerPoint",
               {{0, 0}, {1, 2}, {2, 0}},
               PoCurve::CURVE_POLYLINE,
               PoCurve::X_PERIOD,
               0,
               {},
               1.0f,
               {},
               {{0, 0}, {1, 2}, {1, 2}, {2, 0}},
               nullptr},
    // The vertical segment of the stair gives the lower of its ordinates.
    FilterCase{"XPeriodOnStairs",
               {{0, 0}, {1, 2}},
               PoCurve::CURVE_STAIRS_X,
               PoCurve::X_PERIOD,
               0,
               {},
               1.0f,
               {},
               {{0, 0}, {1, 0}, {1, 0}},
               nullptr},
    FilterCase{
      "XPeriodSinglePoint", {{3, 4}}, PoCurve::CURVE_POLYLINE, PoCurve::X_PERIOD, 0, {}, 1.0f, {}, {{3, 4}}, nullptr},
    FilterCase{"XPeriodZero",
               {{0, 0}, {1, 1}},
               PoCurve::CURVE_POLYLINE,
               PoCurve::X_PERIOD,
               0,
               {},
               0.0f,
               {},
               {},
               "XPeriod 0 selects nothing; it must be above 0"},
    FilterCase{"XPeriodNaN",
               {{0, 0}, {1, 1}},
               PoCurve::CURVE_POLYLINE,
               PoCurve::X_PERIOD,
               0,
               {},
               std::numeric_limits<float>::quiet_NaN(),
               {},
               {},
               "selects nothing; it must be above 0"},
    // 1e6 + 0.01 rounds back to 1e6 in single precision.
    FilterCase{"XPeriodTooSmallToAdvance",
               {{1e6f, 0}, {2e6f, 1}},
               PoCurve::CURVE_POLYLINE,
               PoCurve::X_PERIOD,
               0,
               {},
               0.01f,
               {},
               {{1e6f, 0}},
               "is too small to advance"},
    FilterCase{"XList",
               {{0, 0}, {2, 4}},
               PoCurve::CURVE_POLYLINE,
               PoCurve::X_LIST,
               0,
               {},
               kNone,
               {1.5f, -1, 0.5f},
               {{1.5f, 3}, {0.5f, 1}},
               nullptr},
    FilterCase{
      "XListOutside", {{0, 0}, {2, 4}}, PoCurve::CURVE_POLYLINE, PoCurve::X_LIST, 0, {}, kNone, {5}, {}, nullptr},
    FilterCase{"XListSinglePointListed",
               {{3, 4}},
               PoCurve::CURVE_POLYLINE,
               PoCurve::X_LIST,
               0,
               {},
               kNone,
               {1, 3},
               {{3, 4}},
               nullptr},
    FilterCase{"XListSinglePointNotListed",
               {{3, 4}},
               PoCurve::CURVE_POLYLINE,
               PoCurve::X_LIST,
               0,
               {},
               kNone,
               {3.5f},
               {},
               nullptr}),
  [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(PoCurveTest, AbscissaPeriodStopsAtTheSampleLimit)
{
  setPoints(kit, {{0, 0}, {1, 1}});
  kit->raiseFilterType = PoCurve::X_PERIOD;
  kit->raiseXPeriod = 1e-6f;
  traverse();
  // The period would give about a million abscissas between 0 and 1. Sampling stops at 100000, and
  // each raise line has two vertices.
  EXPECT_EQ(200000u, coordsOf(part("raisePoint")).size());
  EXPECT_TRUE(contains("makes more than 100000 abscissas")) << (messages.empty() ? "" : messages[0].text);
}

TEST_F(PoCurveTest, DotMarkersNeedNoFont)
{
  setPoints(kit, {{0, 0}, {1, 1}});
  kit->markerFilterType = PoCurve::ALL_POINTS;
  traverse();
  SoGroup* markers = part("marker");
  ASSERT_NE(nullptr, markers);
  int pointSets = 0;
  for (int i = 0; i < markers->getNumChildren(); ++i)
    pointSets += markers->getChild(i)->isOfType(SoPointSet::getClassTypeId());
  // Without a marker string each point gets a point set, and no font part is created for them.
  EXPECT_EQ(2, pointSets);
  EXPECT_EQ(nullptr, kit->getPart("markerApp.font", FALSE));
}

TEST_F(PoCurveTest, TextMarkersUseTheMarkerFont)
{
  setPoints(kit, {{0, 0}, {1, 1}});
  kit->markerFilterType = PoCurve::ALL_POINTS;
  kit->markerString = "x";
  traverse();
  SoGroup* markers = part("marker");
  ASSERT_NE(nullptr, markers);
  ASSERT_EQ(2, markers->getNumChildren());
  auto* first = static_cast<SoGroup*>(markers->getChild(0));
  // Every text marker moves to its own point. The transform separator restores the transformation
  // afterwards, so the shift of one marker does not add to that of the next.
  ASSERT_TRUE(first->isOfType(SoTransformSeparator::getClassTypeId()));
  SoText2* text = childOf<SoText2>(first);
  ASSERT_NE(nullptr, text);
  EXPECT_STREQ("x", text->string[0].getString());
  EXPECT_EQ(SoText2::CENTER, text->justification.getValue());
  EXPECT_NE(nullptr, kit->getPart("markerApp.font", FALSE));
}

// A field changed after a rebuild reaches the parts at the next traversal.
TEST_F(PoCurveTest, ChangesRebuildAtTheNextTraversal)
{
  // This builds the kit from its defaults first, so the changes below have to replace existing
  // parts.
  traverse();
  setPoints(kit, {{0, 0}, {2, 2}});
  kit->raiseFilterType = PoCurve::ALL_POINTS;
  traverse();
  EXPECT_EQ(2u, coordsOf(part("curvePoint")).size());
  EXPECT_EQ(4u, coordsOf(part("raisePoint")).size());
  kit->raiseFilterType = PoCurve::INACTIVE;
  traverse();
  // Switching the filter off removes the part altogether, unlike an active filter that selects
  // nothing, which leaves an empty group.
  EXPECT_EQ(nullptr, part("raisePoint"));
}

TEST_F(PoCurveTest, NonFinitePointsAreLeftOutWithOneWarning)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The name must appear in the warning, which tells the user which node of a scene holds the bad
  // points.
  kit->setName("prices");
  setPoints(kit, {{0, 0}, {1, 1}, {2, nan}, {3, 1}, {4, 0}});
  kit->markerFilterType = PoCurve::ALL_POINTS;
  kit->raiseFilterType = PoCurve::ALL_POINTS;
  kit->isCurveFilled = TRUE;
  traverse();
  // The line is cut at the bad point into two pieces of two vertices; the filling lobe holding it goes.
  EXPECT_EQ(intsText({2, 2}), intsText(countsOf(part("curvePoint"))));
  // Four of the five points are finite, and each of them keeps its raise line.
  EXPECT_EQ(intsText({2, 2, 2, 2}), intsText(countsOf(part("raisePoint"))));
  for (const SbVec3f& p : coordsOf(part("curveFilling")))
    EXPECT_TRUE(std::isfinite(p[1]));
  // The line, the filling, the raise lines and the markers all meet the same bad point, yet it is
  // reported once for the whole rebuild.
  ASSERT_EQ(1u, messages.size()) << messages[0].text;
  EXPECT_TRUE(contains("PoCurve::rebuild")) << messages[0].text;
  EXPECT_TRUE(contains("prices")) << messages[0].text;
  EXPECT_TRUE(contains("non-finite coordinate are left out")) << messages[0].text;
}

TEST_F(PoCurveTest, CurveRepOutOfRangeDrawsNothingAloud)
{
  setPoints(kit, {{0, 0}, {1, 1}});
  // An enum field accepts any integer through setValue(), so the rebuild itself has to check the
  // range.
  kit->curveRep.setValue(12);
  kit->markerFilterType = PoCurve::ALL_POINTS;
  traverse();
  // The markers stay away too, although their filter is on: an unknown shape stops all the parts
  // and not only the line. The rebuild still counts as completed.
  for (const char* name : {"curvePoint", "curveFilling", "raisePoint", "marker"})
    EXPECT_EQ(nullptr, part(name)) << name;
  EXPECT_TRUE(contains("curveRep 12 is not in [0, 8]"));
  EXPECT_EQ(1, postRebuilds);
}

TEST_F(PoCurveTest, SceneFileKeepsFieldsNotGeneratedParts)
{
  setPoints(kit, {{0, 0}, {1, 2}});
  kit->curveRep = PoCurve::CURVE_STAIRS_X;
  kit->raiseFilterType = PoCurve::ALL_POINTS;
  traverse();
  const std::string text = writtenText(kit);
  EXPECT_NE(std::string::npos, text.find("curveRep CURVE_STAIRS_X")) << text;
  EXPECT_NE(std::string::npos, text.find("raiseFilterType ALL_POINTS")) << text;
  EXPECT_FALSE(mentions(text, "LineSet")) << text;

  SoSeparator* read = readSceneText(text);
  ASSERT_NE(nullptr, read);
  // The separator that was read has no reference yet. This one keeps it and the kit below it alive
  // until the unref() at the end.
  read->ref();
  ASSERT_EQ(1, read->getNumChildren());
  auto* copy = static_cast<PoCurve*>(read->getChild(0));
  ASSERT_TRUE(copy->isOfType(PoCurve::getClassTypeId()));
  EXPECT_EQ(PoCurve::CURVE_STAIRS_X, copy->curveRep.getValue());
  EXPECT_EQ(2, copy->point.getNum());
  read->unref();
}

// Values a file can hold: ordinates whose middle overflows to infinity, indices past the end, a
// negative period.
TEST_F(PoCurveTest, BadValuesInAFileGiveMessagesNotACrash)
{
  // The middle of 3e38 and 3e38 is formed from a sum of 6e38, above the largest float of about
  // 3.4e38, so it becomes infinite. The histogram shape uses that middle for its two inner
  // vertices, which gives the 2 in the first message.
  SoSeparator* read = readSceneText("#Inventor V2.1 ascii\n"
                                    "PoCurve { point [ 0 3e38, 1 3e38 ] curveRep CURVE_HISTO_X }\n"
                                    "PoCurve { point [ 0 0, 1 1 ] markerFilterType INDEX_LIST markerIndexList [ -5, 9 ]"
                                    " raiseFilterType X_PERIOD raiseXPeriod -2 }\n");
  ASSERT_NE(nullptr, read);
  read->ref();
  SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
  // One traversal rebuilds both curves, so the messages of both kits are collected in the same
  // list.
  action.apply(read);
  EXPECT_TRUE(contains("PoCurve: 2 vertices with a non-finite coordinate are left out"));
  auto* first = static_cast<PoCurve*>(read->getChild(0));
  for (const SbVec3f& p : coordsOf(static_cast<SoGroup*>(first->getPart("curvePoint", FALSE))))
    EXPECT_TRUE(std::isfinite(p[1]));
  // The second curve has two points, so valid indices are 0 and 1, and both -5 and 9 are refused.
  EXPECT_TRUE(contains("2 entries of markerIndexList are not in [0, 2)"));
  EXPECT_TRUE(contains("raiseXPeriod -2 selects nothing"));
  auto* second = static_cast<PoCurve*>(read->getChild(1));
  // The refused period selects nothing, so no raise line is left in the part.
  EXPECT_EQ(0u, coordsOf(static_cast<SoGroup*>(second->getPart("raisePoint", FALSE))).size());
  read->unref();
}

TEST_F(PoCurveTest, RendersTheFillingAndTheLine)
{
  setPoints(kit, {{-1, -0.5f}, {0, 0.8f}, {1, -0.5f}});
  kit->isCurveFilled = TRUE;
  // The threshold equals the ordinate of both ends, so the filling is one triangle with its base
  // on the threshold and no added end vertices.
  kit->fillingThreshold = -0.5f;
  const std::vector<unsigned char> rgba = tessaroRenderRGBA(root, 64, 64);
  if (rgba.empty())
    GTEST_SKIP() << "no headless GL context";
  EXPECT_GT(tessaroCountNonBackground(rgba), 300) << "a filled triangle, not only its outline";
}

} // namespace
