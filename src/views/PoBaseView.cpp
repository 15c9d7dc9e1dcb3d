#include <Tessaro/views/PoBaseView.h>

#include "internal/BinaryWrite.h"
#include "internal/FieldDescriptions.h"
#include "internal/FileValues.h"
#include "internal/KitFiles.h"
#include "internal/KitParts.h"
#include "internal/NodeLabel.h"
#include "internal/PathAccess.h"

#include <Tessaro/views/PoSceneView.h>
#include <Tessaro/views/PoView.h>
#include <Tessaro/views/PoViewScissorElement.h>

#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/platform/PlatformCompat.h>
#include <Tessaro/platform/SoLogicalViewportElement.h>
#include <Tessaro/platform/SoModifyViewVolumeElement.h>
#include <Tessaro/platform/SoWinRenderArea.h>
#include <Tessaro/platform/SoWinViewer.h>

#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/elements/SoCacheElement.h>
#include <Inventor/elements/SoGLUpdateAreaElement.h>
#include <Inventor/elements/SoViewportRegionElement.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCamera.h>

#include <algorithm>
#include <climits>
#include <cmath>

PO_KIT_SOURCE(PoBaseView);

SbVec4f PoBaseView::m_vvPortion(0.0f, 0.0f, 1.0f, 1.0f);
SbVec2i32 PoBaseView::m_currentLogicalViewportSize(1, 1);

namespace {

const SbVec4f c_wholePicture(0.0f, 0.0f, 1.0f, 1.0f);

// The viewport region an action traverses with; actions that have none start from a default
// region.
SbViewportRegion actionRegion(SoAction* action)
{
  if (action->isOfType(SoGLRenderAction::getClassTypeId()))
    return static_cast<SoGLRenderAction*>(action)->getViewportRegion();
  if (action->isOfType(SoGetBoundingBoxAction::getClassTypeId()))
    return static_cast<SoGetBoundingBoxAction*>(action)->getViewportRegion();
  if (action->isOfType(SoGetMatrixAction::getClassTypeId()))
    return static_cast<SoGetMatrixAction*>(action)->getViewportRegion();
  if (action->isOfType(SoHandleEventAction::getClassTypeId()))
    return static_cast<SoHandleEventAction*>(action)->getViewportRegion();
  if (action->isOfType(SoPickAction::getClassTypeId()))
    return static_cast<SoPickAction*>(action)->getViewportRegion();
  return SbViewportRegion();
}

int32_t toInt32(double v)
{
  return int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

// The view rectangle (in fractions of the whole picture) within the tile that draws `portion`
// of it into the tile's pixel viewport; empty when they do not meet.
SbVec4i32 scissorInTile(const SbVec2f& origin, const SbVec2f& size, const SbVec4f& portion,
                        const SbViewportRegion& tile)
{
  const SbVec2s tileOrigin = tile.getViewportOriginPixels();
  const SbVec2s tileSize = tile.getViewportSizePixels();
  const double pw = double(portion[2]) - portion[0];
  const double ph = double(portion[3]) - portion[1];
  const double x0 = std::max<double>(origin[0], portion[0]);
  const double x1 = std::min<double>(double(origin[0]) + size[0], portion[2]);
  const double y0 = std::max<double>(origin[1], portion[1]);
  const double y1 = std::min<double>(double(origin[1]) + size[1], portion[3]);
  if (!(pw > 0.0) || !(ph > 0.0) || !(x1 > x0) || !(y1 > y0))
    return SbVec4i32(tileOrigin[0], tileOrigin[1], 0, 0);
  // Both edges are rounded, so views that share an edge share a pixel column, never a gap.
  const int32_t left = toInt32(std::lround((x0 - portion[0]) / pw * tileSize[0]));
  const int32_t right = toInt32(std::lround((x1 - portion[0]) / pw * tileSize[0]));
  const int32_t bottom = toInt32(std::lround((y0 - portion[1]) / ph * tileSize[1]));
  const int32_t top = toInt32(std::lround((y1 - portion[1]) / ph * tileSize[1]));
  return SbVec4i32(tileOrigin[0] + left, tileOrigin[1] + bottom, right - left, top - bottom);
}

} // namespace

void PoBaseView::initClass()
{
  PO_KIT_INIT_CLASS(PoBaseView, SoBaseKit, "BaseKit");
  PoViewScissorElement::initClass();
}

void PoBaseView::initClasses()
{
  PoBaseView::initClass();
  PoView::initClass();
  PoSceneView::initClass();
}

PoBaseView::PoBaseView()
{
  PO_KIT_CONSTRUCTOR(PoBaseView);
  PO_ADD_FIELD(viewportOrigin, (0.0f, 0.0f));
  PO_ADD_FIELD(viewportSize, (1.0f, 1.0f));
  PO_KIT_INIT_INSTANCE();
}

PoBaseView::~PoBaseView()
{
  // The scene-graph library finds the parts through the type; a type given to createInstance
  // must not stand in the way while the parts go.
  poOwnType = SoType::badType();
  // A callback part that outlives the view (held by a path or another graph) must not call
  // back into it.
  SoNode* catcher = catchActionCallback.getValue();
  if (catcher && catcher->isOfType(SoCallback::getClassTypeId()))
    static_cast<SoCallback*>(catcher)->setCallback(nullptr, nullptr);
  // A view that a write counted and did not write still has stand-ins.
  tessaro::kitfiles::forget(this);
  tessaro::filevalues::dropValueStandIns(this);
}

int PoBaseView::getViewportIsEnabled() const
{
  return TRUE;
}

SbVec2f PoBaseView::getViewportOrigin() const
{
  return viewportOrigin.getValue();
}

SbVec2f PoBaseView::getViewportSize() const
{
  return viewportSize.getValue();
}

int PoBaseView::isPointWithinViewport(float x, float y) const
{
  const SbVec2f origin = viewportOrigin.getValue();
  const SbVec2f size = viewportSize.getValue();
  return origin[0] <= x && x <= origin[0] + size[0] && origin[1] <= y && y <= origin[1] + size[1];
}

SbBool PoBaseView::hasPart(const char* name) const
{
  const SoNodekitCatalog* catalog = getNodekitCatalog();
  return catalog && catalog->getPartNumber(name) != SO_CATALOG_NAME_NOT_FOUND;
}

void PoBaseView::installCatchActionCallback()
{
  if (!hasPart("catchActionCallback"))
    return;
  SoCallback* catcher = new SoCallback;
  catcher->setCallback(&PoBaseView::catchActionCB, this);
  setAnyPart("catchActionCallback", catcher);
}

void PoBaseView::createDefaultParts()
{
  inherited::createDefaultParts();
  tessaro::kitparts::followNoPartConnections(this);
}

SbBool PoBaseView::setPart(const int partNum, SoNode* node)
{
  bool emptiedBelow = false;
  return tessaro::kitparts::setPart(
    this, partNum, node, [this](int part, SoNode* partNode) { return inherited::setPart(part, partNode); },
    "PoBaseView::setPart", emptiedBelow);
}

void PoBaseView::copyContents(const SoFieldContainer* from, SbBool copyConnections)
{
  inherited::copyContents(from, copyConnections);
  // The copied callback part still calls back the original view.
  installCatchActionCallback();
}

void PoBaseView::setDefaultOnNonWritingFields()
{
  // Null is every part's default: an emptied part is left out rather than written as NULL,
  // which Coin cannot read back.
  tessaro::binarywrite::leaveOutNullNodes(this);
  callbackList.setDefault(TRUE);
  catchActionCallback.setDefault(TRUE);
  // The stand-ins of emptied parts are written, wherever the part stands.
  const SoNodekitCatalog* catalog = getNodekitCatalog();
  for (int i = 1; catalog && i < catalog->getNumEntries(); ++i) {
    auto* part = static_cast<SoSFNode*>(getField(catalog->getName(i)));
    if (part && tessaro::kitfiles::holdsNullPartStandIn(this, part))
      part->setDefault(FALSE);
  }
}

void PoBaseView::addWriteReference(SoOutput* out, SbBool isFromField)
{
  tessaro::kitfiles::countReference(this, out, isFromField, [this, out](SbBool fromField) {
    const tessaro::kitfiles::UnconnectedParts unconnected(this);
    const bool first = !shouldWrite();
    const tessaro::kitfiles::CountingMarks marks(this, out);
    tessaro::kitfiles::keepNullPartStandIns(this);
    const tessaro::kitfiles::ShownNullParts shown(this, out);
    tessaro::binarywrite::BuiltInScope builtIn(isBuiltIn, out);
    inherited::addWriteReference(out, fromField);
    // The base kit marks a part for writing when the kit it holds has something to write (the
    // background's light model): the view's own marks are set again after it.
    if (first)
      setDefaultOnNonWritingFields();
    tessaro::filevalues::countValueStandIns(this, out);
  });
}

void PoBaseView::write(SoWriteAction* action)
{
  // The counting stage shows the stand-ins in addWriteReference.
  const bool writing = action->getOutput()->getStage() == SoOutput::WRITE;
  const tessaro::kitfiles::OwnWrite own(writing ? this : nullptr);
  if (own.isInner()) {
    // A USE of the view from inside its own write: a connection between its fields, a node field
    // below it that holds it.
    inherited::write(action);
    return;
  }
  {
    const tessaro::kitfiles::WritingMarks marks(writing ? this : nullptr);
    const tessaro::kitfiles::UnconnectedParts unconnected(this);
    const tessaro::kitfiles::ShownNullParts shown(writing ? this : nullptr, action->getOutput());
    tessaro::binarywrite::BuiltInScope builtIn(isBuiltIn, action->getOutput());
    tessaro::filevalues::StorableValues storable(this, action->getOutput());
    inherited::write(action);
  }
  // Written once; a later USE of the view writes no parts.
  if (writing)
    tessaro::kitfiles::releaseNullParts(this);
}

SbBool PoBaseView::setAnyPart(const SbName& partname, SoNode* from, SbBool anypart)
{
  if (!tessaro::kitfiles::isFollowablePartName(this, partname.getString()))
    return FALSE;
  return inherited::setAnyPart(partname, from, anypart);
}

void PoBaseView::notify(SoNotList* list)
{
  if (poFieldDataBeingRead(this))
    tessaro::kitfiles::keepPartRead(this, list);
  inherited::notify(list);
}

SbBool PoBaseView::readInstance(SoInput* in, unsigned short flags)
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
  // The stand-ins go before the connections come up, so that the view draws its parts as read.
  tessaro::filevalues::readValueStandIns(this, in);
  tessaro::kitfiles::emptyNullPartStandIns(this);
  // A file holds no callback function: a node it gives the part from which the view's actions are
  // caught would leave the viewport as it was.
  if (catchActionCallback.getValue() && catchActionCallback.getValue() != catcher)
    installCatchActionCallback();
  nodeRead.setUpHeldConnections(this, [this](SbBool doItAlways) { setUpConnections(TRUE, doItAlways); });
  return read;
}

// ---------------------------------------------------------------------------------------------
// The view rectangle in traversals

void PoBaseView::catchActionCB(void* view, SoAction* action)
{
  if (!view || !action)
    return;
  if (action->isOfType(SoSearchAction::getClassTypeId()) || action->isOfType(SoWriteAction::getClassTypeId()))
    return;
  static_cast<PoBaseView*>(view)->setViewport(action);
}

SbBool PoBaseView::isRectangleValid()
{
  const SbVec2f origin = viewportOrigin.getValue();
  const SbVec2f size = viewportSize.getValue();
  const bool valid = std::isfinite(origin[0]) && std::isfinite(origin[1]) && std::isfinite(size[0]) &&
                     std::isfinite(size[1]) && size[0] >= 0.0f && size[1] >= 0.0f;
  if (valid) {
    m_isRectangleReported = FALSE;
    return TRUE;
  }
  // Reported once, not at every traversal.
  if (!m_isRectangleReported) {
    PoDebugError::post("PoBaseView::catchActionCB",
                       "%s: viewportOrigin (%g, %g) must be finite and viewportSize (%g, %g) finite and "
                       "not negative; the view leaves the viewport as it is",
                       tessaro::nodelabel::of(this), double(origin[0]), double(origin[1]), double(size[0]),
                       double(size[1]));
    m_isRectangleReported = TRUE;
  }
  return FALSE;
}

void PoBaseView::setViewport(SoAction* action)
{
  SoState* state = action->getState();
  if (!state)
    return;
  const SbViewportRegion region = actionRegion(action);
  const SbBool isRender = action->isOfType(SoGLRenderAction::getClassTypeId());

  // The drawn portion: the outermost view of a tiled pass captures it for the whole pass.
  if (isRender) {
    // What a view sets depends on the pass, not only on the scene.
    SoCacheElement::invalidate(state);
    const int info = SoModifyViewVolumeElement::getInfo(state);
    if (info == 0) {
      m_vvPortion = SoModifyViewVolumeElement::get(state);
      m_currentLogicalViewportSize = SoLogicalViewportElement::getViewportSizePixels(state);
      SoModifyViewVolumeElement::setInfo(state, 1);
    } else if (info == -1) {
      m_vvPortion = SoModifyViewVolumeElement::getDefault();
    }
  } else {
    m_vvPortion = c_wholePicture;
  }

  if (!isRectangleValid())
    return;
  const SbVec2f origin = viewportOrigin.getValue();
  const SbVec2f size = viewportSize.getValue();

  if (m_vvPortion == c_wholePicture) {
    SbViewportRegion viewRegion(region);
    viewRegion.setViewport(origin, size);
    if (state->isElementEnabled(SoViewportRegionElement::getClassStackIndex()))
      plSetViewportRegion(state, viewRegion, TRUE);
    if (isRender && state->isElementEnabled(SoGLUpdateAreaElement::getClassStackIndex())) {
      // One pixel larger than the view in each direction.
      const SbVec2s window = region.getWindowSize();
      const SbVec2f grow(window[0] > 0 ? 1.0f / window[0] : 0.0f, window[1] > 0 ? 1.0f / window[1] : 0.0f);
      SoGLUpdateAreaElement::set(state, origin, size + grow);
    }
    return;
  }

  // A render pass drawing a portion of the whole picture: clip to the view within the tile
  // (nothing is drawn when they do not meet) and express the portion relative to the view.
  PoViewScissorElement::set(state, scissorInTile(origin, size, m_vvPortion, region));
  if (size[0] > 0.0f && size[1] > 0.0f) {
    const SbVec4f& p = m_vvPortion;
    SoModifyViewVolumeElement::set(state, SbVec4f((p[0] - origin[0]) / size[0], (p[1] - origin[1]) / size[1],
                                                  (p[2] - origin[0]) / size[0], (p[3] - origin[1]) / size[1]));
  }
  const double w = m_currentLogicalViewportSize[0];
  const double h = m_currentLogicalViewportSize[1];
  SoLogicalViewportElement::set(state, SbVec2i32(toInt32(w * origin[0]), toInt32(h * origin[1])),
                                SbVec2i32(toInt32(w * size[0]), toInt32(h * size[1])));
}

// ---------------------------------------------------------------------------------------------
// View lookup and camera

void PoBaseView::normalizeMousePoint(SoWinRenderArea* area, int x, int y, float& nx, float& ny)
{
  nx = ny = 0.0f;
  if (!area)
    return;
  const SbVec2s window = area->getSceneManager()->getWindowSize();
  if (window[0] > 0)
    nx = float(x) / float(window[0]);
  if (window[1] > 0)
    ny = float(window[1] - y) / float(window[1]);
}

PoBaseView* PoBaseView::getView(SoWinRenderArea* area, int x, int y)
{
  if (!area || !area->getSceneGraph())
    return nullptr;
  const SbVec2s window = area->getSceneManager()->getWindowSize();
  if (window[0] <= 0 || window[1] <= 0)
    return nullptr;

  SoSearchAction search;
  search.setType(PoBaseView::getClassTypeId(), TRUE);
  search.setInterest(SoSearchAction::ALL);
  // Views nested in another view's scene are parts of a kit.
  const SbBool wasSearchingChildren = SoBaseKit::isSearchingChildren();
  SoBaseKit::setSearchingChildren(TRUE);
  search.apply(area->getSceneGraph());
  SoBaseKit::setSearchingChildren(wasSearchingChildren);

  const SoPathList& paths = search.getPaths();
  if (paths.getLength() == 0)
    return nullptr;
  float nx = 0.0f, ny = 0.0f;
  normalizeMousePoint(area, x, y, nx, ny);
  // The view traversed last is drawn over the earlier ones.
  for (int i = paths.getLength() - 1; i >= 0; --i) {
    auto* view = static_cast<PoBaseView*>(tessaro::pathaccess::fromTail(paths[i], 0));
    if (view->isSensitiveOnEvents() && view->isPointWithinViewport(nx, ny))
      return view;
  }
  return nullptr;
}

void PoBaseView::setCamera(SoWinViewer* viewer)
{
  if (!viewer || !hasPart("cameraKit"))
    return;
  auto* camera = static_cast<SoCamera*>(getAnyPart("cameraKit.camera", TRUE, FALSE, FALSE));
  if (camera)
    viewer->setCamera(camera);
}
