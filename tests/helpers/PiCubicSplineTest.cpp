/*
 * Checks the points that PiCubicSpline computes from 2D or 3D input. Each interval between input
 * points is divided into the given number of steps, so a regular result has intervals * steps + 1
 * points and passes through input i at index i * steps. Input whose first and last points are
 * equal gives a periodic curve, other input a natural one. The last two tests cover how long a
 * result is kept and what input too small for a curve returns.
 */
#include "HelperTestSupport.h"
#include <Tessaro/helpers/PiCubicSpline.h>

#include <vector>

TEST(PiCubicSpline, TwoPointsGiveTheStraightSegment)
{
  const SbVec2f p[] = {SbVec2f(0, 0), SbVec2f(1, 1)};
  PiCubicSpline spline;
  spline.setValues(2, p, 10);
  int count = 0;
  const SbVec3f* out = spline.getPoints(count);
  ASSERT_EQ(count, 11);
  for (int k = 0; k <= 10; k++)
    EXPECT_VEC3_NEAR(out[k], SbVec3f(0.1f * k, 0.1f * k, 0), 1e-6f);
}

TEST(PiCubicSpline, NaturalEndsThroughThreePoints)
{
  // Natural end conditions give the y derivatives (1.5, 0, -1.5).
  const SbVec2f p[] = {SbVec2f(0, 0), SbVec2f(1, 1), SbVec2f(2, 0)};
  PiCubicSpline spline;
  spline.setValues(3, p, 2);
  int count = 0;
  const SbVec3f* out = spline.getPoints(count);
  ASSERT_EQ(count, 5);
  EXPECT_VEC3_NEAR(out[0], SbVec3f(0, 0, 0), 1e-6f);
  // Halfway through an interval of length 1 the cubic is (y0 + y1) / 2 + (d0 - d1) / 8, here 0.5 +
  // 1.5 / 8 = 0.6875.
  EXPECT_VEC3_NEAR(out[1], SbVec3f(0.5f, 0.6875f, 0), 1e-6f);
  EXPECT_VEC3_NEAR(out[2], SbVec3f(1, 1, 0), 1e-6f);
  EXPECT_VEC3_NEAR(out[3], SbVec3f(1.5f, 0.6875f, 0), 1e-6f);
  EXPECT_VEC3_NEAR(out[4], SbVec3f(2, 0, 0), 1e-6f);
}

TEST(PiCubicSpline, ClosedSquareIsPeriodicAndSymmetric)
{
  // The fifth point repeats the first, which makes the curve periodic. Four intervals of 4 steps
  // give 17 points, and an offset of 8 indices is half way round, which the symmetry check below
  // relies on.
  const SbVec2f p[] = {SbVec2f(0, 0), SbVec2f(1, 0), SbVec2f(1, 1), SbVec2f(0, 1), SbVec2f(0, 0)};
  PiCubicSpline spline;
  spline.setValues(5, p, 4);
  int count = 0;
  const SbVec3f* out = spline.getPoints(count);
  ASSERT_EQ(count, 17);
  EXPECT_EQ(out[0], SbVec3f(0, 0, 0));
  EXPECT_EQ(out[16], SbVec3f(0, 0, 0));
  for (int i = 0; i < 4; i++)
    EXPECT_VEC3_NEAR(out[4 * i], SbVec3f(p[i][0], p[i][1], 0), 1e-6f);
  // Point symmetry about the centre of the square.
  for (int k = 0; k <= 8; k++)
    EXPECT_VEC3_NEAR(out[k + 8], SbVec3f(1, 1, 0) - SbVec3f(out[k][0], out[k][1], 0), 1e-5f) << "k " << k;
  // Smooth across the closing point: the neighbours of (0, 0) mirror each other about y = x,
  // which a natural spline, with its straight-ish ends, does not give.
  EXPECT_VEC3_NEAR(out[15], SbVec3f(out[1][1], out[1][0], 0), 1e-5f);
  EXPECT_LT(out[1][1], 0.0f) << "the periodic curve swings outside the square";
}

TEST(PiCubicSpline, FirstAndLastDifferingOnlyInZIsOpen)
{
  // The ends agree in x and y, so a closing test that ignored z would take this input as closed.
  const SbVec3f p[] = {SbVec3f(0, 0, 0), SbVec3f(1, 1, 0), SbVec3f(2, 0, 0), SbVec3f(0, 0, 1)};
  PiCubicSpline spline;
  spline.setValues(4, p, 3);
  int count = 0;
  const SbVec3f* out = spline.getPoints(count);
  ASSERT_EQ(count, 10);
  EXPECT_EQ(out[0], p[0]);
  EXPECT_EQ(out[9], p[3]) << "a periodic spline would end on the first point";
}

TEST(PiCubicSpline, ResultIsKeptUntilTheNextSetValues)
{
  std::vector<SbVec2f> p = {SbVec2f(0, 0), SbVec2f(1, 2), SbVec2f(3, 1)};
  PiCubicSpline spline;
  spline.setValues(3, p.data(), 4);
  int count1 = 0, count2 = 0;
  const SbVec3f* first = spline.getPoints(count1);
  // With 4 steps per interval, index 4 is the middle input point. It is copied by value because
  // the array behind the pointer may change.
  const SbVec3f mid = first[4];
  p[1].setValue(5, 5); // the input is referenced: only a new setValues recomputes
  const SbVec3f* second = spline.getPoints(count2);
  EXPECT_EQ(first, second);
  EXPECT_EQ(count1, count2);
  EXPECT_EQ(second[4], mid);
  spline.setValues(3, p.data(), 4);
  EXPECT_EQ(spline.getPoints(count2)[4], SbVec3f(5, 5, 0));
}

TEST(PiCubicSpline, DegenerateInput)
{
  const SbVec2f one2[] = {SbVec2f(3, 4)};
  const SbVec3f one3[] = {SbVec3f(3, 4, 5)};
  const SbVec2f closed3[] = {SbVec2f(0, 0), SbVec2f(1, 2), SbVec2f(0, 0)};
  const SbVec2f twins[] = {SbVec2f(0, 0), SbVec2f(0, 0)};
  const SbVec2f repeated[] = {SbVec2f(0, 0), SbVec2f(0, 0), SbVec2f(1, 1), SbVec2f(1, 1)};
  // Rows with too few usable points expect the input count back: the closed row gives 3 points,
  // not 2 * 5 + 1 = 11. Repeated points among four are still a spline, with 3 * 3 + 1 = 10 points
  // that must stay finite although some intervals have no length.
  struct Row {
    const char* name;
    int n;
    const SbVec2f* p2;
    const SbVec3f* p3;
    int N;
    int expectedCount;
  } rows[] = {
    {"no setValues", -1, nullptr, nullptr, 0, 0},
    {"zero points", 0, one2, nullptr, 5, 0},
    {"negative count", -4, one2, nullptr, 5, 0},
    {"zero per interval", 3, closed3, nullptr, 0, 0},
    {"negative per interval", 3, closed3, nullptr, -2, 0},
    {"one 2D point", 1, one2, nullptr, 5, 1},
    {"one 3D point", 1, nullptr, one3, 5, 1},
    {"closed with two distinct points", 3, closed3, nullptr, 5, 3},
    {"two equal points", 2, twins, nullptr, 5, 2},
    {"repeated points", 4, repeated, nullptr, 3, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PiCubicSpline spline;
    if (row.p2)
      spline.setValues(row.n, row.p2, row.N);
    else if (row.p3)
      spline.setValues(row.n, row.p3, row.N);
    // The odd start value shows whether getPoints writes the count even when it has no points to
    // return.
    int count = -7;
    const SbVec3f* out = spline.getPoints(count);
    EXPECT_EQ(count, row.expectedCount);
    EXPECT_EQ(out == nullptr, row.expectedCount == 0);
    for (int i = 0; i < count; i++)
      EXPECT_TRUE(isFinite(out[i])) << "point " << i << " " << out[i];
  }
  // Degenerate results give the input back, z = 0 for 2D input.
  PiCubicSpline spline;
  spline.setValues(1, one2, 5);
  int count = 0;
  EXPECT_EQ(spline.getPoints(count)[0], SbVec3f(3, 4, 0));
  spline.setValues(1, one3, 5);
  EXPECT_EQ(spline.getPoints(count)[0], SbVec3f(3, 4, 5));
}
