/*
 * Gives nodes that show a single mesh cell their common rebuild. rebuildShape picks the cell
 * through chosenCell, makes the group, lets a draw callback fill it, and installs the group and
 * material as kit parts. The callback can use colorCell, addCellCoordinates and cleanShape, which
 * share member pointers that are set for the length of one rebuild.
 */
#include <Tessaro/meshnodes/PoCellShape.h>

#include "MeshBuilders.h"
#include "internal/NodeLabel.h"
#include "ValuesSetCheck.h"

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbMesh.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedShape.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <cmath>

PO_KIT_SOURCE(PoCellShape);

void PoCellShape::initClass()
{
  PO_KIT_INIT_CLASS(PoCellShape, PoMesh, "PoMesh");
}

PoCellShape::PoCellShape()
{
  PO_KIT_CONSTRUCTOR(PoCellShape);
  PO_ADD_FIELD(cellIndex, (-1));
  PO_KIT_INIT_INSTANCE();

  watchFields({&cellIndex});
}

PoCellShape::~PoCellShape() = default;

const char* PoCellShape::nameForMessages() const
{
  return tessaro::nodelabel::of(this);
}

PoCellShape::Shown PoCellShape::chosenCell(const char* method, const PbCell*& cell) const
{
  cell = nullptr;
  const PbMesh* mesh = m_resolvedMesh;
  const int index = cellIndex.getValue();
  // A negative index, like a missing or empty mesh, is a request for nothing and posts no message.
  if (!mesh || mesh->isEmpty() || index < 0)
    return SHOW_NOTHING;
  cell = mesh->getCell(index);
  if (cell)
    return SHOW_CELL;
  // With 8 cells, index 8 gets this message. A null cell at an index below the count is passed
  // over quietly, and both cases return SHOW_NO_CELL, for which rebuildShape installs an empty
  // group.
  if (index >= mesh->getNumCells())
    PoDebugError::post(method, "%s: cellIndex %d; the mesh has %d cells, so it must be smaller than %d",
                       nameForMessages(), index, mesh->getNumCells(), mesh->getNumCells());
  return SHOW_NO_CELL;
}

void PoCellShape::addCellCoordinates(const PbCell* cell)
{
  m_coordinate = new SoCoordinate3;
  const int numNodes = cell->getNumNodes();
  m_coordinate->point.setNum(numNodes);
  m_cellPoints.resize(size_t(numNodes));
  for (int i = 0; i < numNodes; ++i)
    m_cellPoints[size_t(i)] = cell->getNodeCoord(i);
  m_coordinate->point.setValues(0, numNodes, m_cellPoints.data());
  // m_cellPoints stays filled after this call, because cleanShape looks for the non-finite points
  // there.
  meshbuild::NonFinitePoints(m_cellPoints.data(), numNodes).clear(m_coordinate->point);
}

void PoCellShape::cleanShape(SoIndexedShape* shape, const char* method, const char* elements)
{
  meshbuild::NonFinitePoints points(m_cellPoints.data(), int(m_cellPoints.size()));
  meshbuild::leaveOutFaces(shape, points, nullptr);
  points.report(method, this, elements);
}

void PoCellShape::colorCell(const PbCell* cell)
{
  const int index = getValuesIndex();
  const PbMesh* mesh = m_resolvedMesh;
  const float* values = index >= 0 && mesh ? mesh->getValuesSet(index) : nullptr;
  if (!values || m_effectiveColoring == COLOR_INHERITED || !m_resolvedDataMapping)
    return;
  m_materialBinding = new SoMaterialBinding;
  m_group->addChild(m_materialBinding);
  if (mesh->getValuesBinding(index) == PbMesh::PER_NODE) {
    m_materialBinding->value.setValue(SoMaterialBinding::PER_VERTEX_INDEXED);
    std::vector<float> nodeValues;
    // Values are gathered in local node order because the shape's indices are local too: for mesh
    // nodes 40, 12 and 7 the colours get indices 0, 1 and 2, and the coordinate indices pick them
    // when the shape has no material indices.
    for (int i = 0; i < cell->getNumNodes(); ++i)
      nodeValues.push_back(values[cell->getNodeIndex(i)]);
    mapColor(int(nodeValues.size()), nodeValues.data());
  } else {
    m_materialBinding->value.setValue(SoMaterialBinding::OVERALL);
    const float value = values[cell->getIndex()];
    mapColor(1, &value);
  }
}

void PoCellShape::rebuildShape(const char* method, const char* groupPart,
                               const std::function<void(const PbCell*)>& draw)
{
  // Null means that the part is cleared below: if the callback makes no material, the one from an
  // earlier build leaves the appearance.
  m_material = nullptr;
  m_materialBinding = nullptr;
  m_coordinate = nullptr;
  m_group = nullptr;
  meshcheck::warnMissingColouringSet(method, *this, m_resolvedMesh);
  const PbCell* cell = nullptr;
  const Shown shown = chosenCell(method, cell);
  if (shown != SHOW_NOTHING) {
    m_group = new SoGroup;
    // Holds the group while it is filled and handed over. unrefNoDelete gives this reference up
    // afterwards without deleting the group.
    m_group->ref();
    if (cell)
      draw(cell);
  }
  setAnyPart("appearance.material", m_material);
  setAnyPart(groupPart, m_group);
  if (m_group) {
    deleteTransparencyParts(m_resolvedDataMapping, m_material, m_materialBinding, m_group);
    m_group->unrefNoDelete();
  }
  // These pointers hold no reference of their own, so they are reset before a later change of the
  // parts can leave them dangling.
  m_material = nullptr;
  m_materialBinding = nullptr;
  m_coordinate = nullptr;
  m_group = nullptr;
}
