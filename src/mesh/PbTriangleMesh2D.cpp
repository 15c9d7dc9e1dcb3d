/*
 * Serves a triangle mesh, plane or with z, and walks its connectivity. Geometry goes through
 * takeGeometry or takeScatteredPoints, and getCell loads one triangle at a time into the shared
 * m_cell. The neighbour queries rest on the lists of cells owning a node: getNodesOwnerCellsInd
 * narrows them to the cells sharing several nodes, getAdjacentCellAround uses that to cross an
 * edge, and getOneLimit repeats the crossing to follow a boundary from node to node. The walk
 * relies on the edge array that getAdjacentCellAround rewrites at each step.
 */
#include <Tessaro/mesh/PbTriangleMesh2D.h>

#include "MeshScratch.h"
#include "UnstructuredSupport.h"

using namespace tessaro_unstructured;

PbTriangleMesh2D::PbTriangleMesh2D(int isDataDuplicate) : PbIndexedMesh2D(0, nullptr, isDataDuplicate, 3), m_cell(this)
{
}

PbTriangleMesh2D::PbTriangleMesh2D(int numNodes, const float* x, const float* y, int numCells, const int* triangleIndex,
                                   int isDataDuplicate)
  : PbTriangleMesh2D(isDataDuplicate)
{
  takeGeometry("PbTriangleMesh2D::PbTriangleMesh2D", numNodes, x, y, FALSE, nullptr, numCells, triangleIndex, nullptr,
               FALSE);
}

PbTriangleMesh2D::PbTriangleMesh2D(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                   const int* triangleIndex, int isDataDuplicate)
  : PbTriangleMesh2D(isDataDuplicate)
{
  // TRUE goes with the overloads that take z, FALSE and a null z with the others.
  takeGeometry("PbTriangleMesh2D::PbTriangleMesh2D", numNodes, x, y, TRUE, z, numCells, triangleIndex, nullptr, FALSE);
}

PbTriangleMesh2D::PbTriangleMesh2D(const PbTriangleMesh2D& other) : PbTriangleMesh2D(other.isDataDuplicate)
{
  // A fresh mesh has no set and no connection: the assignment only copies.
  PbIndexedMesh2D::operator=(other);
}

PbTriangleMesh2D& PbTriangleMesh2D::operator=(const PbTriangleMesh2D& other)
{
  // m_cell is not assigned: it only holds the triangle last asked for.
  PbIndexedMesh2D::operator=(other);
  return *this;
}

PbTriangleMesh2D::~PbTriangleMesh2D() = default;

void PbTriangleMesh2D::setGeometry(int numNodes, const float* x, const float* y, int numCells, const int* triangleIndex)
{
  takeGeometry("PbTriangleMesh2D::setGeometry", numNodes, x, y, FALSE, nullptr, numCells, triangleIndex, nullptr, TRUE);
}

void PbTriangleMesh2D::setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                   const int* triangleIndex)
{
  takeGeometry("PbTriangleMesh2D::setGeometry", numNodes, x, y, TRUE, z, numCells, triangleIndex, nullptr, TRUE);
}

void PbTriangleMesh2D::setGeometry(int numNodes, const float* x, const float* y)
{
  takeScatteredPoints("PbTriangleMesh2D::setGeometry", numNodes, x, y);
}

void PbTriangleMesh2D::getGeometry(int& numNodes, const float*& x, const float*& y, int& numCells,
                                   const int*& triangleIndex) const
{
  getNodes(numNodes, x, y);
  numCells = m_numMeshCells;
  // The flat array is given only when there is a row table, so this overload and the one returning
  // rows both report null when there is none.
  triangleIndex = rowTable() ? elemIndex : nullptr;
}

void PbTriangleMesh2D::getGeometry(int& numNodes, const float*& x, const float*& y, int& numCells,
                                   const int* const*& triangleIndex) const
{
  getNodes(numNodes, x, y);
  numCells = m_numMeshCells;
  triangleIndex = rowTable();
}

void PbTriangleMesh2D::getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                                   const int*& triangleIndex) const
{
  getGeometry(numNodes, x, y, numCells, triangleIndex);
  // The pointer is the mesh's own and may be null when the mesh has no z.
  z = m_zCoord;
}

void PbTriangleMesh2D::getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                                   const int* const*& triangleIndex) const
{
  getGeometry(numNodes, x, y, numCells, triangleIndex);
  z = m_zCoord;
}

void PbTriangleMesh2D::getNodesOwnerCellsInd(const PbArrayOfInt& nodes, PbArrayOfInt& cells) const
{
  const int* owners = nullptr;
  int count = 0;
  // Any cell holding all the nodes is among the owners of the first, so only these are filtered.
  // An empty list asks for node -1.
  ownerCells(nodes.getNum() > 0 ? nodes[0] : -1, owners, count);
  ownersOfAllNodes(
    owners, count, 3, [this](int c) { return row(c); }, nodes, cells);
}

const PbCell* PbTriangleMesh2D::getCell(int cellIndex) const
{
  if (cellIndex < 0 || cellIndex >= m_numMeshCells)
    return nullptr;
  const int* n = row(cellIndex);
  // A null m_zCoord makes set treat the triangle as plane. The returned cell is overwritten by the
  // next getCell on this mesh.
  m_cell.set(cellIndex, xNodes, yNodes, m_zCoord, n[0], n[1], n[2]);
  return &m_cell;
}

// Turns around edge[0]: from the given cell it crosses the other edge at that node and returns the
// cell beyond, or -1 when there is none. With triangle 4 7 9 and edge (4, 7), the edge becomes (4,
// 9) and the result is the other owner of 4 and 9.
int PbTriangleMesh2D::getAdjacentCellAround(int cellIndex, PbArrayOfInt& edge) const
{
  if (cellIndex < 0 || cellIndex >= m_numMeshCells || edge.getNum() < 2)
    return -1;
  const int a = edge[0];
  const int b = edge[1];
  const int* triangle = row(cellIndex);
  int c = -1;
  // The third corner is the one that is neither end of the edge.
  for (int k = 0; k < 3 && c < 0; ++k)
    if (triangle[k] != a && triangle[k] != b)
      c = triangle[k];
  if (c < 0)
    return -1;
  // The edge is rewritten before the neighbour is looked up, so it is updated even when -1 is
  // returned at a boundary. getOneLimit depends on this to read the boundary edge.
  edge[1] = c;
  PbArrayOfInt& pair = meshScratch(MeshScratch::EDGE_NODES);
  pair.empty();
  pair.add(a);
  pair.add(c);
  PbArrayOfInt& owners = meshScratch(MeshScratch::EDGE_OWNERS);
  getNodesOwnerCellsInd(pair, owners);
  // A single owner means that the edge lies on the boundary. With more than two, the first owner
  // other than cellIndex is taken.
  if (owners.getNum() < 2)
    return -1;
  return owners[0] == cellIndex ? owners[1] : owners[0];
}

void PbTriangleMesh2D::getOneLimit(int nodeIndex, PbArrayOfInt& limitNodes) const
{
  const int* owners = nullptr;
  int numOwners = 0;
  ownerCells(nodeIndex, owners, numOwners);
  // A node that belongs to no triangle leaves limitNodes as it was.
  if (numOwners == 0)
    return;

  // The first edge of the first owner that has the node as an end, the node first.
  int startCell = owners[0];
  // For node 4 in triangle 7 9 4, the pair 7-9 is skipped and 9-4 matches, so the walk starts with
  // the edge (4, 9).
  const int* triangle = row(startCell);
  int other = nodeIndex;
  for (int k = 0; k < 3; ++k) {
    const int p = triangle[k];
    const int q = triangle[(k + 1) % 3];
    if (p == nodeIndex || q == nodeIndex) {
      other = p == nodeIndex ? q : p;
      break;
    }
  }
  PbArrayOfInt pair;
  pair.add(nodeIndex);
  pair.add(other);

  limitNodes.empty();
  // Bounds for meshes that are not manifold (an edge of three triangles, two fans meeting at a
  // node), where the walk could otherwise turn or go round forever.
  const int maxTurns = m_numMeshCells;
  const int maxNodes = elemIndexSize + 1;
  int current = nodeIndex;
  // Each pass turns around current until no cell follows, then moves to the far end of the
  // boundary edge found. On a lone triangle 0 1 2 starting at node 0, the pivots are 0, 2, 1 and
  // the next node reached is 0, so the list is 0, 2, 1 with the start not repeated.
  for (;;) {
    limitNodes.add(current);
    int cell = startCell;
    int turns = 0;
    for (;;) {
      const int next = getAdjacentCellAround(cell, pair);
      if (next < 0)
        break;
      // Coming back to startCell means the triangles close a full ring around current, so no
      // boundary passes there.
      if (next == startCell || ++turns > maxTurns) {
        limitNodes.empty(); // an interior node
        return;
      }
      cell = next;
    }
    // (current, pair[1]) is a boundary edge of `cell`: continue along it.
    const int reached = pair[1];
    // The edge is reversed because getAdjacentCellAround turns around its first entry: the node
    // just reached becomes the pivot, and the turn starts from the boundary edge just followed.
    pair[0] = reached;
    pair[1] = current;
    if (reached == nodeIndex)
      return;
    // Giving up has the same result as an interior node: an empty list.
    if (limitNodes.getNum() >= maxNodes) {
      limitNodes.empty();
      return;
    }
    current = reached;
    // The next fan starts at the last cell of this one, which owns the boundary edge.
    startCell = cell;
  }
}

void PbTriangleMesh2D::print(FILE* stream) const
{
  PbIndexedMesh2D::print(stream);
  fputs(m_isVoronoiGeometry ? "PbTriangleMesh2D:: m_isVoronoiGeometry = TRUE\n"
                            : "PbTriangleMesh2D:: m_isVoronoiGeometry = FALSE\n",
        stream);
  const int* const* rows = rowTable();
  if (!rows) {
    fprintf(stream, "PbTriangleMesh2D:: triangleIndex = NULL\n");
    return;
  }
  fprintf(stream, "PbTriangleMesh2D:: triangleIndex = (adress %p) \n", static_cast<const void*>(rows));
  for (int i = 0; i < m_numMeshCells; ++i)
    fprintf(stream, "PbTriangleMesh2D:: triangleIndex[%d] = %d %d %d\n", i, rows[i][0], rows[i][1], rows[i][2]);
}

int operator==(const PbTriangleMesh2D&, const PbTriangleMesh2D&)
{
  return 0;
}
