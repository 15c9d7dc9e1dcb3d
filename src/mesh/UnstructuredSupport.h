#ifndef TESSARO_UNSTRUCTUREDSUPPORT_H
#define TESSARO_UNSTRUCTUREDSUPPORT_H
// Storage, validation and owner lists shared by the unstructured 2D and 3D meshes.

#include "CellBoxExtremes.h"
#include "MeshScratch.h"

#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/mesh/PiMeshArray.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

class PbMesh;

namespace tessaro_unstructured {

/// Checks the counts and cells handed to a mesh before it takes them. Each cell has the node
/// count `elemType[i]`, or `fixedSize` for every cell when `elemType` is null; `isSupported`
/// says which node counts the mesh accepts. Every node index must name one of the `numNodes`
/// nodes. Reports the first fault through PoDebugError under `method` and returns false;
/// otherwise stores in `indexSize` the number of index entries the cells use.
bool checkGeometry(const char* method, int numNodes, int numCoords, const float* const* coords, int numCells,
                   const int* elemIndex, const int* elemType, int fixedSize, bool (*isSupported)(int),
                   const char* supportedText, int& indexSize);

/// Reports through PoDebugError that the mesh could not allocate its arrays.
void reportNoMemory(const char* method, long long entries);

/// Room for a new content of a table the mesh always owns. `prepare` allocates a larger buffer
/// when the current one is too small, before the mesh changes anything; `install` then puts it in
/// place. A buffer that was never installed is freed.
template <typename T>
class Growth {
public:
  Growth() = default;
  Growth(const Growth&) = delete;
  Growth& operator=(const Growth&) = delete;
  ~Growth() { delete[] m_fresh; }

  /// False when the allocation failed. `grownCapacity` is clamped to the int range.
  bool prepare(int capacity, long long count, long long grownCapacity)
  {
    if (count <= capacity)
      return true;
    if (grownCapacity < count)
      grownCapacity = count;
    if (grownCapacity > INT_MAX)
      grownCapacity = INT_MAX;
    m_fresh = new (std::nothrow) T[size_t(grownCapacity)];
    m_capacity = int(grownCapacity);
    return m_fresh != nullptr;
  }

  /// Installs the grown buffer, if any, without copying anything into it.
  void install(T*& owned, int& capacity)
  {
    if (!m_fresh)
      return;
    delete[] owned;
    owned = m_fresh;
    capacity = m_capacity;
    m_fresh = nullptr;
  }

private:
  T* m_fresh = nullptr;
  int m_capacity = 0;
};

/// A new buffer holding the first `count` entries of `source`, of `capacity` entries (at least
/// `count`); null when there is nothing to hold.
template <typename T>
T* duplicate(const T* source, int count, int capacity)
{
  if (capacity < count)
    capacity = count;
  if (!source || capacity <= 0)
    return nullptr;
  T* copy = new T[size_t(capacity)];
  if (count > 0)
    std::memcpy(copy, source, sizeof(T) * size_t(count));
  return copy;
}

/// `array` becomes a copy of the first `count` entries of `source` with room for `capacity`
/// entries (at least `count`); empty when there is nothing to hold.
template <typename T>
void duplicate(PiMeshArray<T>& array, const T* source, int count, int capacity)
{
  if (capacity < count)
    capacity = count;
  if (!source || capacity <= 0) {
    array.reset();
    return;
  }
  array.fill(std::vector<T>(size_t(capacity)), source, size_t(count));
}

/// The room a growing array of `count` entries makes: twice that, within the int range.
inline size_t doubled(int count)
{
  return size_t(std::min(2LL * count, (long long)INT_MAX));
}

/// Owner lists: for each node, the cells that use it in increasing cell order (a cell listing a
/// node twice is listed twice), kept as one flat list `cells` with the start of each node's list
/// in `start` (numNodes + 1 entries; empty while the lists are not built).
/// `elemType` null: every cell has `fixedSize` nodes.
void buildOwnerLists(std::vector<int>& start, std::vector<int>& cells, int numNodes, int numCells, const int* elemIndex,
                     const int* elemType, int fixedSize);

/// Empties `cells` and appends the owners of `node`; none for a node out of range.
void getOwners(const std::vector<int>& start, const std::vector<int>& owners, int node, PbArrayOfInt& cells);

/// The owner query of the meshes whose cells all have `cellSize` nodes: of the first node's
/// owners (`count` cells from `owners`, in that order) the cells whose nodes (`rowOf(cell)`)
/// include every other given node. `cells` may be `nodes`.
template <class RowOf>
void ownersOfAllNodes(const int* owners, int count, int cellSize, RowOf rowOf, const PbArrayOfInt& nodes,
                      PbArrayOfInt& cells)
{
  PbArrayOfInt& kept = meshScratch(MeshScratch::KEPT_OWNERS);
  kept.empty();
  for (int i = 0; i < count; ++i) {
    const int* cellNodes = rowOf(owners[i]);
    bool hasAll = true;
    for (int k = 1; k < nodes.getNum() && hasAll; ++k) {
      hasAll = false;
      for (int j = 0; j < cellSize && !hasAll; ++j)
        hasAll = cellNodes[j] == nodes[k];
    }
    if (hasAll)
      kept.add(owners[i]);
  }
  // Only now: `cells` may be the array of the given nodes.
  cells.empty();
  cells += kept;
}

/// The smallest and biggest boxes of the cells' nodes, the cells read from `elemIndex` in turn,
/// of `cellSize` nodes each, or of `elemType[i]` nodes when `cellSize` is 0.
CellBoxExtremes indexedCellBoxes(const PbMesh& mesh, int numCells, const int* elemIndex, const int* elemType,
                                 int cellSize);

} // namespace tessaro_unstructured

#endif
