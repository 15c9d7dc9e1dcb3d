/*
 * Represents an axis-aligned box cell of a regular grid by its two extreme corners. set derives
 * the extents, the eight nodes and the grid indices from them; locatePoint then needs only one
 * division per axis, and getValue interpolates the node values at the local coordinates it
 * returns. Edge and facet tables are borrowed from PbHexahedronCell, so the node order written by
 * set must stay the one those tables use.
 */
#include <Tessaro/mesh/PbVoxelCell.h>
#include <Tessaro/mesh/PbHexahedronCell.h>
#include <Tessaro/base/PbArrayOfInt.h>
#include "internal/CellMath.h"
#include <algorithm>
#include <cstdio>

namespace {

// Successive linear interpolation: along r on the four edges 0-1, 3-2, 4-5, 7-6, then along
// s, then along t.
template <class T>
T trilinear(const T* f, float r, float s, float t)
{
  // Node 3 lies at r = 0 and node 2 at r = 1, hence 3 before 2 and 7 before 6. With values 0 to 7
  // and r = s = t = 0.5, the edges give 0.5, 2.5, 4.5, 6.5, the two faces 1.5 and 5.5, and the
  // result is 3.5.
  const T f01 = f[0] + (f[1] - f[0]) * r;
  const T f32 = f[3] + (f[2] - f[3]) * r;
  const T f45 = f[4] + (f[5] - f[4]) * r;
  const T f76 = f[7] + (f[6] - f[7]) * r;
  const T bottom = f01 + (f32 - f01) * s;
  const T top = f45 + (f76 - f45) * s;
  return bottom + (top - bottom) * t;
}

} // namespace

PbVoxelCell::PbVoxelCell(const PbMesh*)
  : m_xmin(0.0f), m_ymin(0.0f), m_zmin(0.0f), m_xmax(1.0f), m_ymax(1.0f), m_zmax(1.0f), m_dx(1.0f), m_dy(1.0f),
    m_dz(1.0f)
{
  // The starting box is the unit cube, matching the reference coordinates.
  initShape(8, 12, 6, tessaro::cellmath::c_cubeReference);
}

int PbVoxelCell::set(const float* x, const float* y, const float* z, int numX, int numY, int numZ, int i, int j, int k)
{
  // Reads the next coordinate on each axis, so i, j and k must stop one short of the last node.
  return set(x[i], y[j], z[k], x[i + 1], y[j + 1], z[k + 1], numX, numY, numZ, i, j, k);
}

int PbVoxelCell::set(float xmin, float ymin, float zmin, float xmax, float ymax, float zmax, int /*numX*/, int numY,
                     int numZ, int i, int j, int k)
{
  m_xmin = xmin;
  m_ymin = ymin;
  m_zmin = zmin;
  m_xmax = xmax;
  m_ymax = ymax;
  m_zmax = zmax;
  m_dx = xmax - xmin;
  m_dy = ymax - ymin;
  m_dz = zmax - zmin;
  // Goes round the face at zmin: nodes 0 to 3 lie there, and node n + 4 is above node n at zmax.
  // cx and cy follow the same order.
  const int corner[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
  const float xs[2] = {xmin, xmax}, ys[2] = {ymin, ymax};
  const float cx[4] = {xs[0], xs[1], xs[1], xs[0]};
  const float cy[4] = {ys[0], ys[0], ys[1], ys[1]};
  for (int n = 0; n < 4; ++n) {
    // Nodes are numbered with k fastest, then j, then i, so numX is not needed. With numY = 4,
    // numZ = 5 and (i, j, k) = (1, 2, 3), node 0 is (1 * 4 + 2) * 5 + 3 = 33, node 4 is 34 and
    // node 1 is 53.
    const int base = (corner[n][0] * numY + corner[n][1]) * numZ;
    m_nodeIndex[n] = base + k;
    m_nodeIndex[n + 4] = base + k + 1;
    m_nodeCoord[n].setValue(cx[n], cy[n], zmin);
    m_nodeCoord[n + 4].setValue(cx[n], cy[n], zmax);
  }
  // Cells are numbered in the same order, but there is one fewer than nodes along each axis: the
  // example above gives (1 * 3 + 2) * 4 + 3 = 23.
  m_index = (i * (numY - 1) + j) * (numZ - 1) + k;
  return 1;
}

SbBox3f PbVoxelCell::getBoundingBox() const
{
  return SbBox3f(m_xmin, m_ymin, m_zmin, m_xmax, m_ymax, m_zmax);
}

SbVec3f PbVoxelCell::getCenter() const
{
  return SbVec3f((m_xmin + m_xmax) / 2.0f, (m_ymin + m_ymax) / 2.0f, (m_zmin + m_zmax) / 2.0f);
}

float PbVoxelCell::getLongestEdgeLength() const
{
  return std::max(m_dx, std::max(m_dy, m_dz));
}

float PbVoxelCell::getVolume() const
{
  return m_dx * m_dy * m_dz;
}

void PbVoxelCell::getNodesIndexOfEdge(int edge, PbArrayOfInt& nodes) const
{
  // The flag selects mesh node indices; the local variants pass false to get positions 0 to 7
  // within the cell.
  edgeNodes(PbHexahedronCell::c_edgeNodes, 12, edge, true, nodes);
}

void PbVoxelCell::getNodesIndexOfFacet(int facet, PbArrayOfInt& nodes) const
{
  facetNodes(&PbHexahedronCell::c_facetNodes[0][0], tessaro::cellmath::c_cubeFacetStart, 6, facet, true, nodes);
}

const int* PbVoxelCell::getNodesLocalIndexOfEdge(int edge) const
{
  return edge >= 0 && edge < 12 ? PbHexahedronCell::c_edgeNodes[edge] : nullptr;
}

void PbVoxelCell::getNodesLocalIndexOfEdge(int edge, PbArrayOfInt& nodes) const
{
  edgeNodes(PbHexahedronCell::c_edgeNodes, 12, edge, false, nodes);
}

void PbVoxelCell::getNodesLocalIndexOfFacet(int facet, PbArrayOfInt& nodes) const
{
  facetNodes(&PbHexahedronCell::c_facetNodes[0][0], tessaro::cellmath::c_cubeFacetStart, 6, facet, false, nodes);
}

int PbVoxelCell::locatePoint(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const
{
  // Each axis is independent because the box is axis-aligned. The extents stored by set are
  // divisors here and must not be 0.
  const float r = (point[0] - m_xmin) / m_dx;
  const float s = (point[1] - m_ymin) / m_dy;
  const float t = (point[2] - m_zmin) / m_dz;
  // Stored before the test, so the caller gets the local coordinates of an outside point too.
  pcoord.setValue(r, s, t);
  return tessaro::cellmath::inUnitCube(pcoord, tolerance) ? 1 : 0;
}

void PbVoxelCell::getWeight(const SbVec3f& pcoord, float* weights) const
{
  tessaro::cellmath::trilinearWeights(pcoord, weights);
}

SbVec3f PbVoxelCell::getValue(const SbVec3f& pcoord, const SbVec3f* vectors) const
{
  SbVec3f f[8];
  // vectors is indexed by mesh node, not by position in the cell, so it must cover the node
  // indices of this cell.
  for (int n = 0; n < 8; ++n)
    f[n] = vectors[m_nodeIndex[n]];
  return trilinear(f, pcoord[0], pcoord[1], pcoord[2]);
}

float PbVoxelCell::getValue(const SbVec3f& pcoord, const float* values) const
{
  float f[8];
  for (int n = 0; n < 8; ++n)
    f[n] = values[m_nodeIndex[n]];
  return trilinear(f, pcoord[0], pcoord[1], pcoord[2]);
}

void PbVoxelCell::print(FILE* stream) const
{
  PbCell::print(stream);
  fprintf(stream, "PbVoxelCell:: xmin xmax : %f %f\n", m_xmin, m_xmax);
  fprintf(stream, "PbVoxelCell:: ymin ymax : %f %f\n", m_ymin, m_ymax);
  fprintf(stream, "PbVoxelCell:: zmin zmax : %f %f\n", m_zmin, m_zmax);
}
