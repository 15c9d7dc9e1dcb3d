#include <Tessaro/platform/SoAnnoText3.h>

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoTextOutlineEnabledElement.h>
#include <Inventor/misc/SoState.h>

SO_NODE_SOURCE(SoAnnoText3)

void SoAnnoText3::initClass()
{
  if (classTypeId != SoType::badType())
    return;
  SO_NODE_INIT_CLASS(SoAnnoText3, SoAsciiText, "AsciiText");
}

SoAnnoText3::SoAnnoText3()
{
  SO_NODE_CONSTRUCTOR(SoAnnoText3);
}

SoAnnoText3::~SoAnnoText3() = default;

void SoAnnoText3::GLRender(SoGLRenderAction* action)
{
  SoState* state = action->getState();
  if (!state->isElementEnabled(SoTextOutlineEnabledElement::getClassStackIndex()) ||
      !SoTextOutlineEnabledElement::get(state)) {
    inherited::GLRender(action);
    return;
  }
  state->push();
  SoTextOutlineEnabledElement::set(state, this, FALSE);
  inherited::GLRender(action);
  state->pop();
}
