/*
 * Checks arcs in the XY plane: which points PiCircleArc2 yields for each way of defining an arc,
 * and which nodes it builds from them. A test sets the arc, then calls getPoints, which returns
 * the array and stores the number of arc points in n; the centre sits one place further, at p[n].
 * Points are two degrees apart, so an arc of D degrees has D / 2 + 1 of them when D is even. A
 * refused definition returns 0 and leaves the former arc in place.
 */
#include "HelperTestSupport.h"
#include <Tessaro/helpers/PiCircleArc2.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <cmath>

namespace {
const float c_pi = 3.14159265f;

// n counts the arc points only. The centre at p[n] must stay out of the loop, as its distance is 0
// and not the radius.
void expectOnCircle(const SbVec3f* p, int n, const SbVec3f& centre, float radius)
{
  for (int i = 0; i < n; i++) {
    EXPECT_TRUE(isFinite(p[i])) << "point " << i;
    EXPECT_NEAR((p[i] - centre).length(), radius, 1e-5f) << "point " << i << " " << p[i];
  }
}
} // namespace

using PiCircleArc2Build = NodeTest;

TEST(PiCircleArc2, DefaultIsTheUnitCircleInTwoDegreeSteps)
{
  PiCircleArc2 arc;
  int n = 0;
  const SbVec3f* p = arc.getPoints(n);
  // 360 / 2 = 180 steps need 181 points, because the last one repeats the first.
  ASSERT_EQ(n, 181);
  EXPECT_EQ(p[0], SbVec3f(1, 0, 0));
  EXPECT_EQ(p[180], SbVec3f(1, 0, 0));
  EXPECT_EQ(p[181], SbVec3f(0, 0, 0)) << "the centre follows the points";
  EXPECT_VEC3_NEAR(p[45], SbVec3f(0, 1, 0), 1e-5f);
  expectOnCircle(p, n, SbVec3f(0, 0, 0), 1);
}

TEST(PiCircleArc2, SetValuesForms)
{
  struct Row {
    const char* name;
    // The lambdas for the angle forms return 1 themselves, so expectedResult says something about
    // the arc only where the result of setValues is passed on.
    int (*set)(PiCircleArc2&);
    int expectedResult;
    int expectedCount;
    SbVec3f expectedLast;
  } rows[] = {
    {"angles, one degree",
     [](PiCircleArc2& a) {
       // One degree is less than a step, yet the arc still gets both its end points.
       a.setValues(SbVec2f(0, 0), 1, 0, 0.0174533f);
       return 1;
     },
     1, 2, SbVec3f(std::cos(0.0174533f), std::sin(0.0174533f), 0)},
    {"angles past a full turn",
     [](PiCircleArc2& a) {
       // 7 radians exceed a full turn (about 6.283). The arc is cut to one turn and ends at its
       // start, rather than running on or keeping only the remainder of 0.717.
       a.setValues(SbVec2f(0, 0), 1, 0, 7);
       return 1;
     },
     1, 181, SbVec3f(1, 0, 0)},
    {"angles, clockwise quarter",
     [](PiCircleArc2& a) {
       // The arc starts at (1 + 2, 1) = (3, 1) and turns by -90 degrees to (1, 1 - 2) = (1, -1) in
       // 45 steps.
       a.setValues(SbVec2f(1, 1), 2, 0, -c_pi / 2);
       return 1;
     },
     1, 46, SbVec3f(1, -1, 0)},
    {"start and angle",
     [](PiCircleArc2& a) {
       a.setValues(SbVec2f(0, 0), SbVec2f(0, 2), c_pi / 2);
       return 1;
     },
     1, 46, SbVec3f(-2, 0, 0)},
    {"direction on the same ray: full turn",
     [](PiCircleArc2& a) { return a.setValues(SbVec2f(0, 0), SbVec2f(1, 0), SbVec2f(2, 0)); }, 1, 181,
     SbVec3f(1, 0, 0)},
    {"direction below: three quarters",
     [](PiCircleArc2& a) { return a.setValues(SbVec2f(0, 0), SbVec2f(1, 0), SbVec2f(0, -1)); }, 1, 136,
     SbVec3f(0, -1, 0)},
    {"start on the centre is refused",
     [](PiCircleArc2& a) { return a.setValues(SbVec2f(0, 0), SbVec2f(0, 0), SbVec2f(0, -1)); }, 0, 181,
     SbVec3f(1, 0, 0)},
    {"direction on the centre is refused",
     [](PiCircleArc2& a) { return a.setValues(SbVec2f(3, 3), SbVec2f(1, 0), SbVec2f(3, 3)); }, 0, 181,
     SbVec3f(1, 0, 0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new arc for each row: the refused definitions must then show the default full circle with
    // its 181 points.
    PiCircleArc2 arc;
    EXPECT_EQ(row.set(arc), row.expectedResult);
    int n = 0;
    const SbVec3f* p = arc.getPoints(n);
    ASSERT_EQ(n, row.expectedCount);
    EXPECT_VEC3_NEAR(p[n - 1], row.expectedLast, 1e-5f);
    // The bound is i <= n so that the centre is checked as well.
    for (int i = 0; i <= n; i++)
      EXPECT_TRUE(isFinite(p[i])) << "point " << i;
  }
}

TEST(PiCircleArc2, ThroughThreePoints)
{
  PiCircleArc2 arc;
  ASSERT_EQ(arc.setValues2(SbVec2f(0, 0), SbVec2f(1, 1), SbVec2f(2, 0)), 1);
  int n = 0;
  const SbVec3f* p = arc.getPoints(n);
  ASSERT_EQ(n, 91) << "half a turn, clockwise";
  EXPECT_EQ(p[n], SbVec3f(1, 0, 0)) << "centre";
  // The two ends are compared without a tolerance: they must be the very points given, not values
  // rounded by sine and cosine.
  EXPECT_EQ(p[0], SbVec3f(0, 0, 0));
  EXPECT_EQ(p[n - 1], SbVec3f(2, 0, 0));
  EXPECT_VEC3_NEAR(p[45], SbVec3f(1, 1, 0), 1e-5f) << "passes through the middle point";
  expectOnCircle(p, n, SbVec3f(1, 0, 0), 1);

  // Start equal to end: the full circle over the diameter, recomputed although built before.
  ASSERT_EQ(arc.setValues2(SbVec2f(2, 0), SbVec2f(4, 0), SbVec2f(2, 0)), 1);
  // The points are fetched again after each change, since the earlier pointer and count belong to
  // the former arc.
  p = arc.getPoints(n);
  ASSERT_EQ(n, 181);
  EXPECT_EQ(p[n], SbVec3f(3, 0, 0));
  EXPECT_VEC3_NEAR(p[90], SbVec3f(4, 0, 0), 1e-5f);
  expectOnCircle(p, n, SbVec3f(3, 0, 0), 1);

  // Collinear points are refused and the arc is kept.
  EXPECT_EQ(arc.setValues2(SbVec2f(0, 0), SbVec2f(1, 1), SbVec2f(2, 2)), 0);
  p = arc.getPoints(n);
  EXPECT_EQ(n, 181);
  EXPECT_EQ(p[n], SbVec3f(3, 0, 0));
}

TEST(PiCircleArc2, ThreePointArcGoesTheWayOfTheMiddlePoint)
{
  // Start (1,0), end (0,1) about the origin: through (0.6,0.8) the short way, through (-1,0)
  // the long way round.
  PiCircleArc2 arc;
  // About 0.7071, which puts (s, s) on the unit circle at 45 degrees, halfway along the short arc.
  const float s = std::sqrt(0.5f);
  ASSERT_EQ(arc.setValues2(SbVec2f(1, 0), SbVec2f(s, s), SbVec2f(0, 1)), 1);
  int n = 0;
  arc.getPoints(n);
  EXPECT_EQ(n, 46);
  ASSERT_EQ(arc.setValues2(SbVec2f(1, 0), SbVec2f(-1, 0), SbVec2f(0, 1)), 1);
  const SbVec3f* p = arc.getPoints(n);
  EXPECT_EQ(n, 136);
  // The middle of the long way round has negative x (index 68 is 136 degrees from the start),
  // while no point of the short quarter goes below 0.
  EXPECT_LT(p[n / 2][0], 0.0f);
}

TEST_F(PiCircleArc2Build, CircleArcBuildsItsArcType)
{
  struct Row {
    PiCircleArc::ArcType type;
    int coords;
    bool line;
  } rows[] = {
    {PiCircleArc::OPENED, 46, true}, {PiCircleArc::END_CLOSE, 46, false}, {PiCircleArc::CENTER_CLOSE, 47, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    group->removeAllChildren();
    PiCircleArc2 arc;
    // A centre away from the origin makes the centre coordinate checked below distinct from a zero
    // vector.
    arc.setValues(SbVec2f(5, 5), 1, 0, c_pi / 2);
    arc.setArcType(row.type);
    arc.build(group);
    ASSERT_EQ(group->getNumChildren(), 2);
    SoCoordinate3* coords = child<SoCoordinate3>(0);
    ASSERT_TRUE(coords);
    EXPECT_EQ(coords->point.getNum(), row.coords);
    // Closing over the centre adds it as one more vertex, 46 + 1 = 47, in last place.
    if (row.type == PiCircleArc::CENTER_CLOSE) {
      EXPECT_EQ(coords->point[row.coords - 1], SbVec3f(5, 5, 0));
    }
    if (row.line) {
      ASSERT_TRUE(child<SoLineSet>(1));
      EXPECT_EQ(child<SoLineSet>(1)->numVertices[0], row.coords);
    } else {
      ASSERT_TRUE(child<SoFaceSet>(1));
      EXPECT_EQ(child<SoFaceSet>(1)->numVertices[0], row.coords);
    }
  }
}
