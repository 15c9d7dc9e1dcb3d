/*
 * Collects text attributes from six fields into one PbMiscTextAttr and publishes that object on
 * traversal. Sensors raise flags when fields change, and doAction() brings the object up to date
 * before it sets the element.
 */
#include <Tessaro/properties/PoMiscTextAttr.h>

#include <Tessaro/attributes/PbMiscTextAttr.h>
#include <Tessaro/elements/PoMiscTextAttrElement.h>

#include <Inventor/actions/SoAction.h>
#include <Inventor/sensors/SoFieldSensor.h>

namespace {
void markChanged(void* flag, SoSensor*)
{
  *static_cast<int*>(flag) = TRUE;
}
} // namespace

PO_NODE_SOURCE(PoMiscTextAttr);

void PoMiscTextAttr::initClass()
{
  PO_NODE_INIT_CLASS(PoMiscTextAttr, PoNode, "PoNode");
}

PoMiscTextAttr::PoMiscTextAttr()
{
  PO_NODE_CONSTRUCTOR(PoMiscTextAttr);
  PO_ADD_FIELD(fontName, ("defaultFont"));
  PO_ADD_FIELD(lineLength, (0));
  PO_ADD_FIELD(endLineChar, (32));
  PO_ADD_FIELD(profileEnabled, (FALSE));
  PO_ADD_FIELD(predefinedProfileEnabled, (TRUE));
  PO_ADD_FIELD(outliningEnabled, (TRUE));
  m_textAttr = new PbMiscTextAttr;

  SoField* const fields[6] = {&fontName,        &lineLength, &endLineChar, &profileEnabled, &predefinedProfileEnabled,
                              &outliningEnabled};
  for (int i = 0; i < 6; ++i) {
    // Index 0 is fontName, which has its own flag so that a change to another field does not set
    // the font again. Reordering the array would break this pairing.
    m_sensors[i] = new SoFieldSensor(markChanged, i == 0 ? &m_fontNameChanged : &m_fieldsChanged);
    m_sensors[i]->setPriority(0);
    m_sensors[i]->attach(fields[i]);
  }
}

PoMiscTextAttr::~PoMiscTextAttr()
{
  for (SoFieldSensor* sensor : m_sensors)
    delete sensor;
  delete m_textAttr;
}

void PoMiscTextAttr::doAction(SoAction* action)
{
  if (m_fieldsChanged) {
    m_fieldsChanged = FALSE;
    // The field holds a number, but the object takes a character: only the low 8 bits are kept, so
    // 288 becomes 32.
    m_textAttr->setLineLength(char(endLineChar.getValue() & 0xff), lineLength.getValue());
    m_textAttr->enableProfile(profileEnabled.getValue());
    m_textAttr->enablePredefinedProfile(predefinedProfileEnabled.getValue());
    m_textAttr->enableOutlining(outliningEnabled.getValue());
  }
  if (m_fontNameChanged) {
    m_fontNameChanged = FALSE;
    m_textAttr->setFontName(fontName.getValue().getString());
  }
  PoMiscTextAttrElement::set(action->getState(), this, m_textAttr);
}
