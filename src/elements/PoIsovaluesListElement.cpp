/*
 * Passes the current list of isovalues through the traversal state, with null standing for no
 * list.
 */
#include <Tessaro/elements/PoIsovaluesListElement.h>

PO_ELEMENT_SOURCE(PoIsovaluesListElement);

void PoIsovaluesListElement::initClass()
{
  PO_ELEMENT_INIT_CLASS(PoIsovaluesListElement);
}

void PoIsovaluesListElement::init(SoState* state)
{
  inherited::init(state);
  m_isovaluesList = nullptr;
}

void PoIsovaluesListElement::push(SoState* state)
{
  inherited::push(state);
  // The list is inherited by pointer, so nested levels share the same list object until set
  // replaces it.
  m_isovaluesList = static_cast<const PoIsovaluesListElement*>(getNextInStack())->m_isovaluesList;
}

void PoIsovaluesListElement::set(SoState* state, SoNode* node, const PbIsovaluesList* isovaluesList)
{
  if (!state || !node || !state->isElementEnabled(classStackIndex))
    return;
  auto* element = static_cast<PoIsovaluesListElement*>(SoReplacedElement::getElement(state, classStackIndex, node));
  if (element)
    element->m_isovaluesList = isovaluesList;
}

const PbIsovaluesList* PoIsovaluesListElement::get(SoState* state)
{
  // A state whose action does not enable this element reads the same null that init stores.
  if (!state || !state->isElementEnabled(classStackIndex))
    return nullptr;
  return static_cast<const PoIsovaluesListElement*>(getConstElement(state, classStackIndex))->m_isovaluesList;
}
