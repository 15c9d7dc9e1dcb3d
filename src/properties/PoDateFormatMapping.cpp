#include <Tessaro/properties/PoDateFormatMapping.h>

#include <Tessaro/attributes/PbDateFormatMapping.h>
#include <Tessaro/elements/PoDateFormatMappingElement.h>

#include <Inventor/actions/SoAction.h>
#include <Inventor/sensors/SoFieldSensor.h>

namespace {
void markChanged(void* flag, SoSensor*)
{
  *static_cast<int*>(flag) = TRUE;
}
} // namespace

PO_NODE_SOURCE(PoDateFormatMapping);

void PoDateFormatMapping::initClass()
{
  PO_NODE_INIT_CLASS(PoDateFormatMapping, PoNode, "PoNode");
}

PoDateFormatMapping::PoDateFormatMapping()
{
  PO_NODE_CONSTRUCTOR(PoDateFormatMapping);
  PO_ADD_FIELD(date1, ("1-01-70"));
  PO_ADD_FIELD(date2, ("2-01-70"));
  PO_ADD_FIELD(coord1, (0.f));
  PO_ADD_FIELD(coord2, (1.f));
  PO_ADD_FIELD(format, ("dmy"));
  m_mapping = new PbDateFormatMapping;

  SoField* const fields[5] = {&date1, &date2, &coord1, &coord2, &format};
  for (int i = 0; i < 5; ++i) {
    m_sensors[i] = new SoFieldSensor(markChanged, i == 4 ? &m_formatChanged : &m_datesChanged);
    m_sensors[i]->setPriority(0);
    m_sensors[i]->attach(fields[i]);
  }
}

PoDateFormatMapping::~PoDateFormatMapping()
{
  for (SoFieldSensor* sensor : m_sensors)
    delete sensor;
  delete m_mapping;
}

void PoDateFormatMapping::update()
{
  if (m_formatChanged) {
    m_formatChanged = FALSE;
    m_mapping->setFormat(format.getValue().getString());
  }
  if (m_datesChanged) {
    m_datesChanged = FALSE;
    m_mapping->setDateMapping(date1.getValue().getString(), date2.getValue().getString(), coord1.getValue(),
                              coord2.getValue());
  }
}

void PoDateFormatMapping::doAction(SoAction* action)
{
  update();
  PoDateFormatMappingElement::set(action->getState(), this, m_mapping);
}

int PoDateFormatMapping::getCoordinate(const char* date, float& coord)
{
  update();
  return m_mapping->getCoordinate(date, coord);
}
