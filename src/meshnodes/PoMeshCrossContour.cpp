/*
 * Draws the lines along which a plane cuts a 3D mesh, coloured by node values where the mesh has
 * them. buildParts opens a group and resets the build state, then passes this object to the mesh.
 * drawCrossContour runs the cut it is given and adds the line nodes to that group, so it needs the
 * group to be open.
 */
#include <Tessaro/meshnodes/PoMeshCrossContour.h>

#include "BoundaryLines.h"

#include <Tessaro/mesh/PbMesh3D.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

PO_KIT_SOURCE(PoMeshCrossContour);

void PoMeshCrossContour::initClass()
{
  PO_KIT_INIT_CLASS(PoMeshCrossContour, PoMesh3D, "PoMesh3D");
}

PoMeshCrossContour::PoMeshCrossContour()
{
  PO_KIT_CONSTRUCTOR(PoMeshCrossContour);
  PO_ADD_FIELD(plane, (SbPlane(SbVec3f(0.0f, 0.0f, 1.0f), 0.0f)));
  PO_ADD_PART(groupCrossContour, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  watchFields({&plane});
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::PHONG);
}

PoMeshCrossContour::~PoMeshCrossContour() = default;

void PoMeshCrossContour::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&groupCrossContour});
}

PoBase::RebuildEnd PoMeshCrossContour::buildParts()
{
  const PbMesh3D* mesh = m_resolvedMesh3D;
  // Without a mesh both parts are emptied, so no contour of an earlier mesh stays on show.
  if (!mesh || mesh->isEmpty()) {
    setAnyPart("appearance.material", nullptr);
    setAnyPart("groupCrossContour", nullptr);
    m_effectiveColoring = COLOR_INHERITED;
    return REBUILT;
  }
  m_group = new SoGroup;
  m_group->ref();
  m_material = nullptr;
  m_materialBinding = nullptr;
  m_numPoints = 0;
  m_numValues = 0;
  mesh->meshCrossContour(this);
  setAnyPart("appearance.material", m_material);
  setAnyPart("groupCrossContour", m_group);
  deleteTransparencyParts(m_resolvedDataMapping, m_material, m_materialBinding, m_group);
  // Gives back the build's own reference without deleting the group, even if the count falls to
  // zero.
  m_group->unrefNoDelete();
  m_group = nullptr;
  m_material = nullptr;
  m_materialBinding = nullptr;
  return REBUILT;
}

void PoMeshCrossContour::drawCrossContour(const PbMesh3D* mesh, const BoundaryCut& cut)
{
  const int index = getValuesIndex();
  // Only values bound per node can colour the line ends; with any other binding the lines keep the
  // inherited colour.
  const float* values =
    index >= 0 && mesh->getValuesBinding(index) == PbMesh::PER_NODE ? mesh->getValuesSet(index) : nullptr;
  const ColoringType coloring = values ? m_effectiveColoring : COLOR_INHERITED;
  // A band texture has no line form.
  if (coloring == COLOR_TEXTURE_CONTOURING)
    return;
  const int colored = coloring != COLOR_INHERITED;
  std::vector<int> segments;
  cut(colored ? values : nullptr, plane.getValue(), segments);
  boundary_lines::keepFinite(m_points, m_numPoints, segments, "PoMeshCrossContour::drawCrossContour", this);
  // Tested before any node is added, so a plane that misses the mesh leaves the group empty.
  if (m_numPoints == 0 || segments.empty())
    return;
  if (colored) {
    m_materialBinding = new SoMaterialBinding;
    // With no material indices set, the line set takes colours through coordIndex: a segment 4, 7,
    // -1 uses colours 4 and 7.
    m_materialBinding->value.setValue(SoMaterialBinding::PER_VERTEX_INDEXED);
    m_group->addChild(m_materialBinding);
    mapColor(m_numPoints, m_pointValues);
  }
  SoCoordinate3* coordinate = new SoCoordinate3;
  coordinate->point.setValues(0, m_numPoints, m_points);
  m_group->addChild(coordinate);
  SoIndexedLineSet* lines = new SoIndexedLineSet;
  lines->coordIndex.setValues(0, int(segments.size()), segments.data());
  m_group->addChild(lines);
}
