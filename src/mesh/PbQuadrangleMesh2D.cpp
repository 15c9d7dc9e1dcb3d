/*
 * Stores a surface mesh of four-node cells and turns any one of them into a PbQuadrangleCell on
 * request. The constructors and setGeometry overloads all go through the inherited takeGeometry,
 * which receives the coordinates and the node index list, four entries to a cell. Readers then go
 * through rowTable() or row() to reach the nodes of a cell. Single cells are not kept as objects:
 * getCell refills the one member m_cell, so its result holds only until the next call.
 */
#include <Tessaro/mesh/PbQuadrangleMesh2D.h>

#include "UnstructuredSupport.h"

using namespace tessaro_unstructured;

PbQuadrangleMesh2D::PbQuadrangleMesh2D(int isDataDuplicate)
  : PbIndexedMesh2D(0, nullptr, isDataDuplicate, 4), m_cell(this)
{
}

PbQuadrangleMesh2D::PbQuadrangleMesh2D(int numNodes, const float* x, const float* y, int numCells,
                                       const int* quadrangleIndex, int isDataDuplicate)
  : PbQuadrangleMesh2D(isDataDuplicate)
{
  // A null z goes with FALSE for the flat form, while the overload with z passes TRUE. The last
  // argument is FALSE in the constructors and TRUE in setGeometry, so keep the two groups apart
  // when changing either.
  takeGeometry("PbQuadrangleMesh2D::PbQuadrangleMesh2D", numNodes, x, y, FALSE, nullptr, numCells, quadrangleIndex,
               nullptr, FALSE);
}

PbQuadrangleMesh2D::PbQuadrangleMesh2D(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                       const int* quadrangleIndex, int isDataDuplicate)
  : PbQuadrangleMesh2D(isDataDuplicate)
{
  takeGeometry("PbQuadrangleMesh2D::PbQuadrangleMesh2D", numNodes, x, y, TRUE, z, numCells, quadrangleIndex, nullptr,
               FALSE);
}

// Delegating to the plain constructor ties m_cell to this mesh instead of copying the cell of the
// source.
PbQuadrangleMesh2D::PbQuadrangleMesh2D(const PbQuadrangleMesh2D& other) : PbQuadrangleMesh2D(other.isDataDuplicate)
{
  // A fresh mesh has no set and no connection: the assignment only copies.
  PbIndexedMesh2D::operator=(other);
}

PbQuadrangleMesh2D& PbQuadrangleMesh2D::operator=(const PbQuadrangleMesh2D& other)
{
  // m_cell is left alone because it is only working storage that getCell overwrites.
  PbIndexedMesh2D::operator=(other);
  return *this;
}

PbQuadrangleMesh2D::~PbQuadrangleMesh2D() = default;

void PbQuadrangleMesh2D::setGeometry(int numNodes, const float* x, const float* y, int numCells,
                                     const int* quadrangleIndex)
{
  takeGeometry("PbQuadrangleMesh2D::setGeometry", numNodes, x, y, FALSE, nullptr, numCells, quadrangleIndex, nullptr,
               TRUE);
}

void PbQuadrangleMesh2D::setGeometry(int numNodes, const float* x, const float* y, const float* z, int numCells,
                                     const int* quadrangleIndex)
{
  takeGeometry("PbQuadrangleMesh2D::setGeometry", numNodes, x, y, TRUE, z, numCells, quadrangleIndex, nullptr, TRUE);
}

void PbQuadrangleMesh2D::getGeometry(int& numNodes, const float*& x, const float*& y, int& numCells,
                                     const int*& quadrangleIndex) const
{
  getNodes(numNodes, x, y);
  numCells = m_numMeshCells;
  // The flat index list is given out only when the row table exists; otherwise the caller gets
  // null and must test for it.
  quadrangleIndex = rowTable() ? elemIndex : nullptr;
}

void PbQuadrangleMesh2D::getGeometry(int& numNodes, const float*& x, const float*& y, int& numCells,
                                     const int* const*& quadrangleIndex) const
{
  getNodes(numNodes, x, y);
  numCells = m_numMeshCells;
  quadrangleIndex = rowTable();
}

void PbQuadrangleMesh2D::getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                                     const int*& quadrangleIndex) const
{
  getGeometry(numNodes, x, y, numCells, quadrangleIndex);
  z = m_zCoord;
}

void PbQuadrangleMesh2D::getGeometry(int& numNodes, const float*& x, const float*& y, const float*& z, int& numCells,
                                     const int* const*& quadrangleIndex) const
{
  getGeometry(numNodes, x, y, numCells, quadrangleIndex);
  z = m_zCoord;
}

void PbQuadrangleMesh2D::getNodesOwnerCellsInd(const PbArrayOfInt& nodes, PbArrayOfInt& cells) const
{
  const int* owners = nullptr;
  int count = 0;
  // A cell that owns all the nodes must own the first one, so only the owners of nodes[0] are
  // examined. An empty list asks for node -1.
  ownerCells(nodes.getNum() > 0 ? nodes[0] : -1, owners, count);
  ownersOfAllNodes(
    owners, count, 4, [this](int c) { return row(c); }, nodes, cells);
}

const PbCell* PbQuadrangleMesh2D::getCell(int cellIndex) const
{
  if (cellIndex < 0 || cellIndex >= m_numMeshCells)
    return nullptr;
  const int* n = row(cellIndex);
  // When m_zCoord is null, the cell's set falls back to its flat form with normal (0, 0, 1).
  m_cell.set(cellIndex, xNodes, yNodes, m_zCoord, n[0], n[1], n[2], n[3]);
  return &m_cell;
}

void PbQuadrangleMesh2D::print(FILE* stream) const
{
  PbIndexedMesh2D::print(stream);
  const int* const* rows = rowTable();
  if (!rows) {
    fprintf(stream, "PbQuadrangleMesh2D:: quadrangleIndex = NULL\n");
    return;
  }
  fprintf(stream, "PbQuadrangleMesh2D:: quadrangleIndex = (adress %p) \n", static_cast<const void*>(rows));
  for (int i = 0; i < m_numMeshCells; ++i)
    fprintf(stream, "%d %d %d %d\n", rows[i][0], rows[i][1], rows[i][2], rows[i][3]);
  fprintf(stream, "\n");
}

int operator==(const PbQuadrangleMesh2D&, const PbQuadrangleMesh2D&)
{
  // The answer is 0 even for a mesh and itself, so compare addresses to test for identity.
  return 0;
}
