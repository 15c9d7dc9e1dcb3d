#include <Tessaro/mesh/PbPolarGrid2D.h>

#include "internal/GridSupport.h"

#include <Inventor/fields/SoMFVec3f.h>

#include <cmath>

using namespace tessaro::gridsupport;

PbPolarGrid2D::PbPolarGrid2D(int isDataDuplicate) : PbGrid2D(0, 0, isDataDuplicate), m_r(nullptr), m_t(nullptr) {}

PbPolarGrid2D::PbPolarGrid2D(int numX, int numY, const float* r, const float* t, int isDataDuplicate)
  : PbPolarGrid2D(isDataDuplicate)
{
  if (checkGeometry("PbPolarGrid2D::PbPolarGrid2D", numX, numY, r, t))
    installGeometry("PbPolarGrid2D::PbPolarGrid2D", numX, numY, r, t, nullptr, FALSE);
}

PbPolarGrid2D::PbPolarGrid2D(int numX, int numY, const float* r, const float* t, const float* z, int isDataDuplicate)
  : PbPolarGrid2D(isDataDuplicate)
{
  if (checkGeometry("PbPolarGrid2D::PbPolarGrid2D", numX, numY, r, t))
    installGeometry("PbPolarGrid2D::PbPolarGrid2D", numX, numY, r, t, z, FALSE);
}

PbPolarGrid2D::PbPolarGrid2D(const PbPolarGrid2D& other) : PbGrid2D(other), m_r(nullptr), m_t(nullptr)
{
  copyAxes(other);
}

PbPolarGrid2D& PbPolarGrid2D::operator=(const PbPolarGrid2D& other)
{
  if (this != &other) {
    PbGrid2D::operator=(other);
    copyAxes(other);
  }
  return *this;
}

PbPolarGrid2D::~PbPolarGrid2D() = default;

void PbPolarGrid2D::copyAxes(const PbPolarGrid2D& other)
{
  if (isDataDuplicate) {
    m_ownedR.assign(other.m_r, other.m_r ? other.m_r + other.m_numX : nullptr);
    m_ownedT.assign(other.m_t, other.m_t ? other.m_t + other.m_numY : nullptr);
    m_r = other.m_r ? m_ownedR.data() : nullptr;
    m_t = other.m_t ? m_ownedT.data() : nullptr;
  } else {
    m_ownedR.clear();
    m_ownedT.clear();
    m_r = other.m_r;
    m_t = other.m_t;
  }
}

void PbPolarGrid2D::setXYGeometry(int numX, int numY, const float* r, const float* t)
{
  if (isDataDuplicate) {
    std::vector<float> newR(numX > 0 && r ? r : nullptr, numX > 0 && r ? r + numX : nullptr);
    std::vector<float> newT(numY > 0 && t ? t : nullptr, numY > 0 && t ? t + numY : nullptr);
    m_ownedR.swap(newR);
    m_ownedT.swap(newT);
    m_r = numX > 0 && r ? m_ownedR.data() : nullptr;
    m_t = numY > 0 && t ? m_ownedT.data() : nullptr;
  } else {
    m_r = numX > 0 ? r : nullptr;
    m_t = numY > 0 ? t : nullptr;
  }
}

void PbPolarGrid2D::getXYGeometry(const float*& r, const float*& t) const
{
  r = m_r;
  t = m_t;
}

SbVec3f PbPolarGrid2D::getNodeCoord(int nodeIndex) const
{
  if (nodeIndex < 0 || nodeIndex >= numMeshNodes)
    return SbVec3f(0.0f, 0.0f, 0.0f);
  const int i = nodeIndex / m_numY;
  const int j = nodeIndex % m_numY;
  return SbVec3f(m_r[i] * std::cos(m_t[j]), m_r[i] * std::sin(m_t[j]), m_zCoord ? m_zCoord[nodeIndex] : 0.0f);
}

SbVec3f PbPolarGrid2D::getNodeCoord(int i, int j) const
{
  if (i < 0 || i >= m_numX || j < 0 || j >= m_numY)
    return SbVec3f(0.0f, 0.0f, 0.0f);
  return getNodeCoord(i * m_numY + j);
}

void PbPolarGrid2D::getNodesCoord(const float* z, SoMFVec3f& coords) const
{
  coords.setNum(numMeshNodes);
  SbVec3f* points = coords.startEditing();
  int n = 0;
  for (int i = 0; i < m_numX; ++i)
    for (int j = 0; j < m_numY; ++j, ++n)
      points[n].setValue(m_r[i] * std::cos(m_t[j]), m_r[i] * std::sin(m_t[j]), z ? z[n] : 0.0f);
  coords.finishEditing();
}

const PbCell* PbPolarGrid2D::getCell(int) const
{
  return nullptr;
}

void PbPolarGrid2D::updateBoundingBox()
{
  m_boundingBox.makeEmpty();
  if (numMeshNodes <= 0)
    return;
  for (int j = 0; j < m_numY; ++j) {
    m_boundingBox.extendBy(getNodeCoord(0, j));
    m_boundingBox.extendBy(getNodeCoord(m_numX - 1, j));
  }
  for (int i = 0; i < m_numX; ++i) {
    m_boundingBox.extendBy(getNodeCoord(i, 0));
    m_boundingBox.extendBy(getNodeCoord(i, m_numY - 1));
  }
}

void PbPolarGrid2D::print(FILE* stream) const
{
  PbGrid2D::print(stream);
  if (m_r) {
    fprintf(stream, "PbPolarGrid2D:: r = %p ...\n", static_cast<const void*>(m_r));
    printValues(stream, m_r, m_numX);
  } else {
    fprintf(stream, "PbPolarGrid2D:: r = NULL\n");
  }
  if (m_t) {
    fprintf(stream, "PbPolarGrid2D:: t = %p ...\n", static_cast<const void*>(m_t));
    printValues(stream, m_t, m_numY);
  } else {
    fprintf(stream, "PbPolarGrid2D:: t = NULL\n");
  }
}

int operator==(const PbPolarGrid2D&, const PbPolarGrid2D&)
{
  return 0;
}
