/*
 * Passes the current cell filter node down the traversal state; a pushed level inherits it and
 * null means that no filter is set.
 */
#include <Tessaro/elements/PoCellFilterElement.h>

PO_ELEMENT_SOURCE(PoCellFilterElement);

void PoCellFilterElement::initClass()
{
  PO_ELEMENT_INIT_CLASS(PoCellFilterElement);
}

void PoCellFilterElement::init(SoState* state)
{
  inherited::init(state);
  m_filter = nullptr;
}

void PoCellFilterElement::push(SoState* state)
{
  inherited::push(state);
  m_filter = static_cast<const PoCellFilterElement*>(getNextInStack())->m_filter;
}

void PoCellFilterElement::set(SoState* state, SoNode* node)
{
  if (!state || !node || !state->isElementEnabled(classStackIndex))
    return;
  // The setting node is itself the filter, so the same pointer serves as stored value and as the
  // node recorded for caching.
  auto* element = static_cast<PoCellFilterElement*>(SoReplacedElement::getElement(state, classStackIndex, node));
  if (element)
    element->m_filter = node;
}

const SoNode* PoCellFilterElement::getNode(SoState* state)
{
  if (!state || !state->isElementEnabled(classStackIndex))
    return nullptr;
  return static_cast<const PoCellFilterElement*>(getConstElement(state, classStackIndex))->m_filter;
}
