/*
 * Checks PiTriangulate::triangulate() on small planar inputs: a square fed through two passes,
 * inputs that must fail, collinear points and a square with a hole. Coordinates are x, y pairs,
 * segments are pairs of point indices and triangles are index triples. A successful call allocates
 * its output, which the caller releases with freeOutput(); a failed one returns non-zero and
 * leaves the output empty.
 */
#include <Tessaro/meshalgo/PiTriangulate.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

void expectEmpty(const PiTriangulateIO& out)
{
  EXPECT_EQ(out.numPoints, 0);
  EXPECT_EQ(out.points, nullptr);
  EXPECT_EQ(out.numSegments, 0);
  EXPECT_EQ(out.segments, nullptr);
  EXPECT_EQ(out.numTriangles, 0);
  EXPECT_EQ(out.triangles, nullptr);
  EXPECT_EQ(out.holes, nullptr);
}

// The square (0,0)-(1,1) with its four sides as segments: first pass as the fault
// re-triangulation makes it, then a second pass on the first result.
void expectSquareTriangulates()
{
  std::vector<double> points = {0, 0, 1, 0, 1, 1, 0, 1};
  std::vector<int> segments = {0, 1, 1, 2, 2, 3, 3, 0};
  PiTriangulateIO in;
  in.numPoints = 4;
  in.points = points.data();
  in.numSegments = 4;
  in.segments = segments.data();
  PiTriangulateIO first;
  // A failed ASSERT leaves only this function, so a caller looping over rows still goes on to its
  // next row.
  ASSERT_EQ(PiTriangulate::triangulate("pzYQ", in, first), 0);
  EXPECT_EQ(first.numPoints, 4);
  EXPECT_EQ(first.numTriangles, 2);
  EXPECT_EQ(first.numSegments, 4);
  ASSERT_NE(first.triangles, nullptr);
  PiTriangulateIO second;
  // The first output serves as input here, so its arrays must stay allocated until this call is
  // done.
  ASSERT_EQ(PiTriangulate::triangulate("pszYQ", first, second), 0);
  EXPECT_EQ(second.numPoints, 4);
  EXPECT_EQ(second.numTriangles, 2);
  for (int i = 0; i < 3 * second.numTriangles; ++i) {
    EXPECT_GE(second.triangles[i], 0);
    EXPECT_LT(second.triangles[i], 4);
  }
  PiTriangulate::freeOutput(first);
  PiTriangulate::freeOutput(second);
  // freeOutput() also resets the counts and pointers, so nothing is left pointing at released
  // memory.
  expectEmpty(first);
}

// Failures come back as errors with nothing allocated, and the process goes on: the square
// triangulates right after each of them.
TEST(PiTriangulate, FailuresReturnErrorsAndLaterCallsWork)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    const char* name;
    const char* switches;
    std::vector<double> points;
  };
  const std::vector<Row> rows = {
    {"two vertices", "pzYQ", {0, 0, 1, 0}},
    {"no vertex", "pzYQ", {}},
    {"one point three times", "zQ", {2, 2, 2, 2, 2, 2}},
    {"coordinate not a number", "pzYQ", {0, 0, 1, 0, 0, 1, nan, 0.5}},
    {"infinite coordinate", "zQ", {0, 0, 1, 0, 0, 1, HUGE_VAL, 0.5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<double> points = row.points;
    PiTriangulateIO in;
    in.numPoints = static_cast<int>(points.size() / 2);
    // An empty vector's data() need not be null, so the row without vertices passes null
    // explicitly.
    in.points = points.empty() ? nullptr : points.data();
    PiTriangulateIO out;
    out.numTriangles = 7; // stale content is cleared
    EXPECT_NE(PiTriangulate::triangulate(row.switches, in, out), 0);
    // No freeOutput() is needed after a failure, as every pointer has to be null already.
    expectEmpty(out);
    expectSquareTriangulates();
  }
}

TEST(PiTriangulate, CollinearPointsGiveNoTriangle)
{
  std::vector<double> points = {0, 0, 1, 0, 2, 0, 3, 0};
  PiTriangulateIO in;
  in.numPoints = 4;
  in.points = points.data();
  PiTriangulateIO out;
  // Unlike the failures above, this is a success that simply yields zero triangles.
  EXPECT_EQ(PiTriangulate::triangulate("zQ", in, out), 0);
  EXPECT_EQ(out.numTriangles, 0);
  PiTriangulate::freeOutput(out);
}

// A hole point keeps the inside of an inner square empty.
TEST(PiTriangulate, HolesStayEmpty)
{
  std::vector<double> points = {0, 0, 3, 0, 3, 3, 0, 3, 1, 1, 2, 1, 2, 2, 1, 2};
  std::vector<int> segments = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4};
  std::vector<double> holes = {1.5, 1.5};
  PiTriangulateIO in;
  in.numPoints = 8;
  in.points = points.data();
  in.numSegments = 8;
  in.segments = segments.data();
  in.numHoles = 1;
  in.holes = holes.data();
  PiTriangulateIO out;
  ASSERT_EQ(PiTriangulate::triangulate("pzYQ", in, out), 0);
  double area = 0;
  for (int t = 0; t < out.numTriangles; ++t) {
    const double* a = &out.points[2 * out.triangles[3 * t]];
    const double* b = &out.points[2 * out.triangles[3 * t + 1]];
    const double* c = &out.points[2 * out.triangles[3 * t + 2]];
    // Half the cross product of two edges is the signed area: a clockwise triangle would count as
    // negative and spoil the sum.
    area += ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2;
  }
  // The outer square covers 3 * 3 = 9 and the hole 1 * 1, which leaves 8; a filled hole would give
  // 9.
  EXPECT_DOUBLE_EQ(area, 8.0);
  EXPECT_EQ(out.holes, nullptr);
  PiTriangulate::freeOutput(out);
}

TEST(PiTriangulate, OwnFailureExitWins)
{
  EXPECT_TRUE(PiTriangulate::isFailureExitGuarded());
}

} // namespace
