/*
 * Implements a cell with eight nodes: its edge and facet tables, volume, interpolation, point
 * location and the marching table for surfaces through it. Nodes 0 to 3 go round the face t = 0
 * and nodes 4 to 7 lie above them at t = 1; all tables, weights and derivatives rely on that
 * order. The geometric methods work on the coordinates that set loads into the cell. The marching
 * table is shared by all cells, has one entry for each of the 256 patterns of marked nodes, and is
 * filled once at load time.
 */
#include <Tessaro/mesh/PbHexahedronCell.h>
#include <Tessaro/mesh/PiMarchingCubeCase.h>
#include <Tessaro/base/PbArrayOfInt.h>
#include "internal/CellMath.h"
#include "MarchingTableBuild.h"

// Edges 0 to 3 go round the lower face, 4 to 7 round the upper one, and 8 to 11 join node n to
// node n + 4. The base cases in init name edges by these numbers, so the order cannot change
// alone.
const int PbHexahedronCell::c_edgeNodes[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                                  {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
// The facets come in pairs: r = 0 and 1, s = 0 and 1, t = 0 and 1. In reference coordinates the
// corners of each facet turn so that the right-hand normal points into the cell.
const int PbHexahedronCell::c_facetNodes[6][4] = {{0, 3, 7, 4}, {1, 5, 6, 2}, {0, 4, 5, 1},
                                                  {3, 2, 6, 7}, {0, 1, 2, 3}, {4, 7, 6, 5}};

PiMarchingCase* PbHexahedronCell::c_MarchingLookup[256];
int PbHexahedronCell::c_count = 0;
// Built while the library is loaded, in the translation unit of getMCcase.
int PbHexahedronCell::c_isInit = PbHexahedronCell::init();

PbHexahedronCell::PbHexahedronCell(const PbMesh*)
{
  initShape(8, 12, 6, tessaro::cellmath::c_cubeReference);
}

// Must come before any geometric query, since those read the coordinates loaded here. Always
// returns 1.
int PbHexahedronCell::set(int cellIndex, const float* x, const float* y, const float* z, int node0, int node1,
                          int node2, int node3, int node4, int node5, int node6, int node7)
{
  const int nodes[8] = {node0, node1, node2, node3, node4, node5, node6, node7};
  setNodes(cellIndex, nodes, x, y, z);
  return 1;
}

float PbHexahedronCell::getLongestEdgeLength() const
{
  return longestEdge(c_edgeNodes, 12);
}

float PbHexahedronCell::getVolume() const
{
  const SbVec3f* p = m_nodeCoord;
  using tessaro::cellmath::tetrahedronVolume;
  // Four tetrahedra cut off the corners 1, 4, 3 and 6, and the one on 0, 2, 5, 7 fills the middle.
  // In a unit cube the corners have 1/6 each and the middle 1/3, which makes 1. With warped facets
  // the result depends on this choice of diagonals.
  return tetrahedronVolume(p[0], p[1], p[2], p[5]) + tetrahedronVolume(p[0], p[4], p[5], p[7]) +
         tetrahedronVolume(p[0], p[2], p[3], p[7]) + tetrahedronVolume(p[0], p[2], p[5], p[7]) +
         tetrahedronVolume(p[2], p[5], p[6], p[7]);
}

void PbHexahedronCell::getNodesIndexOfEdge(int edge, PbArrayOfInt& nodes) const
{
  // The flag true asks for node indices of the mesh; the local variants pass false and give 0 to
  // 7.
  edgeNodes(c_edgeNodes, 12, edge, true, nodes);
}

void PbHexahedronCell::getNodesIndexOfFacet(int facet, PbArrayOfInt& nodes) const
{
  facetNodes(&c_facetNodes[0][0], tessaro::cellmath::c_cubeFacetStart, 6, facet, true, nodes);
}

// Points into the static table, so the caller must not free it; an edge outside 0 to 11 gives
// null.
const int* PbHexahedronCell::getNodesLocalIndexOfEdge(int edge) const
{
  return edge >= 0 && edge < 12 ? c_edgeNodes[edge] : nullptr;
}

void PbHexahedronCell::getNodesLocalIndexOfEdge(int edge, PbArrayOfInt& nodes) const
{
  edgeNodes(c_edgeNodes, 12, edge, false, nodes);
}

void PbHexahedronCell::getNodesLocalIndexOfFacet(int facet, PbArrayOfInt& nodes) const
{
  facetNodes(&c_facetNodes[0][0], tessaro::cellmath::c_cubeFacetStart, 6, facet, false, nodes);
}

// Inverts the trilinear mapping by Newton iteration, then tests the result against the unit cube.
// The tolerance is thus measured in cell coordinates, not in lengths of the mesh. If the iteration
// fails, the point counts as outside.
int PbHexahedronCell::locatePoint(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const
{
  if (!tessaro::cellmath::newtonLocateCell(*this, m_nodeCoord, 8, point, pcoord))
    return 0;
  return tessaro::cellmath::inUnitCube(pcoord, tolerance) ? 1 : 0;
}

void PbHexahedronCell::getWeight(const SbVec3f& pcoord, float* weights) const
{
  tessaro::cellmath::trilinearWeights(pcoord, weights);
}

// Writes 24 floats: eight derivatives by r, then eight by s, then eight by t, each group in node
// order. Node 0 has the weight (1 - r)(1 - s)(1 - t), so its first entry is -(1 - s)(1 - t). The
// weights add up to 1, so each group adds up to 0; at the centre every entry is 0.25 or -0.25.
void PbHexahedronCell::getDerivs(const SbVec3f& pcoord, float* derivs) const
{
  const float r = pcoord[0], s = pcoord[1], t = pcoord[2];
  const float r0 = 1.0f - r, s0 = 1.0f - s, t0 = 1.0f - t;
  const float d[24] = {
    // d/dr
    -s0 * t0,
    s0 * t0,
    s * t0,
    -s * t0,
    -s0 * t,
    s0 * t,
    s * t,
    -s * t,
    // d/ds
    -r0 * t0,
    -r * t0,
    r * t0,
    r0 * t0,
    -r0 * t,
    -r * t,
    r * t,
    r0 * t,
    // d/dt
    -r0 * s0,
    -r * s0,
    -r * s,
    -r0 * s,
    r0 * s0,
    r * s0,
    r * s,
    r0 * s,
  };
  for (int i = 0; i < 24; ++i)
    derivs[i] = d[i];
}

int PbHexahedronCell::getOrdering() const
{
  const SbVec3f* p = m_nodeCoord;
  // Judges the cell by the three edges that leave node 0, towards nodes 1, 3 and 4. A flat corner
  // counts as 0.
  return tessaro::cellmath::tripleProduct(p[0], p[1], p[3], p[4]) > 0.0f ? 1 : 0;
}

PiMarchingCase* PbHexahedronCell::getMCcase(unsigned char caseId)
{
  // An unsigned char cannot leave the 256 entries, so no range test is needed.
  return c_MarchingLookup[caseId];
}

PiMarchingCase* PbHexahedronCell::addMC(PiMarchingCase* entry)
{
  return tessaro_marching::addCase(c_MarchingLookup, c_count, "%3d : error caseId %3d already set !!!\n", entry);
}

// Adds the entry and its complement, where marked and unmarked nodes change places: caseId 1 goes
// with 254.
PiMarchingCase* PbHexahedronCell::addMCBoth(PiMarchingCase* entry)
{
  return tessaro_marching::addWithComplement(entry, &addMC);
}

int PbHexahedronCell::init()
{
  // The reset comes first because addMC counts and checks against what the table already holds.
  tessaro_marching::resetTable(c_MarchingLookup, c_count);
  // Base cases; every other entry is a turn of one of them or a complement.
  const std::vector<tessaro_marching::BaseCase> bases = {
    {0, 0, {}, {}, "-"},
    {1, 1, {0, 8, 3}, {}, "- Z ZZ ZZZ X XZ XZZ XZZZ"},
    {2, 9, {11, 2, 8, 0}, {}, "- Y YY YYY Z ZY ZYY ZYYY XX XXY XXYY XXYYY"},
    {3, 5, {0, 8, 3, -1, 1, 2, 10}, {0, 2, 4, 3}, "- X XX XXX Z ZX ZXX ZXXX Y YX YYY YYYX"},
    {4, 65, {0, 8, 3, -1, 5, 10, 6}, {}, "- Y YY YYY"},
    {5,
     152,
     {3, 8, 2, 4, 6},
     {},
     "- Y YY YYY Z ZX ZXX ZXXX ZZ ZZY ZZYY ZZYYY ZZZ ZZZX ZZZXX ZZZXXX X XZ XZZ XZZZ XXX XXXZ XXXZZ XXXZZZ"},
    {6,
     73,
     {11, 2, 8, 0, -1, 5, 10, 6},
     {6, 5, 1, 0},
     "- X XX XXX Z ZY ZYY ZYYY ZZ ZZX ZZXX ZZXXX ZZZ ZZZY ZZZYY ZZZYYY Y YZ YZZ YZZZ YYY YYYZ YYYZZ YYYZZZ"},
    {7,
     74,
     {2, 3, 11, -1, 1, 9, 0, -1, 5, 10, 6},
     {5, 1, 0, 3, -1, 3, 7, 6, 4, -1, 0, 2, 8, 7},
     "- Y YY YYY X XY XYY XYYY"},
    {8, 153, {4, 6, 0, 2}, {}, "- X XY"},
    {9, 177, {11, 3, 6, 0, 5, 9}, {}, "- X XY XYZ"},
    {10, 195, {1, 9, 3, 8, -1, 5, 10, 7, 11}, {2, 3, 6, 7, -1, 0, 5, 4, 1}, "- Z X"},
    {11, 209, {11, 3, 10, 0, 5, 4}, {}, "- X Y YZ Z ZY"},
    {12, 154, {1, 9, 0, -1, 3, 8, 2, 4, 6}, {2, 1, 6, 4}, "- Y YY YYY Z ZX ZXX ZXXX X XZ XZZ XZZZ"},
    {13,
     165,
     {0, 8, 3, -1, 1, 2, 10, -1, 9, 5, 4, -1, 6, 11, 7},
     {0, 2, 4, 3, -1, 0, 6, 8, 1, -1, 2, 1, 11, 10, -1, 3, 5, 7, 6, -1, 4, 10, 9, 5, -1, 8, 7, 9, 11},
     "-"},
    {14, 184, {2, 3, 6, 8, 5, 9}, {}, "- X Y YZ Z ZY"},
  };
  tessaro_marching::buildTable<PiMarchingCubeCase>(bases, &addMCBoth);
  // The value only serves to initialise c_isInit, which is what makes this function run at load
  // time.
  return 1;
}
