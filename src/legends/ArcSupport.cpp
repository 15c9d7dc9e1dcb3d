/*
 * Builds the group of an arc kit and, for a sector, puts in front of the arc a callback that edits
 * that same group during rendering. The callback finds its group through the current path and
 * inserts or removes an SoShapeHints as child 1, following the draw style. ArcGroup::GLRender
 * visits the children with a loop that tolerates such edits.
 */
#include "ArcSupport.h"

#include "internal/FieldDescriptions.h"
#include "internal/PathAccess.h"

#include <Tessaro/helpers/PiCircleArc.h>

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoCacheElement.h>
#include <Inventor/elements/SoDrawStyleElement.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoShapeHints.h>

namespace arcsupport {

PO_NODE_SOURCE(ArcGroup);

void ArcGroup::initClass()
{
  // Both arc base kits register it; the type exists once.
  PO_NODE_INIT_CLASS(ArcGroup, SoGroup, "Group");
}

ArcGroup::ArcGroup()
{
  PO_NODE_CONSTRUCTOR(ArcGroup);
}

ArcGroup::~ArcGroup() = default;

SbBool ArcGroup::readInstance(SoInput* in, unsigned short flags)
{
  tessaro::fielddescriptions::NodeRead nodeRead(this);
  return nodeRead.end(in, inherited::readInstance(in, flags));
}

void ArcGroup::GLRender(SoGLRenderAction* action)
{
  int numIndices = 0;
  const int* indices = nullptr;
  if (action->getPathCode(numIndices, indices) == SoAction::IN_PATH) {
    inherited::GLRender(action);
    return;
  }
  for (int i = 0; i < getNumChildren() && !action->hasTerminated(); ++i)
    children->traverse(action, i);
}

SoGroup* buildArcGroup(PiCircleArc& arc, int arcType)
{
  auto* group = new ArcGroup;
  switch (arcType) {
  case PiCircleArc::END_CLOSE: arc.setArcType(PiCircleArc::END_CLOSE); break;
  case PiCircleArc::CENTER_CLOSE: {
    auto* callback = new SoCallback;
    callback->setCallback(&filledArcCB, nullptr);
    // Added before arc.build fills the group, so the callback is child 0 and the hints it inserts
    // take effect ahead of the arc's own nodes.
    group->addChild(callback);
    arc.setArcType(PiCircleArc::CENTER_CLOSE);
    break;
  }
  default: arc.setArcType(PiCircleArc::OPENED); break;
  }
  arc.build(group);
  return group;
}

void filledArcCB(void*, SoAction* action)
{
  if (!action->isOfType(SoGLRenderAction::getClassTypeId()))
    return;
  // The callback node is the tail of the path, so the node one place before it is the group
  // holding it.
  SoNode* parent = tessaro::pathaccess::fromTail(action->getCurPath(), 1);
  if (!parent || !parent->isOfType(SoGroup::getClassTypeId()))
    return;
  auto* group = static_cast<SoGroup*>(parent);
  if (group->getNumChildren() < 2)
    return;
  const bool hasHints = group->getChild(1)->isOfType(SoShapeHints::getClassTypeId());
  SoState* state = action->getState();
  if (SoDrawStyleElement::get(state) != SoDrawStyleElement::FILLED) {
    if (hasHints)
      group->removeChild(1);
    return;
  }
  if (hasHints)
    return;
  // The scene graph changes during this traversal, so the render caches being built must not be
  // kept.
  SoCacheElement::invalidate(state);
  auto* hints = new SoShapeHints;
  hints->faceType = SoShapeHints::UNKNOWN_FACE_TYPE;
  group->insertChild(hints, 1);
}

} // namespace arcsupport
