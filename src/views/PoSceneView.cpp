#include <Tessaro/views/PoSceneView.h>

#include "internal/FieldDescriptions.h"
#include "internal/KitFiles.h"

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodekits/SoCameraKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoAnnotation.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <cmath>
#include <utility>

PO_KIT_SOURCE(PoSceneView);

namespace {

// Cameras of the background and the border: they map the unit square onto the view rectangle
// whatever the window's aspect.
SoOrthographicCamera* newFrameCamera()
{
  SoOrthographicCamera* camera = new SoOrthographicCamera;
  camera->viewportMapping = SoCamera::LEAVE_ALONE;
  return camera;
}

SoPickStyle* newUnpickable()
{
  SoPickStyle* pickStyle = new SoPickStyle;
  pickStyle->style = SoPickStyle::UNPICKABLE;
  return pickStyle;
}

} // namespace

void PoSceneView::initClass()
{
  PO_KIT_INIT_CLASS(PoSceneView, PoBaseView, "PoBaseView");
}

PoSceneView::PoSceneView()
{
  PO_KIT_CONSTRUCTOR(PoSceneView);
  PO_ADD_FIELD(isBackgroundVisible, (FALSE));
  PO_ADD_FIELD(isBorderVisible, (FALSE));
  PO_ADD_PART(topSep, SoSeparator, "this", "");
  PO_ADD_PART(catchActionCallback, SoCallback, "topSep", "");
  PO_ADD_PART(backgroundSep, SoSeparator, "topSep", "");
  PO_ADD_PART(backgroundApp, SoAppearanceKit, "backgroundSep", "");
  PO_ADD_PART(background, SoGroup, "backgroundSep", "");
  PO_ADD_PART(sceneSep, SoSeparator, "topSep", "");
  PO_ADD_PART(cameraKit, SoCameraKit, "sceneSep", "");
  PO_ADD_PART(scene, SoGroup, "sceneSep", "");
  PO_ADD_PART(borderSep, SoAnnotation, "topSep", "");
  PO_ADD_PART(borderApp, SoAppearanceKit, "borderSep", "");
  PO_ADD_PART(border, SoGroup, "borderSep", "");
  PO_KIT_INIT_INSTANCE();

  installCatchActionCallback();
  set("backgroundApp.lightModel", "model BASE_COLOR");

  m_backgroundSensor = new SoFieldSensor(&PoSceneView::fieldSensorCB, this);
  m_backgroundSensor->setPriority(0);
  m_borderSensor = new SoFieldSensor(&PoSceneView::fieldSensorCB, this);
  m_borderSensor->setPriority(0);
  setUpConnections(TRUE, TRUE);
}

PoSceneView::~PoSceneView()
{
  delete m_backgroundSensor;
  delete m_borderSensor;
}

SbBool PoSceneView::setUpConnections(SbBool onOff, SbBool doItAlways)
{
  if (!doItAlways && connectionsSetUp == onOff)
    return onOff;
  // Coin's kit reader sets them up after a failed read too; see PoBaseView::readInstance.
  if (tessaro::fielddescriptions::holdConnections(this, onOff, doItAlways))
    return connectionsSetUp;
  if (onOff) {
    SoBaseKit::setUpConnections(onOff, doItAlways);
    drawBackground();
    drawBorder();
    attachSensors();
  } else {
    for (SoFieldSensor* sensor : {m_backgroundSensor, m_borderSensor})
      if (sensor && sensor->getAttachedField())
        sensor->detach();
    SoBaseKit::setUpConnections(onOff, doItAlways);
  }
  connectionsSetUp = onOff;
  return !onOff;
}

void PoSceneView::attachSensors()
{
  if (m_backgroundSensor && m_backgroundSensor->getAttachedField() != &isBackgroundVisible)
    m_backgroundSensor->attach(&isBackgroundVisible);
  if (m_borderSensor && m_borderSensor->getAttachedField() != &isBorderVisible)
    m_borderSensor->attach(&isBorderVisible);
}

namespace {

// Whether an appearance part holds what the constructor gives it: an unlit light model alone
// (`unlit`), or nothing. Null stands for an appearance kit without parts.
bool holdsConstructorAppearance(const SoNode* part, bool unlit)
{
  if (!part)
    return !unlit;
  if (part->getTypeId() != SoAppearanceKit::getClassTypeId())
    return false;
  auto* kit = const_cast<SoAppearanceKit*>(static_cast<const SoAppearanceKit*>(part));
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  bool hasUnlitModel = false;
  for (int i = 1; i < catalog->getNumEntries(); ++i) {
    const SoNode* node = kit->getPart(catalog->getName(i), FALSE);
    if (!node)
      continue;
    hasUnlitModel = unlit && catalog->getName(i) == SbName("lightModel") &&
                    node->getTypeId() == SoLightModel::getClassTypeId() &&
                    static_cast<const SoLightModel*>(node)->model.getValue() == SoLightModel::BASE_COLOR;
    if (!hasUnlitModel)
      return false;
  }
  return hasUnlitModel == unlit;
}

} // namespace

void PoSceneView::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  for (SoSFNode* part : {&topSep, &sceneSep, &backgroundSep, &background, &borderSep, &border})
    part->setDefault(TRUE);
  // The colours of the background and the border are written when the application gave them
  // any; what the constructor sets is made again by the reader's constructor, unless it bears a
  // name or is shared.
  for (auto [part, unlit] : {std::pair{&backgroundApp, true}, std::pair{&borderApp, false}}) {
    if (holdsConstructorAppearance(part->getValue(), unlit) && !tessaro::kitfiles::isNamedOrShared(this, part))
      part->setDefault(TRUE);
    else if (part->getValue())
      part->setDefault(FALSE);
  }
}

void PoSceneView::fieldSensorCB(void* view, SoSensor* sensor)
{
  auto* self = static_cast<PoSceneView*>(view);
  if (!self)
    return;
  if (!sensor) {
    self->drawBackground();
    self->drawBorder();
  } else if (sensor == self->m_backgroundSensor) {
    self->drawBackground();
  } else if (sensor == self->m_borderSensor) {
    self->drawBorder();
  }
}

void PoSceneView::drawBackground()
{
  if (!isBackgroundVisible.getValue()) {
    setAnyPart("background", nullptr);
    return;
  }
  SoGroup* group = new SoGroup;
  // The quad lies just in front of the far plane, so the scene drawn after it stays in front.
  // The depth range runs the usual way (near 1, far 2 from the camera at z = 1): with near and
  // far swapped the quad came out intermittently undrawn on Coin.
  SoOrthographicCamera* camera = newFrameCamera();
  camera->nearDistance = 1.0f;
  camera->farDistance = 2.0f;
  group->addChild(camera);
  group->addChild(newUnpickable());
  // Two representable steps short of the far plane at z = -1.
  const float z = -std::nextafter(std::nextafter(1.0f, 0.0f), 0.0f);
  SoCoordinate3* coords = new SoCoordinate3;
  const SbVec3f corners[4] = {SbVec3f(-1, -1, z), SbVec3f(1, -1, z), SbVec3f(1, 1, z), SbVec3f(-1, 1, z)};
  coords->point.setValues(0, 4, corners);
  group->addChild(coords);
  SoFaceSet* quad = new SoFaceSet;
  quad->numVertices.setValue(4);
  group->addChild(quad);
  setAnyPart("background", group);
}

void PoSceneView::drawBorder()
{
  if (!isBorderVisible.getValue()) {
    setAnyPart("border", nullptr);
    return;
  }
  SoGroup* group = new SoGroup;
  group->addChild(newFrameCamera());
  group->addChild(newUnpickable());
  // Bottom, right, top and left edges of the view rectangle.
  SoCoordinate3* coords = new SoCoordinate3;
  const SbVec3f ends[8] = {SbVec3f(-1, -1, -1), SbVec3f(1, -1, -1), SbVec3f(1, -1, -1), SbVec3f(1, 1, -1),
                           SbVec3f(1, 1, -1),   SbVec3f(-1, 1, -1), SbVec3f(-1, 1, -1), SbVec3f(-1, -1, -1)};
  coords->point.setValues(0, 8, ends);
  group->addChild(coords);
  SoLineSet* lines = new SoLineSet;
  const int32_t counts[4] = {2, 2, 2, 2};
  lines->numVertices.setValues(0, 4, counts);
  group->addChild(lines);
  setAnyPart("border", group);
}
