#include <Tessaro/vrml/PoToVRML2Action.h>
#include <Tessaro/base/PoBase.h>

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/lists/SoEnabledElementsList.h>

SO_ACTION_SOURCE(PoToVRML2Action);

void PoToVRML2Action::initClass()
{
  if (classTypeId != SoType::badType())
    return;
  SO_ACTION_INIT_CLASS(PoToVRML2Action, SoToVRML2Action);
}

PoToVRML2Action::PoToVRML2Action()
{
  SO_ACTION_CONSTRUCTOR(PoToVRML2Action);
}

PoToVRML2Action::~PoToVRML2Action() = default;

void PoToVRML2Action::apply(SoNode* root)
{
  if (!root)
    return;
  SoGetBoundingBoxAction rebuildAll{SbViewportRegion()};
  rebuildAll.apply(root);
  PoBase::blockRebuild(TRUE);
  inherited::apply(root);
  PoBase::blockRebuild(FALSE);
}
