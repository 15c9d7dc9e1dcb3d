/*
 * Supplies the miscellaneous text attributes in effect during traversal, with a shared default
 * object where none was set. initClass creates that object, so it has to come before any use of
 * init or get.
 */
#include <Tessaro/elements/PoMiscTextAttrElement.h>

#include <Tessaro/attributes/PbMiscTextAttr.h>

PO_ELEMENT_SOURCE(PoMiscTextAttrElement);

PbMiscTextAttr* PoMiscTextAttrElement::m_defaultMiscTextAttr = nullptr;

void PoMiscTextAttrElement::initClass()
{
  PO_ELEMENT_INIT_CLASS(PoMiscTextAttrElement);
  if (!m_defaultMiscTextAttr)
    m_defaultMiscTextAttr = new PbMiscTextAttr;
}

void PoMiscTextAttrElement::init(SoState* state)
{
  inherited::init(state);
  // The default is shared by pointer, not copied per state, so changing that object would affect
  // each state still using it.
  m_miscTextAttr = m_defaultMiscTextAttr;
}

void PoMiscTextAttrElement::push(SoState* state)
{
  inherited::push(state);
  m_miscTextAttr = static_cast<const PoMiscTextAttrElement*>(getNextInStack())->m_miscTextAttr;
}

void PoMiscTextAttrElement::set(SoState* state, SoNode* node, const PbMiscTextAttr* miscTextAttr)
{
  if (!state || !node || !state->isElementEnabled(classStackIndex))
    return;
  auto* element = static_cast<PoMiscTextAttrElement*>(SoReplacedElement::getElement(state, classStackIndex, node));
  if (element)
    element->m_miscTextAttr = miscTextAttr;
}

const PbMiscTextAttr* PoMiscTextAttrElement::get(SoState* state)
{
  // The fallback is the same object that init stores, so both routes give the same attributes.
  if (!state || !state->isElementEnabled(classStackIndex))
    return m_defaultMiscTextAttr;
  return static_cast<const PoMiscTextAttrElement*>(getConstElement(state, classStackIndex))->m_miscTextAttr;
}
