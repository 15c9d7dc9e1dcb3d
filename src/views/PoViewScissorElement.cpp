/*
 * Keeps a scissor box in the traversal state and mirrors it into OpenGL. The first set() at a
 * state depth saves GL's own box and enable flag in that depth's element, and pop() puts them
 * back, so nested scissors unwind in order. get() reads the element alone and never asks GL.
 */
#include <Tessaro/views/PoViewScissorElement.h>

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/system/gl.h>

SO_ELEMENT_SOURCE(PoViewScissorElement);

void PoViewScissorElement::initClass()
{
  if (classTypeId != SoType::badType())
    return;
  SO_ELEMENT_INIT_CLASS(PoViewScissorElement, inherited);
  SO_ENABLE(SoGLRenderAction, PoViewScissorElement);
}

PoViewScissorElement::~PoViewScissorElement() = default;

void PoViewScissorElement::init(SoState* state)
{
  inherited::init(state);
  m_isSet = FALSE;
  m_box.setValue(0, 0, 0, 0);
  m_hasSavedGL = FALSE;
}

void PoViewScissorElement::push(SoState* state)
{
  inherited::push(state);
  const auto* below = static_cast<const PoViewScissorElement*>(getNextInStack());
  m_isSet = below->m_isSet;
  m_box = below->m_box;
  // The box is inherited but the save is not: a copied TRUE would make set() skip saving and pop()
  // restore values never recorded at this depth.
  m_hasSavedGL = FALSE;
}

void PoViewScissorElement::pop(SoState* state, const SoElement* prevTopElement)
{
  inherited::pop(state, prevTopElement);
  const auto* popped = static_cast<const PoViewScissorElement*>(prevTopElement);
  if (!popped->m_hasSavedGL)
    return;
  const SbVec4i32& b = popped->m_savedBox;
  glScissor(b[0], b[1], b[2], b[3]);
  if (popped->m_savedEnabled)
    glEnable(GL_SCISSOR_TEST);
  else
    glDisable(GL_SCISSOR_TEST);
}

SbBool PoViewScissorElement::matches(const SoElement* element) const
{
  const auto* other = static_cast<const PoViewScissorElement*>(element);
  return other->m_isSet == m_isSet && other->m_box == m_box;
}

SoElement* PoViewScissorElement::copyMatchInfo() const
{
  auto* copy = static_cast<PoViewScissorElement*>(getTypeId().createInstance());
  copy->m_isSet = m_isSet;
  copy->m_box = m_box;
  return copy;
}

void PoViewScissorElement::set(SoState* state, const SbVec4i32& box)
{
  if (!state || !state->isElementEnabled(classStackIndex))
    return;
  auto* element = static_cast<PoViewScissorElement*>(state->getElement(classStackIndex));
  if (!element)
    return;
  // A second set() at the same depth must not save again, or pop() would restore the first one's
  // box.
  if (!element->m_hasSavedGL) {
    GLint saved[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, saved);
    element->m_savedBox.setValue(saved[0], saved[1], saved[2], saved[3]);
    element->m_savedEnabled = glIsEnabled(GL_SCISSOR_TEST) ? TRUE : FALSE;
    element->m_hasSavedGL = TRUE;
  }
  element->m_isSet = TRUE;
  element->m_box = box;
  // glScissor rejects negative sizes, so (10, 10, -5, 20) is drawn as (10, 10, 0, 20), which clips
  // everything; m_box keeps the -5.
  const SbVec4i32 drawn(box[0], box[1], box[2] > 0 ? box[2] : 0, box[3] > 0 ? box[3] : 0);
  glEnable(GL_SCISSOR_TEST);
  glScissor(drawn[0], drawn[1], drawn[2], drawn[3]);
}

SbBool PoViewScissorElement::get(SoState* state, SbVec4i32& box)
{
  if (!state || !state->isElementEnabled(classStackIndex))
    return FALSE;
  const auto* element = static_cast<const PoViewScissorElement*>(state->getConstElement(classStackIndex));
  // Written even when the result is FALSE; only the early return leaves box untouched.
  box = element->m_box;
  return element->m_isSet;
}
