#include <Tessaro/mesh/PbParalCartesianGrid2D.h>

#include "internal/GridSupport.h"

#include <Tessaro/helpers/PiNumericFormat.h>

#include <Inventor/fields/SoMFVec3f.h>

#include <cmath>

using namespace tessaro::gridsupport;

PbParalCartesianGrid2D::PbParalCartesianGrid2D(int isDataDuplicate)
  : PbCartesianGrid2D(isDataDuplicate), m_xAxis(nullptr), m_yAxis(nullptr), m_pixelCell(this)
{
}

PbParalCartesianGrid2D::PbParalCartesianGrid2D(int numX, int numY, const float* x, const float* y, int isDataDuplicate)
  : PbParalCartesianGrid2D(isDataDuplicate)
{
  if (checkGeometry("PbParalCartesianGrid2D::PbParalCartesianGrid2D", numX, numY, x, y))
    installGeometry("PbParalCartesianGrid2D::PbParalCartesianGrid2D", numX, numY, x, y, nullptr, FALSE);
}

PbParalCartesianGrid2D::PbParalCartesianGrid2D(int numX, int numY, const float* x, const float* y, const float* z,
                                               int isDataDuplicate)
  : PbParalCartesianGrid2D(isDataDuplicate)
{
  if (checkGeometry("PbParalCartesianGrid2D::PbParalCartesianGrid2D", numX, numY, x, y))
    installGeometry("PbParalCartesianGrid2D::PbParalCartesianGrid2D", numX, numY, x, y, z, FALSE);
}

PbParalCartesianGrid2D::PbParalCartesianGrid2D(const PbParalCartesianGrid2D& other)
  : PbCartesianGrid2D(other), m_xAxis(nullptr), m_yAxis(nullptr), m_pixelCell(this)
{
  copyAxes(other);
}

PbParalCartesianGrid2D& PbParalCartesianGrid2D::operator=(const PbParalCartesianGrid2D& other)
{
  if (this != &other) {
    PbCartesianGrid2D::operator=(other);
    copyAxes(other);
  }
  return *this;
}

PbParalCartesianGrid2D::~PbParalCartesianGrid2D() = default;

void PbParalCartesianGrid2D::copyAxes(const PbParalCartesianGrid2D& other)
{
  if (isDataDuplicate) {
    m_ownedXAxis.assign(other.m_xAxis, other.m_xAxis ? other.m_xAxis + other.m_numX : nullptr);
    m_ownedYAxis.assign(other.m_yAxis, other.m_yAxis ? other.m_yAxis + other.m_numY : nullptr);
    m_xAxis = other.m_xAxis ? m_ownedXAxis.data() : nullptr;
    m_yAxis = other.m_yAxis ? m_ownedYAxis.data() : nullptr;
  } else {
    m_ownedXAxis.clear();
    m_ownedYAxis.clear();
    m_xAxis = other.m_xAxis;
    m_yAxis = other.m_yAxis;
  }
}

void PbParalCartesianGrid2D::setXYGeometry(int numX, int numY, const float* x, const float* y)
{
  if (isDataDuplicate) {
    std::vector<float> newX(numX > 0 && x ? x : nullptr, numX > 0 && x ? x + numX : nullptr);
    std::vector<float> newY(numY > 0 && y ? y : nullptr, numY > 0 && y ? y + numY : nullptr);
    m_ownedXAxis.swap(newX);
    m_ownedYAxis.swap(newY);
    m_xAxis = numX > 0 && x ? m_ownedXAxis.data() : nullptr;
    m_yAxis = numY > 0 && y ? m_ownedYAxis.data() : nullptr;
  } else {
    m_xAxis = numX > 0 ? x : nullptr;
    m_yAxis = numY > 0 ? y : nullptr;
  }
}

void PbParalCartesianGrid2D::getXYGeometry(const float*& x, const float*& y) const
{
  x = m_xAxis;
  y = m_yAxis;
}

SbVec3f PbParalCartesianGrid2D::getNodeCoord(int nodeIndex) const
{
  if (nodeIndex < 0 || nodeIndex >= numMeshNodes)
    return SbVec3f(0.0f, 0.0f, 0.0f);
  const int i = nodeIndex / m_numY;
  const int j = nodeIndex % m_numY;
  return SbVec3f(m_xAxis[i], m_yAxis[j], m_zCoord ? m_zCoord[nodeIndex] : 0.0f);
}

SbVec3f PbParalCartesianGrid2D::getNodeCoord(int i, int j) const
{
  if (i < 0 || i >= m_numX || j < 0 || j >= m_numY)
    return SbVec3f(0.0f, 0.0f, 0.0f);
  return getNodeCoord(i * m_numY + j);
}

void PbParalCartesianGrid2D::getNodesCoord(const float* z, SoMFVec3f& coords) const
{
  coords.setNum(numMeshNodes);
  SbVec3f* points = coords.startEditing();
  int n = 0;
  for (int i = 0; i < m_numX; ++i)
    for (int j = 0; j < m_numY; ++j, ++n)
      points[n].setValue(m_xAxis[i], m_yAxis[j], z ? z[n] : 0.0f);
  coords.finishEditing();
}

void PbParalCartesianGrid2D::updateBoundingBox()
{
  m_boundingBox.makeEmpty();
  if (numMeshNodes <= 0)
    return;
  m_boundingBox.extendBy(getNodeCoord(0, 0));
  m_boundingBox.extendBy(getNodeCoord(m_numX - 1, 0));
  m_boundingBox.extendBy(getNodeCoord(m_numX - 1, m_numY - 1));
  m_boundingBox.extendBy(getNodeCoord(0, m_numY - 1));
}

const PbCell* PbParalCartesianGrid2D::getCell(int cellIndex) const
{
  if (cellIndex < 0 || cellIndex >= m_numMeshCells)
    return nullptr;
  const int i = cellIndex / (m_numY - 1);
  const int j = cellIndex % (m_numY - 1);
  if (!m_zCoord) {
    m_pixelCell.set(m_xAxis, m_yAxis, m_numX, m_numY, i, j);
    return &m_pixelCell;
  }
  m_quadrangleCell.set(m_xAxis[i], m_yAxis[j], m_xAxis[i + 1], m_yAxis[j + 1], m_zCoord, m_numX, m_numY, i, j);
  return &m_quadrangleCell;
}

const PbCell* PbParalCartesianGrid2D::findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const
{
  const int i = getPositionInSortedArray(point[0], m_numX, m_xAxis);
  const int j = getPositionInSortedArray(point[1], m_numY, m_yAxis);
  if (i < 0 || i >= m_numX - 1 || j < 0 || j >= m_numY - 1)
    return nullptr;
  const PbCell* cell = getCell(i * (m_numY - 1) + j);
  cell->locatePoint(point, tolerance, pcoord);
  return cell;
}

const PbCell* PbParalCartesianGrid2D::findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                                         const PbCell*) const
{
  return findContainingCell(point, tolerance, pcoord);
}

float PbParalCartesianGrid2D::getArea() const
{
  if (m_zCoord)
    return PbMesh2D::getArea();
  if (numMeshNodes <= 0)
    return 0.0f;
  return std::fabs((m_xAxis[m_numX - 1] - m_xAxis[0]) * (m_yAxis[m_numY - 1] - m_yAxis[0]));
}

int PbParalCartesianGrid2D::hasSidesNormals() const
{
  return 1;
}

void PbParalCartesianGrid2D::getSidesNormals(SbVec3f*& normals, const PbArrayOfInt& limitSizes) const
{
  const int xAscending = m_numX < 2 || !m_xAxis || m_xAxis[m_numX - 1] >= m_xAxis[0];
  const int yAscending = m_numY < 2 || !m_yAxis || m_yAxis[m_numY - 1] >= m_yAxis[0];
  axisAlignedSidesNormals(normals, limitSizes, xAscending, yAscending);
}

void PbParalCartesianGrid2D::print(FILE* stream) const
{
  PbCartesianGrid2D::print(stream);
  if (m_xAxis) {
    fprintf(stream, "PbParalCartesianGrid2D:: x = %p ...\n", static_cast<const void*>(m_xAxis));
    printValues(stream, m_xAxis, m_numX);
  } else {
    fprintf(stream, "PbParalCartesianGrid2D:: x = NULL\n");
  }
  if (m_yAxis) {
    fprintf(stream, "PbParalCartesianGrid2D:: y = %p ...\n", static_cast<const void*>(m_yAxis));
    printValues(stream, m_yAxis, m_numY);
  } else {
    fprintf(stream, "PbParalCartesianGrid2D:: y = NULL\n");
  }
}

int operator==(const PbParalCartesianGrid2D&, const PbParalCartesianGrid2D&)
{
  return 0;
}
