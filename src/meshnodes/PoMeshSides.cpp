#include <Tessaro/meshnodes/PoMeshSides.h>

#include "MeshBuilders.h"
#include "internal/NodeLabel.h"

#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/mesh/PbMesh2D.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoShapeHints.h>

#include <cmath>
#include <vector>

using namespace meshbuild;

PO_KIT_SOURCE(PoMeshSides);

void PoMeshSides::initClass()
{
  PO_KIT_INIT_CLASS(PoMeshSides, PoMesh2D, "PoMesh2D");
}

PoMeshSides::PoMeshSides()
{
  PO_KIT_CONSTRUCTOR(PoMeshSides);
  PO_ADD_FIELD(thresholdType, (THRESHOLD_ZMIN));
  PO_ADD_FIELD(thresholdValue, (0.0f));
  PO_DEFINE_ENUM_VALUE(ThresholdType, THRESHOLD_ZMIN);
  PO_DEFINE_ENUM_VALUE(ThresholdType, THRESHOLD_ZMAX);
  PO_DEFINE_ENUM_VALUE(ThresholdType, THRESHOLD_VALUE);
  PO_SET_ENUM_TYPE(thresholdType, ThresholdType);
  PO_ADD_PART(groupSides, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();

  watchFields({&thresholdType, &thresholdValue});
  // The walls lie in mesh coordinates: a new domain only replaces the domain transform.
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::PHONG);
}

PoMeshSides::~PoMeshSides() = default;

void PoMeshSides::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&groupSides});
}

PoBase::RebuildEnd PoMeshSides::buildParts()
{
  // The walls are never coloured here: the material comes from the state.
  setAnyPart("appearance.material", nullptr);
  m_effectiveColoring = COLOR_INHERITED;
  const PbMesh2D* mesh = m_resolvedMesh2D;
  if (!mesh || mesh->isEmpty()) {
    setAnyPart("groupSides", nullptr);
    return REBUILT;
  }
  const float height = thresholdHeight(mesh);
  if (!std::isfinite(height)) {
    PoDebugError::post("PoMeshSides::rebuild", "%s: the threshold height is %g; it must be finite (no walls drawn)",
                       tessaro::nodelabel::of(this), height);
    setAnyPart("groupSides", nullptr);
    return REBUILT;
  }
  setAnyPart("groupSides", buildWalls(mesh, height));
  return REBUILT;
}

float PoMeshSides::thresholdHeight(const PbMesh2D* mesh) const
{
  const int index = zValuesIndex.getValue();
  float height = thresholdValue.getValue();
  if (index < 0)
    return height;
  float extreme = 0.0f;
  switch (thresholdType.getValue()) {
  case THRESHOLD_ZMIN:
    if (mesh->getMinValuesSet(index, extreme))
      height = extreme;
    break;
  case THRESHOLD_ZMAX:
    if (mesh->getMaxValuesSet(index, extreme))
      height = extreme;
    break;
  default: break;
  }
  return height;
}

namespace {

// The normal of wall face k (upper points U, lower L) on the side from which it turns clockwise
// in the quad mesh (rows U then L): the same rule as the filled grids, whose flat normal is
// (0, 0, -1).
SbVec3f faceNormal(const SbVec3f* upper, const SbVec3f* lower, int k)
{
  SbVec3f normal = -(lower[k + 1] - upper[k]).cross(upper[k + 1] - lower[k]);
  normal.normalize();
  return normal;
}

} // namespace

SoGroup* PoMeshSides::buildWalls(const PbMesh2D* mesh, float height)
{
  SoMFVec3f nodes;
  mesh->getNodesCoord(getNodesZ(mesh), nodes);
  NonFinitePoints points(nodes.getValues(0), nodes.getNum());
  PbArrayOfInt limitSizes;
  const LimitRuns runs = limitRuns(*mesh, nodes, points, limitSizes);
  points.report("PoMeshSides::rebuild", this, "boundary segments");

  // The grids' own side normals, one per boundary segment, limit after limit; the caller frees
  // the mesh's array.
  const PbArrayOfInt& sizes = limitSizes;
  std::vector<SbVec3f> sideNormals;
  std::vector<int> limitStarts;
  if (mesh->hasSidesNormals()) {
    SbVec3f* normals = nullptr;
    mesh->getSidesNormals(normals, limitSizes);
    int total = 0;
    for (int l = 0; l < sizes.getNum(); ++l) {
      limitStarts.push_back(total);
      total += sizes[l];
    }
    if (normals)
      sideNormals.assign(normals, normals + total);
    delete[] normals;
  }

  SoGroup* group = new SoGroup;
  SoShapeHints* hints = new SoShapeHints;
  hints->vertexOrdering.setValue(SoShapeHints::CLOCKWISE);
  hints->creaseAngle.setValue(0.8f);
  group->addChild(hints);
  SoNormalBinding* binding = new SoNormalBinding;
  binding->value.setValue(SoNormalBinding::PER_FACE);
  group->addChild(binding);

  const SbVec3f* runPoints = runs.points.data();
  for (size_t r = 0; r < runs.sizes.size(); runPoints += runs.sizes[r], ++r) {
    const int count = runs.sizes[r];
    SoCoordinate3* coordinate = new SoCoordinate3;
    coordinate->point.setNum(2 * count);
    SbVec3f* wall = coordinate->point.startEditing();
    for (int k = 0; k < count; ++k) {
      wall[k] = runPoints[k];
      wall[count + k].setValue(runPoints[k][0], runPoints[k][1], height);
    }

    // One normal a face, and a spare copy of the last: Coin's quad mesh reads one normal past its
    // faces when they are bound per face (its primitives for picks and callbacks), which crashed
    // where the array ended a page.
    SoNormal* normal = new SoNormal;
    normal->vector.setNum(count);
    SbVec3f* faces = normal->vector.startEditing();
    const int limit = runs.limits[r];
    for (int k = 0; k + 1 < count; ++k) {
      SbVec3f n = faceNormal(wall, wall + count, k);
      if (!sideNormals.empty()) {
        const int segment = (runs.firstSegments[r] + k) % sizes[limit];
        const SbVec3f side = sideNormals[size_t(limitStarts[size_t(limit)] + segment)];
        // The grid's normal, turned to the lit side of the face (kept as it is on a wall of no
        // height).
        n = n.dot(side) < 0.0f ? -side : side;
      } else if (n.length() == 0.0f) {
        n.setValue(0.0f, 0.0f, -1.0f);
      }
      faces[k] = n;
    }
    faces[count - 1] = faces[count - 2];
    normal->vector.finishEditing();
    coordinate->point.finishEditing();

    SoQuadMesh* quadMesh = new SoQuadMesh;
    quadMesh->verticesPerColumn.setValue(2);
    quadMesh->verticesPerRow.setValue(count);
    group->addChild(normal);
    group->addChild(coordinate);
    group->addChild(quadMesh);
  }
  return group;
}
