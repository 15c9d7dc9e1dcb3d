#ifndef TESSARO_CELLMATH_H
#define TESSARO_CELLMATH_H

// Internal: small geometry and reference shapes shared by the cell classes.

#include <Tessaro/mesh/PiMatrix3.h>
#include <Inventor/SbVec3f.h>
#include <algorithm>
#include <cfloat>
#include <cmath>

namespace tessaro::cellmath {

// A local coordinate within [-tolerance, 1 + tolerance], bounds included; NaN is outside.
inline bool inBounds(float v, float tolerance)
{
  return v >= -tolerance && v <= 1.0f + tolerance;
}

// A point whose three local coordinates are each within [-tolerance, 1 + tolerance].
inline bool inUnitCube(const SbVec3f& pcoord, float tolerance)
{
  return inBounds(pcoord[0], tolerance) && inBounds(pcoord[1], tolerance) && inBounds(pcoord[2], tolerance);
}

// The unit square, nodes 0 (0,0) 1 (1,0) 2 (1,1) 3 (0,1): the reference shape of the
// quadrangle and the pixel, one facet made of all four nodes.
const float c_squareReference[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const int c_squareFacetNodes[4] = {0, 1, 2, 3};
const int c_squareFacetStart[2] = {0, 4};

// The unit cube in the hexahedron's node order (the square at t = 0, then at t = 1): the
// reference shape of the hexahedron and the voxel, six facets of four nodes.
const float c_cubeReference[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                     {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
const int c_cubeFacetStart[7] = {0, 4, 8, 12, 16, 20, 24};

// Bilinear weights over the unit square.
inline void bilinearWeights(const SbVec3f& pcoord, float* weights)
{
  const float r = pcoord[0], s = pcoord[1];
  weights[0] = (1.0f - r) * (1.0f - s);
  weights[1] = r * (1.0f - s);
  weights[2] = r * s;
  weights[3] = (1.0f - r) * s;
}

// Trilinear weights over the unit cube.
inline void trilinearWeights(const SbVec3f& pcoord, float* weights)
{
  const float r = pcoord[0], s = pcoord[1], t = pcoord[2];
  const float r0 = 1.0f - r, s0 = 1.0f - s, t0 = 1.0f - t;
  weights[0] = r0 * s0 * t0;
  weights[1] = r * s0 * t0;
  weights[2] = r * s * t0;
  weights[3] = r0 * s * t0;
  weights[4] = r0 * s0 * t;
  weights[5] = r * s0 * t;
  weights[6] = r * s * t;
  weights[7] = r0 * s * t;
}

// Absolute volume of the tetrahedron ABCD.
inline float tetrahedronVolume(const SbVec3f& a, const SbVec3f& b, const SbVec3f& c, const SbVec3f& d)
{
  return std::fabs((b - a).cross(c - a).dot(d - a)) / 6.0f;
}

// Triple product ((p1 - p0) x (p2 - p0)) . (p3 - p0): positive for a right-handed corner.
inline float tripleProduct(const SbVec3f& p0, const SbVec3f& p1, const SbVec3f& p2, const SbVec3f& p3)
{
  return (p1 - p0).cross(p2 - p0).dot(p3 - p0);
}

// Flatness. Node coordinates are floats, so a cell that is flat in exact arithmetic (coplanar
// nodes of a tilted plane, collinear nodes of a tilted line) is usually not exactly flat once
// rounded, and a test for an exactly zero determinant lets it through, with local coordinates
// made of rounding noise. A cell is therefore flat when its determinant is no larger than what a
// few roundings of its coordinates can change it by: moving one of the vectors of a determinant
// by d changes it by at most d times the lengths of the other vectors.

// Roundings of the largest coordinate below which a cell counts as flat.
const double c_flatRoundings = 4.0;

// The size of a few roundings of the cell's largest coordinate magnitude; infinite for
// coordinates that are not finite, so that such a cell is always flat.
inline double roundingOf(const SbVec3f* nodes, int numNodes)
{
  double magnitude = 0.0;
  for (int k = 0; k < numNodes; ++k)
    for (int axis = 0; axis < 3; ++axis)
      magnitude = std::max(magnitude, double(std::fabs(nodes[k][axis])));
  if (!std::isfinite(magnitude))
    return HUGE_VAL;
  for (int k = 0; k < numNodes; ++k)
    for (int axis = 0; axis < 3; ++axis)
      if (std::isnan(nodes[k][axis]))
        return HUGE_VAL;
  return c_flatRoundings * FLT_EPSILON * magnitude;
}

// True when the determinant of the 2D vectors (a, c) and (b, d) is within `rounding` of zero;
// written so that NaN counts as flat.
inline bool isFlat(double a, double b, double c, double d, double rounding)
{
  const double det = a * d - b * c;
  const double bound = rounding * (std::hypot(a, c) + std::hypot(b, d));
  return !(std::fabs(det) > bound);
}

// The same for the determinant of three 3D vectors.
inline bool isFlat(const double v[3][3], double rounding)
{
  const double det = v[0][0] * (v[1][1] * v[2][2] - v[1][2] * v[2][1]) -
                     v[0][1] * (v[1][0] * v[2][2] - v[1][2] * v[2][0]) +
                     v[0][2] * (v[1][0] * v[2][1] - v[1][1] * v[2][0]);
  double length[3];
  for (int i = 0; i < 3; ++i)
    length[i] = std::sqrt(v[i][0] * v[i][0] + v[i][1] * v[i][1] + v[i][2] * v[i][2]);
  const double bound = rounding * (length[1] * length[2] + length[0] * length[2] + length[0] * length[1]);
  return !(std::fabs(det) > bound);
}

// Below this rounding (coordinates under about 2e-24) a tetrahedron's inverse can overflow: it is
// computed, and decides, when the cell is set.
const double c_lazyInverseRounding = 1e-30;

// The test that refuses a tetrahedron as flat: its edge vectors from node 0 (returned in
// `edges`) are flat to within the rounding of its coordinates (returned in `rounding`). Shared
// by the cell and by the mesh code that sorts cells without setting them; defined once, so that
// both decide alike whatever the compiler makes of inlined floating-point code.
bool isFlatTetrahedron(const SbVec3f* p, SbVec3f* edges, double& rounding);

const int c_maxNewtonIterations = 10;
// Newton stops once every local coordinate moves by less than this.
const float c_newtonStep = 0.001f;

// Newton's method on the map from local coordinates to world coordinates of a cell with
// `numNodes` nodes, from (0.5, 0.5, 0.5). `weightsAndDerivs(pcoord, weights, derivs)` gives
// the weights and their derivatives (d/dr for every node, then d/ds, then d/dt). Returns 1 when
// converged within ten iterations, 0 on a singular Jacobian (zero, or flat to within the
// rounding of the cell's coordinates) or without convergence; `pcoord` holds the last estimate.
template <class WeightsAndDerivs>
int newtonLocate(const SbVec3f* nodes, int numNodes, const SbVec3f& point, SbVec3f& pcoord,
                 WeightsAndDerivs weightsAndDerivs)
{
  pcoord.setValue(0.5f, 0.5f, 0.5f);
  SbVec3f previous = pcoord;
  const double rounding = roundingOf(nodes, numNodes);
  for (int iteration = 0; iteration < c_maxNewtonIterations; ++iteration) {
    float weights[8], derivs[24];
    weightsAndDerivs(previous, weights, derivs);
    SbVec3f x(0.0f, 0.0f, 0.0f);
    float j[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < numNodes; ++i) {
      x += nodes[i] * weights[i];
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
          j[a][b] += derivs[b * numNodes + i] * nodes[i][a];
    }
    const SbVec3f f = x - point;
    const float det = Determinant3x3(j[0][0], j[0][1], j[0][2], j[1][0], j[1][1], j[1][2], j[2][0], j[2][1], j[2][2]);
    // The columns of J: the cell's directions along r, s and t.
    const double columns[3][3] = {
      {j[0][0], j[1][0], j[2][0]}, {j[0][1], j[1][1], j[2][1]}, {j[0][2], j[1][2], j[2][2]}};
    if (det == 0.0f || isFlat(columns, rounding))
      return 0;
    // Cramer's rule for J * delta = F.
    const float d0 = Determinant3x3(f[0], j[0][1], j[0][2], f[1], j[1][1], j[1][2], f[2], j[2][1], j[2][2]) / det;
    const float d1 = Determinant3x3(j[0][0], f[0], j[0][2], j[1][0], f[1], j[1][2], j[2][0], f[2], j[2][2]) / det;
    const float d2 = Determinant3x3(j[0][0], j[0][1], f[0], j[1][0], j[1][1], f[1], j[2][0], j[2][1], f[2]) / det;
    pcoord.setValue(previous[0] - d0, previous[1] - d1, previous[2] - d2);
    if (std::fabs(pcoord[0] - previous[0]) < c_newtonStep && std::fabs(pcoord[1] - previous[1]) < c_newtonStep &&
        std::fabs(pcoord[2] - previous[2]) < c_newtonStep)
      return 1;
    previous = pcoord;
  }
  return 0;
}

// The same for a cell class that gives its weights (getWeight) and their derivatives
// (getDerivs) itself.
template <class Cell>
int newtonLocateCell(const Cell& cell, const SbVec3f* nodes, int numNodes, const SbVec3f& point, SbVec3f& pcoord)
{
  return newtonLocate(nodes, numNodes, point, pcoord, [&cell](const SbVec3f& p, float* weights, float* derivs) {
    cell.getWeight(p, weights);
    cell.getDerivs(p, derivs);
  });
}

} // namespace tessaro::cellmath

#endif
