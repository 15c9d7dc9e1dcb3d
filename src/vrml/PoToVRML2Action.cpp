#include "DirectFaceSets.h"

#include <Tessaro/vrml/PoConvertGuts.h>
#include <Tessaro/vrml/PoConvertGutsVRML2.h>
#include <Tessaro/vrml/PoToVRML2Action.h>

#include <Tessaro/base/PoBase.h>
#include <Tessaro/views/PoSceneView.h>

#include <Inventor/SbLinear.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/VRMLnodes/SoVRMLCollision.h>
#include <Inventor/VRMLnodes/SoVRMLProximitySensor.h>
#include <Inventor/VRMLnodes/SoVRMLTransform.h>
#include <Inventor/VRMLnodes/SoVRMLViewpoint.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/lists/SoEnabledElementsList.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>

#include <cfloat>
#include <cmath>

SO_ACTION_SOURCE(PoToVRML2Action);

namespace {

// Reads the rebuild block, which PoBase keeps for its kits.
struct RebuildBlockState : PoBase {
  static int isBlocked() { return m_isRebuildBlocked; }
};

// Blocks rebuilds and restores the application's own block on every way out.
class RebuildBlockScope {
public:
  RebuildBlockScope() : m_wasBlocked(RebuildBlockState::isBlocked()) { PoBase::blockRebuild(TRUE); }
  ~RebuildBlockScope() { PoBase::blockRebuild(m_wasBlocked); }
  RebuildBlockScope(const RebuildBlockScope&) = delete;
  RebuildBlockScope& operator=(const RebuildBlockScope&) = delete;

private:
  int m_wasBlocked;
};

// The camera the placement is computed from: a perspective camera as it is, an orthographic
// one as the perspective camera that sees its height at its focal distance. Null for other
// cameras. The result is referenced; the caller unrefs it.
SoPerspectiveCamera* placementCamera(SoNode* node)
{
  SoPerspectiveCamera* camera = nullptr;
  if (node && node->isOfType(SoPerspectiveCamera::getClassTypeId())) {
    camera = static_cast<SoPerspectiveCamera*>(node);
  } else if (node && node->isOfType(SoOrthographicCamera::getClassTypeId())) {
    auto* ortho = static_cast<SoOrthographicCamera*>(node);
    camera = new SoPerspectiveCamera;
    camera->heightAngle = 2.0f * std::atan((ortho->height.getValue() * 0.5f) / ortho->focalDistance.getValue());
    camera->viewportMapping = ortho->viewportMapping.getValue();
    camera->position = ortho->position.getValue();
    camera->orientation = ortho->orientation.getValue();
    camera->aspectRatio = ortho->aspectRatio.getValue();
    camera->focalDistance = ortho->focalDistance.getValue();
  }
  if (camera)
    camera->ref();
  return camera;
}

// The first stage of a view's scene: the library's kits as everywhere, and the scene views
// inside it converted like any other kit (only the views of the graph itself are placed).
class ViewSceneGuts : public PoConvertGuts {
protected:
  SoNode* convertSoBaseKit(SoBaseKit* kit, SoCallbackAction* action) override
  {
    if (kit->isOfType(PoSceneView::getClassTypeId()))
      return SoConvertGuts::convertSoBaseKit(kit, action);
    return PoConvertGuts::convertSoBaseKit(kit, action);
  }
};

// The converted scene of a view, referenced; null when the view has no scene. It takes the two
// stages of the graph itself, with the converter's default options: handed to the converter as
// it is, a long list of kits costs the square of its length.
SoVRMLGroup* convertViewScene(PoSceneView* view)
{
  SoNode* scene = view->getPart("scene", FALSE);
  if (!scene)
    return nullptr;
  ViewSceneGuts firstStage;
  SoNode* copy = firstStage.convert(scene);
  if (!copy)
    return nullptr;
  copy->ref();
  tessaro::directfacesets::replaceFaceShapes(
    copy, [&firstStage](const SoNode* node) { return firstStage.isLibraryKitGroup(node); });
  SoVRMLGroup* converted = SoConvertGutsVRML2().convertInventorToVRML2(copy);
  if (converted)
    converted->ref();
  copy->unref();
  return converted;
}

} // namespace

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

SoConvertGuts* PoToVRML2Action::getNewConvertGuts() const
{
  return new PoConvertGuts;
}

void PoToVRML2Action::apply(SoNode* root)
{
  if (!root)
    return;
  root->ref();
  SoGetBoundingBoxAction rebuildAll{SbViewportRegion()};
  rebuildAll.apply(root);
  RebuildBlockScope block;

  applyFirstStage(root);
  auto* firstStage = static_cast<PoConvertGuts*>(getConvertGuts());
  tessaro::directfacesets::replaceFaceShapes(
    getVRMLSceneGraph(), [firstStage](const SoNode* node) { return firstStage->isLibraryKitGroup(node); });
  SoVRMLGroup* converted = nullptr;
  {
    PoConvertGutsVRML2 secondStage(firstStage);
    secondStage.setReuseAppearanceNodes(doReuseAppearanceNodes());
    secondStage.setReuseGeometryPropertyNodes(doReusePropertyNodes());
    secondStage.setReuseGeometryNodes(doReuseGeometryNodes());
    secondStage.setConvertInlineNodes(doConvertInlineNodes());
    secondStage.setConditionalConversion(doConditionalConversion());
    secondStage.setExpandTextureNodes(areTexture2NodeExpanded());
    converted = secondStage.convertInventorToVRML2(getVRMLSceneGraph());
  }

  SoVRMLCollision* collision = new SoVRMLCollision;
  collision->collide = FALSE;
  if (converted)
    collision->addChild(converted);
  setVRML2SceneGraph(collision);

  for (int i = 0; i < firstStage->getSceneViewInfoNum(); ++i)
    placeSceneView(firstStage->getSceneViewInfo(i), i);
  root->unrefNoDelete();
}

void PoToVRML2Action::placeSceneView(PoConvertGuts::SceneViewInfo* info, int index) const
{
  if (!info || !info->node || !info->node->isOfType(SoGroup::getClassTypeId()))
    return;
  auto* node = static_cast<SoGroup*>(info->node);
  PoSceneView* view = info->sceneView;
  SoVRMLGroup* content = convertViewScene(view);
  node->removeAllChildren();
  SoPerspectiveCamera* camera = placementCamera(view->getPart("cameraKit.camera", FALSE));
  // Both are needed to place the view; without them the view stays an empty group.
  if (!content || !camera) {
    if (content)
      content->unref();
    if (camera)
      camera->unref();
    return;
  }

  SbMatrix viewing, projection;
  camera->getViewVolume(0.0f).getMatrices(viewing, projection);
  const SbVec2f origin = view->viewportOrigin.getValue();
  const SbVec2f size = view->viewportSize.getValue();
  const SbVec2f corner = origin + size;
  // Height of the camera's view volume at its focal distance; the view's centre is placed
  // relative to the window's centre in that unit.
  const float height = 2.0f * camera->focalDistance.getValue() * std::tan(camera->heightAngle.getValue() / 2.0f);
  const SbVec3f translation(height * ((corner[0] - origin[0]) * 0.5f + origin[0] - 0.5f),
                            height * ((corner[1] - origin[1]) * 0.5f + origin[1] - 0.5f), 0.0f);
  const float k = size[0] < size[1] ? size[0] : size[1];

  SoVRMLTransform* placing = new SoVRMLTransform;
  placing->translation = translation;
  if (m_isFirstSceneViewSensitive && index == 0) {
    placing->scale.setValue(k, k, k);
    SoVRMLViewpoint* viewpoint = new SoVRMLViewpoint;
    if (!camera->position.isDefault())
      viewpoint->position = camera->position.getValue();
    if (!camera->orientation.isDefault())
      viewpoint->orientation = camera->orientation.getValue();
    if (!camera->heightAngle.isDefault())
      viewpoint->fieldOfView = camera->heightAngle.getValue();
    node->addChild(viewpoint);
    node->addChild(placing);
    placing->addChild(content);
  } else {
    // The content follows the viewer: the sensor reports the viewer's position and orientation
    // everywhere, and moves with it.
    SoVRMLProximitySensor* sensor = new SoVRMLProximitySensor;
    sensor->size.setValue(FLT_MAX, FLT_MAX, FLT_MAX);
    sensor->center.connectFrom(&sensor->position_changed);
    SoVRMLTransform* following = new SoVRMLTransform;
    following->translation.connectFrom(&sensor->position_changed);
    following->rotation.connectFrom(&sensor->orientation_changed);
    SoVRMLTransform* viewingTransform = new SoVRMLTransform;
    viewingTransform->setMatrix(viewing);
    placing->scale.setValue(k, k, 1.0f);
    node->addChild(sensor);
    node->addChild(following);
    following->addChild(placing);
    placing->addChild(viewingTransform);
    viewingTransform->addChild(content);
  }
  content->unref();
  camera->unref();
}
