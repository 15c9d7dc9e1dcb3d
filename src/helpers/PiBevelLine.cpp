/*
 * Rounds the corners of a closed polygon by replacing those that qualify with points on an arc
 * tangent to both edges. The bevel overloads supply null for arrays the caller does not pass and
 * end in bevelWorker, which derives one radius for the whole polygon from the settings and edge
 * lengths, walks the corners and gathers the result in a Collector. Points and values are
 * replaced: the old arrays go through delete[], so they must come from new[], and the caller owns
 * the new ones. Flags are consumed and set to null. Null points or fewer than three leave
 * everything untouched.
 */
#include <Tessaro/helpers/PiBevelLine.h>

#include <cmath>
#include <vector>

namespace {
// A corner whose edges continue each other within this (1 + cos of the angle between the edge
// directions) has its arc centre practically at infinity: it stays sharp.
const double c_straightTolerance = 1e-6;

struct Vec3d {
  double x, y, z;
};
Vec3d operator+(Vec3d a, Vec3d b)
{
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3d operator-(Vec3d a, Vec3d b)
{
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3d operator*(double s, Vec3d a)
{
  return {s * a.x, s * a.y, s * a.z};
}
double dot(Vec3d a, Vec3d b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
double length(Vec3d a)
{
  return std::sqrt(dot(a, a));
}

Vec3d toD(const SbVec2f& p)
{
  return {p[0], p[1], 0.0};
}
Vec3d toD(const SbVec3f& p)
{
  return {p[0], p[1], p[2]};
}
void fromD(Vec3d p, SbVec2f& out)
{
  out.setValue((float)p.x, (float)p.y);
}
void fromD(Vec3d p, SbVec3f& out)
{
  out.setValue((float)p.x, (float)p.y, (float)p.z);
}

// Output collector: drops a point equal to the one appended last, together with its value.
template <class Vec>
struct Collector {
  std::vector<Vec> points;
  std::vector<SbVec3f> values;
  bool withValues;

  void append(const Vec& p, Vec3d value)
  {
    // The comparison follows the rounding to float, so arcs meeting in the middle of an edge can
    // share one point. Returning before either push keeps points and values equally long.
    if (!points.empty() && points.back() == p)
      return;
    points.push_back(p);
    if (withValues)
      values.push_back(SbVec3f((float)value.x, (float)value.y, (float)value.z));
  }
  void append(Vec3d p, Vec3d value)
  {
    Vec q;
    fromD(p, q);
    append(q, value);
  }
};

template <class T>
T* newArray(const std::vector<T>& v)
{
  T* out = new T[v.size()];
  for (size_t i = 0; i < v.size(); i++)
    out[i] = v[i];
  return out;
}
} // namespace

PiBevelLine::PiBevelLine() : m_absoluteRadius(0.0f), m_relativeRadius(0.1f), m_complexity(5), m_bevelAngle(0.5f) {}

PiBevelLine::~PiBevelLine() = default;

void PiBevelLine::setAbsoluteRadius(float radius)
{
  // A negative relative radius selects absolute mode, so the mode changes even when a negative
  // argument leaves the stored absolute radius as it was.
  m_relativeRadius = -1.0f;
  if (radius >= 0.0f)
    m_absoluteRadius = radius;
}

void PiBevelLine::setRelativeRadius(float radius)
{
  m_relativeRadius = radius;
}

float PiBevelLine::getRadius() const
{
  return isAbsoluteRadius() ? m_absoluteRadius : m_relativeRadius;
}

int PiBevelLine::isAbsoluteRadius() const
{
  // The range doubles as the mode switch: setRelativeRadius(1.5f) brings the stored absolute
  // radius into force.
  return m_relativeRadius < 0.0f || m_relativeRadius > 1.0f;
}

void PiBevelLine::setBevelAngle(float angle)
{
  m_bevelAngle = angle;
}
float PiBevelLine::getBevelAngle() const
{
  return m_bevelAngle;
}

void PiBevelLine::setComplexity(unsigned int complexity)
{
  m_complexity = complexity > MAX_COMPLEXITY ? MAX_COMPLEXITY : complexity;
}

unsigned int PiBevelLine::getComplexity() const
{
  return m_complexity;
}

void PiBevelLine::bevel(unsigned int& n, SbVec2f*& points)
{
  SbVec3f* values = nullptr;
  char* flags = nullptr;
  bevel(n, points, values, flags);
}

void PiBevelLine::bevel(unsigned int& n, SbVec3f*& points)
{
  SbVec3f* values = nullptr;
  char* flags = nullptr;
  bevel(n, points, values, flags);
}

void PiBevelLine::bevel(unsigned int& n, SbVec2f*& points, SbVec3f*& values)
{
  char* flags = nullptr;
  bevel(n, points, values, flags);
}

void PiBevelLine::bevel(unsigned int& n, SbVec3f*& points, SbVec3f*& values)
{
  char* flags = nullptr;
  bevel(n, points, values, flags);
}

void PiBevelLine::bevel(unsigned int& n, SbVec2f*& points, char*& flags)
{
  SbVec3f* values = nullptr;
  bevel(n, points, values, flags);
}

void PiBevelLine::bevel(unsigned int& n, SbVec3f*& points, char*& flags)
{
  SbVec3f* values = nullptr;
  bevel(n, points, values, flags);
}

void PiBevelLine::bevel(unsigned int& n, SbVec2f*& points, SbVec3f*& values, char*& flags)
{
  bevelWorker(n, points, values, flags, false);
}

void PiBevelLine::bevel(unsigned int& n, SbVec3f*& points, SbVec3f*& values, char*& flags)
{
  bevelWorker(n, points, values, flags, true);
}

template <class Vec>
void PiBevelLine::bevelWorker(unsigned int& n, Vec*& points, SbVec3f*& values, char*& flags, bool is3D)
{
  if (n < 3 || !points)
    return;
  const unsigned int k = m_complexity;

  // Radius from the edge lengths, closing edge included.
  float minLength = 0.0f, maxLength = 0.0f;
  for (unsigned int i = 0; i < n; i++) {
    const float len = (points[(i + 1) % n] - points[i]).length();
    if (i == 0 || len < minLength)
      minLength = len;
    if (i == 0 || len > maxLength)
      maxLength = len;
  }
  // A relative radius is a fraction of half the longest edge: 0.1 with a longest edge of 10 gives
  // 0.5. The cap at half the shortest edge keeps the arcs at its two ends from overlapping, and a
  // zero radius becomes 1/40 of that edge. An edge of length zero forces r to 0, which leaves
  // every corner sharp.
  float r = isAbsoluteRadius() ? m_absoluteRadius : maxLength * 0.5f * m_relativeRadius;
  if (minLength * 0.5f < r)
    r = minLength * 0.5f;
  else if (r == 0.0f)
    r = minLength * 0.025f;
  if (!std::isfinite(r))
    r = 0.0f;
  m_absoluteRadius = r;

  Collector<Vec> out;
  out.withValues = values != nullptr;
  out.points.reserve((size_t)n * (k + 2));
  if (values)
    out.values.reserve((size_t)n * (k + 2));

  const double cosLimit = std::cos((double)m_bevelAngle);
  const Vec3d none = {0.0, 0.0, 0.0};
  for (unsigned int visit = 0; visit < n; visit++) {
    // The walk starts at the last corner, so the output begins with its arc, followed by corners 0
    // to n - 2.
    const unsigned int ci = visit == 0 ? n - 1 : visit - 1;
    const unsigned int ai = (ci + n - 1) % n;
    const unsigned int bi = (ci + 1) % n;
    const unsigned char flag = flags ? (unsigned char)flags[visit] : 0;
    const Vec3d C = toD(points[ci]);
    const Vec3d u = toD(points[ai]) - C;
    const Vec3d v = toD(points[bi]) - C;
    const double lu = length(u), lv = length(v);
    // True when the angle between the two edges leaving the corner is at least m_bevelAngle. A
    // right angle gives dot 0, which is below cos(0.5) = 0.88 times the lengths, so it is rounded,
    // while a narrow spike stays sharp.
    const bool angleRule = dot(u, v) <= lu * lv * cosLimit;

    // In 3D bit 0x80 keeps the corner sharp, flag 0 leaves it to the angle, and other flags round
    // it at any angle. In 2D bit 0x80 counts only without bit 0x01, and the angle decides
    // otherwise.
    bool sharp;
    if (is3D)
      sharp = (flag & 0x80) ? true : (flag == 0 ? !angleRule : false);
    else
      sharp = ((flag & 0x80) && !(flag & 0x01)) ? true : !angleRule;
    // The zero-length tests must precede the division by lu * lv.
    if (!sharp && (r <= 0.0f || lu == 0.0 || lv == 0.0 || 1.0 + dot(u, v) / (lu * lv) < c_straightTolerance))
      sharp = true;

    const Vec3d valueC = values ? toD(values[ci]) : none;
    if (sharp) {
      out.append(points[ci], valueC);
      continue;
    }

    Vec3d valueT1 = none, valueT2 = none;
    if (values) {
      valueT1 = (1.0 / lu) * ((double)r * toD(values[ai]) + (lu - r) * valueC);
      valueT2 = (1.0 / lv) * ((double)r * toD(values[bi]) + (lv - r) * valueC);
    }
    // r is the length cut from each edge, not the arc's radius; rho equals r only at a right
    // angle. With r = 1 there, w = (1,0) and M - C = (0.5,0.5), so e = 2, O = C + (1,1) and rho =
    // 1.
    const Vec3d T1 = C + ((double)r / lu) * u;
    const Vec3d T2 = C + ((double)r / lv) * v;
    const Vec3d M = 0.5 * (T1 + T2);
    const Vec3d w = T1 - C;
    // Centre of the circle tangent to both edges at T1 and T2, on the bisector through M.
    const double e = std::fabs(dot(w, w) / dot(w, M - C));
    const Vec3d O = C + e * (M - C);
    const double rho = length(T1 - O);

    out.append(T1, valueT1);
    for (unsigned int i = 1; i <= k; i++) {
      const double t = (double)i / (double)(k + 1);
      const Vec3d Q = T1 + t * (T2 - T1);
      const Vec3d dq = Q - O;
      const double lq = length(dq);
      // Points spaced evenly on the chord are pushed out from O onto the circle, while the value
      // is interpolated linearly along the chord. Complexity 0 skips this loop and leaves a
      // straight cut from T1 to T2.
      out.append(lq > 0.0 ? O + (rho / lq) * dq : Q, valueT1 + t * (valueT2 - valueT1));
    }
    out.append(T2, valueT2);
  }

  // The collector compares neighbours only, so the closing point has to be checked against the
  // first one here.
  if (out.points.size() > 1 && out.points.back() == out.points.front()) {
    out.points.pop_back();
    if (values)
      out.values.pop_back();
  }

  delete[] points;
  points = newArray(out.points);
  if (values) {
    delete[] values;
    values = newArray(out.values);
  }
  delete[] flags;
  flags = nullptr;
  n = (unsigned int)out.points.size();
}
