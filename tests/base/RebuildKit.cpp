/*
 * A small kit for tests that draws a cube and records what its rebuilds see. Watched fields,
 * element dependencies and an attached PbBase object can each call for a rebuild; preRebuild then
 * notes the traversal state, and buildParts counts the build and sets the geometry. The class must
 * be registered before an instance is made.
 */
#include "RebuildKit.h"

#include <Tessaro/attributes/PbBase.h>
#include <Tessaro/elements/PoLabelHintsElement.h>
#include <Tessaro/elements/PoMesh1DHintsElement.h>

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoTextOutlineEnabledElement.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>

PO_KIT_SOURCE(PoRebuildKit);

std::vector<PoRebuildKit*>* PoRebuildKit::notifyLog = nullptr;

void PoRebuildKit::initClass()
{
  PO_KIT_INIT_CLASS(PoRebuildKit, PoBase, "PoBase");
}

PoRebuildKit::PoRebuildKit()
{
  PO_KIT_CONSTRUCTOR(PoRebuildKit);
  PO_ADD_FIELD(size, (1.0f));
  PO_ADD_FIELD(readsLabelHints, (FALSE));
  PO_ADD_PART(geometry, SoSeparator, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();

  watchFields({&size, &readsLabelHints});
  dependsOn({PoMesh1DHintsElement::getClassStackIndex()});
  // Applies only while the field is on, in step with preRebuild, which reads the label hints only
  // then.
  dependsOn({PoLabelHintsElement::getClassStackIndex()}, [this] { return readsLabelHints.getValue() != FALSE; });
}

PoRebuildKit::~PoRebuildKit()
{
  if (m_object)
    m_object->removeConnection(this);
}

void PoRebuildKit::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  if (getNodeWriteFormat() == FIELDS_WRITE_FORMAT)
    geometry.setDefault(TRUE);
}

void PoRebuildKit::setObject(PbBase* object)
{
  // Needs the old object, so it comes before m_object is overwritten.
  changeConnection(m_object, object);
  m_object = object;
  touchKit();
}

void PoRebuildKit::basicObjectChange(PbBase* obj)
{
  if (notifyLog)
    notifyLog->push_back(this);
  changeTypes.push_back(obj->getChangeType());
  inherited::basicObjectChange(obj);
  if (obj == m_object)
    manageBasicObjectChange(obj, &m_object);
}

void PoRebuildKit::preRebuild()
{
  inherited::preRebuild();
  sawState = isStateValid();
  // Reset each time, so -1 means "not read in this rebuild" and no earlier value lingers.
  meshHintsSeen = -1;
  labelPathSeen = -1;
  if (!isStateValid())
    return;
  meshHintsSeen = PoMesh1DHintsElement::get(getState());
  if (readsLabelHints.getValue()) {
    PoLabelHints::LabelPath path;
    PoLabelHints::Justification justification;
    int visible;
    const char* text;
    PoLabelHintsElement::get(getState(), path, justification, text, visible);
    labelPathSeen = path;
  }
}

void PoRebuildKit::outlineProbe(void* kit, SoAction* action)
{
  // Other actions pass through the probe too and leave outlineSeen unchanged.
  if (action->isOfType(SoGLRenderAction::getClassTypeId()))
    static_cast<PoRebuildKit*>(kit)->outlineSeen = SoTextOutlineEnabledElement::get(action->getState());
}

PoBase::RebuildEnd PoRebuildKit::buildParts()
{
  ++rebuildCount;
  domainSeen = getDomain();
  SoSeparator* group = new SoSeparator;
  SoCallback* probe = new SoCallback;
  probe->setCallback(&PoRebuildKit::outlineProbe, this);
  group->addChild(probe);
  SoCube* cube = new SoCube;
  cube->width = cube->height = cube->depth = size.getValue();
  group->addChild(cube);
  setAnyPart("geometry", group);
  if (onRebuild)
    onRebuild(this);
  // The geometry is already set in both cases; only the reported end differs.
  return exitsUnbuilt ? REBUILD_EXIT : REBUILT;
}
