/*
 * Checks how PiCircularPolygon shapes cut a curve into points and when they compute those points
 * again. The angle step is judged through the count that getPoints returns, which is one more than
 * the number of segments because a full circle repeats its first point.
 */
#include "HelperTestSupport.h"
#include <Tessaro/helpers/PiCircleArc2.h>
#include <Tessaro/helpers/PiCircleArc3.h>
#include <Tessaro/helpers/PiEllipse2.h>

#include <cmath>
#include <limits>

// The angle step shows in the number of points of a full circle.
TEST(PiCircularPolygon, AngleStepIsLimited)
{
  struct Row {
    const char* name;
    float step;
    // A full circle at two degrees has 360 / 2 = 180 segments, so 181 points; at 120 degrees it
    // has 3 segments and 4 points.
    int fullCircleCount;
  } rows[] = {
    {"default two degrees", 0.03490658f, 181},
    {"above 120 degrees becomes 120", 5.0f, 4},
    {"exactly 120 degrees", 2.094393f, 4},
    {"zero becomes half a degree", 0.0f, 721},
    {"half a degree", 0.008726646f, 721},
    {"negative becomes half a degree", -1.0f, 721},
    {"NaN becomes half a degree", std::numeric_limits<float>::quiet_NaN(), 721},
    {"a quarter turn", 1.5707964f, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PiCircleArc2 arc;
    arc.setAngleStep(row.step);
    int n = 0;
    const SbVec3f* p = arc.getPoints(n);
    EXPECT_EQ(n, row.fullCircleCount);
    for (int i = 0; i <= n; i++)
      EXPECT_TRUE(isFinite(p[i]));
  }
}

TEST(PiCircularPolygon, ShortArcsHaveTheirTwoEnds)
{
  // Each angle is below the default step of 0.03490658, so one segment is enough. At angle 0 both
  // ends fall on (1, 0, 0).
  for (float angle : {0.0f, 0.01f, -0.01f, 0.0349f}) {
    SCOPED_TRACE(angle);
    PiCircleArc2 arc;
    arc.setValues(SbVec2f(0, 0), SbVec2f(1, 0), angle);
    int n = 0;
    const SbVec3f* p = arc.getPoints(n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(p[0], SbVec3f(1, 0, 0));
    EXPECT_VEC3_NEAR(p[1], SbVec3f(std::cos(angle), std::sin(angle), 0), 1e-6f);
  }
}

// A shape reused with another step recomputes its points, whatever kind it is and whether it
// was drawn before.
TEST(PiCircularPolygon, NewAngleStepRecomputesThePoints)
{
  PiCircleArc2 arc;
  PiEllipse2 ellipse;
  PiCircleArc3 arc3;
  struct Row {
    const char* name;
    PiCircularPolygon* shape;
  } rows[] = {{"arc", &arc}, {"ellipse", &ellipse}, {"3D arc", &arc3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int n = 0;
    row.shape->getPoints(n);
    EXPECT_EQ(n, 181);
    row.shape->setAngleStep(5.0f);
    row.shape->getPoints(n);
    EXPECT_EQ(n, 4);
    row.shape->setAngleStep(0.0f);
    // Building comes between the new step and getPoints, so points used for drawing must not hide
    // the change from 4 to 721.
    SoGroup* group = new SoGroup;
    group->ref();
    row.shape->build(group);
    group->unref();
    row.shape->getPoints(n);
    EXPECT_EQ(n, 721);
  }
}
