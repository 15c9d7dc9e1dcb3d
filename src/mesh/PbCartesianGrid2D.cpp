#include <Tessaro/mesh/PbCartesianGrid2D.h>

#include "internal/GridSupport.h"

#include <Inventor/fields/SoMFVec3f.h>

using namespace tessaro::gridsupport;

PbCartesianGrid2D::PbCartesianGrid2D(int isDataDuplicate) : PbGrid2D(0, 0, isDataDuplicate), m_quadrangleCell(this) {}

PbCartesianGrid2D::PbCartesianGrid2D(int numX, int numY, const float* x, const float* y, int isDataDuplicate)
  : PbCartesianGrid2D(isDataDuplicate)
{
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

PbCartesianGrid2D::PbCartesianGrid2D(const PbCartesianGrid2D& other) : PbGrid2D(other), m_quadrangleCell(this)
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

void PbCartesianGrid2D::copyXY(const PbCartesianGrid2D& other)
{
  const size_t n = static_cast<size_t>(other.m_numX) * other.m_numY;
  m_x.take(other.m_x.get(), n, isDataDuplicate);
  m_y.take(other.m_y.get(), n, isDataDuplicate);
  if (other.m_xRows.empty()) {
    m_xRows.clear();
    m_yRows.clear();
  } else {
    buildRows();
  }
}

void PbCartesianGrid2D::setXYGeometry(int numX, int numY, const float* x, const float* y)
{
  const size_t n = numX > 0 && numY > 0 ? static_cast<size_t>(numX) * numY : 0;
  PiMeshArray<float>::takeBoth(m_x, x, n, m_y, y, n, isDataDuplicate);
  m_xRows.assign(numX, nullptr);
  m_yRows.assign(numX, nullptr);
  // The row tables are built for the new counts, which setDim installs right after.
  for (int i = 0; i < numX; ++i) {
    m_xRows[i] = m_x.get() ? m_x.get() + static_cast<size_t>(i) * numY : nullptr;
    m_yRows[i] = m_y.get() ? m_y.get() + static_cast<size_t>(i) * numY : nullptr;
  }
}

void PbCartesianGrid2D::buildRows()
{
  m_xRows.assign(m_numX, nullptr);
  m_yRows.assign(m_numX, nullptr);
  for (int i = 0; i < m_numX; ++i) {
    m_xRows[i] = m_x.get() ? m_x.get() + static_cast<size_t>(i) * m_numY : nullptr;
    m_yRows[i] = m_y.get() ? m_y.get() + static_cast<size_t>(i) * m_numY : nullptr;
  }
}

void PbCartesianGrid2D::getXYGeometry(const float*& x, const float*& y) const
{
  x = m_x.get();
  y = m_y.get();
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
  if (nodeIndex < 0 || nodeIndex >= numMeshNodes || !m_x.get() || !m_y.get())
    return SbVec3f(0.0f, 0.0f, 0.0f);
  return SbVec3f(m_x.get()[nodeIndex], m_y.get()[nodeIndex], m_zCoord ? m_zCoord[nodeIndex] : 0.0f);
}

SbVec3f PbCartesianGrid2D::getNodeCoord(int i, int j) const
{
  if (i < 0 || i >= m_numX || j < 0 || j >= m_numY)
    return SbVec3f(0.0f, 0.0f, 0.0f);
  return getNodeCoord(i * m_numY + j);
}

void PbCartesianGrid2D::getNodesCoord(const float* z, SoMFVec3f& coords) const
{
  coords.setNum(numMeshNodes);
  SbVec3f* points = coords.startEditing();
  for (int n = 0; n < numMeshNodes; ++n)
    points[n].setValue(m_x.get() ? m_x.get()[n] : 0.0f, m_y.get() ? m_y.get()[n] : 0.0f, z ? z[n] : 0.0f);
  coords.finishEditing();
}

const PbCell* PbCartesianGrid2D::getCell(int cellIndex) const
{
  if (cellIndex < 0 || cellIndex >= m_numMeshCells || !m_x.get() || !m_y.get())
    return nullptr;
  const int i = cellIndex / (m_numY - 1);
  const int j = cellIndex % (m_numY - 1);
  const int n0 = i * m_numY + j;
  m_quadrangleCell.set(cellIndex, m_x.get(), m_y.get(), m_zCoord, n0, n0 + m_numY, n0 + m_numY + 1, n0 + 1);
  return &m_quadrangleCell;
}

const PbCell* PbCartesianGrid2D::findContainingCellProtected(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                                             PbArrayOfInt&) const
{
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
  return 0;
}
