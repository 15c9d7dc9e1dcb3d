#include "internal/FiniteFields.h"

#include <Tessaro/base/PoDebugError.h>

#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec2f.h>
#include <Inventor/fields/SoSFVec3f.h>

#include <cmath>

namespace {

bool finite(const float* values, int count)
{
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(values[i]))
      return false;
  return true;
}

bool isFinite(const SoField* field)
{
  const SoType type = field->getTypeId();
  if (type == SoSFFloat::getClassTypeId())
    return std::isfinite(static_cast<const SoSFFloat*>(field)->getValue());
  if (type == SoSFVec2f::getClassTypeId())
    return finite(static_cast<const SoSFVec2f*>(field)->getValue().getValue(), 2);
  if (type == SoSFVec3f::getClassTypeId())
    return finite(static_cast<const SoSFVec3f*>(field)->getValue().getValue(), 3);
  if (type == SoMFFloat::getClassTypeId()) {
    auto* f = static_cast<const SoMFFloat*>(field);
    return f->getNum() == 0 || finite(f->getValues(0), f->getNum());
  }
  if (type == SoMFVec2f::getClassTypeId()) {
    auto* f = static_cast<const SoMFVec2f*>(field);
    return f->getNum() == 0 || finite(f->getValues(0)->getValue(), 2 * f->getNum());
  }
  if (type == SoMFVec3f::getClassTypeId()) {
    auto* f = static_cast<const SoMFVec3f*>(field);
    return f->getNum() == 0 || finite(f->getValues(0)->getValue(), 3 * f->getNum());
  }
  return true;
}

} // namespace

namespace tessaro::finitefields {

bool fieldsAreFinite(const char* method, const SoFieldContainer* kit, std::initializer_list<const SoField*> fields,
                     const char* consequence)
{
  for (const SoField* field : fields) {
    if (isFinite(field))
      continue;
    SbName fieldName;
    kit->getFieldName(field, fieldName);
    const SbName name = kit->getName();
    PoDebugError::post(method, "%s: %s is not finite; %s",
                       name.getLength() > 0 ? name.getString() : kit->getTypeId().getName().getString(),
                       fieldName.getString(), consequence);
    return false;
  }
  return true;
}

} // namespace tessaro::finitefields
