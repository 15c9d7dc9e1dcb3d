#ifndef TESSARO_POCELLINDICES_H
#define TESSARO_POCELLINDICES_H

#include <Tessaro/meshnodes/PoCellShape.h>

#include <Inventor/fields/SoSFFloat.h>

/// Labels of one cell (PoCellShape): its index at its centre ("%d", red unless the application
/// replaces "cellIndexApp.material"), and at each node "n<local> = <mesh index>", placed `offset`
/// times the cell's mean extent away from the node, outwards along its edges. The labels are
/// SoText2 nodes in the font of the state or of the appearance kits.
///
/// With no cell of that index the node label group is empty and the cell label group null. A
/// non-finite `offset` is reported and leaves the node labels out.
///
/// Parts (all null by default; the groups are generated):
///
/// @verbatim
///   alternateRep
///   +-- nodesIndexSep        SoSeparator
///   |   +-- nodesIndexApp     SoAppearanceKit, for the application
///   |   +-- nodesIndexGroup   SoGroup: per node a separator with SoTranslation and SoText2
///   +-- cellIndexSep         SoSeparator
///       +-- cellIndexApp      SoAppearanceKit (material diffuseColor 1 0 0)
///       +-- cellIndexGroup    SoGroup: a separator with SoTranslation and SoText2
/// @endverbatim
class PoCellIndices : public PoCellShape {
  typedef PoCellShape inherited;
  PO_KIT_HEADER(PoCellIndices);
  PO_KIT_CATALOG_ENTRY_HEADER(nodesIndexSep);
  PO_KIT_CATALOG_ENTRY_HEADER(nodesIndexApp);
  PO_KIT_CATALOG_ENTRY_HEADER(nodesIndexGroup);
  PO_KIT_CATALOG_ENTRY_HEADER(cellIndexSep);
  PO_KIT_CATALOG_ENTRY_HEADER(cellIndexApp);
  PO_KIT_CATALOG_ENTRY_HEADER(cellIndexGroup);

public:
  /// Distance of the node labels from their nodes, as a fraction of the cell's size; default 0.2.
  SoSFFloat offset;

  static void initClass();
  PoCellIndices();

protected:
  RebuildEnd buildParts() override;
  ~PoCellIndices() override;

  void setDefaultOnNonWritingFields() override;

private:
  void drawCellIndex(const PbCell* cell, SoGroup* group);
  void drawNodesIndex(const PbCell* cell, SoGroup* group);
};

#endif
