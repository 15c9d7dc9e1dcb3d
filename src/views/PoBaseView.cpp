#include <Tessaro/views/PoBaseView.h>

#include "internal/BinaryWrite.h"
#include "internal/FieldDescriptions.h"
#include "internal/FileValues.h"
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
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCamera.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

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

// The name of the stand-ins for emptied parts: an application names no node so by accident.
const char* const c_nullPartName = "Tessaro_null_part";

// Whether a node read into a part is the stand-in that a write puts there for an emptied part: of
// the part's type, named so and holding nothing (no child, every field at its default), as the
// write makes it. Any other node of that name is the application's own.
bool isNullPartStandIn(const SoNode* node, SoType partType)
{
  if (!node || node->getTypeId() != partType || node->getName() != c_nullPartName)
    return false;
  const SoChildList* children = node->getChildren();
  if (children && children->getLength() > 0)
    return false;
  SoFieldList fields;
  const int count = node->getFields(fields);
  for (int i = 0; i < count; ++i)
    if (!fields[i]->isDefault())
      return false;
  return true;
}

// The stand-in of one emptied part, made for a write, held from its counting stage to its
// writing stage.
struct NullPart {
  SoSFNode* part;
  SoNode* standIn;
  SbBool wasDefault;
};

// The stand-ins of the views that a write has counted and not yet written. Coin can count a view
// and then not write it (the source of a field connection that the file holds nowhere else), so
// the stand-ins stand in the parts only while Coin counts or writes the view. A view's entry goes
// when the view has written itself and when it goes; a later write of a view that Coin counted and
// did not write takes its entry over.
std::unordered_map<const PoBaseView*, std::vector<NullPart>>& liveNullParts()
{
  static std::unordered_map<const PoBaseView*, std::vector<NullPart>> live;
  return live;
}

void releaseNullParts(const PoBaseView* view)
{
  std::unordered_map<const PoBaseView*, std::vector<NullPart>>& live = liveNullParts();
  const auto found = live.find(view);
  if (found == live.end())
    return;
  for (const NullPart& nullPart : found->second)
    nullPart.standIn->unref();
  live.erase(found);
}

// Sets a part field's value as a write or a read does: without notifying, keeping its default mark.
void setQuietly(SoSFNode* field, SoNode* node)
{
  const SbBool wasDefault = field->isDefault();
  const SbBool notified = field->enableNotify(FALSE);
  field->setValue(node);
  field->enableNotify(notified);
  field->setDefault(wasDefault);
}

// While it lives, the view's stand-ins stand in its parts, which a write then writes.
class ShownNullParts {
public:
  explicit ShownNullParts(const PoBaseView* view)
  {
    auto found = liveNullParts().find(view);
    if (found == liveNullParts().end())
      return;
    // Only over a part that is still empty.
    for (const NullPart& nullPart : found->second)
      if (!nullPart.part->getValue())
        m_nullParts.push_back(nullPart);
    for (const NullPart& nullPart : m_nullParts) {
      setQuietly(nullPart.part, nullPart.standIn);
      nullPart.part->setDefault(FALSE);
    }
  }
  ~ShownNullParts()
  {
    for (const NullPart& nullPart : m_nullParts) {
      setQuietly(nullPart.part, nullptr);
      nullPart.part->setDefault(nullPart.wasDefault);
    }
  }
  ShownNullParts(const ShownNullParts&) = delete;
  ShownNullParts& operator=(const ShownNullParts&) = delete;

private:
  std::vector<NullPart> m_nullParts;
};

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
  releaseNullParts(this);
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
  const auto found = liveNullParts().find(this);
  if (found != liveNullParts().end())
    for (const NullPart& nullPart : found->second)
      nullPart.part->setDefault(FALSE);
}

void PoBaseView::addWriteReference(SoOutput* out, SbBool isFromField)
{
  keepNullPartStandIns();
  const ShownNullParts shown(this);
  tessaro::binarywrite::BuiltInScope builtIn(isBuiltIn, out);
  inherited::addWriteReference(out, isFromField);
  tessaro::filevalues::countValueStandIns(this, out);
}

void PoBaseView::keepNullPartStandIns()
{
  // A part emptied by the application that the reader's constructor would fill again: the
  // parts of a new view of the same class tell which.
  const auto found = liveNullParts().find(this);
  const auto isKept = [&found](const SoSFNode* part) {
    if (found != liveNullParts().end())
      for (const NullPart& nullPart : found->second)
        if (nullPart.part == part)
          return part->getValue() == nullPart.standIn;
    return false;
  };
  std::vector<std::pair<SoSFNode*, SoType>> emptied;
  const SoNodekitCatalog* catalog = getNodekitCatalog();
  auto* fresh = static_cast<SoBaseKit*>(getTypeId().createInstance());
  fresh->ref();
  for (int i = 1; catalog && i < catalog->getNumEntries(); ++i) {
    if (!catalog->isLeaf(i) || !catalog->getDefaultType(i).canCreateInstance())
      continue;
    auto* part = static_cast<SoSFNode*>(getField(catalog->getName(i)));
    const auto* freshPart = static_cast<const SoSFNode*>(fresh->getField(catalog->getName(i)));
    if (part && (!part->getValue() || isKept(part)) && freshPart && freshPart->getValue())
      emptied.emplace_back(part, catalog->getDefaultType(i));
  }
  fresh->unref();

  // Coin counts the fields at the first reference of a write, which may come from a field
  // connection, and writes what it counted: every reference of a write shows the same stand-ins.
  // Those kept from an earlier write that counted the view and did not write it serve as well.
  if (found != liveNullParts().end()) {
    const std::vector<NullPart>& kept = found->second;
    bool same = kept.size() == emptied.size();
    for (size_t i = 0; same && i < kept.size(); ++i)
      same = kept[i].part == emptied[i].first;
    if (same)
      return;
    releaseNullParts(this);
  }
  if (emptied.empty())
    return;
  std::vector<NullPart> nullParts;
  for (const auto& [part, type] : emptied) {
    auto* standIn = static_cast<SoNode*>(type.createInstance());
    standIn->ref();
    standIn->setName(c_nullPartName);
    nullParts.push_back({part, standIn, part->isDefault()});
  }
  liveNullParts().emplace(this, std::move(nullParts));
}

void PoBaseView::write(SoWriteAction* action)
{
  // The counting stage shows the stand-ins in addWriteReference.
  const bool writing = action->getOutput()->getStage() == SoOutput::WRITE;
  {
    const ShownNullParts shown(writing ? this : nullptr);
    tessaro::binarywrite::BuiltInScope builtIn(isBuiltIn, action->getOutput());
    tessaro::filevalues::StorableValues storable(this, action->getOutput());
    inherited::write(action);
  }
  // Written once; a later USE of the view writes no parts.
  if (writing)
    releaseNullParts(this);
}

SbBool PoBaseView::readInstance(SoInput* in, unsigned short flags)
{
  if (!tessaro::fielddescriptions::namesOwnFieldsOnly(in, this))
    return FALSE;
  const SbBool read = inherited::readInstance(in, flags);
  // Coin leaves a kit whose read failed part-way with parts that its children do not match; it is
  // given back to Coin as it is, which drops it.
  if (!read)
    return read;
  tessaro::filevalues::readValueStandIns(this, in);
  // The write puts a stand-in only in a part that a new view fills.
  const SoNodekitCatalog* catalog = getNodekitCatalog();
  SoBaseKit* fresh = nullptr;
  for (int i = 1; catalog && i < catalog->getNumEntries(); ++i) {
    const SbName& name = catalog->getName(i);
    const auto* part = static_cast<const SoSFNode*>(getField(name));
    if (!part || !catalog->isLeaf(i) || !isNullPartStandIn(part->getValue(), catalog->getDefaultType(i)))
      continue;
    if (!fresh) {
      fresh = static_cast<SoBaseKit*>(getTypeId().createInstance());
      fresh->ref();
    }
    const auto* freshPart = static_cast<const SoSFNode*>(fresh->getField(name));
    if (freshPart && freshPart->getValue())
      setAnyPart(name, nullptr);
  }
  if (fresh)
    fresh->unref();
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
