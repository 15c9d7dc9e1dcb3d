/*
 * Samples an axis-aligned ellipse into a closed loop at constant z; setValues stores parameters
 * and marks them changed, and the next getPoints recomputes the loop.
 */
#include <Tessaro/helpers/PiEllipse2.h>

#include <cmath>

PiEllipse2::PiEllipse2() : m_center(0.0f, 0.0f, 0.0f), m_xRadius(1.0f), m_yRadius(1.0f) {}

void PiEllipse2::setValues(const SbVec2f& center, float xRadius, float yRadius)
{
  setValues(SbVec3f(center[0], center[1], 0.0f), xRadius, yRadius);
}

void PiEllipse2::setValues(const SbVec3f& center, float xRadius, float yRadius)
{
  m_center = center;
  m_xRadius = xRadius;
  m_yRadius = yRadius;
  m_changed = 1;
}

const SbVec3f* PiEllipse2::getPoints(int& count)
{
  if (m_changed) {
    m_changed = 0;
    const float step = computeAngleStep(6.2831855f);
    const int n = m_numPoints;
    float angle = 0.0f;
    // With n = 5, slots 0 to 3 get angles 0 to 3 steps and slot 4 repeats slot 0.
    for (int i = 0; i < n - 1; i++) {
      m_points[i].setValue(m_center[0] + m_xRadius * std::cos(angle), m_center[1] + m_yRadius * std::sin(angle),
                           m_center[2]);
      angle += step;
    }
    // The closing point is the first one exactly, not the accumulated angle.
    m_points[n - 1] = m_points[0];
  }
  count = m_numPoints;
  return m_points.data();
}
