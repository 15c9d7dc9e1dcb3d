#ifndef TESSARO_MESHPLANECUT_H
#define TESSARO_MESHPLANECUT_H

// The plane cut of the indexed 3D meshes on several threads: chunks of cells are cut on their own
// threads with their own point numbering, then put together in cell order into the numbering,
// points and polygons of the one-thread cut. Plain arrays only (no Coin).

#include "GridPlaneCut.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace meshcut {

struct Mesh {
  int numNodes = 0;
  int numCells = 0;
  const int* cellNodes = nullptr;
  /// Node count of each cell, or null when every cell has `fixedSize` nodes.
  const int* cellSizes = nullptr;
  int fixedSize = 0;
  const float* x = nullptr;
  const float* y = nullptr;
  const float* z = nullptr;
  /// The values carried to the cut, per node (perNode) or per cell; null for none.
  const float* values = nullptr;
  int perNode = 1;
};

/// Cuts `mesh` by `plane` into `result` in `numParts` parts of its cells, on the library's
/// threads. False, with nothing made, when a node of a cell near the plane lies on it: faces in
/// the plane are found by the one-thread cut only.
bool cut(const Mesh& mesh, const gridcut::Plane& plane, std::size_t numParts, gridcut::Result& result);

} // namespace meshcut

#endif
