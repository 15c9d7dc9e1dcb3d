/*
 * Holds the sampling step and point buffer that the arcs share, and divides an arc's angle into
 * equal steps.
 */
#include <Tessaro/helpers/PiCircularPolygon.h>

#include <cmath>

const float PiCircularPolygon::MIN_ANGLE_STEP = 0.008726646f;
// Just under a third of a turn, so a full circle still gets three steps, or four points with the
// closing one.
const float PiCircularPolygon::MAX_ANGLE_STEP = 2.094393f;

namespace {
const float c_fullTurn = 6.283185307f;
} // namespace

PiCircularPolygon::PiCircularPolygon() : m_angleStep(0.03490658f), m_numPoints(0), m_changed(1) {}

PiCircularPolygon::~PiCircularPolygon() = default;

void PiCircularPolygon::setAngleStep(float step)
{
  if (step > MAX_ANGLE_STEP)
    step = MAX_ANGLE_STEP;
  // Written so that NaN also falls back to the minimum.
  if (!(step > MIN_ANGLE_STEP))
    step = MIN_ANGLE_STEP;
  m_angleStep = step;
  m_changed = 1;
}

float PiCircularPolygon::computeAngleStep(float angle)
{
  if (!(angle >= -c_fullTurn))
    angle = angle > 0.0f ? c_fullTurn : -c_fullTurn;
  if (angle > c_fullTurn)
    angle = c_fullTurn;
  // The step takes the sign of the angle, making the quotient positive. Truncation can widen the
  // step: angle 1.0 with step 0.3 gives n = 4 and returns 0.333. n is at least 2, so n - 1 never
  // divides by zero.
  const float s = angle < 0.0f ? -m_angleStep : m_angleStep;
  int n;
  if (std::fabs(s) > std::fabs(angle))
    n = 2;
  else
    n = (int)(angle / s + 1.0f);
  m_numPoints = n;
  if ((int)m_points.size() < n + 1)
    m_points.resize(n + 1);
  return angle / (float)(n - 1);
}
