/*
 * Maps points of a plane or space triangle to local coordinates r, s and back to node weights. The
 * public set overloads choose two of the three axes, u and v, and pass them to a private set that
 * inverts the 2x2 edge matrix. locatePoint applies that inverse to the same two axes, so
 * m_projAxis and the matrix must come from the same set call. For a triangle given with z it also
 * checks the distance to the plane through m_normal. A degenerate triangle clears m_isValid, and
 * locatePoint then finds nothing.
 */
#include <Tessaro/mesh/PbTriangleCell.h>
#include <Tessaro/base/PbArrayOfInt.h>
#include "internal/CellMath.h"
#include <cmath>

namespace {

const float c_reference[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
const int c_facetNodes[3] = {0, 1, 2};
// The single facet takes the entries from 0 up to, but not including, 3 of c_facetNodes.
const int c_facetStart[2] = {0, 3};

// Distance from the plane beyond which a point is off a triangle given with z (world units).
const float c_planeTolerance = 0.0001f;

} // namespace

using tessaro::cellmath::inBounds;

// Edge k runs from node k to node (k + 1) % 3.
const int PbTriangleCell::c_edgeNodes[3][2] = {{0, 1}, {1, 2}, {2, 0}};

PbTriangleCell::PbTriangleCell(const PbMesh*) : m_normal(0.0f, 0.0f, 1.0f), m_isXY(1), m_isValid(1), m_projAxis(2)
{
  // Until set is called the cell is the reference triangle in the xy plane: with an identity map
  // and no offset, locatePoint returns the x and y of the point as r and s.
  initShape(3, 3, 1, c_reference);
  m_translatePcoord[0] = m_translatePcoord[1] = 0.0f;
  m_coordToPcoordMatrix[0] = 1.0f;
  m_coordToPcoordMatrix[1] = 0.0f;
  m_coordToPcoordMatrix[2] = 0.0f;
  m_coordToPcoordMatrix[3] = 1.0f;
}

int PbTriangleCell::set(int cellIndex, const float* x, const float* y, int node0, int node1, int node2)
{
  // These must be set before the call below: with m_isXY at 1 the null z passed on is never read.
  m_isXY = 1;
  m_projAxis = 2;
  m_normal.setValue(0.0f, 0.0f, 1.0f);
  return set(cellIndex, x, y, nullptr, x, y, node0, node1, node2);
}

int PbTriangleCell::set(int cellIndex, const float* x, const float* y, const float* z, int node0, int node1, int node2)
{
  if (!z)
    return set(cellIndex, x, y, node0, node1, node2);

  m_isXY = 0;
  const SbVec3f p0(x[node0], y[node0], z[node0]);
  const SbVec3f p1(x[node1], y[node1], z[node1]);
  const SbVec3f p2(x[node2], y[node2], z[node2]);
  // For nodes (0,0), (1,0), (0,1) this gives +z, so counter-clockwise nodes have the normal toward
  // the viewer. It is brought to unit length so that its dot product in locatePoint is a distance;
  // a zero normal is left as it is to avoid 0/0.
  m_normal = (p2 - p1).cross(p0 - p1);
  const float length = m_normal.length();
  if (length > 0.0f)
    m_normal /= length;

  // Drop the coordinate the normal is most aligned with; ties go to the earlier axis.
  const float nx = std::fabs(m_normal[0]), ny = std::fabs(m_normal[1]), nz = std::fabs(m_normal[2]);
  // The largest component of a unit normal is at least 0.577, so the projected triangle keeps at
  // least that share of its area and the 2x2 system stays well conditioned relative to the
  // triangle. A normal of (0.6, 0, 0.8) drops z and keeps x and y.
  m_projAxis = 0;
  float largest = nx;
  if (ny > largest) {
    m_projAxis = 1;
    largest = ny;
  }
  if (nz > largest)
    m_projAxis = 2;

  switch (m_projAxis) {
  case 0: return set(cellIndex, x, y, z, y, z, node0, node1, node2);
  case 1: return set(cellIndex, x, y, z, x, z, node0, node1, node2);
  default: return set(cellIndex, x, y, z, x, y, node0, node1, node2);
  }
}

int PbTriangleCell::set(int cellIndex, const float* x, const float* y, const float* z, const float* u, const float* v,
                        int node0, int node1, int node2)
{
  m_isValid = 0;
  // The columns (A, C) and (B, D) are the two edges from node0, so u = u0 + A r + B s and v = v0 +
  // C r + D s. The determinant is tested before anything is divided by it.
  const float A = u[node1] - u[node0];
  const float B = u[node2] - u[node0];
  const float C = v[node1] - v[node0];
  const float D = v[node2] - v[node0];
  const float det = A * D - C * B;
  if (det == 0.0f)
    return 0;
  // Collinear nodes that rounding has moved apart a little are degenerate as well: the map would
  // turn rounding noise into local coordinates.
  const int nodes[3] = {node0, node1, node2};
  SbVec3f points[3];
  for (int k = 0; k < 3; ++k)
    points[k].setValue(x[nodes[k]], y[nodes[k]], m_isXY ? 0.0f : z[nodes[k]]);
  // The rounding is taken from the full coordinates of the nodes, the dropped axis included.
  if (tessaro::cellmath::isFlat(A, B, C, D, tessaro::cellmath::roundingOf(points, 3)))
    return 0;

  // For (u, v) nodes (1,1), (3,1), (1,5): A = 2, D = 4, B = C = 0, det = 8, so a = 0.5, d = 0.25,
  // tx = 0.5 and ty = 0.25. The point (2,2) then gives r = 1 - 0.5 = 0.5 and s = 0.5 - 0.25 =
  // 0.25.
  const float a = D / det, b = -B / det, c = -C / det, d = A / det;
  const float tx = a * u[node0] + b * v[node0];
  const float ty = c * u[node0] + d * v[node0];
  // An inverse map beyond the float range is refused the same way.
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d) || !std::isfinite(tx) ||
      !std::isfinite(ty))
    return 0;

  // Map, nodes and index are written only after all the checks, so a refused triangle leaves those
  // of the previous one in place; m_isValid tells the difference.
  m_coordToPcoordMatrix[0] = a;
  m_coordToPcoordMatrix[1] = b;
  m_coordToPcoordMatrix[2] = c;
  m_coordToPcoordMatrix[3] = d;
  m_translatePcoord[0] = tx;
  m_translatePcoord[1] = ty;
  m_isValid = 1;

  for (int k = 0; k < 3; ++k) {
    m_nodeIndex[k] = nodes[k];
    m_nodeCoord[k] = points[k];
  }
  m_index = cellIndex;
  return 1;
}

float PbTriangleCell::getLongestEdgeLength() const
{
  return longestEdge(c_edgeNodes, 3);
}

float PbTriangleCell::getArea() const
{
  // Half the length of the cross product, so the area is not negative whatever the node order. It
  // also serves the plane case, where the stored z is 0.
  return 0.5f * (m_nodeCoord[1] - m_nodeCoord[0]).cross(m_nodeCoord[2] - m_nodeCoord[0]).length();
}

void PbTriangleCell::getNodesIndexOfEdge(int edge, PbArrayOfInt& nodes) const
{
  edgeNodes(c_edgeNodes, 3, edge, true, nodes);
}

void PbTriangleCell::getNodesIndexOfFacet(int facet, PbArrayOfInt& nodes) const
{
  facetNodes(c_facetNodes, c_facetStart, 1, facet, true, nodes);
}

const int* PbTriangleCell::getNodesLocalIndexOfEdge(int edge) const
{
  return edge >= 0 && edge < 3 ? c_edgeNodes[edge] : nullptr;
}

void PbTriangleCell::getNodesLocalIndexOfEdge(int edge, PbArrayOfInt& nodes) const
{
  edgeNodes(c_edgeNodes, 3, edge, false, nodes);
}

void PbTriangleCell::getNodesLocalIndexOfFacet(int facet, PbArrayOfInt& nodes) const
{
  facetNodes(c_facetNodes, c_facetStart, 1, facet, false, nodes);
}

int PbTriangleCell::locatePoint(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const
{
  if (!m_isValid)
    return 0;

  float u, v;
  // Must pick the same axes as the switch in set.
  switch (m_projAxis) {
  case 0:
    u = point[1];
    v = point[2];
    break;
  case 1:
    u = point[0];
    v = point[2];
    break;
  default:
    u = point[0];
    v = point[1];
    break;
  }
  const float* m = m_coordToPcoordMatrix;
  const float r = m[0] * u + m[1] * v - m_translatePcoord[0];
  const float s = m[2] * u + m[3] * v - m_translatePcoord[1];
  // Written even when the point turns out to lie outside; the third component is left untouched.
  pcoord[0] = r;
  pcoord[1] = s;

  if (!inBounds(1.0f - r - s, tolerance) || !inBounds(r, tolerance) || !inBounds(s, tolerance))
    return 0;
  // The distance is compared with a fixed length in world units, not with tolerance. The negated
  // form also refuses a distance that is not a number. A plane triangle ignores the z of the
  // point.
  if (!m_isXY && !(std::fabs(m_normal.dot(point - m_nodeCoord[0])) < c_planeTolerance))
    return 0;
  return 1;
}

void PbTriangleCell::getWeight(const SbVec3f& pcoord, float* weights) const
{
  // The weights sum to 1: r = 0.5 and s = 0.25 give 0.25, 0.5, 0.25.
  weights[0] = 1.0f - pcoord[0] - pcoord[1];
  weights[1] = pcoord[0];
  weights[2] = pcoord[1];
}

void PbTriangleCell::print(FILE* stream) const
{
  PbCell::print(stream);
  const float* m = m_coordToPcoordMatrix;
  fprintf(stream, "m_coordToPcoordMatrix a,b,c,d %f %f %f %f\n", m[0], m[1], m[2], m[3]);
  fprintf(stream, "m_translatePcoord x,y %f %f\n", m_translatePcoord[0], m_translatePcoord[1]);
}
