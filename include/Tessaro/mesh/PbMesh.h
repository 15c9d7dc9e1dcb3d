#ifndef TESSARO_PBMESH_H
#define TESSARO_PBMESH_H

#include <Tessaro/attributes/PbBase.h>
#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/mesh/PiMeshArray.h>

#include <Inventor/SbBox3f.h>
#include <Inventor/SbString.h>
#include <Inventor/SbVec3f.h>

#include <cstdio>
#include <vector>

class PbCell;

/// Abstract base of every mesh: node and cell counts, bounding box, the named data sets, and the
/// interface through which representations, iterators and fields reach any mesh.
///
/// A mesh carries three independent lists of data sets, each kept sorted by the set index the
/// application chooses: scalar values (one per node or one per cell), strings (one per node) and
/// vectors (one per node). Every change of a list notifies the connected kits (VALUES_SET_CHANGED,
/// STRINGS_SET_CHANGED, VECS_SET_CHANGED); the concrete classes notify MESH_GEOMETRY_CHANGED after
/// a new geometry.
///
/// Copy mode (`isDataDuplicate` TRUE) copies every array handed to the mesh into storage the mesh
/// owns. Pointer mode keeps the caller's pointers: the caller keeps them alive and sized for the
/// node and cell counts for the mesh's lifetime, since every reader trusts those counts.
///
/// Cells are handed out through one reusable cell object per cell type: the pointer returned by
/// `getCell` or `findContainingCell` describes that cell until the next such call on the same mesh.
/// A mesh is therefore used by one thread at a time; the scratch lists of point location and of
/// the owner and adjacency queries are per thread (see PoTessaro.h).
class PbMesh : public PbBase {
public:
  enum DataBinding { PER_CELL = 0, PER_NODE = 1 };

  virtual ~PbMesh();

  virtual SbVec3f getNodeCoord(int nodeIndex) const = 0;

  /// Adds, or replaces, the values set `index`, bound per node.
  virtual void addValuesSet(int index, const float* values, const SbString& name);
  /// Adds or replaces the strings set `index` (one string per node).
  virtual void addStringsSet(int index, const SbString* strings, const SbString& name);
  /// Adds or replaces the vectors set `index` (one vector per node).
  virtual void addVecsSet(int index, const SbVec3f* vectors, const SbString& name);

  /// Name of the set `index`, or null when there is none.
  virtual const SbString* getValuesSetName(int index) const;
  virtual const SbString* getStringsSetName(int index) const;
  virtual const SbString* getVecsSetName(int index) const;

  /// Array of the set `index`, or null when there is none.
  virtual const float* getValuesSet(int index) const;
  virtual const SbString* getStringsSet(int index) const;
  virtual const SbVec3f* getVecsSet(int index) const;

  /// 1 when the set was there and is removed (and notified), 0 otherwise.
  virtual int removeValuesSet(int index);
  virtual int removeStringsSet(int index);
  virtual int removeVecsSet(int index);

  /// Remove the whole list; notify even when it was empty.
  virtual void removeAllValuesSet();
  virtual void removeAllStringsSet();
  virtual void removeAllVecsSet();

  virtual int getNumValuesSet() const;
  virtual int getNumStringsSet() const;
  virtual int getNumVecsSet() const;

  /// 1 with the smallest value (or vector length) in `min`; 0, `min` untouched, when the set is
  /// absent or holds no value.
  virtual int getMinValuesSet(int index, float& min) const;
  virtual int getMinVecsSet(int index, float& min) const;
  virtual int getMaxValuesSet(int index, float& max) const;
  virtual int getMaxVecsSet(int index, float& max) const;

  /// The cells that contain the node.
  virtual void getNodeOwnerCellsInd(int nodeIndex, PbArrayOfInt& cells) const = 0;
  /// The cells that contain all the given nodes, in the order of the first node's owners.
  virtual void getNodesOwnerCellsInd(const PbArrayOfInt& nodes, PbArrayOfInt& cells) const;
  /// The cells sharing at least one node with the cell.
  virtual void getAdjacentCellsIndByNode(int cellIndex, PbArrayOfInt& cells) const;
  /// The cells sharing a facet with the cell.
  virtual void getAdjacentCellsIndByFacet(int cellIndex, PbArrayOfInt& cells) const;

  /// The mesh's reusable cell object set to cell `cellIndex`, or null.
  virtual const PbCell* getCell(int cellIndex) const = 0;

  /// Box of the cell with the smallest (biggest) box volume, its index in `cellIndex`; the first
  /// such cell wins ties. A mesh without cells gives an empty box and index -1.
  virtual SbBox3f getSmallestCellBox(int& cellIndex) const;
  virtual SbBox3f getBiggestCellBox(int& cellIndex) const;

  virtual float getVolume() const = 0;
  virtual float getArea() const = 0;

  /// The cell holding `point` (local coordinates in `pcoord`), or null. `tolerance` widens the
  /// local bounds to [-tolerance, 1 + tolerance].
  virtual const PbCell* findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord) const;
  /// The same, trying first the neighbours of `adjacentCell` (across facets, then through nodes),
  /// then the rest of the mesh. The hint is taken as a cell known not to hold the point: it is
  /// never returned by the meshes that search through their cell lists.
  virtual const PbCell* findContainingCell(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                           const PbCell* adjacentCell) const;

  virtual float getLongestEdgeLength() const;

  virtual void print(FILE* stream) const;

  /// TRUE when the mesh has no node.
  virtual int isEmpty() const;

  /// Adds or replaces the values set `index` with the given binding.
  void addValuesSet(int index, const float* values, DataBinding binding, const SbString& name);
  /// Binding of the values set `index`; PER_NODE when there is none.
  DataBinding getValuesBinding(int index) const;

  /// The indices of the sets of each list, in list order (increasing).
  void getValuesSetIndices(PbArrayOfInt& indices) const;
  void getStringsSetIndices(PbArrayOfInt& indices) const;
  void getVecsSetIndices(PbArrayOfInt& indices) const;

  int getNumNodes() const { return numMeshNodes; }
  int getNumCells() const { return m_numMeshCells; }
  /// The stored box of the nodes (not recomputed).
  SbBox3f getBoundingBox() const { return m_boundingBox; }

protected:
  explicit PbMesh(int isDataDuplicate);
  PbMesh(const PbMesh& other);
  PbMesh& operator=(const PbMesh& other);

  virtual void updateBoundingBox() = 0;
  /// Fills the cell-box cache from every cell's box.
  virtual void updateCellBoundingBox() const;
  /// The search proper, skipping the cells listed in `excludedCells` where the class honours it.
  virtual const PbCell* findContainingCellProtected(const SbVec3f& point, float tolerance, SbVec3f& pcoord,
                                                    PbArrayOfInt& excludedCells) const = 0;
  /// During a search from a hint cell, its index: of `excludedCells`, the one cell known not to
  /// hold the point (the others were only tried first). -1 otherwise.
  int getSearchHint() const { return m_hintCell; }

  /// Finds or creates the vectors set `index` and returns the address of its array pointer. The
  /// mesh allocates (and owns) an array of `numMeshNodes` vectors in copy mode or when
  /// `forceOwned`; otherwise the caller stores its own pointer there.
  SbVec3f** getNewVecsSet(int index, int forceOwned, const SbString& name);

  /// Called by a concrete geometry setter before it takes a new geometry of `numNodes` nodes and
  /// `numCells` cells: a new node count removes every set, a new cell count the per-cell values
  /// sets, each removal notified. Sets sized for the old counts would be read past their end.
  void removeStaleSets(int numNodes, int numCells);

  int isDataDuplicate;
  int numMeshNodes;
  int m_numMeshCells;

  mutable int m_isLongestEdgeValid;
  mutable float m_longestEdge;

  SbBox3f m_boundingBox;

  mutable int m_isCellBoxValid;
  mutable SbBox3f m_smallestCellBox;
  mutable SbBox3f m_biggestCellBox;
  mutable int m_smallestCellIndex;
  mutable int m_biggestCellIndex;

private:
  struct ValuesSet {
    int index = 0;
    PiMeshArray<float> values;
    int numValues = 0; // the count of entries by the binding
    SbString name;
    DataBinding binding = PER_NODE;
    ValuesSet* next = nullptr;
  };
  struct VecsSet {
    int index = 0;
    std::vector<SbVec3f> owned; // the array the mesh allocated, or empty
    SbVec3f* vectors = nullptr; // the array in effect (getNewVecsSet hands out its address)
    int numVectors = 0;
    SbString name;
    VecsSet* next = nullptr;
  };
  struct StringsSet {
    int index = 0;
    PiMeshArray<SbString> strings;
    int numStrings = 0;
    SbString name;
    StringsSet* next = nullptr;
  };

  void copy(const PbMesh& other);
  int numValuesFor(DataBinding binding) const;
  void freeAllSets();
  const ValuesSet* findValuesSet(int index) const;
  const StringsSet* findStringsSet(int index) const;
  const VecsSet* findVecsSet(int index) const;

  ValuesSet* m_valuesSets;
  int numMeshValuesSet;
  VecsSet* m_vecsSets;
  int numMeshVecsSet;
  StringsSet* m_stringsSets;
  int numMeshStringsSet;

  mutable PbArrayOfInt m_excludedCells;
  mutable int m_hintCell = -1; ///< see getSearchHint
};

#endif
