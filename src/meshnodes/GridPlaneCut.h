#ifndef TESSARO_GRIDPLANECUT_H
#define TESSARO_GRIDPLANECUT_H

// The plane cut of the structured 3D grids: every cell the plane crosses becomes one convex
// polygon, its points shared with the neighbouring cells. It reads plain arrays only (no Coin),
// so that chunks of cell layers can run on worker threads; the chunks put together in order give
// the one-thread result bit for bit.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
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

/// A growable array of plain values whose new room is left unset: the cutters write every
/// element they append, and reserve room for a cell at once rather than test at every value.
template <class T>
class Buffer {
public:
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  T* data() { return m_data.get(); }
  const T* data() const { return m_data.get(); }
  T* begin() { return data(); }
  T* end() { return data() + m_size; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + m_size; }
  T& operator[](std::size_t n) { return m_data[n]; }
  const T& operator[](std::size_t n) const { return m_data[n]; }
  void clear() { m_size = 0; }
  /// Room for `n` more values.
  void reserveMore(std::size_t n)
  {
    if (m_size + n > m_capacity)
      grow(m_size + n);
  }
  /// Appends into room reserved before.
  void pushReserved(T value) { m_data[m_size++] = value; }
  /// `n` values at the end, to be written by the caller, in room reserved before.
  T* extendReserved(std::size_t n)
  {
    T* at = m_data.get() + m_size;
    m_size += n;
    return at;
  }
  void push_back(T value)
  {
    reserveMore(1);
    pushReserved(value);
  }
  void append(const T* values, std::size_t n)
  {
    reserveMore(n);
    if (n)
      std::memcpy(m_data.get() + m_size, values, n * sizeof(T));
    m_size += n;
  }
  /// Sets the size; new values are unset.
  void resize(std::size_t n)
  {
    if (n > m_capacity)
      grow(n);
    m_size = n;
  }

private:
  void grow(std::size_t need)
  {
    const std::size_t capacity = std::max({need, 2 * m_capacity, std::size_t(64)});
    std::unique_ptr<T[]> grown(new T[capacity]);
    if (m_size)
      std::memcpy(grown.get(), m_data.get(), m_size * sizeof(T));
    m_data = std::move(grown);
    m_capacity = capacity;
  }

  std::unique_ptr<T[]> m_data;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
};

/// Points (x, y, z each) in the order they were made, values (one per point, or one per polygon
/// for values per cell) and polygons, each ended by -1. Aligned to a cache line: the chunks of a
/// cut grow their own results side by side, on different threads.
struct alignas(64) Result {
  Buffer<float> points;
  Buffer<float> values;
  Buffer<int32_t> indices;
};

/// The result of a cut and the chunks' outputs, kept from one cut to the next for their storage.
struct Workspace {
  Result result;
  std::vector<Result> chunks;
};

/// Where a cut goes: room for its points (x, y, z each), values and indices.
struct Room {
  float* points = nullptr;
  float* values = nullptr;
  int32_t* indices = nullptr;
};

/// Gives the room for a cut's counts of points, values and indices; asked once, on the calling
/// thread, then filled by worker threads too. A member may be null where its count is 0.
using Destination = std::function<Room(std::size_t numPoints, std::size_t numValues, std::size_t numIndices)>;

/// Cuts `grid` by `plane` into the room `to` gives, in `numParts` chunks of its cell layers on the
/// library's threads (1: on the calling thread only); `work` keeps the storage of the pieces. A
/// face of cells lying in the plane is drawn once, by the first cell having it. False when no
/// room could be had.
bool cut(const Grid& grid, const Plane& plane, std::size_t numParts, Workspace& work, const Destination& to);

} // namespace gridcut

#endif
