/*
 * Holds an axis-aligned box as minimum, maximum and side length per axis, and derives from it the
 * scale, matrix or Inventor node that equalises its sides or maps it to 0..1. Constructors and
 * setDomain pass their bounds through setBox, which checks them and writes bounds and sizes
 * together. getScale turns the sizes and the transform type into factors, and getMatrix and
 * getTransform compute from it at each call, so their results are snapshots. The setters set the
 * change type before notifyChange, so that it is in place when the notification goes out.
 */
#include <Tessaro/attributes/PbDomain.h>

#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoTransform.h>

#include <algorithm>
#include <cmath>

namespace {

// Adjusts one axis for BOX_LARGEST_SIDE / BOX_SMALLEST_SIDE: side m around the axis centre.
void fitSide(float& lo, float& hi, float m)
{
  // For lo = 0, hi = 4 and m = 10 the sum is 4, which gives -3 and 7: a side of 10 around the same
  // centre 2.
  const float sum = lo + hi;
  lo = (sum - m) * 0.5f;
  hi = (sum + m) * 0.5f;
}

// NaN bounds fail lo < hi, because comparisons with NaN are false. The last test rejects finite
// bounds whose difference overflows, such as -3e38 and 3e38, since that difference is stored as
// the size and used as a divisor.
bool isValidAxis(float lo, float hi)
{
  return lo < hi && std::isfinite(lo) && std::isfinite(hi) && std::isfinite(hi - lo);
}

} // namespace

PbDomain::PbDomain()
  : m_xMin(0.f), m_yMin(0.f), m_zMin(0.f), m_xMax(1.f), m_yMax(1.f), m_zMax(1.f), m_xSize(1.f), m_ySize(1.f),
    m_zSize(1.f), m_transformType(SCALE_X_FIXED)
{
  // A new object has no connections yet; the delegating constructors keep this change type.
  setChangeType(TRANSFORM_TYPE_CHANGED);
  notifyChange();
}

PbDomain::PbDomain(float xmin, float ymin, float xmax, float ymax, BoundingBoxType type) : PbDomain()
{
  setBox(xmin, ymin, 0.f, xmax, ymax, 1.f, type, false);
}

PbDomain::PbDomain(float xmin, float ymin, float zmin, float xmax, float ymax, float zmax, BoundingBoxType type)
  : PbDomain()
{
  setBox(xmin, ymin, zmin, xmax, ymax, zmax, type, true);
}

PbDomain::PbDomain(const SbBox2f& box, BoundingBoxType type)
  : PbDomain(box.getMin()[0], box.getMin()[1], box.getMax()[0], box.getMax()[1], type)
{
}

PbDomain::PbDomain(const SbBox3f& box, BoundingBoxType type)
  : PbDomain(box.getMin()[0], box.getMin()[1], box.getMin()[2], box.getMax()[0], box.getMax()[1], box.getMax()[2], type)
{
}

PbDomain::PbDomain(const PbDomain&) = default;

PbDomain::~PbDomain() = default;

PbDomain& PbDomain::operator=(const PbDomain& other)
{
  if (this == &other)
    return *this;
  m_xMin = other.m_xMin;
  m_yMin = other.m_yMin;
  m_zMin = other.m_zMin;
  m_xMax = other.m_xMax;
  m_yMax = other.m_yMax;
  m_zMax = other.m_zMax;
  m_xSize = other.m_xSize;
  m_ySize = other.m_ySize;
  m_zSize = other.m_zSize;
  m_transformType = other.m_transformType;
  // Last, so that a kit rebuilt at once already sees the new box.
  PbBase::operator=(other);
  return *this;
}

// Works on its by-value parameters and writes the members only after the last check, so refused
// bounds leave the previous box whole. With is3D false, zmin and zmax are neither checked nor
// fitted.
void PbDomain::setBox(float xmin, float ymin, float zmin, float xmax, float ymax, float zmax, BoundingBoxType type,
                      bool is3D)
{
  if (!isValidAxis(xmin, xmax) || !isValidAxis(ymin, ymax) || (is3D && !isValidAxis(zmin, zmax)))
    return;
  if (type == BOX_LARGEST_SIDE || type == BOX_SMALLEST_SIDE) {
    const float dx = xmax - xmin, dy = ymax - ymin;
    // Sides of 4 and 10 give m = 10 for BOX_LARGEST_SIDE and m = 4 for BOX_SMALLEST_SIDE; in 3D
    // the z side joins the comparison below.
    float m = type == BOX_LARGEST_SIDE ? std::max(dx, dy) : std::min(dx, dy);
    if (is3D)
      m = type == BOX_LARGEST_SIDE ? std::max(m, zmax - zmin) : std::min(m, zmax - zmin);
    fitSide(xmin, xmax, m);
    fitSide(ymin, ymax, m);
    if (is3D)
      fitSide(zmin, zmax, m);
    // Fitting can spoil bounds that were valid: 2e38 and 3e38 add up to infinity in fitSide, and a
    // small side can vanish in rounding at large coordinates.
    if (!isValidAxis(xmin, xmax) || !isValidAxis(ymin, ymax) || (is3D && !isValidAxis(zmin, zmax)))
      return;
  }
  if (!is3D) {
    zmin = 0.f;
    zmax = 1.f;
  }
  m_xMin = xmin;
  m_yMin = ymin;
  m_zMin = zmin;
  m_xMax = xmax;
  m_yMax = ymax;
  m_zMax = zmax;
  // The sizes must change together with the bounds, because getScale and isHomogeneous read them
  // without recomputing.
  m_xSize = xmax - xmin;
  m_ySize = ymax - ymin;
  m_zSize = zmax - zmin;
}

// A 2D domain also replaces the z range of an earlier 3D one with 0..1. The notification goes out
// even if setBox kept the old box.
void PbDomain::setDomain(float xmin, float ymin, float xmax, float ymax, BoundingBoxType type)
{
  setBox(xmin, ymin, 0.f, xmax, ymax, 1.f, type, false);
  setChangeType(ATTRIBUTE_CHANGED);
  notifyChange();
}

void PbDomain::setDomain(float xmin, float ymin, float zmin, float xmax, float ymax, float zmax, BoundingBoxType type)
{
  setBox(xmin, ymin, zmin, xmax, ymax, zmax, type, true);
  setChangeType(ATTRIBUTE_CHANGED);
  notifyChange();
}

void PbDomain::setDomain(const SbBox2f& box, BoundingBoxType type)
{
  setDomain(box.getMin()[0], box.getMin()[1], box.getMax()[0], box.getMax()[1], type);
}

// An empty Inventor box has its minimum above its maximum, so setBox refuses it and the old bounds
// stay.
void PbDomain::setDomain(const SbBox3f& box, BoundingBoxType type)
{
  setDomain(box.getMin()[0], box.getMin()[1], box.getMin()[2], box.getMax()[0], box.getMax()[1], box.getMax()[2], type);
}

void PbDomain::getDomain(float& xmin, float& ymin, float& xmax, float& ymax) const
{
  xmin = m_xMin;
  ymin = m_yMin;
  xmax = m_xMax;
  ymax = m_yMax;
}

void PbDomain::getDomain(float& xmin, float& ymin, float& zmin, float& xmax, float& ymax, float& zmax) const
{
  xmin = m_xMin;
  ymin = m_yMin;
  zmin = m_zMin;
  xmax = m_xMax;
  ymax = m_yMax;
  zmax = m_zMax;
}

void PbDomain::getDomain(SbBox2f& box) const
{
  box.setBounds(m_xMin, m_yMin, m_xMax, m_yMax);
}

void PbDomain::getDomain(SbBox3f& box) const
{
  box.setBounds(m_xMin, m_yMin, m_zMin, m_xMax, m_yMax, m_zMax);
}

SbBool PbDomain::isHomogeneous() const
{
  return m_xSize == m_ySize && m_ySize == m_zSize;
}

void PbDomain::setTransformType(TransformType type)
{
  m_transformType = type;
  setChangeType(TRANSFORM_TYPE_CHANGED);
  notifyChange();
}

// Compares the bounds only: two domains with the same box but different transform types are equal.
bool PbDomain::operator==(const PbDomain& other) const
{
  return m_xMin == other.m_xMin && m_yMin == other.m_yMin && m_zMin == other.m_zMin && m_xMax == other.m_xMax &&
         m_yMax == other.m_yMax && m_zMax == other.m_zMax;
}

// With sizes 10, 5 and 2, SCALE_X_FIXED gives (1, 2, 5), so each scaled side is 10; TRANSFORM_01
// gives (0.1, 0.2, 0.5), so each is 1. The divisors are positive because setBox accepts only lo <
// hi.
bool PbDomain::getScale(SbVec3f& scale) const
{
  // The choice is made in a local copy, so SCALE_MAX_XYZ_FIXED stays stored and is resolved again
  // from the current sizes at the next call.
  TransformType type = m_transformType;
  if (type == SCALE_MAX_XYZ_FIXED) {
    // Strictly largest axis; any tie for the largest goes to z.
    if (m_xSize > m_ySize && m_xSize > m_zSize)
      type = SCALE_X_FIXED;
    else if (m_ySize > m_xSize && m_ySize > m_zSize)
      type = SCALE_Y_FIXED;
    else
      type = SCALE_Z_FIXED;
  }
  switch (type) {
  case TRANSFORM_01: scale.setValue(1.f / m_xSize, 1.f / m_ySize, 1.f / m_zSize); return true;
  case SCALE_X_FIXED: scale.setValue(1.f, m_xSize / m_ySize, m_xSize / m_zSize); return true;
  case SCALE_Y_FIXED: scale.setValue(m_ySize / m_xSize, 1.f, m_ySize / m_zSize); return true;
  case SCALE_Z_FIXED: scale.setValue(m_zSize / m_xSize, m_zSize / m_ySize, 1.f); return true;
  // The scale is left unwritten here, so callers must test the result before using it.
  default: return false;
  }
}

SbMatrix PbDomain::getMatrix() const
{
  SbMatrix matrix = SbMatrix::identity();
  SbVec3f scale;
  if (!getScale(scale))
    return matrix;
  matrix.setScale(scale);
  if (m_transformType == TRANSFORM_01) {
    SbMatrix translation;
    translation.setTranslate(SbVec3f(-m_xMin, -m_yMin, -m_zMin));
    // Inventor multiplies row vectors from the left, so multLeft makes the translation act before
    // the scale. For an x range of 2..6, x = 6 becomes (6 - 2) / 4 = 1.
    matrix.multLeft(translation);
  }
  return matrix;
}

// The new node has a reference count of zero, so the caller must ref it or add it to a scene
// graph. For an x range of 2..6 under TRANSFORM_01 the scale is 0.25 and the translation -0.5,
// which sends 2 to 0 and 6 to 1, as getMatrix does.
SoTransform* PbDomain::getTransform() const
{
  SoTransform* transform = new SoTransform;
  SbVec3f scale;
  if (!getScale(scale))
    return transform;
  transform->scaleFactor.setValue(scale);
  // The node scales before it translates: translating by -min first is a translation by -min scaled.
  if (m_transformType == TRANSFORM_01)
    transform->translation.setValue(-m_xMin * scale[0], -m_yMin * scale[1], -m_zMin * scale[2]);
  return transform;
}

SoMatrixTransform* PbDomain::getMatrixTransform() const
{
  SoMatrixTransform* transform = new SoMatrixTransform;
  transform->matrix.setValue(getMatrix());
  return transform;
}
