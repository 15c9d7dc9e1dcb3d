/*
 * Checks the triangles PiVoronoi2D builds from 2D points against independent geometry and against
 * the Triangle library. Point sets come from small generators or a table of special cases;
 * delaunay() runs the class on them, checkDelaunay() judges the result, and triangleCount() gives
 * a reference count where none is written down. Counts are compared rather than triangle lists,
 * because cocircular points allow several equally valid triangulations. The geometric checks work
 * in long double, so that the judge rounds no more coarsely than the float input.
 */
#include <Tessaro/meshalgo/PiTriangulate.h>
#include <Tessaro/meshalgo/PiVoronoi2D.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Triangles = std::vector<std::array<int, 3>>;

struct Points {
  std::vector<float> x, y;
  void add(float px, float py)
  {
    x.push_back(px);
    y.push_back(py);
  }
  int size() const { return static_cast<int>(x.size()); }
};

// Runs one point set through a new object and copies the triangles out. The caller owns the index
// array and releases it with std::free; an empty result must come with a null pointer, so there is
// nothing to release.
Triangles delaunay(const Points& p)
{
  PiVoronoi2D voronoi;
  voronoi.setPointsFields(p.size(), p.x.data(), p.y.data());
  int n = -1;
  int* indices = reinterpret_cast<int*>(&n); // must be replaced
  voronoi.getGeometry(n, indices);
  Triangles result;
  if (n == 0) {
    EXPECT_EQ(indices, nullptr) << "no triangle must come with a null array";
    return result;
  }
  for (int t = 0; t < n; ++t)
    result.push_back({indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]});
  std::free(indices);
  return result;
}

// Number of triangles Triangle makes of the same points (duplicates count once there too).
int triangleCount(const Points& p)
{
  // Triangle takes interleaved x, y pairs in double, which hold each float exactly. The vector
  // must outlive the call because in.points only points into it.
  std::vector<double> coords;
  for (int i = 0; i < p.size(); ++i) {
    coords.push_back(p.x[i]);
    coords.push_back(p.y[i]);
  }
  PiTriangulateIO in, out;
  in.numPoints = p.size();
  in.points = coords.data();
  // The switches ask for numbering from zero and no console output.
  EXPECT_EQ(PiTriangulate::triangulate("zQ", in, out), 0);
  const int n = out.numTriangles;
  PiTriangulate::freeOutput(out);
  return n;
}

// Twice the signed area of a, b, c: positive when they turn counter-clockwise, zero when they are
// collinear. For (0,0), (1,0), (0,1) it is 1. Subtracting in long double keeps the small
// differences between close points.
long double orientation(const Points& p, int a, int b, int c)
{
  const long double ax = p.x[a], ay = p.y[a];
  return (p.x[b] - ax) * (p.y[c] - ay) - (p.y[b] - ay) * (p.x[c] - ax);
}

// Area of the convex hull by the monotone chain method: sort by x then y, build the lower chain
// left to right and the upper chain back again. Needs at least one point, since idx.size() - 1 is
// unsigned.
long double hullArea(const Points& p)
{
  std::vector<int> idx(p.size());
  for (int i = 0; i < p.size(); ++i)
    idx[i] = i;
  std::sort(idx.begin(), idx.end(),
            [&](int a, int b) { return p.x[a] < p.x[b] || (p.x[a] == p.x[b] && p.y[a] < p.y[b]); });
  std::vector<int> hull(2 * idx.size() + 1);
  size_t k = 0;
  for (size_t i = 0; i < idx.size(); ++i) {
    // Popping on zero as well as on right turns drops collinear and repeated points, so the chain
    // keeps strict corners only.
    while (k >= 2 && orientation(p, hull[k - 2], hull[k - 1], idx[i]) <= 0)
      --k;
    hull[k++] = idx[i];
  }
  // t stops the pops from eating into the finished lower chain. Its last entry is the rightmost
  // point, which also starts the upper chain, so this loop begins with the point before it.
  for (size_t i = idx.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && orientation(p, hull[k - 2], hull[k - 1], idx[i - 1]) <= 0)
      --k;
    hull[k++] = idx[i - 1];
  }
  long double area = 0;
  // A fan of triangles from hull[0]. The chain ends with hull[0] again, so the last triangle of
  // the fan adds nothing. The unit square sums to 1 + 1, halved to 1.
  for (size_t i = 1; i + 1 < k; ++i)
    area += orientation(p, hull[0], hull[i], hull[i + 1]);
  return area / 2;
}

// Whether point d lies inside the circumcircle of the counter-clockwise triangle a, b, c by more
// than rounding could explain.
bool strictlyInCircle(const Points& p, int a, int b, int c, int d)
{
  // Moving d to the origin reduces the in-circle test to a 3 x 3 determinant, positive when d is
  // inside. For (1,0), (0,1), (-1,0) it is 2 with d at (0,0), and 0 with d at (0,-1), which is on
  // the circle.
  const long double dx = p.x[d], dy = p.y[d];
  const long double ax = p.x[a] - dx, ay = p.y[a] - dy, bx = p.x[b] - dx, by = p.y[b] - dy, cx = p.x[c] - dx,
                    cy = p.y[c] - dy;
  const long double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  const long double det = a2 * (bx * cy - by * cx) + b2 * (cx * ay - cy * ax) + c2 * (ax * by - ay * bx);
  // The same sum with absolute values measures how large the cancelling terms were, so the
  // threshold scales with the coordinates. Cocircular points then do not count as inside.
  const long double permanent = a2 * (std::fabs(bx * cy) + std::fabs(by * cx)) +
                                b2 * (std::fabs(cx * ay) + std::fabs(cy * ax)) +
                                c2 * (std::fabs(ax * by) + std::fabs(ay * bx));
  return det > 1e-12L * permanent;
}

// Checks that the triangles form a Delaunay triangulation of the convex hull of the points:
// valid distinct indices, no flat triangle, no edge shared by more than two triangles, total
// area equal to the hull's, and no point strictly inside a circumcircle. Returns the first
// problem, or an empty string.
std::string checkDelaunay(const Points& p, const Triangles& tris)
{
  std::ostringstream problem;
  const int n = p.size();
  // Keyed with the smaller index first, so both directions of an edge share one counter.
  std::map<std::pair<int, int>, int> edgeUse;
  long double area = 0;
  Triangles ccw;
  for (size_t t = 0; t < tris.size(); ++t) {
    auto tri = tris[t];
    for (int v : tri)
      if (v < 0 || v >= n) {
        problem << "triangle " << t << " has index " << v;
        return problem.str();
      }
    const long double o = orientation(p, tri[0], tri[1], tri[2]);
    if (o == 0) {
      problem << "triangle " << t << " is flat";
      return problem.str();
    }
    // Either winding is accepted from the class, but strictlyInCircle() needs counter-clockwise
    // corners, so the copy kept for later is turned. o still has its old sign, hence the fabs
    // below.
    if (o < 0)
      std::swap(tri[1], tri[2]);
    area += std::fabs(o) / 2;
    ccw.push_back(tri);
    for (int i = 0; i < 3; ++i) {
      const int a = tri[i], b = tri[(i + 1) % 3];
      if (++edgeUse[{std::min(a, b), std::max(a, b)}] > 2) {
        problem << "edge " << a << "-" << b << " is shared by more than two triangles";
        return problem.str();
      }
    }
  }
  const long double hull = hullArea(p);
  // A gap makes the sum too small and an overlap makes it too large; the tolerance is relative to
  // allow for summing many areas.
  if (std::fabs(area - hull) > 1e-9L * hull) {
    problem << "triangles cover " << double(area) << " instead of the hull's " << double(hull);
    return problem.str();
  }
  // Buckets of points so that each circumcircle looks only at points near it.
  float xmin = *std::min_element(p.x.begin(), p.x.end()), xmax = *std::max_element(p.x.begin(), p.x.end());
  float ymin = *std::min_element(p.y.begin(), p.y.end()), ymax = *std::max_element(p.y.begin(), p.y.end());
  // About two points per bucket: 10000 points give g = 70 and 4900 buckets. The lower limit on the
  // extents keeps w and h from being zero.
  const int g = std::max(1, static_cast<int>(std::sqrt(n / 2.0)));
  const double w = std::max(double(xmax) - xmin, 1e-30) / g, h = std::max(double(ymax) - ymin, 1e-30) / g;
  // Clamped before the conversion: the circumcentre of a nearly flat triangle lies far beyond
  // any int.
  auto bucket = [&](double cell) { return !(cell > 0) ? 0 : cell >= g - 1 ? g - 1 : static_cast<int>(cell); };
  // The point at xmax falls in cell g and is clamped to g - 1. Clamping keeps the order of cells,
  // so the range searched for a circle still covers each point inside its bounding box.
  auto bucketX = [&](double x) { return bucket(std::floor((x - xmin) / w)); };
  auto bucketY = [&](double y) { return bucket(std::floor((y - ymin) / h)); };
  std::vector<std::vector<int>> buckets(static_cast<size_t>(g) * g);
  for (int i = 0; i < n; ++i)
    buckets[bucketY(p.y[i]) * g + bucketX(p.x[i])].push_back(i);
  for (size_t t = 0; t < ccw.size(); ++t) {
    const auto& tri = ccw[t];
    const long double ax = p.x[tri[0]], ay = p.y[tri[0]];
    const long double bx = p.x[tri[1]] - ax, by = p.y[tri[1]] - ay, cx = p.x[tri[2]] - ax, cy = p.y[tri[2]] - ay;
    // Not zero here, because flat triangles have already been returned as a problem.
    const long double d = 2 * (bx * cy - by * cx);
    // Circumcentre relative to the first corner. With corners (0,0), (1,0), (0,1), d is 2 and the
    // centre is (0.5, 0.5).
    const long double ux = (cy * (bx * bx + by * by) - by * (cx * cx + cy * cy)) / d;
    const long double uy = (bx * (cx * cx + cy * cy) - cx * (bx * bx + by * by)) / d;
    // Slightly enlarged so that rounding cannot leave out a bucket; strictlyInCircle() makes the
    // actual decision.
    const double r = static_cast<double>(std::sqrt(ux * ux + uy * uy)) * (1 + 1e-9);
    const double ox = static_cast<double>(ax + ux), oy = static_cast<double>(ay + uy);
    for (int by0 = bucketY(oy - r); by0 <= bucketY(oy + r); ++by0)
      for (int bx0 = bucketX(ox - r); bx0 <= bucketX(ox + r); ++bx0)
        for (int q : buckets[by0 * g + bx0]) {
          if (q == tri[0] || q == tri[1] || q == tri[2])
            continue;
          // A repeat of a corner under another index gives a determinant of 0 and so passes.
          if (strictlyInCircle(p, tri[0], tri[1], tri[2], q)) {
            problem << "point " << q << " lies inside the circumcircle of triangle " << t;
            return problem.str();
          }
        }
  }
  return "";
}

Points randomPoints(int n, unsigned seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(-100.f, 100.f);
  Points p;
  for (int i = 0; i < n; ++i)
    p.add(u(rng), u(rng));
  return p;
}

// Points row by row. x depends only on i and y only on j, so even a rounded step leaves exact
// rectangles: either diagonal is valid, and the count is fixed at two per cell.
Points grid(int nx, int ny, float step)
{
  Points p;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i)
      p.add(i * step, j * step);
  return p;
}

// Points on a shallow parabola from x = -1 to 1. Needs n of at least 2 because of the division by
// n - 1.
Points arc(int n, float curvature)
{
  Points p;
  for (int i = 0; i < n; ++i) {
    const float x = -1.f + 2.f * i / (n - 1);
    p.add(x, curvature * x * x);
  }
  return p;
}

// Rounding to float puts the points slightly off the unit circle, so the in-circle test meets near
// ties rather than exact ones. The centre, if asked for, has index n.
Points circle(int n, bool withCentre)
{
  Points p;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    p.add(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)));
  }
  if (withCentre)
    p.add(0, 0);
  return p;
}

// Twelve points exactly on the circle of radius 5.
Points integerCircle(bool withCentre)
{
  // Integers with x * x + y * y = 25 are exact in float, so these are true ties.
  Points p;
  const int c[12][2] = {{5, 0},  {4, 3},   {3, 4},   {0, 5},  {-3, 4}, {-4, 3},
                        {-5, 0}, {-4, -3}, {-3, -4}, {0, -5}, {3, -4}, {4, -3}};
  for (const auto& q : c)
    p.add(float(q[0]), float(q[1]));
  if (withCentre)
    p.add(0, 0);
  return p;
}

constexpr int kSameAsTriangle = -1;

// One row of the table. The optional fields default to -1, which switches their check off.
struct Case {
  const char* name;
  Points points;
  int expected;                               // triangle count, or kSameAsTriangle
  int absent = -1;                            // an index that must not appear
  int inEveryTriangle = -1;                   // an index that every triangle must use
  std::array<int, 3> contains = {-1, -1, -1}; // a triangle that must be there (sorted indices)
};

std::vector<Case> cases()
{
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  Points square{{0, 1, 1, 0}, {0, 0, 1, 1}};
  std::vector<Case> c;
  // Inserted in the order 0, 1, 3, 2: the last point lies on the circumcircle of the first
  // triangle, which therefore stays.
  c.push_back({"unit square", square, 2, -1, -1, {0, 1, 3}});
  c.push_back({"square and centre", {{0, 1, 1, 0, .5f}, {0, 0, 1, 1, .5f}}, 4, -1, 4});
  // Index 4 repeats index 0, and the triangles must use the first occurrence.
  c.push_back({"repeated point", {{0, 1, 0, 1, 0}, {0, 0, 1, 1, 0}}, 2, 4});
  // -0 and 0 compare equal but differ in their bits, so a bitwise test for repeats would miss this
  // one.
  c.push_back({"negative zero repeats zero", {{0, 1, 0, -0.f}, {0, 0, 1, -0.f}}, 1, 3});
  c.push_back({"three collinear points", {{0, 1, 2}, {0, 1, 2}}, 0});
  c.push_back({"many points on a slanted line", {{0, 1, 2, 3, 4, 5, 6, 7}, {1, 3, 5, 7, 9, 11, 13, 15}}, 0});
  c.push_back({"points on a vertical line", {{2, 2, 2, 2, 2}, {5, 1, 3, 2, 4}}, 0});
  c.push_back({"all points equal", {{3, 3, 3, 3}, {7, 7, 7, 7}}, 0});
  c.push_back({"two distinct points repeated", {{0, 1, 0, 1}, {0, 0, 0, 0}}, 0});
  c.push_back({"two points", {{0, 1}, {0, 1}}, 0});
  // One coordinate that is not finite empties the whole result, here and in the next row, although
  // the other three points would form a triangle.
  c.push_back({"not a number", {{0, 1, 1, nan}, {0, 0, 1, 1}}, 0});
  c.push_back({"infinite coordinate", {{0, 1, 1, 0}, {0, 0, inf, 1}}, 0});
  c.push_back({"flat hull triangle", {{0, 1, .5f}, {0, 0, 1e-3f}}, 1});
  c.push_back({"flat hull triangle and inner point", {{0, 10, 5, 5}, {0, 0, 1e-2f, 5e-3f}}, kSameAsTriangle});
  c.push_back({"shallow convex arc", arc(60, 1e-3f), kSameAsTriangle});
  // A convex polygon of 12 corners always splits into 12 - 2 triangles; with the centre there is
  // one per side instead.
  c.push_back({"exactly cocircular points", integerCircle(false), 10});
  c.push_back({"exactly cocircular points and centre", integerCircle(true), 12, -1, 12});
  c.push_back({"many cocircular points and centre", circle(300, true), kSameAsTriangle});
  c.push_back({"integer grid", grid(30, 20, 1.f), 2 * 29 * 19});
  c.push_back({"grid of step 0.1", grid(25, 25, 0.1f), 2 * 24 * 24});
  Points nearDuplicates = square;
  // Each added point but (0.5, 0.5) lies one float step from a corner, an edge or that centre.
  // They differ as doubles too, so Triangle's count takes them as separate points.
  nearDuplicates.add(std::nextafter(1.f, 2.f), 1);
  nearDuplicates.add(.5f, std::nextafter(0.f, 1.f));
  nearDuplicates.add(.5f, .5f);
  nearDuplicates.add(std::nextafter(.5f, 1.f), .5f);
  c.push_back({"near duplicates", nearDuplicates, kSameAsTriangle});
  return c;
}

TEST(PiVoronoi2D, Cases)
{
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const Triangles tris = delaunay(c.points);
    const int expected = c.expected == kSameAsTriangle ? triangleCount(c.points) : c.expected;
    EXPECT_EQ(static_cast<int>(tris.size()), expected);
    // Empty results are judged by their count alone; the sets with NaN or infinity have no usable
    // hull to compare with.
    if (!tris.empty()) {
      EXPECT_EQ(checkDelaunay(c.points, tris), "");
    }
    if (c.contains[0] >= 0) {
      bool found = false;
      for (auto t : tris) {
        // Sorted because neither the first corner nor the winding is prescribed.
        std::sort(t.begin(), t.end());
        found = found || t == c.contains;
      }
      EXPECT_TRUE(found) << "triangle " << c.contains[0] << " " << c.contains[1] << " " << c.contains[2] << " missing";
    }
    for (const auto& t : tris) {
      const bool usesAbsent = t[0] == c.absent || t[1] == c.absent || t[2] == c.absent;
      EXPECT_FALSE(c.absent >= 0 && usesAbsent) << "index " << c.absent << " used";
      const bool usesCommon = t[0] == c.inEveryTriangle || t[1] == c.inEveryTriangle || t[2] == c.inEveryTriangle;
      EXPECT_TRUE(c.inEveryTriangle < 0 || usesCommon) << "index " << c.inEveryTriangle << " missing";
    }
  }
}

TEST(PiVoronoi2D, NoPointsGiveNoTriangle)
{
  // Covers an object that never received points, then one given a count of 5 with null arrays. The
  // outputs start with wrong values, so the first call must write both.
  PiVoronoi2D voronoi;
  int n = -1;
  int* indices = &n;
  voronoi.getGeometry(n, indices);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(indices, nullptr);
  voronoi.setPointsFields(5, nullptr, nullptr);
  voronoi.getGeometry(n, indices);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(indices, nullptr);
}

// Random sets: Delaunay, covering the hull, and as many triangles as Triangle makes.
TEST(PiVoronoi2D, RandomPointsMatchTriangle)
{
  struct Row {
    const char* name;
    Points points;
  };
  std::vector<Row> rows;
  rows.push_back({"10^4 uniform, seed 1", randomPoints(10000, 1)});
  rows.push_back({"10^4 uniform, seed 2", randomPoints(10000, 2)});
  {
    // Small integer coordinates: many duplicates, collinear and cocircular points.
    std::mt19937 rng(7);
    // Only 1681 positions exist for 5000 draws, so at least 3319 points are repeats.
    std::uniform_int_distribution<int> u(0, 40);
    Points p;
    for (int i = 0; i < 5000; ++i)
      p.add(float(u(rng)), float(u(rng)));
    rows.push_back({"5000 on a 41x41 lattice", p});
  }
  {
    // Clusters far apart from each other.
    std::mt19937 rng(11);
    // i % 3 and i % 2 together pick each of the six centres 1000 times. Near x = 2000 floats are
    // about 1.2e-4 apart, so a spread of 1e-3 makes many coordinates coincide.
    std::normal_distribution<float> g(0.f, 1e-3f);
    Points p;
    for (int i = 0; i < 6000; ++i)
      p.add(1000.f * (i % 3) + g(rng), 500.f * (i % 2) + g(rng));
    rows.push_back({"6000 in six tight clusters", p});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Triangles tris = delaunay(row.points);
    // For a given point set the count does not depend on how cocircular ties are split, so the two
    // must agree even on the lattice.
    EXPECT_EQ(static_cast<int>(tris.size()), triangleCount(row.points));
    EXPECT_EQ(checkDelaunay(row.points, tris), "");
  }
}

// The result depends only on the points: a second object and a second call agree.
TEST(PiVoronoi2D, RepeatedCallsAgree)
{
  const Points p = randomPoints(2000, 5);
  // Compares the lists element by element, so the order of triangles and of their corners must
  // repeat as well.
  EXPECT_EQ(delaunay(p), delaunay(p));
}

} // namespace
