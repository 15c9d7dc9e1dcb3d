#include <Tessaro/mesh/PbPyramidCell.h>
#include <Tessaro/mesh/PiMarchingPyraCase.h>
#include <Tessaro/base/PbArrayOfInt.h>
#include "internal/CellMath.h"
#include "MarchingTableBuild.h"

namespace {

const float c_reference[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}};
const int c_facetNodes[16] = {0, 1, 2, 3, 0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0};
const int c_facetStart[6] = {0, 4, 7, 10, 13, 16};

} // namespace

const int PbPyramidCell::c_edgeNodes[8][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}};

PiMarchingCase* PbPyramidCell::c_MarchingLookup[32];
int PbPyramidCell::c_count = 0;
// Built while the library is loaded, in the translation unit of getMCcase.
int PbPyramidCell::c_isInit = PbPyramidCell::init();

PbPyramidCell::PbPyramidCell(const PbMesh*)
{
  initShape(5, 8, 5, c_reference);
}

int PbPyramidCell::set(int cellIndex, const float* x, const float* y, const float* z, int node0, int node1, int node2,
                       int node3, int node4)
{
  const int nodes[5] = {node0, node1, node2, node3, node4};
  setNodes(cellIndex, nodes, x, y, z);
  return 1;
}

float PbPyramidCell::getLongestEdgeLength() const
{
  return longestEdge(c_edgeNodes, 8);
}

float PbPyramidCell::getVolume() const
{
  const SbVec3f* p = m_nodeCoord;
  return tessaro::cellmath::tetrahedronVolume(p[0], p[1], p[2], p[4]) +
         tessaro::cellmath::tetrahedronVolume(p[0], p[2], p[3], p[4]);
}

void PbPyramidCell::getNodesIndexOfEdge(int edge, PbArrayOfInt& nodes) const
{
  edgeNodes(c_edgeNodes, 8, edge, true, nodes);
}

void PbPyramidCell::getNodesIndexOfFacet(int facet, PbArrayOfInt& nodes) const
{
  facetNodes(c_facetNodes, c_facetStart, 5, facet, true, nodes);
}

const int* PbPyramidCell::getNodesLocalIndexOfEdge(int edge) const
{
  return edge >= 0 && edge < 8 ? c_edgeNodes[edge] : nullptr;
}

void PbPyramidCell::getNodesLocalIndexOfEdge(int edge, PbArrayOfInt& nodes) const
{
  edgeNodes(c_edgeNodes, 8, edge, false, nodes);
}

void PbPyramidCell::getNodesLocalIndexOfFacet(int facet, PbArrayOfInt& nodes) const
{
  facetNodes(c_facetNodes, c_facetStart, 5, facet, false, nodes);
}

int PbPyramidCell::locatePoint(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const
{
  if (!tessaro::cellmath::newtonLocateCell(*this, m_nodeCoord, 5, point, pcoord))
    return 0;
  return tessaro::cellmath::inUnitCube(pcoord, tolerance) ? 1 : 0;
}

void PbPyramidCell::getWeight(const SbVec3f& pcoord, float* weights) const
{
  const float r = pcoord[0], s = pcoord[1], t = pcoord[2];
  weights[0] = (1.0f - r) * (1.0f - s) * (1.0f - t);
  weights[1] = r * (1.0f - s) * (1.0f - t);
  weights[2] = r * s * (1.0f - t);
  weights[3] = (1.0f - r) * s * (1.0f - t);
  weights[4] = t;
}

void PbPyramidCell::getDerivs(const SbVec3f& pcoord, float* derivs) const
{
  const float r = pcoord[0], s = pcoord[1], t = pcoord[2];
  // d/dr
  derivs[0] = -(1.0f - s) * (1.0f - t);
  derivs[1] = (1.0f - s) * (1.0f - t);
  derivs[2] = s * (1.0f - t);
  derivs[3] = -s * (1.0f - t);
  derivs[4] = 0.0f;
  // d/ds
  derivs[5] = -(1.0f - r) * (1.0f - t);
  derivs[6] = -r * (1.0f - t);
  derivs[7] = r * (1.0f - t);
  derivs[8] = (1.0f - r) * (1.0f - t);
  derivs[9] = 0.0f;
  // d/dt
  derivs[10] = -(1.0f - r) * (1.0f - s);
  derivs[11] = -r * (1.0f - s);
  derivs[12] = -r * s;
  derivs[13] = -(1.0f - r) * s;
  derivs[14] = 1.0f;
}

int PbPyramidCell::getOrdering() const
{
  const SbVec3f* p = m_nodeCoord;
  return tessaro::cellmath::tripleProduct(p[0], p[1], p[3], p[4]) > 0.0f ? 1 : 0;
}

PiMarchingCase* PbPyramidCell::getMCcase(unsigned char caseId)
{
  return caseId < 32 ? c_MarchingLookup[caseId] : nullptr;
}

PiMarchingCase* PbPyramidCell::addMC(PiMarchingCase* entry)
{
  return tessaro_marching::addCase(c_MarchingLookup, c_count,
                                   "PbPyramidCell::addMC %3d : error caseId %3d already set !!!\n", entry);
}

PiMarchingCase* PbPyramidCell::addMCBoth(PiMarchingCase* entry)
{
  return tessaro_marching::addWithComplement(entry, &addMC);
}

int PbPyramidCell::init()
{
  tessaro_marching::resetTable(c_MarchingLookup, c_count);
  // Base cases; every other entry is a turn of one of them or a complement.
  const std::vector<tessaro_marching::BaseCase> bases = {
    {0, 0, {}, {}, "-"},
    {1, 1, {0, 4, 3}, {}, "- X XX XXX"},
    {2, 16, {4, 5, 7, 6}, {}, "-"},
    {3, 3, {1, 5, 3, 4}, {}, "- X XX XXX"},
    {4, 5, {0, 4, 3, -1, 2, 6, 1}, {0, 2, 3, 5}, "- X"},
    {5, 14, {0, 3, 5, 7, 6}, {}, "- X XX XXX"},
  };
  tessaro_marching::buildTable<PiMarchingPyraCase>(bases, &addMCBoth);
  return 1;
}
