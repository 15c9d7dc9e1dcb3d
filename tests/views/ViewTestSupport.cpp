/*
 * Builds callback nodes that watch or steer a traversal: one copies state into the caller's
 * record, the other overwrites the view volume portion and logical viewport while rendering.
 * Elements take effect in traversal order, so a tile driver must precede the nodes and probes it
 * should affect, outside any separator that closes before them. Both nodes are returned
 * unreferenced.
 */
#include "ViewTestSupport.h"

#include <Tessaro/platform/SoLogicalViewportElement.h>
#include <Tessaro/platform/SoModifyViewVolumeElement.h>

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLUpdateAreaElement.h>
#include <Inventor/elements/SoViewportRegionElement.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/system/gl.h>

#include <list>

namespace {

void probeCB(void* data, SoAction* action)
{
  auto* record = static_cast<ProbeRecord*>(data);
  SoState* state = action->getState();
  ++record->calls;
  // An action that does not enable this element leaves the region from an earlier pass in place.
  if (state->isElementEnabled(SoViewportRegionElement::getClassStackIndex()))
    record->region = SoViewportRegionElement::get(state);
  // The GL queries need the current context of a render, so other actions only raise the count and
  // perhaps update the region.
  if (!action->isOfType(SoGLRenderAction::getClassTypeId()))
    return;
  SoGLUpdateAreaElement::get(state, record->updateOrigin, record->updateSize);
  record->scissorEnabled = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
  GLint box[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  record->scissorBox.setValue(box[0], box[1], box[2], box[3]);
  record->portion = SoModifyViewVolumeElement::get(state);
  record->info = SoModifyViewVolumeElement::getInfo(state);
  record->logicalOrigin = SoLogicalViewportElement::getViewportOriginPixels(state);
  record->logicalSize = SoLogicalViewportElement::getViewportSizePixels(state);
}

struct TileSetting {
  SbVec4f portion;
  SbVec2i32 logicalSize;
};

void tileDriverCB(void* data, SoAction* action)
{
  if (!action->isOfType(SoGLRenderAction::getClassTypeId()))
    return;
  const auto* tile = static_cast<const TileSetting*>(data);
  SoState* state = action->getState();
  SoModifyViewVolumeElement::set(state, tile->portion);
  SoModifyViewVolumeElement::setInfo(state, 0);
  SoLogicalViewportElement::set(state, SbVec2i32(0, 0), tile->logicalSize);
}

} // namespace

// The node keeps the bare pointer, so the record must outlive its last traversal.
SoCallback* newProbe(ProbeRecord* record)
{
  SoCallback* probe = new SoCallback;
  probe->setCallback(&probeCB, record);
  return probe;
}

SoCallback* newTileDriver(const SbVec4f& portion, const SbVec2i32& logicalSize)
{
  // The settings live as long as the test program.
  static std::list<TileSetting> settings;
  // A list never moves its elements, so pointers held by earlier drivers survive later additions.
  settings.push_back({portion, logicalSize});
  TileSetting* setting = &settings.back();
  SoCallback* driver = new SoCallback;
  driver->setCallback(&tileDriverCB, setting);
  return driver;
}
