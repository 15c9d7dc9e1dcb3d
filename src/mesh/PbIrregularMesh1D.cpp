/*
 * Holds a one-dimensional mesh whose nodes lie on the x axis at abscissas the caller chooses. The
 * constructors that take data and the assignment operator all go through setGeometry, which copies
 * the abscissas into an array the mesh owns, so the caller may release its own afterwards. The
 * node accessors index that array directly and expect an index from 0 to m_size - 1.
 */
#include <Tessaro/mesh/PbIrregularMesh1D.h>
#include <Tessaro/base/PoDebugError.h>

#include <algorithm>

PbIrregularMesh1D::PbIrregularMesh1D() : m_x(nullptr), m_capacity(0) {}

PbIrregularMesh1D::PbIrregularMesh1D(int size, const float* x) : PbIrregularMesh1D()
{
  setGeometry(size, x);
}

PbIrregularMesh1D::PbIrregularMesh1D(const PbIrregularMesh1D& other) : PbMesh1D(other), m_x(nullptr), m_capacity(0)
{
  setGeometry(other.m_size, other.m_x);
}

PbIrregularMesh1D& PbIrregularMesh1D::operator=(const PbIrregularMesh1D& other)
{
  if (this != &other) {
    PbMesh1D::operator=(other);
    setGeometry(other.m_size, other.m_x);
  }
  return *this;
}

PbIrregularMesh1D::~PbIrregularMesh1D()
{
  delete[] m_x;
}

void PbIrregularMesh1D::setGeometry(int size, const float* x)
{
  if (size < 0) {
    PoDebugError::post("PbIrregularMesh1D::setGeometry", "size %d is negative; must be 0 or more", size);
    size = 0;
  } else if (size > 0 && !x) {
    PoDebugError::post("PbIrregularMesh1D::setGeometry", "no abscissas given for %d nodes; the mesh is left empty",
                       size);
    size = 0;
  }
  // The array never shrinks: with room for 10 nodes, a call with 4 and then one with 10 both reuse
  // it. A null m_x gets one element even for size 0.
  if (size > m_capacity || !m_x) {
    float* array = new float[size > 0 ? size : 1];
    std::copy(x, x + size, array);
    delete[] m_x;
    m_x = array;
    m_capacity = size;
  } else {
    std::copy(x, x + size, m_x);
  }
  setSize(size);
  // The box is built from m_size and m_x, so both must be settled before this call.
  updateBoundingBox();
  setChangeType(MESH_GEOMETRY_CHANGED);
  notifyChange();
}

void PbIrregularMesh1D::getGeometry(int& size, const float*& x) const
{
  size = m_size;
  x = m_x;
}

SbVec3f PbIrregularMesh1D::getNodeCoord(int nodeIndex) const
{
  return SbVec3f(getXCoord(nodeIndex), 0.0f, 0.0f);
}

float PbIrregularMesh1D::getXCoord(int nodeIndex) const
{
  return m_x[nodeIndex];
}

void PbIrregularMesh1D::updateBoundingBox()
{
  m_boundingBox.makeEmpty();
  for (int i = 0; i < m_size; ++i)
    m_boundingBox.extendBy(SbVec3f(m_x[i], 0.0f, 0.0f));
}

void PbIrregularMesh1D::print(FILE* stream) const
{
  PbMesh1D::print(stream);
  fprintf(stream, "PbIrregularMesh1D:: m_x (adress %p)\n", static_cast<const void*>(m_x));
  if (m_x)
    for (int i = 0; i < m_size; ++i)
      fprintf(stream, "%f \n", m_x[i]);
}

int operator==(const PbIrregularMesh1D&, const PbIrregularMesh1D&)
{
  return 0;
}
