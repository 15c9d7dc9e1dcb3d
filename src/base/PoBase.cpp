#include <Tessaro/base/PoBase.h>

#include "internal/BinaryWrite.h"
#include "internal/FieldDescriptions.h"
#include "internal/FileValues.h"
#include "internal/KitFiles.h"
#include "internal/KitParts.h"
#include "internal/RebuildContext.h"

#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/attributes/PbMiscTextAttr.h>
#include <Tessaro/axes/PoPloxan.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/elements/PoBevelEdgeElement.h>
#include <Tessaro/elements/PoCellFilterElement.h>
#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/elements/PoDateFormatMappingElement.h>
#include <Tessaro/elements/PoDomainElement.h>
#include <Tessaro/elements/PoIsovaluesListElement.h>
#include <Tessaro/elements/PoLabelHintsElement.h>
#include <Tessaro/elements/PoMesh1DFilterElement.h>
#include <Tessaro/elements/PoMesh1DHintsElement.h>
#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/elements/PoMiscTextAttrElement.h>
#include <Tessaro/elements/PoNumericDisplayFormatElement.h>
#include <Tessaro/elements/PoProfileElement.h>
#include <Tessaro/meshalgo/PiTriangulate.h>
#include <Tessaro/meshfields/PoSFMesh.h>
#include <Tessaro/meshnodes/PoVolmira.h>
#include <Tessaro/platform/SoAnnoText3.h>
#include <Tessaro/properties/PoNode.h>
#include <Tessaro/platform/SoLogicalViewportElement.h>
#include <Tessaro/platform/SoModifyViewVolumeElement.h>
#include <Tessaro/views/PoBaseView.h>
#include <Tessaro/vrml/PoToVRML2Action.h>

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoGetPrimitiveCountAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/caches/SoCache.h>
#include <Inventor/elements/SoCacheElement.h>
#include <Inventor/elements/SoTextOutlineEnabledElement.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoFieldSensor.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoOutput.h>
#include <Inventor/nodekits/SoNodeKit.h>

PO_KIT_SOURCE(PoBase);

namespace {

// A sensor of a watched field, of priority 0: it fires at the change itself rather than later from
// the delay queue, so the kit knows of a change before anything reads it.
SoFieldSensor* newWatchSensor(SoSensorCB* callback, void* kit)
{
  auto* sensor = new SoFieldSensor(callback, kit);
  sensor->setPriority(0);
  return sensor;
}

// Marks a part to be left out of the file, unless it holds a kit (an appearance kit) with
// something to write: such a part stays marked as written. Coin writes a kit part marked default
// whose kit holds something all the same, but counts the kit twice on the way (once on finding
// that it must be written, once for the part): the file names it "DEF _+0", the kit reads back
// named "_", and writing it again gives another file.
//
// A read gives a part that the file leaves out what the reader's constructor puts there. Where a
// new kit's part holds a kit with something to write, the part is written whenever it holds any
// node: the application's own that has nothing to write (an empty appearance kit), or the stand-in
// of a part it emptied. Elsewhere, an appearance kit with nothing to write that bears a name or
// that something besides the kit holds is the application's, and is written too: left out, it would
// read back as an empty part, without its name and its sharing. The empty appearance kits of the
// kit's own builds are neither, and stay out; so do the axes that a group builds.
void leaveOutPart(SoSFNode* part)
{
  SoNode* node = part->getValue();
  const bool isKit = node && node->isOfType(SoBaseKit::getClassTypeId());
  bool written = isKit && tessaro::kitfiles::hasFieldsToWrite(static_cast<SoBaseKit*>(node));
  SoFieldContainer* container = part->getContainer();
  if (!written && node && container && container->isOfType(SoBaseKit::getClassTypeId())) {
    const auto* kit = static_cast<const SoBaseKit*>(container);
    written = tessaro::kitfiles::newKitHasFieldsToWriteIn(kit, part) ||
              (isKit && !node->isOfType(PoBase::getClassTypeId()) && tessaro::kitfiles::isNamedOrShared(kit, part));
  }
  part->setDefault(written ? FALSE : TRUE);
}

} // namespace

PoBase::TextType PoBase::m_textType = PoBase::ANNO_TEXT3;
PoBase::NodeWriteFormat PoBase::m_nodeWriteFormat = PoBase::FIELDS_WRITE_FORMAT;
int PoBase::m_isVRML2Mode = FALSE;
int PoBase::m_isRebuildBlocked = FALSE;
int PoBase::m_isInitialized = FALSE;

void PoBase::init()
{
  // Set before anything else: a call made while the start-up runs returns at once.
  if (m_isInitialized)
    return;
  m_isInitialized = TRUE;

  SoDB::init();
  SoNodeKit::init();
  // The platform part of the scene-graph library's start-up.
  SoGLRenderAction::enableElement(SoTextOutlineEnabledElement::getClassTypeId(),
                                  SoTextOutlineEnabledElement::getClassStackIndex());
  SoAnnoText3::initClass();
  SoModifyViewVolumeElement::initClass();
  SoLogicalViewportElement::initClass();

  PoDebugError::initClass();
  PoBase::initClass();
  PoPloxan::initClasses();
  PoVolmira::initClasses();
  PoBaseView::initClasses();

  PoDomainElement::initClass();
  PoNumericDisplayFormatElement::initClass();
  PoIsovaluesListElement::initClass();
  PoDateFormatMappingElement::initClass();
  PoMiscTextAttrElement::initClass();
  PoDataMappingElement::initClass();
  PoCellFilterElement::initClass();
  PoMeshElement::initClass();
  PoBevelEdgeElement::initClass();
  PoMesh1DFilterElement::initClass();
  PoMesh1DHintsElement::initClass();
  PoProfileElement::initClass();
  PoLabelHintsElement::initClass();

  PoNode::initClasses();
  PoSFMesh::initClasses();
  PoToVRML2Action::initClass();

  if (!PiTriangulate::isFailureExitGuarded())
    PoDebugError::postWarning("PoBase::init",
                              "another triexit than the library's is in use: a failure inside Triangle will end "
                              "the process (load the library before libtriangle)");
}

void PoBase::initClass()
{
  PO_KIT_INIT_CLASS(PoBase, SoBaseKit, "BaseKit");
}

PoBase::PoBase(void (*catchCB)(void*, SoAction*))
{
  PO_KIT_CONSTRUCTOR(PoBase);
  PO_ADD_PART(catchActionCallback, SoCallback, "this", "");
  PO_ADD_PART(alternateRep, SoSeparator, "this", "");
  PO_ADD_PART(catchActionLevel2Callback, SoCallback, "alternateRep", "");
  PO_ADD_PART(appearance, SoAppearanceKit, "alternateRep", "");
  PO_ADD_PART(domainTransform, SoMatrixTransform, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();

  m_embeddedDomain = new PbDomain;
  m_domain = m_embeddedDomain;
  m_catchActionCB = catchCB;
  createCallbackParts();
  m_isDomainTransformEnabled = TRUE;
  m_isDomainUsedForRebuild = TRUE;
}

PoBase::~PoBase()
{
  // The scene-graph library finds the parts through the type; a type given to createInstance
  // must not stand in the way while the parts go.
  poOwnType = SoType::badType();
  // A callback part that outlives the kit (held by a path or another graph) must not call back
  // into it. The parts themselves go with the kit; replacing them here would work on a kit that
  // may be half read from a file.
  for (SoSFNode* part : {&catchActionCallback, &catchActionLevel2Callback}) {
    SoNode* node = part->getValue();
    if (node && node->isOfType(SoCallback::getClassTypeId()))
      static_cast<SoCallback*>(node)->setCallback(nullptr, nullptr);
  }
  if (m_domain != m_embeddedDomain)
    m_domain->removeConnection(this);
  releaseCache(&m_rebuildCache);
  releaseCache(&m_domainCache);
  delete m_embeddedDomain;
  deleteFieldSensorList(&m_watchedSensors);
  // A kit that a write counted and did not write still has stand-ins.
  tessaro::kitfiles::forget(this);
  tessaro::filevalues::dropValueStandIns(this);
}

void PoBase::destroy()
{
  detachFieldSensorList(m_watchedSensors);
  inherited::destroy();
}

SoCallback* PoBase::newCatcher()
{
  return makeCatcher(new SoCallback);
}

SoCallback* PoBase::makeCatcher(SoCallback* callback)
{
  callback->setCallback(m_catchActionCB ? m_catchActionCB : &PoBase::catchActionCB, this);
  m_ownCatcher = callback;
  return callback;
}

void PoBase::createLevel2Callback()
{
  SoCallback* level2 = new SoCallback;
  level2->setCallback(&PoBase::catchActionLevel2CB, nullptr);
  setAnyPart("catchActionLevel2Callback", level2);
}

void PoBase::createCallbackParts()
{
  setAnyPart("catchActionCallback", newCatcher());
  createLevel2Callback();
}

void PoBase::createDefaultParts()
{
  inherited::createDefaultParts();
  tessaro::kitparts::followNoPartConnections(this);
}

SbBool PoBase::setPart(const int partNum, SoNode* node)
{
  // Without its callback the kit would never rebuild again, and go on drawing what its fields
  // said before: the application's emptied one, a file's NULL or stand-in. Any node but the kit's
  // own catcher gives way to a new one: an application's callback node would leave the kit never
  // rebuilt, and another kit's would run that kit's rebuild on this one's traversals, and read it
  // once it is gone. A callback node that nothing holds yet (the one Coin's kit makes for the part
  // before it sets the node it was given) becomes the kit's catcher, as nothing else would free it.
  const SoNodekitCatalog* catalog = getNodekitCatalog();
  if (node != m_ownCatcher && catalog && partNum == catalog->getPartNumber("catchActionCallback")) {
    if (node && node->getRefCount() == 0 && node->isOfType(SoCallback::getClassTypeId()))
      makeCatcher(static_cast<SoCallback*>(node));
    else
      node = newCatcher();
  }
  const SoNode* level2 = catchActionLevel2Callback.getValue();
  bool emptiedBelow = false;
  const SbBool done = tessaro::kitparts::setPart(
    this, partNum, node, [this](int part, SoNode* partNode) { return inherited::setPart(part, partNode); },
    "PoBase::setPart", emptiedBelow);
  if (emptiedBelow) {
    // Generated parts went with their holder: the next traversal makes them again, the domain
    // transform included.
    if (level2 && !catchActionLevel2Callback.getValue())
      createLevel2Callback();
    m_isModified = TRUE;
    releaseCache(&m_domainCache);
  }
  return done;
}

SbBool PoBase::affectsState() const
{
  return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Update control

void PoBase::rebuildNow()
{
  rebuildChecked();
  m_isModified = FALSE;
  // Outside a traversal the rebuild could not read the elements of the state; the next
  // traversal must rebuild with them.
  if (!m_isStateValid) {
    releaseCache(&m_rebuildCache);
    m_cacheStackIndices.clear();
  }
}

void PoBase::markModified()
{
  m_isModified = TRUE;
  startNotify();
}

void PoBase::touchKit()
{
  if (m_updateMethod == UPDATE_IMMEDIATE)
    rebuildNow();
  else
    markModified();
}

void PoBase::fieldSensorCB(void* data, SoSensor* sensor)
{
  PoBase* kit = static_cast<PoBase*>(data);
  if (kit->m_storeFieldsChanged && sensor) {
    SoField* field = static_cast<SoFieldSensor*>(sensor)->getAttachedField();
    if (field)
      kit->m_listFieldsChanged.append(field);
  }
  kit->m_isFieldChanged = TRUE;
  if (kit->m_updateMethod == UPDATE_IMMEDIATE)
    kit->rebuildNow();
  else
    kit->m_isModified = TRUE;
}

SbBool PoBase::setUpConnections(SbBool onOff, SbBool doItAlways)
{
  if (!doItAlways && connectionsSetUp == onOff)
    return onOff;
  // Coin's kit reader sets them up after a failed read too; see readInstance.
  if (tessaro::fielddescriptions::holdConnections(this, onOff, doItAlways))
    return connectionsSetUp;
  if (!onOff) {
    detachFieldSensorList(m_watchedSensors);
    inherited::setUpConnections(onOff, doItAlways);
    connectionsSetUp = onOff;
    return !onOff;
  }
  inherited::setUpConnections(onOff, doItAlways);
  m_isFieldChanged = TRUE;
  connectionsSetUp = onOff;
  if (m_updateMethod == UPDATE_IMMEDIATE)
    rebuildNow();
  else
    m_isModified = TRUE;
  attachFieldSensorList(m_watchedSensors, m_watchedFields);
  return !onOff;
}

// ---------------------------------------------------------------------------------------------
// Field watching

void PoBase::watchFields(std::initializer_list<SoField*> fields)
{
  const SoFieldData* data = getFieldData();
  for (SoField* field : fields) {
    if (!field || !data || data->getIndex(this, field) < 0) {
      PoDebugError::post("PoBase::watchFields", "%s watches a field that is not one of its own",
                         getTypeId().getName().getString());
      continue;
    }
    m_watchedFields.append(field);
  }
  // Every class level calls this: the sensors of the levels before stay where they are, and only
  // the fields new here get one.
  const int count = m_watchedFields.getLength();
  if (count > m_watchedSensors.num) {
    auto** sensors = new SoFieldSensor*[count];
    for (int i = 0; i < count; ++i)
      sensors[i] =
        i < m_watchedSensors.num ? m_watchedSensors.sensors[i] : newWatchSensor(&PoBase::fieldSensorCB, this);
    delete[] m_watchedSensors.sensors;
    m_watchedSensors.sensors = sensors;
    m_watchedSensors.num = count;
  }
  setUpConnections(TRUE, TRUE);
}

void PoBase::createFieldSensorList(int count, FieldSensorList* list)
{
  if (!list)
    return;
  list->num = count > 0 ? count : 0;
  list->sensors = list->num ? new SoFieldSensor*[list->num] : nullptr;
  for (int i = 0; i < list->num; ++i)
    list->sensors[i] = newWatchSensor(&PoBase::fieldSensorCB, this);
}

void PoBase::attachFieldSensorList(const FieldSensorList& list, const SoFieldList& fields)
{
  const int count = list.num < fields.getLength() ? list.num : fields.getLength();
  for (int i = 0; i < count; ++i)
    if (list.sensors[i] && fields[i] && list.sensors[i]->getAttachedField() != fields[i])
      list.sensors[i]->attach(fields[i]);
}

void PoBase::detachFieldSensorList(const FieldSensorList& list)
{
  for (int i = 0; i < list.num; ++i)
    if (list.sensors[i] && list.sensors[i]->getAttachedField())
      list.sensors[i]->detach();
}

void PoBase::deleteFieldSensorList(FieldSensorList* list)
{
  if (!list)
    return;
  for (int i = 0; i < list->num; ++i)
    delete list->sensors[i];
  delete[] list->sensors;
  list->sensors = nullptr;
  list->num = 0;
}

int PoBase::isFieldHasChanged(const SoField* field) const
{
  return m_listFieldsChanged.find(const_cast<SoField*>(field)) >= 0;
}

void PoBase::setListFieldsDefault(const SoFieldList& fields)
{
  for (int i = 0; i < fields.getLength(); ++i)
    if (fields[i])
      fields[i]->setDefault(TRUE);
}

void PoBase::setLightModel(SoLightModel::Model model)
{
  SoLightModel* lightModel = new SoLightModel;
  lightModel->model.setValue(model);
  setAnyPart("appearance.lightModel", lightModel);
}

void PoBase::setDrawStyleAK(const char* appearanceKitPart, SoDrawStyle::Style style)
{
  SoDrawStyle* drawStyle = new SoDrawStyle;
  drawStyle->style.setValue(style);
  SbString part(appearanceKitPart ? appearanceKitPart : "");
  part += ".drawStyle";
  setAnyPart(part.getString(), drawStyle);
}

// ---------------------------------------------------------------------------------------------
// Attribute objects

void PoBase::setPartsDefault(std::initializer_list<SoSFNode*> parts)
{
  if (getNodeWriteFormat() != FIELDS_WRITE_FORMAT)
    return;
  for (SoSFNode* part : parts)
    leaveOutPart(part);
}

void PoBase::setPartsDefaultAfter(const SoNodekitCatalog* base)
{
  if (getNodeWriteFormat() != FIELDS_WRITE_FORMAT)
    return;
  const SoNodekitCatalog* catalog = getNodekitCatalog();
  for (int i = base ? base->getNumEntries() : 0; catalog && i < catalog->getNumEntries(); ++i)
    if (SoField* field = getField(catalog->getName(i))) {
      if (field->isOfType(SoSFNode::getClassTypeId()))
        leaveOutPart(static_cast<SoSFNode*>(field));
      else
        field->setDefault(TRUE);
    }
}

void PoBase::changeConnection(PbBase* oldObject, PbBase* newObject)
{
  if (oldObject)
    oldObject->removeConnection(this);
  if (newObject)
    newObject->addConnection(this);
}

void PoBase::basicObjectChange(PbBase* obj)
{
  if (!obj || obj != static_cast<PbBase*>(m_domain) || m_domain == m_embeddedDomain)
    return;
  switch (obj->getChangeType()) {
  case PbBase::OBJECT_DESTROYED: {
    // Done here rather than through manageBasicObjectChange, which would leave m_domain null.
    setDomainTransform(nullptr);
    m_domain = m_embeddedDomain;
    releaseCache(&m_domainCache);
    if (m_isDomainUsedForRebuild)
      reactToDroppedObject();
    break;
  }
  case PbBase::TRANSFORM_TYPE_CHANGED: setDomainTransform(m_domain); break;
  default:
    setDomainTransform(m_domain);
    if (m_isDomainUsedForRebuild) {
      PbBase* domain = m_domain;
      manageBasicObjectChange(obj, &domain);
    }
    break;
  }
}

// An immediate rebuild runs with the kit's notification off, so that replacing parts does not
// notify twice. A kit that waits for its next traversal must notify, though: otherwise a caching
// separator above it keeps drawing the parts made from the object that is gone.
void PoBase::reactToDroppedObject()
{
  if (m_updateMethod == UPDATE_IMMEDIATE) {
    const SbBool notify = enableNotify(FALSE);
    rebuildNow();
    enableNotify(notify);
  } else {
    markModified();
  }
}

void PoBase::manageBasicObjectChange(PbBase* obj, PbBase** ptr)
{
  if (!obj || !ptr)
    return;
  if (obj->getChangeType() == PbBase::OBJECT_DESTROYED) {
    if (!*ptr)
      return;
    *ptr = nullptr;
    reactToDroppedObject();
    return;
  }
  if (m_updateMethod == UPDATE_IMMEDIATE)
    rebuildNow();
  else
    markModified();
}

// ---------------------------------------------------------------------------------------------
// Domain

void PoBase::setDomainTransform(const PbDomain* domain)
{
  if (!m_isDomainTransformEnabled)
    return;
  if (!domain || (domain->isHomogeneous() && domain->getTransformType() != PbDomain::TRANSFORM_01))
    setAnyPart("domainTransform", nullptr);
  else
    setAnyPart("domainTransform", domain->getMatrixTransform());
}

void PoBase::setDomain(PbDomain* domain)
{
  if (m_domain != m_embeddedDomain)
    m_domain->removeConnection(this);
  if (domain)
    domain->addConnection(this);
  // The new domain is in place before the kit rebuilds with it.
  m_domain = domain ? domain : m_embeddedDomain;
  setDomainTransform(domain);
  // Back to the domain of the state: the next traversal takes the transform from it.
  if (!domain)
    releaseCache(&m_domainCache);
  if (m_isDomainUsedForRebuild) {
    if (m_updateMethod == UPDATE_IMMEDIATE)
      rebuildNow();
    else
      markModified();
  }
}

const PbDomain* PoBase::getDomain() const
{
  if (m_domain == m_embeddedDomain && m_isStateValid && m_state)
    return PoDomainElement::get(m_state);
  return m_domain;
}

// ---------------------------------------------------------------------------------------------
// Rebuild

// The one place where a rebuild begins and ends, so that no kit can leave out its post step.
void PoBase::rebuild()
{
  if (isRebuildDeferred())
    return;
  preRebuild();
  if (buildParts() == REBUILT)
    postRebuild();
}

PoBase::RebuildEnd PoBase::buildParts()
{
  return REBUILT;
}

int PoBase::isRebuildDeferred()
{
  return FALSE;
}

void PoBase::addPreRebuildCallback(RebuildCB* callback, void* data)
{
  m_preRebuildCB = callback;
  m_preRebuildData = data;
}

void PoBase::addPostRebuildCallback(RebuildCB* callback, void* data)
{
  m_postRebuildCB = callback;
  m_postRebuildData = data;
}

void PoBase::preRebuild()
{
  if (m_preRebuildCB)
    m_preRebuildCB(m_preRebuildData, this);
  for (const ElementDependency& dependency : m_dependencies)
    if (!dependency.when || dependency.when())
      addElementCache(dependency.stackIndex);
}

void PoBase::postRebuild()
{
  m_isBuilt = TRUE;
  m_isModified = FALSE;
  m_isFieldChanged = FALSE;
  if (m_postRebuildCB)
    m_postRebuildCB(m_postRebuildData, this);
}

void PoBase::addElementsAllCaches()
{
  PoDomainElement::get(m_state);
  if (!m_state)
    return;
  // The state's own read does not record the element: an open render cache is told here.
  for (const ElementDependency& dependency : m_dependencies)
    if (m_state->isElementEnabled(dependency.stackIndex) && (!dependency.when || dependency.when())) {
      const SoElement* element = m_state->getConstElement(dependency.stackIndex);
      if (element && m_state->isCacheOpen())
        SoCacheElement::addElement(m_state, element);
    }
}

bool PoBase::dependsNowOn(int stackIndex) const
{
  for (const ElementDependency& dependency : m_dependencies)
    if (dependency.stackIndex == stackIndex && (!dependency.when || dependency.when()))
      return true;
  return false;
}

void PoBase::dependsOn(std::initializer_list<int> stackIndices, std::function<bool()> when)
{
  for (int stackIndex : stackIndices)
    m_dependencies.push_back({stackIndex, when});
}

void PoBase::setState(SoAction* action)
{
  m_state = action ? action->getState() : nullptr;
}

void PoBase::releaseCache(SoCache** slot)
{
  if (*slot) {
    (*slot)->unref();
    *slot = nullptr;
  }
}

void PoBase::rebuildCache(SoCache** slot)
{
  if (!m_state)
    return;
  m_state->push();
  releaseCache(slot);
  *slot = new SoCache(m_state);
  (*slot)->ref();
  m_state->pop();
}

void PoBase::addElementCache(int stackIndex)
{
  if (!m_isStateValid || m_isCacheValid || !m_rebuildCache || !m_state)
    return;
  if (!m_state->isElementEnabled(stackIndex))
    return;
  m_rebuildCache->addElement(m_state->getConstElement(stackIndex));
  m_cacheStackIndices.push_back(stackIndex);
}

bool PoBase::isCacheCheckable(SoState* state) const
{
  for (int index : m_cacheStackIndices)
    if (!state->isElementEnabled(index))
      return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Traversal

class PoBase::Inside {
public:
  Inside(PoBase* kit, const SoAction* action) : m_kit(kit) { m_kit->m_actionsInside.push_back(action); }
  ~Inside() { m_kit->m_actionsInside.pop_back(); }
  Inside(const Inside&) = delete;
  Inside& operator=(const Inside&) = delete;

private:
  PoBase* m_kit;
};

void PoBase::doAction(SoAction* action)
{
  const Inside inside(this, action);
  inherited::doAction(action);
}

void PoBase::callback(SoCallbackAction* action)
{
  const Inside inside(this, action);
  inherited::callback(action);
}

void PoBase::GLRender(SoGLRenderAction* action)
{
  const Inside inside(this, action);
  inherited::GLRender(action);
}

void PoBase::getBoundingBox(SoGetBoundingBoxAction* action)
{
  const Inside inside(this, action);
  inherited::getBoundingBox(action);
}

void PoBase::getMatrix(SoGetMatrixAction* action)
{
  const Inside inside(this, action);
  inherited::getMatrix(action);
}

void PoBase::handleEvent(SoHandleEventAction* action)
{
  const Inside inside(this, action);
  inherited::handleEvent(action);
}

void PoBase::rayPick(SoRayPickAction* action)
{
  const Inside inside(this, action);
  inherited::rayPick(action);
}

void PoBase::search(SoSearchAction* action)
{
  const Inside inside(this, action);
  inherited::search(action);
}

void PoBase::getPrimitiveCount(SoGetPrimitiveCountAction* action)
{
  const Inside inside(this, action);
  inherited::getPrimitiveCount(action);
}

bool PoBase::isNestedTraversal(const SoAction* action) const
{
  for (const SoAction* inside : m_actionsInside)
    if (inside != action)
      return true;
  return false;
}

void PoBase::catchActionCB(void* data, SoAction* action)
{
  PoBase* kit = static_cast<PoBase*>(data);
  if (!kit || !action)
    return;
  SoState* state = action->getState();
  // An action started from within another one's traversal of the kit (a search applied to the
  // other's current path, an application's action run from a callback below the kit) must not
  // free the parts the other is inside: it takes them as they are, and the kit stays due for
  // the rebuild that a later traversal makes. So must one that a rebuild callback of the kit
  // applies: the rebuild goes on with its own state.
  if (m_isRebuildBlocked || kit->isNestedTraversal(action) || tessaro::rebuildcontext::isRebuilding(kit)) {
    kit->keepVisibleWhileBlocked(state);
    return;
  }
  if (action->isOfType(SoSearchAction::getClassTypeId()) && static_cast<SoSearchAction*>(action)->isSearchingAll())
    return;
  // An action that does not carry the library's elements cannot decide a rebuild.
  if (!state || !state->isElementEnabled(PoDomainElement::getClassStackIndex()))
    return;

  SbThreadAutoWriteLock lock(classMutex);
  if (!kit->isCacheCheckable(state))
    return;
  kit->m_isStateValid = TRUE;
  if (action->isOfType(SoWriteAction::getClassTypeId()) &&
      static_cast<SoWriteAction*>(action)->getOutput()->getStage() == SoOutput::WRITE) {
    kit->m_isStateValid = FALSE;
    return;
  }
  // Taken from the action in every stage, so that no pointer to an earlier action is kept.
  kit->m_state = state;
  kit->addElementsAllCaches();

  kit->m_isCacheValid = kit->m_rebuildCache && kit->m_rebuildCache->isValid(state);
  const SbBool isDomainValid = kit->m_domainCache && kit->m_domainCache->isValid(state);
  if (!kit->m_isModified && kit->m_isCacheValid && isDomainValid) {
    kit->m_isStateValid = FALSE;
    return;
  }

  if (!isDomainValid) {
    const SbBool notify = kit->enableNotify(FALSE);
    kit->setDomainTransform(kit->getDomain());
    kit->enableNotify(notify);
    kit->rebuildCache(&kit->m_domainCache);
    if (kit->m_domainCache)
      kit->m_domainCache->addElement(state->getConstElement(PoDomainElement::getClassStackIndex()));
    if (!kit->m_isDomainUsedForRebuild && !kit->m_isModified && kit->m_isCacheValid) {
      kit->m_isStateValid = FALSE;
      return;
    }
  }

  // Every rebuild records its dependencies into a fresh cache: a rebuild may read elements
  // that the previous one did not.
  kit->rebuildCache(&kit->m_rebuildCache);
  kit->m_cacheStackIndices.clear();
  kit->m_isCacheValid = FALSE;

  const SbBool notify = kit->enableNotify(FALSE);
  kit->rebuildChecked();
  kit->m_isModified = FALSE;
  kit->m_isCacheValid = TRUE;
  kit->enableNotify(notify);
  kit->m_isStateValid = FALSE;
}

// A cache made around the kit while rebuilds are blocked, or by an action nested in another's
// traversal, would let later traversals skip the kit, so that it never rebuilds: such caches are
// made invalid while the kit waits for a rebuild.
void PoBase::keepVisibleWhileBlocked(SoState* state)
{
  if (!state || !state->isElementEnabled(SoCacheElement::getClassStackIndex()) ||
      !state->isElementEnabled(PoDomainElement::getClassStackIndex()))
    return;
  SbThreadAutoWriteLock lock(classMutex);
  if (!isCacheCheckable(state))
    return;
  const SbBool waits = m_isModified || !m_rebuildCache || !m_rebuildCache->isValid(state) || !m_domainCache ||
                       !m_domainCache->isValid(state);
  if (waits)
    SoCacheElement::invalidate(state);
}

void PoBase::catchActionLevel2CB(void*, SoAction* action)
{
  if (!action || !action->isOfType(SoGLRenderAction::getClassTypeId()))
    return;
  SoState* state = action->getState();
  const PbMiscTextAttr* attributes = PoMiscTextAttrElement::get(state);
  if (attributes && state->isElementEnabled(SoTextOutlineEnabledElement::getClassStackIndex()))
    SoTextOutlineEnabledElement::set(state, attributes->isOutliningEnabled() ? TRUE : FALSE);
}

// ---------------------------------------------------------------------------------------------
// Copy and write

void PoBase::copyContents(const SoFieldContainer* from, SbBool copyConnections)
{
  inherited::copyContents(from, copyConnections);
  // Coin's copy sets the entries of a list of nodes anew, which marks the list as set: a list the
  // original holds at its default (one null entry) is its default in the copy too.
  const SoFieldData* fields = getFieldData();
  for (int i = 0; fields && i < fields->getNumFields(); ++i)
    if (fields->getField(this, i)->isOfType(SoMFNode::getClassTypeId()) && fields->getField(from, i)->isDefault())
      fields->getField(this, i)->setDefault(TRUE);
  createCallbackParts();
}

SoNode* PoBase::copy(int copyConnections)
{
  PoBase* theCopy = static_cast<PoBase*>(SoNode::copy(copyConnections));
  if (!theCopy)
    return nullptr;
  theCopy->m_updateMethod = m_updateMethod;
  theCopy->setAnyPart("catchActionCallback", nullptr);
  theCopy->setAnyPart("catchActionLevel2Callback", nullptr);
  theCopy->createCallbackParts();
  if (m_updateMethod == UPDATE_AT_TRAVERSAL)
    theCopy->rebuildNow();
  return theCopy;
}

// The counting stage of a write; it calls setDefaultOnNonWritingFields, whose marks hold while
// the write counts the kit and again while it writes the kit.
void PoBase::addWriteReference(SoOutput* out, SbBool isFromField)
{
  tessaro::kitfiles::countReference(this, out, isFromField, [this, out](SbBool fromField) {
    const tessaro::kitfiles::UnconnectedParts unconnected(this);
    const tessaro::kitfiles::CountingMarks marks(this, out);
    tessaro::kitfiles::keepNullPartStandIns(this);
    const tessaro::kitfiles::ShownNullParts shown(this, out);
    tessaro::filevalues::ListStandIns::count(m_listStandIns, this, out, [this, out, fromField] {
      tessaro::binarywrite::BuiltInScope builtIn(isBuiltIn, out);
      inherited::addWriteReference(out, fromField);
    });
    tessaro::filevalues::countValueStandIns(this, out);
  });
}

void PoBase::write(SoWriteAction* action)
{
  const Inside inside(this, action);
  SoOutput* out = action->getOutput();
  const bool writing = out->getStage() == SoOutput::WRITE;
  const tessaro::kitfiles::OwnWrite own(writing ? this : nullptr);
  if (own.isInner()) {
    // A USE of the kit from inside its own write: a connection between its fields, a node field
    // below it that holds it.
    inherited::write(action);
    return;
  }
  m_writeAction = action;
  const auto writeFields = [this, action, out, writing] {
    const tessaro::kitfiles::UnconnectedParts unconnected(this);
    // The counting stage shows the stand-ins of emptied parts in addWriteReference.
    const tessaro::kitfiles::ShownNullParts shown(writing ? this : nullptr, out);
    tessaro::binarywrite::BuiltInScope builtIn(isBuiltIn, out);
    const tessaro::binarywrite::UnwrittenNullConnections unwritten(this, out);
    tessaro::filevalues::StorableValues storable(this, out);
    inherited::write(action);
  };
  if (writing) {
    const tessaro::kitfiles::WritingMarks marks(this);
    tessaro::filevalues::ListStandIns::write(m_listStandIns.get(), this, out, writeFields);
  } else {
    writeFields();
  }
  m_writeAction = nullptr;
  // Written once; a later USE of the kit writes no parts.
  if (writing)
    tessaro::kitfiles::releaseNullParts(this);
}

SbBool PoBase::setAnyPart(const SbName& partname, SoNode* from, SbBool anypart)
{
  if (!tessaro::kitfiles::isFollowablePartName(this, partname.getString()))
    return FALSE;
  return inherited::setAnyPart(partname, from, anypart);
}

void PoBase::notify(SoNotList* list)
{
  if (poFieldDataBeingRead(this))
    tessaro::kitfiles::keepPartRead(this, list);
  inherited::notify(list);
}

SbBool PoBase::readInstance(SoInput* in, unsigned short flags)
{
  const tessaro::kitfiles::KitRead kitRead(this);
  // Held by kitRead until the end, so a node the file gives cannot take its place unseen.
  const SoNode* catcher = catchActionCallback.getValue();
  tessaro::fielddescriptions::NodeRead nodeRead(this);
  const SbBool read = nodeRead.end(in, inherited::readInstance(in, flags));
  // Coin leaves a kit whose read failed part-way with parts that its children do not match; it is
  // given back to Coin as it is, which drops it, and its connections stay off.
  if (!read || !tessaro::kitfiles::hasNoConnectedPart(this, in))
    return FALSE;
  // The stand-ins go before the connections come up, so that the first build sees the kit as read.
  tessaro::filevalues::ListStandIns::read(m_listStandIns, this, in);
  tessaro::filevalues::readValueStandIns(this, in);
  tessaro::kitfiles::emptyNullPartStandIns(this);
  // A file holds no callback function: a node it gives the part from which the kit's actions are
  // caught would leave the kit never rebuilt.
  if (catchActionCallback.getValue() && catchActionCallback.getValue() != catcher)
    setAnyPart("catchActionCallback", newCatcher());
  nodeRead.setUpHeldConnections(this, [this](SbBool doItAlways) { setUpConnections(TRUE, doItAlways); });
  return read;
}

void PoBase::setDefaultOnNonWritingFields()
{
  // The marks below hold for the running write only (see addWriteReference and write), so that a
  // later write in the other format or a copy sees the kit as it is.
  // Null is the default of every node field, parts included; a node field emptied by a rebuild
  // or by the application is left out rather than written as NULL, which Coin cannot read back.
  tessaro::binarywrite::leaveOutNullNodes(this);
  callbackList.setDefault(TRUE);
  catchActionLevel2Callback.setDefault(TRUE);
  catchActionCallback.setDefault(TRUE);
  if (m_nodeWriteFormat == FIELDS_WRITE_FORMAT) {
    alternateRep.setDefault(TRUE);
    leaveOutPart(&appearance);
    // Generated as well: made again from the domain when the kit is next traversed.
    domainTransform.setDefault(TRUE);
  } else {
    // The generated parts written instead stand for the watched fields.
    setListFieldsDefault(m_watchedFields);
  }
}
