#include <Tessaro/mesh/PbPixelCell.h>
#include <Tessaro/mesh/PbQuadrangleCell.h>
#include <Tessaro/base/PbArrayOfInt.h>
#include "internal/CellMath.h"
#include <algorithm>

using tessaro::cellmath::c_squareFacetNodes;
using tessaro::cellmath::c_squareFacetStart;
using tessaro::cellmath::inBounds;

PbPixelCell::PbPixelCell(const PbMesh*) : m_xmin(0.0f), m_ymin(0.0f), m_xmax(1.0f), m_ymax(1.0f), m_dx(1.0f), m_dy(1.0f)
{
  initShape(4, 4, 1, tessaro::cellmath::c_squareReference);
}

int PbPixelCell::set(const float* x, const float* y, int numX, int numY, int i, int j)
{
  return set(x[i], y[j], x[i + 1], y[j + 1], numX, numY, i, j);
}

int PbPixelCell::set(float xmin, float ymin, float xmax, float ymax, int /*numX*/, int numY, int i, int j)
{
  m_xmin = xmin;
  m_ymin = ymin;
  m_xmax = xmax;
  m_ymax = ymax;
  m_dx = xmax - xmin;
  m_dy = ymax - ymin;
  m_nodeIndex[0] = i * numY + j;
  m_nodeIndex[1] = (i + 1) * numY + j;
  m_nodeIndex[2] = (i + 1) * numY + j + 1;
  m_nodeIndex[3] = i * numY + j + 1;
  m_nodeCoord[0].setValue(xmin, ymin, 0.0f);
  m_nodeCoord[1].setValue(xmax, ymin, 0.0f);
  m_nodeCoord[2].setValue(xmax, ymax, 0.0f);
  m_nodeCoord[3].setValue(xmin, ymax, 0.0f);
  m_index = i * (numY - 1) + j;
  return 1;
}

float PbPixelCell::getLongestEdgeLength() const
{
  return std::max(m_dx, m_dy);
}

SbBox3f PbPixelCell::getBoundingBox() const
{
  return SbBox3f(m_xmin, m_ymin, 0.0f, m_xmax, m_ymax, 0.0f);
}

SbVec3f PbPixelCell::getCenter() const
{
  return SbVec3f((m_xmin + m_xmax) / 2.0f, (m_ymin + m_ymax) / 2.0f, 0.0f);
}

float PbPixelCell::getArea() const
{
  return m_dx * m_dy;
}

void PbPixelCell::getNodesIndexOfEdge(int edge, PbArrayOfInt& nodes) const
{
  edgeNodes(PbQuadrangleCell::c_edgeNodes, 4, edge, true, nodes);
}

void PbPixelCell::getNodesIndexOfFacet(int facet, PbArrayOfInt& nodes) const
{
  facetNodes(c_squareFacetNodes, c_squareFacetStart, 1, facet, true, nodes);
}

const int* PbPixelCell::getNodesLocalIndexOfEdge(int edge) const
{
  return edge >= 0 && edge < 4 ? PbQuadrangleCell::c_edgeNodes[edge] : nullptr;
}

void PbPixelCell::getNodesLocalIndexOfEdge(int edge, PbArrayOfInt& nodes) const
{
  edgeNodes(PbQuadrangleCell::c_edgeNodes, 4, edge, false, nodes);
}

void PbPixelCell::getNodesLocalIndexOfFacet(int facet, PbArrayOfInt& nodes) const
{
  facetNodes(c_squareFacetNodes, c_squareFacetStart, 1, facet, false, nodes);
}

int PbPixelCell::locatePoint(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const
{
  const float r = (point[0] - m_xmin) / m_dx;
  const float s = (point[1] - m_ymin) / m_dy;
  pcoord.setValue(r, s, 0.0f);
  return inBounds(r, tolerance) && inBounds(s, tolerance) ? 1 : 0;
}

void PbPixelCell::getWeight(const SbVec3f& pcoord, float* weights) const
{
  tessaro::cellmath::bilinearWeights(pcoord, weights);
}

SbVec3f PbPixelCell::getValue(const SbVec3f& pcoord, const SbVec3f* vectors) const
{
  return PbCell::getValue(pcoord, vectors);
}

float PbPixelCell::getValue(const SbVec3f& pcoord, const float* values) const
{
  const float r = pcoord[0], s = pcoord[1];
  const float f0 = values[m_nodeIndex[0]], f1 = values[m_nodeIndex[1]];
  const float f2 = values[m_nodeIndex[2]], f3 = values[m_nodeIndex[3]];
  const float a = f0 + (f1 - f0) * r;
  const float b = f3 + (f2 - f3) * r;
  return a + (b - a) * s;
}

void PbPixelCell::print(FILE* stream) const
{
  PbCell::print(stream);
  fprintf(stream, "PbPixelCell:: xmin xmax : %f %f\n", m_xmin, m_xmax);
  fprintf(stream, "PbPixelCell:: ymin ymax : %f %f\n", m_ymin, m_ymax);
}
