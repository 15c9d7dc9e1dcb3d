/*
 * Labels one chosen cell with 2D text: its index at the centre and, beside its nodes, their local
 * and mesh indices. buildParts gets the cell from the inherited chosenCell, lets drawNodesIndex
 * and drawCellIndex fill two new groups, and installs them under separate separators, so that each
 * kind of label has its own appearance.
 */
#include <Tessaro/meshnodes/PoCellIndices.h>

#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/mesh/PbCell.h>

#include <Inventor/SbBox3f.h>
#include <Inventor/SbString.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTranslation.h>

#include <algorithm>
#include <cmath>

PO_KIT_SOURCE(PoCellIndices);

void PoCellIndices::initClass()
{
  PO_KIT_INIT_CLASS(PoCellIndices, PoCellShape, "PoCellShape");
}

PoCellIndices::PoCellIndices()
{
  PO_KIT_CONSTRUCTOR(PoCellIndices);
  PO_ADD_FIELD(offset, (0.2f));
  PO_ADD_PART(nodesIndexSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(nodesIndexApp, SoAppearanceKit, "nodesIndexSep", "");
  PO_ADD_PART(nodesIndexGroup, SoGroup, "nodesIndexSep", "");
  PO_ADD_PART(cellIndexSep, SoSeparator, "alternateRep", "");
  PO_ADD_PART(cellIndexApp, SoAppearanceKit, "cellIndexSep", "");
  PO_ADD_PART(cellIndexGroup, SoGroup, "cellIndexSep", "");
  PO_KIT_INIT_INSTANCE();

  watchFields({&offset});
  setDomainUsedForRebuild(FALSE);
  setLightModel(SoLightModel::BASE_COLOR);
  set("cellIndexApp.material", "diffuseColor 1 0 0");
}

PoCellIndices::~PoCellIndices() = default;

void PoCellIndices::setDefaultOnNonWritingFields()
{
  inherited::setDefaultOnNonWritingFields();
  setPartsDefault({&nodesIndexSep, &nodesIndexApp, &nodesIndexGroup, &cellIndexSep, &cellIndexApp, &cellIndexGroup});
}

PoBase::RebuildEnd PoCellIndices::buildParts()
{
  SoGroup* nodeLabels = nullptr;
  SoGroup* cellLabel = nullptr;
  const PbCell* cell = nullptr;
  const Shown shown = chosenCell("PoCellIndices::rebuild", cell);
  // An index that has no cell still gets a node group, left empty, while the cell group stays
  // null; with SHOW_NOTHING both parts are cleared.
  if (shown != SHOW_NOTHING)
    nodeLabels = new SoGroup;
  if (cell) {
    drawNodesIndex(cell, nodeLabels);
    cellLabel = new SoGroup;
    drawCellIndex(cell, cellLabel);
  }
  setAnyPart("appearance.material", nullptr);
  setAnyPart("nodesIndexGroup", nodeLabels);
  setAnyPart("cellIndexGroup", cellLabel);
  return REBUILT;
}

namespace {

// A separator holding a translation to `at` and a 2D text.
SoSeparator* label(const SbVec3f& at, const SbString& text)
{
  // The separator confines the translation, which would otherwise add up over the labels that
  // follow in the group.
  SoSeparator* separator = new SoSeparator;
  SoTranslation* translation = new SoTranslation;
  translation->translation.setValue(at);
  separator->addChild(translation);
  SoText2* text2 = new SoText2;
  text2->string.setValue(text);
  separator->addChild(text2);
  return separator;
}

bool isFinite(const SbVec3f& p)
{
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

} // namespace

void PoCellIndices::drawCellIndex(const PbCell* cell, SoGroup* group)
{
  const SbVec3f centre = cell->getCenter();
  if (!isFinite(centre))
    return;
  SbString text;
  text.sprintf("%d", cell->getIndex());
  group->addChild(label(centre, text));
}

void PoCellIndices::drawNodesIndex(const PbCell* cell, SoGroup* group)
{
  const float fraction = offset.getValue();
  if (!std::isfinite(fraction)) {
    PoDebugError::post("PoCellIndices::rebuild", "%s: offset %g must be finite; the node labels are left out",
                       nameForMessages(), fraction);
    return;
  }
  float dx = 0.0f, dy = 0.0f, dz = 0.0f;
  const SbBox3f box = cell->getBoundingBox();
  if (!box.isEmpty())
    box.getSize(dx, dy, dz);
  // The shift is a fraction of the mean of the shortest and longest box sides: sides 1, 2 and 3
  // with offset 0.2 give 0.2 * (1 + 3) * 0.5 = 0.4. An empty box leaves the sides at 0, and a
  // negative offset moves the labels the other way, into the cell.
  const float distance = fraction * (std::min({dx, dy, dz}) + std::max({dx, dy, dz})) * 0.5f;

  for (int i = 0; i < cell->getNumNodes(); ++i) {
    const SbVec3f p = cell->getNodeCoord(i);
    // Away from the cell: the sum of the unit vectors coming to the node along its edges.
    SbVec3f away(0.0f, 0.0f, 0.0f);
    for (int e = 0; e < cell->getNumEdges(); ++e) {
      const int* ends = cell->getNodesLocalIndexOfEdge(e);
      if (ends[0] != i && ends[1] != i)
        continue;
      // Points from the other end of the edge to node i. Unit length makes long and short edges
      // count alike; at a cube's corner the three vectors add up to the outward diagonal.
      SbVec3f along = p - cell->getNodeCoord(ends[0] == i ? ends[1] : ends[0]);
      along.normalize();
      away += along;
    }
    away.normalize();
    const SbVec3f at = p + distance * away;
    // A node or neighbour with a non-finite coordinate spoils the position, and then just this
    // label is left out.
    if (!isFinite(at))
      continue;
    SbString text;
    // Local index first, mesh index second: local node 2 that is node 57 of the mesh reads "n2 =
    // 57".
    text.sprintf("n%1d = %d", i, cell->getNodeIndex(i));
    group->addChild(label(at, text));
  }
}
