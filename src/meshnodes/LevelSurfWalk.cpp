#include "LevelSurfWalk.h"

#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/mesh/PbHexahedronCell.h>
#include <Tessaro/mesh/PbTetrahedronCell.h>
#include <Tessaro/mesh/PiMarchingCase.h>

#include "GridLevels.h"
#include "Mesh3DBuilders.h"
#include "internal/Bits.h"
#include "internal/EdgeTable.h"
#include "internal/Parallel.h"
#include "internal/Prefetch.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace levelwalk {

void Surface::clear()
{
  keys.clear();
  pieceValues.clear();
  quads.clear();
  quadPoints.clear();
  points.clear();
  placedFrom = nullptr;
  placedLevel = 0.0f;
}

bool Surface::placedAt(const float* values, float level) const
{
  return placedFrom && placedFrom == values && std::memcmp(&placedLevel, &level, sizeof(float)) == 0 &&
         points.size() == keys.size();
}

void ClosingQuads::clear()
{
  if (m_slots.empty()) {
    m_slots.assign(256, -1);
    m_shift = 64 - 8;
  } else if (!m_quads.empty()) {
    std::fill(m_slots.begin(), m_slots.end(), -1);
  }
  m_quads.clear();
}

unsigned ClosingQuads::slotOf(const int* p) const
{
  std::uint64_t h = std::uint32_t(p[0]);
  for (int k = 1; k < 4; ++k)
    h = (h ^ std::uint32_t(p[k])) * 0x9E3779B97F4A7C15ull;
  return unsigned((h * 0x9E3779B97F4A7C15ull) >> m_shift);
}

void ClosingQuads::add(const int* p, float value)
{
  if (m_slots.empty())
    clear();
  int first = 0;
  for (int k = 1; k < 4; ++k)
    if (p[k] < p[first])
      first = k;
  const Quad quad = {{p[first], p[(first + 1) % 4], p[(first + 2) % 4], p[(first + 3) % 4]}, 1, value, value};
  const unsigned mask = unsigned(m_slots.size() - 1);
  unsigned slot = slotOf(quad.points);
  for (int index; (index = m_slots[slot]) >= 0; slot = (slot + 1) & mask) {
    Quad& old = m_quads[size_t(index)];
    if (std::equal(old.points, old.points + 4, quad.points)) {
      ++old.count;
      old.latestValue = value;
      return;
    }
  }
  m_quads.push_back(quad);
  m_slots[slot] = int(m_quads.size()) - 1;
  if (m_quads.size() * 2 <= m_slots.size())
    return;
  m_slots.assign(m_slots.size() * 2, -1);
  --m_shift;
  const unsigned grownMask = unsigned(m_slots.size() - 1);
  for (int index = 0; index < int(m_quads.size()); ++index) {
    unsigned at = slotOf(m_quads[size_t(index)].points);
    while (m_slots[at] >= 0)
      at = (at + 1) & grownMask;
    m_slots[at] = index;
  }
}

bool flagNodes(const float* values, int count, float level, bool below, unsigned char* flags)
{
  int atLevel = 0;
  // A copy of the level: written through bytes, the flags could otherwise alias it.
  const float at = level;
  unsigned char* __restrict out = flags;
  if (below) {
    for (int n = 0; n < count; ++n) {
      const float v = values[n];
      out[n] = v < at;
      atLevel |= v == at;
    }
  } else {
    for (int n = 0; n < count; ++n) {
      const float v = values[n];
      out[n] = v > at;
      atLevel |= v == at;
    }
  }
  return atLevel != 0;
}

namespace {

// ---------------------------------------------------------------------------------------------
// Grids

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
  // node columns whose values are then uniform outside the rows' crossings); or null. From the
  // rows of bitsFirstSlice on, as `bits`.
  const int* boundaries = nullptr;
  const float* cellValues; // per cell, or null
  int numY, numZ, W;
  int side, strips;
  int bitsFirstSlice = 0; // the node slice whose rows `bits` starts with
  // When not null, the walk also places every point it makes on its edge at `pointLevel`, from
  // these node values and the node positions of the three axes (a regular grid).
  const float* pointValues = nullptr;
  const float* axes[3] = {nullptr, nullptr, nullptr};
  float pointLevel = 0.0f;

  struct Edge {
    int array;
    int slot;               // from the cell's (j, k) in its slice
    int node;               // lower node from the cell's first node
    int stride;             // upper node from the lower one
    int lower[3], upper[3]; // (i, j, k) of its nodes from the cell's first node
  };
  Edge edges[12];

  GridSlabWalk()
  {
    for (int e = 0; e < 12; ++e)
      edges[e] = Edge{0, 0, 0, 0, {0, 0, 0}, {0, 0, 0}};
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
      for (int a = 0; a < 3; ++a)
        edge.lower[a] = edge.upper[a] = d[a];
      ++edge.upper[axis];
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

// Walks the cells of the slices [i0, i1) into `sink`, calling beforeSlice(i) before the cells
// of slice i: sink.keys (a vector of {lo, hi} node pairs, its size the point count),
// sink.points (the places of the points when `Place`), sink.out (the piece indices, -1 after
// each piece), sink.pieceValue(v) after each piece when values are per cell, sink.quads(n,
// points, v) for the closing quadrangles of a cell.
template <bool Place, class Sink, class BeforeSlice>
void walkGridSlab(const GridSlabWalk& w, int i0, int i1, GridSlots& s, Sink& sink, BeforeSlice beforeSlice)
{
  const std::vector<GridCase>& cases = *w.cases;
  const int numY = w.numY, numZ = w.numZ, W = w.W;
  const int sj = numZ;
  const int perCell = w.cellValues ? 1 : 0;
  const float* cellValues = w.cellValues;
  const std::uint64_t* bits = w.bits;
  // Local copies: the tables may be thread-local data, whose address the compiler would
  // otherwise look up again at every use when registers run short.
  int* slots[5];
  int bases[5];
  std::copy_n(s.slots, 5, slots);
  std::copy_n(s.bases, 5, bases);
  // Local while the cells are read: the sink's vectors would be found again at every use, and
  // their ends, written at every point, would share cache lines with the next slab's.
  auto keys = std::move(sink.keys);
  std::vector<int32_t> out = std::move(sink.out);
  auto points = std::move(sink.points);
  const float* pointValues = w.pointValues;
  const float pointLevel = w.pointLevel;
  int numKeys = s.origin + int(keys.size());
  int quadPoints[64];
  for (int i = i0; i < i1; ++i) {
    beforeSlice(i);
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
        const int* r = w.boundaries + ((i - w.bitsFirstSlice) * numY + j);
        const int low = std::min(std::min(r[0], r[1]), std::min(r[numY], r[numY + 1]));
        const int high = std::max(std::max(r[0], r[1]), std::max(r[numY], r[numY + 1]));
        firstWord = std::max(low - 1, 0) >> 6;
        endWord = std::min((std::max(high - 1, 0) >> 6) + 1, W);
        // The slots three rows ahead in every point table, over the crossings of the two cell
        // rows that use them: their first reads would wait for memory, a table's rows lying apart.
        const int rowsAhead = 3;
        if (j + rowsAhead + 1 < numY) {
          const int* ahead = r + rowsAhead;
          const int from =
            std::max(std::min(std::min(ahead[-1], ahead[0]), std::min(ahead[numY - 1], ahead[numY])) - 1, 0);
          const int to =
            std::min(std::max(std::max(ahead[0], ahead[1]), std::max(ahead[numY], ahead[numY + 1])) + 1, numZ - 1);
          for (int t = 0; t < 5; ++t) {
            const int* slot = slots[t] + (j + rowsAhead) * sj;
            tessaro::prefetch::span(slot + from, slot + to, true);
          }
        }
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
          const int k = 64 * wd + tessaro::bits::lowest(crossed);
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
              // Member by member: a pair built on the stack would be read back as one word
              // before its two halves reach the cache, which stalls the store.
              keys.emplace_back();
              keys.back().lo = lo;
              keys.back().hi = lo + edge.stride;
              if (Place) {
                // As the assembly places the point of an edge (the same operations, so the
                // same bits).
                const float vi = pointValues[lo], vj = pointValues[lo + edge.stride];
                const float t = (vi - pointLevel) / (vi - vj);
                points.emplace_back();
                float* p = points.back().xyz;
                const int at[3] = {i, j, k};
                for (int a = 0; a < 3; ++a) {
                  const float pi = w.axes[a][at[a] + edge.lower[a]], pj = w.axes[a][at[a] + edge.upper[a]];
                  p[a] = pi - (pi - pj) * t;
                }
              }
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
  sink.keys = std::move(keys);
  sink.points = std::move(points);
  std::copy_n(slots, 5, s.slots);
  std::copy_n(bases, 5, s.bases);
}

// What a walk from a later slice leaves for the merge. On cache lines of its own: the threads
// walking neighbouring slabs write them at once.
struct alignas(64) GridSlab {
  struct NodePair {
    int lo, hi;
  };
  struct Quads {
    int count, first; // first of their 4 * count points in quadPoints
    float value;
  };
  std::vector<NodePair> keys;
  struct Point {
    Point() {} // not cleared when made
    float xyz[3];
  };
  std::vector<Point> points; // when the walk places them
  std::vector<int32_t> out;
  std::vector<float> values;
  std::vector<int> quadPoints;
  std::vector<Quads> quadList;
  // Of each point: its rank among the points this slab made, or -1 for a point of its first
  // slice, which the slab below made.
  std::vector<int> rank;
  // The points it made on its last node slice, which the slab above finds again: the place of
  // the edge in the slice (twice its lower node's, plus 1 along the second axis) and the point's
  // place among the slab's points.
  struct Shared {
    int edge, point;
  };
  std::vector<Shared> lastSlice;
  int origin = 0; // the slab numbers its points from here
  int numMade = 0;
  int walker = 0;                   // the index of the thread that walked it
  int tie = 0;                      // whether a node it flagged lies at the level
  int firstSlice = 0, endSlice = 0; // the cell slices it walks

  void pieceValue(float v) { values.push_back(v); }
  void quads(int count, const int* points, float value)
  {
    quadList.push_back(Quads{count, int(quadPoints.size()), value});
    quadPoints.insert(quadPoints.end(), points, points + 4 * count);
  }
};

// Scratch of a thread of a split walk, kept from one build to the next: one set of point tables
// walks every slab the thread takes, so that they stay in its cache (tables per slab would be
// read cold, slab after slab), the above bits of the slab's node slices, and the edges of the
// last slice of the slab below while a slab is numbered. On cache lines of its own, as the
// threads write theirs at once.
struct alignas(64) SlabWalkScratch {
  GridSlots slots;
  std::vector<std::uint64_t> bits;
  std::vector<int> boundaries;
  std::vector<int> belowEdges;
};

// Scratch of the grid builder, one per thread as all scratch of the library: the above bits of
// every node row, the slab boundaries, the output indices and the point tables; the slabs of a
// split walk and the scratch of its team.
struct GridScratch {
  std::vector<std::uint64_t> bits;
  std::vector<int> boundaries;
  std::vector<int32_t> indices;
  GridSlots slots;
  std::vector<GridSlab> slabs;
  // One per thread of the team, found by the thread's index: in a thread_local, the address
  // would be looked up again (the library is shared) at nearly every point.
  std::vector<SlabWalkScratch> team;
};

thread_local GridScratch t_grid;

// The place of an edge of node slice `firstNode` as GridSlab::Shared keeps it.
inline int sliceEdge(int lo, int hi, int firstNode)
{
  return 2 * (lo - firstNode) + (hi - lo == 1 ? 0 : 1);
}

// Cells per thread below which a split walk costs more than it gains.
const std::size_t c_minGridCellsPerThread = 1 << 18;

// Fills the above bits of `numRows` node rows on the calling thread, ORing into `tie` whether a
// node value equals the level.
void flagRowsAbove(const float* values, int numRows, int numZ, int W, float level, std::uint64_t* bits, int& tie)
{
  int any = 0; // in a register through the loop
  for (int r = 0; r < numRows; ++r)
    aboveBits(values + size_t(r) * size_t(numZ), numZ, level, bits + size_t(r) * size_t(W), any);
  tie |= any;
}

// Whether body(begin, end) gives true for a range of rows: the `numRows` rows cut into parts
// of at least `minRows` rows, run on the library's threads when `split`.
template <class Body>
bool anyRows(int numRows, std::size_t minRows, bool split, Body body)
{
  const std::size_t parts = split ? tessaro::parallel::partsFor(std::size_t(numRows), minRows) : 1;
  if (parts <= 1)
    return body(0, numRows);
  std::vector<unsigned char> found(parts, 0);
  tessaro::parallel::forEach(parts, [&](std::size_t part) {
    const int begin = int(std::int64_t(numRows) * std::int64_t(part) / std::int64_t(parts));
    const int end = int(std::int64_t(numRows) * std::int64_t(part + 1) / std::int64_t(parts));
    found[part] = body(begin, end) ? 1 : 0;
  });
  return std::find(found.begin(), found.end(), 1) != found.end();
}

// Node rows per part of a split pass: a few hundred thousand nodes.
std::size_t minRowsPerPart(int numZ)
{
  return std::max<std::size_t>(std::size_t(1) << 18 >> 6, (std::size_t(1) << 18) / std::size_t(std::max(numZ, 1)));
}

// The same for every node row, on the threads when `split`; true when a node value equals the
// level.
bool flagNodesAbove(const float* values, int numRows, int numZ, int W, float level, std::uint64_t* bits, bool split)
{
  return anyRows(numRows, minRowsPerPart(numZ), split, [&](int begin, int end) {
    int tie = 0;
    flagRowsAbove(values + size_t(begin) * size_t(numZ), end - begin, numZ, W, level, bits + size_t(begin) * size_t(W),
                  tie);
    return tie != 0;
  });
}

// The above bits of the node rows [begin, end) from the axis sums of a grid with monotone rows,
// each row searched from where the row before crosses the level; `boundaries` receives where
// every row does (both arrays start with row `begin`). ORs into `tie` whether a node value
// equals the level.
void flagSeparableRows(const gridlevels::Separable& form, int begin, int end, int W, float level, std::uint64_t* bits,
                       int* boundaries, int& tie)
{
  int boundary = 0;
  int any = 0;
  for (int r = begin; r < end; ++r) {
    any |= form.rowAbove(std::size_t(r), level, bits + size_t(r - begin) * size_t(W), W, boundary) ? 1 : 0;
    boundaries[r - begin] = boundary;
  }
  tie |= any;
}

// The same for every node row, on the threads when `split`; true when a node value equals the
// level.
bool flagSeparableAbove(const gridlevels::Separable& form, int numRows, int W, float level, std::uint64_t* bits,
                        int* boundaries, bool split)
{
  return anyRows(numRows, minRowsPerPart(int(form.steps.size())), split, [&](int begin, int end) {
    int tie = 0;
    flagSeparableRows(form, begin, end, W, level, bits + size_t(begin) * size_t(W), boundaries + begin, tie);
    return tie != 0;
  });
}

// Walks slabs of consecutive cell slices at once, more slabs than threads, taken as threads come
// free (a thread held up on a busy machine delays only its current slab). Every slab numbers its
// points from the origin of the tables of the thread that takes it (kept from one build to the
// next, not cleared); the first slab walks into `first`, whose keys are the surface's, so that
// its points need only the origin taken off; its per-piece values and quadrangles wait in
// slabs[0] like the others'.
// With `levelValues` or a grid's axis sums `form`, each slab sets the above bits of its own node
// slices right before walking them, while they are at hand, rather than a pass of its own over
// the whole grid first (the node slice two slabs share is flagged by both); true when a node lies
// at the level, and then the walk is to be done again once the level has moved.
template <class FirstSink>
bool walkSlabs(const GridSlabWalk& walk, int numSlices, int sliceSize, int numSlabs, std::vector<SlabWalkScratch>& team,
               std::vector<GridSlab>& slabs, FirstSink& first, const float* levelValues = nullptr,
               const gridlevels::Separable* form = nullptr, float level = 0.0f)
{
  slabs.resize(size_t(numSlabs));
  if (team.size() < size_t(tessaro::parallel::threadCount()))
    team.resize(size_t(tessaro::parallel::threadCount()));
  for (int t = 0; t < numSlabs; ++t) {
    GridSlab& slab = slabs[size_t(t)];
    slab.values.clear();
    slab.quadPoints.clear();
    slab.quadList.clear();
    slab.lastSlice.clear();
    slab.tie = 0;
    slab.firstSlice = int(std::int64_t(numSlices) * t / numSlabs);
    slab.endSlice = int(std::int64_t(numSlices) * (t + 1) / numSlabs);
  }
  first.later = &slabs[0];
  tessaro::parallel::forEach(std::size_t(numSlabs), [&](std::size_t part) {
    const int t = int(part);
    GridSlab& slab = slabs[part];
    slab.walker = tessaro::parallel::threadIndex();
    SlabWalkScratch& scratch = team[size_t(slab.walker)];
    GridSlabWalk own = walk;
    const int numSlabRows = (slab.endSlice - slab.firstSlice + 1) * walk.numY;
    if (levelValues || form) {
      const size_t words = size_t(numSlabRows) * size_t(walk.W) + 1;
      if (scratch.bits.size() < words)
        scratch.bits.resize(words);
      own.bits = scratch.bits.data();
      own.bitsFirstSlice = slab.firstSlice;
    }
    if (form) {
      if (scratch.boundaries.size() < size_t(numSlabRows))
        scratch.boundaries.resize(size_t(numSlabRows));
      own.boundaries = scratch.boundaries.data();
    }
    // The bits of a node slice are set right before the first cells that need them, so that
    // the walk finds the node values still in the cache.
    auto flagSlices = [&](int i) {
      if (!levelValues && !form)
        return;
      const size_t sliceWords = size_t(walk.numY) * size_t(walk.W);
      for (int n = i == slab.firstSlice ? i : i + 1; n <= i + 1; ++n) {
        std::uint64_t* sliceBits = scratch.bits.data() + size_t(n - slab.firstSlice) * sliceWords;
        if (form)
          flagSeparableRows(*form, n * walk.numY, (n + 1) * walk.numY, walk.W, level, sliceBits,
                            scratch.boundaries.data() + size_t(n - slab.firstSlice) * size_t(walk.numY), slab.tie);
        else
          flagRowsAbove(levelValues + size_t(n) * size_t(sliceSize), walk.numY, walk.numZ, walk.W, level, sliceBits,
                        slab.tie);
      }
    };
    // At most three points per node of the slab's node slices.
    GridSlots& slots = scratch.slots;
    slots.reuse(sliceSize, 3 * std::int64_t(slab.endSlice - slab.firstSlice + 1) * sliceSize);
    slab.origin = slots.origin;
    // The ranks, and the points of the last node slice, while the keys are at hand. A point of
    // the first node slice lies on the last slice of the slab below, whose cells there are
    // crossed too: that slab made it itself.
    auto rankKeys = [&](const auto& keys) {
      const int firstNode = slab.firstSlice * sliceSize, lastNode = slab.endSlice * sliceSize;
      const bool shares = t + 1 < numSlabs;
      int made = 0;
      for (size_t k = 0; k < keys.size(); ++k) {
        const int lo = keys[k].lo, hi = keys[k].hi;
        if (shares && lo >= lastNode && hi - lastNode < sliceSize)
          slab.lastSlice.push_back(GridSlab::Shared{sliceEdge(lo, hi, lastNode), int(k)});
        if (t > 0)
          slab.rank[k] = lo >= firstNode && hi - firstNode < sliceSize ? -1 : made++;
      }
      slab.numMade = t > 0 ? made : int(keys.size());
      slots.next = slots.origin + int(keys.size());
    };
    if (t == 0) {
      if (walk.pointValues)
        walkGridSlab<true>(own, 0, slab.endSlice, slots, first, flagSlices);
      else
        walkGridSlab<false>(own, 0, slab.endSlice, slots, first, flagSlices);
      rankKeys(first.keys);
      return;
    }
    slab.keys.clear();
    slab.points.clear();
    slab.out.clear();
    if (walk.pointValues)
      walkGridSlab<true>(own, slab.firstSlice, slab.endSlice, slots, slab, flagSlices);
    else
      walkGridSlab<false>(own, slab.firstSlice, slab.endSlice, slots, slab, flagSlices);
    slab.rank.resize(slab.keys.size());
    rankKeys(slab.keys);
  });
  int tie = 0;
  for (const GridSlab& slab : slabs)
    tie |= slab.tie;
  return tie != 0;
}

// Gives the points of the later slabs their numbers in the whole surface, appending their node
// pairs to `keys`, and writes every slab's piece indices, so numbered, into `indices` (the first
// slab's are `firstOut`, numbered from its origin). A point of a slab's first slice that the
// slab below made keeps that number; the others follow the slabs below in the order the slab
// made them: every slab is numbered at once from the ranks of the points each slab made.
void numberSlabPoints(std::vector<GridSlab>& slabs, const std::vector<int32_t>& firstOut, int sliceSize,
                      std::vector<SlabWalkScratch>& team, std::vector<NodePair>& keys, std::vector<Point>* points,
                      const IndexRoom& room)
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
  if (points)
    points->resize(keys.size());
  Point* pointOut = points ? points->data() : nullptr;
  const int numIndices = outBase[size_t(numSlabs)];
  int32_t* to = room(std::size_t(numIndices));
  NodePair* keyOut = keys.data();
  auto numberSlab = [&](int t) {
    GridSlab& slab = slabs[size_t(t)];
    const int origin = slab.origin;
    if (t == 0) {
      for (size_t k = 0; k < firstOut.size(); ++k)
        to[k] = firstOut[k] >= 0 ? firstOut[k] - origin : firstOut[k];
      for (int& point : slab.quadPoints)
        point -= origin;
      return;
    }
    // The surface's numbers of the points the slab below made on the slice they share.
    const GridSlab& below = slabs[size_t(t) - 1];
    std::vector<int>& belowEdges = team[size_t(tessaro::parallel::threadIndex())].belowEdges;
    if (belowEdges.size() < 2 * size_t(sliceSize))
      belowEdges.resize(2 * size_t(sliceSize));
    const int* belowRank = t > 1 ? below.rank.data() : nullptr;
    const int belowBase = madeBase[size_t(t) - 1];
    for (const GridSlab::Shared& shared : below.lastSlice)
      belowEdges[size_t(shared.edge)] = belowRank ? belowBase + belowRank[shared.point] : shared.point;
    const int* rank = slab.rank.data();
    const int base = madeBase[size_t(t)];
    const int firstNode = slab.firstSlice * sliceSize;
    // From the slab's numbers (from its origin) to the surface's.
    auto global = [&](int number) {
      const int r = rank[number - origin];
      if (r >= 0)
        return base + r;
      const GridSlab::NodePair key = slab.keys[size_t(number - origin)];
      return belowEdges[size_t(sliceEdge(key.lo, key.hi, firstNode))];
    };
    for (size_t k = 0; k < slab.keys.size(); ++k)
      if (rank[k] >= 0) {
        keyOut[base + rank[k]] = NodePair{slab.keys[k].lo, slab.keys[k].hi};
        if (pointOut)
          std::copy_n(slab.points[k].xyz, 3, pointOut[base + rank[k]].xyz);
      }
    int32_t* out = to + outBase[size_t(t)];
    for (int32_t index : slab.out)
      *out++ = index >= 0 ? global(index) : index;
    for (int& point : slab.quadPoints)
      point = global(point);
  };
  tessaro::parallel::forEach(std::size_t(numSlabs), [&](std::size_t t) { numberSlab(int(t)); });
}

// The first slab numbers its points as the whole surface does. Its per-piece values and closing
// quadrangles go to `later` when it walks beside other slabs (slabs[0], numbered with them), to
// the surface otherwise.
struct FirstSlab {
  Surface& surface;
  std::vector<NodePair>& keys;
  std::vector<Point>& points;
  std::vector<int32_t> out;
  GridSlab* later;
  void pieceValue(float v)
  {
    if (later)
      later->pieceValue(v);
    else
      surface.pieceValues.push_back(v);
  }
  void quads(int count, const int* points, float value)
  {
    if (later) {
      later->quads(count, points, value);
      return;
    }
    surface.quads.push_back(Surface::Quads{count, int(surface.quadPoints.size()), value});
    surface.quadPoints.insert(surface.quadPoints.end(), points, points + 4 * count);
  }
};

} // namespace

bool gridCasesUsable()
{
  static const bool usable = [] {
    for (const GridCase& c : gridCases())
      if (!c.usable)
        return false;
    return true;
  }();
  return usable;
}

float walkGrid(const Grid& grid, const MoveLevel& moveLevel, Surface& surface, const IndexRoom& room)
{
  surface.clear();
  const int numX = grid.numX, numY = grid.numY, numZ = grid.numZ;
  const std::vector<GridCase>& cases = gridCases();
  const int numRows = numX * numY;
  const int W = (numZ + 63) / 64;
  const std::size_t numCells = std::size_t(numX - 1) * std::size_t(numY - 1) * std::size_t(numZ - 1);
  const int numSlabs =
    int(std::min<std::size_t>(std::size_t(numX - 1), tessaro::parallel::partsFor(numCells, c_minGridCellsPerThread)));
  const bool split = numSlabs > 1;

  // The nodes above the level, as bits; only when one lies at the level is the level moved off
  // the node values and the bits set again.
  GridScratch& g = t_grid;
  g.bits.resize(size_t(numRows) * size_t(W) + 1);
  std::uint64_t* bits = g.bits.data();
  float level = grid.level;
  const float* levelValues = grid.values;
  // Levels known as axis sums are read from them: the node array is stored only when a node
  // lies at the level, for the move of the level.
  gridlevels::Separable* form = grid.form;
  if (form) {
    g.boundaries.resize(size_t(numRows));
    gridlevels::countUse();
  }
  auto flag = [&] {
    return form ? flagSeparableAbove(*form, numRows, W, level, bits, g.boundaries.data(), split)
                : flagNodesAbove(levelValues, numRows, numZ, W, level, bits, split);
  };
  auto flagAndMove = [&] {
    if (flag()) {
      if (form)
        levelValues = form->store();
      const float before = level;
      moveLevel(levelValues, level);
      if (level != before)
        flag();
    }
  };
  // A split walk sets the bits slab by slab.
  if (!split)
    flagAndMove();

  GridSlabWalk walk;
  walk.cases = &cases;
  walk.bits = bits;
  walk.boundaries = form ? g.boundaries.data() : nullptr;
  walk.cellValues = grid.cellValues;
  walk.numY = numY;
  walk.numZ = numZ;
  walk.W = W;
  walk.side = grid.side;
  walk.strips = grid.strips;
  walk.setEdges();
  const int sliceSize = numY * numZ;
  // A split walk, which sets the bits slice by slice, places the points too when they are
  // wanted and follow from the node array and the axes alone: it finds the node values still in
  // the cache, where a pass of their own would fetch them again.
  if (split && grid.axes[0] && grid.axes[1] && grid.axes[2] && grid.values && !form) {
    std::copy_n(grid.axes, 3, walk.axes);
    walk.pointValues = grid.values;
    walk.pointLevel = grid.level;
  }
  std::vector<Point>* points = walk.pointValues ? &surface.points : nullptr;

  FirstSlab first{surface, surface.keys, surface.points, std::move(g.indices), nullptr};
  first.out.clear();
  if (!split) {
    g.slots.reset(sliceSize);
    walkGridSlab<false>(walk, 0, numX - 1, g.slots, first, [](int) {});
    int32_t* to = room(first.out.size());
    if (!first.out.empty())
      std::memcpy(to, first.out.data(), sizeof(int32_t) * first.out.size());
    g.indices = std::move(first.out);
    return level;
  }

  std::vector<GridSlab>& slabs = g.slabs;
  if (walkSlabs(walk, numX - 1, sliceSize, numSlabs, g.team, slabs, first, form ? nullptr : levelValues, form, level)) {
    // A node lies at the level: the level moves off it, and the walk starts again.
    flagAndMove();
    surface.keys.clear();
    surface.points.clear();
    first.out.clear();
    walkSlabs(walk, numX - 1, sliceSize, numSlabs, g.team, slabs, first);
  }
  numberSlabPoints(slabs, first.out, sliceSize, g.team, surface.keys, points, room);
  for (const GridSlab& slab : slabs) {
    surface.pieceValues.insert(surface.pieceValues.end(), slab.values.begin(), slab.values.end());
    for (const GridSlab::Quads& q : slab.quadList) {
      surface.quads.push_back(Surface::Quads{q.count, int(surface.quadPoints.size()), q.value});
      surface.quadPoints.insert(surface.quadPoints.end(), slab.quadPoints.begin() + q.first,
                                slab.quadPoints.begin() + q.first + 4 * q.count);
    }
  }
  g.indices = std::move(first.out);
  if (points && points->size() == surface.keys.size()) {
    surface.placedFrom = grid.values;
    surface.placedLevel = grid.level;
  }
  return level;
}

// ---------------------------------------------------------------------------------------------
// Tetrahedra

namespace {

// A tetrahedron case as node pairs in the order the indices take them; (-1, -1) ends a piece.
struct TetCase {
  std::vector<std::pair<signed char, signed char>> pieces;
};

// The pieces of one run of cells, with its own point numbers: the points in the order the run
// first meets them (keys) and their numbers by edge.
struct TetPart {
  tessaro::edgetable::EdgeTable numbers;
  std::vector<NodePair> keys;
  std::vector<int32_t> out;
  std::vector<float> values;
  std::vector<std::size_t> slot; // of each point in the shared table
  std::vector<int> global;       // its rank among the points the run meets first, then its number
  int numFirst = 0;
  std::size_t lastCount = 0; // points the run met in the last build
};

thread_local std::vector<TetPart> t_tetParts;
thread_local tessaro::edgetable::SharedEdgeTable t_tetEdges;
thread_local std::vector<unsigned char> t_tetFlags;

// Cells per part below which a split costs more than it gains.
const std::size_t c_minTetCellsPerThread = 1 << 17;

// Numbers the points of every run as the one-thread walk does (part.global), and appends their
// node pairs in that order to `keys`. The edges of every run go into one table filled by all
// threads at once: for each, the first run that meets it, and then the number that run gives it.
// A point's number is that of the one-thread walk: the points a run meets first follow those of
// the runs before it, in the order it meets them.
void numberTetPoints(std::vector<TetPart>& parts, std::vector<NodePair>& keys)
{
  const std::size_t numParts = parts.size();
  std::size_t total = 0;
  for (const TetPart& part : parts)
    total += part.keys.size();
  tessaro::edgetable::SharedEdgeTable& table = t_tetEdges;
  table.reset(total);
  // Named phases, one after the other: the edges met, the points each run meets first, their
  // numbers, the numbers of the points met before.
  tessaro::parallel::forEach(numParts, [&](std::size_t t) {
    TetPart& part = parts[t];
    part.slot.resize(part.keys.size());
    for (std::size_t k = 0; k < part.keys.size(); ++k)
      part.slot[k] = table.insert(part.keys[k].lo, part.keys[k].hi, int(t));
  });
  tessaro::parallel::forEach(numParts, [&](std::size_t t) {
    TetPart& part = parts[t];
    part.global.resize(part.slot.size());
    int first = 0;
    for (std::size_t k = 0; k < part.slot.size(); ++k)
      part.global[k] = table.firstPart(part.slot[k]) == int(t) ? first++ : -1;
    part.numFirst = first;
  });
  std::vector<int> base(numParts);
  int next = int(keys.size());
  for (std::size_t t = 0; t < numParts; ++t) {
    base[t] = next;
    next += parts[t].numFirst;
  }
  keys.resize(size_t(next));
  NodePair* out = keys.data();
  tessaro::parallel::forEach(numParts, [&](std::size_t t) {
    TetPart& part = parts[t];
    for (std::size_t k = 0; k < part.slot.size(); ++k)
      if (part.global[k] >= 0) {
        const int number = base[t] + part.global[k];
        part.global[k] = table.number(part.slot[k]) = number;
        out[number] = part.keys[k];
      }
  });
  tessaro::parallel::forEach(numParts, [&](std::size_t t) {
    TetPart& part = parts[t];
    for (std::size_t k = 0; k < part.slot.size(); ++k)
      if (part.global[k] < 0)
        part.global[k] = table.number(part.slot[k]);
  });
}

} // namespace

float walkTetrahedra(const Tetrahedra& mesh, const MoveLevel& moveLevel, Surface& surface, const IndexRoom& room)
{
  surface.clear();
  const int numCells = mesh.numCells;
  const int numNodes = mesh.numNodes;
  float level = mesh.level;
  if (numCells <= 0 || numNodes <= 0 || !mesh.values || !mesh.cellNodes) {
    room(0);
    return level;
  }
  std::vector<unsigned char>& flagStore = t_tetFlags;
  if (flagStore.size() < std::size_t(numNodes))
    flagStore.resize(std::size_t(numNodes));
  unsigned char* flags = flagStore.data();
  // Only when a node lies at the level is the level moved off the node values and the nodes
  // flagged again.
  if (flagNodes(mesh.values, numNodes, level, false, flags)) {
    const float before = level;
    moveLevel(mesh.values, level);
    if (level != before)
      flagNodes(mesh.values, numNodes, level, false, flags);
  }

  TetCase cases[16];
  for (int id = 1; id < 15; ++id) {
    const PiMarchingCase* entry = PbTetrahedronCell::getMCcase(static_cast<unsigned char>(mesh.side ? id : id ^ 15));
    if (!entry)
      continue;
    const PbArrayOfInt& list = mesh.strips ? entry->getStripNodes() : entry->getPolygonNodes();
    for (int k = 0; k < list.getNum();) {
      if (list[k] < 0) {
        cases[id].pieces.push_back({-1, -1});
        ++k;
        continue;
      }
      cases[id].pieces.push_back({static_cast<signed char>(list[k]), static_cast<signed char>(list[k + 1])});
      k += 2;
    }
    cases[id].pieces.push_back({-1, -1});
  }
  // Runs of cells, each numbering the points it meets in the order it meets them; then, run
  // after run, a point takes the number it already has or the next one, which is the order of
  // the one-thread walk. More runs than threads, taken as threads come free: a thread held up on
  // a busy machine delays only its current run.
  const std::size_t numParts = std::min<std::size_t>(
    std::size_t(numCells), tessaro::parallel::partsFor(std::size_t(numCells), c_minTetCellsPerThread));
  std::vector<TetPart>& parts = t_tetParts;
  parts.resize(numParts);
  const int* cellNodes = mesh.cellNodes;
  const float* cellValues = mesh.cellValues;
  auto walkPart = [&](std::size_t t) {
    TetPart& part = parts[t];
    const int begin = int(std::int64_t(numCells) * std::int64_t(t) / std::int64_t(numParts));
    const int end = int(std::int64_t(numCells) * std::int64_t(t + 1) / std::int64_t(numParts));
    // Room for the points the run met in the last build as well: a table that grows rehashes.
    part.numbers.reset(std::max(std::size_t(end - begin) / 64, part.lastCount));
    part.keys.clear();
    part.out.clear();
    part.values.clear();
    for (int c = begin; c < end; ++c) {
      const int* nodes = cellNodes + 4 * c;
      const int caseId = flags[nodes[0]] | flags[nodes[1]] << 1 | flags[nodes[2]] << 2 | flags[nodes[3]] << 3;
      if (caseId == 0 || caseId == 15)
        continue;
      for (const auto& pair : cases[caseId].pieces) {
        if (pair.first < 0) {
          part.out.push_back(-1);
          if (cellValues)
            part.values.push_back(cellValues[c]);
          continue;
        }
        const int a = nodes[pair.first], b = nodes[pair.second];
        const int lo = std::min(a, b), hi = std::max(a, b);
        bool made = false;
        const int number = part.numbers.findOrAdd(lo, hi, int(part.keys.size()), made);
        if (made)
          part.keys.emplace_back(lo, hi);
        part.out.push_back(number);
      }
    }
    part.lastCount = part.keys.size();
  };
  if (numParts == 1) {
    // One run: its numbers are the surface's.
    walkPart(0);
    TetPart& part = parts[0];
    surface.keys.swap(part.keys);
    surface.pieceValues.swap(part.values);
    int32_t* to = room(part.out.size());
    if (!part.out.empty())
      std::memcpy(to, part.out.data(), sizeof(int32_t) * part.out.size());
    return level;
  }
  tessaro::parallel::forEach(numParts, walkPart);
  numberTetPoints(parts, surface.keys);
  // Every part's indices in their place of the whole list, renumbered on the way.
  std::vector<std::size_t> outBase(numParts + 1, 0);
  for (std::size_t t = 0; t < numParts; ++t)
    outBase[t + 1] = outBase[t] + parts[t].out.size();
  int32_t* indices = room(outBase[numParts]);
  tessaro::parallel::forEach(numParts, [&](std::size_t t) {
    const TetPart& part = parts[t];
    const int* global = part.global.data();
    int32_t* to = indices + outBase[t];
    for (int32_t index : part.out)
      *to++ = index >= 0 ? global[index] : index;
  });
  for (const TetPart& part : parts)
    surface.pieceValues.insert(surface.pieceValues.end(), part.values.begin(), part.values.end());
  return level;
}

} // namespace levelwalk
