#include "HelperTestSupport.h"
#include <Tessaro/helpers/PiBevelLine.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {
template <class Vec>
Vec* newPoints(const std::vector<Vec>& v)
{
  Vec* p = new Vec[v.size()];
  for (size_t i = 0; i < v.size(); i++)
    p[i] = v[i];
  return p;
}

char* newFlags(std::vector<unsigned char> v)
{
  char* f = new char[v.size()];
  for (size_t i = 0; i < v.size(); i++)
    f[i] = (char)v[i];
  return f;
}

const std::vector<SbVec2f> c_unitSquare = {SbVec2f(0, 0), SbVec2f(1, 0), SbVec2f(1, 1), SbVec2f(0, 1)};

// The triangle with a spike of 0.3 rad at its last point (the first corner visited).
std::vector<SbVec2f> spikeTriangle()
{
  const float a = 0.15f;
  return {SbVec2f(10 * std::cos(a), 10 * std::sin(a)), SbVec2f(10 * std::cos(a), -10 * std::sin(a)), SbVec2f(0, 0)};
}

std::vector<SbVec3f> to3D(const std::vector<SbVec2f>& v, float z)
{
  std::vector<SbVec3f> out;
  for (const SbVec2f& p : v)
    out.push_back(SbVec3f(p[0], p[1], z));
  return out;
}
} // namespace

TEST(PiBevelLine, SquareWithDefaultsRoundsEveryCorner)
{
  PiBevelLine bevel;
  unsigned int n = 4;
  SbVec2f* p = newPoints(c_unitSquare);
  bevel.bevel(n, p);
  ASSERT_EQ(n, 28u);
  EXPECT_FLOAT_EQ(bevel.getRadius(), 0.1f) << "relative mode is kept";
  EXPECT_FALSE(bevel.isAbsoluteRadius());
  // The corner at the last point (0, 1) comes first: tangent points on its two edges, then
  // arc points at distance 0.05 from the arc centre (0.05, 0.95).
  EXPECT_NEAR(p[0][0], 0.05f, 1e-6f);
  EXPECT_NEAR(p[0][1], 1.0f, 1e-6f);
  EXPECT_NEAR(p[6][0], 0.0f, 1e-6f);
  EXPECT_NEAR(p[6][1], 0.95f, 1e-6f);
  for (int i = 0; i < 7; i++)
    EXPECT_NEAR((p[i] - SbVec2f(0.05f, 0.95f)).length(), 0.05f, 1e-5f) << "point " << i;
  delete[] p;

  // The radius used is written back as the absolute radius.
  bevel.setAbsoluteRadius(-1.0f); // switches mode, keeps the stored value
  EXPECT_FLOAT_EQ(bevel.getRadius(), 0.05f);
}

TEST(PiBevelLine, FlagsFollowTheVisitingOrder)
{
  // Corners visited (0,h), (0,0), (A,0), (A,h): only the two at x = A are rounded.
  const float A = 4, h = 2;
  PiBevelLine bevel;
  unsigned int n = 4;
  SbVec2f* p = newPoints(std::vector<SbVec2f>{SbVec2f(0, 0), SbVec2f(A, 0), SbVec2f(A, h), SbVec2f(0, h)});
  char* flags = newFlags({0x80, 0x80, 0x01, 0x01});
  bevel.bevel(n, p, flags);
  EXPECT_EQ(flags, nullptr);
  ASSERT_EQ(n, 1u + 1u + 7u + 7u);
  EXPECT_EQ(p[0], SbVec2f(0, h));
  EXPECT_EQ(p[1], SbVec2f(0, 0));
  for (unsigned int i = 2; i < n; i++)
    EXPECT_GT(p[i][0], A / 2) << "point " << i;
  delete[] p;
}

TEST(PiBevelLine, AbsoluteRadiusIsLimitedByTheShortestEdge)
{
  PiBevelLine bevel;
  bevel.setAbsoluteRadius(10);
  unsigned int n = 4;
  SbVec2f* p = newPoints(std::vector<SbVec2f>{SbVec2f(0, 0), SbVec2f(8, 0), SbVec2f(8, 4), SbVec2f(0, 4)});
  bevel.bevel(n, p);
  EXPECT_TRUE(bevel.isAbsoluteRadius());
  EXPECT_FLOAT_EQ(bevel.getRadius(), 2.0f) << "half the shortest edge, kept for the next bevel";
  EXPECT_NEAR(p[0][0], 2.0f, 1e-6f);
  delete[] p;
}

TEST(PiBevelLine, SpikeRoundedOnlyByA3DFlag)
{
  // The spike (0.3 rad) is below the bevel angle; the other two corners (about 1.42 rad) are
  // rounded. A flag of 1 rounds the spike in 3D only.
  struct Row {
    const char* name;
    bool is3D;
    unsigned char spikeFlag;
    unsigned int expected;
  } rows[] = {
    {"2D, no flag", false, 0x00, 1 + 7 + 7},
    {"2D, flag 1", false, 0x01, 1 + 7 + 7},
    {"2D, flag 0x81 lets the angle decide", false, 0x81, 1 + 7 + 7},
    {"3D, no flag", true, 0x00, 1 + 7 + 7},
    {"3D, flag 1", true, 0x01, 7 + 7 + 7},
    {"3D, flag 0x81 keeps it sharp", true, 0x81, 1 + 7 + 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PiBevelLine bevel;
    unsigned int n = 3;
    char* flags = newFlags({row.spikeFlag, 0, 0});
    if (row.is3D) {
      SbVec3f* p = newPoints(to3D(spikeTriangle(), 2));
      bevel.bevel(n, p, flags);
      for (unsigned int i = 0; i < n; i++)
        EXPECT_FLOAT_EQ(p[i][2], 2.0f);
      delete[] p;
    } else {
      SbVec2f* p = newPoints(spikeTriangle());
      bevel.bevel(n, p, flags);
      delete[] p;
    }
    EXPECT_EQ(n, row.expected);
  }
}

TEST(PiBevelLine, ComplexityGivesThePointsPerCorner)
{
  struct Row {
    unsigned int complexity;
    unsigned int expectedComplexity;
    unsigned int expectedCount;
  } rows[] = {{0, 0, 8}, {1, 1, 12}, {5, 5, 28}, {UINT_MAX, PiBevelLine::MAX_COMPLEXITY, 4 * 1002}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.complexity);
    PiBevelLine bevel;
    bevel.setComplexity(row.complexity);
    EXPECT_EQ(bevel.getComplexity(), row.expectedComplexity);
    unsigned int n = 4;
    SbVec2f* p = newPoints(c_unitSquare);
    bevel.bevel(n, p);
    EXPECT_EQ(n, row.expectedCount);
    delete[] p;
  }
}

TEST(PiBevelLine, ValuesAreInterpolatedOntoTheNewPoints)
{
  PiBevelLine bevel;
  bevel.setComplexity(1);
  unsigned int n = 4;
  SbVec3f* p = newPoints(to3D(c_unitSquare, 0));
  SbVec3f* values =
    newPoints(std::vector<SbVec3f>{SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(1, 1, 0), SbVec3f(0, 1, 1)});
  bevel.bevel(n, p, values);
  ASSERT_EQ(n, 12u);
  // First corner C = (0,1) (value c = (0,1,1)), A = (1,1) (a = (1,1,0)), B = (0,0) (b = 0).
  // T1 = (a·r + c·(1 - r)), T2 = (b·r + c·(1 - r)) with r = 0.05; the arc point halfway.
  const float r = 0.05f;
  const SbVec3f c(0, 1, 1), a(1, 1, 0), b(0, 0, 0);
  const SbVec3f t1 = a * r + c * (1 - r), t2 = b * r + c * (1 - r);
  EXPECT_VEC3_NEAR(values[0], t1, 1e-6f);
  EXPECT_VEC3_NEAR(values[1], (t1 + t2) * 0.5f, 1e-6f);
  EXPECT_VEC3_NEAR(values[2], t2, 1e-6f);
  delete[] p;
  delete[] values;
}

TEST(PiBevelLine, DegenerateInputGivesNoNaN)
{
  struct Row {
    const char* name;
    std::vector<SbVec2f> points;
    unsigned int expected;
  } rows[] = {
    // The corner at (1,0) continues its edges straight on: it stays sharp.
    {"collinear corner", {SbVec2f(0, 0), SbVec2f(1, 0), SbVec2f(2, 0), SbVec2f(2, 1), SbVec2f(0, 1)}, 1 + 4 * 7},
    // An edge of length 0 gives the radius 0: every corner stays sharp, the twin merges.
    {"zero-length edge", {SbVec2f(0, 0), SbVec2f(1, 0), SbVec2f(1, 0), SbVec2f(0, 1)}, 3},
    {"all points equal", {SbVec2f(2, 2), SbVec2f(2, 2), SbVec2f(2, 2)}, 1},
    {"flat triangle", {SbVec2f(0, 0), SbVec2f(2, 0), SbVec2f(1, 0)}, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (int dim = 2; dim <= 3; dim++) {
      SCOPED_TRACE(dim);
      PiBevelLine bevel;
      unsigned int n = (unsigned int)row.points.size();
      if (dim == 2) {
        SbVec2f* p = newPoints(row.points);
        bevel.bevel(n, p);
        for (unsigned int i = 0; i < n; i++)
          EXPECT_TRUE(std::isfinite(p[i][0]) && std::isfinite(p[i][1])) << p[i];
        delete[] p;
      } else {
        SbVec3f* p = newPoints(to3D(row.points, 1));
        char* flags = newFlags(std::vector<unsigned char>(n, 0x01)); // round whatever the angle
        bevel.bevel(n, p, flags);
        for (unsigned int i = 0; i < n; i++)
          EXPECT_TRUE(isFinite(p[i])) << p[i];
        delete[] p;
      }
      EXPECT_EQ(n, row.expected);
      EXPECT_TRUE(std::isfinite(bevel.getRadius()));
    }
  }
}

TEST(PiBevelLine, FewerThanThreePointsChangeNothing)
{
  PiBevelLine bevel;
  unsigned int n = 2;
  SbVec2f* p = newPoints(std::vector<SbVec2f>{SbVec2f(0, 0), SbVec2f(1, 0)});
  char* flags = newFlags({1, 1});
  SbVec2f* before = p;
  char* flagsBefore = flags;
  bevel.bevel(n, p, flags);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(p, before);
  EXPECT_EQ(flags, flagsBefore) << "the flag array is not released";
  delete[] p;
  delete[] flags;

  SbVec2f* none = nullptr;
  n = 5;
  bevel.bevel(n, none);
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(none, nullptr);
}
