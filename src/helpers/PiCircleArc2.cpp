/*
 * Describes a circular arc in the plane and samples it into points on demand. The setters reduce
 * their different inputs to centre, start, end and signed angle, positive being counterclockwise,
 * and raise m_changed. getPoints then rebuilds the array once and returns the cached one until the
 * next change. The setters that return int give 0 for degenerate input and leave the previous arc
 * in place.
 */
#include <Tessaro/helpers/PiCircleArc2.h>

#include <algorithm>
#include <cmath>

namespace {
const double c_twoPi = 6.283185307179586;
const double c_fullTurnLimit = 6.283185307;

// acos of a dot product of unit vectors that rounding may have pushed past +-1.
double safeAcos(double d)
{
  return std::acos(std::max(-1.0, std::min(1.0, d)));
}

SbVec2f rotateAbout(const SbVec2f& center, const SbVec2f& p, double angle)
{
  const double c = std::cos(angle), s = std::sin(angle);
  const double dx = (double)p[0] - center[0], dy = (double)p[1] - center[1];
  return SbVec2f((float)(center[0] + c * dx - s * dy), (float)(center[1] + s * dx + c * dy));
}

// Signed angle from the unit vector u to the unit vector w, in [-pi, pi].
double signedAngle(double ux, double uy, double wx, double wy)
{
  const double a = safeAcos(ux * wx + uy * wy);
  return ux * wy - uy * wx < 0.0 ? -a : a;
}
} // namespace

PiCircleArc2::PiCircleArc2() : m_center(0.0f, 0.0f), m_start(1.0f, 0.0f), m_end(1.0f, 0.0f) {}

void PiCircleArc2::setValues(const SbVec2f& center, float radius, float startAngle, float endAngle)
{
  m_center = center;
  m_start.setValue(center[0] + radius * std::cos(startAngle), center[1] + radius * std::sin(startAngle));
  m_angle = endAngle - startAngle;
  // The angle is a float, and 2 pi rounded to float is 6.2831855, just above the limit, so a plain
  // full circle also lands here. Copying m_start makes the circle close exactly, which a
  // recomputed sine and cosine might not.
  if ((double)m_angle < -c_fullTurnLimit || (double)m_angle > c_fullTurnLimit) {
    m_angle = m_angle < 0.0f ? -(float)c_twoPi : (float)c_twoPi;
    m_end = m_start;
  } else {
    m_end.setValue(center[0] + radius * std::cos(endAngle), center[1] + radius * std::sin(endAngle));
  }
  m_changed = 1;
}

void PiCircleArc2::setValues(const SbVec2f& center, const SbVec2f& start, float angle)
{
  m_center = center;
  m_start = start;
  m_angle = angle;
  m_end = rotateAbout(center, start, angle);
  m_changed = 1;
}

// Only the direction of the third point matters; the radius comes from start. The turn is
// counterclockwise: around the origin, start (1,0) and direction (0,-3) give a = pi/2 with a
// negative cross product, hence 3 pi/2 and an end at (0,-1). Equal directions give a full circle.
int PiCircleArc2::setValues(const SbVec2f& center, const SbVec2f& start, const SbVec2f& direction)
{
  const double ux = (double)start[0] - center[0], uy = (double)start[1] - center[1];
  const double vx = (double)direction[0] - center[0], vy = (double)direction[1] - center[1];
  const double lu = std::sqrt(ux * ux + uy * uy), lv = std::sqrt(vx * vx + vy * vy);
  if (!(lu > 0.0) || !(lv > 0.0))
    return 0;
  const double a = safeAcos((ux * vx + uy * vy) / (lu * lv));
  const double angle = (ux * vy - uy * vx) > 0.0 ? a : c_twoPi - a;
  m_center = center;
  m_start = start;
  m_angle = (float)angle;
  m_end = rotateAbout(center, start, angle);
  m_changed = 1;
  return 1;
}

int PiCircleArc2::setValues2(const SbVec2f& start, const SbVec2f& middle, const SbVec2f& end)
{
  // No single circle is fixed by two distinct points, so middle is taken as diametrically opposite
  // to start.
  if (start == end && start != middle) {
    m_center = (start + middle) * 0.5f;
    m_start = start;
    m_end = end;
    m_angle = (float)c_twoPi;
    m_changed = 1;
    return 1;
  }
  // Centre: intersection of the perpendicular bisectors of start-middle and middle-end.
  const double ax = (double)middle[0] - start[0], ay = (double)middle[1] - start[1];
  const double bx = (double)end[0] - middle[0], by = (double)end[1] - middle[1];
  // Cross product of the two chords; near zero the points are collinear or coincide and no centre
  // exists.
  const double m = ax * by - ay * bx;
  if (!(std::fabs(m) > 1e-20))
    return 0;
  const double o = ax * (start[0] + (double)middle[0]) * 0.5 + ay * (start[1] + (double)middle[1]) * 0.5;
  const double g = bx * (middle[0] + (double)end[0]) * 0.5 + by * (middle[1] + (double)end[1]) * 0.5;
  const double cx = (o * by - ay * g) / m, cy = (ax * g - o * bx) / m;

  auto unit = [&](const SbVec2f& p, double& x, double& y) {
    x = p[0] - cx;
    y = p[1] - cy;
    const double l = std::sqrt(x * x + y * y);
    x /= l;
    y /= l;
  };
  double ux, uy, wx, wy, qx, qy;
  unit(start, ux, uy);
  unit(end, wx, wy);
  unit(middle, qx, qy);
  // With start (1,0), middle (-1,0) and end (0,1), angle is pi/2 but qAngle is pi, beyond it, so
  // the arc becomes pi/2 - 2 pi = -3 pi/2 and runs clockwise through the middle.
  double angle = signedAngle(ux, uy, wx, wy);
  const double qAngle = signedAngle(ux, uy, qx, qy);
  // Go the way round that passes through the middle point.
  if (angle < 0.0 && !(qAngle >= angle && qAngle <= 0.0))
    angle += c_twoPi;
  else if (angle >= 0.0 && (qAngle > angle || qAngle < 0.0))
    angle -= c_twoPi;

  m_center.setValue((float)cx, (float)cy);
  m_start = start;
  m_end = end;
  m_angle = (float)angle;
  m_changed = 1;
  return 1;
}

const SbVec3f* PiCircleArc2::getPoints(int& count)
{
  if (m_changed) {
    m_changed = 0;
    // Must run before m_numPoints is read and m_points written, since it sets the count and makes
    // room for n + 1 entries.
    const double step = computeAngleStep(m_angle);
    const int n = m_numPoints;
    const double c = std::cos(step), s = std::sin(step);
    double x = (double)m_start[0] - m_center[0], y = (double)m_start[1] - m_center[1];
    for (int i = 0; i < n - 1; i++) {
      if (i > 0) {
        const double rx = c * x - s * y;
        y = s * x + c * y;
        x = rx;
      }
      m_points[i].setValue((float)(x + m_center[0]), (float)(y + m_center[1]), 0.0f);
    }
    // The end is stored as given instead of rotated to, so rounding gathered over the steps cannot
    // leave a gap. The centre follows outside the returned count.
    m_points[n - 1].setValue(m_end[0], m_end[1], 0.0f);
    m_points[n].setValue(m_center[0], m_center[1], 0.0f);
  }
  count = m_numPoints;
  return m_points.data();
}
