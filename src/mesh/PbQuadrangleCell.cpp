#include <Tessaro/mesh/PbQuadrangleCell.h>
#include <Tessaro/base/PbArrayOfInt.h>
#include "internal/CellMath.h"
#include <cmath>

namespace {

// Distance from the plane beyond which a point is off a quadrangle given with z (world units).
const float c_planeTolerance = 0.0001f;

} // namespace

using tessaro::cellmath::c_maxNewtonIterations;
using tessaro::cellmath::c_newtonStep;
using tessaro::cellmath::c_squareFacetNodes;
using tessaro::cellmath::c_squareFacetStart;
using tessaro::cellmath::inBounds;

const int PbQuadrangleCell::c_edgeNodes[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};

PbQuadrangleCell::PbQuadrangleCell(const PbMesh*) : m_normal(0.0f, 0.0f, 1.0f), m_isXY(1)
{
  initShape(4, 4, 1, tessaro::cellmath::c_squareReference);
}

int PbQuadrangleCell::set(int cellIndex, const float* x, const float* y, int node0, int node1, int node2, int node3)
{
  const int nodes[4] = {node0, node1, node2, node3};
  setNodes(cellIndex, nodes, x, y, nullptr);
  m_isXY = 1;
  m_normal.setValue(0.0f, 0.0f, 1.0f);
  return 1;
}

int PbQuadrangleCell::set(int cellIndex, const float* x, const float* y, const float* z, int node0, int node1,
                          int node2, int node3)
{
  if (!z)
    return set(cellIndex, x, y, node0, node1, node2, node3);
  const int nodes[4] = {node0, node1, node2, node3};
  setNodes(cellIndex, nodes, x, y, z);
  m_isXY = 0;
  setNormal();
  return 1;
}

int PbQuadrangleCell::set(float x0, float y0, float x1, float y1, const float* z, int /*numX*/, int numY, int i, int j)
{
  const int nodes[4] = {i * numY + j, (i + 1) * numY + j, (i + 1) * numY + j + 1, i * numY + j + 1};
  const float xs[4] = {x0, x1, x1, x0};
  const float ys[4] = {y0, y0, y1, y1};
  for (int k = 0; k < 4; ++k) {
    m_nodeIndex[k] = nodes[k];
    m_nodeCoord[k].setValue(xs[k], ys[k], z ? z[nodes[k]] : 0.0f);
  }
  m_index = i * (numY - 1) + j;
  m_isXY = z == nullptr;
  if (z)
    setNormal();
  else
    m_normal.setValue(0.0f, 0.0f, 1.0f);
  return 1;
}

void PbQuadrangleCell::setNormal()
{
  // Normal of the plane through the two diagonals.
  m_normal = (m_nodeCoord[2] - m_nodeCoord[0]).cross(m_nodeCoord[3] - m_nodeCoord[1]);
  const float length = m_normal.length();
  if (length > 0.0f)
    m_normal /= length;
}

float PbQuadrangleCell::getLongestEdgeLength() const
{
  return longestEdge(c_edgeNodes, 4);
}

float PbQuadrangleCell::getArea() const
{
  const SbVec3f* p = m_nodeCoord;
  return 0.5f * ((p[2] - p[0]).cross(p[3] - p[2]).length() + (p[2] - p[0]).cross(p[1] - p[2]).length());
}

void PbQuadrangleCell::getNodesIndexOfEdge(int edge, PbArrayOfInt& nodes) const
{
  edgeNodes(c_edgeNodes, 4, edge, true, nodes);
}

void PbQuadrangleCell::getNodesIndexOfFacet(int facet, PbArrayOfInt& nodes) const
{
  facetNodes(c_squareFacetNodes, c_squareFacetStart, 1, facet, true, nodes);
}

const int* PbQuadrangleCell::getNodesLocalIndexOfEdge(int edge) const
{
  return edge >= 0 && edge < 4 ? c_edgeNodes[edge] : nullptr;
}

void PbQuadrangleCell::getNodesLocalIndexOfEdge(int edge, PbArrayOfInt& nodes) const
{
  edgeNodes(c_edgeNodes, 4, edge, false, nodes);
}

void PbQuadrangleCell::getNodesLocalIndexOfFacet(int facet, PbArrayOfInt& nodes) const
{
  facetNodes(c_squareFacetNodes, c_squareFacetStart, 1, facet, false, nodes);
}

int PbQuadrangleCell::locatePoint(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const
{
  if (m_isXY)
    return locatePointOnXY(point, tolerance, pcoord, 0, 1);

  // Locate in the two coordinates the cell is most spread over: drop the axis the normal of
  // the corner at node 1 is most aligned with (ties to the earlier axis).
  const SbVec3f n = (m_nodeCoord[2] - m_nodeCoord[1]).cross(m_nodeCoord[0] - m_nodeCoord[1]);
  const float nx = std::fabs(n[0]), ny = std::fabs(n[1]), nz = std::fabs(n[2]);
  int c0 = 1, c1 = 2;
  float largest = nx;
  if (ny > largest) {
    c0 = 0;
    c1 = 2;
    largest = ny;
  }
  if (nz > largest) {
    c0 = 0;
    c1 = 1;
  }

  // The point is brought onto the cell's plane along the dropped axis: only its coordinates c0
  // and c1 enter the 2D location, and they stay as they are. (An orthogonal projection would
  // move them by the error of the normal, which grows as the cell gets thin.)
  if (!locatePointOnXY(point, tolerance, pcoord, c0, c1))
    return 0;
  // Distance from the plane through node 0, for the point as given.
  return std::fabs(m_normal.dot(point - m_nodeCoord[0])) < c_planeTolerance ? 1 : 0;
}

int PbQuadrangleCell::locatePointOnXY(const SbVec3f& point, float tolerance, SbVec3f& pcoord, int c0, int c1) const
{
  pcoord.setValue(0.5f, 0.5f, 0.0f);
  float r = 0.5f, s = 0.5f;
  bool converged = false;
  const double rounding = tessaro::cellmath::roundingOf(m_nodeCoord, 4);
  for (int iteration = 0; iteration < c_maxNewtonIterations && !converged; ++iteration) {
    float weights[4], derivs[8];
    const SbVec3f current(r, s, 0.0f);
    getWeight(current, weights);
    getDerivs(current, derivs);
    float X = 0, Y = 0, Xr = 0, Xs = 0, Yr = 0, Ys = 0;
    for (int i = 0; i < 4; ++i) {
      const float pu = m_nodeCoord[i][c0], pv = m_nodeCoord[i][c1];
      X += weights[i] * pu;
      Y += weights[i] * pv;
      Xr += derivs[i] * pu;
      Xs += derivs[4 + i] * pu;
      Yr += derivs[i] * pv;
      Ys += derivs[4 + i] * pv;
    }
    const float fx = X - point[c0];
    const float fy = Y - point[c1];
    const float det = Xr * Ys - Xs * Yr;
    // Singular, or flat to within the rounding of the coordinates (collinear nodes).
    if (det == 0.0f || tessaro::cellmath::isFlat(Xr, Xs, Yr, Ys, rounding))
      return 0;
    const float newR = r - (Ys * fx - Xs * fy) / det;
    const float newS = s - (Xr * fy - Yr * fx) / det;
    pcoord[0] = newR;
    pcoord[1] = newS;
    converged = std::fabs(newR - r) < c_newtonStep && std::fabs(newS - s) < c_newtonStep;
    r = newR;
    s = newS;
  }
  if (!converged)
    return 0;
  return inBounds(pcoord[0], tolerance) && inBounds(pcoord[1], tolerance) ? 1 : 0;
}

void PbQuadrangleCell::getWeight(const SbVec3f& pcoord, float* weights) const
{
  tessaro::cellmath::bilinearWeights(pcoord, weights);
}

void PbQuadrangleCell::getDerivs(const SbVec3f& pcoord, float* derivs) const
{
  const float r = pcoord[0], s = pcoord[1];
  derivs[0] = -(1.0f - s);
  derivs[1] = 1.0f - s;
  derivs[2] = s;
  derivs[3] = -s;
  derivs[4] = -(1.0f - r);
  derivs[5] = -r;
  derivs[6] = r;
  derivs[7] = 1.0f - r;
}
