#ifndef TESSARO_PICUBICSPLINE_H
#define TESSARO_PICUBICSPLINE_H

#include <Inventor/SbVec2f.h>
#include <Inventor/SbVec3f.h>
#include <vector>

/// Cubic spline through the points of a polyline, sampled N times per interval.
///
/// Each coordinate is splined separately against the point index (one unit of parameter per
/// interval). An open polyline gets a natural spline (zero second derivative at both ends); a
/// polyline whose first and last points are exactly equal gets a periodic spline that is smooth
/// across the closing point. The result is computed on the first getPoints() after setValues()
/// and kept until the next setValues().
///
/// Degenerate input gives the input back: a single point, or a closed polyline with fewer than
/// three distinct points. A count or a sampling below 1 gives no points.
///
/// A spline is used by one thread at a time; its elimination work array is per-thread scratch
/// shared by all splines of that thread (see PoTessaro.h).
class PiCubicSpline {
public:
  PiCubicSpline();
  ~PiCubicSpline();

  /// 2D input: n points, N output points per interval; output z is 0. The array is referenced,
  /// not copied, and must stay valid until the next getPoints().
  void setValues(int n, const SbVec2f* points, int numPerInterval);
  /// 3D input, otherwise as the 2D form.
  void setValues(int n, const SbVec3f* points, int numPerInterval);

  /// The spline points, (n - 1)·N + 1 of them: for each interval its first input point and
  /// N - 1 points inside it, then the last input point. Owned by the spline, valid until the
  /// next computation. Null with count 0 before any setValues() or for a count or N below 1.
  const SbVec3f* getPoints(int& count);

private:
  PiCubicSpline(const PiCubicSpline&) = delete;
  PiCubicSpline& operator=(const PiCubicSpline&) = delete;

  // One coordinate (input stride `stride` floats) into component `comp` of the output, with the
  // coefficients prepared in the work array w of rows of `size` floats.
  void computeNaturalSpline(const float* in, int stride, int comp, float* w, int size);
  void computePeriodicSpline(const float* in, int stride, int comp, float* w, int size);
  void prepareNatural(float* coef);
  void preparePeriodic(float* w, int size);
  void computeSpline2D();
  void computeSpline3D();
  void computeSpline(const float* in, int stride, int dims, bool closed);
  void copyInput(const float* in, int stride, int dims);
  void evaluate(const float* y, const float* d, int numIntervals, int comp);

  const SbVec2f* m_points2D;
  const SbVec3f* m_points3D;
  int m_numPoints;
  int m_numPerInterval;
  int m_is2D;
  int m_changed;
  std::vector<SbVec3f> m_output;
  int m_outputCount;
};

#endif
