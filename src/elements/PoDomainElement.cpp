/*
 * Makes the current domain available during traversal, starting from a shared default PbDomain
 * that initClass creates and must have created before a state is initialised.
 */
#include <Tessaro/elements/PoDomainElement.h>

#include <Tessaro/attributes/PbDomain.h>

PO_ELEMENT_SOURCE(PoDomainElement);

PbDomain* PoDomainElement::m_defaultDomain = nullptr;

void PoDomainElement::initClass()
{
  PO_ELEMENT_INIT_CLASS(PoDomainElement);
  if (!m_defaultDomain)
    m_defaultDomain = new PbDomain;
}

void PoDomainElement::init(SoState* state)
{
  inherited::init(state);
  m_domain = m_defaultDomain;
}

void PoDomainElement::push(SoState* state)
{
  inherited::push(state);
  // A nested level starts with the enclosing domain, so a later set changes it for that level
  // without touching the one below.
  m_domain = static_cast<const PoDomainElement*>(getNextInStack())->m_domain;
}

void PoDomainElement::set(SoState* state, SoNode* node, const PbDomain* domain)
{
  if (!state || !node || !state->isElementEnabled(classStackIndex))
    return;
  auto* element = static_cast<PoDomainElement*>(SoReplacedElement::getElement(state, classStackIndex, node));
  if (element)
    element->m_domain = domain;
}

const PbDomain* PoDomainElement::get(SoState* state)
{
  if (!state || !state->isElementEnabled(classStackIndex))
    return m_defaultDomain;
  return static_cast<const PoDomainElement*>(getConstElement(state, classStackIndex))->m_domain;
}
