/*
 * Holds a structured grid of quadrangles whose nodes have stored x and y values and an optional z,
 * node (i, j) being number i * m_numY + j. The arrays behind m_x and m_y are the grid's own copies
 * or the caller's, according to isDataDuplicate; the row tables point into them and must be
 * rebuilt whenever they move. Queries read the flat arrays and answer the origin or null when
 * there is nothing to read. One cell object is refilled by getCell, so a returned cell keeps its
 * content only until the next one is asked for.
 */
#include <Tessaro/mesh/PbCartesianGrid2D.h>

#include "internal/GridSupport.h"

#include <Inventor/fields/SoMFVec3f.h>

using namespace tessaro::gridsupport;

PbCartesianGrid2D::PbCartesianGrid2D(int isDataDuplicate)
  : PbGrid2D(0, 0, isDataDuplicate), m_quadrangleCell(this), m_x(nullptr), m_y(nullptr)
{
}

PbCartesianGrid2D::PbCartesianGrid2D(int numX, int numY, const float* x, const float* y, int isDataDuplicate)
  : PbCartesianGrid2D(isDataDuplicate)
{
  // The delegated constructor has already made an empty grid, which is what remains when the
  // arguments are refused here.
  if (checkGeometry("PbCartesianGrid2D::PbCartesianGrid2D", numX, numY, x, y))
    installGeometry("PbCartesianGrid2D::PbCartesianGrid2D", numX, numY, x, y, nullptr, FALSE);
}

PbCartesianGrid2D::PbCartesianGrid2D(int numX, int numY, const float* x, const float* y, const float* z,
                                     int isDataDuplicate)
  : PbCartesianGrid2D(isDataDuplicate)
{
  if (checkGeometry("PbCartesianGrid2D::PbCartesianGrid2D", numX, numY, x, y))
    installGeometry("PbCartesianGrid2D::PbCartesianGrid2D", numX, numY, x, y, z, FALSE);
}

// The cell object is made for this grid instead of being copied, and both pointers stay null until
// copyXY sets them.
PbCartesianGrid2D::PbCartesianGrid2D(const PbCartesianGrid2D& other)
  : PbGrid2D(other), m_quadrangleCell(this), m_x(nullptr), m_y(nullptr)
{
  copyXY(other);
}

PbCartesianGrid2D& PbCartesianGrid2D::operator=(const PbCartesianGrid2D& other)
{
  if (this != &other) {
    PbGrid2D::operator=(other);
    copyXY(other);
  }
  return *this;
}

PbCartesianGrid2D::~PbCartesianGrid2D() = default;

// Needs the base part copied first: the element count comes from the other grid, but buildRows
// reads this grid's own counts.
void PbCartesianGrid2D::copyXY(const PbCartesianGrid2D& other)
{
  const size_t n = static_cast<size_t>(other.m_numX) * other.m_numY;
  if (isDataDuplicate) {
    // A missing array becomes an empty range, and its pointer below stays null rather than taking
    // data() of an empty vector, because the readers test for null.
    m_ownedX.assign(other.m_x ? other.m_x : nullptr, other.m_x ? other.m_x + n : nullptr);
    m_ownedY.assign(other.m_y ? other.m_y : nullptr, other.m_y ? other.m_y + n : nullptr);
    m_x = other.m_x ? m_ownedX.data() : nullptr;
    m_y = other.m_y ? m_ownedY.data() : nullptr;
  } else {
    m_ownedX.clear();
    m_ownedY.clear();
    // Shared, not copied: the arrays must outlive this grid too.
    m_x = other.m_x;
    m_y = other.m_y;
  }
  // The rows are rebuilt rather than copied, since the other grid's rows may point into arrays
  // that it owns.
  if (other.m_xRows.empty()) {
    m_xRows.clear();
    m_yRows.clear();
  } else {
    buildRows();
  }
}

void PbCartesianGrid2D::setXYGeometry(int numX, int numY, const float* x, const float* y)
{
  const size_t n = static_cast<size_t>(numX) * numY;
  if (isDataDuplicate) {
    // Copy both before changing anything, so that running out of memory leaves the old arrays.
    std::vector<float> newX(n > 0 && x ? x : nullptr, n > 0 && x ? x + n : nullptr);
    std::vector<float> newY(n > 0 && y ? y : nullptr, n > 0 && y ? y + n : nullptr);
    // The swap leaves the old arrays in the temporaries, freed at the end of this block, so x and
    // y may even point into them.
    m_ownedX.swap(newX);
    m_ownedY.swap(newY);
    m_x = n > 0 && x ? m_ownedX.data() : nullptr;
    m_y = n > 0 && y ? m_ownedY.data() : nullptr;
  } else {
    m_x = n > 0 ? x : nullptr;
    m_y = n > 0 ? y : nullptr;
  }
  m_xRows.assign(numX, nullptr);
  m_yRows.assign(numX, nullptr);
  // The row tables are built for the new counts, which setDim installs right after.
  for (int i = 0; i < numX; ++i) {
    // With numY = 4, row 2 starts at value 8.
    m_xRows[i] = m_x ? m_x + static_cast<size_t>(i) * numY : nullptr;
    m_yRows[i] = m_y ? m_y + static_cast<size_t>(i) * numY : nullptr;
  }
}

void PbCartesianGrid2D::buildRows()
{
  m_xRows.assign(m_numX, nullptr);
  m_yRows.assign(m_numX, nullptr);
  for (int i = 0; i < m_numX; ++i) {
    m_xRows[i] = m_x ? m_x + static_cast<size_t>(i) * m_numY : nullptr;
    m_yRows[i] = m_y ? m_y + static_cast<size_t>(i) * m_numY : nullptr;
  }
}

void PbCartesianGrid2D::getXYGeometry(const float*& x, const float*& y) const
{
  x = m_x;
  y = m_y;
}

void PbCartesianGrid2D::getGeometry(int& numX, int& numY, const float**& xRows, const float**& yRows) const
{
  numX = m_numX;
  numY = m_numY;
  xRows = m_xRows.empty() ? nullptr : const_cast<const float**>(m_xRows.data());
  yRows = m_yRows.empty() ? nullptr : const_cast<const float**>(m_yRows.data());
}

void PbCartesianGrid2D::getGeometry(int& numX, int& numY, const float**& xRows, const float**& yRows,
                                    const float**& zRows) const
{
  getGeometry(numX, numY, xRows, yRows);
  zRows = m_zRows.empty() ? nullptr : const_cast<const float**>(m_zRows.data());
}

SbVec3f PbCartesianGrid2D::getNodeCoord(int nodeIndex) const
{
  if (nodeIndex < 0 || nodeIndex >= numMeshNodes || !m_x || !m_y)
    return SbVec3f(0.0f, 0.0f, 0.0f);
  return SbVec3f(m_x[nodeIndex], m_y[nodeIndex], m_zCoord ? m_zCoord[nodeIndex] : 0.0f);
}

SbVec3f PbCartesianGrid2D::getNodeCoord(int i, int j) const
{
  // Both indices are checked here because a bad j can still give an existing node: with m_numY =
  // 4, (0, 5) would read node 5, which is (1, 1).
  if (i < 0 || i >= m_numX || j < 0 || j >= m_numY)
    return SbVec3f(0.0f, 0.0f, 0.0f);
  return getNodeCoord(i * m_numY + j);
}

// The heights come from the argument, not from m_zCoord, so the same grid can be raised by another
// set of values; a null z gives a flat grid.
void PbCartesianGrid2D::getNodesCoord(const float* z, SoMFVec3f& coords) const
{
  coords.setNum(numMeshNodes);
  SbVec3f* points = coords.startEditing();
  for (int n = 0; n < numMeshNodes; ++n)
    points[n].setValue(m_x ? m_x[n] : 0.0f, m_y ? m_y[n] : 0.0f, z ? z[n] : 0.0f);
  coords.finishEditing();
}

const PbCell* PbCartesianGrid2D::getCell(int cellIndex) const
{
  if (cellIndex < 0 || cellIndex >= m_numMeshCells || !m_x || !m_y)
    return nullptr;
  // Cells are numbered with j fastest, m_numY - 1 to a row. With m_numY = 4, cell 5 has i = 1 and
  // j = 2, so n0 = 6 and its corners are nodes 6, 10, 11 and 7.
  const int i = cellIndex / (m_numY - 1);
  const int j = cellIndex % (m_numY - 1);
  const int n0 = i * m_numY + j;
  m_quadrangleCell.set(cellIndex, m_x, m_y, m_zCoord, n0, n0 + m_numY, n0 + m_numY + 1, n0 + 1);
  return &m_quadrangleCell;
}

const PbCell* PbCartesianGrid2D::findContainingCellProtected(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                                             PbArrayOfInt&) const
{
  // Tries the cells in index order, so a point on a shared edge goes to the lowest-numbered cell
  // that accepts it.
  for (int c = 0; c < m_numMeshCells; ++c) {
    const PbCell* cell = getCell(c);
    if (cell && cell->locatePoint(point, tolerance, pcoord))
      return cell;
  }
  return nullptr;
}

void PbCartesianGrid2D::updateBoundingBox()
{
  m_boundingBox.makeEmpty();
  for (int n = 0; n < numMeshNodes; ++n)
    m_boundingBox.extendBy(getNodeCoord(n));
}

void PbCartesianGrid2D::print(FILE* stream) const
{
  PbGrid2D::print(stream);
  fprintf(stream, "PbCartesianGrid2D:: numX, numY = %d %d\n", m_numX, m_numY);
  const struct {
    const char* name;
    const std::vector<const float*>& rows;
  } tables[2] = {{"x", m_xRows}, {"y", m_yRows}};
  for (const auto& table : tables) {
    // The first row stands for all of them: rows are null together, when their array is missing.
    if (table.rows.empty() || !table.rows[0]) {
      fprintf(stream, "PbCartesianGrid2D:: %s = NULL\n", table.name);
      continue;
    }
    fprintf(stream, "PbCartesianGrid2D:: %s, %s[0] = %p %p ...\n", table.name, table.name,
            static_cast<const void*>(table.rows.data()), static_cast<const void*>(table.rows[0]));
    for (int i = 0; i < m_numX; ++i)
      printValues(stream, table.rows[i], m_numY);
  }
}

int operator==(const PbCartesianGrid2D&, const PbCartesianGrid2D&)
{
  // Even a grid compared with itself gets 0, so this cannot serve to recognise a grid.
  return 0;
}
