#ifndef TESSARO_CELLLOCATION_H
#define TESSARO_CELLLOCATION_H

// Internal: helpers of the point location in 3D meshes.

#include <Tessaro/mesh/PbCell.h>
#include <Inventor/SbVec3f.h>
#include <algorithm>
#include <cfloat>
#include <cmath>

namespace tessaro_location {

// How far, in units of a cell's largest box side, a point accepted by locatePoint with this
// tolerance can lie outside the box of the cell's nodes. Local coordinates in
// [-t, 1 + t] put a trilinear point at most ((1 + 2t)^3 - 1)/2 sides outside (a tetrahedron's at
// most 3t); one percent more covers the rounding and the Newton cells' convergence. NaN stays
// NaN, so that no box holds anything, as no cell accepts a point with that tolerance.
inline float boxWidening(float tolerance)
{
  const float t = tolerance > 0.0f ? tolerance : (tolerance <= 0.0f ? 0.0f : tolerance);
  const float grown = (1.0f + 2.0f * t) * (1.0f + 2.0f * t) * (1.0f + 2.0f * t);
  return 0.5f * (grown - 1.0f) + 0.01f;
}

// Whether the cell box (low corner, high corner) widened as above can hold the point.
inline bool mayHold(const float* box, const SbVec3f& point, float widening)
{
  const float side = std::max(std::max(box[3] - box[0], box[4] - box[1]), box[5] - box[2]);
  for (int axis = 0; axis < 3; ++axis) {
    const float scale = std::max(std::fabs(box[axis]), std::fabs(box[3 + axis]));
    const float margin = widening * side + 4.0f * FLT_EPSILON * scale;
    if (!(point[axis] >= box[axis] - margin && point[axis] <= box[3 + axis] + margin))
      return false;
  }
  return true;
}

// Signed distances of the point to the four face planes of a tetrahedron cell, positive inside,
// in double. Each face is computed from its nodes taken in increasing global index, so the two
// cells sharing a face get the same distance with opposite signs: no point between them is
// refused by both. Returns the largest distance outside (0 inside) and sets `allowed` to the
// rounding of that computation.
inline double tetrahedronOutside(const PbCell& cell, const SbVec3f& point, double& allowed)
{
  double p[4][3];
  double scale = 0.0;
  for (int i = 0; i < 4; ++i)
    for (int a = 0; a < 3; ++a) {
      p[i][a] = cell.getNodeCoord(i)[a];
      scale = std::max(scale, std::fabs(p[i][a]));
    }
  const double q[3] = {point[0], point[1], point[2]};
  for (int a = 0; a < 3; ++a)
    scale = std::max(scale, std::fabs(q[a]));
  allowed = 64.0 * DBL_EPSILON * scale;

  double outside = 0.0;
  for (int opposite = 0; opposite < 4; ++opposite) {
    int f[3], k = 0;
    for (int i = 0; i < 4; ++i)
      if (i != opposite)
        f[k++] = i;
    std::sort(f, f + 3, [&cell](int x, int y) { return cell.getNodeIndex(x) < cell.getNodeIndex(y); });
    const double* a = p[f[0]];
    const double u[3] = {p[f[1]][0] - a[0], p[f[1]][1] - a[1], p[f[1]][2] - a[2]};
    const double v[3] = {p[f[2]][0] - a[0], p[f[2]][1] - a[1], p[f[2]][2] - a[2]};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 0.0))
      return HUGE_VAL;
    const double* o = p[opposite];
    const double side = n[0] * (o[0] - a[0]) + n[1] * (o[1] - a[1]) + n[2] * (o[2] - a[2]);
    const double d = (n[0] * (q[0] - a[0]) + n[1] * (q[1] - a[1]) + n[2] * (q[2] - a[2])) / length;
    const double inward = side > 0.0 ? d : -d;
    outside = std::max(outside, -inward);
  }
  return outside;
}

// How far the point lies outside the cell (0 inside, HUGE_VAL when the cell cannot tell), and in
// `allowed` how far counts as rounding. Tetrahedra measure in double; the other cells from their
// local coordinates, beyond [-tolerance, 1 + tolerance], times their longest edge, allowing a few
// float roundings of the coordinates.
inline double outsideDistance(const PbCell& cell, const SbVec3f& point, float tolerance, double& allowed)
{
  if (cell.getNumNodes() == 4)
    return tetrahedronOutside(cell, point, allowed);
  // With a wide tolerance the cell answers 1 exactly when its local coordinates are settled
  // (the Newton cells answer 0 for a singular or unconverged search, whatever the tolerance).
  SbVec3f pcoord;
  if (!cell.locatePoint(point, tolerance + 1.0f, pcoord))
    return HUGE_VAL;
  const float r = pcoord[0], s = pcoord[1], t = pcoord[2];
  float beyond = 0.0f;
  const auto bound = [&beyond, tolerance](float v) {
    beyond = std::max(beyond, std::max(-tolerance - v, v - 1.0f - tolerance));
  };
  bound(r);
  bound(s);
  bound(t);
  if (cell.getNumNodes() == 6)
    bound(1.0f - r - s);
  if (!std::isfinite(beyond))
    return HUGE_VAL;
  double scale = std::max(std::fabs(point[0]), std::max(std::fabs(point[1]), std::fabs(point[2])));
  for (int i = 0; i < cell.getNumNodes(); ++i)
    for (int a = 0; a < 3; ++a)
      scale = std::max(scale, double(std::fabs(cell.getNodeCoord(i)[a])));
  allowed = 8.0 * FLT_EPSILON * scale;
  return double(beyond) * cell.getLongestEdgeLength();
}

} // namespace tessaro_location

#endif
