#ifndef TESSARO_CROSSSECTIONGRIDS_H
#define TESSARO_CROSSSECTIONGRIDS_H

// The intersection paths shared by the builders of the three 3D grids: every cell near the plane
// cut as a hexahedron, and the quad mesh of a plane perpendicular to an axis.

#include <Tessaro/base/PbArrayOfLong.h>
#include <Tessaro/meshnodes/PoMeshCrossSection.h>

#include <cmath>
#include <vector>

template <class Corner, class KRange>
PoMeshCrossSection::SectionGrid PoMeshCrossSection::gridSection(int numX, int numY, int numZ, Corner corner,
                                                                KRange kRange, const float* values, int perNode,
                                                                const float* const* axes)
{
  // Corners in the cutter's order: (I+1,J,K), (I+1,J+1,K), (I+1,J+1,K+1), (I+1,J,K+1),
  // (I,J,K+1), (I,J+1,K+1), (I,J+1,K), (I,J,K).
  static const int c_offsets[8][3] = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1},
                                      {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}};
  float x[8], y[8], z[8], v[8], dist[8];
  int nodes[8];
  // The distance a*x + b*y + c*z - d of a node of separable axes from a*x + b*y of its column
  // (i, j) and c*z of its layer k, summed in the same order.
  std::vector<float> cz;
  if (axes) {
    cz.resize(size_t(numZ));
    for (int k = 0; k < numZ; ++k)
      cz[size_t(k)] = m_c * axes[2][k];
  }
  // The cell (i, j, k) once its corner distances are known; a cell with no corner on the plane
  // and none on each side of it has no polygon.
  auto cutCell = [&](int i, int j, int k) {
    int sides = 0;
    for (int c = 0; c < 8; ++c)
      sides |= (dist[c] < 0.0f) | (dist[c] > 0.0f) << 1 | (dist[c] == 0.0f) << 2;
    if (sides < 3)
      return;
    for (int c = 0; c < 8; ++c) {
      nodes[c] = ((i + c_offsets[c][0]) * numY + j + c_offsets[c][1]) * numZ + k + c_offsets[c][2];
      if (values && perNode)
        v[c] = values[nodes[c]];
    }
    const int cell = (i * (numY - 1) + j) * (numZ - 1) + k;
    int numPoints = 0; // the polygon is ended by -1 when it has points
    if (values && !perNode) {
      // The per-cell value goes with the polygon: hand the set itself.
      crossPlaneAndGridCell(j, k, cell, x, y, z, dist, values, nodes, numPoints, 0);
    } else {
      crossPlaneAndGridCell(j, k, cell, x, y, z, dist, values ? v : nullptr, nodes, numPoints, 1);
    }
  };
  beginGridCut(numY, numZ);
  for (int i = 0; i + 1 < numX; ++i) {
    nextGridCutLayer();
    for (int j = 0; j + 1 < numY; ++j) {
      int kBegin = 0;
      int kEnd = numZ - 1;
      kRange(i, j, kBegin, kEnd);
      if (axes) {
        float column[2][2];
        for (int di = 0; di < 2; ++di)
          for (int dj = 0; dj < 2; ++dj)
            column[di][dj] = m_a * axes[0][i + di] + m_b * axes[1][j + dj];
        for (int k = kBegin; k < kEnd; ++k) {
          // As isNearPlane of the first corner.
          const float first = column[0][0] + cz[size_t(k)] - m_d;
          if (!(first < m_slab && -first < m_slab))
            continue;
          for (int c = 0; c < 8; ++c) {
            const int* o = c_offsets[c];
            dist[c] = column[o[0]][o[1]] + cz[size_t(k + o[2])] - m_d;
            x[c] = axes[0][i + o[0]];
            y[c] = axes[1][j + o[1]];
            z[c] = axes[2][k + o[2]];
          }
          cutCell(i, j, k);
        }
        continue;
      }
      for (int k = kBegin; k < kEnd; ++k) {
        const SbVec3f first = corner(i, j, k);
        if (!isNearPlane(first[0], first[1], first[2]))
          continue;
        for (int c = 0; c < 8; ++c) {
          const SbVec3f p = c == 7 ? first : corner(i + c_offsets[c][0], j + c_offsets[c][1], k + c_offsets[c][2]);
          x[c] = p[0];
          y[c] = p[1];
          z[c] = p[2];
          dist[c] = m_a * x[c] + m_b * y[c] + m_c * z[c] - m_d;
        }
        cutCell(i, j, k);
      }
    }
  }
  endGridCut();
  return SectionGrid();
}

template <class AxisAt>
bool PoMeshCrossSection::axisSection(const int* counts, AxisAt axisAt, const float* values, int perNode, int regular,
                                     SectionGrid& grid)
{
  int axis = -1;
  const float normal[3] = {m_a, m_b, m_c};
  const float tolerance = 0.0001f;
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
    const float step = (last - first) / float(n - 1);
    // Compared before the conversion: a plane far off (or NaN) names no layer.
    const float position = std::floor(float(n - 1) * (d - first) / (last - first));
    if (!(position >= 0.0f && position <= float(n - 1)))
      return true;
    layer = int(position);
    // The last node layer belongs to the last cell layer, as in the parallel grid.
    if (layer == n - 1 && d == last)
      layer = n - 2;
    if (layer >= n - 1)
      return true;
    t = (d - (first + float(layer) * step)) / step;
  } else {
    const bool ascending = last >= first;
    const float lo = ascending ? first : last;
    const float hi = ascending ? last : first;
    if (!(d >= lo && d <= hi))
      return true;
    int low = 0;
    int high = n - 1;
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
        appendPointValue(values[(ijk[0] * (counts[1] - 1) + ijk[1]) * (counts[2] - 1) + ijk[2]]);
      }
  grid.rows = rows;
  grid.columns = columns;
  return true;
}

#endif
