#include <Tessaro/mesh/PbPolarGrid2D.h>

#include "internal/GridSupport.h"

#include <Inventor/fields/SoMFVec3f.h>

#include <cmath>

using namespace tessaro::gridsupport;

PbPolarGrid2D::PbPolarGrid2D(int isDataDuplicate) : PbGrid2D(0, 0, isDataDuplicate) {}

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

PbPolarGrid2D::PbPolarGrid2D(const PbPolarGrid2D& other) : PbGrid2D(other)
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
  m_r.take(other.m_r.get(), size_t(other.m_numX > 0 ? other.m_numX : 0), isDataDuplicate);
  m_t.take(other.m_t.get(), size_t(other.m_numY > 0 ? other.m_numY : 0), isDataDuplicate);
}

void PbPolarGrid2D::setXYGeometry(int numX, int numY, const float* r, const float* t)
{
  PiMeshArray<float>::takeBoth(m_r, r, size_t(numX > 0 ? numX : 0), m_t, t, size_t(numY > 0 ? numY : 0),
                               isDataDuplicate);
}

void PbPolarGrid2D::getXYGeometry(const float*& r, const float*& t) const
{
  r = m_r.get();
  t = m_t.get();
}

SbVec3f PbPolarGrid2D::getNodeCoord(int nodeIndex) const
{
  if (nodeIndex < 0 || nodeIndex >= numMeshNodes)
    return SbVec3f(0.0f, 0.0f, 0.0f);
  const int i = nodeIndex / m_numY;
  const int j = nodeIndex % m_numY;
  return SbVec3f(m_r.get()[i] * std::cos(m_t.get()[j]), m_r.get()[i] * std::sin(m_t.get()[j]),
                 m_zCoord ? m_zCoord[nodeIndex] : 0.0f);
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
      points[n].setValue(m_r.get()[i] * std::cos(m_t.get()[j]), m_r.get()[i] * std::sin(m_t.get()[j]), z ? z[n] : 0.0f);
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
  if (m_r.get()) {
    fprintf(stream, "PbPolarGrid2D:: r = %p ...\n", static_cast<const void*>(m_r.get()));
    printValues(stream, m_r.get(), m_numX);
  } else {
    fprintf(stream, "PbPolarGrid2D:: r = NULL\n");
  }
  if (m_t.get()) {
    fprintf(stream, "PbPolarGrid2D:: t = %p ...\n", static_cast<const void*>(m_t.get()));
    printValues(stream, m_t.get(), m_numY);
  } else {
    fprintf(stream, "PbPolarGrid2D:: t = NULL\n");
  }
}

int operator==(const PbPolarGrid2D&, const PbPolarGrid2D&)
{
  return 0;
}
