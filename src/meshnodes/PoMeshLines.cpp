/*
 * Draws the cell or grid lines of a 2D mesh, coloured by node values when a usable set is
 * selected. buildParts settles the mesh and the colouring, creates m_group and passes itself to
 * the mesh; drawLines then fills that group, and buildParts installs the result as parts. The two
 * methods share m_group, m_materialBinding and m_effectiveColoring, so these must be settled
 * before the mesh is asked for its lines.
 */
#include <Tessaro/meshnodes/PoMeshLines.h>

#include "MeshBuilders.h"
#include "internal/NodeLabel.h"

#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/mesh/PbMesh2D.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

using namespace meshbuild;

PO_KIT_SOURCE(PoMeshLines);

constexpr int PoMeshLines::MAX_NODES;

void PoMeshLines::initClass()
{
  PO_KIT_INIT_CLASS(PoMeshLines, PoMesh2D, "PoMesh2D");
}

PoMeshLines::PoMeshLines()
{
  PO_KIT_CONSTRUCTOR(PoMeshLines);
  PO_ADD_PART(groupLines, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  // The lines lie in mesh coordinates: a new domain only replaces the domain transform.
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
}

PoMeshLines::~PoMeshLines() = default;

void PoMeshLines::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&groupLines});
}

PoBase::RebuildEnd PoMeshLines::buildParts()
{
  const PbMesh2D* mesh = m_resolvedMesh2D;
  if (mesh && mesh->getNumNodes() > MAX_NODES) {
    PoDebugError::post("PoMeshLines::rebuild",
                       "%s: the mesh has %d nodes; lines are drawn for at most %d (no line drawn)",
                       tessaro::nodelabel::of(this), mesh->getNumNodes(), MAX_NODES);
    // Dropping the local pointer sends an oversized mesh down the empty-mesh path, which also
    // removes the lines of the last rebuild. A mesh of exactly MAX_NODES nodes is still drawn.
    mesh = nullptr;
  }
  if (!mesh || mesh->isEmpty()) {
    // The material of the last lines stays: nothing draws with it.
    setAnyPart("groupLines", nullptr);
    m_effectiveColoring = COLOR_INHERITED;
    return REBUILT;
  }

  forgetRebuildNodes();
  m_group = new SoGroup;
  m_group->ref();
  // Only sets bound per node colour the lines.
  const int index = getValuesIndex();
  // drawLines reads one value per point, so a set with one value per cell would be read at the
  // wrong indices. Switching the colouring off here makes drawLines work with null values.
  if (index >= 0 && m_effectiveColoring != COLOR_INHERITED && mesh->getValuesBinding(index) == PbMesh::PER_CELL)
    m_effectiveColoring = COLOR_INHERITED;
  mesh->meshLines(this);

  setAnyPart("appearance.material", m_material);
  setAnyPart("groupLines", m_group);
  deleteTransparencyParts(m_resolvedDataMapping, m_material, m_materialBinding, m_group);
  m_group->unrefNoDelete();
  forgetRebuildNodes();
  return REBUILT;
}

void PoMeshLines::drawLines(const PbMesh2D* mesh, const FilledSurface& surface)
{
  // The reference pairs with an unref on both ways out. If nobody else holds the node, the early
  // return frees it; on the drawing path m_group keeps it alive.
  surface.coordinate->ref();
  // A band texture has nothing to address on lines: the group stays empty.
  if (m_effectiveColoring == COLOR_TEXTURE_CONTOURING) {
    surface.coordinate->unref();
    return;
  }
  const int index = getValuesIndex();
  const float* values = m_effectiveColoring != COLOR_INHERITED && index >= 0 ? mesh->getValuesSet(index) : nullptr;
  if (values) {
    m_materialBinding = new SoMaterialBinding;
    m_materialBinding->value.setValue(SoMaterialBinding::PER_VERTEX_INDEXED);
    m_group->addChild(m_materialBinding);
  }

  SoMFVec3f& point = surface.coordinate->point;
  NonFinitePoints points(point.getValues(0), point.getNum());
  // The segments are chosen from the coordinates as given, so this comes before points.clear,
  // which is handed the field itself.
  const std::vector<int32_t> lines = lineIndices(surface.cells, points);
  points.clear(point);
  points.report("PoMeshLines::rebuild", this, surface.cells.isGrid() ? "grid segments" : "cell outlines");

  m_coordinate = surface.coordinate;
  m_group->addChild(m_coordinate);
  SoIndexedLineSet* lineSet = new SoIndexedLineSet;
  lineSet->coordIndex.setValues(0, int(lines.size()), lines.data());
  m_group->addChild(lineSet);
  // The line set has no material indices of its own, so the per-vertex-indexed binding picks
  // colours through coordIndex. That needs one colour per point, in point order.
  if (values)
    mapColor(point.getNum(), values);
  surface.coordinate->unref();
}
