#include <Tessaro/platform/SoModifyViewVolumeElement.h>

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/misc/SoState.h>

SO_ELEMENT_SOURCE(SoModifyViewVolumeElement);

void SoModifyViewVolumeElement::initClass()
{
  if (classTypeId != SoType::badType())
    return;
  SO_ELEMENT_INIT_CLASS(SoModifyViewVolumeElement, inherited);
  SO_ENABLE(SoGLRenderAction, SoModifyViewVolumeElement);
}

SoModifyViewVolumeElement::~SoModifyViewVolumeElement() = default;

void SoModifyViewVolumeElement::init(SoState* state)
{
  inherited::init(state);
  m_portion = getDefault();
  m_info = -1;
}

void SoModifyViewVolumeElement::push(SoState* state)
{
  inherited::push(state);
  const auto* below = static_cast<const SoModifyViewVolumeElement*>(getNextInStack());
  m_portion = below->m_portion;
  m_info = below->m_info;
}

void SoModifyViewVolumeElement::pop(SoState* state, const SoElement* prevTopElement)
{
  inherited::pop(state, prevTopElement);
  // The information marks the whole pass, not one separator: the first view of a pass sets it
  // inside its own separator and the views after it must still see it. The element at depth 0
  // outlives the pass and keeps -1.
  if (getDepth() > 0)
    m_info = static_cast<const SoModifyViewVolumeElement*>(prevTopElement)->m_info;
}

void SoModifyViewVolumeElement::set(SoState* state, const SbVec4f& portion)
{
  set(state, nullptr, portion);
}

void SoModifyViewVolumeElement::set(SoState* state, SoNode* node, const SbVec4f& portion)
{
  if (!state || !state->isElementEnabled(classStackIndex))
    return;
  // Without a node the element keeps its node identity (getElement would read the node's).
  SoElement* writable = node ? getElement(state, classStackIndex, node) : state->getElement(classStackIndex);
  auto* element = static_cast<SoModifyViewVolumeElement*>(writable);
  if (element)
    element->m_portion = portion;
}

SbVec4f SoModifyViewVolumeElement::get(SoState* state)
{
  if (!state || !state->isElementEnabled(classStackIndex))
    return getDefault();
  return static_cast<const SoModifyViewVolumeElement*>(getConstElement(state, classStackIndex))->m_portion;
}

int SoModifyViewVolumeElement::getInfo(SoState* state)
{
  if (!state || !state->isElementEnabled(classStackIndex))
    return -1;
  // Read without capturing the element into an open cache: the information is pass state.
  return static_cast<const SoModifyViewVolumeElement*>(state->getConstElement(classStackIndex))->m_info;
}

void SoModifyViewVolumeElement::setInfo(SoState* state, int info)
{
  if (!state || !state->isElementEnabled(classStackIndex))
    return;
  auto* element = static_cast<SoModifyViewVolumeElement*>(state->getElement(classStackIndex));
  if (element)
    element->m_info = info;
}

SbVec4f SoModifyViewVolumeElement::getDefault()
{
  return SbVec4f(0.0f, 0.0f, 1.0f, 1.0f);
}
