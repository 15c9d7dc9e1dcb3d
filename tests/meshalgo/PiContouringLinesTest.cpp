/*
 * Checks how contour crossings are joined into isolines and returned in a Tisoline_list. Each test
 * gives the engine a mesh and a list of isovalues, calls getLines with one value per node, and
 * compares the result with the isovalues or with the engine's own table of crossings. That table
 * keeps entry 0 unused, so its size is one more than the number of crossings. An open line holds
 * each of its crossings once, while a closed line repeats its first crossing at the end.
 */
#include "ContouringTestSupport.h"

#include <Tessaro/meshalgo/PiContouringLines.h>

#include <cmath>

namespace {

using Engine = Probe<PiContouringLines>;

class PiContouringLinesTest : public ContouringFixture {};

// Evaluates f in node-number order, so entry n belongs to node n.
std::vector<float> valuesOn(const PbMesh2D& grid, float (*f)(float x, float y))
{
  std::vector<float> v;
  for (int n = 0; n < grid.getNumNodes(); ++n) {
    const SbVec3f p = grid.getNodeCoord(n);
    v.push_back(f(p[0], p[1]));
  }
  return v;
}

bool onBorder(const Ppoint3& p, float xmax, float ymax)
{
  // Interpolated border points carry float rounding, hence the tolerance. Only the distance to the
  // four border lines is tested, so the point must already lie within the rectangle.
  const float eps = 1e-5f;
  return std::fabs(p.x) < eps || std::fabs(p.y) < eps || std::fabs(p.x - xmax) < eps || std::fabs(p.y - ymax) < eps;
}

TEST_F(PiContouringLinesTest, ClosedContoursEndWhereTheyBeginOpenOnesRunBorderToBorder)
{
  struct Row {
    const char* name;
    float (*f)(float, float);
    bool closed;
  };
  // The peak equals 2.5 at a distance of sqrt(7.5), about 2.74, from (3, 3), so the circle stays
  // inside the 6 x 6 square. The ramp equals 2.5 on a straight line from y = 0 to y = 6.
  const Row rows[] = {
    {"peak inside the mesh: closed", [](float x, float y) { return 10.0f - (x - 3) * (x - 3) - (y - 3) * (y - 3); },
     true},
    {"ramp along x: open", [](float x, float) { return x; }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto grid = gridKinds()[2].make(7, 7); // [0, 6] x [0, 6]
    const std::vector<float> values = valuesOn(*grid, row.f);
    const PbIsovaluesList list = isoList({2.5f});
    Engine e;
    e.setMesh(grid.get(), nullptr);
    e.setIsovaluesList(&list);
    Tisoline_list lines{nullptr, nullptr, -1, nullptr};
    e.getLines(values.data(), nullptr, &lines);
    ASSERT_EQ(lines.num_isolines, 1);
    EXPECT_FLOAT_EQ(lines.isovalues[0], 2.5f);
    const Ppoint_list3& line = lines.isolines[0];
    const int numCrossings = int(e.nodes().size()) - 1;
    ASSERT_EQ(line.num_points, row.closed ? numCrossings + 1 : numCrossings);
    const Ppoint3& first = line.points[0];
    const Ppoint3& last = line.points[line.num_points - 1];
    if (row.closed) {
      // Both ends are the same crossing, so the coordinates must agree exactly, without a
      // tolerance.
      EXPECT_EQ(first.x, last.x);
      EXPECT_EQ(first.y, last.y);
      for (int k = 0; k < line.num_points; ++k)
        EXPECT_FALSE(onBorder(line.points[k], 6, 6)) << "point " << k;
    } else {
      EXPECT_TRUE(onBorder(first, 6, 6));
      EXPECT_TRUE(onBorder(last, 6, 6));
      // Each of the seven rows is crossed once, between x = 2 and x = 3, so point k lies at (2.5,
      // k). This also fixes the direction: the line starts at y = 0.
      for (int k = 0; k < line.num_points; ++k) {
        EXPECT_FLOAT_EQ(line.points[k].x, 2.5f) << "point " << k;
        EXPECT_FLOAT_EQ(line.points[k].y, float(k == 0 ? 0 : k)) << "point " << k;
      }
    }
  }
}

// The value reported with a line is the isovalue actually traced.
TEST_F(PiContouringLinesTest, ReportedIsovalueIsTheMovedOne)
{
  auto grid = gridKinds()[0].make(2, 2);
  const PbIsovaluesList list = isoList({10.0f});
  Engine e;
  e.setMesh(grid.get(), nullptr);
  e.setIsovaluesList(&list);
  const std::vector<float> values = {10, 10, 11, 11};
  Tisoline_list lines{};
  e.getLines(values.data(), nullptr, &lines);
  ASSERT_EQ(lines.num_isolines, 1);
  EXPECT_FLOAT_EQ(lines.isovalues[0], 10.01f);
  // The crossing lies at (10.01 - 10) / (11 - 10) = 0.01 along the side. Floats near 10 are about
  // 1e-6 apart, so the difference keeps few digits and needs an absolute tolerance.
  EXPECT_NEAR(lines.isolines[0].points[0].x, 0.01f, 1e-6f);
}

TEST_F(PiContouringLinesTest, TiedSaddleGivesTwoSeparateSegments)
{
  auto grid = gridKinds()[0].make(2, 2);
  const PbIsovaluesList list = isoList({5.0f});
  Engine e;
  e.setMesh(grid.get(), nullptr);
  e.setIsovaluesList(&list);
  const std::vector<float> values = {10, 0, 0, 10};
  Tisoline_list lines{};
  e.getLines(values.data(), nullptr, &lines);
  // All four sides are crossed in their middle; joining the crossings into one line through the
  // cell would give a count of 1 here.
  ASSERT_EQ(lines.num_isolines, 2);
  for (int k = 0; k < 2; ++k) {
    ASSERT_EQ(lines.isolines[k].num_points, 2) << "line " << k;
    EXPECT_TRUE(onBorder(lines.isolines[k].points[0], 1, 1));
    EXPECT_TRUE(onBorder(lines.isolines[k].points[1], 1, 1));
  }
}

// Every crossing appears in exactly one line, each line keeps to its isovalue, and the lines
// follow the z array.
TEST_F(PiContouringLinesTest, EveryCrossingBelongsToOneLine)
{
  std::vector<float> iso;
  for (int k = -10; k <= 14; ++k)
    iso.push_back(float(k) * 0.9f);
  const PbIsovaluesList list = isoList(iso);
  auto wavy = [](float x, float y) { return 10.0f * std::sin(0.9f * x) * std::cos(0.7f * y) + 0.5f * x; };
  for (const MeshKind& kind : meshKinds()) {
    SCOPED_TRACE(kind.name);
    auto grid = kind.make(17, 13);
    const std::vector<float> values = valuesOn(*grid, wavy);
    std::vector<float> z(values.size());
    for (std::size_t n = 0; n < z.size(); ++n)
      z[n] = 2.0f * values[n];
    Engine e;
    e.setMesh(grid.get(), z.data());
    e.setIsovaluesList(&list);
    Tisoline_list lines{};
    e.getLines(values.data(), z.data(), &lines);
    const int numCrossings = int(e.nodes().size()) - 1;
    int used = 0;
    for (int k = 0; k < lines.num_isolines; ++k) {
      const Ppoint_list3& line = lines.isolines[k];
      ASSERT_GE(line.num_points, 2) << "line " << k;
      // A closed line repeats its first point, which must be counted once. The test for more than
      // two points keeps a single segment from being taken for a loop.
      const bool closed = line.points[0].x == line.points[line.num_points - 1].x &&
                          line.points[0].y == line.points[line.num_points - 1].y && line.num_points > 2;
      used += line.num_points - (closed ? 1 : 0);
      for (int p = 0; p < line.num_points; ++p)
        EXPECT_NEAR(line.points[p].z, 2.0f * lines.isovalues[k], 1e-3f) << "line " << k << ", point " << p;
    }
    // A crossing left out of the lines, or used by two of them, shifts this sum.
    EXPECT_EQ(used, numCrossings);
  }
}

TEST_F(PiContouringLinesTest, EachCallReplacesTheLines)
{
  auto grid = gridKinds()[1].make(4, 4);
  const PbIsovaluesList list = isoList({1.5f, 4.5f});
  Engine e;
  e.setIsovaluesList(&list);
  std::vector<float> ramp;
  for (int n = 0; n < 16; ++n)
    ramp.push_back(float(n / 4) * 2.0f);
  Tisoline_list lines{};
  e.setMesh(grid.get(), nullptr);
  e.getLines(ramp.data(), nullptr, &lines);
  EXPECT_EQ(lines.num_isolines, 2);
  e.setMesh(grid.get(), nullptr);
  // The temporary vector lives until the call returns, which is long enough for getLines to read
  // it. A constant field crosses neither 1.5 nor 4.5, so the two lines of the previous call must
  // be gone.
  e.getLines(std::vector<float>(16, 1.0f).data(), nullptr, &lines);
  EXPECT_EQ(lines.num_isolines, 0);
  EXPECT_EQ(lines.isolines, nullptr);
}

} // namespace
