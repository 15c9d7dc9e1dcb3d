/*
 * Models the six-node wedge cell: static tables fix its 9 edges and 5 facets, and inherited
 * helpers read them to answer topology and edge length queries. set passes node indices and
 * coordinates to setNodes, and the geometric queries work from m_nodeCoord, so a cell has to be
 * set before they mean anything. getWeight and getDerivs depend on the parametric point alone. The
 * marching table is static, shared by all wedge cells and filled by init during static
 * initialisation; getMCcase then only looks entries up.
 */
#include <Tessaro/mesh/PbWedgeCell.h>
#include <Tessaro/mesh/PiMarchingWedgeCase.h>
#include <Tessaro/base/PbArrayOfInt.h>
#include "internal/CellMath.h"
#include "MarchingTableBuild.h"

using tessaro::cellmath::inBounds;

namespace {

// Parametric (r, s, t) of each node. It has to agree with getWeight, which at row i gives node i
// weight 1 and the other nodes 0.
const float c_reference[6][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
const int c_facetNodes[18] = {0, 1, 2, 3, 5, 4, 0, 2, 5, 3, 1, 4, 5, 2, 0, 3, 4, 1};
// Facet f owns the entries of c_facetNodes from c_facetStart[f] up to, but not including,
// c_facetStart[f + 1]: facet 2 is entries 6 to 9, nodes 0, 2, 5, 3. The sixth value closes the
// last facet.
const int c_facetStart[6] = {0, 3, 6, 10, 14, 18};

} // namespace

// Same edge numbering as the tables of PiMarchingWedgeCase; the edge numbers in init rely on it,
// so change both together.
const int PbWedgeCell::c_edgeNodes[9][2] = {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {0, 3}, {1, 4}, {2, 5}};

// One slot for each subset of the six nodes, 2^6 = 64, where bit k of the index stands for node k.
PiMarchingCase* PbWedgeCell::c_MarchingLookup[64];
int PbWedgeCell::c_count = 0;
// Built while the library is loaded, in the translation unit of getMCcase.
int PbWedgeCell::c_isInit = PbWedgeCell::init();

PbWedgeCell::PbWedgeCell(const PbMesh*)
{
  initShape(6, 9, 5, c_reference);
}

int PbWedgeCell::set(int cellIndex, const float* x, const float* y, const float* z, int node0, int node1, int node2,
                     int node3, int node4, int node5)
{
  const int nodes[6] = {node0, node1, node2, node3, node4, node5};
  setNodes(cellIndex, nodes, x, y, z);
  return 1;
}

float PbWedgeCell::getLongestEdgeLength() const
{
  return longestEdge(c_edgeNodes, 9);
}

// Splits the wedge into three tetrahedra that share no volume; for the reference wedge each is
// 1/6, giving 1/2.
float PbWedgeCell::getVolume() const
{
  const SbVec3f* p = m_nodeCoord;
  return tessaro::cellmath::tetrahedronVolume(p[0], p[1], p[2], p[3]) +
         tessaro::cellmath::tetrahedronVolume(p[1], p[3], p[4], p[5]) +
         tessaro::cellmath::tetrahedronVolume(p[1], p[2], p[3], p[5]);
}

void PbWedgeCell::getNodesIndexOfEdge(int edge, PbArrayOfInt& nodes) const
{
  edgeNodes(c_edgeNodes, 9, edge, true, nodes);
}

void PbWedgeCell::getNodesIndexOfFacet(int facet, PbArrayOfInt& nodes) const
{
  facetNodes(c_facetNodes, c_facetStart, 5, facet, true, nodes);
}

// Returns a pointer into the static table, not to be freed, or null for an edge outside 0..8.
const int* PbWedgeCell::getNodesLocalIndexOfEdge(int edge) const
{
  return edge >= 0 && edge < 9 ? c_edgeNodes[edge] : nullptr;
}

void PbWedgeCell::getNodesLocalIndexOfEdge(int edge, PbArrayOfInt& nodes) const
{
  edgeNodes(c_edgeNodes, 9, edge, false, nodes);
}

void PbWedgeCell::getNodesLocalIndexOfFacet(int facet, PbArrayOfInt& nodes) const
{
  facetNodes(c_facetNodes, c_facetStart, 5, facet, false, nodes);
}

int PbWedgeCell::locatePoint(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const
{
  if (!tessaro::cellmath::newtonLocateCell(*this, m_nodeCoord, 6, point, pcoord))
    return 0;
  // The unit cube test alone would accept the other half of the cube: r = s = 0.7 passes it, but 1
  // - r - s = -0.4 lies outside the triangle.
  return tessaro::cellmath::inUnitCube(pcoord, tolerance) && inBounds(1.0f - pcoord[0] - pcoord[1], tolerance) ? 1 : 0;
}

// Triangle weights (a, r, s) times linear weights (1 - t, t), so the six add up to 1. At (0.25,
// 0.25, 0.5), a is 0.5 and the weights are 0.25, 0.125, 0.125 and the same again.
void PbWedgeCell::getWeight(const SbVec3f& pcoord, float* weights) const
{
  const float r = pcoord[0], s = pcoord[1], t = pcoord[2];
  const float a = 1.0f - r - s;
  weights[0] = a * (1.0f - t);
  weights[1] = r * (1.0f - t);
  weights[2] = s * (1.0f - t);
  weights[3] = a * t;
  weights[4] = r * t;
  weights[5] = s * t;
}

// Fills 18 values, six per parametric direction. Each group of six adds up to 0 because the
// weights add up to a constant.
void PbWedgeCell::getDerivs(const SbVec3f& pcoord, float* derivs) const
{
  const float r = pcoord[0], s = pcoord[1], t = pcoord[2];
  const float a = 1.0f - r - s;
  // d/dr
  derivs[0] = -(1.0f - t);
  derivs[1] = 1.0f - t;
  derivs[2] = 0.0f;
  derivs[3] = -t;
  derivs[4] = t;
  derivs[5] = 0.0f;
  // d/ds
  derivs[6] = -(1.0f - t);
  derivs[7] = 0.0f;
  derivs[8] = 1.0f - t;
  derivs[9] = -t;
  derivs[10] = 0.0f;
  derivs[11] = t;
  // d/dt
  derivs[12] = -a;
  derivs[13] = -r;
  derivs[14] = -s;
  derivs[15] = a;
  derivs[16] = r;
  derivs[17] = s;
}

int PbWedgeCell::getOrdering() const
{
  const SbVec3f* p = m_nodeCoord;
  // Only nodes 0 to 3 decide; a flat corner, with product 0, yields 0.
  return tessaro::cellmath::tripleProduct(p[0], p[1], p[2], p[3]) > 0.0f ? 1 : 0;
}

PiMarchingCase* PbWedgeCell::getMCcase(unsigned char caseId)
{
  // An unsigned char reaches 255, so ids from 64 up would read past the table.
  return caseId < 64 ? c_MarchingLookup[caseId] : nullptr;
}

PiMarchingCase* PbWedgeCell::addMC(PiMarchingCase* entry)
{
  return tessaro_marching::addCase(c_MarchingLookup, c_count,
                                   "PbWedgeCell::addMC %3d : error caseId %3d already set !!!\n", entry);
}

PiMarchingCase* PbWedgeCell::addMCBoth(PiMarchingCase* entry)
{
  return tessaro_marching::addWithComplement(entry, &addMC);
}

int PbWedgeCell::init()
{
  tessaro_marching::resetTable(c_MarchingLookup, c_count);
  // Base cases; every other entry is a turn of one of them or a complement.
  const std::vector<tessaro_marching::BaseCase> bases = {
    {0, 0, {}, {}, "-"},
    {1, 1, {0, 6, 2}, {}, "- Z ZZ ZZY ZZYZ ZZYZZ"},
    {2, 3, {1, 7, 2, 6}, {}, "- Z ZZ ZZY ZZYZ ZZYZZ"},
    {3, 9, {0, 3, 2, 5}, {}, "- Z ZZ"},
    {4, 33, {0, 6, 2, -1, 4, 8, 5}, {2, 1, 5, 4}, "- Z ZZ"},
    {5, 12, {1, 2, 8, -1, 3, 5, 6}, {1, 5, 4, 2}, "- Z ZZ"},
    {6, 7, {6, 8, 7}, {}, "-"},
    {7, 35, {1, 7, 2, 6, -1, 4, 8, 5}, {2, 3, 6, 5}, "- Z ZZ"},
    {8, 11, {1, 7, 2, 3, 5}, {}, "- Z ZZ"},
    {9, 19, {1, 4, 2, 3, 6}, {}, "- Z ZZ"},
  };
  tessaro_marching::buildTable<PiMarchingWedgeCase>(bases, &addMCBoth);
  return 1;
}
