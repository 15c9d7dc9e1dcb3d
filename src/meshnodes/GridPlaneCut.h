#ifndef TESSARO_GRIDPLANECUT_H
#define TESSARO_GRIDPLANECUT_H

// The plane cut of the structured 3D grids: every cell the plane crosses becomes one convex
// polygon, its points shared with the neighbouring cells. It reads plain arrays only (no Coin),
// so that chunks of cell layers can run on worker threads; the chunks put together in order give
// the one-thread result bit for bit.

#include <cstdint>
#include <functional>
#include <vector>

namespace gridcut {

struct Grid {
  int numX = 0, numY = 0, numZ = 0;
  /// Node (i, j, k) lies at (axes[0][i], axes[1][j], axes[2][k]) when axes[0] is set, else at
  /// (x[n], y[n], z[n]), n = (i numY + j) numZ + k.
  const float* axes[3] = {nullptr, nullptr, nullptr};
  const float* x = nullptr;
  const float* y = nullptr;
  const float* z = nullptr;
  /// The values carried to the cut, per node (perNode) or per cell; null for none.
  const float* values = nullptr;
  int perNode = 1;
};

/// The plane a x + b y + c z = d; only cells whose first node lies nearer than `slab` are cut.
struct Plane {
  float a, b, c, d, slab;
};

/// 1 when a neighbouring cell already drew the face of these `n` on-plane points (sorted in place);
/// records it otherwise. `newPoints` counts the points among them made by this cell.
using FaceCheck = std::function<int(int newPoints, int n, int* points)>;

/// Points (x, y, z each) in the order they were made, values (one per point, or one per polygon
/// for values per cell) and polygons, each ended by -1.
struct Result {
  std::vector<float> points;
  std::vector<float> values;
  std::vector<int32_t> indices;
};

/// The result of a cut and the chunks' outputs, kept from one cut to the next for their storage.
struct Workspace {
  Result result;
  std::vector<Result> chunks;
};

/// Cuts `grid` by `plane` into `work.result` on up to `numThreads` threads (1: the calling thread
/// only). `faces` is called on the calling thread only.
void cut(const Grid& grid, const Plane& plane, int numThreads, const FaceCheck& faces, Workspace& work);

} // namespace gridcut

#endif
