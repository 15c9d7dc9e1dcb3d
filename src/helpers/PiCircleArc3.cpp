/*
 * Describes a circular arc in space by centre, start, normal and an angle turning right-handed
 * about that normal, and samples it on demand. The setters raise m_changed, and getPoints rebuilds
 * the points at the next request by rotating within the plane spanned by the start direction and
 * its perpendicular. Setters that return int leave the previous arc untouched when they return 0.
 */
#include <Tessaro/helpers/PiCircleArc3.h>

#include <Inventor/SbVec3d.h>
#include <algorithm>
#include <cmath>

namespace {
const double c_twoPi = 6.283185307179586;
const double c_tiny = 1e-20;

SbVec3d toD(const SbVec3f& v)
{
  return SbVec3d(v[0], v[1], v[2]);
}
SbVec3f toF(const SbVec3d& v)
{
  return SbVec3f((float)v[0], (float)v[1], (float)v[2]);
}
double safeAcos(double d)
{
  return std::acos(std::max(-1.0, std::min(1.0, d)));
}
} // namespace

PiCircleArc3::PiCircleArc3() : m_center(0.0f, 0.0f, 0.0f), m_start(1.0f, 0.0f, 0.0f), m_normal(0.0f, 0.0f, 1.0f) {}

void PiCircleArc3::setValues(const SbVec3f& center, const SbVec3f& start, float angle, const SbVec3f& normal)
{
  m_center = center;
  m_start = start;
  m_angle = angle;
  m_normal = normal;
  m_changed = 1;
}

// Takes the shorter way round, below pi, because the normal is u x v. Equal or opposite directions
// define no plane and are refused. The end point supplies only a direction; the radius comes from
// start.
int PiCircleArc3::setValues(const SbVec3f& center, const SbVec3f& start, const SbVec3f& end)
{
  SbVec3d u = toD(start) - toD(center);
  SbVec3d v = toD(end) - toD(center);
  const double lu = u.length(), lv = v.length();
  if (!(lu > c_tiny) || !(lv > c_tiny))
    return 0;
  u /= lu;
  v /= lv;
  SbVec3d normal = u.cross(v);
  const double ln = normal.length();
  if (!(ln > c_tiny))
    return 0;
  m_center = center;
  m_start = start;
  m_normal = toF(normal / ln);
  m_angle = (float)safeAcos(u.dot(v));
  m_changed = 1;
  return 1;
}

int PiCircleArc3::setValues2(const SbVec3f& start, const SbVec3f& middle, const SbVec3f& end)
{
  SbVec3f center, normal;
  if (!computeCircleCenter(start, middle, end, center, normal))
    return 0;
  SbVec3d u = toD(start) - toD(center);
  SbVec3d v = toD(end) - toD(center);
  u.normalize();
  v.normalize();
  const double a = safeAcos(u.dot(v));
  m_center = center;
  m_start = start;
  m_normal = normal;
  // The normal follows the order start, middle, end, so a positive turn about it passes the middle
  // point. For (1,0,0), (0,1,0), (0,-1,0) the normal is +z and u x v points to -z, giving 2 pi -
  // pi/2 = 3 pi/2.
  m_angle = (float)(u.cross(v).dot(toD(normal)) > 0.0 ? a : c_twoPi - a);
  m_changed = 1;
  return 1;
}

// Returns 0 for collinear or coinciding points, with center set to p0 and normal left unwritten.
// Equal first and last points fail too, as the two chords then cancel in the cross product.
int PiCircleArc3::computeCircleCenter(const SbVec3f& p0, const SbVec3f& p1, const SbVec3f& p2, SbVec3f& center,
                                      SbVec3f& normal)
{
  const SbVec3d a = toD(p0), b = toD(p1), c = toD(p2);
  const SbVec3d d1 = b - a, d2 = c - b;
  const SbVec3d m1 = (a + b) * 0.5, m2 = (b + c) * 0.5;
  SbVec3d n = d1.cross(d2);
  const double ln = n.length();
  if (!(ln >= c_tiny)) {
    center = p0;
    return 0;
  }
  n /= ln;
  // Cramer's rule on d1·x = d1·m1, d2·x = d2·m2, n·x = n·m1.
  const double r[3] = {d1.dot(m1), d2.dot(m2), n.dot(m1)};
  const SbVec3d rows[3] = {d1, d2, n};
  auto det3 = [](const SbVec3d& x, const SbVec3d& y, const SbVec3d& z) { return x.dot(y.cross(z)); };
  const double det = det3(rows[0], rows[1], rows[2]);
  if (!(std::fabs(det) > 0.0)) {
    center = p0;
    return 0;
  }
  SbVec3d x;
  for (int col = 0; col < 3; col++) {
    // A fresh copy per column is needed, since Cramer's rule replaces just one column by the
    // right-hand side.
    SbVec3d m[3] = {rows[0], rows[1], rows[2]};
    for (int row = 0; row < 3; row++)
      m[row][col] = r[row];
    x[col] = det3(m[0], m[1], m[2]) / det;
  }
  center = toF(x);
  normal = toF(n);
  return 1;
}

const SbVec3f* PiCircleArc3::getPoints(int& count)
{
  if (m_changed) {
    m_changed = 0;
    const double step = computeAngleStep(m_angle);
    SbVec3d e1 = toD(m_start) - toD(m_center);
    const double r = e1.length();
    SbVec3d normal = toD(m_normal);
    bool degenerate = !(r > c_tiny);
    // The stored normal need be neither unit nor perpendicular: with e1 = (1,0,0), a normal
    // (1,0,1) is reduced to (0,0,1). One parallel to e1 leaves nothing and counts as degenerate.
    if (!degenerate) {
      e1 /= r;
      // Keep only the part of the normal perpendicular to the start direction.
      normal -= e1 * normal.dot(e1);
      const double ln = normal.length();
      degenerate = !(ln > c_tiny);
      if (!degenerate)
        normal /= ln;
    }
    if (degenerate) {
      // Replaces the count set by computeAngleStep, so the caller receives null and 0 until a
      // setter changes the arc.
      m_numPoints = 0;
    } else {
      const SbVec3d e2 = normal.cross(e1);
      const SbVec3d c = toD(m_center);
      const double cs = std::cos(step), sn = std::sin(step);
      double x = r, y = 0.0;
      const int n = m_numPoints;
      m_points[0] = m_start;
      for (int j = 1; j < n; j++) {
        const double rx = cs * x - sn * y;
        y = sn * x + cs * y;
        x = rx;
        m_points[j] = toF(c + e1 * x + e2 * y);
      }
      m_points[n] = m_center;
    }
  }
  count = m_numPoints;
  return m_numPoints > 0 ? m_points.data() : nullptr;
}
