#ifndef TESSARO_PISTREAMPATH_H
#define TESSARO_PISTREAMPATH_H

#include <Inventor/SbVec3f.h>

/// Record of one traced streamline: per point its position, data value and, for animated
/// particles, its velocity and time.
///
/// Calling order per point: `newPoint`, then the stores, which write at the current point. The
/// arrays are allocated at their first store with 50 entries and doubled as needed; an array
/// that was never written stays null. `clear` empties the path but keeps the arrays, so the same
/// object records the next line without allocating. A store that skipped points (a speed saved
/// for later points only) grows its array as far as needed; the skipped entries are not set.
/// Each path has a cache line of its own: paths side by side are traced on different threads.
class alignas(64) PiStreamPath {
public:
  PiStreamPath();
  ~PiStreamPath();
  PiStreamPath(const PiStreamPath&) = delete;
  PiStreamPath& operator=(const PiStreamPath&) = delete;

  /// Starts the next point.
  void newPoint();
  void savePoint(SbVec3f& p);
  void saveValue(float v);
  void saveSpeed(SbVec3f& s);
  void saveTime(float t);

  /// No points any more; the arrays stay for reuse.
  void clear();
  /// Records whether the line stopped because it left the mesh.
  void endsAtSkin(int flag);

  int getNumPoints() const { return m_lastPoint + 1; }
  /// The arrays themselves, valid until the next store or `clear`; null when never written.
  const float (*getPoints() const)[3] { return m_points; }
  const float* getValues() const { return m_values; }
  const float (*getSpeeds() const)[3] { return m_speeds; }
  const float* getTimes() const { return m_times; }

private:
  /// Grows an array so that it holds entry `index`; new entries are zero.
  template <typename T>
  static bool reserve(T*& array, int& capacity, int index);

  int m_pointsCapacity;
  int m_valuesCapacity;
  int m_speedsCapacity;
  int m_timesCapacity;
  float (*m_points)[3];
  float* m_values;
  float (*m_speeds)[3];
  float* m_times;
  int m_endsAtSkin;
  int m_lastPoint;
};

#endif
