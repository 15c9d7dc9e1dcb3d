#include <Tessaro/mesh/PbParalCartesianGrid3D.h>

#include "CellBoxExtremes.h"
#include "internal/GridSupport.h"

#include <Tessaro/helpers/PiNumericFormat.h>

#include <algorithm>
#include <cmath>

using namespace tessaro::gridsupport;

PbParalCartesianGrid3D::PbParalCartesianGrid3D(int isDataDuplicate)
  : PbCartesianGrid3D(isDataDuplicate), m_voxelCell(this)
{
}

PbParalCartesianGrid3D::PbParalCartesianGrid3D(int numX, int numY, int numZ, const float* x, const float* y,
                                               const float* z, int isDataDuplicate)
  : PbParalCartesianGrid3D(isDataDuplicate)
{
  if (checkGeometry("PbParalCartesianGrid3D::PbParalCartesianGrid3D", numX, numY, numZ, x, y, z))
    installGeometry("PbParalCartesianGrid3D::PbParalCartesianGrid3D", numX, numY, numZ, x, y, z, FALSE);
}

PbParalCartesianGrid3D::PbParalCartesianGrid3D(const PbParalCartesianGrid3D& other)
  : PbCartesianGrid3D(other), m_voxelCell(this)
{
  copyAxes(other);
}

PbParalCartesianGrid3D& PbParalCartesianGrid3D::operator=(const PbParalCartesianGrid3D& other)
{
  if (this != &other) {
    PbCartesianGrid3D::operator=(other);
    copyAxes(other);
  }
  return *this;
}

PbParalCartesianGrid3D::~PbParalCartesianGrid3D() = default;

void PbParalCartesianGrid3D::copyAxes(const PbParalCartesianGrid3D& other)
{
  for (int a = 0; a < 3; ++a)
    m_axis[a].take(other.axis(a), size_t(std::max(other.count(a), 0)), isDataDuplicate);
}

void PbParalCartesianGrid3D::setXYZGeometry(int numX, int numY, int numZ, const float* x, const float* y,
                                            const float* z)
{
  PiMeshArray<float>::takeAll({&m_axis[0], &m_axis[1], &m_axis[2]}, {x, y, z},
                              {size_t(std::max(numX, 0)), size_t(std::max(numY, 0)), size_t(std::max(numZ, 0))},
                              isDataDuplicate);
}

void PbParalCartesianGrid3D::getXYZGeometry(const float*& x, const float*& y, const float*& z) const
{
  x = axis(0);
  y = axis(1);
  z = axis(2);
}

SbVec3f PbParalCartesianGrid3D::getNodeCoord(int n) const
{
  int i, j, k;
  getNodeIndices(n, i, j, k);
  if (i < 0)
    return SbVec3f(0.0f, 0.0f, 0.0f);
  return SbVec3f(axis(0)[i], axis(1)[j], axis(2)[k]);
}

SbVec3f PbParalCartesianGrid3D::getNodeCoord(int i, int j, int k) const
{
  if (i < 0 || i >= m_numX || j < 0 || j >= m_numY || k < 0 || k >= m_numZ)
    return SbVec3f(0.0f, 0.0f, 0.0f);
  return SbVec3f(axis(0)[i], axis(1)[j], axis(2)[k]);
}

void PbParalCartesianGrid3D::updateBoundingBox()
{
  m_boundingBox.makeEmpty();
  if (numMeshNodes <= 0)
    return;
  for (int m = 0; m < 8; ++m)
    m_boundingBox.extendBy(getNodeCoord(m & 1 ? m_numX - 1 : 0, m & 2 ? m_numY - 1 : 0, m & 4 ? m_numZ - 1 : 0));
}

void PbParalCartesianGrid3D::updateCellBoundingBox() const
{
  CellBoxExtremes extremes;
  const float* x = axis(0);
  const float* y = axis(1);
  const float* z = axis(2);
  for (int i = 0; i < m_numX - 1; ++i)
    for (int j = 0; j < m_numY - 1; ++j)
      for (int k = 0; k < m_numZ - 1; ++k) {
        // Ordered, so that the box is valid whatever the direction of the axes.
        const SbBox3f box(std::min(x[i], x[i + 1]), std::min(y[j], y[j + 1]), std::min(z[k], z[k + 1]),
                          std::max(x[i], x[i + 1]), std::max(y[j], y[j + 1]), std::max(z[k], z[k + 1]));
        extremes.consider(cellIndex(i, j, k), box);
      }
  extremes.store(m_smallestCellBox, m_smallestCellIndex, m_biggestCellBox, m_biggestCellIndex);
  m_isCellBoxValid = 1;
}

const PbCell* PbParalCartesianGrid3D::getCell(int c) const
{
  int i, j, k;
  getCellIndices(c, i, j, k);
  if (i < 0)
    return nullptr;
  m_voxelCell.set(axis(0), axis(1), axis(2), m_numX, m_numY, m_numZ, i, j, k);
  return &m_voxelCell;
}

const PbCell* PbParalCartesianGrid3D::findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const
{
  int ijk[3];
  for (int a = 0; a < 3; ++a) {
    ijk[a] = getPositionInSortedArray(point[a], count(a), axis(a));
    if (ijk[a] < 0 || ijk[a] >= count(a) - 1)
      return nullptr;
  }
  const PbCell* cell = getCell(cellIndex(ijk[0], ijk[1], ijk[2]));
  cell->locatePoint(point, tolerance, pcoord);
  return cell;
}

const PbCell* PbParalCartesianGrid3D::findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                                         const PbCell*) const
{
  return findContainingCell(point, tolerance, pcoord);
}

float PbParalCartesianGrid3D::getVolume() const
{
  if (numMeshNodes <= 0)
    return 0.0f;
  const float* x = axis(0);
  const float* y = axis(1);
  const float* z = axis(2);
  return std::fabs((x[m_numX - 1] - x[0]) * (y[m_numY - 1] - y[0]) * (z[m_numZ - 1] - z[0]));
}

float PbParalCartesianGrid3D::getLongestEdgeLength() const
{
  if (!m_isLongestEdgeValid) {
    float gap = 0.0f;
    for (int a = 0; a < 3; ++a)
      gap = std::max(gap, largestGap(axis(a), count(a)));
    m_longestEdge = gap * 1.7320508f;
    m_isLongestEdgeValid = 1;
  }
  return m_longestEdge;
}

int PbParalCartesianGrid3D::isCrossSectionOptimal() const
{
  return 1;
}

void PbParalCartesianGrid3D::print(FILE* stream) const
{
  PbCartesianGrid3D::print(stream);
  const char* names[3] = {"x", "y", "z"};
  for (int a = 0; a < 3; ++a) {
    if (axis(a)) {
      fprintf(stream, "PbParalCartesianGrid3D:: %s = (adress %p) ...\n", names[a], static_cast<const void*>(axis(a)));
      printValues(stream, axis(a), count(a));
    } else {
      fprintf(stream, "PbParalCartesianGrid3D:: %s = NULL\n", names[a]);
    }
  }
}

int operator==(const PbParalCartesianGrid3D&, const PbParalCartesianGrid3D&)
{
  return 0;
}
