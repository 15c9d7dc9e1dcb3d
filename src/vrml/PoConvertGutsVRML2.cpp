/*
 * Runs the second conversion stage while keeping the first stage's scene view records up to date.
 */
#include <Tessaro/vrml/PoConvertGutsVRML2.h>
#include <Tessaro/vrml/PoConvertGuts.h>

#include <Inventor/nodes/SoGroup.h>

PoConvertGutsVRML2::PoConvertGutsVRML2(PoConvertGuts* firstStage) : m_firstStage(firstStage) {}

SoNode* PoConvertGutsVRML2::convertSoGroup(SoGroup* group, SoCallbackAction* action)
{
  SoNode* converted = inherited::convertSoGroup(group, action);
  if (!m_firstStage || group->getTypeId() != SoGroup::getClassTypeId())
    return converted;
  for (int i = 0; i < m_firstStage->getSceneViewInfoNum(); ++i) {
    PoConvertGuts::SceneViewInfo* info = m_firstStage->getSceneViewInfo(i);
    // The placeholder group is matched by address; its record moves to the converted node, which
    // placement fills later.
    if (info->node == group)
      info->node = converted;
  }
  return converted;
}
