/*
 * Helpers for points, polylines, boxes and polygons, mostly in the plane, which keep no state
 * between calls. The longest path is pdiffPolygons2D: it gets the crossings of a line with a
 * polygon from pintersPolygons2D, sorted along the line, finds by a ray count on which side the
 * line starts, and copies every other stretch. The arrays those two functions hand out come from
 * malloc or realloc and belong to the caller. Coordinates are stored as float, while most products
 * and quotients are worked out in double.
 */
#include <Tessaro/meshalgo/PiGeometry.h>

#include <Inventor/fields/SoMFVec2f.h>

#include <cmath>
#include <cstdlib>

namespace {

// Crossings of the horizontal ray from (px, py) towards +x with the sides between consecutive
// points; a point at the ray's height counts as below it.
template <class Point>
int crossingCount(float px, float py, const Point* points, int n, float (*xOf)(const Point&),
                  float (*yOf)(const Point&))
{
  // No side is taken from the last point back to the first, so a closed outline must repeat its
  // first point. For the square (0,0), (2,0), (2,2), (0,2), (0,0) and the point (1,1), the side at
  // x = 2 counts and the side at x = 0 does not: 1 is odd, so the point is inside.
  int count = 0;
  for (int i = 0; i + 1 < n; ++i) {
    const float x0 = xOf(points[i]), x1 = xOf(points[i + 1]);
    const float y0 = yOf(points[i]) - py, y1 = yOf(points[i + 1]) - py;
    // With one fixed rule for points at the ray's height, a corner there counts once where the
    // outline passes through and twice or not at all where it turns back, which keeps the parity
    // right. The ends also differ in height here, so the division below is not by zero.
    if ((y0 > 0) != (y1 > 0)) {
      const float x = x0 - (x0 - x1) * y0 / (y0 - y1);
      if (x > px)
        ++count;
    }
  }
  return count;
}

float vec2X(const SbVec2f& p)
{
  return p[0];
}
float vec2Y(const SbVec2f& p)
{
  return p[1];
}
float point3X(const Ppoint3& p)
{
  return p.x;
}
float point3Y(const Ppoint3& p)
{
  return p.y;
}

double squaredDistance2D(const Ppoint3& a, const Ppoint3& b)
{
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
  return dx * dx + dy * dy;
}

double squaredDistance3D(const Ppoint3& a, const Ppoint3& b)
{
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// Signed distances of a segment's two ends to the line of another segment, along its unit
// normal; false when that segment has no length.
bool distancesToLine(const Ppoint3& l0, const Ppoint3& l1, const Ppoint3& s0, const Ppoint3& s1, double& m0, double& m1)
{
  const double dx = double(l1.x) - l0.x, dy = double(l1.y) - l0.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  // Negated so that a NaN length is refused as well.
  if (!(length > 0))
    return false;
  const double nx = dy / length, ny = -dx / length;
  // Opposite signs mean opposite sides. For the line from (0,0) to (2,0) the normal is (0,-1), so
  // (1,1) gives 1 and (1,-1) gives -1.
  m0 = (double(l0.x) - s0.x) * nx + (double(l0.y) - s0.y) * ny;
  m1 = (double(l0.x) - s1.x) * nx + (double(l0.y) - s1.y) * ny;
  return true;
}

// Whether the 2D bounds of segment a0 a1 lie apart from those of segment b0 b1. A segment with a
// NaN meets nothing whichever way this answers: it has no line.
bool areApart(const Ppoint3& a0, const Ppoint3& a1, const Ppoint3& b0, const Ppoint3& b1)
{
  const float bxMin = std::fmin(b0.x, b1.x), bxMax = std::fmax(b0.x, b1.x);
  const float byMin = std::fmin(b0.y, b1.y), byMax = std::fmax(b0.y, b1.y);
  // The comparisons are strict, so boxes that merely share an edge go on to the exact tests.
  return (a0.x < bxMin && a1.x < bxMin) || (a0.x > bxMax && a1.x > bxMax) || (a0.y < byMin && a1.y < byMin) ||
         (a0.y > byMax && a1.y > byMax);
}

// A segment meets a line when its second end lies on it, or when its ends lie strictly on
// either side; touching with the first end only does not count.
bool meetsLine(double m0, double m1)
{
  // Where a polyline passes through the line at one of its corners, the segment ending there
  // reports it and the one starting there does not, so the corner is found once.
  return m1 == 0 || (std::fabs(m0) > 0 && m0 * m1 < 0);
}

bool growIntersections(int* capacity, Ppoint_list3* points, int** segA, int** segB)
{
  // Capacity goes 0, 2, 4, 8 and so on, and is raised only after all three arrays have grown.
  const int newCapacity = *capacity > 0 ? 2 * *capacity : 2;
  const size_t count = static_cast<size_t>(newCapacity);
  // Each array is stored back as soon as it has moved, since realloc has released the old block.
  // If a later one fails, the caller still holds three pointers it can free.
  Ppoint3* p = static_cast<Ppoint3*>(std::realloc(points->points, count * sizeof(Ppoint3)));
  if (!p)
    return false;
  points->points = p;
  int* a = static_cast<int*>(std::realloc(*segA, count * sizeof(int)));
  if (!a)
    return false;
  *segA = a;
  int* b = static_cast<int*>(std::realloc(*segB, count * sizeof(int)));
  if (!b)
    return false;
  *segB = b;
  *capacity = newCapacity;
  return true;
}

// One piece of pdiffPolygons2D: an optional first point, line points from..to, an optional last
// point.
bool makePiece(Ppoint_list3& piece, const Ppoint3* first, const Ppoint3* line, int from, int to, const Ppoint3* last)
{
  // An empty range is normal: when the line is cut twice within one segment, from is to + 1 and
  // only the two cut points remain.
  const int inner = to >= from ? to - from + 1 : 0;
  const int n = inner + (first ? 1 : 0) + (last ? 1 : 0);
  piece.num_points = 0;
  // Room for at least one point is requested so that a null result can only mean failure. On
  // failure piece.points is null, which the caller may pass to free.
  piece.points = static_cast<Ppoint3*>(std::malloc(sizeof(Ppoint3) * static_cast<size_t>(n > 0 ? n : 1)));
  if (!piece.points)
    return false;
  Ppoint3* w = piece.points;
  if (first)
    *w++ = *first;
  for (int i = from; i <= to; ++i)
    *w++ = line[i];
  if (last)
    *w++ = *last;
  piece.num_points = n;
  return true;
}

// Side Q against segment S: 0 apart, 1 touching or overlapping, 2 crossing.
int sideAgainstSegment(const Ppoint& q0, const Ppoint& q1, const Ppoint3& s0, const Ppoint3& s1)
{
  const double tolerance = 1e-20;
  // Twice the signed area of the triangle a, b, p: zero on the line through a and b, with opposite
  // signs on its two sides.
  auto line = [](double ax, double ay, double bx, double by, double px, double py) {
    return (ay * bx - by * ax) + (ax - bx) * py + (by - ay) * px;
  };
  auto apart = [tolerance](double a, double b) {
    return std::fabs(a) >= tolerance && std::fabs(b) >= tolerance && (a > 0) == (b > 0);
  };
  if (apart(line(s0.x, s0.y, s1.x, s1.y, q0.x, q0.y), line(s0.x, s0.y, s1.x, s1.y, q1.x, q1.y)))
    return 0;
  if (apart(line(q0.x, q0.y, q1.x, q1.y, s0.x, s0.y), line(q0.x, q0.y, q1.x, q1.y, s1.x, s1.y)))
    return 0;
  const double cross = (double(q1.x) - q0.x) * (double(s1.y) - s0.y) - (double(q1.y) - q0.y) * (double(s1.x) - s0.x);
  // Neither segment lies wholly to one side of the other, so two that are not parallel share a
  // point. This gives 2 for a shared end point too.
  if (std::fabs(cross) >= tolerance)
    return 2;
  auto near0 = [tolerance](double v) { return std::fabs(v) < tolerance; };
  // Each product is negative where the coordinate lies strictly between those of s0 and s1, zero
  // at either of them and positive beyond. With s0.x = 0 and s1.x = 4, q0.x = 1 gives -3 and q0.x
  // = 5 gives 5.
  const double kx = (double(q0.x) - s1.x) * (double(q0.x) - s0.x);
  const double ky = (double(q0.y) - s1.y) * (double(q0.y) - s0.y);
  const double mx = (double(q1.x) - s1.x) * (double(q1.x) - s0.x);
  const double my = (double(q1.y) - s1.y) * (double(q1.y) - s0.y);
  if ((kx < 0 || near0(kx)) && (ky < 0 || near0(ky)) && !(near0(kx) && near0(ky)))
    return 1;
  const bool allNear = near0(kx) && near0(ky) && near0(mx) && near0(my);
  if (!allNear && ((mx >= 0 && !near0(mx)) || (my >= 0 && !near0(my)) || (near0(mx) && near0(my))))
    return 0;
  return 1;
}

// Exit from the sphere on the segment from pin (inside) to pout (outside).
Ppoint3 sphereExit(const Ppoint3& pin, const Ppoint3& pout, const Ppoint3& centre, double r2)
{
  const double l = squaredDistance3D(pin, centre), m = squaredDistance3D(pout, centre);
  const double dx = double(pout.x) - pin.x, dy = double(pout.y) - pin.y, dz = double(pout.z) - pin.z;
  const double v = dx * dx + dy * dy + dz * dz;
  // w equals twice the dot product of the direction with pin - centre, so t solves v*t*t + w*t +
  // (l - r2) = 0. The larger root is the way out, and with pin inside, l <= r2 keeps the square
  // root real. With pin at the centre, pout 5 away and r2 = 4: v = 25, w = 0, t = 20 / 50 = 0.4, a
  // distance of 2.
  const double w = m - v - l;
  const double t = (std::sqrt(w * w - 4 * v * (l - r2)) - w) / (2 * v);
  return {float(pin.x + t * dx), float(pin.y + t * dy), float(pin.z + t * dz)};
}

// The line y = slope * x + intercept. When vertical is set the two numbers are mere fillers and
// must not be used.
struct Line2 {
  double slope, intercept;
  bool vertical;
};

Line2 lineThrough(double ax, double ay, double bx, double by)
{
  if (ax == bx)
    return {0, 0, true};
  const double slope = (by - ay) / (bx - ax);
  return {slope, ay - slope * ax, false};
}

} // namespace

int pscanLine2D(const Ppoint* p, const SoMFVec2f* polygon)
{
  if (!p || !polygon)
    return 0;
  // The raw count is returned; for a closed polygon the caller reads odd as inside.
  return crossingCount(p->x, p->y, polygon->getValues(0), polygon->getNum(), vec2X, vec2Y);
}

int pintersBBox2D(const Plimit* a, const Plimit* b)
{
  // Boxes that only touch count as meeting, since the comparisons are strict.
  if (a->xmax < b->xmin || a->xmin > b->xmax || a->ymax < b->ymin || a->ymin > b->ymax)
    return 0;
  return 1;
}

void protatePointsAroundPoint2D(const SbVec2f& centre, float cosAngle, float sinAngle, int n, SbVec3f* points)
{
  for (int i = 0; i < n; ++i) {
    // Both offsets are taken before either coordinate is written, as the new y needs the old x.
    // Cosine 0 and sine 1 turn (1,0) about the origin into (0,1); z stays as it is.
    const float dx = points[i][0] - centre[0], dy = points[i][1] - centre[1];
    points[i][0] = centre[0] + (cosAngle * dx - sinAngle * dy);
    points[i][1] = centre[1] + (cosAngle * dy + sinAngle * dx);
  }
}

void pintersPolygons2D(const Ppoint_list3* a, const Ppoint_list3* b, int* capacity, Ppoint_list3* points, int** segA,
                       int** segB)
{
  // The three arrays are grown with realloc, so they must be null with a capacity of 0, or come
  // from malloc with room for *capacity entries. Entry n of segA and segB tells which segments of
  // a and b meet in point n.
  points->num_points = 0;
  if (!a || !b || a->num_points < 2 || b->num_points < 2)
    return;
  int count = 0;
  for (int i = 0; i + 1 < a->num_points; ++i) {
    const Ppoint3& q0 = a->points[i];
    const Ppoint3& q1 = a->points[i + 1];
    // Segments of a are visited in order, so only the points from here on can need reordering.
    const int segmentStart = count;
    for (int k = 0; k + 1 < b->num_points; ++k) {
      const Ppoint3& p0 = b->points[k];
      const Ppoint3& p1 = b->points[k + 1];
      // Segments whose bounds are apart have no point in common; on collinear segments the
      // tests below would report a crossing however far apart they lie.
      if (areApart(q0, q1, p0, p1))
        continue;
      double mq0, mq1, mp0, mp1;
      if (!distancesToLine(p0, p1, q0, q1, mq0, mq1) || !meetsLine(mq0, mq1))
        continue;
      if (!distancesToLine(q0, q1, p0, p1, mp0, mp1) || !meetsLine(mp0, mp1))
        continue;
      // Starts as p1 so that a segment of b ending exactly on a gives its own end point, z
      // included, without rounding.
      Ppoint3 x = p1;
      if (mp1 != 0) {
        // Both signs differ here, so the divisor is not zero. Distances 1 and -3 give t = 0.25.
        const double t = mp0 / (mp0 - mp1);
        x.x = float(p0.x + t * (double(p1.x) - p0.x));
        x.y = float(p0.y + t * (double(p1.y) - p0.y));
        // The height comes from b's segment, not from a's. If x does not change along it, y must,
        // because a segment without length was refused above.
        if (p1.x != p0.x)
          x.z = float(p0.z + (double(p1.z) - p0.z) * (double(x.x) - p0.x) / (double(p1.x) - p0.x));
        else
          x.z = float(p0.z + (double(p1.z) - p0.z) * (double(x.y) - p0.y) / (double(p1.y) - p0.y));
      }
      // When memory runs out, the points found so far are kept and reported.
      if (count >= *capacity && !growIntersections(capacity, points, segA, segB)) {
        points->num_points = count;
        return;
      }
      // Keep the points of segment i ordered by distance from its first point; equal
      // distances keep the order found.
      const double d = squaredDistance2D(x, q0);
      // If the points found lie at squared distances 4 and 9 and a new one at 6, the 9 moves up
      // one place and the new point goes between them.
      int j = count;
      while (j > segmentStart && squaredDistance2D(points->points[j - 1], q0) > d) {
        points->points[j] = points->points[j - 1];
        (*segA)[j] = (*segA)[j - 1];
        (*segB)[j] = (*segB)[j - 1];
        --j;
      }
      points->points[j] = x;
      (*segA)[j] = i;
      (*segB)[j] = k;
      ++count;
    }
  }
  points->num_points = count;
}

void pdiffPolygons2D(const Ppoint_list3* line, const Ppoint_list3* polygon, Ppoint_list_list3* pieces)
{
  // Set first, so that a null line or a failed allocation leaves an empty result with nothing to
  // free.
  pieces->num_point_lists = 0;
  pieces->point_lists = nullptr;
  if (!line)
    return;
  // The intersection arrays are made by the first intersection found: most calls find none.
  int capacity = 0;
  Ppoint_list3 inters{0, nullptr};
  int* segLine = nullptr;
  int* segPolygon = nullptr;
  pintersPolygons2D(line, polygon, &capacity, &inters, &segLine, &segPolygon);

  const int f = inters.num_points;
  const int last = line->num_points - 1;
  const Ppoint3* I = inters.points;
  const int* s = segLine;
  int numPieces = 1;
  bool firstOutside = true;
  if (f > 0) {
    const Ppoint3& p0 = polygon->points[0];
    const Ppoint3& pn = polygon->points[polygon->num_points - 1];
    const bool closed = p0.x == pn.x && p0.y == pn.y;
    // An open polygon has no inside, so the line then counts as starting outside. The parity test
    // needs the repeated first point, which the closed test has just checked.
    firstOutside =
      !closed ||
      crossingCount(line->points[0].x, line->points[0].y, polygon->points, polygon->num_points, point3X, point3Y) % 2 ==
        0;
    // Must agree with the number of makePiece calls below, as it sizes the array. Three crossings
    // give 2 pieces from either start: outside, start to I[0] and I[1] to I[2]; inside, I[0] to
    // I[1] and I[2] to the end.
    numPieces = firstOutside ? f / 2 + 1 : (f - 1) / 2 + 1;
  }
  Ppoint_list3* lists = static_cast<Ppoint_list3*>(std::malloc(sizeof(Ppoint_list3) * numPieces));
  bool ok = lists != nullptr;
  int made = 0;
  if (ok && f == 0) {
    ok = makePiece(lists[made++], nullptr, line->points, 0, last, nullptr);
  } else if (ok && firstOutside) {
    // Crossing j lies between line points s[j] and s[j] + 1, so a piece ending at it takes points
    // up to s[j] and a piece starting from it begins at s[j] + 1.
    ok = makePiece(lists[made++], nullptr, line->points, 0, s[0], &I[0]);
    for (int j = 1; ok && 2 * j <= f - 1; ++j)
      ok = makePiece(lists[made++], &I[2 * j - 1], line->points, s[2 * j - 1] + 1, s[2 * j], &I[2 * j]);
    // An even number of crossings brings the line outside again, so the stretch after the last one
    // is kept too.
    if (ok && f % 2 == 0)
      ok = makePiece(lists[made++], &I[f - 1], line->points, s[f - 1] + 1, last, nullptr);
  } else if (ok) {
    // Starting inside, the stretch before I[0] is dropped and the pieces begin at the crossings
    // with even index.
    for (int j = 0; ok && 2 * j + 1 <= f - 1; ++j)
      ok = makePiece(lists[made++], &I[2 * j], line->points, s[2 * j] + 1, s[2 * j + 1], &I[2 * j + 1]);
    if (ok && f % 2 == 1)
      ok = makePiece(lists[made++], &I[f - 1], line->points, s[f - 1] + 1, last, nullptr);
  }
  std::free(inters.points);
  std::free(segLine);
  std::free(segPolygon);
  if (!ok) {
    // made already includes the piece that failed; its points are null, and free ignores that.
    for (int i = 0; i < made; ++i)
      std::free(lists[i].points);
    std::free(lists);
    return;
  }
  pieces->num_point_lists = made;
  pieces->point_lists = lists;
}

int pintersParaPolyline2D(const Ppoint* corners, const Ppoint3* polyline, int n)
{
  Plimit box{};
  pcomputePolygonBBox2D(corners, 4, &box);
  for (int i = 0; i + 1 < n; ++i) {
    const Ppoint3& s0 = polyline[i];
    const Ppoint3& s1 = polyline[i + 1];
    if (std::fmax(s0.x, s1.x) < box.xmin || std::fmin(s0.x, s1.x) > box.xmax || std::fmax(s0.y, s1.y) < box.ymin ||
        std::fmin(s0.y, s1.y) > box.ymax)
      continue;
    // The modulo adds the side from the last corner back to the first. Only the sides are tested,
    // so a polyline wholly within them gives 0.
    for (int j = 0; j < 4; ++j)
      if (sideAgainstSegment(corners[j], corners[(j + 1) % 4], s0, s1) != 0)
        return 1;
  }
  return 0;
}

// With no points the box is left as it was, so the caller has to give it a value beforehand.
// Otherwise it starts from the first point, which avoids a made-up starting range.
void pcomputePolygonBBox2D(const Ppoint_list3* list, Plimit* box)
{
  if (!list || list->num_points <= 0)
    return;
  const Ppoint3* p = list->points;
  *box = {p[0].x, p[0].x, p[0].y, p[0].y};
  for (int i = 1; i < list->num_points; ++i) {
    box->xmin = pminValue(p[i].x, box->xmin);
    box->xmax = pmaxValue(p[i].x, box->xmax);
    box->ymin = pminValue(p[i].y, box->ymin);
    box->ymax = pmaxValue(p[i].y, box->ymax);
  }
}

void pcomputePolygonBBox2D(const SoMFVec2f* points, Plimit* box)
{
  if (!points || points->getNum() <= 0)
    return;
  const SbVec2f* p = points->getValues(0);
  *box = {p[0][0], p[0][0], p[0][1], p[0][1]};
  for (int i = 1; i < points->getNum(); ++i) {
    box->xmin = pminValue(p[i][0], box->xmin);
    box->xmax = pmaxValue(p[i][0], box->xmax);
    box->ymin = pminValue(p[i][1], box->ymin);
    box->ymax = pmaxValue(p[i][1], box->ymax);
  }
}

void pcomputePolygonBBox2D(const Ppoint* points, int n, Plimit* box)
{
  if (!points || n <= 0)
    return;
  *box = {points[0].x, points[0].x, points[0].y, points[0].y};
  for (int i = 1; i < n; ++i) {
    box->xmin = pminValue(points[i].x, box->xmin);
    box->xmax = pmaxValue(points[i].x, box->xmax);
    box->ymin = pminValue(points[i].y, box->ymin);
    box->ymax = pmaxValue(points[i].y, box->ymax);
  }
}

SbVec2f pcomputeTriangleCentroid2D(const SbVec2f& a, const SbVec2f& b, const SbVec2f& c)
{
  const double ax = a[0], ay = a[1], bx = b[0], by = b[1], cx = c[0], cy = c[1];
  const Line2 fromA = lineThrough(ax, ay, (bx + cx) / 2, (by + cy) / 2);
  const Line2 fromB = lineThrough(bx, by, (ax + cx) / 2, (ay + cy) / 2);
  const Line2 fromC = lineThrough(cx, cy, (ax + bx) / 2, (ay + by) / 2);
  // At most one median of a triangle with area is vertical, so the one from c can stand in for it.
  const Line2& first = fromA.vertical ? fromC : fromA;
  const Line2& second = fromB.vertical ? fromC : fromB;
  // For (0,0), (3,0), (0,3) the medians are y = x and y = -0.5x + 1.5, so x = 1.5 / 1.5 = 1 and y
  // = 1. Equal slopes give a value that is not finite, which the test below catches.
  const double x = (second.intercept - first.intercept) / (first.slope - second.slope);
  const double y = first.slope * x + first.intercept;
  if (first.vertical || second.vertical || !std::isfinite(x) || !std::isfinite(y))
    // Only a flat triangle gets here; its medians do not meet in one point.
    return SbVec2f(float((ax + bx + cx) / 3), float((ay + by + cy) / 3));
  return SbVec2f(float(x), float(y));
}

void pcomputePolygonCentroid2D(const SbVec2f* points, int n, SbVec2f& centroid)
{
  centroid.setValue(0, 0);
  if (!points || n < 3)
    return;
  const SbVec2f& p0 = points[0];
  double sx = 0, sy = 0, total = 0;
  // Fans the polygon into triangles from its first point and weights their centroids by signed
  // area, so either winding and concave outlines work. The square (0,0), (2,0), (2,2), (0,2) gives
  // two areas of 2, sums of 4 and 4, and the centroid (1,1).
  for (int k = 1; k + 1 < n; ++k) {
    const double ux = double(points[k][0]) - p0[0], uy = double(points[k][1]) - p0[1];
    const double vx = double(points[k + 1][0]) - p0[0], vy = double(points[k + 1][1]) - p0[1];
    const double area = (vy * ux - vx * uy) / 2;
    // A flat triangle adds nothing; a repeated closing point makes one, so it does no harm.
    if (area == 0)
      continue;
    const SbVec2f c = pcomputeTriangleCentroid2D(p0, points[k], points[k + 1]);
    sx += c[0] * area;
    sy += c[1] * area;
    total += area;
  }
  // With a total area of zero the centroid stays at (0,0).
  if (total != 0)
    centroid.setValue(float(sx / total), float(sy / total));
}

// A comparison with NaN is false and gives b. The box functions pass the running bound as b, so a
// NaN coordinate after the first point is skipped.
float pminValue(float a, float b)
{
  return a < b ? a : b;
}

float pmaxValue(float a, float b)
{
  return a > b ? a : b;
}

int ppolylineIntersSphere3D(const Ppoint_list3* line, int a, const Ppoint3* centre, float r2, Ppoint3* before,
                            Ppoint3* after)
{
  const int n = line->num_points;
  // Point a and the two points after it must exist.
  if (a < 0 || a + 2 >= n)
    return 0;
  const Ppoint3* p = line->points;
  int i = a + 1;
  while (i < n && squaredDistance3D(p[i], *centre) <= r2)
    ++i;
  if (i == n)
    return 0;
  // If the first point tested is already outside, the centre serves as the inner end, which
  // expects it to lie between points a and a + 1. For points at x = 0 to 5, centre 2.5, a = 2 and
  // r2 = 4, the exits are at 4.5 and 0.5.
  const Ppoint3 forward = sphereExit(i == a + 1 ? *centre : p[i - 1], p[i], *centre, r2);
  int j = a;
  while (j >= 0 && squaredDistance3D(p[j], *centre) <= r2)
    --j;
  if (j < 0)
    return 0;
  // The outputs are written only once both exits are known, so a return of 0 leaves them
  // untouched.
  const Ppoint3 backward = sphereExit(j == a ? *centre : p[j + 1], p[j], *centre, r2);
  *after = forward;
  *before = backward;
  return 1;
}

void computeFaceNormalNPC(const SbVec3d& point, const SbVec3d& normal, const SbMatrixd& m1, const SbMatrixd& m2,
                          const SbMatrixd& projection, SbVec3d& result)
{
  const double nx = normal[0], ny = normal[1], nz = normal[2];
  SbVec3d t1, t2;
  // Builds two tangents at right angles to the normal, which must have unit length for t2 to be
  // so. Choosing by the size of nx keeps t1 well away from zero. t1 cross t2 points along the
  // normal, which fixes the sign of the result.
  if (nx > 0.5 || nx < -0.5) {
    t1.setValue(ny, -nx, 0);
    t2.setValue(nx * nz, nz * ny, nz * nz - 1);
  } else {
    t1.setValue(0, nz, -ny);
    t2.setValue(nx * nx - 1, nx * ny, nx * nz);
  }
  SbVec3d p, tmp;
  // Tangents are carried through the matrices instead of the normal, as a normal would need the
  // inverse transpose. tmp keeps source and target apart in each step.
  m1.multVecMatrix(point, tmp);
  m2.multVecMatrix(tmp, p);
  m1.multDirMatrix(t1, tmp);
  m2.multDirMatrix(tmp, t1);
  m1.multDirMatrix(t2, tmp);
  m2.multDirMatrix(tmp, t2);

  const SbMatrixd& M = projection;
  // Homogeneous images (row vectors times M): the point with its w, the tangents with theirs.
  auto image = [&M](const SbVec3d& v, double h, double& w) {
    w = v[0] * M[0][3] + v[1] * M[1][3] + v[2] * M[2][3] + h * M[3][3];
    return SbVec3d(v[0] * M[0][0] + v[1] * M[1][0] + v[2] * M[2][0] + h * M[3][0],
                   v[0] * M[0][1] + v[1] * M[1][1] + v[2] * M[2][1] + h * M[3][1],
                   v[0] * M[0][2] + v[1] * M[1][2] + v[2] * M[2][2] + h * M[3][2]);
  };
  double w, w1, w2;
  const SbVec3d P = image(p, 1, w);
  const SbVec3d T1 = image(t1, 0, w1);
  const SbVec3d T2 = image(t2, 0, w2);
  const SbVec3d a = T1.cross(T2), b = T1.cross(P), c = P.cross(T2);
  // After division by w, the tangents become w*T1 - w1*P and w*T2 - w2*P, up to a factor. This is
  // their cross product with one common factor w taken out, so the result is not of unit length.
  // Without perspective, w = 1 and w1 = w2 = 0 leave just T1 cross T2.
  result.setValue(w * a[0] - w2 * b[0] - w1 * c[0], w * a[1] - w2 * b[1] - w1 * c[1], w * a[2] - w2 * b[2] - w1 * c[2]);
}
