#include <Tessaro/mesh/PbTetrahedronCell.h>
#include <Tessaro/mesh/PiMarchingTetraCase.h>
#include <Tessaro/base/PbArrayOfInt.h>
#include "internal/CellMath.h"
#include "MarchingTableBuild.h"
#include <cmath>
#include <cstdio>

using tessaro::cellmath::inBounds;

namespace {

const float c_reference[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const int c_facetNodes[12] = {0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2};
const int c_facetStart[5] = {0, 3, 6, 9, 12};

} // namespace

bool tessaro::cellmath::isFlatTetrahedron(const SbVec3f* p, SbVec3f* edges, double& rounding)
{
  edges[0] = p[1] - p[0];
  edges[1] = p[2] - p[0];
  edges[2] = p[3] - p[0];
  const double rows[3][3] = {{edges[0][0], edges[0][1], edges[0][2]},
                             {edges[1][0], edges[1][1], edges[1][2]},
                             {edges[2][0], edges[2][1], edges[2][2]}};
  rounding = roundingOf(p, 4);
  return isFlat(rows, rounding);
}

const int PbTetrahedronCell::c_edgeNodes[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};

PiMarchingCase* PbTetrahedronCell::c_MarchingLookup[16];
int PbTetrahedronCell::c_count = 0;
// Built while the library is loaded, in the translation unit of getMCcase.
int PbTetrahedronCell::c_isInit = PbTetrahedronCell::init();

PbTetrahedronCell::PbTetrahedronCell(const PbMesh*) : m_translation(0.0f, 0.0f, 0.0f), m_isValid(1), m_isInverted(1)
{
  initShape(4, 6, 4, c_reference);
  m_matrix.makeIdentity();
}

int PbTetrahedronCell::set(int cellIndex, const float* x, const float* y, const float* z, int node0, int node1,
                           int node2, int node3)
{
  const int nodes[4] = {node0, node1, node2, node3};
  SbVec3f p[4];
  for (int k = 0; k < 4; ++k)
    p[k].setValue(x[nodes[k]], y[nodes[k]], z[nodes[k]]);

  m_isValid = 0;
  SbVec3f e[3];
  double rounding = 0.0;
  const bool flat = tessaro::cellmath::isFlatTetrahedron(p, e, rounding);
  m_matrix.setValue(e[0][0], e[0][1], e[0][2], e[1][0], e[1][1], e[1][2], e[2][0], e[2][1], e[2][2]);
  // One singularity test decides: a tetrahedron flat to within the rounding of its coordinates
  // is refused, and so is one whose matrix the inverse still refuses (which a cell that passes
  // the flatness test never is), so that no valid cell locates with a matrix left un-inverted.
  if (flat)
    return 0;
  // A cell that is not flat within the rounding of coordinates of magnitude M has an inverse below
  // 1/(4 FLT_EPSILON M) and a translation below 1e7: with M not tiny, neither refuses it, and the
  // inverse waits for the first location (many cells are set for their box alone). Tiny
  // coordinates can overflow the inverse: decided at once.
  m_isInverted = 0;
  if (rounding < tessaro::cellmath::c_lazyInverseRounding && !invert(p[0]))
    return 0;

  m_isValid = 1;
  for (int k = 0; k < 4; ++k) {
    m_nodeIndex[k] = nodes[k];
    m_nodeCoord[k] = p[k];
  }
  m_index = cellIndex;
  return 1;
}

float PbTetrahedronCell::getLongestEdgeLength() const
{
  return longestEdge(c_edgeNodes, 6);
}

float PbTetrahedronCell::getVolume() const
{
  return tessaro::cellmath::tetrahedronVolume(m_nodeCoord[0], m_nodeCoord[1], m_nodeCoord[2], m_nodeCoord[3]);
}

void PbTetrahedronCell::getNodesIndexOfEdge(int edge, PbArrayOfInt& nodes) const
{
  edgeNodes(c_edgeNodes, 6, edge, true, nodes);
}

void PbTetrahedronCell::getNodesIndexOfFacet(int facet, PbArrayOfInt& nodes) const
{
  facetNodes(c_facetNodes, c_facetStart, 4, facet, true, nodes);
}

const int* PbTetrahedronCell::getNodesLocalIndexOfEdge(int edge) const
{
  return edge >= 0 && edge < 6 ? c_edgeNodes[edge] : nullptr;
}

void PbTetrahedronCell::getNodesLocalIndexOfEdge(int edge, PbArrayOfInt& nodes) const
{
  edgeNodes(c_edgeNodes, 6, edge, false, nodes);
}

void PbTetrahedronCell::getNodesLocalIndexOfFacet(int facet, PbArrayOfInt& nodes) const
{
  facetNodes(c_facetNodes, c_facetStart, 4, facet, false, nodes);
}

int PbTetrahedronCell::invert(const SbVec3f& origin) const
{
  if (!m_matrix.inverse())
    return 0;
  const SbVec3f translation = -(origin * m_matrix);
  if (!std::isfinite(translation[0]) || !std::isfinite(translation[1]) || !std::isfinite(translation[2]))
    return 0;
  m_translation = translation;
  m_isInverted = 1;
  return 1;
}

int PbTetrahedronCell::locatePoint(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const
{
  if (!m_isValid)
    return 0;
  // Cannot fail for a cell that passed the flatness test (see set); refuses all the same if it does.
  if (!m_isInverted && !invert(m_nodeCoord[0])) {
    m_isValid = 0;
    return 0;
  }
  pcoord = point * m_matrix + m_translation;
  const float r = pcoord[0], s = pcoord[1], t = pcoord[2];
  return inBounds(1.0f - r - s - t, tolerance) && inBounds(r, tolerance) && inBounds(s, tolerance) &&
             inBounds(t, tolerance)
           ? 1
           : 0;
}

void PbTetrahedronCell::getWeight(const SbVec3f& pcoord, float* weights) const
{
  weights[0] = 1.0f - pcoord[0] - pcoord[1] - pcoord[2];
  weights[1] = pcoord[0];
  weights[2] = pcoord[1];
  weights[3] = pcoord[2];
}

void PbTetrahedronCell::print(FILE* stream) const
{
  PbCell::print(stream);
  if (m_isValid && !m_isInverted && !invert(m_nodeCoord[0]))
    m_isValid = 0;
  fprintf(stream, "PbTetrahedronCell:: affine transformation matrix ...\n");
  m_matrix.print(stream);
}

int PbTetrahedronCell::getOrdering() const
{
  return tessaro::cellmath::tripleProduct(m_nodeCoord[0], m_nodeCoord[1], m_nodeCoord[2], m_nodeCoord[3]) > 0.0f ? 1
                                                                                                                 : 0;
}

PiMarchingCase* PbTetrahedronCell::getMCcase(unsigned char caseId)
{
  return caseId < 16 ? c_MarchingLookup[caseId] : nullptr;
}

PiMarchingCase* PbTetrahedronCell::addMC(PiMarchingCase* entry)
{
  return tessaro_marching::addCase(c_MarchingLookup, c_count,
                                   "PbTetrahedronCell::addMC , %3d : error caseId %3d already set !!!\n", entry);
}

PiMarchingCase* PbTetrahedronCell::addMCBoth(PiMarchingCase* entry)
{
  return tessaro_marching::addWithComplement(entry, &addMC);
}

int PbTetrahedronCell::init()
{
  tessaro_marching::resetTable(c_MarchingLookup, c_count);
  // Base cases; every other entry is a turn of one of them or a complement.
  const std::vector<tessaro_marching::BaseCase> bases = {
    {0, 0, {}, {}, "-"},
    {1, 2, {0, 1, 4}, {}, "- X XX XY"},
    {2, 3, {1, 4, 2, 3}, {}, "- X XX"},
  };
  tessaro_marching::buildTable<PiMarchingTetraCase>(bases, &addMCBoth);
  return 1;
}
