/*
 * Collects the points of a path with their values, speeds and times in four arrays that grow
 * separately but share the index m_lastPoint. newPoint() only advances that index, so it has to
 * come before the save calls that fill the slot. A save made earlier finds index -1 and stores
 * nothing, as does one whose array cannot grow.
 */
#include <Tessaro/meshalgo/PiStreamPath.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {
const int c_firstCapacity = 50;
}

PiStreamPath::PiStreamPath()
  : m_pointsCapacity(0), m_valuesCapacity(0), m_speedsCapacity(0), m_timesCapacity(0), m_points(nullptr),
    m_values(nullptr), m_speeds(nullptr), m_times(nullptr), m_endsAtSkin(0), m_lastPoint(-1)
{
}

PiStreamPath::~PiStreamPath()
{
  delete[] m_points;
  delete[] m_values;
  delete[] m_speeds;
  delete[] m_times;
}

template <typename T>
bool PiStreamPath::reserve(T*& array, int& capacity, int index)
{
  if (index < 0)
    return false;
  if (index < capacity)
    return true;
  // Grown while the index lies at or beyond the end (not only when it equals it), so that a
  // store that skipped points never writes past the array.
  int newCapacity = capacity > 0 ? capacity : c_firstCapacity;
  // With capacity 50, index 120 doubles to 100, then 200; the limit stops the doubling before int
  // overflows.
  while (newCapacity <= index) {
    if (newCapacity > (1 << 29))
      return false;
    newCapacity *= 2;
  }
  T* grown = new (std::nothrow) T[newCapacity];
  if (!grown)
    return false;
  // Zeroed so that slots skipped by a save read as 0.
  std::memset(static_cast<void*>(grown), 0, sizeof(T) * newCapacity);
  if (array)
    std::memcpy(static_cast<void*>(grown), array, sizeof(T) * capacity);
  delete[] array;
  array = grown;
  capacity = newCapacity;
  return true;
}

void PiStreamPath::newPoint()
{
  ++m_lastPoint;
}

void PiStreamPath::savePoint(SbVec3f& p)
{
  if (!reserve(m_points, m_pointsCapacity, m_lastPoint))
    return;
  m_points[m_lastPoint][0] = p[0];
  m_points[m_lastPoint][1] = p[1];
  m_points[m_lastPoint][2] = p[2];
}

void PiStreamPath::saveValue(float v)
{
  if (reserve(m_values, m_valuesCapacity, m_lastPoint))
    m_values[m_lastPoint] = v;
}

void PiStreamPath::saveSpeed(SbVec3f& s)
{
  if (!reserve(m_speeds, m_speedsCapacity, m_lastPoint))
    return;
  m_speeds[m_lastPoint][0] = s[0];
  m_speeds[m_lastPoint][1] = s[1];
  m_speeds[m_lastPoint][2] = s[2];
}

void PiStreamPath::saveTime(float t)
{
  if (reserve(m_times, m_timesCapacity, m_lastPoint))
    m_times[m_lastPoint] = t;
}

void PiStreamPath::clear()
{
  // The arrays keep their capacity and old contents for the next path; m_endsAtSkin is not reset
  // either.
  m_lastPoint = -1;
}

void PiStreamPath::endsAtSkin(int flag)
{
  m_endsAtSkin = flag;
}
