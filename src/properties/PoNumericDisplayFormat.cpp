/*
 * Turns three fields into a number format object and publishes it on traversal. Sensors mark a
 * change, and the next doAction() rebuilds the format before setting the element, so an unchanged
 * node just publishes the same object again.
 */
#include <Tessaro/properties/PoNumericDisplayFormat.h>

#include "internal/EnumFields.h"

#include <Tessaro/attributes/PbNumericDisplayFormat.h>
#include <Tessaro/elements/PoNumericDisplayFormatElement.h>

#include <Inventor/actions/SoAction.h>
#include <Inventor/sensors/SoFieldSensor.h>

namespace {
void markChanged(void* flag, SoSensor*)
{
  *static_cast<int*>(flag) = TRUE;
}
} // namespace

PO_NODE_SOURCE(PoNumericDisplayFormat);

void PoNumericDisplayFormat::initClass()
{
  PO_NODE_INIT_CLASS(PoNumericDisplayFormat, PoNode, "PoNode");
}

PoNumericDisplayFormat::PoNumericDisplayFormat()
{
  PO_NODE_CONSTRUCTOR(PoNumericDisplayFormat);
  PO_ADD_FIELD(formatType, (AUTO_FORMAT));
  PO_ADD_FIELD(numDecimal, (0));
  PO_ADD_FIELD(tenPower, (0));
  PO_DEFINE_ENUM_VALUE(FormatType, AUTO_FORMAT);
  PO_DEFINE_ENUM_VALUE(FormatType, FLOAT_FORMAT);
  PO_DEFINE_ENUM_VALUE(FormatType, INTEGER_FORMAT);
  PO_SET_ENUM_TYPE(formatType, FormatType);
  // Built with the same settings as the field defaults, so object and fields agree from the start.
  m_format = new PbNumericDisplayFormat(PbNumericDisplayFormat::AUTO_FORMAT, 0, 0);

  SoField* const fields[3] = {&formatType, &numDecimal, &tenPower};
  for (int i = 0; i < 3; ++i) {
    // All three sensors raise one flag, as setFormat() takes the three values together.
    m_sensors[i] = new SoFieldSensor(markChanged, &m_changed);
    m_sensors[i]->setPriority(0);
    m_sensors[i]->attach(fields[i]);
  }
}

PoNumericDisplayFormat::~PoNumericDisplayFormat()
{
  for (SoFieldSensor* sensor : m_sensors)
    delete sensor;
  delete m_format;
}

void PoNumericDisplayFormat::doAction(SoAction* action)
{
  if (m_changed) {
    // Lowered even if the type proves unknown, so the check is not repeated until a field changes
    // again.
    m_changed = FALSE;
    // The object takes the power of ten before the decimals.
    // A type outside the enumeration leaves the format as it was.
    if (const auto kind =
          tessaro::enumfields::checkedAs<PbNumericDisplayFormat::FormatType>(formatType, "PoNumericDisplayFormat"))
      m_format->setFormat(*kind, tenPower.getValue(), numDecimal.getValue());
  }
  PoNumericDisplayFormatElement::set(action->getState(), this, m_format);
}
