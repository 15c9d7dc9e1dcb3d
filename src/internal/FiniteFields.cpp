#include "internal/FiniteFields.h"
#include "internal/NodeLabel.h"

#include <Tessaro/base/PoDebugError.h>

#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/fields/SoMFColor.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFRotation.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/fields/SoMFVec4f.h>
#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFMatrix.h>
#include <Inventor/fields/SoSFRotation.h>
#include <Inventor/fields/SoSFVec2f.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/fields/SoSFVec4f.h>

#include <cmath>

namespace {

bool finite(const float* values, int count)
{
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(values[i]))
      return false;
  return true;
}

// The values of a multiple field of `Type`, each made of `width` floats.
template <class Type>
bool finiteValues(const SoField* field, int width)
{
  auto* f = static_cast<const Type*>(field);
  return f->getNum() == 0 || finite(reinterpret_cast<const float*>(f->getValues(0)), width * f->getNum());
}

} // namespace

namespace tessaro::finitefields {

bool fieldIsFinite(const SoField* field)
{
  const SoType type = field->getTypeId();
  if (type == SoSFFloat::getClassTypeId())
    return std::isfinite(static_cast<const SoSFFloat*>(field)->getValue());
  if (type == SoSFVec2f::getClassTypeId())
    return finite(static_cast<const SoSFVec2f*>(field)->getValue().getValue(), 2);
  if (type == SoSFVec3f::getClassTypeId())
    return finite(static_cast<const SoSFVec3f*>(field)->getValue().getValue(), 3);
  if (type == SoSFVec4f::getClassTypeId())
    return finite(static_cast<const SoSFVec4f*>(field)->getValue().getValue(), 4);
  if (type == SoSFColor::getClassTypeId())
    return finite(static_cast<const SoSFColor*>(field)->getValue().getValue(), 3);
  if (type == SoSFRotation::getClassTypeId())
    return finite(static_cast<const SoSFRotation*>(field)->getValue().getValue(), 4);
  if (type == SoSFMatrix::getClassTypeId())
    return finite(static_cast<const SoSFMatrix*>(field)->getValue()[0], 16);
  if (type == SoMFFloat::getClassTypeId())
    return finiteValues<SoMFFloat>(field, 1);
  if (type == SoMFVec2f::getClassTypeId())
    return finiteValues<SoMFVec2f>(field, 2);
  if (type == SoMFVec3f::getClassTypeId())
    return finiteValues<SoMFVec3f>(field, 3);
  if (type == SoMFVec4f::getClassTypeId())
    return finiteValues<SoMFVec4f>(field, 4);
  if (type == SoMFColor::getClassTypeId())
    return finiteValues<SoMFColor>(field, 3);
  if (type == SoMFRotation::getClassTypeId())
    return finiteValues<SoMFRotation>(field, 4);
  return true;
}

bool fieldsAreFinite(const char* method, const SoFieldContainer* kit, std::initializer_list<const SoField*> fields,
                     const char* consequence)
{
  for (const SoField* field : fields) {
    if (fieldIsFinite(field))
      continue;
    SbName fieldName;
    kit->getFieldName(field, fieldName);
    PoDebugError::post(method, "%s: %s is not finite; %s", tessaro::nodelabel::of(kit), fieldName.getString(),
                       consequence);
    return false;
  }
  return true;
}

} // namespace tessaro::finitefields
