/*
 * Carries the bevel settings (switch, radius, radius flag and angle) through the traversal state.
 * init loads the defaults, set overwrites the four values together, and get hands them back or
 * falls back to the same defaults.
 */
#include <Tessaro/elements/PoBevelEdgeElement.h>

PO_ELEMENT_SOURCE(PoBevelEdgeElement);

void PoBevelEdgeElement::initClass()
{
  PO_ELEMENT_INIT_CLASS(PoBevelEdgeElement);
}

void PoBevelEdgeElement::init(SoState* state)
{
  inherited::init(state);
  getDefault(m_on, m_radius, m_radiusFlag, m_bevelAngle);
}

void PoBevelEdgeElement::push(SoState* state)
{
  inherited::push(state);
  // Copying from the element below makes a nested level start with the enclosing settings until
  // set is called there.
  const auto* below = static_cast<const PoBevelEdgeElement*>(getNextInStack());
  m_on = below->m_on;
  m_radius = below->m_radius;
  m_radiusFlag = below->m_radiusFlag;
  m_bevelAngle = below->m_bevelAngle;
}

void PoBevelEdgeElement::set(SoState* state, SoNode* node, int on, float radius, PoBevelEdge::RadiusFlag radiusFlag,
                             float bevelAngle)
{
  if (!state || !node || !state->isElementEnabled(classStackIndex))
    return;
  // getElement returns the instance writable at the current depth and records the node for cache
  // matching, so outer levels keep their values.
  auto* element = static_cast<PoBevelEdgeElement*>(SoReplacedElement::getElement(state, classStackIndex, node));
  if (!element)
    return;
  element->m_on = on;
  element->m_radius = radius;
  element->m_radiusFlag = radiusFlag;
  element->m_bevelAngle = bevelAngle;
}

void PoBevelEdgeElement::get(SoState* state, int& on, float& radius, PoBevelEdge::RadiusFlag& radiusFlag,
                             float& bevelAngle)
{
  if (!state || !state->isElementEnabled(classStackIndex)) {
    // Without a state, or with the element disabled for the action, callers still receive usable
    // values.
    getDefault(on, radius, radiusFlag, bevelAngle);
    return;
  }
  const auto* element = static_cast<const PoBevelEdgeElement*>(getConstElement(state, classStackIndex));
  on = element->m_on;
  radius = element->m_radius;
  radiusFlag = element->m_radiusFlag;
  bevelAngle = element->m_bevelAngle;
}

void PoBevelEdgeElement::getDefault(int& on, float& radius, PoBevelEdge::RadiusFlag& radiusFlag, float& bevelAngle)
{
  on = 1;
  radius = 0.05f;
  radiusFlag = PoBevelEdge::PERCENTAGE_RADIUS;
  bevelAngle = 0.5f;
}
