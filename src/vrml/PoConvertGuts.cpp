#include <Tessaro/vrml/PoConvertGuts.h>
#include <Tessaro/views/PoSceneView.h>

#include <Tessaro/base/PoBase.h>

#include <Inventor/VRMLnodes/SoVRMLParent.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoTransformSeparator.h>
#include <Inventor/nodes/SoTransformation.h>

namespace {

// Whether a transform separator's children change nothing but the transform: then it keeps all
// they change, as a separator does.
bool changesOnlyTransforms(const SoGroup* group)
{
  for (int i = 0; i < group->getNumChildren(); ++i) {
    const SoNode* child = group->getChild(i);
    if (child->isOfType(SoTransformSeparator::getClassTypeId())) {
      if (!changesOnlyTransforms(static_cast<const SoGroup*>(child)))
        return false;
    } else if (!child->isOfType(SoTransformation::getClassTypeId()) && !child->isOfType(SoShape::getClassTypeId()) &&
               !child->isOfType(SoSeparator::getClassTypeId())) {
      return false;
    }
  }
  return true;
}

// Leaves out of a first-stage copy the traversal callbacks that the library's kits hold: VRML 2
// has nothing for them, and every node the copy holds lengthens the scene-graph library's search
// for earlier nodes, which it makes at every shape.
void dropCallbacks(SoGroup* group)
{
  for (int i = group->getNumChildren() - 1; i >= 0; --i) {
    SoNode* child = group->getChild(i);
    if (child->getTypeId() == SoCallback::getClassTypeId())
      group->removeChild(i);
    else if (child->isOfType(SoGroup::getClassTypeId()) && !child->isOfType(SoVRMLParent::getClassTypeId()))
      dropCallbacks(static_cast<SoGroup*>(child));
  }
}

} // namespace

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

bool PoConvertGuts::isLibraryKitGroup(const SoNode* node) const
{
  return m_libraryKitGroups.count(node) != 0;
}

void PoConvertGuts::reset()
{
  inherited::reset();
  deleteRecords();
}

SoNode* PoConvertGuts::convertSoGroup(SoGroup* group, SoCallbackAction* action)
{
  SoNode* converted = inherited::convertSoGroup(group, action);
  // The scene-graph library's converter warns at every transform separator and may place what
  // follows it wrongly; the library makes one per text, marker and arrow tip.
  if (m_libraryKitDepth == 0 || converted->getTypeId() != SoTransformSeparator::getClassTypeId() ||
      !changesOnlyTransforms(static_cast<SoGroup*>(converted)))
    return converted;
  auto* from = static_cast<SoGroup*>(converted);
  from->ref();
  auto* separator = new SoSeparator;
  separator->setName(from->getName());
  for (int i = 0; i < from->getNumChildren(); ++i)
    separator->addChild(from->getChild(i));
  from->unref();
  return separator;
}

SoNode* PoConvertGuts::convertSoBaseKit(SoBaseKit* kit, SoCallbackAction* action)
{
  if (mode == 1 && kit->isOfType(PoBase::getClassTypeId()) && !kit->isOfType(PoSceneView::getClassTypeId())) {
    ++m_libraryKitDepth;
    SoNode* converted = inherited::convertSoBaseKit(kit, action);
    --m_libraryKitDepth;
    if (m_libraryKitDepth == 0 && converted->isOfType(SoGroup::getClassTypeId()))
      dropCallbacks(static_cast<SoGroup*>(converted));
    m_libraryKitGroups.insert(converted);
    return converted;
  }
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
  m_libraryKitGroups.clear();
}
