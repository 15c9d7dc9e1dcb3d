/*
 * Checks the int held by an enumeration field against the values registered for that field.
 * checked() and checkedOr() both rely on has(), and post a warning labelled by fieldLabel() when
 * the value is not registered; they differ in returning nothing or the caller's fallback.
 */
#include "internal/EnumFields.h"
#include "internal/NodeLabel.h"

#include <Tessaro/base/PoDebugError.h>

#include <Inventor/SbName.h>
#include <Inventor/SbString.h>
#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/fields/SoSFEnum.h>

namespace {

// "Kit.field" for messages; the field alone when it has no container.
SbString fieldLabel(const SoSFEnum& field)
{
  const SoFieldContainer* container = field.getContainer();
  if (!container)
    return SbString("an enumeration field");
  SbName name;
  SbString label(tessaro::nodelabel::of(container));
  // When the container gives no name for the field, the label stays the node's alone.
  if (container->getFieldName(&field, name))
    label += SbString(".") + name.getString();
  return label;
}

} // namespace

namespace tessaro::enumfields {

int fieldValue(const SoSFEnum& field)
{
  return field.getValue();
}

bool has(const SoSFEnum& field, int value)
{
  const int count = field.getNumEnums();
  SbName name;
  // With no registered values the loop does not run and the answer is false, whatever the value.
  for (int i = 0; i < count; ++i)
    if (field.getEnum(i, name) == value)
      return true;
  return false;
}

std::optional<int> checked(const SoSFEnum& field, const char* method)
{
  const int value = field.getValue();
  if (has(field, value))
    return value;
  PoDebugError::postWarning(method, "%s is %d, which its enumeration does not have; nothing of that kind is drawn",
                            fieldLabel(field).getString(), value);
  return std::nullopt;
}

int checkedOr(const SoSFEnum& field, int fallback, const char* method)
{
  // The fallback is returned as given, without being looked up in the enumeration.
  const int value = field.getValue();
  if (has(field, value))
    return value;
  PoDebugError::postWarning(method, "%s is %d, which its enumeration does not have; %d is used",
                            fieldLabel(field).getString(), value, fallback);
  return fallback;
}

} // namespace tessaro::enumfields
