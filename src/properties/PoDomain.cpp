/*
 * Keeps a PbDomain in step with the node's box and transform type. Changes flow both ways: edited
 * fields raise flags through sensors and update applies them, while setValues changes the domain
 * first and writeBox copies the resulting box back to the fields. Traversal and the transform
 * getters call update before they use the domain.
 */
#include <Tessaro/properties/PoDomain.h>

#include "internal/EnumFields.h"

#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/elements/PoDomainElement.h>

#include <Inventor/actions/SoAction.h>
#include <Inventor/sensors/SoFieldSensor.h>

namespace {
void markChanged(void* flag, SoSensor*)
{
  *static_cast<int*>(flag) = TRUE;
}
} // namespace

PO_NODE_SOURCE(PoDomain);

void PoDomain::initClass()
{
  PO_NODE_INIT_CLASS(PoDomain, PoNode, "PoNode");
}

PoDomain::PoDomain()
{
  PO_NODE_CONSTRUCTOR(PoDomain);
  PO_ADD_FIELD(min, (0.f, 0.f, 0.f));
  PO_ADD_FIELD(max, (1.f, 1.f, 1.f));
  PO_ADD_FIELD(transformType, (SCALE_X_FIXED));
  PO_DEFINE_ENUM_VALUE(TransformType, TRANSFORM_01);
  PO_DEFINE_ENUM_VALUE(TransformType, SCALE_X_FIXED);
  PO_DEFINE_ENUM_VALUE(TransformType, SCALE_Y_FIXED);
  PO_DEFINE_ENUM_VALUE(TransformType, SCALE_Z_FIXED);
  PO_DEFINE_ENUM_VALUE(TransformType, SCALE_MAX_XYZ_FIXED);
  PO_SET_ENUM_TYPE(transformType, TransformType);
  m_domain = new PbDomain;

  SoField* const fields[3] = {&min, &max, &transformType};
  int* const flags[3] = {&m_boxChanged, &m_boxChanged, &m_transformTypeChanged};
  for (int i = 0; i < 3; ++i) {
    m_sensors[i] = new SoFieldSensor(markChanged, flags[i]);
    // Immediate firing matters here: update and writeBox rely on the flags being current as soon
    // as a field is set.
    m_sensors[i]->setPriority(0);
    m_sensors[i]->attach(fields[i]);
  }
}

PoDomain::~PoDomain()
{
  for (SoFieldSensor* sensor : m_sensors)
    delete sensor;
  delete m_domain;
}

void PoDomain::update()
{
  if (m_boxChanged) {
    m_boxChanged = FALSE;
    const SbVec3f lo = min.getValue(), hi = max.getValue();
    float zmin = lo[2], zmax = hi[2];
    // A box with no z extent is replaced by the range 0 to 1: z from 2 to 2 reaches the domain as
    // 0 to 1, while the fields keep 2.
    if (zmin == zmax) {
      zmin = 0.f;
      zmax = 1.f;
    }
    m_domain->setDomain(lo[0], lo[1], zmin, hi[0], hi[1], zmax, PbDomain::BOX_AS_GIVEN);
  }
  if (m_transformTypeChanged) {
    m_transformTypeChanged = FALSE;
    // A type outside the enumeration leaves the transformation as it was.
    if (const auto kind = tessaro::enumfields::checkedAs<PbDomain::TransformType>(transformType, "PoDomain"))
      m_domain->setTransformType(*kind);
  }
}

void PoDomain::writeBox()
{
  float x0, y0, z0, x1, y1, z1;
  m_domain->getDomain(x0, y0, z0, x1, y1, z1);
  // Each setValue fires its sensor at once and raises m_boxChanged, so the flag has to be cleared
  // after both calls.
  min.setValue(x0, y0, z0);
  max.setValue(x1, y1, z1);
  // The fields now hold the adjusted box: do not set it a second time.
  m_boxChanged = FALSE;
}

void PoDomain::setValues(const SbVec2f& lo, const SbVec2f& hi, BoundingBoxType type)
{
  // No z is passed, so the z range written back to the fields is whatever the domain then reports.
  m_domain->setDomain(lo[0], lo[1], hi[0], hi[1], PbDomain::BoundingBoxType(type));
  writeBox();
}

void PoDomain::setValues(const SbVec3f& lo, const SbVec3f& hi, BoundingBoxType type)
{
  m_domain->setDomain(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2], PbDomain::BoundingBoxType(type));
  writeBox();
}

void PoDomain::doAction(SoAction* action)
{
  update();
  PoDomainElement::set(action->getState(), this, m_domain);
}

SoTransform* PoDomain::getTransform()
{
  // Applies pending field edits first, so the transform matches the fields as they are now.
  update();
  return m_domain->getTransform();
}

SoMatrixTransform* PoDomain::getMatrixTransform()
{
  update();
  return m_domain->getMatrixTransform();
}
