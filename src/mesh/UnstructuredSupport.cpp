/*
 * Validates unstructured mesh input, builds and reads the node-to-cell lists, and finds the
 * extreme cell boxes. Cells lie one after another in a flat index array, so each walk advances by
 * the size of the current cell. buildOwnerLists and indexedCellBoxes do not check indices
 * themselves; they rely on input that meets the conditions checkGeometry tests.
 */
#include "UnstructuredSupport.h"

#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/mesh/PbMesh.h>

namespace tessaro_unstructured {

bool checkGeometry(const char* method, int numNodes, int numCoords, const float* const* coords, int numCells,
                   const int* elemIndex, const int* elemType, int fixedSize, bool (*isSupported)(int),
                   const char* supportedText, int& indexSize)
{
  if (numNodes < 0) {
    PoDebugError::post(method, "node count %d; must be 0 or more", numNodes);
    return false;
  }
  if (numCells < 0) {
    PoDebugError::post(method, "cell count %d; must be 0 or more", numCells);
    return false;
  }
  // With no nodes the coordinate arrays may be null.
  if (numNodes > 0)
    for (int c = 0; c < numCoords; ++c)
      if (!coords[c]) {
        PoDebugError::post(method, "%d nodes given without coordinate array %d", numNodes, c);
        return false;
      }
  if (numCells > 0 && (!elemIndex || (fixedSize == 0 && !elemType))) {
    PoDebugError::post(method, "%d cells given without their %s", numCells, elemIndex ? "node counts" : "node indices");
    return false;
  }

  // Summed in 64 bits, since many valid cells can exceed the int range before the limit is tested.
  long long entries = 0;
  for (int i = 0; i < numCells; ++i) {
    const int size = elemType ? elemType[i] : fixedSize;
    if (!isSupported(size)) {
      PoDebugError::post(method, "cell %d has %d nodes; must be %s", i, size, supportedText);
      return false;
    }
    entries += size;
  }
  if (entries > INT_MAX) {
    PoDebugError::post(method, "the cells use %lld node indices; at most %d are supported", entries, INT_MAX);
    return false;
  }
  // Runs after the size pass because only the sum tells how many entries may be read.
  for (long long k = 0; k < entries; ++k) {
    const int n = elemIndex[k];
    if (n < 0 || n >= numNodes) {
      // Name the cell that holds the bad entry.
      long long start = 0;
      int cell = 0;
      while (cell < numCells) {
        const int size = elemType ? elemType[cell] : fixedSize;
        // With sizes 4 and 6, entry 5 is not below 4, so start becomes 4 and cell 1 is named,
        // since 5 < 10.
        if (k < start + size)
          break;
        start += size;
        ++cell;
      }
      PoDebugError::post(method, "cell %d has node index %d; must be in 0..%d", cell, n, numNodes - 1);
      return false;
    }
  }
  // Written only on success; the INT_MAX test above makes the conversion exact.
  indexSize = int(entries);
  return true;
}

void reportNoMemory(const char* method, long long entries)
{
  PoDebugError::post(method, "no memory for %lld entries; the mesh is left unchanged", entries);
}

// Counting sort in two passes. Triangles {0,1,2} and {2,1,3} give start 0, 1, 3, 5, 6 and cells 0,
// 0, 1, 0, 1, 1. Visiting cells in increasing order keeps each node's list sorted.
void buildOwnerLists(std::vector<int>& start, std::vector<int>& cells, int numNodes, int numCells, const int* elemIndex,
                     const int* elemType, int fixedSize)
{
  start.assign(size_t(numNodes) + 1, 0);
  size_t k = 0;
  for (int c = 0; c < numCells; ++c) {
    const int size = elemType ? elemType[c] : fixedSize;
    for (int j = 0; j < size; ++j)
      ++start[size_t(elemIndex[k++]) + 1];
  }
  // Counts were stored one slot late, so this running sum turns slot n into the start of node n's
  // list.
  for (int n = 0; n < numNodes; ++n)
    start[size_t(n) + 1] += start[size_t(n)];
  cells.resize(k);
  // Write positions are a copy, because they advance while start must keep the list beginnings.
  std::vector<int> fill(start.begin(), start.end() - 1);
  k = 0;
  for (int c = 0; c < numCells; ++c) {
    const int size = elemType ? elemType[c] : fixedSize;
    for (int j = 0; j < size; ++j)
      cells[size_t(fill[size_t(elemIndex[k++])]++)] = c;
  }
}

void getOwners(const std::vector<int>& start, const std::vector<int>& owners, int node, PbArrayOfInt& cells)
{
  cells.empty();
  // Also covers lists not yet built, where start is empty.
  if (node < 0 || size_t(node) + 1 >= start.size())
    return;
  const int n = start[size_t(node) + 1] - start[size_t(node)];
  if (n > 0)
    cells.add(n, owners.data() + start[size_t(node)]);
}

CellBoxExtremes indexedCellBoxes(const PbMesh& mesh, int numCells, const int* elemIndex, const int* elemType,
                                 int cellSize)
{
  CellBoxExtremes extremes;
  size_t start = 0;
  for (int i = 0; i < numCells; ++i) {
    // A nonzero cellSize wins here and elemType may then be null; in checkGeometry a given
    // elemType wins over fixedSize.
    const int size = cellSize ? cellSize : elemType[i];
    SbBox3f box;
    for (int k = 0; k < size; ++k)
      box.extendBy(mesh.getNodeCoord(elemIndex[start + size_t(k)]));
    start += size_t(size);
    extremes.consider(i, box);
  }
  return extremes;
}

} // namespace tessaro_unstructured
