#include <Tessaro/elements/PoProfileElement.h>

PO_ELEMENT_SOURCE(PoProfileElement);

void PoProfileElement::initClass()
{
  PO_ELEMENT_INIT_CLASS(PoProfileElement);
}

void PoProfileElement::init(SoState* state)
{
  inherited::init(state);
  m_profile = nullptr;
}

void PoProfileElement::push(SoState* state)
{
  inherited::push(state);
  m_profile = static_cast<const PoProfileElement*>(getNextInStack())->m_profile;
}

void PoProfileElement::set(SoState* state, SoNode* node, const PoProfile* profile)
{
  if (!state || !node || !state->isElementEnabled(classStackIndex))
    return;
  auto* element = static_cast<PoProfileElement*>(SoReplacedElement::getElement(state, classStackIndex, node));
  if (element)
    element->m_profile = profile;
}

const PoProfile* PoProfileElement::get(SoState* state)
{
  if (!state || !state->isElementEnabled(classStackIndex))
    return getDefault();
  return static_cast<const PoProfileElement*>(getConstElement(state, classStackIndex))->m_profile;
}

const PoProfile* PoProfileElement::getDefault()
{
  return nullptr;
}
