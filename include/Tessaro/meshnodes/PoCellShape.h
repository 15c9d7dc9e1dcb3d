#ifndef TESSARO_POCELLSHAPE_H
#define TESSARO_POCELLSHAPE_H

#include <Tessaro/meshnodes/PoMesh.h>

#include <functional>
#include <vector>

class PbCell;
class SoGroup;
class SoIndexedShape;

/// Base of the kits that show one cell of the current mesh, whatever its dimension, chosen by
/// `cellIndex`: PoCellEdges, PoCellFacets, PoCellIndices. It draws nothing itself.
///
/// A negative `cellIndex` shows nothing (the parts are null); an index the mesh has no cell for
/// is reported and shows an empty group. The kits read the cell object the mesh returns
/// (PbMesh::getCell) during the rebuild and never keep it.
class PoCellShape : public PoMesh {
  typedef PoMesh inherited;
  PO_KIT_HEADER(PoCellShape);

public:
  /// Index of the cell in the mesh; -1 (default), or any negative value, for none.
  SoSFInt32 cellIndex;

  static void initClass();
  PoCellShape();

protected:
  ~PoCellShape() override;

  /// What the rebuild shows, after preRebuild.
  enum Shown {
    /// No mesh, an empty mesh or a negative index: null parts.
    SHOW_NOTHING,
    /// The mesh has no cell of that index: empty groups.
    SHOW_NO_CELL,
    /// `cell` is set.
    SHOW_CELL
  };
  /// The cell chosen by `cellIndex` in the resolved mesh; an index past the last cell is
  /// reported from `method`.
  Shown chosenCell(const char* method, const PbCell*& cell) const;
  /// The name of the kit for messages: its own name, else its type.
  const char* nameForMessages() const;

  /// The cell's points, one per node in local order, as the current coordinates; a non-finite
  /// one is moved to the origin and the shapes touching it are left out by cleanShape.
  void addCellCoordinates(const PbCell* cell);
  /// Leaves out of `shape` (indexed on the cell's points) the parts touching a non-finite point,
  /// with one warning from `method`.
  void cleanShape(SoIndexedShape* shape, const char* method, const char* elements);
  /// The colour of the cell through the data mapping, when `valuesIndex` names a set of the mesh
  /// and the effective colouring is not COLOR_INHERITED: a binding (per vertex for a node set,
  /// overall for a cell set) added to the current group and the current material.
  void colorCell(const PbCell* cell);
  /// The rebuild shared by the edges and the facets: `draw` fills the current group.
  void rebuildShape(const char* method, const char* groupPart, const std::function<void(const PbCell*)>& draw);

private:
  /// The cell's points as the cell gives them, kept between addCellCoordinates and cleanShape.
  std::vector<SbVec3f> m_cellPoints;
};

#endif
