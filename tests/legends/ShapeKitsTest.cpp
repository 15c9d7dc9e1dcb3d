/*
 * Checks the geometry that the shape kits build for circles, arcs, quadrilaterals, arrows and the
 * coordinate system marker. A test creates a kit, takes a reference, runs traverse so that the kit
 * rebuilds, and compares the points found under a named part with the expected ones. Faces, Arcs
 * and ArrowPatterns run one test body over a table of cases; the single tests cover degenerate
 * input, copying, writing and non-finite values. Comparing part pointers before and after a
 * traversal tells a kept shape from a rebuilt one, and a null part means that nothing was ever
 * built. Sectors are also rendered, because their shape hints change only while drawing.
 */
#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "RenderHelper.h"
#include "SceneText.h"
#include "TessaroTest.h"

#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/axes/PoCoordinateSystemAxis.h>
#include <Tessaro/legends/PoArrow.h>
#include <Tessaro/legends/PoArrow3.h>
#include <Tessaro/legends/PoCircle3CenterRadius.h>
#include <Tessaro/legends/PoCircle3ThreePoints.h>
#include <Tessaro/legends/PoCircleArc3CtrPtAngle.h>
#include <Tessaro/legends/PoCircleArc3CtrTwoPts.h>
#include <Tessaro/legends/PoCircleArc3ThreePts.h>
#include <Tessaro/legends/PoCircleArcCtrPtAngle.h>
#include <Tessaro/legends/PoCircleArcCtrRadTwoAngle.h>
#include <Tessaro/legends/PoCircleArcCtrTwoPts.h>
#include <Tessaro/legends/PoCircleArcThreePts.h>
#include <Tessaro/legends/PoCircleCenterRadius.h>
#include <Tessaro/legends/PoCircleThreePoints.h>
#include <Tessaro/legends/PoParallelogram.h>
#include <Tessaro/legends/PoParallelogram3.h>
#include <Tessaro/legends/PoRectangle.h>

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Angles passed to the arc kits are in radians.
const float kPi = 3.14159265f;

// Runs a bounding box pass over the scene, which makes the kits in it rebuild without any drawing.
// What depends on rendering, such as a sector's shape hints, isn't brought up to date by it.
void traverse(SoNode* node)
{
  SoGetBoundingBoxAction action{SbViewportRegion()};
  action.apply(node);
}

// Finds the first node of type T below a node. The result still belongs to the scene, so it is
// valid only while the scene holds it.
template <class T>
T* first(SoNode* node)
{
  // Lets callers pass the result of getPart straight in, even when the part was never built.
  if (!node)
    return nullptr;
  SoSearchAction search;
  search.setType(T::getClassTypeId());
  search.setInterest(SoSearchAction::FIRST);
  search.apply(node);
  return search.getPath() ? static_cast<T*>(search.getPath()->getTail()) : nullptr;
}

// Copies the points of the first coordinate node in the group. A null group and a group without
// coordinates both give an empty vector, so tests that must tell the two apart check the part
// itself.
std::vector<SbVec3f> points(SoNode* group)
{
  auto* coords = first<SoCoordinate3>(group);
  if (!coords)
    return {};
  return std::vector<SbVec3f>(coords->point.getValues(0), coords->point.getValues(0) + coords->point.getNum());
}

::testing::AssertionResult near(const SbVec3f& actual, const SbVec3f& expected, float tolerance = 1e-5f)
{
  // The tolerance is on the distance between the points, not on each coordinate.
  if ((actual - expected).length() <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ") instead of ("
                                       << expected[0] << ", " << expected[1] << ", " << expected[2] << ")";
}

class ShapeKitsTest : public MessageCapture {
protected:
  // Runs once before the first test of a suite. The kits can be created only from then on, which
  // matters for the case tables below.
  static void SetUpTestSuite() { tessaroTestInit(); }
};

// ---------------------------------------------------------------------------------------------
// Circles, parallelograms, rectangle

struct FaceCase {
  // Becomes the suffix of the test's name, so it has to be unique within the table and made of
  // letters and digits.
  const char* name;
  // A factory rather than a finished kit: the table is filled during static initialisation, before
  // SetUpTestSuite has run, when no node may be created yet.
  std::function<PoBase*()> make;
  const char* part;
  int vertices;
  // Pins down where the polygon starts, which the distance from the centre can't show.
  SbVec3f firstPoint;
  SbVec3f centre; // every point at `radius` from it (radius 0: no check)
  float radius;
};

class Faces : public ShapeKitsTest, public ::testing::WithParamInterface<FaceCase> {};

// Expects the part to hold a single polygon that uses up all of its points, starting at the given
// one.
TEST_P(Faces, OneFilledFace)
{
  const FaceCase& c = GetParam();
  PoBase* kit = c.make();
  kit->ref();
  traverse(kit);
  SoNode* group = kit->getPart(c.part, FALSE);
  ASSERT_NE(group, nullptr);
  auto* face = first<SoFaceSet>(group);
  ASSERT_NE(face, nullptr);
  // One entry in numVertices means one face; the next checks tie its vertex count to the number of
  // stored points.
  ASSERT_EQ(face->numVertices.getNum(), 1);
  EXPECT_EQ(face->numVertices[0], c.vertices);
  const std::vector<SbVec3f> p = points(group);
  ASSERT_EQ(int(p.size()), c.vertices);
  EXPECT_TRUE(near(p.front(), c.firstPoint));
  // Quadrilaterals pass radius 0 to skip this. A kit with a negative radius gives its absolute
  // value here, as a distance can't be negative.
  if (c.radius > 0) {
    for (const SbVec3f& v : p)
      ASSERT_NEAR((v - c.centre).length(), c.radius, 1e-5f);
  }
  kit->unref();
}

// A full circle has 360 / 2 + 1 = 181 vertices, the same count as a full arc. With centre (1, 1)
// and radius -2 the first x is 1 - 2 = -1. The points (0, 0, 1), (1, 0, 1) and (1, 1, 1) have a
// right angle at the second, so the centre is halfway between the other two, (0.5, 0.5, 1), and
// the radius is the root of 0.5, 0.7071. Turning the normal to minus z leaves the start to the
// right of the centre.
INSTANTIATE_TEST_SUITE_P(
  Kits, Faces,
  ::testing::Values(
    FaceCase{"CircleCenterRadius", [] { return new PoCircleCenterRadius; }, "circle", 181, {1, 0, 0}, {0, 0, 0}, 1},
    FaceCase{"CircleThreePoints", [] { return new PoCircleThreePoints; }, "circle", 181, {1, 0, 0}, {0, 0, 0}, 1},
    FaceCase{"Circle3CenterRadius", [] { return new PoCircle3CenterRadius; }, "circle3", 181, {1, 0, 0}, {0, 0, 0}, 1},
    FaceCase{"Circle3ThreePoints", [] { return new PoCircle3ThreePoints; }, "circle3", 181, {1, 0, 0}, {0, 0, 0}, 1},
    // A negative radius starts left of the centre.
    FaceCase{"NegativeRadius",
             [] { return new PoCircleCenterRadius(SbVec2f(1, 1), -2); },
             "circle",
             181,
             {-1, 1, 0},
             {1, 1, 0},
             2},
    // The polygon starts right of the centre, not at p.
    FaceCase{"ThreePointsStartRightOfTheCentre",
             [] { return new PoCircleThreePoints(SbVec2f(0, 1), SbVec2f(-1, 0), SbVec2f(0, -1)); },
             "circle",
             181,
             {1, 0, 0},
             {0, 0, 0},
             1},
    FaceCase{"Circle3ThroughThreePointsStartsAtP",
             [] { return new PoCircle3ThreePoints(SbVec3f(0, 0, 1), SbVec3f(1, 0, 1), SbVec3f(1, 1, 1)); },
             "circle3",
             181,
             {0, 0, 1},
             {0.5f, 0.5f, 1},
             0.70710678f},
    FaceCase{"Circle3AboutMinusZ",
             [] { return new PoCircle3CenterRadius(SbVec3f(0, 0, 2), 1, SbVec3f(0, 0, -2)); },
             "circle3",
             181,
             {1, 0, 2},
             {0, 0, 2},
             1},
    FaceCase{"Parallelogram", [] { return new PoParallelogram; }, "parallelogram", 4, {0, 0, 0}, {}, 0},
    FaceCase{"Parallelogram3", [] { return new PoParallelogram3; }, "parallelogram3", 4, {0, 0, 0}, {}, 0},
    FaceCase{"Rectangle", [] { return new PoRectangle; }, "rectangle", 4, {0, 0, 0}, {}, 0}),
  [](const ::testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

TEST_F(ShapeKitsTest, QuadrilateralCorners)
{
  struct Case {
    const char* name;
    // Created in the test body, after initialisation, so a plain pointer will do here; the loop
    // below takes the reference and releases it.
    PoBase* kit;
    const char* part;
    std::vector<SbVec3f> corners;
  };
  // A parallelogram is given by three corners, and the fourth is p + r - q: (0, 0) + (3, 1) - (2,
  // 0) = (1, 1). A rectangle is given by two opposite corners and runs along x first: from (2, 3)
  // to (0, 3), then (0, 1) and (2, 1). Its corners aren't sorted, so the first one given stays the
  // first point.
  const Case cases[] = {
    {"parallelogram",
     new PoParallelogram(SbVec2f(0, 0), SbVec2f(2, 0), SbVec2f(3, 1)),
     "parallelogram",
     {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 1, 0}}},
    {"parallelogram3",
     new PoParallelogram3(SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(1, 0, 1)),
     "parallelogram3",
     {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}},
    {"rectangle",
     new PoRectangle(SbVec2f(2, 3), SbVec2f(0, 1)),
     "rectangle",
     {{2, 3, 0}, {0, 3, 0}, {0, 1, 0}, {2, 1, 0}}},
    {"rectangleOtherWay",
     new PoRectangle(SbVec2f(0, 1), SbVec2f(2, 0)),
     "rectangle",
     {{0, 1, 0}, {2, 1, 0}, {2, 0, 0}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.kit->ref();
    traverse(c.kit);
    const std::vector<SbVec3f> p = points(c.kit->getPart(c.part, FALSE));
    // Stops before the loop indexes four points that may not be there.
    ASSERT_EQ(p.size(), 4u);
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(near(p[i], c.corners[i])) << "corner " << i;
    c.kit->unref();
  }
}

// Separates three outcomes for input without a proper circle: a circle built earlier is kept, one
// never defined leaves the part null, and a zero radius gives a part without points.
TEST_F(ShapeKitsTest, DegenerateCirclesKeepTheLastCircleAndStayUnbuilt)
{
  auto* kit = new PoCircleThreePoints;
  kit->ref();
  traverse(kit);
  SoNode* circle = kit->getPart("circle", FALSE);
  ASSERT_NE(circle, nullptr);
  // The three points now lie on one line, through which no circle passes.
  kit->p = SbVec2f(0, 0);
  kit->q = SbVec2f(1, 1);
  kit->r = SbVec2f(2, 2);
  traverse(kit);
  // The same node as before, not just an equal one: the failed rebuild must leave the old geometry
  // alone.
  EXPECT_EQ(kit->getPart("circle", FALSE), circle);

  // A circle never defined is never built, and the application hears of no rebuild.
  auto* fresh = new PoCircleThreePoints(SbVec2f(0, 0), SbVec2f(1, 1), SbVec2f(2, 2));
  fresh->ref();
  int postRebuilds = 0;
  // The counter's address travels as the callback's user data, since a lambda passed as a plain
  // function pointer can't capture anything.
  fresh->addPostRebuildCallback([](void* count, PoBase*) { ++*static_cast<int*>(count); }, &postRebuilds);
  traverse(fresh);
  EXPECT_EQ(fresh->getPart("circle", FALSE), nullptr);
  EXPECT_FALSE(fresh->isBuilt());
  EXPECT_EQ(postRebuilds, 0);
  fresh->unref();

  // A zero normal defines no plane, so there is nothing to build even though centre and radius are
  // valid.
  auto* axisless = new PoCircle3CenterRadius(SbVec3f(0, 0, 0), 1, SbVec3f(0, 0, 0));
  axisless->ref();
  traverse(axisless);
  EXPECT_EQ(axisless->getPart("circle3", FALSE), nullptr);
  // With a usable normal the circle is defined, only without extent. The part therefore exists,
  // unlike before, but holds no points.
  axisless->radius = 0;
  axisless->normal = SbVec3f(0, 0, 1);
  traverse(axisless);
  ASSERT_NE(axisless->getPart("circle3", FALSE), nullptr);
  EXPECT_TRUE(points(axisless->getPart("circle3", FALSE)).empty()) << "radius 0: an empty group";
  axisless->unref();
  kit->unref();
}

// ---------------------------------------------------------------------------------------------
// Arcs

struct ArcCase {
  const char* name;
  // Called inside the test, for the same reason as in FaceCase: nodes can't be created while the
  // table is being set up.
  std::function<PoBase*()> make;
  const char* part;
  int count; // 0: the part stays null
  // First and last point together fix the drawing direction, for arcs that aren't full turns.
  SbVec3f firstPoint;
  SbVec3f lastPoint;
  SbVec3f through; // a point the arc passes within half a degree step
};

class Arcs : public ShapeKitsTest, public ::testing::WithParamInterface<ArcCase> {};

// Checks the number of points, both ends, and one point in between. The ends alone don't tell
// which way round the arc runs, and on a full turn they coincide.
TEST_P(Arcs, PointsOfTheArc)
{
  const ArcCase& c = GetParam();
  PoBase* kit = c.make();
  kit->ref();
  traverse(kit);
  SoNode* group = kit->getPart(c.part, FALSE);
  // Here the absence of the part is the expected result, so the test ends before it looks for any
  // geometry.
  if (c.count == 0) {
    EXPECT_EQ(group, nullptr);
    kit->unref();
    return;
  }
  ASSERT_NE(group, nullptr);
  ASSERT_NE(first<SoLineSet>(group), nullptr);
  const std::vector<SbVec3f> p = points(group);
  ASSERT_EQ(int(p.size()), c.count);
  EXPECT_TRUE(near(p.front(), c.firstPoint));
  EXPECT_TRUE(near(p.back(), c.lastPoint));
  // Searches for the point nearest to the one to be passed. Points are two degrees apart, so on a
  // unit circle a place midway between two of them is about 0.0175 away, just inside the limit of
  // 0.02. The 45 degree point of a quarter arc is such a case, between 44 and 46 degrees.
  float closest = 1e9f;
  for (const SbVec3f& v : p)
    closest = std::min(closest, (v - c.through).length());
  EXPECT_LT(closest, 0.02f) << "the arc misses its middle point";
  kit->unref();
}

// Counts follow from two degree steps plus the starting point: 90 / 2 + 1 = 46, 270 / 2 + 1 = 136,
// 360 / 2 + 1 = 181. A sweep of 10 radians exceeds a turn and is cut to one. With a centre and two
// points, the first sets the radius and the second only the direction, so (0, 2) ends the arc at
// (0, 1). Three points may force a clockwise arc: from (1, 0) through (0, -1) to (0, 1) takes 270
// degrees. Equal start and end make a full circle with the middle point opposite, here centred on
// (3, 0).
INSTANTIATE_TEST_SUITE_P(
  Kits, Arcs,
  ::testing::Values(
    ArcCase{"CtrPtAngleDefault",
            [] { return new PoCircleArcCtrPtAngle; },
            "circleArc",
            181,
            {1, 0, 0},
            {1, 0, 0},
            {-1, 0, 0}},
    ArcCase{"CtrRadTwoAngleDefault",
            [] { return new PoCircleArcCtrRadTwoAngle; },
            "circleArc",
            181,
            {1, 0, 0},
            {1, 0, 0},
            {0, 1, 0}},
    ArcCase{
      "CtrTwoPtsDefault", [] { return new PoCircleArcCtrTwoPts; }, "circleArc", 181, {1, 0, 0}, {1, 0, 0}, {0, -1, 0}},
    ArcCase{
      "ThreePtsDefault", [] { return new PoCircleArcThreePts; }, "circleArc", 181, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}},
    ArcCase{"QuarterByAngles",
            [] { return new PoCircleArcCtrRadTwoAngle(SbVec2f(0, 0), 1, 0, kPi / 2); },
            "circleArc",
            46,
            {1, 0, 0},
            {0, 1, 0},
            {0.70710678f, 0.70710678f, 0}},
    ArcCase{"QuarterBackwards",
            [] { return new PoCircleArcCtrRadTwoAngle(SbVec2f(0, 0), 1, kPi / 2, 0); },
            "circleArc",
            46,
            {0, 1, 0},
            {1, 0, 0},
            {0.70710678f, 0.70710678f, 0}},
    ArcCase{"SweepBeyondATurn",
            [] { return new PoCircleArcCtrRadTwoAngle(SbVec2f(0, 0), 1, 0, 10); },
            "circleArc",
            181,
            {1, 0, 0},
            {1, 0, 0},
            {-1, 0, 0}},
    ArcCase{"QuarterTowardsAPoint",
            [] { return new PoCircleArcCtrTwoPts(SbVec2f(0, 0), SbVec2f(1, 0), SbVec2f(0, 2)); },
            "circleArc",
            46,
            {1, 0, 0},
            {0, 1, 0},
            {0.70710678f, 0.70710678f, 0}},
    ArcCase{"ThreeQuartersTowardsAPoint",
            [] { return new PoCircleArcCtrTwoPts(SbVec2f(0, 0), SbVec2f(1, 0), SbVec2f(0, -2)); },
            "circleArc",
            136,
            {1, 0, 0},
            {0, -1, 0},
            {-1, 0, 0}},
    ArcCase{"ClockwiseThroughTheMiddle",
            [] { return new PoCircleArcThreePts(SbVec2f(1, 0), SbVec2f(0, -1), SbVec2f(0, 1)); },
            "circleArc",
            136,
            {1, 0, 0},
            {0, 1, 0},
            {0, -1, 0}},
    ArcCase{"FullTurnOnStartAndMiddle",
            [] { return new PoCircleArcThreePts(SbVec2f(2, 0), SbVec2f(4, 0), SbVec2f(2, 0)); },
            "circleArc",
            181,
            {2, 0, 0},
            {2, 0, 0},
            {3, 1, 0}},
    ArcCase{"Arc3CtrPtAngleDefault",
            [] { return new PoCircleArc3CtrPtAngle; },
            "circleArc3",
            181,
            {1, 0, 0},
            {1, 0, 0},
            {0, 1, 0}},
    ArcCase{"Arc3ClockwiseQuarter",
            [] { return new PoCircleArc3CtrPtAngle(SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), -kPi / 2, SbVec3f(0, 0, 1)); },
            "circleArc3",
            46,
            {1, 0, 0},
            {0, -1, 0},
            {0.70710678f, -0.70710678f, 0}},
    ArcCase{"Arc3QuarterInPlaneY0",
            [] { return new PoCircleArc3CtrTwoPts(SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(0, 0, 1)); },
            "circleArc3",
            46,
            {1, 0, 0},
            {0, 0, 1},
            {0.70710678f, 0, 0.70710678f}},
    ArcCase{"Arc3CtrTwoPtsDefaultDrawsNothing", [] { return new PoCircleArc3CtrTwoPts; }, "circleArc3", 0, {}, {}, {}},
    ArcCase{"Arc3ThreePtsDefaultDrawsNothing", [] { return new PoCircleArc3ThreePts; }, "circleArc3", 0, {}, {}, {}}),
  [](const ::testing::TestParamInfo<ArcCase>& info) { return std::string(info.param.name); });

TEST_F(ShapeKitsTest, DegenerateArcsKeepTheLastArcAndFinishTheRebuild)
{
  auto* kit = new PoCircleArcThreePts(SbVec2f(1, 0), SbVec2f(0, 1), SbVec2f(-1, 0));
  kit->ref();
  traverse(kit);
  SoNode* arc = kit->getPart("circleArc", FALSE);
  ASSERT_NE(arc, nullptr);
  // Moves the middle point onto the line between the ends (1, 0) and (-1, 0), so the three no
  // longer define a circle.
  kit->middlePoint = SbVec2f(0, 0);
  traverse(kit);
  EXPECT_EQ(kit->getPart("circleArc", FALSE), arc);
  // The rebuild counts as done although it changed nothing; otherwise the kit would stay marked as
  // modified after the traversal.
  EXPECT_FALSE(kit->isModified());
  kit->unref();
}

// Shape hints come with the filled draw style and go with the others, in the same frame.
TEST_F(ShapeKitsTest, SectorsCarryShapeHintsOnlyWhileFilled)
{
  struct Case {
    const char* name;
    PoBase* kit;
    const char* part;
  };
  // Half a turn closed through the centre, so the outline is a filled sector rather than an open
  // line.
  auto* arc2 = new PoCircleArcCtrRadTwoAngle(SbVec2f(0, 0), 1, 0, kPi);
  arc2->arcType = PoCircleArc::CENTER_CLOSE;
  auto* arc3 = new PoCircleArc3CtrPtAngle(SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), kPi, SbVec3f(0, 0, 1));
  arc3->arcType = PoCircleArc3::CENTER_CLOSE;
  for (const Case& c : {Case{"2D", arc2, "circleArc"}, Case{"3D", arc3, "circleArc3"}}) {
    SCOPED_TRACE(c.name);
    auto* root = new SoSeparator;
    root->ref();
    // Placed before the kit, so that its style is in force when the traversal reaches the kit. It
    // starts out as filled, the node's default.
    auto* style = new SoDrawStyle;
    root->addChild(style);
    // The root takes the only reference on the kit, so releasing the root at the end of the round
    // frees the kit too.
    root->addChild(c.kit);
    traverse(root);
    auto* group = static_cast<SoGroup*>(c.kit->getPart(c.part, FALSE));
    ASSERT_NE(group, nullptr);
    // The bounding box pass alone adds no hints, so the group still has three children.
    EXPECT_EQ(group->getNumChildren(), 3);
    const std::vector<SbVec3f> p = points(group);
    // 180 / 2 + 1 = 91 points on the arc, plus the centre as the last one.
    ASSERT_EQ(p.size(), 92u);
    EXPECT_TRUE(near(p.back(), SbVec3f(0, 0, 0))) << "the centre closes the sector";
    EXPECT_GT(tessaroCountNonBackground(tessaroRenderRGBA(root, 64, 64)), 0);
    // The frame just drawn has inserted the hints as the fourth child. They have to stand ahead of
    // the shape to affect it, hence the check on position 1.
    ASSERT_EQ(group->getNumChildren(), 4);
    EXPECT_TRUE(group->getChild(1)->isOfType(SoShapeHints::getClassTypeId()));
    style->style = SoDrawStyle::LINES;
    // The picture itself isn't needed; drawing is what makes the kit notice the new style and take
    // the hints out again.
    tessaroRenderRGBA(root, 64, 64);
    EXPECT_EQ(group->getNumChildren(), 3);
    root->unref();
  }
}

// Since a sector adjusts its children while it is drawn, a copy has to do so on its own, without
// reaching back to the kit it was copied from.
TEST_F(ShapeKitsTest, ACopiedSectorDrawsAfterTheOriginalIsGone)
{
  auto* original = new PoCircleArcCtrRadTwoAngle(SbVec2f(0, 0), 1, 0, kPi);
  original->ref();
  original->arcType = PoCircleArc::CENTER_CLOSE;
  // The original is built first, so the copy is taken from a kit that already has its geometry.
  traverse(original);
  auto* copy = static_cast<PoBase*>(original->copy());
  // A fresh copy has no references yet; taking one here keeps it alive on its own.
  copy->ref();
  // Drops the only reference, which destroys the original before the copy is first drawn.
  original->unref();
  auto* root = new SoSeparator;
  root->ref();
  root->addChild(copy);
  EXPECT_GT(tessaroCountNonBackground(tessaroRenderRGBA(root, 64, 64)), 0);
  root->unref();
  copy->unref();
}

// ---------------------------------------------------------------------------------------------
// Arrows and the coordinate-system marker

struct PatternCase {
  const char* name;
  // The pattern set at the arrow's end; its start keeps the default.
  PoArrow::PatternType type;
  // Upper corner of a domain that begins at the origin.
  SbVec2f domainMax;
  // The pattern's points in the order the kit writes them, so a change of order fails as well.
  std::vector<SbVec3f> expected;
};

class ArrowPatterns : public ShapeKitsTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(ArrowPatterns, EndPatternScalesWithTheDomain)
{
  const PatternCase& c = GetParam();
  // The kit is given the address of this local, so the domain has to be detached before the test
  // returns.
  PbDomain domain(0, 0, c.domainMax[0], c.domainMax[1]);
  auto* kit = new PoArrow;
  kit->ref();
  kit->setDomain(&domain);
  // The arrow runs along the x axis over the whole width of the domain, which puts its tip at the
  // domain's right edge.
  kit->point.setValues(0, 2, std::vector<SbVec2f>{SbVec2f(0, 0), SbVec2f(c.domainMax[0], 0)}.data());
  kit->endPatternType = c.type;
  traverse(kit);
  // Only the end was given a pattern, so the start part must not appear.
  EXPECT_EQ(kit->getPart("start", FALSE), nullptr);
  const std::vector<SbVec3f> p = points(kit->getPart("end", FALSE));
  ASSERT_EQ(p.size(), c.expected.size());
  for (size_t i = 0; i < p.size(); ++i)
    EXPECT_TRUE(near(p[i], c.expected[i], 1e-6f)) << "point " << i;
  kit->setDomain(nullptr);
  kit->unref();
}

// In a unit domain the triangle is 0.05 long and 0.015 to each side of the line. The direct one
// has its base behind the tip, at 0.95, the indirect one beyond it, at 1.05, and the rectangle is
// centred on the tip, 0.975 to 1.025. Each size scales with the domain along its own axis: at
// width 2 the length becomes 0.1, so the base is at 1.9, while the 0.015 across stays.
INSTANTIATE_TEST_SUITE_P(
  Cases, ArrowPatterns,
  ::testing::Values(
    PatternCase{"Direct", PoArrow::DIRECT_TRIANGLE, {1, 1}, {{0.95f, -0.015f, 0}, {1, 0, 0}, {0.95f, 0.015f, 0}}},
    PatternCase{"Indirect", PoArrow::INDIRECT_TRIANGLE, {1, 1}, {{1.05f, -0.015f, 0}, {1, 0, 0}, {1.05f, 0.015f, 0}}},
    PatternCase{"Rectangle",
                PoArrow::RECTANGLE,
                {1, 1},
                {{0.975f, -0.015f, 0}, {0.975f, 0.015f, 0}, {1.025f, 0.015f, 0}, {1.025f, -0.015f, 0}}},
    PatternCase{
      "StretchedDomain", PoArrow::DIRECT_TRIANGLE, {2, 1}, {{1.9f, -0.015f, 0}, {2, 0, 0}, {1.9f, 0.015f, 0}}}),
  [](const ::testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });

TEST_F(ShapeKitsTest, ArrowsWithoutADirectionHaveNoPattern)
{
  auto* kit = new PoArrow;
  kit->ref();
  kit->startPatternType = PoArrow::DIRECT_TRIANGLE;
  kit->endPatternType = PoArrow::RECTANGLE;
  // Without points there is nothing to draw, so the body is missing too, not just the patterns.
  kit->point.setNum(0);
  traverse(kit);
  for (const char* part : {"body", "start", "end"})
    EXPECT_EQ(kit->getPart(part, FALSE), nullptr) << part;
  // setValue shrinks the field to this one point. The body is then a line with a single vertex,
  // and the end pattern is left out for want of a direction.
  kit->point.setValue(SbVec2f(1, 1));
  traverse(kit);
  auto* line = first<SoLineSet>(kit->getPart("body", FALSE));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->numVertices[0], 1);
  EXPECT_EQ(kit->getPart("end", FALSE), nullptr);
  // Two points on the same spot give a direction of length zero, so the pattern has to be skipped
  // just as with a single point.
  kit->point.setValues(0, 2, std::vector<SbVec2f>{SbVec2f(1, 1), SbVec2f(1, 1)}.data());
  traverse(kit);
  EXPECT_EQ(kit->getPart("end", FALSE), nullptr) << "a tip on its neighbour has no direction";
  kit->unref();
}

TEST_F(ShapeKitsTest, Arrow3DelegatesToTheArrowBuilder)
{
  auto* kit = new PoArrow3;
  kit->ref();
  kit->point.setValues(0, 2, std::vector<SbVec3f>{SbVec3f(0, 0, 0), SbVec3f(1, 0, 0)}.data());
  // Only the end gets a pattern; the start is left at its default so that its absence can be
  // checked.
  kit->endPatternType = PoArrow3::DIRECT_TRIANGLE;
  traverse(kit);
  EXPECT_NE(first<SoCoordinate3>(kit->getPart("body", FALSE)), nullptr);
  EXPECT_NE(first<SoCoordinate3>(kit->getPart("end", FALSE)), nullptr);
  // Holds for a missing part as well as for one without coordinates, as first returns null for
  // both.
  EXPECT_EQ(first<SoCoordinate3>(kit->getPart("start", FALSE)), nullptr);
  kit->unref();
}

TEST_F(ShapeKitsTest, CoordinateSystemMarkerDefaults)
{
  auto* kit = new PoCoordinateSystemAxis;
  kit->ref();
  // Moves each title beyond its arrow's tip by this amount: 1 + 0.1 = 1.1 along the axis.
  kit->titleTranslationFactor = 0.1f;
  traverse(kit);
  // One row per axis: the names of the arrow and title parts, the expected tip and title position,
  // and the default text. The axes differ only in direction, so one loop can check all three.
  const struct {
    const char* arrow;
    const char* title;
    SbVec3f tip;
    SbVec3f titleAt;
    const char* text;
  } axes[] = {{"xArrow", "xTitleText", {1, 0, 0}, {1.1f, 0, 0}, "X"},
              {"yArrow", "yTitleText", {0, 1, 0}, {0, 1.1f, 0}, "Y"},
              {"zArrow", "zTitleText", {0, 0, 1}, {0, 0, 1.1f}, "Z"}};
  for (const auto& a : axes) {
    SCOPED_TRACE(a.arrow);
    auto* arrow = static_cast<PoArrow3*>(kit->getPart(a.arrow, FALSE));
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->patternWidth.getValue(), 0.0866f, 1e-4f);
    EXPECT_NEAR(arrow->patternHeight.getValue(), 0.05196f, 1e-5f);
    EXPECT_EQ(arrow->endPatternType.getValue(), PoArrow3::DIRECT_TRIANGLE);
    ASSERT_EQ(arrow->point.getNum(), 2);
    // The second point is the tip, one unit along the axis by default.
    EXPECT_TRUE(near(arrow->point[1], a.tip));
    EXPECT_FALSE(arrow->isDomainTransformEnabled());
    auto* translation = first<SoTranslation>(kit->getPart(a.title, FALSE));
    ASSERT_NE(translation, nullptr);
    EXPECT_TRUE(near(translation->translation.getValue(), a.titleAt));
    // The text is searched for in the same title part as the translation, so position and string
    // belong to the same title.
    auto* text = first<SoText2>(kit->getPart(a.title, FALSE));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->string[0].getString(), a.text);
    EXPECT_EQ(text->justification.getValue(), SoText2::CENTER);
  }
  kit->unref();
}

// ---------------------------------------------------------------------------------------------
// Files and bad values

TEST_F(ShapeKitsTest, FieldsFormatWritesTheFieldsAndPartsFormatTheGeometry)
{
  auto* root = new SoSeparator;
  root->ref();
  auto* circle = new PoCircleCenterRadius(SbVec2f(0, 0), 3);
  auto* arc = new PoCircleArcCtrPtAngle(SbVec2f(0, 0), SbVec2f(2, 0), 1);
  root->addChild(circle);
  root->addChild(arc);
  // The geometry has to exist before writing; otherwise its absence from the text would prove
  // nothing.
  traverse(root);
  std::string text = writtenText(root);
  EXPECT_TRUE(mentions(text, "radius 3"));
  EXPECT_TRUE(mentions(text, "angle 1"));
  // In the fields format the built parts are left out, as they can be made again from the fields.
  EXPECT_FALSE(mentions(text, "circle ")) << text;
  EXPECT_FALSE(mentions(text, "Coordinate3")) << text;
  // The write format is a static setting shared by the kits, so it is put back right after the
  // write and ahead of the checks, to keep it from reaching later tests.
  PoBase::setNodeWriteFormat(PoBase::PARTS_WRITE_FORMAT);
  text = writtenText(root);
  PoBase::setNodeWriteFormat(PoBase::FIELDS_WRITE_FORMAT);
  EXPECT_TRUE(mentions(text, "Coordinate3"));
  // The other way round here: the geometry is written and the field it came from is not.
  EXPECT_FALSE(mentions(text, "radius 3")) << text;
  root->unref();
}

TEST_F(ShapeKitsTest, NonFiniteValuesLeaveTheShapeAndSaySo)
{
  auto* root = new SoSeparator;
  root->ref();
  auto* circle = new PoCircleCenterRadius;
  // The message is expected to name the node, so the user can find the shape in the scene.
  circle->setName("ring");
  root->addChild(circle);
  traverse(root);
  SoNode* before = circle->getPart("circle", FALSE);
  // The shape has been built with a valid radius by now, so the test can tell whether the bad
  // value leaves it in place.
  circle->radius = NAN;
  traverse(root);
  EXPECT_EQ(circle->getPart("circle", FALSE), before);
  // Exactly one message: the valid build reported nothing, and the bad value is reported once. The
  // ASSERT also guards the access to the first message.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(contains("ring: radius is not finite")) << messages[0].text;

  // Depending on how the reader takes "nan", the file is either refused or yields an arrow with a
  // bad point; both are accepted, and only the second has something to check.
  auto* read = readSceneText("#Inventor V2.1 ascii\nPoArrow { point [ 0 0, nan 1 ] endPatternType DIRECT_TRIANGLE }");
  if (read) {
    read->ref();
    traverse(read);
    auto* arrow = static_cast<PoArrow*>(read->getChild(0));
    // This arrow had no valid shape to fall back on, so its body must stay null.
    EXPECT_EQ(arrow->getPart("body", FALSE), nullptr);
    read->unref();
  }
  root->unref();
}

} // namespace
