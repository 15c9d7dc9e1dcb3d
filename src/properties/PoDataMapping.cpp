/*
 * Abstract base that keeps a PbDataMapping in step with the node's threshold and transparency
 * fields. Field sensors only raise one of three change flags; updateDataMapping later copies the
 * flagged groups into the mapping. Both getDataMapping and setElement update first, so callers and
 * the traversal state get current values.
 */
#include <Tessaro/properties/PoDataMapping.h>

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/elements/PoDataMappingElement.h>

#include <Inventor/actions/SoAction.h>
#include <Inventor/sensors/SoFieldSensor.h>

namespace {
// The sensor's user data is the address of the flag to raise, so one callback serves all the
// sensors.
void markChanged(void* flag, SoSensor*)
{
  *static_cast<int*>(flag) = TRUE;
}
} // namespace

PO_NODE_ABSTRACT_SOURCE(PoDataMapping);

void PoDataMapping::initClass()
{
  PO_NODE_INIT_ABSTRACT_CLASS(PoDataMapping, PoNode, "PoNode");
}

PoDataMapping::PoDataMapping()
{
  PO_NODE_CONSTRUCTOR(PoDataMapping);
  PO_ADD_FIELD(minThresholdEnabled, (FALSE));
  PO_ADD_FIELD(minThreshold, (0.f));
  PO_ADD_FIELD(minThresholdColor, (0.f, 0.f, 0.f));
  PO_ADD_FIELD(minThresholdTransparency, (0.f));
  PO_ADD_FIELD(maxThresholdEnabled, (FALSE));
  PO_ADD_FIELD(maxThreshold, (1.f));
  PO_ADD_FIELD(maxThresholdColor, (0.f, 0.f, 0.f));
  PO_ADD_FIELD(maxThresholdTransparency, (0.f));
  PO_ADD_FIELD(transparencyEnabled, (FALSE));
  PO_ADD_FIELD(transparencyValueDeletedParts, (0.95f));

  SoField* const fields[10] = {&minThresholdEnabled, &minThreshold,
                               &minThresholdColor,   &minThresholdTransparency,
                               &maxThresholdEnabled, &maxThreshold,
                               &maxThresholdColor,   &maxThresholdTransparency,
                               &transparencyEnabled, &transparencyValueDeletedParts};
  // Parallel to fields: entries 0 to 3 mark the minimum group, 4 to 7 the maximum and 8 to 9 the
  // transparency. Keep both arrays in the same order.
  int* const flags[10] = {&m_minChanged, &m_minChanged, &m_minChanged, &m_minChanged,          &m_maxChanged,
                          &m_maxChanged, &m_maxChanged, &m_maxChanged, &m_transparencyChanged, &m_transparencyChanged};
  for (int i = 0; i < 10; ++i) {
    m_sensors[i] = new SoFieldSensor(markChanged, flags[i]);
    // Priority 0 makes the sensor fire immediately, so the flag is already raised when a field's
    // setValue returns and the next read sees the change.
    m_sensors[i]->setPriority(0);
    m_sensors[i]->attach(fields[i]);
  }
}

PoDataMapping::~PoDataMapping()
{
  for (SoFieldSensor* sensor : m_sensors)
    delete sensor;
}

const PbDataMapping* PoDataMapping::getDataMapping()
{
  updateDataMapping();
  return m_dataMapping;
}

void PoDataMapping::updateDataMapping()
{
  // m_dataMapping must point to a mapping before a flagged group is handled; the constructor here
  // does not create it.
  if (m_minChanged) {
    m_minChanged = FALSE;
    m_dataMapping->setMinThreshold(minThreshold.getValue(), minThresholdColor.getValue(),
                                   minThresholdTransparency.getValue());
    // The call takes both switches together, so the maximum's current switch is passed along even
    // when just the minimum group changed.
    m_dataMapping->enableThresholds(minThresholdEnabled.getValue(), maxThresholdEnabled.getValue());
  }
  if (m_maxChanged) {
    m_maxChanged = FALSE;
    m_dataMapping->setMaxThreshold(maxThreshold.getValue(), maxThresholdColor.getValue(),
                                   maxThresholdTransparency.getValue());
    m_dataMapping->enableThresholds(minThresholdEnabled.getValue(), maxThresholdEnabled.getValue());
  }
  if (m_transparencyChanged) {
    m_transparencyChanged = FALSE;
    m_dataMapping->enableTransparency(transparencyEnabled.getValue());
    m_dataMapping->setTransparencyValueDeletedParts(transparencyValueDeletedParts.getValue());
  }
}

void PoDataMapping::setElement(SoAction* action)
{
  updateDataMapping();
  PoDataMappingElement::set(action->getState(), this, m_dataMapping);
}
