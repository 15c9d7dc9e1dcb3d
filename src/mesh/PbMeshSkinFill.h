#ifndef TESSARO_PBMESHSKINFILL_H
#define TESSARO_PBMESHSKINFILL_H

// The tables of PbMeshSkinData, and their filling from every cell of a mesh on several threads.

#include <Tessaro/mesh/PbMeshSkinData.h>

#include "internal/FaceCancellation.h"
#include "internal/Parallel.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tessaro_skin {

// Bucket of a sorted key; the sum wraps as an unsigned 32-bit integer.
inline uint32_t bucketOf(const int (&k)[3], uint32_t n)
{
  const uint32_t a = uint32_t(k[0]), b = uint32_t(k[1]), c = uint32_t(k[2]);
  return (c + ((c + 1) % n) * ((b + 1) % n) + b + a) % n;
}

inline uint32_t bucketOf(const int (&k)[4], uint32_t n)
{
  const uint32_t a = uint32_t(k[0]), b = uint32_t(k[1]), c = uint32_t(k[2]), d = uint32_t(k[3]);
  return (d + ((d + 1) % n) * ((b + 1) % n) + c + b + a) % n;
}

} // namespace tessaro_skin

template <int N>
struct PbMeshSkinData::Table {
  using Record = tessaro::facecancellation::FaceRecord<N>;

  int numBuckets = 0;                                      ///< fixed by the first reset; decides the reading order
  int expectedFaces = 0;                                   ///< of the last reset
  tessaro::facecancellation::FaceCancellation<N, 0> faces; ///< chained by the smallest node
  /// Filled on several threads: the faces by ranges of their smallest node, `faces` unused.
  tessaro::facecancellation::FaceParts<N, 0> parts;
  bool inParts = false;
  uint64_t numAdded = 0; ///< running number of the adds in parts
  struct Entry {
    uint32_t bucket;
    uint64_t added;
    const Record* record;
  };
  std::vector<Entry> order; ///< the faces present in reading order, when `isOrdered`
  bool isOrdered = true;
  size_t position = 0; ///< faces read since the iteration started
  bool isOver = false; ///< the iteration has run out; it stays so until restarted

  void add(int cellIndex, const int* nodes)
  {
    if (inParts)
      parts.add(cellIndex, nodes, ++numAdded);
    else
      faces.add(cellIndex, nodes);
    isOrdered = false;
  }

  size_t numLive() const { return inParts ? parts.numLive() : faces.numLive(); }

  void sortFaces()
  {
    std::vector<const Record*> records;
    if (inParts)
      parts.live(records);
    else
      faces.live(records);
    order.clear();
    order.reserve(records.size());
    for (const Record* r : records)
      order.push_back({tessaro_skin::bucketOf(r->key, uint32_t(numBuckets)), r->added, r});
    // Bucket by bucket; within a bucket the latest added first, as a chain with head insertion.
    std::sort(order.begin(), order.end(), [](const Entry& x, const Entry& y) {
      return x.bucket != y.bucket ? x.bucket < y.bucket : x.added > y.added;
    });
    isOrdered = true;
  }
};

// Fills the skin tables from every face of every cell on several threads, when the mesh is large
// enough to gain. A cell gives at most 8 faces, each numbered by its rank in the cell.
struct PbMeshSkinFill {
  static constexpr std::size_t c_minCellsPerThread = std::size_t(1) << 16;

  // Threads for a mesh of `numCells` cells; 1 leaves the filling to the one-thread loop.
  static int threadsFor(int numCells)
  {
    return tessaro::parallel::threadsFor(std::size_t(std::max(numCells, 0)), c_minCellsPerThread);
  }

  // The faces of cell i go through `faces(i, sink)`, sink.tri(rank, a, b, c) and
  // sink.quad(rank, a, b, c, d); `bounds(i, lowest, highest)` widens the two by the cell's nodes.
  // The tables are emptied first, as by init3pFaceList(expected3) and init4pFaceList(expected4);
  // a table whose count is negative is left alone (the mesh gives no face of its kind).
  template <class Bounds, class Faces>
  static void fill(PbMeshSkinData& skin, int threads, int numCells, int expected3, int expected4, const Bounds& bounds,
                   const Faces& faces)
  {
    const bool tri = expected3 >= 0, quad = expected4 >= 0;
    if (tri)
      PbMeshSkinData::reset(*skin.m_tri, expected3, true);
    if (quad)
      PbMeshSkinData::reset(*skin.m_quad, expected4, true);
    tessaro::facecancellation::CellBlocks blocks;
    blocks.measure(threads, numCells, bounds);
    PbMeshSkinData::Table<3>& t3 = *skin.m_tri;
    PbMeshSkinData::Table<4>& t4 = *skin.m_quad;
    if (tri)
      t3.parts.split(threads, blocks.lowest(), blocks.highest());
    if (quad)
      t4.parts.split(threads, blocks.lowest(), blocks.highest());
    tessaro::parallel::forEachOn(threads, std::size_t(threads), [&](std::size_t p) {
      const int part = int(p);
      if (tri)
        t3.parts.resetPart(part, t3.expectedFaces / threads);
      if (quad)
        t4.parts.resetPart(part, t4.expectedFaces / threads);
      struct Sink {
        PbMeshSkinData::Table<3>& t3;
        PbMeshSkinData::Table<4>& t4;
        int part;
        int cell;
        void tri(int rank, int a, int b, int c)
        {
          const int nodes[3] = {a, b, c};
          t3.parts.addIfOwned(part, cell, nodes, ordinal(rank));
        }
        void quad(int rank, int a, int b, int c, int d)
        {
          const int nodes[4] = {a, b, c, d};
          t4.parts.addIfOwned(part, cell, nodes, ordinal(rank));
        }
        uint64_t ordinal(int rank) const { return (uint64_t(cell) << 3) + uint64_t(rank) + 1; }
      } sink{t3, t4, part, 0};
      // Both tables share the ranges.
      const int64_t first = tri ? t3.parts.firstOf(part) : t4.parts.firstOf(part);
      const int64_t last = tri ? t3.parts.lastOf(part) : t4.parts.lastOf(part);
      blocks.forCellsReaching(first, last, [&](int i) {
        sink.cell = i;
        faces(i, sink);
      });
    });
    if (tri)
      finish(t3, numCells);
    if (quad)
      finish(t4, numCells);
  }

private:
  template <int N>
  static void finish(PbMeshSkinData::Table<N>& table, int numCells)
  {
    table.inParts = true;
    table.numAdded = uint64_t(std::max(numCells, 0)) << 3;
    table.isOrdered = false;
  }
};

#endif
