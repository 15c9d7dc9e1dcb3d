#include <Tessaro/meshnodes/PoCellEdges.h>

#include <Tessaro/mesh/PbCell.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedLineSet.h>

PO_KIT_SOURCE(PoCellEdges);

void PoCellEdges::initClass()
{
  PO_KIT_INIT_CLASS(PoCellEdges, PoCellShape, "PoCellShape");
}

PoCellEdges::PoCellEdges()
{
  PO_KIT_CONSTRUCTOR(PoCellEdges);
  PO_ADD_PART(groupCellEdges, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
}

PoCellEdges::~PoCellEdges() = default;

void PoCellEdges::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&groupCellEdges});
}

PoBase::RebuildEnd PoCellEdges::buildParts()
{
  rebuildShape("PoCellEdges::rebuild", "groupCellEdges", [this](const PbCell* cell) { drawEdges(cell); });
  return REBUILT;
}

void PoCellEdges::drawEdges(const PbCell* cell)
{
  if (!m_group)
    return;
  colorCell(cell);
  addCellCoordinates(cell);
  SoIndexedLineSet* lineSet = new SoIndexedLineSet;
  const int numEdges = cell->getNumEdges();
  lineSet->coordIndex.setNum(3 * numEdges);
  int32_t* index = lineSet->coordIndex.startEditing();
  for (int e = 0; e < numEdges; ++e) {
    const int* ends = cell->getNodesLocalIndexOfEdge(e);
    *index++ = ends[0];
    *index++ = ends[1];
    *index++ = SO_END_LINE_INDEX;
  }
  lineSet->coordIndex.finishEditing();
  cleanShape(lineSet, "PoCellEdges::rebuild", "edges");
  m_group->addChild(m_coordinate);
  m_group->addChild(lineSet);
}
