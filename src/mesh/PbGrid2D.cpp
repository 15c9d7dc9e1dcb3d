/*
 * Gives a 2D mesh the structure of a grid of numX by numY nodes, so that neighbours, owners and
 * limits come from arithmetic on indices instead of stored tables. Node (i, j) has index i * numY
 * + j and cell (i, j) has index i * (numY - 1) + j, a numbering shared by all the methods. New
 * geometry passes through checkGeometry, installGeometry and finishGeometry in that order; the
 * first refuses bad input before anything changes, and the last brings counts, boxes and listeners
 * up to date. The row table m_zRows points into the z array and has to be rebuilt whenever that
 * array changes.
 */
#include <Tessaro/mesh/PbGrid2D.h>

#include "CellBoxExtremes.h"
#include "internal/GridSupport.h"

#include <Inventor/SbBox3f.h>

#include <new>

using namespace tessaro::gridsupport;

// Counts that nodeCount refuses leave a grid of 0 by 0 nodes.
PbGrid2D::PbGrid2D(int numX, int numY, int isDataDuplicate) : PbMesh2D(isDataDuplicate), m_numX(0), m_numY(0)
{
  if (nodeCount(numX, numY) >= 0)
    setDim(numX, numY);
}

PbGrid2D::PbGrid2D(int numX, int numY, const float* z, int isDataDuplicate)
  : PbMesh2D(isDataDuplicate), m_numX(0), m_numY(0)
{
  if (nodeCount(numX, numY) >= 0) {
    setZCoordMatrix(numX, numY, z);
    setDim(numX, numY);
  }
}

PbGrid2D::PbGrid2D(const PbGrid2D& other) : PbMesh2D(other), m_numX(other.m_numX), m_numY(other.m_numY)
{
  // The rows are built from this grid's own m_zCoord; copied ones would point into the z array of
  // the other grid.
  buildZRows();
}

PbGrid2D& PbGrid2D::operator=(const PbGrid2D& other)
{
  if (this != &other) {
    // Cleared first, so that no row points to the old z array while the base class replaces it.
    m_zRows.clear();
    PbMesh2D::operator=(other);
    m_numX = other.m_numX;
    m_numY = other.m_numY;
    buildZRows();
  }
  return *this;
}

PbGrid2D::~PbGrid2D() = default;

void PbGrid2D::getDim(int& numX, int& numY) const
{
  numX = m_numX;
  numY = m_numY;
}

void PbGrid2D::getNodeIndices(int n, int& i, int& j) const
{
  if (n < 0 || n >= numMeshNodes || m_numY <= 0) {
    i = j = -1;
    return;
  }
  // In a grid of 3 by 4 nodes, node 6 gives i = 1 and j = 2.
  i = n / m_numY;
  j = n % m_numY;
}

void PbGrid2D::getCellIndices(int c, int& i, int& j) const
{
  if (c < 0 || c >= m_numMeshCells) {
    i = j = -1;
    return;
  }
  // A valid c means there is at least one cell, so m_numY is 2 or more and the divisor is not
  // zero. With 3 by 4 nodes, cell 4 gives i = 1 and j = 1.
  i = c / (m_numY - 1);
  j = c % (m_numY - 1);
}

void PbGrid2D::getGeometry(int& numX, int& numY, const float*& x, const float*& y) const
{
  numX = m_numX;
  numY = m_numY;
  getXYGeometry(x, y);
}

void PbGrid2D::getGeometry(int& numX, int& numY, const float*& x, const float*& y, const float*& z) const
{
  getGeometry(numX, numY, x, y);
  z = m_zCoord;
}

void PbGrid2D::setGeometry(int numX, int numY, const float* x, const float* y)
{
  // Refused input leaves the present geometry untouched. The null z also drops the rows of an
  // earlier z.
  if (checkGeometry("PbGrid2D::setGeometry", numX, numY, x, y))
    installGeometry("PbGrid2D::setGeometry", numX, numY, x, y, nullptr, TRUE);
}

void PbGrid2D::setGeometry(int numX, int numY, const float* x, const float* y, const float* z)
{
  if (checkGeometry("PbGrid2D::setGeometry", numX, numY, x, y))
    installGeometry("PbGrid2D::setGeometry", numX, numY, x, y, z, TRUE);
}

int PbGrid2D::checkCounts(const char* method, int numX, int numY) const
{
  if (nodeCount(numX, numY) < 0) {
    refuse(method, "counts %d x %d refused: each must be 0 or more and their product at most %d", numX, numY, INT_MAX);
    return 0;
  }
  return 1;
}

int PbGrid2D::checkGeometry(const char* method, int numX, int numY, const float* x, const float* y) const
{
  if (!checkCounts(method, numX, numY))
    return 0;
  // A grid without nodes may come with null arrays, which is how a grid is emptied.
  if (nodeCount(numX, numY) > 0 && (!x || !y)) {
    refuse(method, "a grid of %d x %d nodes needs both x and y arrays", numX, numY);
    return 0;
  }
  return 1;
}

// Expects counts that were already checked. Returns 0 when memory runs out, and the grid is then
// empty rather than half replaced; finishGeometry runs either way.
int PbGrid2D::installGeometry(const char* method, int numX, int numY, const float* x, const float* y, const float* z,
                              int notify)
{
  int installed = 1;
  try {
    setZCoordMatrix(numX, numY, z);
    setXYGeometry(numX, numY, x, y);
  } catch (const std::bad_alloc&) {
    installed = 0;
    refuse(method, "not enough memory for a grid of %d x %d nodes; the grid is left empty", numX, numY);
    // The arguments are zeroed too, because finishGeometry below takes its counts from them.
    numX = numY = 0;
    x = y = nullptr;
    setZCoordMatrix(0, 0, nullptr);
    setXYGeometry(0, 0, nullptr, nullptr);
  }
  finishGeometry(numX, numY, notify);
  return installed;
}

void PbGrid2D::finishGeometry(int numX, int numY, int notify)
{
  // The new counts are passed on while the members still hold the old ones. With notify 0, neither
  // the sets nor the listeners are touched, and that is left to the caller.
  if (notify)
    removeStaleSets(nodeCount(numX, numY), cellCount(numX, numY));
  setDim(numX, numY);
  updateBoundingBox();
  // The smallest and biggest cell boxes belong to the old coordinates.
  m_isCellBoxValid = 0;
  if (notify) {
    setChangeType(MESH_GEOMETRY_CHANGED);
    notifyChange();
  }
}

void PbGrid2D::setDim(int numX, int numY)
{
  m_numX = numX;
  m_numY = numY;
  numMeshNodes = nodeCount(numX, numY); // counts were checked: fits an int
  m_numMeshCells = cellCount(numX, numY);
}

// Makes m_zRows[i][j] the z of node i * numY + j. Without z, or with a zero count, the table stays
// empty.
void PbGrid2D::setZCoordMatrix(int numX, int numY, const float* z)
{
  setZCoord(numX * numY, z);
  m_zRows.clear();
  if (numX && numY && z) {
    m_zRows.resize(numX);
    for (int i = 0; i < numX; ++i)
      m_zRows[i] = m_zCoord + static_cast<size_t>(i) * numY;
  }
}

// Does the same from the members, for copies, where no z argument is at hand.
void PbGrid2D::buildZRows()
{
  m_zRows.clear();
  if (m_zCoord && m_numX && m_numY) {
    m_zRows.resize(m_numX);
    for (int i = 0; i < m_numX; ++i)
      m_zRows[i] = m_zCoord + static_cast<size_t>(i) * m_numY;
  }
}

// A node belongs to the cells on either side of it in i and j that exist: one at a corner, two on
// a side, four inside. In a grid of 3 by 3 nodes, the middle node 4 gives cells 3, 1, 0 and 2. A
// bad index gives an empty list.
void PbGrid2D::getNodeOwnerCellsInd(int nodeIndex, PbArrayOfInt& cells) const
{
  cells.empty();
  int i, j;
  getNodeIndices(nodeIndex, i, j);
  if (i < 0)
    return;
  const int di[4] = {0, -1, -1, 0};
  const int dj[4] = {0, 0, -1, -1};
  for (int k = 0; k < 4; ++k) {
    const int ci = i + di[k];
    const int cj = j + dj[k];
    if (ci >= 0 && ci < m_numX - 1 && cj >= 0 && cj < m_numY - 1)
      cells.add(ci * (m_numY - 1) + cj);
  }
}

// Lists the cells that share at least one node with this one, at most eight; the cell itself is
// left out.
void PbGrid2D::getAdjacentCellsIndByNode(int cellIndex, PbArrayOfInt& cells) const
{
  cells.empty();
  int i, j;
  getCellIndices(cellIndex, i, j);
  if (i < 0)
    return;
  for (int di = -1; di <= 1; ++di)
    for (int dj = -1; dj <= 1; ++dj) {
      const int ci = i + di;
      const int cj = j + dj;
      if ((di || dj) && ci >= 0 && ci < m_numX - 1 && cj >= 0 && cj < m_numY - 1)
        cells.add(ci * (m_numY - 1) + cj);
    }
}

// Lists only the cells that share a whole edge, at most four.
void PbGrid2D::getAdjacentCellsIndByFacet(int cellIndex, PbArrayOfInt& cells) const
{
  cells.empty();
  int i, j;
  getCellIndices(cellIndex, i, j);
  if (i < 0)
    return;
  const int di[4] = {-1, 1, 0, 0};
  const int dj[4] = {0, 0, -1, 1};
  for (int k = 0; k < 4; ++k) {
    const int ci = i + di[k];
    const int cj = j + dj[k];
    if (ci >= 0 && ci < m_numX - 1 && cj >= 0 && cj < m_numY - 1)
      cells.add(ci * (m_numY - 1) + cj);
  }
}

void PbGrid2D::getLimitIndices(PbArrayOfInt& limitNodes, PbArrayOfInt& limitSizes) const
{
  limitNodes.empty();
  limitSizes.empty();
  // A grid one node wide has no inside; its "loop" would list every node twice.
  if (m_numX < 2 || m_numY < 2)
    return;
  // Each side below leaves out its last node, which begins the next side, so no node comes twice.
  // For 3 by 4 nodes the loop is 0, 1, 2, 3, 7, 11, 10, 9, 8, 4, which makes 10.
  limitSizes.add(2 * (m_numX + m_numY) - 4);
  for (int j = 0; j <= m_numY - 2; ++j)
    limitNodes.add(j);
  for (int i = 0; i <= m_numX - 2; ++i)
    limitNodes.add(i * m_numY + m_numY - 1);
  for (int j = m_numY - 1; j >= 1; --j)
    limitNodes.add((m_numX - 1) * m_numY + j);
  for (int i = m_numX - 1; i >= 1; --i)
    limitNodes.add(i * m_numY);
}

// Fills one normal per limit node in the order of getLimitIndices. The array comes from new[] and
// is handed to the caller; it is null when there is no limit or no memory.
void PbGrid2D::axisAlignedSidesNormals(SbVec3f*& normals, const PbArrayOfInt& limitSizes, int xAscending,
                                       int yAscending) const
{
  normals = nullptr;
  if (limitSizes.getNum() == 0 || limitSizes[0] <= 0)
    return;
  const int n = limitSizes[0];
  // The size comes from the caller: a size no memory can hold gives no normals, not an exception.
  normals = new (std::nothrow) SbVec3f[n];
  if (!normals) {
    refuse("PbGrid2D::getSidesNormals", "no memory for %d normals", n);
    return;
  }
  // Outward whatever the direction of the axes: the first column lies at the low end of x only
  // when x ascends.
  const float sx = xAscending ? 1.0f : -1.0f;
  const float sy = yAscending ? 1.0f : -1.0f;
  struct Side {
    int count;
    SbVec3f normal;
  };
  const int cols = m_numX >= 2 && m_numY >= 2 ? m_numY - 1 : 0;
  const int rows = m_numX >= 2 && m_numY >= 2 ? m_numX - 1 : 0;
  // The sides follow the walk of the loop: first column, last row, last column, first row. The
  // counts must match those of getLimitIndices, or normals would slip onto the wrong side.
  const Side sides[4] = {{cols, SbVec3f(-sx, 0.0f, 0.0f)},
                         {rows, SbVec3f(0.0f, sy, 0.0f)},
                         {cols, SbVec3f(sx, 0.0f, 0.0f)},
                         {rows, SbVec3f(0.0f, -sy, 0.0f)}};
  int k = 0;
  for (const Side& side : sides)
    for (int m = 0; m < side.count && k < n; ++m)
      normals[k++] = side.normal;
  // Sizes that ask for more nodes than the loop has get null normals for the rest.
  for (; k < n; ++k)
    normals[k].setValue(0.0f, 0.0f, 0.0f);
}

// Finds the smallest and biggest cell in one pass and keeps them until finishGeometry resets the
// flag.
void PbGrid2D::updateCellBoundingBox() const
{
  CellBoxExtremes extremes;
  for (int i = 0; i < m_numX - 1; ++i)
    for (int j = 0; j < m_numY - 1; ++j) {
      SbBox3f box;
      box.extendBy(getNodeCoord(i, j));
      box.extendBy(getNodeCoord(i + 1, j));
      box.extendBy(getNodeCoord(i + 1, j + 1));
      box.extendBy(getNodeCoord(i, j + 1));
      extremes.consider(i * (m_numY - 1) + j, box);
    }
  extremes.store(m_smallestCellBox, m_smallestCellIndex, m_biggestCellBox, m_biggestCellIndex);
  m_isCellBoxValid = 1;
}

void PbGrid2D::print(FILE* stream) const
{
  PbMesh2D::print(stream);
  fprintf(stream, "PbGrid2D:: numX,numY %d %d\n", m_numX, m_numY);
}
