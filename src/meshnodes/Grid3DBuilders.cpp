// The level-surface builder shared by the three 3D grids (node (i, j, k) at (i*numY + j)*numZ + k).

#include <Tessaro/mesh/PbGrid3D.h>
#include <Tessaro/meshnodes/PoMeshSkin.h>

#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/base/PbArrayOfLong.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbHexahedronCell.h>
#include <Tessaro/mesh/PiMarchingCase.h>
#include <Tessaro/meshnodes/PoMesh3D.h>
#include <Tessaro/meshnodes/PoMeshCrossSection.h>
#include <Tessaro/meshnodes/PoMeshLevelSurf.h>

#include "GridLevels.h"
#include "Mesh3DBuilders.h"
#include "internal/Parallel.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <typeinfo>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void PbGrid3D::meshLevelSurfShapeIndices(PoMesh3D* rep, int orientation, const float* values) const
{
  rep->grid3DLevelSurfShapeIndices(this, orientation, values);
}

namespace {

// A grid cell's nodes in the order of the hexahedron cases: the k+1 face (i,j) (i,j+1)
// (i+1,j+1) (i+1,j), then the k face in the same order. Offsets along (i, j, k):
const int c_cellNode[8][3] = {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};

// The edge of the cell joining two of its nodes (they differ along one axis): along i the
// edges 0-3 by (j, k) of their lower node, along j 4-7 by (i, k), along k 8-11 by (i, j);
// -1 for a pair that is no edge.
int cellEdge(int a, int b)
{
  const int* p = c_cellNode[a];
  const int* q = c_cellNode[b];
  int axis = -1;
  for (int d = 0; d < 3; ++d)
    if (p[d] != q[d]) {
      if (axis >= 0)
        return -1;
      axis = d;
    }
  if (axis < 0)
    return -1;
  const int u = p[axis == 0 ? 1 : 0];
  const int v = p[axis == 2 ? 1 : 2];
  return axis * 4 + u * 2 + v;
}

// The hexahedron cases as cell edges, for each case id the table is read with: the pieces in
// strip order and in polygon order (-1 between pieces), and the edges of the closing
// quadrangles with how many quadrangles the cell reports.
struct GridCase {
  bool present = false;
  bool usable = true;                 // every pair is a cell edge
  std::vector<signed char> pieces[2]; // [0] polygons, [1] strips
  std::vector<signed char> quadEdges;
  int numQuads = 0;
  bool hasQuads = false;   // the case lists quadrangles
  bool reportQuads = true; // false when a position falls outside the points
};

GridCase makeGridCase(const PiMarchingCase* entry)
{
  GridCase c;
  if (!entry)
    return c;
  c.present = true;
  for (int strips = 0; strips < 2; ++strips) {
    const PbArrayOfInt& list = strips ? entry->getStripNodes() : entry->getPolygonNodes();
    for (int k = 0; k < list.getNum();) {
      if (list[k] < 0) {
        c.pieces[strips].push_back(-1);
        ++k;
        continue;
      }
      const int edge = k + 1 < list.getNum() ? cellEdge(list[k], list[k + 1]) : -1;
      if (edge < 0)
        c.usable = false;
      c.pieces[strips].push_back(static_cast<signed char>(edge));
      k += 2;
    }
  }
  const PbArrayOfInt& quads = entry->getOptQuads();
  if (quads.getNum() == 0)
    return c;
  c.hasQuads = true;
  // As the general builder reads them: positions in the strip-order sequence of points.
  const PbArrayOfInt& strip = entry->getStripNodes();
  int pairAt[32];
  const int numPairs = mesh3d_build::stripPointStarts(strip, pairAt, 32);
  int numQuads = 1;
  for (int k = 0; k < quads.getNum() && int(c.quadEdges.size()) < 64; ++k) {
    const int position = quads[k];
    if (position < 0) {
      ++numQuads;
      continue;
    }
    if (position >= numPairs) {
      c.reportQuads = false;
      break;
    }
    const int edge = cellEdge(strip[pairAt[position]], strip[pairAt[position] + 1]);
    if (edge < 0)
      c.usable = false;
    c.quadEdges.push_back(static_cast<signed char>(edge));
  }
  c.numQuads = std::min(numQuads, int(c.quadEdges.size()) / 4);
  return c;
}

const std::vector<GridCase>& gridCases()
{
  static const std::vector<GridCase> cases = [] {
    std::vector<GridCase> all(256);
    for (int id = 0; id < 256; ++id)
      all[size_t(id)] = makeGridCase(PbHexahedronCell::getMCcase(static_cast<unsigned char>(id)));
    return all;
  }();
  return cases;
}

// Bit k of the word row: whether node k of a node row lies above the level; NaN never does.
// Also ORs into `tie` whether a value equals the level. Kept inline in its row loop, which it
// is most of.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void
aboveBits(const float* v, int count, float level, std::uint64_t* bits, int& tie)
{
  for (int start = 0, w = 0; start < count; start += 64, ++w) {
    const int n = std::min(64, count - start);
    const float* p = v + start;
    std::uint64_t word = 0;
    int b = 0;
#if defined(__SSE2__)
    const __m128 l = _mm_set1_ps(level);
    __m128 equal = _mm_setzero_ps();
    for (; b + 4 <= n; b += 4) {
      const __m128 x = _mm_loadu_ps(p + b);
      word |= std::uint64_t(unsigned(_mm_movemask_ps(_mm_cmpgt_ps(x, l)))) << b;
      equal = _mm_or_ps(equal, _mm_cmpeq_ps(x, l));
    }
    tie |= _mm_movemask_ps(equal) != 0;
#endif
    for (; b < n; ++b) {
      word |= std::uint64_t(p[b] > level) << b;
      tie |= p[b] == level;
    }
    bits[w] = word;
  }
}

// The position of the lowest set bit of a word that has one.
inline int lowestBit(std::uint64_t word)
{
#if defined(__GNUC__)
  return __builtin_ctzll(word);
#else
  int n = 0;
  for (; !(word & 1u); word >>= 1)
    ++n;
  return n;
#endif
}

// The points made on the edges of two node slices: the j- and k-edges of the lower and upper
// slice, the i-edges between them. An entry is valid when not below the point count at which
// its table took its slice, so that no table is cleared between slices.
enum { K_LOW, K_HIGH, J_LOW, J_HIGH, I_EDGES };

// The cells of the node slices i0 .. i1 of a grid whose above bits are known, read 64 a time
// from the bits of their four node rows; only crossed cells give pieces. A walk from slice 0
// numbers the points as the whole grid does; a walk from a later slice numbers its own points
// from the origin of its tables and leaves the points of its first slice for the merge to match
// with the walk below.
struct GridSlabWalk {
  const std::vector<GridCase>* cases;
  const std::uint64_t* bits;
  // Of every node row with monotone values, where it crosses the level (a cell lies between two
  // node columns whose values are then uniform outside the rows' crossings); or null.
  const int* boundaries = nullptr;
  const float* cellValues; // per cell, or null
  int numY, numZ, W;
  int side, strips;
  int bitsFirstSlice = 0; // the node slice whose rows `bits` starts with

  struct Edge {
    int array;
    int slot;   // from the cell's (j, k) in its slice
    int node;   // lower node from the cell's first node
    int stride; // upper node from the lower one
  };
  Edge edges[12];

  GridSlabWalk()
  {
    for (int e = 0; e < 12; ++e)
      edges[e] = Edge{0, 0, 0, 0};
  }

  void setEdges()
  {
    const int sj = numZ, si = numY * numZ;
    for (int e = 0; e < 12; ++e) {
      const int axis = e / 4, u = (e / 2) % 2, v = e % 2;
      int d[3];
      d[axis] = 0;
      d[axis == 0 ? 1 : 0] = u;
      d[axis == 2 ? 1 : 2] = v;
      Edge& edge = edges[e];
      edge.node = d[0] * si + d[1] * sj + d[2];
      edge.slot = d[1] * sj + d[2];
      if (axis == 0) {
        edge.array = I_EDGES;
        edge.stride = si;
      } else if (axis == 1) {
        edge.array = d[0] ? J_HIGH : J_LOW;
        edge.stride = sj;
      } else {
        edge.array = d[0] ? K_HIGH : K_LOW;
        edge.stride = 1;
      }
    }
  }
};

// The point tables of one walk; after it, slots[K_HIGH] and slots[J_HIGH] hold the points of
// its last node slice (valid from bases[...]). The walk numbers its points from `origin`.
struct GridSlots {
  std::vector<int> tables[5];
  int* slots[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  int bases[5] = {0, 0, 0, 0, 0};
  int origin = 0;
  /// Above every number in the tables: where a walk that keeps them may start.
  int next = 0;

  void reset(int sliceSize)
  {
    for (int t = 0; t < 5; ++t) {
      tables[t].assign(size_t(sliceSize), -1);
      slots[t] = tables[t].data();
      bases[t] = 0;
    }
    origin = next = 0;
  }
  /// Readies the tables for a walk of at most `maxPoints` points without clearing them: its
  /// numbers start above every number left in them (cleared only when the numbers would run
  /// out, or for another slice size).
  void reuse(int sliceSize, std::int64_t maxPoints)
  {
    if (tables[0].size() != size_t(sliceSize) || std::int64_t(next) + maxPoints >= std::numeric_limits<int>::max()) {
      reset(sliceSize);
      return;
    }
    origin = next;
    for (int t = 0; t < 5; ++t) {
      slots[t] = tables[t].data();
      bases[t] = origin;
    }
  }
};

// Walks the cells of the slices [i0, i1) into `sink`: sink.keys (a vector of {lo, hi} node
// pairs, its size the point count), sink.out (the piece indices, -1 after each piece),
// sink.pieceValue(v) after each piece when values are per cell, sink.quads(n, points, v) for the
// closing quadrangles of a cell.
template <class Sink>
void walkGridSlab(const GridSlabWalk& w, int i0, int i1, GridSlots& s, Sink& sink)
{
  const std::vector<GridCase>& cases = *w.cases;
  const int numY = w.numY, numZ = w.numZ, W = w.W;
  const int sj = numZ;
  const int perCell = w.cellValues ? 1 : 0;
  const float* cellValues = w.cellValues;
  const std::uint64_t* bits = w.bits;
  int** slots = s.slots;
  int* bases = s.bases;
  auto& keys = sink.keys;
  // Local while the cells are read: the sink's vector would be found again at every use.
  std::vector<int32_t> out = std::move(sink.out);
  int numKeys = s.origin + int(keys.size());
  int quadPoints[64];
  for (int i = i0; i < i1; ++i) {
    if (i > i0) {
      std::swap(slots[K_LOW], slots[K_HIGH]);
      std::swap(bases[K_LOW], bases[K_HIGH]);
      std::swap(slots[J_LOW], slots[J_HIGH]);
      std::swap(bases[J_LOW], bases[J_HIGH]);
      bases[K_HIGH] = bases[J_HIGH] = bases[I_EDGES] = numKeys;
    }
    const std::uint64_t* sliceBits = bits + size_t(i - w.bitsFirstSlice) * size_t(numY) * size_t(W);
    for (int j = 0; j + 1 < numY; ++j) {
      const int row = (i * numY + j) * numZ;
      const int cellRow = (i * (numY - 1) + j) * (numZ - 1);
      const std::uint64_t* a = sliceBits + size_t(j) * size_t(W);
      const std::uint64_t* b = a + W;
      const std::uint64_t* c = b + size_t(numY) * size_t(W);
      const std::uint64_t* d = a + size_t(numY) * size_t(W);
      auto bit = [](const std::uint64_t* r, int k) { return unsigned(r[k >> 6] >> (k & 63)) & 1u; };
      int firstWord = 0, endWord = W;
      if (w.boundaries) {
        // Only the cells from just before the first crossing to just before the last can be crossed.
        const int* r = w.boundaries + (i * numY + j);
        const int low = std::min(std::min(r[0], r[1]), std::min(r[numY], r[numY + 1]));
        const int high = std::max(std::max(r[0], r[1]), std::max(r[numY], r[numY + 1]));
        firstWord = std::max(low - 1, 0) >> 6;
        endWord = std::min((std::max(high - 1, 0) >> 6) + 1, W);
      }
      for (int wd = firstWord; wd < endWord; ++wd) {
        // Node columns whose four nodes differ, or a cell whose two columns differ: crossed.
        const std::uint64_t x = (a[wd] ^ b[wd]) | (a[wd] ^ c[wd]) | (a[wd] ^ d[wd]);
        const std::uint64_t nextA = wd + 1 < W ? a[wd + 1] : 0;
        const std::uint64_t nextX =
          wd + 1 < W ? (a[wd + 1] ^ b[wd + 1]) | (a[wd + 1] ^ c[wd + 1]) | (a[wd + 1] ^ d[wd + 1]) : 0;
        std::uint64_t crossed = x | (x >> 1) | (nextX << 63) | (a[wd] ^ ((a[wd] >> 1) | (nextA << 63)));
        const int cellsHere = std::min(64, numZ - 1 - 64 * wd);
        if (cellsHere < 64)
          crossed &= (std::uint64_t(1) << cellsHere) - 1;
        while (crossed) {
          const int k = 64 * wd + lowestBit(crossed);
          crossed &= crossed - 1;
          const unsigned caseId = bit(a, k + 1) | bit(b, k + 1) << 1 | bit(c, k + 1) << 2 | bit(d, k + 1) << 3 |
                                  bit(a, k) << 4 | bit(b, k) << 5 | bit(c, k) << 6 | bit(d, k) << 7;
          const GridCase& gc = cases[w.side ? caseId : caseId ^ 255u];
          if (!gc.present)
            continue;
          const int node = row + k;
          const int slice = j * sj + k;
          auto point = [&](int e) {
            const GridSlabWalk::Edge& edge = w.edges[e];
            int& slot = slots[edge.array][slice + edge.slot];
            if (slot < bases[edge.array]) {
              slot = numKeys++;
              const int lo = node + edge.node;
              keys.push_back({lo, lo + edge.stride});
            }
            return slot;
          };
          const float value = perCell ? cellValues[cellRow + k] : 0.0f;
          for (const signed char e : gc.pieces[w.strips]) {
            if (e < 0) {
              out.push_back(-1);
              if (perCell)
                sink.pieceValue(value);
              continue;
            }
            out.push_back(point(e));
          }
          out.push_back(-1);
          if (perCell)
            sink.pieceValue(value);
          if (!gc.hasQuads)
            continue;
          int numPoints = 0;
          for (const signed char e : gc.quadEdges)
            quadPoints[numPoints++] = point(e);
          if (gc.reportQuads)
            sink.quads(gc.numQuads, quadPoints, value);
        }
      }
    }
  }
  sink.out = std::move(out);
}

// What a walk from a later slice leaves for the merge.
struct GridSlab {
  struct NodePair {
    int lo, hi;
  };
  struct Quads {
    int count, first; // first of their 4 * count points in quadPoints
    float value;
  };
  std::vector<NodePair> keys;
  std::vector<int32_t> out;
  std::vector<float> values;
  std::vector<int> quadPoints;
  std::vector<Quads> quadList;
  // Where its numbers start (the origin of the tables it walked with).
  int origin = 0;
  // The points on its last node slice, which the slab above finds again: (place, number from
  // the origin), by place = 2 (node - slice start) + (1 for a j-edge), in order of place.
  std::vector<std::pair<int, int>> lastSlice;
  // Of each point: its rank among the points this slab made, or -1 for a point of its first
  // slice, which the slab below made.
  std::vector<int> rank;
  std::vector<std::uint64_t> bits; // of its node slices, when it sets them itself
  int numMade = 0;
  int firstSlice = 0, endSlice = 0; // the cell slices it walks

  void pieceValue(float v) { values.push_back(v); }
  void quads(int count, const int* points, float value)
  {
    quadList.push_back(Quads{count, int(quadPoints.size()), value});
    quadPoints.insert(quadPoints.end(), points, points + 4 * count);
  }
};

// Scratch of the grid builder, one per thread as all scratch of the library: the above bits of
// every node row, the output indices and the point tables; the slabs of a split walk.
struct GridScratch {
  std::vector<std::uint64_t> bits;
  std::vector<int> boundaries;
  std::vector<int32_t> indices;
  GridSlots slots;
  std::vector<GridSlab> slabs;
  // The point tables each thread of the team walks the later slabs with, by its index: one set
  // per thread, not cleared, stays in the thread's cache from one slab to the next, where tables
  // of each slab's own would be read cold by every slab.
  std::vector<GridSlots> teamSlots;
};

thread_local GridScratch t_grid;

// Cells per thread below which a split walk costs more than it gains.
const std::size_t c_minGridCellsPerThread = 1 << 18;

// Fills the above bits of every node row; true when a node value equals the level.
// The same for `numRows` rows on the calling thread, ORing into `tie`.
void flagRowsAbove(const float* values, int numRows, int numZ, int W, float level, std::uint64_t* bits, int& tie)
{
  int any = 0; // in a register through the loop
  for (int r = 0; r < numRows; ++r)
    aboveBits(values + size_t(r) * size_t(numZ), numZ, level, bits + size_t(r) * size_t(W), any);
  tie |= any;
}

bool flagNodesAbove(const float* values, int numRows, int numZ, int W, float level, std::uint64_t* bits, int threads)
{
  int tie = 0;
  const int chunk = 64;
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1) reduction(| : tie) if (threads > 1)
  for (int r = 0; r < numRows; r += chunk)
    flagRowsAbove(values + size_t(r) * size_t(numZ), std::min(chunk, numRows - r), numZ, W, level,
                  bits + size_t(r) * size_t(W), tie);
  return tie != 0;
}

// The same from the axis sums of a grid with monotone rows, each row searched from where the
// row before crosses the level; `boundaries` receives where every row does.
bool flagSeparableAbove(const gridlevels::Separable& form, int numRows, int W, float level, std::uint64_t* bits,
                        int* boundaries, int threads)
{
  int tie = 0;
  const int chunks = threads > 1 ? 8 * threads : 1;
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1) reduction(| : tie) if (threads > 1)
  for (int t = 0; t < chunks; ++t) {
    int boundary = 0;
    const int end = int(std::int64_t(numRows) * (t + 1) / chunks);
    for (int r = int(std::int64_t(numRows) * t / chunks); r < end; ++r) {
      tie |= form.rowAbove(std::size_t(r), level, bits + size_t(r) * size_t(W), W, boundary) ? 1 : 0;
      boundaries[r] = boundary;
    }
  }
  return tie != 0;
}

// Walks slabs of consecutive cell slices at once, more slabs than threads, taken as threads come
// free (a thread held up on a busy machine delays only its current slab). The first slab walks
// into `first` with `firstSlots` (cleared first), numbering its points as the whole surface does;
// each later slab numbers its own from the origin of its thread's tables in `teamSlots` (kept
// from one slab and build to the next, not cleared); the first slab's per-piece values and
// quadrangles wait in slabs[0] like the others'.
// With `levelValues`, each slab sets the above bits of its own node slices right before walking
// them, while they are at hand, rather than a pass of its own over the whole grid first (the
// node slice two slabs share is read by both); true when a node lies at the level, and then the
// walk is to be done again once the level has moved.
template <class FirstSink>
bool walkSlabs(const GridSlabWalk& walk, int numSlices, int sliceSize, int threads, GridSlots& firstSlots,
               std::vector<GridSlots>& teamSlots, std::vector<GridSlab>& slabs, FirstSink& first,
               const float* levelValues = nullptr, float level = 0.0f)
{
  const int numSlabs = std::min(numSlices, 8 * threads);
  slabs.resize(size_t(numSlabs));
  if (teamSlots.size() < std::size_t(threads))
    teamSlots.resize(std::size_t(threads));
  for (int t = 0; t < numSlabs; ++t) {
    GridSlab& slab = slabs[size_t(t)];
    slab.values.clear();
    slab.quadPoints.clear();
    slab.quadList.clear();
    slab.firstSlice = int(std::int64_t(numSlices) * t / numSlabs);
    slab.endSlice = int(std::int64_t(numSlices) * (t + 1) / numSlabs);
  }
  first.later = &slabs[0];
  int tie = 0;
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1) reduction(| : tie)
  for (int t = 0; t < numSlabs; ++t) {
    GridSlab& slab = slabs[size_t(t)];
    GridSlabWalk own = walk;
    if (levelValues) {
      const int numRows = (slab.endSlice - slab.firstSlice + 1) * walk.numY;
      slab.bits.resize(size_t(numRows) * size_t(walk.W) + 1);
      flagRowsAbove(levelValues + size_t(slab.firstSlice) * size_t(sliceSize), numRows, walk.numZ, walk.W, level,
                    slab.bits.data(), tie);
      own.bits = slab.bits.data();
      own.bitsFirstSlice = slab.firstSlice;
    }
    if (t == 0) {
      // Cleared here rather than before the walk, beside the other slabs.
      firstSlots.reset(sliceSize);
      walkGridSlab(own, 0, slab.endSlice, firstSlots, first);
      continue;
    }
    slab.keys.clear();
    slab.out.clear();
    // At most three points per node of the slab's node slices.
    GridSlots& tables = teamSlots[std::size_t(tessaro::parallel::threadIndex())];
    tables.reuse(sliceSize, 3 * std::int64_t(slab.endSlice - slab.firstSlice + 1) * sliceSize);
    walkGridSlab(own, slab.firstSlice, slab.endSlice, tables, slab);
    tables.next = tables.origin + int(slab.keys.size());
    slab.origin = tables.origin;
    const int lastNode = slab.endSlice * sliceSize;
    slab.lastSlice.clear();
    for (size_t k = 0; k < slab.keys.size(); ++k) {
      const GridSlab::NodePair key = slab.keys[k];
      if (key.lo >= lastNode && key.hi - lastNode < sliceSize)
        slab.lastSlice.push_back({2 * (key.lo - lastNode) + (key.hi - key.lo == 1 ? 0 : 1), int(k)});
    }
    std::sort(slab.lastSlice.begin(), slab.lastSlice.end());
    // The ranks while the keys are at hand. A point of the first node slice lies on the last
    // slice of the slab below, whose cells there are crossed too: that slab made it itself.
    const int firstNode = slab.firstSlice * sliceSize;
    slab.rank.resize(slab.keys.size());
    int made = 0;
    for (size_t k = 0; k < slab.keys.size(); ++k) {
      const GridSlab::NodePair key = slab.keys[k];
      slab.rank[k] = key.lo >= firstNode && key.hi - firstNode < sliceSize ? -1 : made++;
    }
    slab.numMade = made;
  }
  return tie != 0;
}

// Gives the points of the later slabs their numbers in the whole surface, appending their node
// pairs to `keys`, and writes every slab's piece indices, so numbered, into `indices` (the first
// slab's are `firstOut`, already global). A point of a slab's first slice that the slab below
// made keeps that number; the others follow the slabs below in the order the slab made them:
// every slab is numbered at once from the ranks of the points each slab made.
template <class Key>
void numberSlabPoints(std::vector<GridSlab>& slabs, const std::vector<int32_t>& firstOut, const GridSlots& firstSlots,
                      int sliceSize, int threads, std::vector<Key>& keys, PbArrayOfLong& indices)
{
  const int numSlabs = int(slabs.size());
  std::vector<int> madeBase(size_t(numSlabs) + 1), outBase(size_t(numSlabs) + 1);
  madeBase[1] = int(keys.size());
  outBase[1] = int(firstOut.size());
  for (int t = 1; t < numSlabs; ++t) {
    madeBase[size_t(t) + 1] = madeBase[size_t(t)] + slabs[size_t(t)].numMade;
    outBase[size_t(t) + 1] = outBase[size_t(t)] + int(slabs[size_t(t)].out.size());
  }
  keys.resize(size_t(madeBase[size_t(numSlabs)]));
  const int numIndices = outBase[size_t(numSlabs)];
  indices.empty();
  if (numIndices > 0)
    indices[numIndices - 1] = -1; // room for every index, filled below
  int32_t* to = const_cast<int32_t*>(indices.get());
  Key* keyOut = keys.data();
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
  for (int t = 0; t < numSlabs; ++t) {
    if (t == 0) {
      std::copy(firstOut.begin(), firstOut.end(), to);
      continue;
    }
    GridSlab& slab = slabs[size_t(t)];
    const int* rank = slab.rank.data();
    const int* belowRank = t > 1 ? slabs[size_t(t) - 1].rank.data() : nullptr;
    const int base = madeBase[size_t(t)], belowBase = madeBase[size_t(t) - 1];
    const int origin = slab.origin;
    const std::vector<std::pair<int, int>>& belowLast = slabs[size_t(t - 1)].lastSlice;
    const int firstNode = slab.firstSlice * sliceSize;
    // From the slab's numbers (from its origin) to the surface's.
    auto global = [&](int number) {
      const int r = rank[number - origin];
      if (r >= 0)
        return base + r;
      // Made by the slab below: the first slab's number is in its last tables (and global), a
      // later slab's among the points of its last slice.
      const GridSlab::NodePair key = slab.keys[size_t(number - origin)];
      const bool alongK = key.hi - key.lo == 1;
      if (!belowRank)
        return firstSlots.slots[alongK ? K_HIGH : J_HIGH][key.lo - firstNode];
      const std::pair<int, int> place{2 * (key.lo - firstNode) + (alongK ? 0 : 1), -1};
      return belowBase + belowRank[std::lower_bound(belowLast.begin(), belowLast.end(), place)->second];
    };
    for (size_t k = 0; k < slab.keys.size(); ++k)
      if (rank[k] >= 0)
        keyOut[base + rank[k]] = Key{slab.keys[k].lo, slab.keys[k].hi};
    int32_t* out = to + outBase[size_t(t)];
    for (int32_t index : slab.out)
      *out++ = index >= 0 ? global(index) : index;
    for (int& point : slab.quadPoints)
      point = global(point);
  }
}

} // namespace

void PoMesh3D::grid3DLevelSurfShapeIndices(const PbGrid3D* mesh, int orientation, const float* cellValues)
{
  m_coordIndexArray->empty();
  const float* levelValues = getIsosurfDataSet();
  const int numNodes = mesh ? mesh->getNumNodes() : 0;
  if (!levelValues || numNodes <= 0)
    return;
  initSurfPointList();
  initOptQuadrangleList();
  int numX = 0, numY = 0, numZ = 0;
  mesh->getDim(numX, numY, numZ);
  if (numX < 2 || numY < 2 || numZ < 2 || std::int64_t(numX) * numY * numZ != numNodes) {
    if (numX >= 2 && numY >= 2 && numZ >= 2)
      grid3DLevelSurfByCells(mesh, orientation, cellValues);
    return;
  }
  // A subclass may have its own addHexahedronLevelSurfPart: it is called cell by cell.
  const std::type_info& kind = typeid(*this);
  bool byEdges = kind == typeid(PoMeshLevelSurf) || kind == typeid(PoMeshCrossSection);
  const std::vector<GridCase>& cases = gridCases();
  for (const GridCase& c : cases)
    byEdges = byEdges && c.usable;
  if (!byEdges) {
    grid3DLevelSurfByCells(mesh, orientation, cellValues);
    return;
  }
  const int numRows = numX * numY;
  const int W = (numZ + 63) / 64;
  const int threads = std::min(
    numX - 1, tessaro::parallel::threadsFor(std::size_t(numX - 1) * std::size_t(numY - 1) * std::size_t(numZ - 1),
                                            c_minGridCellsPerThread));

  // The nodes above the level, as bits; only when one lies at the level is the level moved off
  // the node values and the bits set again.
  GridScratch& g = t_grid;
  g.bits.resize(size_t(numRows) * size_t(W) + 1);
  std::uint64_t* bits = g.bits.data();
  float level = getIsosurfValue();
  // Levels known as axis sums are read from them: the node array is stored only when a node
  // lies at the level, for the move of the level.
  gridlevels::Separable* form =
    m_separableLevels && m_separableLevels->fits(numX, numY, numZ) ? m_separableLevels : nullptr;
  if (!form && m_separableLevels)
    levelValues = m_separableLevels->store(threads);
  if (form) {
    g.boundaries.resize(size_t(numRows));
    gridlevels::countUse();
  }
  auto flag = [&] {
    return form ? flagSeparableAbove(*form, numRows, W, level, bits, g.boundaries.data(), threads)
                : flagNodesAbove(levelValues, numRows, numZ, W, level, bits, threads);
  };
  auto flagAndMove = [&] {
    if (flag()) {
      if (form)
        levelValues = form->store(threads);
      const float before = level;
      adjustIsoval(numNodes, levelValues, level);
      if (level != before)
        flag();
    }
  };
  // A split walk from the node array sets the bits slab by slab.
  const bool flagInWalk = threads > 1 && !form;
  if (!flagInWalk)
    flagAndMove();

  GridSlabWalk walk;
  walk.cases = &cases;
  walk.bits = bits;
  walk.boundaries = form ? g.boundaries.data() : nullptr;
  walk.cellValues = cellValues;
  walk.numY = numY;
  walk.numZ = numZ;
  walk.W = W;
  const PbCell* first = mesh->getCell(0);
  walk.side = !first || first->getOrdering() == 1 ? orientation : 1 - orientation;
  walk.strips = m_isStripSet ? 1 : 0;
  walk.setEdges();
  const int sliceSize = numY * numZ;

  // The first slab numbers its points as the whole surface does. Per-piece values and closing
  // quadrangles go to scratch of the thread that takes them, so a split walk keeps them in
  // `later` and hands them over on the calling thread.
  struct Direct {
    PoMesh3D* self;
    std::vector<SurfKey>& keys;
    std::vector<int32_t> out;
    GridSlab* later;
    void pieceValue(float v)
    {
      if (later)
        later->pieceValue(v);
      else
        self->appendPointValue(v);
    }
    void quads(int count, int* points, float value)
    {
      if (later)
        later->quads(count, points, value);
      else
        self->addOptQuadrangle(count, points, value);
    }
  } direct{this, m_surfKeys, std::move(g.indices), nullptr};
  direct.out.clear();
  if (threads <= 1) {
    g.slots.reset(sliceSize);
    walkGridSlab(walk, 0, numX - 1, g.slots, direct);
    m_coordIndexArray->add(int(direct.out.size()), direct.out.data());
    g.indices = std::move(direct.out);
    addLevelSurfOptQuadrangle(cellValues ? 1 : 0);
    return;
  }

  std::vector<GridSlab>& slabs = g.slabs;
  if (walkSlabs(walk, numX - 1, sliceSize, threads, g.slots, g.teamSlots, slabs, direct,
                flagInWalk ? levelValues : nullptr, level)) {
    // A node lies at the level: the level moves off it, and the walk starts again.
    flagAndMove();
    m_surfKeys.clear();
    direct.out.clear();
    walkSlabs(walk, numX - 1, sliceSize, threads, g.slots, g.teamSlots, slabs, direct);
  }
  numberSlabPoints(slabs, direct.out, g.slots, sliceSize, threads, m_surfKeys, *m_coordIndexArray);
  for (const GridSlab& slab : slabs) {
    for (float v : slab.values)
      appendPointValue(v);
    for (const GridSlab::Quads& q : slab.quadList)
      addOptQuadrangle(q.count, const_cast<int*>(slab.quadPoints.data()) + q.first, q.value);
  }
  g.indices = std::move(direct.out);
  addLevelSurfOptQuadrangle(cellValues ? 1 : 0);
}

void PoMesh3D::grid3DLevelSurfByCells(const PbGrid3D* mesh, int orientation, const float* cellValues)
{
  const unsigned char* f = nullptr;
  if (!beginLevelSurf(mesh, FALSE, f))
    return;
  int numX = 0, numY = 0, numZ = 0;
  mesh->getDim(numX, numY, numZ);
  if (numX < 2 || numY < 2 || numZ < 2)
    return;
  const PbCell* first = mesh->getCell(0);
  const int side = !first || first->getOrdering() == 1 ? orientation : 1 - orientation;
  const int perCell = cellValues ? 1 : 0;
  const int sj = numZ;
  const int si = numY * numZ;
  int nodes[8];
  for (int i = 0; i + 1 < numX; ++i)
    for (int j = 0; j + 1 < numY; ++j) {
      const int row = (i * numY + j) * numZ;
      const int cellRow = (i * (numY - 1) + j) * (numZ - 1);
      unsigned lower = f[row] | f[row + sj] << 1 | f[row + si + sj] << 2 | f[row + si] << 3;
      for (int k = 0; k + 1 < numZ; ++k) {
        const int b = row + k;
        const unsigned upper = f[b + 1] | f[b + sj + 1] << 1 | f[b + si + sj + 1] << 2 | f[b + si + 1] << 3;
        const int caseId = int(upper | lower << 4);
        lower = upper;
        if (caseId == 0 || caseId == 255)
          continue;
        nodes[0] = b + 1;
        nodes[1] = b + sj + 1;
        nodes[2] = b + si + sj + 1;
        nodes[3] = b + si + 1;
        nodes[4] = b;
        nodes[5] = b + sj;
        nodes[6] = b + si + sj;
        nodes[7] = b + si;
        addHexahedronLevelSurfPart(caseId, nodes, side, perCell, perCell ? cellValues[cellRow + k] : 0.0f);
      }
    }
  addLevelSurfOptQuadrangle(perCell);
}

void PbGrid3D::meshSkinFilter(PoMeshSkin* rep, const PoCellFilter* filter) const
{
  rep->grid3DSkinFilter(this, filter);
}
