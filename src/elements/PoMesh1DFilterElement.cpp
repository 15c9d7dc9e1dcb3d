/*
 * Passes the current PoMesh1DFilter node through the traversal state; nested levels inherit it
 * until they set their own.
 */
#include <Tessaro/elements/PoMesh1DFilterElement.h>

PO_ELEMENT_SOURCE(PoMesh1DFilterElement);

void PoMesh1DFilterElement::initClass()
{
  PO_ELEMENT_INIT_CLASS(PoMesh1DFilterElement);
}

void PoMesh1DFilterElement::init(SoState* state)
{
  inherited::init(state);
  m_filter = nullptr;
}

void PoMesh1DFilterElement::push(SoState* state)
{
  inherited::push(state);
  m_filter = static_cast<const PoMesh1DFilterElement*>(getNextInStack())->m_filter;
}

void PoMesh1DFilterElement::set(SoState* state, SoNode* node, const PoMesh1DFilter* filter)
{
  if (!state || !node || !state->isElementEnabled(classStackIndex))
    return;
  auto* element = static_cast<PoMesh1DFilterElement*>(SoReplacedElement::getElement(state, classStackIndex, node));
  // Setting null is allowed and switches off an inherited filter for this level.
  if (element)
    element->m_filter = filter;
}

const PoMesh1DFilter* PoMesh1DFilterElement::get(SoState* state)
{
  if (!state || !state->isElementEnabled(classStackIndex))
    return getDefault();
  return static_cast<const PoMesh1DFilterElement*>(getConstElement(state, classStackIndex))->m_filter;
}

const PoMesh1DFilter* PoMesh1DFilterElement::getDefault()
{
  // Null stands for no filter. init stores the same null directly, so a change of default has to
  // be made in both places.
  return nullptr;
}
