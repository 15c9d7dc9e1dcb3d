/*
 * Describes evenly spaced abscissas by a size, two ends and a step, and computes each coordinate
 * on request. The constructors that take data and the assignment all go through setGeometry, which
 * keeps the step, size and box consistent and then announces the change.
 */
#include <Tessaro/mesh/PbRegularMesh1D.h>
#include <Tessaro/base/PoDebugError.h>

namespace {

// One node has no spacing: a step of 0 keeps it at xmin instead of xmin + 0 * infinity.
float stepOf(int size, float xmin, float xmax)
{
  // Five nodes on 0..10 have four gaps, so the step is 2.5.
  return size >= 2 ? (xmax - xmin) / float(size - 1) : 0.0f;
}

} // namespace

PbRegularMesh1D::PbRegularMesh1D() : m_xMin(0.0f), m_xMax(0.0f), m_step(0.0f) {}

PbRegularMesh1D::PbRegularMesh1D(int size, float xmin, float xmax) : PbRegularMesh1D()
{
  setGeometry(size, xmin, xmax);
}

PbRegularMesh1D::PbRegularMesh1D(const PbRegularMesh1D& other)
  : PbMesh1D(other), m_xMin(0.0f), m_xMax(0.0f), m_step(0.0f)
{
  setGeometry(other.m_size, other.m_xMin, other.m_xMax);
}

PbRegularMesh1D& PbRegularMesh1D::operator=(const PbRegularMesh1D& other)
{
  if (this != &other) {
    // The base part goes first; setGeometry then rebuilds the rest and notifies.
    PbMesh1D::operator=(other);
    setGeometry(other.m_size, other.m_xMin, other.m_xMax);
  }
  return *this;
}

PbRegularMesh1D::~PbRegularMesh1D() = default;

void PbRegularMesh1D::setGeometry(int size, float xmin, float xmax)
{
  if (size < 0) {
    PoDebugError::post("PbRegularMesh1D::setGeometry", "size %d is negative; must be 0 or more", size);
    // A negative size is reported and then handled as an empty mesh, with the ends still stored.
    size = 0;
  }
  m_xMin = xmin;
  m_xMax = xmax;
  m_step = stepOf(size, xmin, xmax);
  setSize(size);
  updateBoundingBox();
  // The kind of change is set before notifying, once all the state is final.
  setChangeType(MESH_GEOMETRY_CHANGED);
  notifyChange();
}

void PbRegularMesh1D::getGeometry(int& size, float& xmin, float& xmax) const
{
  size = m_size;
  xmin = m_xMin;
  xmax = m_xMax;
}

SbVec3f PbRegularMesh1D::getNodeCoord(int nodeIndex) const
{
  return SbVec3f(getXCoord(nodeIndex), 0.0f, 0.0f);
}

float PbRegularMesh1D::getXCoord(int nodeIndex) const
{
  // The index is not checked: with step 2.5 from 0, index 6 of a five-node mesh gives 15.
  return m_xMin + float(nodeIndex) * m_step;
}

void PbRegularMesh1D::updateBoundingBox()
{
  // Charts may run their abscissas downwards: the box spans both ends either way.
  m_boundingBox.makeEmpty();
  m_boundingBox.extendBy(SbVec3f(m_xMin, 0.0f, 0.0f));
  m_boundingBox.extendBy(SbVec3f(m_xMax, 0.0f, 0.0f));
}

void PbRegularMesh1D::print(FILE* stream) const
{
  PbMesh1D::print(stream);
  fprintf(stream, "PbRegularMesh1D:: m_xMin : %f, m_xMax : %f\n", m_xMin, m_xMax);
}

int operator==(const PbRegularMesh1D&, const PbRegularMesh1D&)
{
  return 0;
}
