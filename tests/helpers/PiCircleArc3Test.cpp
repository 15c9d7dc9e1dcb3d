/*
 * Checks circular arcs in space: from centre, start, angle and normal, from a centre and two
 * points, and through three points. As with the plane arcs, getPoints gives points two degrees
 * apart with the centre behind them at p[n]. Point sets that fix no plane are refused with 0 and
 * keep the former arc, whereas the form with an explicit normal accepts bad input and then yields
 * no points and no nodes.
 */
#include "HelperTestSupport.h"
#include <Tessaro/helpers/PiCircleArc3.h>

#include <cmath>

namespace {
const float c_pi = 3.14159265f;
} // namespace

TEST(PiCircleArc3, QuarterTurnAboutZ)
{
  PiCircleArc3 arc;
  arc.setValues(SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), c_pi / 2, SbVec3f(0, 0, 1));
  int n = 0;
  const SbVec3f* p = arc.getPoints(n);
  ASSERT_EQ(n, 46);
  EXPECT_EQ(p[0], SbVec3f(1, 0, 0));
  EXPECT_VEC3_NEAR(p[n - 1], SbVec3f(0, 1, 0), 1e-6f);
  EXPECT_EQ(p[n], SbVec3f(0, 0, 0));
}

TEST(PiCircleArc3, NormalIsNormalisedAndMadePerpendicular)
{
  struct Row {
    const char* name;
    SbVec3f normal;
  } rows[] = {{"unit", SbVec3f(0, 0, 1)}, {"long", SbVec3f(0, 0, 5)}, {"tilted towards the start", SbVec3f(1, 0, 1)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PiCircleArc3 arc;
    // The start direction is (2, 0, 0). Taking its share out of the tilted normal (1, 0, 1) leaves
    // (0, 0, 1), so all three rows describe the same half circle of radius 2 at z = 1.
    arc.setValues(SbVec3f(1, 1, 1), SbVec3f(3, 1, 1), c_pi, row.normal);
    int n = 0;
    const SbVec3f* p = arc.getPoints(n);
    ASSERT_EQ(n, 91);
    for (int i = 0; i < n; i++) {
      EXPECT_NEAR((p[i] - SbVec3f(1, 1, 1)).length(), 2.0f, 1e-5f) << "point " << i;
      EXPECT_NEAR(p[i][2], 1.0f, 1e-5f) << "point " << i;
    }
    EXPECT_VEC3_NEAR(p[45], SbVec3f(1, 3, 1), 1e-5f);
  }
}

TEST(PiCircleArc3, DegenerateArcsGiveNoPoints)
{
  struct Row {
    const char* name;
    SbVec3f centre, start, normal;
  } rows[] = {
    {"zero normal", SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(0, 0, 0)},
    {"normal along the start direction", SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(2, 0, 0)},
    {"start on the centre", SbVec3f(1, 2, 3), SbVec3f(1, 2, 3), SbVec3f(0, 0, 1)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PiCircleArc3 arc;
    arc.setValues(row.centre, row.start, 1.0f, row.normal);
    // Starting from -1 shows that getPoints really sets the count to 0.
    int n = -1;
    EXPECT_EQ(arc.getPoints(n), nullptr);
    EXPECT_EQ(n, 0);
    // This test has no node fixture, so Coin is started here, before the first group is created.
    tessaroTestInit();
    SoGroup* group = new SoGroup;
    group->ref();
    arc.build(group);
    EXPECT_EQ(group->getNumChildren(), 0);
    group->unref();
  }
}

TEST(PiCircleArc3, CentreAndTwoPoints)
{
  PiCircleArc3 arc;
  // The third point gives only the direction of the end. It is 5 from the centre, but the arc ends
  // at the start's radius, 2.
  ASSERT_EQ(arc.setValues(SbVec3f(0, 0, 1), SbVec3f(2, 0, 1), SbVec3f(0, 5, 1)), 1);
  int n = 0;
  const SbVec3f* p = arc.getPoints(n);
  ASSERT_EQ(n, 46);
  EXPECT_VEC3_NEAR(p[n - 1], SbVec3f(0, 2, 1), 1e-5f);

  // Opposite, aligned or coincident points are refused and keep the arc.
  EXPECT_EQ(arc.setValues(SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(-1, 0, 0)), 0);
  EXPECT_EQ(arc.setValues(SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(3, 0, 0)), 0);
  EXPECT_EQ(arc.setValues(SbVec3f(0, 0, 0), SbVec3f(0, 0, 0), SbVec3f(3, 0, 0)), 0);
  p = arc.getPoints(n);
  EXPECT_EQ(n, 46);
  EXPECT_VEC3_NEAR(p[n - 1], SbVec3f(0, 2, 1), 1e-5f);
}

TEST(PiCircleArc3, ThroughThreePoints)
{
  // Counter-clockwise about the normal of the three points, through the middle one.
  PiCircleArc3 arc;
  // The normal of these points, taken in order, is -z. Turning about it leads from (1, 0) through
  // (0, -1) the long way to (0, 1), 270 degrees or 135 steps.
  ASSERT_EQ(arc.setValues2(SbVec3f(1, 0, 4), SbVec3f(0, -1, 4), SbVec3f(0, 1, 4)), 1);
  int n = 0;
  const SbVec3f* p = arc.getPoints(n);
  ASSERT_EQ(n, 136) << "three quarters of a turn";
  EXPECT_VEC3_NEAR(p[n], SbVec3f(0, 0, 4), 1e-6f);
  EXPECT_VEC3_NEAR(p[45], SbVec3f(0, -1, 4), 1e-5f);
  EXPECT_VEC3_NEAR(p[n - 1], SbVec3f(0, 1, 4), 1e-5f);

  EXPECT_EQ(arc.setValues2(SbVec3f(0, 0, 0), SbVec3f(1, 1, 1), SbVec3f(2, 2, 2)), 0);
  // n is already 136 and the kept arc sets it to 136 again, so the index does not depend on what
  // is evaluated first.
  EXPECT_EQ(arc.getPoints(n)[n], SbVec3f(0, 0, 4)) << "kept";
}

TEST(PiCircleArc3, CircleCentre)
{
  SbVec3f centre, normal;
  ASSERT_EQ(PiCircleArc3::computeCircleCenter(SbVec3f(1, 0, 0), SbVec3f(0, 0, 1), SbVec3f(-1, 0, 0), centre, normal),
            1);
  EXPECT_VEC3_NEAR(centre, SbVec3f(0, 0, 0), 1e-6f);
  // The direction follows the order of the points: (-1, 0, 1) x (-2, 0, 0) = (0, -2, 0), scaled to
  // length 1.
  EXPECT_VEC3_NEAR(normal, SbVec3f(0, -1, 0), 1e-6f);

  centre.setValue(9, 9, 9);
  EXPECT_EQ(PiCircleArc3::computeCircleCenter(SbVec3f(1, 2, 3), SbVec3f(2, 4, 6), SbVec3f(3, 6, 9), centre, normal), 0);
  // On failure the centre is not left at 9 but set to the first point.
  EXPECT_EQ(centre, SbVec3f(1, 2, 3));
}
