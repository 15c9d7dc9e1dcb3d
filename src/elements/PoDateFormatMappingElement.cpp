/*
 * Keeps the date format mapping in effect during traversal, backed by one shared default object.
 * initClass must run before init or get, since it creates the default that both hand out.
 */
#include <Tessaro/elements/PoDateFormatMappingElement.h>

#include <Tessaro/attributes/PbDateFormatMapping.h>

PO_ELEMENT_SOURCE(PoDateFormatMappingElement);

PbDateFormatMapping* PoDateFormatMappingElement::m_defaultDateFormatMapping = nullptr;

void PoDateFormatMappingElement::initClass()
{
  PO_ELEMENT_INIT_CLASS(PoDateFormatMappingElement);
  // The guard keeps the existing default if initClass runs again, so pointers already handed out
  // still refer to the current one.
  if (!m_defaultDateFormatMapping)
    m_defaultDateFormatMapping = new PbDateFormatMapping;
}

void PoDateFormatMappingElement::init(SoState* state)
{
  inherited::init(state);
  m_dateFormatMapping = m_defaultDateFormatMapping;
}

void PoDateFormatMappingElement::push(SoState* state)
{
  inherited::push(state);
  m_dateFormatMapping = static_cast<const PoDateFormatMappingElement*>(getNextInStack())->m_dateFormatMapping;
}

void PoDateFormatMappingElement::set(SoState* state, SoNode* node, const PbDateFormatMapping* dateFormatMapping)
{
  if (!state || !node || !state->isElementEnabled(classStackIndex))
    return;
  auto* element = static_cast<PoDateFormatMappingElement*>(SoReplacedElement::getElement(state, classStackIndex, node));
  // A null argument is stored as it is; get then returns null, because the default replaces only a
  // missing state or a disabled element.
  if (element)
    element->m_dateFormatMapping = dateFormatMapping;
}

const PbDateFormatMapping* PoDateFormatMappingElement::get(SoState* state)
{
  if (!state || !state->isElementEnabled(classStackIndex))
    return m_defaultDateFormatMapping;
  return static_cast<const PoDateFormatMappingElement*>(getConstElement(state, classStackIndex))->m_dateFormatMapping;
}
