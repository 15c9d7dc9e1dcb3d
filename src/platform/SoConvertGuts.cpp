#include <Tessaro/platform/SoConvertGuts.h>

#include <Inventor/VRMLnodes/SoVRMLParent.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSwitch.h>

SoConvertGuts::SoConvertGuts() : m_action(new SoCallbackAction) {}

SoConvertGuts::~SoConvertGuts()
{
  delete m_action;
}

void SoConvertGuts::reset() {}

SoNode* SoConvertGuts::convert(SoNode* root)
{
  mode = 1;
  SoNode* result = convertNode(root);
  mode = 0;
  return result;
}

SoNode* SoConvertGuts::convertNode(SoNode* node)
{
  if (!node)
    return nullptr;
  // VRML 2 grouping nodes keep their children in a field; the converter takes them as they are.
  if (node->isOfType(SoVRMLParent::getClassTypeId()))
    return node;
  if (node->isOfType(SoBaseKit::getClassTypeId()))
    return convertSoBaseKit(static_cast<SoBaseKit*>(node), m_action);
  if (node->isOfType(SoGroup::getClassTypeId()))
    return convertSoGroup(static_cast<SoGroup*>(node), m_action);
  // A list part of a kit traverses its container like a group.
  if (node->isOfType(SoNodeKitListPart::getClassTypeId())) {
    SoGroup* group = new SoGroup;
    addConvertedChildren(group, node->getChildren());
    return group;
  }
  return node;
}

SoNode* SoConvertGuts::convertSoGroup(SoGroup* group, SoCallbackAction*)
{
  const SoType type = group->getTypeId();
  SoGroup* copy = nullptr;
  if (type.canCreateInstance()) {
    SoNode* made = static_cast<SoNode*>(type.createInstance());
    if (made && made->isOfType(SoGroup::getClassTypeId()))
      copy = static_cast<SoGroup*>(made);
    else if (made) {
      made->ref();
      made->unref();
    }
  }
  if (!copy)
    copy = new SoGroup;
  copy->ref();
  copy->copyFieldValues(group, FALSE);
  copy->setName(group->getName());
  addConvertedChildren(copy, group->getChildren());
  // A blinker's own engine drives its choice, and starts the copy's afresh as its children come:
  // the copy keeps the choice the group holds now.
  if (copy->isOfType(SoSwitch::getClassTypeId()) && group->isOfType(SoSwitch::getClassTypeId())) {
    SoSFInt32& which = static_cast<SoSwitch*>(copy)->whichChild;
    which.disconnect();
    which.setValue(static_cast<SoSwitch*>(group)->whichChild.getValue());
  }
  copy->unrefNoDelete();
  return copy;
}

SoNode* SoConvertGuts::convertSoBaseKit(SoBaseKit* kit, SoCallbackAction*)
{
  SoGroup* group = new SoGroup;
  group->ref();
  group->setName(kit->getName());
  addConvertedChildren(group, kit->getChildren());
  group->unrefNoDelete();
  return group;
}

void SoConvertGuts::addConvertedChildren(SoGroup* to, const SoChildList* children)
{
  if (!children)
    return;
  for (int i = 0; i < children->getLength(); ++i)
    if (SoNode* converted = convertNode((*children)[i]))
      to->addChild(converted);
}
