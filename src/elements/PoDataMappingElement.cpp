/*
 * Holds the data mapping in effect during traversal, inherited on push and replaced by set.
 * PoValuedMarkerField registers a dependency on this element and names it when looking up its
 * current mapping.
 */
#include <Tessaro/elements/PoDataMappingElement.h>

PO_ELEMENT_SOURCE(PoDataMappingElement);

void PoDataMappingElement::initClass()
{
  PO_ELEMENT_INIT_CLASS(PoDataMappingElement);
}

void PoDataMappingElement::init(SoState* state)
{
  inherited::init(state);
  m_dataMapping = nullptr;
}

void PoDataMappingElement::push(SoState* state)
{
  inherited::push(state);
  m_dataMapping = static_cast<const PoDataMappingElement*>(getNextInStack())->m_dataMapping;
}

void PoDataMappingElement::set(SoState* state, SoNode* node, const PbDataMapping* dataMapping)
{
  if (!state || !node || !state->isElementEnabled(classStackIndex))
    return;
  auto* element = static_cast<PoDataMappingElement*>(SoReplacedElement::getElement(state, classStackIndex, node));
  if (element)
    element->m_dataMapping = dataMapping;
}

const PbDataMapping* PoDataMappingElement::get(SoState* state)
{
  // Null covers a missing state, a disabled element and a mapping that was not set, so callers
  // cannot tell these apart.
  if (!state || !state->isElementEnabled(classStackIndex))
    return nullptr;
  return static_cast<const PoDataMappingElement*>(getConstElement(state, classStackIndex))->m_dataMapping;
}
