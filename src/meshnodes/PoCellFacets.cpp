/*
 * Draws the facets of one chosen mesh cell as an indexed face set. buildParts passes drawFacets to
 * the inherited rebuildShape, which picks the cell, makes the group and installs the result as kit
 * parts. The indices are local to the cell, so they address the points that addCellCoordinates
 * stores and not the nodes of the whole mesh.
 */
#include <Tessaro/meshnodes/PoCellFacets.h>

#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/mesh/PbCell.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoShapeHints.h>

#include <vector>

PO_KIT_SOURCE(PoCellFacets);

void PoCellFacets::initClass()
{
  PO_KIT_INIT_CLASS(PoCellFacets, PoCellShape, "PoCellShape");
}

PoCellFacets::PoCellFacets()
{
  PO_KIT_CONSTRUCTOR(PoCellFacets);
  PO_ADD_PART(groupCellFacets, SoGroup, "alternateRep", "");
  PO_KIT_INIT_INSTANCE();
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::PHONG);
}

PoCellFacets::~PoCellFacets() = default;

void PoCellFacets::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&groupCellFacets});
}

PoBase::RebuildEnd PoCellFacets::buildParts()
{
  rebuildShape("PoCellFacets::rebuild", "groupCellFacets", [this](const PbCell* cell) { drawFacets(cell); });
  return REBUILT;
}

void PoCellFacets::drawFacets(const PbCell* cell)
{
  if (!m_group)
    return;
  // Comes first because it may add a material binding to the group, and a binding acts only on
  // shapes that follow it.
  colorCell(cell);
  addCellCoordinates(cell);
  std::vector<int32_t> indices;
  PbArrayOfInt facet;
  for (int f = 0; f < cell->getNumFacets(); ++f) {
    facet.empty();
    cell->getNodesLocalIndexOfFacet(f, facet);
    const PbArrayOfInt& nodes = facet;
    // A facet of fewer than three nodes is no face.
    if (nodes.getNum() < 3)
      continue;
    // The nodes go in backwards, so a facet 0 1 2 3 is written as 3 2 1 0 and the end mark; the
    // counterclockwise hint below describes this reversed order.
    for (int k = nodes.getNum() - 1; k >= 0; --k)
      indices.push_back(nodes[k]);
    indices.push_back(SO_END_FACE_INDEX);
  }
  SoIndexedFaceSet* faceSet = new SoIndexedFaceSet;
  faceSet->coordIndex.setValues(0, int(indices.size()), indices.data());
  // Tests the points kept by addCellCoordinates, so it has to run after that call and once
  // coordIndex is filled.
  cleanShape(faceSet, "PoCellFacets::rebuild", "facets");
  SoShapeHints* hints = new SoShapeHints;
  hints->vertexOrdering.setValue(SoShapeHints::COUNTERCLOCKWISE);
  m_group->addChild(hints);
  m_group->addChild(m_coordinate);
  m_group->addChild(faceSet);
}
