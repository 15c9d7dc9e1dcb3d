#include <Tessaro/vrml/PoConvertGuts.h>
#include <Tessaro/views/PoSceneView.h>

#include <Inventor/nodes/SoGroup.h>

PoConvertGuts::PoConvertGuts() = default;

PoConvertGuts::~PoConvertGuts()
{
  deleteRecords();
}

PoConvertGuts::SceneViewInfo* PoConvertGuts::getSceneViewInfo(int i) const
{
  if (i < 0 || i >= m_sceneViewInfos.getLength())
    return nullptr;
  return static_cast<SceneViewInfo*>(m_sceneViewInfos[i]);
}

int PoConvertGuts::getSceneViewInfoNum() const
{
  return m_sceneViewInfos.getLength();
}

void PoConvertGuts::reset()
{
  inherited::reset();
  deleteRecords();
}

SoNode* PoConvertGuts::convertSoBaseKit(SoBaseKit* kit, SoCallbackAction* action)
{
  if (mode != 1 || !kit->isOfType(PoSceneView::getClassTypeId()))
    return inherited::convertSoBaseKit(kit, action);
  auto* info = new SceneViewInfo{static_cast<PoSceneView*>(kit), new SoGroup};
  info->sceneView->ref();
  m_sceneViewInfos.append(info);
  return info->node;
}

void PoConvertGuts::deleteRecords()
{
  for (int i = 0; i < m_sceneViewInfos.getLength(); ++i) {
    auto* info = static_cast<SceneViewInfo*>(m_sceneViewInfos[i]);
    info->sceneView->unref();
    delete info;
  }
  m_sceneViewInfos.truncate(0);
}
