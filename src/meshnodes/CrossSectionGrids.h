/*
 * Makes the section of a grid by a plane that faces along a positive axis without cutting any
 * cells. It finds the cell layer that holds the plane, then lays out the nodes of the two other
 * axes at the plane's distance. Values are blended between the layer's two node layers, or copied
 * from its cells when they are per cell. False means that the case is not handled here; true can
 * also mean that no section was written, and grid then stays as it was just reset.
 */
#ifndef TESSARO_CROSSSECTIONGRIDS_H
#define TESSARO_CROSSSECTIONGRIDS_H

// The quad mesh of a plane perpendicular to an axis of the parallel and regular grids.

#include <Tessaro/base/PbArrayOfLong.h>
#include <Tessaro/meshnodes/PoMeshCrossSection.h>

#include <cmath>

template <class AxisAt>
bool PoMeshCrossSection::axisSection(const int* counts, AxisAt axisAt, const float* values, int perNode, int regular,
                                     SectionGrid& grid)
{
  int axis = -1;
  const float normal[3] = {m_a, m_b, m_c};
  const float tolerance = 0.0001f;
  // The normal (0, 1, 0) gives axis 1, while (0, -1, 0) or a tilted normal leaves -1.
  for (int a = 0; a < 3 && axis < 0; ++a)
    if (std::fabs(normal[a] - 1.0f) < tolerance && std::fabs(normal[(a + 1) % 3]) < tolerance &&
        std::fabs(normal[(a + 2) % 3]) < tolerance)
      axis = a;
  if (axis < 0)
    return false;
  grid = SectionGrid();
  const int n = counts[axis];
  if (n < 2 || counts[0] < 2 || counts[1] < 2 || counts[2] < 2)
    return true;
  // A NaN or infinite position would upset the comparisons and the search below, so such axes are
  // declined.
  for (int a = 0; a < 3; ++a)
    for (int k = 0; k < counts[a]; ++k)
      if (!std::isfinite(axisAt(a, k)))
        return false;
  const float d = m_d;
  int layer = 0;
  float t = 0.0f;
  const float first = axisAt(axis, 0);
  const float last = axisAt(axis, n - 1);
  if (regular) {
    if (!(last > first))
      return true;
    // Compared before the conversion: a plane far off (or NaN) names no layer.
    const float position = std::floor(float(n - 1) * (d - first) / (last - first));
    if (!(position >= 0.0f && position <= float(n - 1)))
      return true;
    // With 5 nodes from 0 to 8 and d = 5, position is 4 * 5 / 8 = 2.5, so layer is 2. Its nodes
    // lie at 4 and 6, and t becomes 0.5.
    layer = int(position);
    // The last node layer belongs to the last cell layer, as in the parallel grid.
    if (layer == n - 1 && d == last)
      layer = n - 2;
    // Rounding can reach n - 1 without d being last; layer + 1 would then lie past the end of the
    // axis.
    if (layer >= n - 1)
      return true;
    // Between the layers' own positions, as the grid places them.
    const float a0 = axisAt(axis, layer);
    const float a1 = axisAt(axis, layer + 1);
    t = (d - a0) / (a1 - a0);
  } else {
    const bool ascending = last >= first;
    const float lo = ascending ? first : last;
    const float hi = ascending ? last : first;
    if (!(d >= lo && d <= hi))
      return true;
    int low = 0;
    int high = n - 1;
    // The plane stays between nodes low and high. For positions 0, 1, 4, 9 and d = 4, low goes to
    // 1 and then 2, so a plane on an inner node takes the layer that starts there.
    while (high - low > 1) {
      const int mid = (low + high) / 2;
      const float m = axisAt(axis, mid);
      if (ascending ? d >= m : d <= m)
        low = mid;
      else
        high = mid;
    }
    layer = low;
    const float a0 = axisAt(axis, low);
    const float a1 = axisAt(axis, high);
    // Two nodes at the same position would divide by zero; the first one's value is taken instead.
    t = a1 != a0 ? (d - a0) / (a1 - a0) : 0.0f;
    if (d == a0)
      t = 0.0f;
  }

  // The plane's grid: the two other axes, the outer one first.
  const int outer = axis == 0 ? 1 : 0;
  const int inner = axis == 2 ? 1 : 2;
  const int rows = counts[outer];
  const int columns = counts[inner];
  auto nodeOf = [counts](const int* ijk) { return (ijk[0] * counts[1] + ijk[1]) * counts[2] + ijk[2]; };
  m_numPoints = 0;
  m_numValues = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      float p[3];
      p[axis] = d;
      p[outer] = axisAt(outer, r);
      p[inner] = axisAt(inner, c);
      appendPoint(SbVec3f(p[0], p[1], p[2]));
      if (values && perNode) {
        int ijk[3];
        ijk[axis] = layer;
        ijk[outer] = r;
        ijk[inner] = c;
        const float v0 = values[nodeOf(ijk)];
        ijk[axis] = layer + 1;
        const float v1 = values[nodeOf(ijk)];
        // With t at 0 the next layer stays out of the sum, as 0 times an infinite difference would
        // give NaN.
        appendPointValue(t == 0.0f ? v0 : v0 + t * (v1 - v0));
      }
    }
  if (values && !perNode)
    for (int r = 0; r + 1 < rows; ++r)
      for (int c = 0; c + 1 < columns; ++c) {
        int ijk[3];
        ijk[axis] = layer;
        ijk[outer] = r;
        ijk[inner] = c;
        // Cells number one fewer than nodes along each axis, hence the counts less 1.
        appendPointValue(values[(ijk[0] * (counts[1] - 1) + ijk[1]) * (counts[2] - 1) + ijk[2]]);
      }
  grid.rows = rows;
  grid.columns = columns;
  return true;
}

#endif
