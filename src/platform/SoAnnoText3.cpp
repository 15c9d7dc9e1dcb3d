#include <Tessaro/platform/SoAnnoText3.h>

#include "internal/BinaryWrite.h"
#include "internal/FieldDescriptions.h"
#include "internal/FileValues.h"

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/elements/SoTextOutlineEnabledElement.h>
#include <Inventor/misc/SoState.h>

PO_NODE_SOURCE(SoAnnoText3);

void SoAnnoText3::initClass()
{
  PO_NODE_INIT_CLASS(SoAnnoText3, SoAsciiText, "AsciiText");
}

SoAnnoText3::SoAnnoText3()
{
  PO_NODE_CONSTRUCTOR(SoAnnoText3);
}

SoAnnoText3::~SoAnnoText3()
{
  tessaro::filevalues::dropValueStandIns(this);
}

SbBool SoAnnoText3::readInstance(SoInput* in, unsigned short flags)
{
  tessaro::fielddescriptions::NodeRead nodeRead(this);
  if (!nodeRead.end(in, inherited::readInstance(in, flags)))
    return FALSE;
  tessaro::filevalues::readValueStandIns(this, in);
  return TRUE;
}

void SoAnnoText3::addWriteReference(SoOutput* out, SbBool isFromField)
{
  inherited::addWriteReference(out, isFromField);
  tessaro::filevalues::countValueStandIns(this, out);
}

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

void SoAnnoText3::write(SoWriteAction* action)
{
  tessaro::filevalues::StorableValues storable(this, action->getOutput());
  // Coin writes every field of a class that is not built in to a binary file, each with a mark
  // saying whether it holds its default, which Coin's reader drops: the next file would hold
  // every field as set. As built in, the node writes what it writes to a text file.
  tessaro::binarywrite::BuiltInScope builtIn(isBuiltIn, action->getOutput());
  inherited::write(action);
}
