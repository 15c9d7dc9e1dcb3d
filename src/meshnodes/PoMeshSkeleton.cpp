/*
 * Draws the outlines left where planes across the X, Y and Z axes cut the boundary of a 3D mesh.
 * buildParts chooses the colour values and the plane positions, refuses counts that would cost too
 * much, and passes both to the mesh. drawSkeleton then makes one group per axis holding one
 * subgroup per plane, with the points and segments that the cut function yields. The two methods
 * share m_numPlanes and m_materialBinding, which must be set before the mesh is called.
 */
#include <Tessaro/meshnodes/PoMeshSkeleton.h>

#include "BoundaryLines.h"
#include "internal/NodeLabel.h"

#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/mesh/PbMesh3D.h>
#include <Tessaro/mesh/PbMeshSkinData.h>
#include <Tessaro/mesh/PbParalCartesianGrid3D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>

#include <Inventor/SbPlane.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoSeparator.h>

#include <vector>

PO_KIT_SOURCE(PoMeshSkeleton);

namespace {

// Beyond this many planes per family the count is taken for a mistake: the lines of a family
// would merge on any screen, and each plane is a group of nodes of its own.
const int MAX_PLANES = 1000;

// Face cuts a rebuild may make on a mesh whose whole boundary each plane visits (the grids
// normal to the planes visit only what a plane crosses): about a second of work.
const long MAX_FACE_CUTS = 1L << 25;

// Indexed by axis, so the order must stay X, Y, Z to match the counts and positions.
const char* const c_groupParts[3] = {"skeletonXContourGroup", "skeletonYContourGroup", "skeletonZContourGroup"};

} // namespace

void PoMeshSkeleton::initClass()
{
  PO_KIT_INIT_CLASS(PoMeshSkeleton, PoMesh3D, "PoMesh3D");
}

PoMeshSkeleton::PoMeshSkeleton()
{
  PO_KIT_CONSTRUCTOR(PoMeshSkeleton);
  PO_ADD_FIELD(numXContour, (3));
  PO_ADD_FIELD(numYContour, (3));
  PO_ADD_FIELD(numZContour, (3));
  // The binding sits beside the three separators and ahead of them, so it applies to all three
  // families. Inside each separator the appearance comes before the lines, and the separator keeps
  // it from reaching the next family.
  PO_ADD_PART(skeletonMaterialBinding, SoMaterialBinding, "alternateRep", "skeletonXContourSep");
  PO_ADD_PART(skeletonXContourSep, SoSeparator, "alternateRep", "skeletonYContourSep");
  PO_ADD_PART(skeletonXContourApp, SoAppearanceKit, "skeletonXContourSep", "skeletonXContourGroup");
  PO_ADD_PART(skeletonXContourGroup, SoGroup, "skeletonXContourSep", "");
  PO_ADD_PART(skeletonYContourSep, SoSeparator, "alternateRep", "skeletonZContourSep");
  PO_ADD_PART(skeletonYContourApp, SoAppearanceKit, "skeletonYContourSep", "skeletonYContourGroup");
  PO_ADD_PART(skeletonYContourGroup, SoGroup, "skeletonYContourSep", "");
  PO_ADD_PART(skeletonZContourSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(skeletonZContourApp, SoAppearanceKit, "skeletonZContourSep", "skeletonZContourGroup");
  PO_ADD_PART(skeletonZContourGroup, SoGroup, "skeletonZContourSep", "");
  PO_KIT_INIT_INSTANCE();
  watchFields({&numXContour, &numYContour, &numZContour});
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::PHONG);
}

PoMeshSkeleton::~PoMeshSkeleton() = default;

void PoMeshSkeleton::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&skeletonMaterialBinding, &skeletonXContourSep, &skeletonXContourApp, &skeletonXContourGroup,
                   &skeletonYContourSep, &skeletonYContourApp, &skeletonYContourGroup, &skeletonZContourSep,
                   &skeletonZContourApp, &skeletonZContourGroup});
}

PoBase::RebuildEnd PoMeshSkeleton::buildParts()
{
  const PbMesh3D* mesh = m_resolvedMesh3D;
  if (!mesh || mesh->isEmpty()) {
    setAnyPart("skeletonMaterialBinding", nullptr);
    for (const char* part : c_groupParts)
      setAnyPart(part, nullptr);
    m_effectiveColoring = COLOR_INHERITED;
    return REBUILT;
  }
  const int index = getValuesIndex();
  const float* values = index >= 0 ? mesh->getValuesSet(index) : nullptr;
  // The cuts cross faces between nodes, so a colour at a cut point has to come from node values; a
  // set with any other binding is ignored.
  if (values && mesh->getValuesBinding(index) != PbMesh::PER_NODE)
    values = nullptr;
  const ColoringType coloring = values ? m_effectiveColoring : COLOR_INHERITED;
  m_material = nullptr;
  m_materialBinding = nullptr;
  if (coloring == COLOR_INHERITED) {
    // From here on values is non-null exactly when the lines are coloured, and that is the only
    // test drawSkeleton makes.
    values = nullptr;
    setAnyPart("skeletonMaterialBinding", nullptr);
  } else {
    // Every colouring, the band texture too, gives one mapped colour per point.
    m_materialBinding = new SoMaterialBinding;
    m_materialBinding->value.setValue(SoMaterialBinding::PER_VERTEX_INDEXED);
    setAnyPart("skeletonMaterialBinding", m_materialBinding);
  }

  // Planes at the middles of equal slices of the bounding box: i + 0.5 slices from the minimum.
  const SbBox3f box = mesh->getBoundingBox();
  const SoSFInt32* counts[3] = {&numXContour, &numYContour, &numZContour};
  // arrays points into these vectors, so they have to live until meshSkeleton returns.
  std::vector<float> positions[3];
  float* arrays[3] = {nullptr, nullptr, nullptr};
  for (int axis = 0; axis < 3; ++axis) {
    int n = counts[axis]->getValue();
    if (n > MAX_PLANES) {
      PoDebugError::post("PoMeshSkeleton::rebuild", "%s: %s is %d; must be at most %d (no plane drawn)",
                         tessaro::nodelabel::of(this),
                         axis == 0   ? "numXContour"
                         : axis == 1 ? "numYContour"
                                     : "numZContour",
                         n, MAX_PLANES);
      n = 0;
    }
    // A negative count is treated as 0. The family's array then stays null, which drawSkeleton
    // reads as no planes.
    m_numPlanes[axis] = n > 0 ? n : 0;
    if (m_numPlanes[axis] == 0)
      continue;
    // For a box from 0 to 12 and n = 3, step is 4 and the planes lie at 2, 6 and 10. No plane
    // falls on the box's own faces unless the box is flat along this axis.
    const float lo = box.getMin()[axis];
    const float step = (box.getMax()[axis] - lo) / float(n);
    positions[axis].resize(size_t(n));
    for (int i = 0; i < n; ++i)
      positions[axis][size_t(i)] = lo + (float(i) + 0.5f) * step;
    arrays[axis] = positions[axis].data();
  }
  const long planes = long(m_numPlanes[0]) + m_numPlanes[1] + m_numPlanes[2];
  if (planes > 0 && !dynamic_cast<const PbRegularCartesianGrid3D*>(mesh) &&
      !dynamic_cast<const PbParalCartesianGrid3D*>(mesh)) {
    mesh->updateSkin();
    const PbMeshSkinData& skin = mesh->getSkinData();
    const long faces = long(skin.getNumFace3p()) + skin.getNumFace4p();
    // Dividing instead of multiplying avoids overflow where long has 32 bits, and the faces > 0
    // test guards the division. With 4,000,000 faces the quotient is 8, so 8 planes pass and 9 are
    // refused.
    if (faces > 0 && planes > MAX_FACE_CUTS / faces) {
      PoDebugError::post("PoMeshSkeleton::rebuild",
                         "%s: %ld planes across a boundary of %ld faces; at most %ld plane-face cuts are made (no "
                         "plane drawn)",
                         tessaro::nodelabel::of(this), planes, faces, MAX_FACE_CUTS);
      // All three families are dropped together, counts and arrays alike, because the limit is on
      // their total. The call below still runs with no planes.
      for (int axis = 0; axis < 3; ++axis) {
        m_numPlanes[axis] = 0;
        arrays[axis] = nullptr;
      }
    }
  }
  mesh->meshSkeleton(this, values, arrays[0], arrays[1], arrays[2]);
  // These nodes now belong to the scene; clearing the members keeps the next rebuild from finding
  // stale pointers.
  m_material = nullptr;
  m_materialBinding = nullptr;
  return REBUILT;
}

// Fills one group per axis from the plane positions, where a null entry means the axis has no
// planes. For each plane, cut supplies the segments, and the points and their values are read from
// m_points, m_numPoints and m_pointValues, so each plane must be copied into nodes before the next
// cut.
void PoMeshSkeleton::drawSkeleton(const float* values, float* const* positions, const BoundaryCut& cut)
{
  for (int axis = 0; axis < 3; ++axis) {
    SoGroup* family = new SoGroup;
    family->ref();
    SbVec3f normal(0, 0, 0);
    normal[axis] = 1.0f;
    for (int p = 0; positions[axis] && p < m_numPlanes[axis]; ++p) {
      std::vector<int> segments;
      // With a unit normal along the axis, the plane's distance from the origin is simply the
      // coordinate: position 6 on Y gives the plane y = 6.
      cut(values, SbPlane(normal, positions[axis][p]), segments);
      boundary_lines::keepFinite(m_points, m_numPoints, segments, "PoMeshSkeleton::drawSkeleton", this);
      // Tested after the non-finite filter, since a plane that did cut the mesh may have no
      // segment left.
      if (m_numPoints == 0 || segments.empty())
        continue;
      SoGroup* planeGroup = new SoGroup;
      planeGroup->ref();
      // Reset for each plane, so that an uncoloured plane, or one for which mapColor makes no
      // material, does not take over the previous plane's node.
      m_material = nullptr;
      if (values) {
        mapColor(m_numPoints, m_pointValues);
        if (m_material)
          planeGroup->addChild(m_material);
      }
      SoCoordinate3* coordinate = new SoCoordinate3;
      coordinate->point.setValues(0, m_numPoints, m_points);
      planeGroup->addChild(coordinate);
      SoIndexedLineSet* lines = new SoIndexedLineSet;
      lines->coordIndex.setValues(0, int(segments.size()), segments.data());
      planeGroup->addChild(lines);
      family->addChild(planeGroup);
      deleteTransparencyParts(m_resolvedDataMapping, m_material, m_materialBinding, planeGroup);
      // The family holds the plane group by now, so a plain unref cannot delete it.
      planeGroup->unref();
    }
    // Installed even when it has no children, which is how the lines of an earlier rebuild
    // disappear once a count drops to 0.
    setAnyPart(c_groupParts[axis], family);
    family->unrefNoDelete();
  }
}
