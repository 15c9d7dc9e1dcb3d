/*
 * Maps a value to a colour and transparency from two end points held in six fields. Field sensors
 * share one flag, and updateDataMapping() passes the six values to the mapping object only when
 * that flag is up. Both getColor() forms refresh the mapping before asking it.
 */
#include <Tessaro/properties/PoLinearDataMapping.h>

#include <Tessaro/attributes/PbLinearDataMapping.h>

#include <Inventor/sensors/SoFieldSensor.h>

namespace {
void markChanged(void* flag, SoSensor*)
{
  *static_cast<int*>(flag) = TRUE;
}
} // namespace

PO_NODE_SOURCE(PoLinearDataMapping);

void PoLinearDataMapping::initClass()
{
  PO_NODE_INIT_CLASS(PoLinearDataMapping, PoDataMapping, "PoDataMapping");
}

PoLinearDataMapping::PoLinearDataMapping()
{
  PO_NODE_CONSTRUCTOR(PoLinearDataMapping);
  PO_ADD_FIELD(value1, (0.f));
  PO_ADD_FIELD(color1, (0.f, 0.f, 0.f));
  PO_ADD_FIELD(transparency1, (0.f));
  PO_ADD_FIELD(value2, (1.f));
  PO_ADD_FIELD(color2, (1.f, 1.f, 1.f));
  PO_ADD_FIELD(transparency2, (0.f));
  m_dataMapping = new PbLinearDataMapping;

  SoField* const fields[6] = {&value1, &color1, &transparency1, &value2, &color2, &transparency2};
  for (int i = 0; i < 6; ++i) {
    // The sensors are attached after the defaults are set, so setting those does not trigger them.
    m_sensors[i] = new SoFieldSensor(markChanged, &m_valuesChanged);
    m_sensors[i]->setPriority(0);
    m_sensors[i]->attach(fields[i]);
  }
}

PoLinearDataMapping::~PoLinearDataMapping()
{
  // Sensors go first, while the fields they are attached to and the flag they write still exist.
  for (SoFieldSensor* sensor : m_sensors)
    delete sensor;
  delete m_dataMapping;
}

void PoLinearDataMapping::updateDataMapping()
{
  inherited::updateDataMapping();
  if (m_valuesChanged) {
    // One flag serves all six fields, so several changes between two uses cost a single
    // setValues().
    m_valuesChanged = FALSE;
    static_cast<PbLinearDataMapping*>(m_dataMapping)
      ->setValues(value1.getValue(), color1.getValue(), transparency1.getValue(), value2.getValue(), color2.getValue(),
                  transparency2.getValue());
  }
}

void PoLinearDataMapping::doAction(SoAction* action)
{
  setElement(action);
}

const SbColor* PoLinearDataMapping::getColor(float value, float& transparency)
{
  updateDataMapping();
  return m_dataMapping->getRGBColor(value, transparency);
}

const SbColor* PoLinearDataMapping::getColor(float value)
{
  updateDataMapping();
  return m_dataMapping->getRGBColor(value);
}
