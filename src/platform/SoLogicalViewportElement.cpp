/*
 * Keeps a viewport origin and size on the traversal state stack as 32-bit integer pixels. Both set
 * overloads end in write, which changes the element for the current state level. Readers go
 * through current and fall back to a default SbViewportRegion when the state is null or the
 * element is not enabled.
 */
#include <Tessaro/platform/SoLogicalViewportElement.h>
#include <Tessaro/platform/PlatformCompat.h>

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/misc/SoState.h>

SO_ELEMENT_SOURCE(SoLogicalViewportElement);

namespace {

SbVec2i32 toInt32(const SbVec2s& v)
{
  return SbVec2i32(v[0], v[1]);
}

} // namespace

void SoLogicalViewportElement::initClass()
{
  // Once the class has a type, a repeated call stops here instead of registering it again.
  if (classTypeId != SoType::badType())
    return;
  SO_ELEMENT_INIT_CLASS(SoLogicalViewportElement, inherited);
  SO_ENABLE(SoGLRenderAction, SoLogicalViewportElement);
}

SoLogicalViewportElement::~SoLogicalViewportElement() = default;

void SoLogicalViewportElement::init(SoState* state)
{
  inherited::init(state);
  const SbViewportRegion region;
  m_origin = toInt32(region.getViewportOriginPixels());
  m_size = toInt32(region.getViewportSizePixels());
}

void SoLogicalViewportElement::push(SoState* state)
{
  inherited::push(state);
  // The stack reuses element instances, so this one may still hold values from an earlier push.
  // Copying from the level below makes a nested level start with its parent's viewport.
  const auto* below = static_cast<const SoLogicalViewportElement*>(getNextInStack());
  m_origin = below->m_origin;
  m_size = below->m_size;
}

void SoLogicalViewportElement::set(SoState* state, const SbViewportRegion& region)
{
  write(state, toInt32(region.getViewportOriginPixels()), toInt32(region.getViewportSizePixels()));
}

void SoLogicalViewportElement::set(SoState* state, const SbVec2i32& originPixels, const SbVec2i32& sizePixels)
{
  write(state, originPixels, sizePixels);
}

void SoLogicalViewportElement::write(SoState* state, const SbVec2i32& originPixels, const SbVec2i32& sizePixels)
{
  if (!state || !state->isElementEnabled(classStackIndex))
    return;
  // getElement gives an instance that may be modified at the current depth, so the enclosing
  // level's values return after a pop.
  auto* element = static_cast<SoLogicalViewportElement*>(state->getElement(classStackIndex));
  if (!element)
    return;
  element->m_origin = originPixels;
  element->m_size = sizePixels;
}

const SoLogicalViewportElement* SoLogicalViewportElement::current(SoState* state)
{
  // Callers must handle the null returned here; it means that no element can be read from this
  // state.
  if (!state || !state->isElementEnabled(classStackIndex))
    return nullptr;
  return static_cast<const SoLogicalViewportElement*>(getConstElement(state, classStackIndex));
}

SbViewportRegion SoLogicalViewportElement::get(SoState* state)
{
  SbViewportRegion region;
  if (const SoLogicalViewportElement* element = current(state))
    plSetViewportPixels(region, element->m_origin, element->m_size);
  return region;
}

SbVec2i32 SoLogicalViewportElement::getViewportOriginPixels(SoState* state)
{
  const SoLogicalViewportElement* element = current(state);
  return element ? element->m_origin : toInt32(SbViewportRegion().getViewportOriginPixels());
}

SbVec2i32 SoLogicalViewportElement::getViewportSizePixels(SoState* state)
{
  const SoLogicalViewportElement* element = current(state);
  return element ? element->m_size : toInt32(SbViewportRegion().getViewportSizePixels());
}
