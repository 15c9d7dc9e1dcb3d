/*
 * Lays out axes along the twelve edges of a box and lets the camera decide which of them show. An
 * action enters at catchActionCB, which copies the view matrices into fields and rebuilds only
 * when the view, the domain or the box has changed. buildParts then works in a fixed order:
 * corners, projected face normals and edge choice, axes, and last the grid lines and far faces,
 * which read the results of the earlier steps. Corners, faces and edges refer to each other by
 * index, so the tables and the corner array must keep matching orders. An action without a view
 * switches on all twelve axes, unless the matrix fields were changed.
 */
#include <Tessaro/axes/PoAutoCubeAxis.h>

#include "AxisGroupSupport.h"
#include "AxisLines.h"
#include "internal/EnumFields.h"
#include "internal/RebuildContext.h"
#include "internal/Utf8Text.h"

#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/axes/PiAxisGraduation.h>
#include <Tessaro/axes/PoGenAxis.h>
#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/axes/PoLogAxis.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/elements/PoDomainElement.h>
#include <Tessaro/meshalgo/PiGeometry.h>

#include <Inventor/SbDPMatrix.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/elements/SoProjectionMatrixElement.h>
#include <Inventor/elements/SoViewingMatrixElement.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoPolygonOffset.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSwitch.h>

#include <cmath>
#include <string>

using namespace AxisGroupSupport;

PO_KIT_SOURCE(PoAutoCubeAxis);

namespace {

// The values index gradPosition and sign in the edge table, so they must stay 0, 1, 2 in the
// column order XY, XZ, YZ.
enum Plane { PLANE_XY = 0, PLANE_XZ = 1, PLANE_YZ = 2 };

// The faces of the box: corners in drawing order, inward normal, plane, and the edge shared
// with each other face (0 for the face itself and the opposite one, never read).
//
//        6 -------- 5          face 0: z = zmax   face 1: x = xmax   face 2: z = zmin
//       /|         /|          face 3: x = xmin   face 4: y = ymin   face 5: y = ymax
//      7 -------- 4 |
//      | 1 -------|-2          z up, y into the page, x to the right
//      |/         |/
//      0 -------- 3
struct Face {
  int corners[4];
  double normal[3];
  int plane;
  // Holds indices into kEdges. Faces 0 and 1 meet between corners 4 and 5, so face 0 has 6 in
  // column 1, the index of yAxis45.
  int sharedEdge[6];
};
// The position in this table is the face number used by faceA, faceB, directionFace and
// m_projectedNormals. Corners 0 and 2 of each entry are diagonally opposite, which drawGridLines
// needs to get the full extent of a face.
const Face kFaces[6] = {
  {{4, 5, 6, 7}, {0, 0, -1}, PLANE_XY, {0, 6, 0, 5, 3, 2}}, {{2, 3, 4, 5}, {-1, 0, 0}, PLANE_YZ, {6, 0, 7, 0, 9, 10}},
  {{0, 1, 2, 3}, {0, 0, 1}, PLANE_XY, {0, 7, 0, 4, 0, 1}},  {{0, 1, 6, 7}, {1, 0, 0}, PLANE_YZ, {5, 0, 4, 0, 8, 11}},
  {{0, 3, 4, 7}, {0, 1, 0}, PLANE_XZ, {3, 9, 0, 8, 0, 0}},  {{1, 2, 5, 6}, {0, -1, 0}, PLANE_XZ, {2, 10, 1, 11, 0, 0}},
};

// The edges: corners (the axis runs from the first to the second, increasing), the two faces
// meeting there, the face at the minimum of the axis direction, the direction, and per plane
// (XY, XZ, YZ) the graduation side and the inward-normal component (1 x, 2 y, 3 z, -2 minus y)
// that tells whether the axis reads reversed. -1 and 0 mark the plane the edge cannot lie in.
struct Edge {
  const char* axisPart;
  const char* switchPart;
  int start, end;
  int faceA, faceB;
  int directionFace;
  int direction;
  int gradPosition[3];
  int sign[3];
};
const int A = PoAxis::GRAD_ABOVE, B = PoAxis::GRAD_BELOW;
// Four edges per direction, x at 0 to 3, y at 4 to 7, z at 8 to 11. drawGridLines finds the edges
// of direction d from 4 * d, and sharedEdge points in here, so moving a row means changing both.
const Edge kEdges[12] = {
  {"xAxis03", "xAxisSwitch03", 0, 3, 2, 4, 3, 0, {B, B, -1}, {3, -2, 0}},
  {"xAxis12", "xAxisSwitch12", 1, 2, 2, 5, 3, 0, {A, B, -1}, {3, -2, 0}},
  {"xAxis65", "xAxisSwitch65", 6, 5, 0, 5, 3, 0, {A, A, -1}, {3, -2, 0}},
  {"xAxis74", "xAxisSwitch74", 7, 4, 0, 4, 3, 0, {B, A, -1}, {3, -2, 0}},
  {"yAxis01", "yAxisSwitch01", 0, 1, 2, 3, 4, 1, {A, -1, B}, {3, 0, 1}},
  {"yAxis76", "yAxisSwitch76", 7, 6, 0, 3, 4, 1, {A, -1, A}, {3, 0, 1}},
  {"yAxis45", "yAxisSwitch45", 4, 5, 0, 1, 4, 1, {B, -1, A}, {3, 0, 1}},
  {"yAxis32", "yAxisSwitch32", 3, 2, 1, 2, 4, 1, {B, -1, B}, {3, 0, 1}},
  {"zAxis07", "zAxisSwitch07", 0, 7, 3, 4, 2, 2, {-1, B, A}, {0, 2, 1}},
  {"zAxis34", "zAxisSwitch34", 3, 4, 1, 4, 2, 2, {-1, A, A}, {0, 2, 1}},
  {"zAxis25", "zAxisSwitch25", 2, 5, 1, 5, 2, 2, {-1, A, B}, {0, 2, 1}},
  {"zAxis16", "zAxisSwitch16", 1, 6, 3, 5, 2, 2, {-1, B, B}, {0, 2, 1}},
};

// Picks the component named by a selector of the edge table. A selector of 0 gives 0.0, which
// classifyEdges takes as not reversed, since it tests for a value below zero.
double signComponent(const double normal[3], int selector)
{
  switch (selector) {
  case 1: return normal[0];
  case 2: return normal[1];
  case 3: return normal[2];
  case -2: return -normal[1];
  default: return 0.0;
  }
}

// Texts running along the screen direction (nx, ny) of the axis: left-to-right unless that
// reads backwards.
int titlePathFor(double nx, int reverse)
{
  // With no horizontal extent there is no left or right to choose by, so the reverse flag itself,
  // 0 or 1, is returned as the path.
  if (std::fabs(nx) < 1e-20)
    return reverse;
  // Reversing the axis swaps the result: nx = 0.5 gives PATH_LEFT with reverse 0 and PATH_RIGHT
  // with reverse 1.
  return ((nx > 0 && reverse == 0) || (nx < 0 && reverse == 1)) ? PoAxis::PATH_LEFT : PoAxis::PATH_RIGHT;
}

// The larger screen component decides between a horizontal and a vertical path. A tie counts as
// vertical: (0.5, 0.5) with reverse 0 gives PATH_UP, and (0.8, 0.1) gives PATH_LEFT.
int gradPathFor(double nx, double ny, int reverse)
{
  if (std::fabs(nx) > std::fabs(ny))
    return ((nx > 0 && reverse == 0) || (nx < 0 && reverse == 1)) ? PoAxis::PATH_LEFT : PoAxis::PATH_RIGHT;
  return ((ny > 0 && reverse == 0) || (ny < 0 && reverse == 1)) ? PoAxis::PATH_UP : PoAxis::PATH_DOWN;
}

// Compares edges by their corners in either order, so the running direction of the axis plays no
// part.
bool sharesCorners(const Edge& e, const Edge& f)
{
  return (e.start == f.start && e.end == f.end) || (e.start == f.end && e.end == f.start);
}

// Corners are kept in double while they are added up and are narrowed only here, when they go into
// fields or point lists.
SbVec3f single(const SbVec3d& v)
{
  return SbVec3f(float(v[0]), float(v[1]), float(v[2]));
}

} // namespace

void PoAutoCubeAxis::initClass()
{
  PO_KIT_INIT_CLASS(PoAutoCubeAxis, PoBaseAxis, "PoBaseAxis");
}

PoAutoCubeAxis::PoAutoCubeAxis() : PoBaseAxis(&PoAutoCubeAxis::catchActionCB)
{
  init(SbVec3f(0, 0, 0), SbVec3f(1, 1, 1), LINEAR, LINEAR, LINEAR, nullptr, nullptr, nullptr);
}

PoAutoCubeAxis::PoAutoCubeAxis(const SbVec3f& startValue, const SbVec3f& endValue, AxisType xType, AxisType yType,
                               AxisType zType, const char* xTitleValue, const char* yTitleValue,
                               const char* zTitleValue)
  : PoBaseAxis(&PoAutoCubeAxis::catchActionCB)
{
  init(startValue, endValue, xType, yType, zType, xTitleValue, yTitleValue, zTitleValue);
}

PoAutoCubeAxis::~PoAutoCubeAxis() = default;

void PoAutoCubeAxis::init(const SbVec3f& startValue, const SbVec3f& endValue, AxisType xType, AxisType yType,
                          AxisType zType, const char* xTitleValue, const char* yTitleValue, const char* zTitleValue)
{
  PO_KIT_CONSTRUCTOR(PoAutoCubeAxis);
  PO_ADD_FIELD(start, (0.0f, 0.0f, 0.0f));
  PO_ADD_FIELD(end, (1.0f, 1.0f, 1.0f));
  PO_ADD_FIELD(xTitle, (""));
  PO_ADD_FIELD(yTitle, (""));
  PO_ADD_FIELD(zTitle, (""));
  PO_ADD_FIELD(isGridLinesXVisible, (FALSE));
  PO_ADD_FIELD(isGridLinesYVisible, (FALSE));
  PO_ADD_FIELD(isGridLinesZVisible, (FALSE));
  PO_ADD_FIELD(isIntersectingGradsVisible, (FALSE));
  PO_ADD_FIELD(isBackgroundFacesVisible, (FALSE));
  PO_ADD_FIELD(modellingMatrix, (SbMatrix::identity()));
  PO_ADD_FIELD(viewingMatrix, (SbMatrix::identity()));
  PO_ADD_FIELD(projectionMatrix, (SbMatrix::identity()));
  PO_ADD_FIELD(xAxisType, (LINEAR));
  PO_ADD_FIELD(yAxisType, (LINEAR));
  PO_ADD_FIELD(zAxisType, (LINEAR));
  PO_DEFINE_ENUM_VALUE(AxisType, LINEAR);
  PO_DEFINE_ENUM_VALUE(AxisType, LOGARITHMIC);
  PO_DEFINE_ENUM_VALUE(AxisType, GENERALIZED);
  PO_SET_ENUM_TYPE(xAxisType, AxisType);
  PO_SET_ENUM_TYPE(yAxisType, AxisType);
  PO_SET_ENUM_TYPE(zAxisType, AxisType);

  PO_ADD_PART(xAxisSwitch03, SoSwitch, "alternateRep", "");
  PO_ADD_PART(xAxisSwitch12, SoSwitch, "alternateRep", "");
  PO_ADD_PART(xAxisSwitch65, SoSwitch, "alternateRep", "");
  PO_ADD_PART(xAxisSwitch74, SoSwitch, "alternateRep", "");
  PO_ADD_PART(yAxisSwitch01, SoSwitch, "alternateRep", "");
  PO_ADD_PART(yAxisSwitch76, SoSwitch, "alternateRep", "");
  PO_ADD_PART(yAxisSwitch45, SoSwitch, "alternateRep", "");
  PO_ADD_PART(yAxisSwitch32, SoSwitch, "alternateRep", "");
  PO_ADD_PART(zAxisSwitch07, SoSwitch, "alternateRep", "");
  PO_ADD_PART(zAxisSwitch34, SoSwitch, "alternateRep", "");
  PO_ADD_PART(zAxisSwitch25, SoSwitch, "alternateRep", "");
  PO_ADD_PART(zAxisSwitch16, SoSwitch, "alternateRep", "");
  // Within each separator the appearance kit is declared ahead of the group, because Inventor
  // properties affect only what is traversed after them. The separator keeps that appearance from
  // reaching the parts that follow.
  PO_ADD_HIDDEN_PART(backgroundFaceSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(backgroundFaceApp, SoAppearanceKit, "backgroundFaceSep", "");
  PO_ADD_PART(backgroundFace, SoGroup, "backgroundFaceSep", "");
  PO_ADD_HIDDEN_PART(mainGradGridSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(mainGradGridApp, SoAppearanceKit, "mainGradGridSep", "");
  PO_ADD_PART(mainGradGrid, SoGroup, "mainGradGridSep", "");
  PO_ADD_HIDDEN_PART(subGradGridSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(subGradGridApp, SoAppearanceKit, "subGradGridSep", "");
  PO_ADD_PART(subGradGrid, SoGroup, "subGradGridSep", "");
  // The default class of each direction comes from the first box of the process.
  PO_AXIS_PART_UNDER(xAxis03, "xAxisSwitch03", axisClass(xType));
  PO_AXIS_PART_UNDER(xAxis12, "xAxisSwitch12", axisClass(xType));
  PO_AXIS_PART_UNDER(xAxis65, "xAxisSwitch65", axisClass(xType));
  PO_AXIS_PART_UNDER(xAxis74, "xAxisSwitch74", axisClass(xType));
  PO_AXIS_PART_UNDER(yAxis01, "yAxisSwitch01", axisClass(yType));
  PO_AXIS_PART_UNDER(yAxis76, "yAxisSwitch76", axisClass(yType));
  PO_AXIS_PART_UNDER(yAxis45, "yAxisSwitch45", axisClass(yType));
  PO_AXIS_PART_UNDER(yAxis32, "yAxisSwitch32", axisClass(yType));
  PO_AXIS_PART_UNDER(zAxis07, "zAxisSwitch07", axisClass(zType));
  PO_AXIS_PART_UNDER(zAxis34, "zAxisSwitch34", axisClass(zType));
  PO_AXIS_PART_UNDER(zAxis25, "zAxisSwitch25", axisClass(zType));
  PO_AXIS_PART_UNDER(zAxis16, "zAxisSwitch16", axisClass(zType));
  PO_KIT_INIT_INSTANCE();

  setIfDiffers(start, startValue);
  setIfDiffers(end, endValue);
  setTitles({{&xTitle, xTitleValue}, {&yTitle, yTitleValue}, {&zTitle, zTitleValue}});
  // The types have to be set before the loop below, since takeAxis reads these fields to choose
  // the class of each axis.
  setTypes({{&xAxisType, xType}, {&yAxisType, yType}, {&zAxisType, zType}});
  // Switches show nothing until the first rebuild.
  for (int i = 0; i < 12; ++i)
    takeAxis(i);

  // The three matrices are on the list because buildParts asks isFieldHasChanged about them: a
  // matrix set by the application counts as a view even for an action that brings none.
  watchFields({&start, &end, &xTitle, &yTitle, &zTitle, &isGridLinesXVisible, &isGridLinesYVisible,
               &isGridLinesZVisible, &isIntersectingGradsVisible, &isBackgroundFacesVisible, &modellingMatrix,
               &viewingMatrix, &projectionMatrix, &xAxisType, &yAxisType, &zAxisType});
  storeFieldsChanged(TRUE);
  touchKit();

  // The far faces get a lit model of their own, while the box itself is set to BASE_COLOR, which
  // ignores lights.
  auto* lit = new SoLightModel;
  lit->model = SoLightModel::PHONG;
  setAnyPart("backgroundFaceApp.lightModel", lit);
  setLightModel(SoLightModel::BASE_COLOR);
}

void PoAutoCubeAxis::setDefaultOnNonWritingFields()
{
  // The base class handles its own fields and parts first; its catalogue then marks where the
  // parts added by this class begin.
  PoBaseAxis::setDefaultOnNonWritingFields();
  setPartsDefaultAfter(PoBaseAxis::getClassNodekitCatalog());
}

void PoAutoCubeAxis::notify(SoNotList* list)
{
  // Records a change made directly on one of the child axes, which no field of the box would show.
  // It is set before the base passes the notification on. Changes made by the rebuild itself do
  // not count, because catchActionCB switches notification off around it.
  if (isNotifyEnabled() && startsAtChildAxis(*this, list))
    m_isModified = TRUE;
  PoBaseAxis::notify(list);
}

// ---------------------------------------------------------------------------------------------
// Traversal

void PoAutoCubeAxis::GLRender(SoGLRenderAction* action)
{
  // Held for the whole traversal and not just the rebuild, so another thread taking the same lock
  // cannot change the axes while they are being drawn.
  SbThreadAutoWriteLock lock(classMutex);
  PoBaseAxis::GLRender(action);
}

// Returns true if at least one matrix differs from the one stored by the previous copy. The caller
// passes this on as m_viewChanged, so that buildParts learns of matrices that were written without
// notification.
bool PoAutoCubeAxis::copyViewP(SoAction* action)
{
  SoState* state = action->getState();
  const SbMatrix model = SoModelMatrixElement::get(state);
  const SbMatrix view = SoViewingMatrixElement::get(state);
  const SbMatrix projection = SoProjectionMatrixElement::get(state);
  bool changed = false;
  // Written quietly: a copy must neither schedule a redraw nor rebuild the kit at once.
  auto copy = [&](SoSFMatrix& field, const SbMatrix& value) {
    if (field.getValue() == value)
      return;
    // The former setting is put back rather than TRUE, so a field whose notification was already
    // off stays that way.
    const SbBool notify = field.isNotifyEnabled();
    field.enableNotify(FALSE);
    field.setValue(value);
    field.enableNotify(notify);
    changed = true;
  };
  copy(modellingMatrix, model);
  copy(viewingMatrix, view);
  copy(projectionMatrix, projection);
  return changed;
}

void PoAutoCubeAxis::catchActionCB(void* data, SoAction* action)
{
  auto* box = static_cast<PoAutoCubeAxis*>(data);
  // The block flag is static, so while it is set it stops the rebuild of every box, not of a
  // single one.
  if (!box || !action || m_isRebuildBlocked)
    return;
  // Started from within another action's traversal of the box: the axes that action is inside
  // stay, and so do the matrices it copied. So do they for an action that a rebuild callback of
  // the box applies.
  if (box->isNestedTraversal(action) || tessaro::rebuildcontext::isRebuilding(box))
    return;
  // The domain is read from the state, which must carry it.
  SoState* state = action->getState();
  if (!state || !state->isElementEnabled(PoDomainElement::getClassStackIndex()))
    return;
  // Parts made while a file is being written would miss the reference counting before it.
  if (action->isOfType(SoWriteAction::getClassTypeId()) &&
      static_cast<SoWriteAction*>(action)->getOutput()->getStage() == SoOutput::WRITE)
    return;

  // The box and its axes use the shared graduation buffers: one rebuild at a time.
  SbThreadAutoWriteLock lock(PoBase::classMutex);
  // Only these two action types have their matrices copied. Others, such as a bounding box action,
  // work with whatever the matrix fields already hold.
  const bool hasView =
    action->isOfType(SoGLRenderAction::getClassTypeId()) || action->isOfType(SoCallbackAction::getClassTypeId());
  bool viewChanged = false;
  if (hasView) {
    viewChanged = box->copyViewP(action);
    box->m_isViewMissing = 0;
  } else {
    // Without a view there is nothing new to compare, so only a modified box is worth rebuilding.
    if (!box->isModified())
      return;
    box->m_isViewMissing = 1;
  }

  // Must come before getDomain, which reads the state stored here. The state belongs to the
  // running action, so m_isStateValid is dropped again on both ways out below.
  box->m_isStateValid = TRUE;
  box->m_state = state;
  const PbDomain* domain = box->getDomain();
  const SbMatrix domainMatrix = domain ? domain->getMatrix() : SbMatrix::identity();
  const bool domainChanged = domainMatrix != box->m_lastDomainMatrix;
  // An unchanged view of an unchanged box leaves the axes alone.
  if (hasView && !box->isModified() && box->isBuilt() && !viewChanged && !domainChanged &&
      !box->m_isLaidOutWithoutView) {
    // The skip is not taken after a layout without a view: all twelve axes are on then, and the
    // first view must sort them out even if its matrices equal the stored ones, for example all
    // identity.
    box->m_isStateValid = FALSE;
    return;
  }
  box->m_viewChanged = viewChanged;
  box->m_lastDomainMatrix = domainMatrix;
  // Off during the rebuild, because edits to the child axes would otherwise come back through
  // notify and mark the box as modified again.
  const SbBool notify = box->enableNotify(FALSE);
  box->setDomainTransform(domain);
  box->rebuild();
  // The change marks are cleared only after rebuild, since buildParts still reads m_viewChanged
  // and the list of changed fields.
  box->m_isModified = FALSE;
  box->m_viewChanged = false;
  box->emptyListFieldsChanged();
  box->enableNotify(notify);
  box->m_isStateValid = FALSE;
}

// ---------------------------------------------------------------------------------------------
// Rebuild

PoBase::RebuildEnd PoAutoCubeAxis::buildParts()
{
  const SbVec3f s = start.getValue();
  const SbVec3f e = end.getValue();
  if (!checkPlacement(*this, "PoAutoCubeAxis::rebuild", s.getValue(), e.getValue(), 3)) {
    resetAllParts();
    return REBUILT;
  }
  // A box flat in one direction, such as (0, 0, 0) to (1, 1, 0), would have axes of zero length,
  // so its axes are removed. A start greater than the end is fine, as computeParalVertices sorts
  // the two.
  if (s[0] == e[0] || s[1] == e[1] || s[2] == e[2]) {
    resetAllParts();
    return REBUILD_EXIT;
  }
  for (const SoSFEnum* type : {&xAxisType, &yAxisType, &zAxisType})
    tessaro::enumfields::checkedOr(*type, int(LINEAR), "PoAutoCubeAxis::rebuild");
  computeParalVertices();
  // Axes of a class other than their type field asks for are replaced, shown or not.
  const SoSFEnum* types[3] = {&xAxisType, &yAxisType, &zAxisType};
  // The first FALSE keeps getAnyPart from creating a missing axis just to compare it. If xAxisType
  // goes from LINEAR to LOGARITHMIC, the existing axes 0 to 3 are replaced and the other eight
  // stay.
  for (int i = 0; i < 12; ++i) {
    SoNode* axis = getAnyPart(kEdges[i].axisPart, FALSE, FALSE, FALSE);
    if (axis && axis->getTypeId() != axisClass(types[kEdges[i].direction]->getValue()))
      takeAxis(i);
  }

  const bool matricesChanged = m_viewChanged || isFieldHasChanged(&modellingMatrix) ||
                               isFieldHasChanged(&viewingMatrix) || isFieldHasChanged(&projectionMatrix);
  // With no view and no matrix set by hand, the matrix fields say nothing current about what is in
  // front, so no edge is hidden.
  if (m_isViewMissing && !matricesChanged) {
    rebuildWithoutMatrix();
    m_isLaidOutWithoutView = true;
    return REBUILT;
  }
  m_isLaidOutWithoutView = false;

  std::vector<int> visible;
  // Has to run before the next two steps: eliminateIntersectingGrads compares the chosen planes
  // and faces, and buildAxis reads the whole layout from m_edges.
  classifyEdges(visible);
  int firstGrad[12], lastGrad[12];
  eliminateIntersectingGrads(visible, firstGrad, lastGrad);
  PoCartesianAxis* axes[12] = {};
  for (int i = 0; i < 12; ++i) {
    auto* sw = static_cast<SoSwitch*>(getAnyPart(kEdges[i].switchPart, TRUE, FALSE, FALSE));
    const int which = m_edges[i].visible ? SO_SWITCH_ALL : SO_SWITCH_NONE;
    if (sw && sw->whichChild.getValue() != which)
      sw->whichChild = which;
    // A hidden axis keeps its part and its old settings behind the closed switch; it is brought up
    // to date when its edge shows again. Its entry in axes stays null.
    if (m_edges[i].visible) {
      axes[i] = takeAxis(i);
      buildAxis(i, axes[i], firstGrad[i], lastGrad[i]);
    }
  }
  if (isGridLinesXVisible.getValue() || isGridLinesYVisible.getValue() || isGridLinesZVisible.getValue()) {
    drawGridLines(axes);
  } else {
    // Setting the part to null removes the lines left from an earlier rebuild.
    setAnyPart("mainGradGrid", nullptr);
    setAnyPart("subGradGrid", nullptr);
  }
  if (isBackgroundFacesVisible.getValue())
    drawBackgroundFaces();
  else
    setAnyPart("backgroundFace", nullptr);
  // Remembers which domain the axes were given, null if the box has none of its own. buildAxis
  // hands it to followGroup next time as the previous domain, so it may change only after all axes
  // are built.
  m_givenDomain = m_domain != m_embeddedDomain ? m_domain : nullptr;
  return REBUILT;
}

// Leaves m_edges, the grid lines and the far faces as they are. Planes, text paths and reversal of
// the axes therefore come from what m_edges already holds, and no graduation is dropped where axes
// meet.
void PoAutoCubeAxis::rebuildWithoutMatrix()
{
  for (int i = 0; i < 12; ++i) {
    auto* sw = static_cast<SoSwitch*>(getAnyPart(kEdges[i].switchPart, TRUE, FALSE, FALSE));
    if (sw && sw->whichChild.getValue() != SO_SWITCH_ALL)
      sw->whichChild = SO_SWITCH_ALL;
    PoCartesianAxis* axis = takeAxis(i);
    buildAxis(i, axis);
  }
  m_givenDomain = m_domain != m_embeddedDomain ? m_domain : nullptr;
}

void PoAutoCubeAxis::resetAllParts()
{
  for (const Edge& edge : kEdges)
    setAnyPart(edge.axisPart, nullptr);
}

// Sorts start and end per coordinate, then walks round the corners in the numbering of the drawing
// above. Start (4, 0, 0) and end (1, 2, 3) give the minimum (1, 0, 0) and extents (3, 2, 3), so
// corner 2 is (4, 2, 0) and corner 5 is (4, 2, 3).
void PoAutoCubeAxis::computeParalVertices()
{
  const SbVec3f s = start.getValue();
  const SbVec3f e = end.getValue();
  double lo[3], d[3];
  for (int k = 0; k < 3; ++k) {
    lo[k] = s[k] < e[k] ? s[k] : e[k];
    // Subtracted in double, because the distance between two large floats of opposite sign can
    // exceed the float range.
    d[k] = std::fabs(double(s[k]) - double(e[k]));
  }
  m_corners[0] = SbVec3d(lo[0], lo[1], lo[2]);
  m_corners[1] = m_corners[0] + SbVec3d(0, d[1], 0);
  m_corners[2] = m_corners[1] + SbVec3d(d[0], 0, 0);
  m_corners[3] = m_corners[2] - SbVec3d(0, d[1], 0);
  m_corners[4] = m_corners[3] + SbVec3d(0, 0, d[2]);
  m_corners[5] = m_corners[4] + SbVec3d(0, d[1], 0);
  m_corners[6] = m_corners[5] - SbVec3d(d[0], 0, 0);
  m_corners[7] = m_corners[6] - SbVec3d(0, d[1], 0);
}

void PoAutoCubeAxis::classifyEdges(std::vector<int>& visible)
{
  // The corners pass the domain transform first, then the model matrix at the box.
  const PbDomain* domain = getDomain();
  SbMatrix model = domain ? domain->getMatrix() : SbMatrix::identity();
  model.multRight(modellingMatrix.getValue());
  const SbDPMatrix m(model), view(viewingMatrix.getValue()), projection(projectionMatrix.getValue());
  for (int f = 0; f < 6; ++f) {
    const Face& face = kFaces[f];
    SbVec3d n;
    computeFaceNormalNPC(m_corners[face.corners[0]], SbVec3d(face.normal[0], face.normal[1], face.normal[2]), m, view,
                         projection, n);
    // A normal that is zero or not finite becomes the zero vector. Such a face counts as neither
    // near nor far: it gets no grid lines or fill, and it cannot pass the facing test.
    const double len = n.length();
    m_projectedNormals[f] = len > 0.0 && std::isfinite(len) ? n / len : SbVec3d(0, 0, 0);
  }

  // A far face nearly straight on.
  auto facing = [&](int f) {
    const SbVec3d& n = m_projectedNormals[f];
    return std::fabs(n[0]) < n[2] && std::fabs(n[1]) < n[2] && n[2] > 0;
  };
  visible.clear();
  for (int i = 0; i < 12; ++i) {
    const Edge& edge = kEdges[i];
    EdgeLayout& layout = m_edges[i];
    const double zA = m_projectedNormals[edge.faceA][2];
    const double zB = m_projectedNormals[edge.faceB][2];
    const double p = zA * zB;
    bool shown = p < 0; // one near and one far face: on the outline
    // A box seen straight on has side faces with z = 0, so the product cannot tell the outline. If
    // face 2 projects to (0, 0, 1), its edges 0, 1, 4 and 7 show, while those of the opposite
    // face, with z = -1, stay hidden.
    if (p == 0)
      shown = facing(edge.faceA) || facing(edge.faceB);
    layout.visible = shown ? 1 : 0;
    // Only the visible flag is renewed for a hidden edge; the rest of its layout is from the last
    // time it showed.
    if (!shown)
      continue;
    visible.push_back(i);
    // Of the two faces meeting at the edge, the one turned more squarely to the screen carries the
    // texts. Equal values go to faceB.
    const int face = std::fabs(zA) > std::fabs(zB) ? edge.faceA : edge.faceB;
    layout.chosenFace = face;
    layout.chosenPlane = kFaces[face].plane;
    // Edge 0 on face 2 has selector 3 and normal z of 1: a projected z of 0.9 gives 0.9 and no
    // reversal, while -0.9, the face seen from its other side, gives reverse 1.
    const double s = m_projectedNormals[face][2] * signComponent(kFaces[face].normal, edge.sign[layout.chosenPlane]);
    layout.reverse = s < 0 ? 1 : 0;
    // The inward normal of the face at the minimum points along the increasing axis, for x face 3
    // with (1, 0, 0). Its projection therefore serves as the direction of the axis on screen.
    const SbVec3d& dir = m_projectedNormals[edge.directionFace];
    layout.titlePath = titlePathFor(dir[0], layout.reverse);
    layout.gradPath = gradPathFor(dir[0], dir[1], layout.reverse);
  }
}

// Gets the axis part of an edge in the class its type field asks for. The namespace qualifier
// below is needed, since the plain name would find this method instead.
PoCartesianAxis* PoAutoCubeAxis::takeAxis(int edge)
{
  const SoSFEnum* types[3] = {&xAxisType, &yAxisType, &zAxisType};
  // The rebuild warned of a type outside the enumeration; such an axis is linear.
  return AxisGroupSupport::takeAxis(*this, kEdges[edge].axisPart,
                                    tessaro::enumfields::valueOr(*types[kEdges[edge].direction], int(LINEAR)));
}

void PoAutoCubeAxis::buildAxis(int edge, PoCartesianAxis* axis, int firstGrad, int lastGrad)
{
  const Edge& e = kEdges[edge];
  const EdgeLayout& l = m_edges[edge];
  PbDomain* own = m_domain != m_embeddedDomain ? m_domain : nullptr;
  followGroup(*axis, *this, own, m_givenDomain);
  setIfDiffers(axis->tickFirstGrad, (unsigned short)firstGrad);
  setIfDiffers(axis->tickLastGrad, (unsigned short)lastGrad);
  setIfDiffers(axis->arrowVisibility, PoAxis::VISIBILITY_OFF);
  setIfDiffers(axis->reverseFlag, l.reverse ? PoAxis::AXIS_REVERSE : PoAxis::AXIS_NO_REVERSE);
  // The table holds -1 for a plane the edge does not lie in; GRAD_BELOW replaces it, so that -1 is
  // not written to the field.
  const int position = e.gradPosition[l.chosenPlane];
  setIfDiffers(axis->gradPosition, position >= 0 ? position : PoAxis::GRAD_BELOW);
  setIfDiffers(axis->gradPath, l.gradPath);
  setIfDiffers(axis->titlePosition, PoAxis::TITLE_MIDDLE);
  setIfDiffers(axis->titlePath, l.titlePath);
  setIfDiffers(axis->start, single(m_corners[e.start]));
  const SoSFString* titles[3] = {&xTitle, &yTitle, &zTitle};
  // Cut as the graduation texts are: a title from a file must not widen the box without bound.
  const char* full = titles[e.direction]->getValue().getString();
  const SbString title(
    std::string(full, tessaro::utf8text::fitLength(full, size_t(PiAxisGraduation::TEXT_SIZE - 1))).c_str());
  // Judged by the shortened title, the one actually written. An empty title switches the title
  // off.
  setIfDiffers(axis->titleVisibility, title.getLength() > 0 ? PoAxis::VISIBILITY_ON : PoAxis::VISIBILITY_OFF);
  setIfDiffers(axis->titleString, title);
  // The first letter is the direction of the axis, the second the other direction of the chosen
  // plane: a y axis is YX in the XY plane and YZ in the YZ plane.
  PoCartesianAxis::Type type;
  switch (e.direction) {
  case 0: type = l.chosenPlane == PLANE_XY ? PoCartesianAxis::XY : PoCartesianAxis::XZ; break;
  case 1: type = l.chosenPlane == PLANE_XY ? PoCartesianAxis::YX : PoCartesianAxis::YZ; break;
  default: type = l.chosenPlane == PLANE_XZ ? PoCartesianAxis::ZX : PoCartesianAxis::ZY; break;
  }
  setIfDiffers(axis->type, type);
  // The end is a single coordinate along the axis, while start is a full point. Edge 0 of a box
  // from (0, 0, 0) to (4, 2, 3) starts at (0, 0, 0) and ends at 4.
  setIfDiffers(axis->end, float(m_corners[e.end][e.direction]));
}

// Where two shown axes meet at a corner with texts in different planes, the one with the lower
// index gives up its graduation there: first or last goes from 1 to 2. With
// isIntersectingGradsVisible set, all entries stay 1. Both arrays must have twelve entries.
void PoAutoCubeAxis::eliminateIntersectingGrads(const std::vector<int>& visible, int* first, int* last)
{
  std::fill(first, first + 12, 1);
  std::fill(last, last + 12, 1);
  if (!isIntersectingGradsVisible.getValue()) {
    for (size_t i = 0; i < visible.size(); ++i)
      for (size_t j = i + 1; j < visible.size(); ++j) {
        const int ia = visible[i], ib = visible[j];
        const Edge &a = kEdges[ia], &b = kEdges[ib];
        if (a.direction == b.direction)
          continue;
        int common;
        if (a.start == b.start || a.start == b.end)
          common = a.start;
        else if (a.end == b.start || a.end == b.end)
          common = a.end;
        else
          continue;
        // Passing this test also makes the lookup below valid: faces in different planes are
        // neither the same nor opposite, so sharedEdge has a real entry for them.
        if (m_edges[ia].chosenPlane == m_edges[ib].chosenPlane)
          continue;
        // Edge 0 on face 2 and edge 8 on face 3 meet at corner 0. Their faces share edge 4, which
        // is neither of the two, so first[0] becomes 2. With edge 0 on face 4 the shared edge is 8
        // itself, and both keep their graduations.
        const int k = kFaces[m_edges[ia].chosenFace].sharedEdge[m_edges[ib].chosenFace];
        if (sharesCorners(kEdges[k], a) || sharesCorners(kEdges[k], b))
          continue;
        if (common == a.start)
          first[ia] = 2;
        else
          last[ia] = 2;
      }
  }
}

void PoAutoCubeAxis::drawGridLines(PoCartesianAxis** axes)
{
  const SbBool on[3] = {isGridLinesXVisible.getValue(), isGridLinesYVisible.getValue(), isGridLinesZVisible.getValue()};
  std::vector<float> mainGrads[3], subGrads[3];
  for (int d = 0; d < 3; ++d) {
    if (!on[d])
      continue;
    // One axis per direction supplies the graduation positions, the last shown one of its four. If
    // none shows, the first edge is built just to be read, while its switch stays off.
    int reference = -1;
    for (int i = 4 * d; i < 4 * d + 4; ++i)
      if (m_edges[i].visible)
        reference = i;
    if (reference < 0) {
      reference = 4 * d;
      axes[reference] = takeAxis(reference);
      buildAxis(reference, axes[reference]);
    }
    PoCartesianAxis* axis = axes[reference];
    if (!axis)
      continue;
    // Its graduations now; the axis rebuilds again in its own traversal, with the state.
    axis->rebuild();
    axis->touchKit();
    const float* coords = nullptr;
    int n = axis->getMainGradCoords(coords);
    // Copied at once, because coords is reused for the sub graduations and the graduation buffers
    // are shared between axes.
    mainGrads[d].assign(coords, coords + n);
    n = axis->getSubGradCoords(coords);
    subGrads[d].assign(coords, coords + n);
  }

  std::vector<SbVec3f> mainPoints, subPoints;
  auto addLines = [](std::vector<SbVec3f>& out, const std::vector<float>& grads, int axis, const SbVec3d& c0,
                     const SbVec3d& c2, int across) {
    // Each graduation gives one segment across the face. On face 2 of a box from (0, 0, 0) to (4,
    // 2, 3), an x graduation at 1 runs from (1, 0, 0) to (1, 2, 0).
    for (float g : grads) {
      SbVec3f a = single(c0), b = single(c0);
      a[axis] = b[axis] = g;
      b[across] = float(c2[across]);
      out.push_back(a);
      out.push_back(b);
    }
  };
  for (int f = 0; f < 6; ++f) {
    // Only far faces get lines, so the grid stays behind the data. drawBackgroundFaces uses the
    // same test, which keeps lines and fill on the same faces.
    if (!(m_projectedNormals[f][2] > 0))
      continue;
    const Face& face = kFaces[f];
    const SbVec3d& c0 = m_corners[face.corners[0]];
    const SbVec3d& c2 = m_corners[face.corners[2]];
    // The two directions of the face's plane, each drawn across the face to the other one.
    int first, second;
    switch (face.plane) {
    case PLANE_XY:
      first = 0;
      second = 1;
      break;
    case PLANE_XZ:
      first = 0;
      second = 2;
      break;
    default:
      first = 1;
      second = 2;
      break;
    }
    for (int d : {first, second}) {
      if (!on[d])
        continue;
      const int across = d == first ? second : first;
      addLines(mainPoints, mainGrads[d], d, c0, c2, across);
      addLines(subPoints, subGrads[d], d, c0, c2, across);
    }
  }
  auto lineGroup = [](const std::vector<SbVec3f>& points) -> SoGroup* {
    // Without a segment the result is null, and setting that below removes the part and any older
    // lines with it.
    if (points.size() < 2)
      return nullptr;
    auto* group = new SoGroup;
    addSegmentLines(group, points);
    return group;
  };
  setAnyPart("mainGradGrid", lineGroup(mainPoints));
  setAnyPart("subGradGrid", lineGroup(subPoints));
}

void PoAutoCubeAxis::drawBackgroundFaces()
{
  std::vector<SbVec3f> points;
  for (int f = 0; f < 6; ++f) {
    if (!(m_projectedNormals[f][2] > 0))
      continue;
    for (int c : kFaces[f].corners)
      points.push_back(single(m_corners[c]));
  }
  auto* group = new SoGroup;
  auto* hints = new SoShapeHints;
  hints->vertexOrdering = SoShapeHints::CLOCKWISE;
  hints->faceType = SoShapeHints::UNKNOWN_FACE_TYPE;
  // Hints and offset are added ahead of the face set, as they act only on shapes that follow them
  // in the group.
  group->addChild(hints);
  // The grid lines lie in the planes of these faces: pushing the faces back in depth keeps the
  // lines whole instead of z-fighting with the fill.
  auto* offset = new SoPolygonOffset;
  offset->factor = 1.0f;
  offset->units = 1.0f;
  offset->styles = SoPolygonOffset::FILLED;
  group->addChild(offset);
  // No far face: the group stays without shape rather than holding an empty face set.
  if (!points.empty()) {
    auto* faces = new SoFaceSet;
    // Each far face adds its four corners in drawing order, so three far faces make 12 points
    // split into three runs of 4.
    addEqualRuns(group, points, faces, faces->numVertices, 4);
  }
  setAnyPart("backgroundFace", group);
}
