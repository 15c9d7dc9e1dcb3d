/*
 * Hands the axis's fields to the shared finite-value check one at a time, so the first failure
 * ends the loop and later fields go unreported.
 */
#include "AxisFiniteFields.h"

#include "internal/FiniteFields.h"

#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/lists/SoFieldList.h>

bool axisFieldsAreFinite(const char* method, const SoFieldContainer* axis)
{
  SoFieldList fields;
  const int count = axis->getFields(fields);
  for (int i = 0; i < count; ++i)
    if (!tessaro::finitefields::fieldsAreFinite(method, axis, {fields[i]}, "the axis keeps its parts"))
      return false;
  return true;
}
