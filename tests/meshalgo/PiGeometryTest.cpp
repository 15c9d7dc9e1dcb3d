/*
 * Checks the 2D and 3D geometry helpers declared in PiGeometry.h against results small enough to
 * work out by hand. Most tests hold a table of named rows and run one helper per row, with the row
 * name in the failure message. Input polylines are vectors lent to the helpers through listOf,
 * while results that vary in length come back in malloc memory, freed by freePieces or by the
 * destructor of Intersections. The last test has no hand-made result for its general case and
 * compares with a normal rebuilt from projected points.
 */
#include <Tessaro/meshalgo/PiGeometry.h>

#include <Inventor/SbDPRotation.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

SoMFVec2f unitSquareField()
{
  SoMFVec2f polygon;
  const SbVec2f square[5] = {SbVec2f(0, 0), SbVec2f(1, 0), SbVec2f(1, 1), SbVec2f(0, 1), SbVec2f(0, 0)};
  polygon.setValues(0, 5, square);
  return polygon;
}

// Closed ring: the first corner is repeated at the end, so four segments exist. Segment i runs
// from point i to point i + 1, which makes 0 the bottom, 1 the right, 2 the top and 3 the left
// side; the segB checks rely on this numbering.
std::vector<Ppoint3> unitSquare()
{
  return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
}

// The list only borrows the vector's storage, so the vector must outlive it and must not be
// resized meanwhile. The non-const reference also keeps temporaries from being passed.
Ppoint_list3 listOf(std::vector<Ppoint3>& points)
{
  return {static_cast<int>(points.size()), points.data()};
}

// The inner arrays go first because their addresses are stored in the outer one. With zero pieces
// the loop does nothing, but point_lists must still be null or a malloc pointer.
void freePieces(Ppoint_list_list3& pieces)
{
  for (int i = 0; i < pieces.num_point_lists; ++i)
    std::free(pieces.point_lists[i].points);
  std::free(pieces.point_lists);
}

TEST(PiGeometry, ScanLineCountsCrossings)
{
  struct Row {
    const char* name;
    Ppoint p;
    int crossings;
  };
  // The counts fit a ray towards +x: from x = -1 it meets the left and right sides, from 0.5 only
  // the right one, from 2 neither. An odd count means inside. A side counts at its lower end but
  // not at its upper end, so y = 0 gives 1 and y = 1 gives 0.
  const Row rows[] = {
    {"centre", {.5f, .5f}, 1},
    {"right of the square", {2, .5f}, 0},
    {"left of the square", {-1, .5f}, 2},
    {"on the bottom side, counted as below", {.5f, 0}, 1},
    {"on the top side, counted as below", {.5f, 1}, 0},
    {"above", {.5f, 2}, 0},
  };
  const SoMFVec2f polygon = unitSquareField();
  for (const Row& row : rows)
    EXPECT_EQ(pscanLine2D(&row.p, &polygon), row.crossings) << row.name;
}

TEST(PiGeometry, BoxOverlap)
{
  struct Row {
    const char* name;
    Plimit b;
    int overlap;
  };
  // Values are xmin, xmax, ymin, ymax. Limits are inclusive: a box starting at x = 1 still
  // overlaps this one, and one starting at 1.01 does not.
  const Plimit a = {0, 1, 0, 1};
  const Row rows[] = {
    {"overlapping", {.5f, 2, .5f, 2}, 1}, {"sharing an edge", {1, 2, 0, 1}, 1}, {"sharing a corner", {1, 2, 1, 2}, 1},
    {"containing", {-1, 2, -1, 2}, 1},    {"apart in x", {1.01f, 2, 0, 1}, 0},  {"apart in y", {0, 1, -2, -.01f}, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(pintersBBox2D(&a, &row.b), row.overlap) << row.name;
    // The answer must not depend on argument order; swapping also turns the containing row into a
    // contained one.
    EXPECT_EQ(pintersBBox2D(&row.b, &a), row.overlap) << row.name << " (swapped)";
  }
}

TEST(PiGeometry, RotatesAboutCentreKeepingZ)
{
  SbVec3f points[2] = {SbVec3f(2, 1, 5), SbVec3f(1, 1, -3)};
  // The arguments 0, 1 act as cosine and sine, a quarter turn anticlockwise: (2, 1) is (1, 0) from
  // the centre, becomes (0, 1), and lands on (1, 2). The second point is the centre itself and
  // must stay put.
  protatePointsAroundPoint2D(SbVec2f(1, 1), 0, 1, 2, points);
  EXPECT_FLOAT_EQ(points[0][0], 1);
  EXPECT_FLOAT_EQ(points[0][1], 2);
  EXPECT_FLOAT_EQ(points[0][2], 5);
  EXPECT_FLOAT_EQ(points[1][0], 1);
  EXPECT_FLOAT_EQ(points[1][1], 1);
  EXPECT_FLOAT_EQ(points[1][2], -3);
}

// Owns the three result arrays of pintersPolygons2D. They come from malloc, and their addresses
// are passed on so that the call can replace them with larger ones. Use each instance in place: a
// copy would hold the same pointers and free them again.
struct Intersections {
  // One capacity serves all three arrays, so it has to match the single element allocated for each
  // below.
  int capacity = 1;
  Ppoint_list3 points{0, static_cast<Ppoint3*>(std::malloc(sizeof(Ppoint3)))};
  int* segA = static_cast<int*>(std::malloc(sizeof(int)));
  int* segB = static_cast<int*>(std::malloc(sizeof(int)));
  ~Intersections()
  {
    std::free(points.points);
    std::free(segA);
    std::free(segB);
  }
  // Taking the vectors by value accepts brace lists and gives listOf something modifiable to point
  // into. They die on return, so the results must not refer to them.
  void compute(std::vector<Ppoint3> a, std::vector<Ppoint3> b)
  {
    const Ppoint_list3 la = listOf(a), lb = listOf(b);
    pintersPolygons2D(&la, &lb, &capacity, &points, &segA, &segB);
  }
};

TEST(PiGeometry, SegmentIntersections)
{
  Intersections crossing;
  // The first segment of b touches the line y = x only at (5, 5), past the end of a at (2, 2). The
  // second, from (0, 2) to (2, 0), meets it at (1, 1), hence index 1.
  crossing.compute({{0, 0, 0}, {2, 2, 0}}, {{5, 5, 0}, {0, 2, 0}, {2, 0, 0}});
  ASSERT_EQ(crossing.points.num_points, 1);
  EXPECT_FLOAT_EQ(crossing.points.points[0].x, 1);
  EXPECT_FLOAT_EQ(crossing.points.points[0].y, 1);
  EXPECT_EQ(crossing.segA[0], 0);
  EXPECT_EQ(crossing.segB[0], 1);

  // Through the vertex shared by two segments of b: reported once, for the segment ending there.
  Intersections throughVertex;
  throughVertex.compute({{-1, .5f, 0}, {.5f, .5f, 0}}, {{0, 0, 0}, {0, .5f, 0}, {0, 1, 0}});
  ASSERT_EQ(throughVertex.points.num_points, 1);
  EXPECT_EQ(throughVertex.segB[0], 0);
  EXPECT_FLOAT_EQ(throughVertex.points.points[0].x, 0);
  EXPECT_FLOAT_EQ(throughVertex.points.points[0].y, .5f);

  // One segment of a across the square: ordered along it, arrays grown from a capacity of 1.
  Intersections across;
  across.compute({{-1, .5f, 0}, {2, .5f, 0}}, unitSquare());
  ASSERT_EQ(across.points.num_points, 2);
  // Only a lower bound, which leaves the growth step free.
  EXPECT_GE(across.capacity, 2);
  EXPECT_FLOAT_EQ(across.points.points[0].x, 0);
  // Left side 3 comes before right side 1, so the order follows a and not the numbering of b.
  EXPECT_EQ(across.segB[0], 3);
  EXPECT_FLOAT_EQ(across.points.points[1].x, 1);
  EXPECT_EQ(across.segB[1], 1);
  EXPECT_EQ(across.segA[0], 0);
  EXPECT_EQ(across.segA[1], 0);

  // z is interpolated along the segment of b, by y when it is vertical.
  Intersections withZ;
  // The hit at y = 0 is halfway from y = -1 to y = 1, so z is halfway from 0 to 10. Since a has z
  // = 0 throughout, 5 can only come from b.
  withZ.compute({{-1, 0, 0}, {1, 0, 0}}, {{0, -1, 0}, {0, 1, 10}});
  ASSERT_EQ(withZ.points.num_points, 1);
  EXPECT_FLOAT_EQ(withZ.points.points[0].z, 5);

  Intersections tooShort;
  // A single point forms no segment, so nothing is reported although it coincides with a corner of
  // the square.
  tooShort.compute({{0, 0, 0}}, unitSquare());
  EXPECT_EQ(tooShort.points.num_points, 0);

  // On the line of a side, beyond the side's ends: nothing in common, on either side of it.
  for (const std::vector<Ppoint3>& beyond :
       {std::vector<Ppoint3>{{3, 0, 0}, {4, 0, 0}}, std::vector<Ppoint3>{{-4, 0, 0}, {-3, 0, 0}},
        std::vector<Ppoint3>{{0, 5, 0}, {0, 3, 0}}}) {
    Intersections collinear;
    collinear.compute(beyond, unitSquare());
    EXPECT_EQ(collinear.points.num_points, 0) << beyond[0].x << " " << beyond[0].y;
  }
  // Overlapping a side along its line still meets it.
  Intersections overlapping;
  overlapping.compute({{.5f, 0, 0}, {3, 0, 0}}, {{0, 0, 0}, {1, 0, 0}});
  // The shared stretch runs from x = 0.5 to 1, yet one point stands for it. Which one is left
  // open.
  EXPECT_EQ(overlapping.points.num_points, 1);
}

TEST(PiGeometry, PolylineMinusPolygon)
{
  struct Row {
    const char* name;
    std::vector<Ppoint3> line;
    std::vector<Ppoint3> polygon;
    std::vector<std::vector<Ppoint3>> pieces; // x and y compared
  };
  // Pieces are cut where the line meets the polygon, and interior vertices of the line stay in
  // their piece. In the twice-crossing row the cuts at x = 0 and x = 1 leave three pieces, the
  // middle one keeping both corners at x = 2. The last row repeats the leaving row without the
  // closing point: its start now counts as outside, so the kept half flips from y 1 to 2 into y
  // 0.5 to 1.
  const std::vector<Row> rows = {
    {"across the square",
     {{-1, .5f, 0}, {2, .5f, 0}},
     unitSquare(),
     {{{-1, .5f, 0}, {0, .5f, 0}}, {{1, .5f, 0}, {2, .5f, 0}}}},
    {"leaving the square", {{.5f, .5f, 0}, {.5f, 2, 0}}, unitSquare(), {{{.5f, 1, 0}, {.5f, 2, 0}}}},
    {"outside", {{2, 0, 0}, {3, 1, 0}, {4, 0, 0}}, unitSquare(), {{{2, 0, 0}, {3, 1, 0}, {4, 0, 0}}}},
    {"in and out twice",
     {{-1, .25f, 0}, {2, .25f, 0}, {2, .75f, 0}, {-1, .75f, 0}},
     unitSquare(),
     {{{-1, .25f, 0}, {0, .25f, 0}},
      {{1, .25f, 0}, {2, .25f, 0}, {2, .75f, 0}, {1, .75f, 0}},
      {{0, .75f, 0}, {-1, .75f, 0}}}},
    {"on the line of a side, beyond it: left whole",
     {{3, 0, 0}, {4, 0, 0}, {5, 1, 0}},
     unitSquare(),
     {{{3, 0, 0}, {4, 0, 0}, {5, 1, 0}}}},
    {"open polygon: first point taken as outside",
     {{.5f, .5f, 0}, {.5f, 2, 0}},
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
     {{{.5f, .5f, 0}, {.5f, 1, 0}}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows are const, and listOf needs modifiable vectors, hence the copies.
    std::vector<Ppoint3> line = row.line, polygon = row.polygon;
    const Ppoint_list3 l = listOf(line), p = listOf(polygon);
    Ppoint_list_list3 pieces;
    pdiffPolygons2D(&l, &p, &pieces);
    // The count checks are fatal on purpose: a mismatch ends the test before the loops can index
    // past the expected or the returned arrays.
    ASSERT_EQ(pieces.num_point_lists, static_cast<int>(row.pieces.size()));
    for (int i = 0; i < pieces.num_point_lists; ++i) {
      const auto& expected = row.pieces[i];
      ASSERT_EQ(pieces.point_lists[i].num_points, static_cast<int>(expected.size())) << "piece " << i;
      for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_FLOAT_EQ(pieces.point_lists[i].points[k].x, expected[k].x) << "piece " << i << " point " << k;
        EXPECT_FLOAT_EQ(pieces.point_lists[i].points[k].y, expected[k].y) << "piece " << i << " point " << k;
      }
    }
    freePieces(pieces);
  }
}

TEST(PiGeometry, QuadrilateralAgainstPolyline)
{
  struct Row {
    const char* name;
    std::vector<Ppoint3> polyline;
    int meets;
  };
  const Ppoint corners[4] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
  // Only contact with the border counts, so a polyline wholly inside gives 0 while one merely
  // ending on a side gives 1. In the second-segment row the first segment stays at x = 3, and only
  // the next one, going back to x = 1, crosses the side at x = 2. The single point lies on a side
  // but has no segment.
  const std::vector<Row> rows = {
    {"crossing a side", {{1, -1, 0}, {1, .5f, 0}}, 1},
    {"crossing two sides", {{-1, .5f, 0}, {3, .5f, 0}}, 1},
    {"second segment crossing", {{3, 3, 0}, {3, .5f, 0}, {1, .5f, 0}}, 1},
    {"inside", {{.5f, .25f, 0}, {1.5f, .75f, 0}}, 0},
    {"outside, boxes overlapping", {{2.5f, -1, 0}, {2.5f, 2, 0}}, 0},
    {"far away", {{10, 10, 0}, {11, 12, 0}}, 0},
    {"overlapping a side", {{-1, 0, 0}, {1, 0, 0}}, 1},
    {"on the line of a side, apart", {{3, 0, 0}, {4, 0, 0}}, 0},
    {"ending on a side", {{1, -1, 0}, {1, 0, 0}}, 1},
    {"single point", {{1, 0, 0}}, 0},
  };
  for (const Row& row : rows)
    EXPECT_EQ(pintersParaPolyline2D(corners, row.polyline.data(), static_cast<int>(row.polyline.size())), row.meets)
      << row.name;
}

TEST(PiGeometry, BoundingBoxesOfAllForms)
{
  // The extremes are spread over all three points: ymin from the first, xmin and ymax from the
  // second, xmax from the third. Skipping any point would fail. The z of 9 must not leak into the
  // box.
  std::vector<Ppoint3> points3 = {{1, -2, 0}, {-3, 4, 0}, {2, 0, 9}};
  const Ppoint points[3] = {{1, -2}, {-3, 4}, {2, 0}};
  SoMFVec2f field;
  const SbVec2f values[3] = {SbVec2f(1, -2), SbVec2f(-3, 4), SbVec2f(2, 0)};
  field.setValues(0, 3, values);
  const Ppoint_list3 list = listOf(points3);
  Plimit a, b, c;
  pcomputePolygonBBox2D(&list, &a);
  pcomputePolygonBBox2D(&field, &b);
  pcomputePolygonBBox2D(points, 3, &c);
  for (const Plimit& box : {a, b, c}) {
    EXPECT_EQ(box.xmin, -3);
    EXPECT_EQ(box.xmax, 2);
    EXPECT_EQ(box.ymin, -2);
    EXPECT_EQ(box.ymax, 4);
  }
  // No point: the box is left as it is rather than read from an empty array.
  Plimit untouched = {7, 8, 9, 10};
  pcomputePolygonBBox2D(points, 0, &untouched);
  EXPECT_EQ(untouched.xmin, 7);
  EXPECT_EQ(untouched.ymax, 10);
}

TEST(PiGeometry, TriangleCentroid)
{
  struct Row {
    const char* name;
    SbVec2f a, b, c;
  };
  // The vertical rows place a corner at (0, 0) below the midpoint (0, 3) of the opposite side,
  // where a median has no finite slope. In the flat row all medians lie on one line and have no
  // single crossing, yet the mean (1, 1) is still expected.
  const Row rows[] = {
    {"general", SbVec2f(0, 0), SbVec2f(4, 1), SbVec2f(1, 5)},
    {"median from A vertical", SbVec2f(0, 0), SbVec2f(-1, 3), SbVec2f(1, 3)},
    {"median from B vertical", SbVec2f(-1, 3), SbVec2f(0, 0), SbVec2f(1, 3)},
    {"flat triangle", SbVec2f(0, 0), SbVec2f(1, 1), SbVec2f(2, 2)},
  };
  for (const Row& row : rows) {
    const SbVec2f c = pcomputeTriangleCentroid2D(row.a, row.b, row.c);
    const SbVec2f expected = (row.a + row.b + row.c) / 3;
    EXPECT_NEAR(c[0], expected[0], 1e-5) << row.name;
    EXPECT_NEAR(c[1], expected[1], 1e-5) << row.name;
  }
}

TEST(PiGeometry, PolygonCentroid)
{
  struct Row {
    const char* name;
    std::vector<SbVec2f> points;
    SbVec2f centroid;
  };
  // These rings are not closed by a repeated point. Clockwise order makes the signed area
  // negative, which must cancel out in the result. Fewer than three points, or no area to divide
  // by, must give (0, 0).
  const std::vector<Row> rows = {
    {"unit square", {SbVec2f(0, 0), SbVec2f(1, 0), SbVec2f(1, 1), SbVec2f(0, 1)}, SbVec2f(.5f, .5f)},
    {"clockwise square", {SbVec2f(0, 0), SbVec2f(0, 2), SbVec2f(2, 2), SbVec2f(2, 0)}, SbVec2f(1, 1)},
    // Squares [0,2]x[0,1] and [0,1]x[1,2]: areas 2 and 1.
    {"L shape",
     {SbVec2f(0, 0), SbVec2f(2, 0), SbVec2f(2, 1), SbVec2f(1, 1), SbVec2f(1, 2), SbVec2f(0, 2)},
     SbVec2f((2 * 1.f + 1 * .5f) / 3, (2 * .5f + 1 * 1.5f) / 3)},
    {"two points", {SbVec2f(1, 1), SbVec2f(3, 3)}, SbVec2f(0, 0)},
    {"no area", {SbVec2f(0, 0), SbVec2f(1, 1), SbVec2f(2, 2)}, SbVec2f(0, 0)},
  };
  for (const Row& row : rows) {
    // Starting from a value no row expects proves that the zero results are really written.
    SbVec2f c(-9, -9);
    pcomputePolygonCentroid2D(row.points.data(), static_cast<int>(row.points.size()), c);
    EXPECT_NEAR(c[0], row.centroid[0], 1e-5) << row.name;
    EXPECT_NEAR(c[1], row.centroid[1], 1e-5) << row.name;
  }
}

TEST(PiGeometry, MinAndMax)
{
  EXPECT_EQ(pminValue(1, 2), 1);
  EXPECT_EQ(pminValue(2, 1), 1);
  EXPECT_EQ(pmaxValue(1, 2), 2);
  EXPECT_EQ(pmaxValue(2, 1), 2);
}

TEST(PiGeometry, PolylineLeavingSphere)
{
  struct Row {
    const char* name;
    int a;
    float r2;
    int found;
    float before, after; // x of the exits
  };
  // Points on the x axis at -3, -1, 1, 3, 5.
  std::vector<Ppoint3> points = {{-3, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {3, 0, 0}, {5, 0, 0}};
  const Ppoint_list3 line = listOf(points);
  const Ppoint3 centre = {0, 0, 0};
  // Here a is an index into the line and r2 a squared radius. With a = 1 and r2 = 4, going back
  // from x = -1 leaves the sphere at -2 and going on from x = 1 leaves it at 2. Both exits are
  // needed: with r2 = 10 the radius is about 3.16, so the start at -3 is still inside and the
  // result is 0, even though x = 5 is outside.
  const Row rows[] = {
    {"exits on later segments", 1, 4, 1, -2, 2},
    {"first points already outside: exits on the way from the centre", 1, .25f, 1, -.5f, .5f},
    {"stays inside backwards", 1, 10, 0, 0, 0},
    {"last segment", 3, 4, 0, 0, 0},
    {"beyond the line", 7, 4, 0, 0, 0},
    {"negative index", -1, 4, 0, 0, 0},
  };
  for (const Row& row : rows) {
    Ppoint3 before = {99, 99, 99}, after = {99, 99, 99};
    ASSERT_EQ(ppolylineIntersSphere3D(&line, row.a, &centre, row.r2, &before, &after), row.found) << row.name;
    // The exit points are only compared when the call reports success.
    if (!row.found)
      continue;
    EXPECT_NEAR(before.x, row.before, 1e-6) << row.name;
    EXPECT_NEAR(after.x, row.after, 1e-6) << row.name;
    EXPECT_EQ(before.y, 0) << row.name;
    EXPECT_EQ(after.z, 0) << row.name;
  }
}

// Projects a point through m1, m2 and the projection with the homogeneous division.
SbVec3d projectPoint(const SbVec3d& p, const SbMatrixd& m1, const SbMatrixd& m2, const SbMatrixd& projection)
{
  SbVec3d a, b, c;
  m1.multVecMatrix(p, a);
  m2.multVecMatrix(a, b);
  projection.multVecMatrix(b, c);
  return c;
}

TEST(PiGeometry, FaceNormalInProjectionCoordinates)
{
  const SbMatrixd identity = SbMatrixd::identity();
  // Identity transforms: the normal itself, up to length.
  for (const SbVec3d& n :
       {SbVec3d(1, 0, 0), SbVec3d(0, 1, 0), SbVec3d(0, 0, 1), SbVec3d(0.6, 0, 0.8), SbVec3d(0.36, 0.48, 0.8)}) {
    SbVec3d r;
    computeFaceNormalNPC(SbVec3d(1, 2, 3), n, identity, identity, identity, r);
    // A zero cross product shows that the directions are parallel, and the positive dot product
    // below rules out the opposite one. Length is not tested.
    EXPECT_NEAR((r.cross(n)).length(), 0, 1e-12);
    EXPECT_GT(r.dot(n), 0);
  }
  // A rotation, a translation and a perspective projection (row vectors): compare with the normal
  // of the projected plane, from two small steps along the plane.
  SbMatrixd rotation, translation, perspective;
  rotation.setRotate(SbDPRotation(SbVec3d(1, 1, 0), 0.7));
  // Moving by -6 along z keeps the rotated point, about 0.55 from the origin, between the near
  // distance 1 and the far distance 20, so the division by w = -z is well defined.
  translation.setTranslate(SbVec3d(0.3, -0.2, -6));
  const double n = 1, f = 20, r = 0.5, t = 0.4;
  // As a check of the layout, z = -1 gives (21 - 40) / 19 = -1 with w = 1, and z = -20 gives 20 /
  // 20 = 1.
  perspective = SbMatrixd(n / r, 0, 0, 0, 0, n / t, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0);
  const SbVec3d point(0.2, 0.1, 0.5), normal = SbVec3d(0.2, -0.5, 1) / SbVec3d(0.2, -0.5, 1).length();
  SbVec3d result;
  computeFaceNormalNPC(point, normal, rotation, translation, perspective, result);
  // Both vectors are perpendicular to the normal and so span the plane. This needs a normal that
  // is not parallel to the x axis.
  SbVec3d u = normal.cross(SbVec3d(1, 0, 0)), v = normal.cross(u);
  u.normalize();
  v.normalize();
  // A projection maps planes to planes, so the step size adds no curvature error. It only has to
  // be large enough that the differences below keep their digits in double precision.
  const double h = 1e-5;
  const SbVec3d p0 = projectPoint(point, rotation, translation, perspective);
  const SbVec3d pu = projectPoint(point + u * h, rotation, translation, perspective);
  const SbVec3d pv = projectPoint(point + v * h, rotation, translation, perspective);
  SbVec3d expected = (pu - p0).cross(pv - p0);
  expected.normalize();
  result.normalize();
  // The sign of the expected normal depends on the order of u and v and on the handedness of the
  // projection, so only the direction up to sign is compared.
  EXPECT_NEAR(std::fabs(result.dot(expected)), 1, 1e-6);
}

} // namespace
