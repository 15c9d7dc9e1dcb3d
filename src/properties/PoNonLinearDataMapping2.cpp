/*
 * Maps values to colours from lists of levels, colours and transparencies held in fields. Sensors
 * raise one flag on a change; updateDataMapping() then checks the list lengths against each other
 * and loads the mapping object. The getColor() methods trigger that refresh before each query.
 */
#include <Tessaro/properties/PoNonLinearDataMapping2.h>

#include "internal/EnumFields.h"

#include <Tessaro/attributes/PbNonLinearDataMapping2.h>
#include <Tessaro/base/PoDebugError.h>

#include <Inventor/sensors/SoFieldSensor.h>

namespace {
void markChanged(void* flag, SoSensor*)
{
  *static_cast<int*>(flag) = TRUE;
}
} // namespace

PO_NODE_SOURCE(PoNonLinearDataMapping2);

void PoNonLinearDataMapping2::initClass()
{
  PO_NODE_INIT_CLASS(PoNonLinearDataMapping2, PoDataMapping, "PoDataMapping");
}

PoNonLinearDataMapping2::PoNonLinearDataMapping2()
{
  PO_NODE_CONSTRUCTOR(PoNonLinearDataMapping2);
  PO_ADD_FIELD(type, (LINEAR_PER_LEVEL));
  PO_ADD_FIELD(value, (0.f));
  PO_ADD_FIELD(color, (0.f, 0.f, 0.f));
  PO_ADD_FIELD(transparency, (0.f));
  PO_DEFINE_ENUM_VALUE(Type, NON_LINEAR_PER_LEVEL);
  PO_DEFINE_ENUM_VALUE(Type, LINEAR_PER_LEVEL);
  PO_SET_ENUM_TYPE(type, Type);
  m_dataMapping = new PbNonLinearDataMapping2;

  SoField* const fields[4] = {&type, &value, &color, &transparency};
  for (int i = 0; i < 4; ++i) {
    m_sensors[i] = new SoFieldSensor(markChanged, &m_levelsChanged);
    m_sensors[i]->setPriority(0);
    m_sensors[i]->attach(fields[i]);
  }
}

PoNonLinearDataMapping2::~PoNonLinearDataMapping2()
{
  for (SoFieldSensor* sensor : m_sensors)
    delete sensor;
  delete m_dataMapping;
}

void PoNonLinearDataMapping2::updateDataMapping()
{
  inherited::updateDataMapping();
  if (!m_levelsChanged)
    return;
  // Lowered before the checks, so an unusable combination is reported once per change rather than
  // at each query.
  m_levelsChanged = FALSE;
  const int n = value.getNum();
  const int c = color.getNum();
  const int t = transparency.getNum();
  // A type outside the enumeration leaves the mapping as it was.
  const auto known = tessaro::enumfields::checkedAs<PbNonLinearDataMapping2::Type>(type, "PoNonLinearDataMapping2");
  if (!known)
    return;
  const PbNonLinearDataMapping2::Type levelType = *known;
  auto* mapping = static_cast<PbNonLinearDataMapping2*>(m_dataMapping);
  // N levels bound N + 1 intervals when each has its own colour: 3 values need 4 colours here,
  // while LINEAR_PER_LEVEL needs only 3.
  if (levelType == PbNonLinearDataMapping2::NON_LINEAR_PER_LEVEL && c < n + 1) {
    PoDebugError::post("PoNonLinearDataMapping2", "The number of colours must be >= to number of values + 1");
  } else if (c >= n) {
    // Transparencies are used only when there is one per colour. With 3 values, 4 colours and 3
    // transparencies, the call without transparencies is made.
    if (c == t)
      mapping->setValues(levelType, n, value.getValues(0), color.getValues(0), transparency.getValues(0));
    else
      mapping->setValues(levelType, n, value.getValues(0), color.getValues(0));
  }
}

void PoNonLinearDataMapping2::doAction(SoAction* action)
{
  setElement(action);
}

// The parameter is v because value would hide the field of that name.
const SbColor* PoNonLinearDataMapping2::getColor(float v, float& resultTransparency)
{
  updateDataMapping();
  return m_dataMapping->getRGBColor(v, resultTransparency);
}

const SbColor* PoNonLinearDataMapping2::getColor(float v)
{
  updateDataMapping();
  return m_dataMapping->getRGBColor(v);
}
