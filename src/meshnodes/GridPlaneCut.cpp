#include "GridPlaneCut.h"

#include "CellCutTopology.h"
#include "internal/Parallel.h"
#include "internal/Prefetch.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gridcut {
namespace {

// The corners of a cell below and above the plane by their distances (bit c for corner c), and
// whether one lies on it; NaN is neither.
inline void cellSides(const float* dist, int& below, int& above, int& onPlane)
{
#if defined(__SSE2__)
  const __m128 lo = _mm_loadu_ps(dist), hi = _mm_loadu_ps(dist + 4), zero = _mm_setzero_ps();
  below = _mm_movemask_ps(_mm_cmplt_ps(lo, zero)) | _mm_movemask_ps(_mm_cmplt_ps(hi, zero)) << 4;
  above = _mm_movemask_ps(_mm_cmpgt_ps(lo, zero)) | _mm_movemask_ps(_mm_cmpgt_ps(hi, zero)) << 4;
  onPlane = (_mm_movemask_ps(_mm_cmpeq_ps(lo, zero)) | _mm_movemask_ps(_mm_cmpeq_ps(hi, zero))) != 0;
#else
  below = above = onPlane = 0;
  for (int c = 0; c < 8; ++c) {
    below |= (dist[c] < 0.0f) << c;
    above |= (dist[c] > 0.0f) << c;
    onPlane |= dist[c] == 0.0f;
  }
#endif
}

// Whether every corner lies at least about 1e-19 off the plane (NaN does not), below which the
// product of two distances may vanish.
inline bool offPlane(const float* dist)
{
#if defined(__SSE2__)
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)), tiny = _mm_set1_ps(1e-19f);
  const int lo = _mm_movemask_ps(_mm_cmpge_ps(_mm_and_ps(_mm_loadu_ps(dist), magnitude), tiny));
  const int hi = _mm_movemask_ps(_mm_cmpge_ps(_mm_and_ps(_mm_loadu_ps(dist + 4), magnitude), tiny));
  return (lo & hi) == 0xF;
#else
  bool off = true;
  for (int c = 0; c < 8; ++c)
    off = off && std::fabs(dist[c]) >= 1e-19f;
  return off;
#endif
}

using cellcut::CutRecord;

const cellcut::CutTopology& c_hexahedron = cellcut::c_topology[3];

// The corners of a grid cell in the cutter's order, as offsets along (i, j, k): (I+1,J,K),
// (I+1,J+1,K), (I+1,J+1,K+1), (I+1,J,K+1), (I,J,K+1), (I,J+1,K+1), (I,J+1,K), (I,J,K).
const int c_corner[8][3] = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}};

// Slot tables: on-plane nodes, k-edges and j-edges of the lower and upper node layer of the
// current cell layer (in pairs, lower first), and i-edges between them.
enum { NODE_LOW, NODE_HIGH, K_LOW, K_HIGH, J_LOW, J_HIGH, I_EDGES, NUM_TABLES };

bool isLow(int table)
{
  return table < I_EDGES && (table & 1) == 0;
}

// Where the point of a corner, or of a hexahedron edge, is kept: table, and slot from the
// cell's (j, k) as (dj, dk). `fresh`: no cell before this one makes that point (the other cells
// holding it come later in the row, layer or next layer), so its slot need not be read: reading
// slots last written two layers ago is what a cut cell waits for most.
struct Slot {
  int table;
  int dj;
  int dk;
  int fresh;
};

struct CellSlots {
  Slot corners[8];
  Slot edges[12];
};

CellSlots makeCellSlots()
{
  CellSlots s;
  for (int c = 0; c < 8; ++c) {
    const int* p = c_corner[c];
    s.corners[c] = {p[0] ? NODE_HIGH : NODE_LOW, p[1], p[2], p[0] && p[1] && p[2]};
  }
  for (int e = 0; e < 12; ++e) {
    const int* p = c_corner[c_hexahedron.edges[e][0]];
    const int* q = c_corner[c_hexahedron.edges[e][1]];
    const int lo[3] = {std::min(p[0], q[0]), std::min(p[1], q[1]), std::min(p[2], q[2])};
    if (p[0] != q[0])
      s.edges[e] = {I_EDGES, lo[1], lo[2], lo[1] && lo[2]};
    else if (p[1] != q[1])
      s.edges[e] = {lo[0] ? J_HIGH : J_LOW, lo[1], lo[2], lo[0] && lo[2]};
    else
      s.edges[e] = {lo[0] ? K_HIGH : K_LOW, lo[1], lo[2], lo[0] && lo[1]};
  }
  return s;
}

const CellSlots c_slots = makeCellSlots();

// What a cell with no corner on the plane does, by the corners below it (bit c for corner c):
// the edges crossed in edge order, and the order its points chain into the polygon (positions in
// that list), as the general cut of a cell finds them.
struct CutCase {
  int numEdges;
  int edges[12];
  int isPolygon;
  int numChain;
  int chain[12];
  int reversed[12]; // the chain turned the other way from its first point
};

struct CutCases {
  CutCase cases[256];
  CutCases()
  {
    for (int id = 0; id < 256; ++id) {
      CutCase& c = cases[id];
      CutRecord records[12];
      c.numEdges = 0;
      for (int e = 0; e < 12; ++e) {
        const int below0 = (id >> c_hexahedron.edges[e][0]) & 1;
        const int below1 = (id >> c_hexahedron.edges[e][1]) & 1;
        if (below0 == below1)
          continue;
        records[c.numEdges] = {c.numEdges, c_hexahedron.edgeMask[e], 0};
        c.edges[c.numEdges++] = e;
      }
      c.isPolygon = c.numEdges >= 3 && c.numEdges <= c_hexahedron.largestPolygon;
      int n = 0;
      if (c.isPolygon)
        cellcut::chainCutPolygon(records, c.numEdges, [&c, &n](int q) { c.chain[n++] = q; });
      c.numChain = n;
      for (int q = 0; q < n; ++q)
        c.reversed[q] = c.chain[q == 0 ? 0 : n - q];
    }
  }
};

const CutCases c_cases;

bool facesBackwards(const Plane& plane, const float* p0, const float* p1, const float* p2)
{
  return cellcut::facesBackwards(plane.a, plane.b, plane.c, p0, p1, p2);
}

// A thread's slot tables, kept from one cut to the next. A slot holds the thread's running count
// at the point's making, and is valid when not below the count at which its table took its
// layer: no table is ever cleared between layers, chunks or cuts.
struct Tables {
  std::vector<int> slots[NUM_TABLES];
  int* at[NUM_TABLES] = {};
  int base[NUM_TABLES] = {};
  int count = 0;
  std::size_t size = 0;

  void prepare(std::size_t layerSize)
  {
    if (layerSize != size || count > (1 << 30)) {
      for (auto& table : slots)
        table.assign(layerSize, -1);
      size = layerSize;
      count = 0;
    }
    for (int t = 0; t < NUM_TABLES; ++t) {
      at[t] = slots[t].data();
      base[t] = count;
    }
  }
};

Tables& threadTables()
{
  static thread_local Tables tables;
  return tables;
}

// A run of cell layers [iBegin, iEnd) cut by one thread. Point indices are local to the chunk;
// in a chunk after the first, a point of its first node layer is the previous chunk's, referred
// to as -2 - key until the chunks are put together. Aligned to a cache line, as the chunks'
// results: threads side by side update them.
struct alignas(64) Chunk {
  int iBegin = 0, iEnd = 0;
  Result* out = nullptr;
  /// Polygons whose first three points wait for the previous chunk's, by their first index.
  std::vector<std::size_t> pending;
  /// (key, index) of the points made on the chunk's last node layer.
  std::vector<std::pair<int, int>> exports;
  std::size_t firstLayerEnd = 0;
};

// Shared by every chunk of one cut.
struct Setup {
  const Grid* grid;
  Plane plane;
  std::vector<float> cz; // c z of each node layer along k, for separable axes
  int narrowK = 0;       // the distance is monotonic along k: the crossed cells of a row are found
  int rising = 1;        // by search, `rising` telling in which direction
};

class Cutter {
public:
  Cutter(const Setup& setup, Tables& tables, Chunk& chunk, bool external)
    : m_setup(setup), m_grid(*setup.grid), m_plane(setup.plane), m_tables(tables), m_chunk(chunk), m_external(external)
  {
  }

  void run();

private:
  void nextLayer(int i);
  void cutRow(int i, int j);
  void cutCell(int j, int k, const float* dist, int below, int above);
  int edgePoint(int e, int j, int k, const float* dist);
  int cornerPoint(int c, int j, int k, int& made);
  // Corner c of cell k of the current row: its node and its position.
  int cornerNode(int c, int k) const { return m_rowNode + m_nodeOffset[c] + k; }
  void cornerAt(int c, int k, float* p) const;
  // `at`: the slot's place in its table, (j + s.dj) numZ + k + s.dk.
  int place(const Slot& s, int at, int& fresh);
  void emit(const int* points, int n, int cell);
  // emit for a cell of no corner on the plane, its polygon's chain and reverse from its case.
  void emitCase(const int* points, const CutCase& cc, int cell);
  void generalCell(int j, int k, int cell, const float* dist);
  // The distance of node (i, j, k) to the plane, as the cut of a row finds it.
  float nodeDistance(int i, int j, int k) const;
  // Whether the cell before this one across the face holding its `n` corners on the plane has
  // drawn that face: it has, when it was cut with just those corners on the plane.
  bool faceDrawnBefore(int j, int k, const int* onPlane, int n) const;
  // The narrowest [kBegin, kEnd) holding every cell of the row with corners on both sides;
  // `lowerFound`: the bounds of the lower columns (dj = 0) are exact already.
  void crossedRange(const float (&column)[2][2], bool lowerFound, int& kBegin, int& kEnd);

  const Setup& m_setup;
  const Grid& m_grid;
  const Plane m_plane;
  Tables& m_tables;
  Chunk& m_chunk;
  bool m_external;
  bool m_lastLayer = false;
  int m_start = 0;
  // The current row (i, j) and its first node; the node offsets of the corners.
  int m_i = 0, m_j = 0, m_rowNode = 0;
  int m_nodeOffset[8] = {};
  // The places of the slots of the corners and edges in their tables, from the cell's (j, k).
  int m_cornerAt[8] = {}, m_edgeAt[12] = {};
  // The node distances of the current row's four node columns, for separable axes.
  std::vector<float> m_columns;
  // Per column (di, dj) of the row: the count of leading nodes below the plane on the rising
  // side and the first node above it, carried from row to row as the starting guesses.
  int m_low[2][2] = {{0, 0}, {0, 0}};
  int m_high[2][2] = {{0, 0}, {0, 0}};
  // Whether the last row found its upper columns' bounds (its columns were all finite).
  bool m_upperFound = false;
  // Those of the first row of the last layer, whose upper columns are the next layer's lower ones.
  int m_rowStartLow[2][2] = {{0, 0}, {0, 0}};
  int m_rowStartHigh[2][2] = {{0, 0}, {0, 0}};
};

void Cutter::run()
{
  m_start = m_tables.count;
  const int n = m_grid.numZ;
  for (int c = 0; c < 8; ++c) {
    const int* o = c_corner[c];
    m_nodeOffset[c] = (o[0] * m_grid.numY + o[1]) * n + o[2];
    m_cornerAt[c] = c_slots.corners[c].dj * n + c_slots.corners[c].dk;
  }
  for (int e = 0; e < 12; ++e)
    m_edgeAt[e] = c_slots.edges[e].dj * n + c_slots.edges[e].dk;
  if (m_grid.axes[0])
    m_columns.resize(4 * std::size_t(n));
  for (int di = 0; di < 2; ++di)
    for (int dj = 0; dj < 2; ++dj)
      m_low[di][dj] = m_high[di][dj] = m_rowStartLow[di][dj] = m_rowStartHigh[di][dj] = n / 2;
  for (int i = m_chunk.iBegin; i < m_chunk.iEnd; ++i) {
    nextLayer(i);
    m_lastLayer = i + 1 == m_chunk.iEnd;
    for (int j = 0; j + 1 < m_grid.numY; ++j)
      cutRow(i, j);
    if (i == m_chunk.iBegin) {
      m_chunk.firstLayerEnd = m_chunk.out->indices.size();
      m_external = false;
    }
  }
}

void Cutter::nextLayer(int i)
{
  Tables& t = m_tables;
  if (i == m_chunk.iBegin)
    return; // every table invalid, as prepared
  // The upper layer becomes the lower one; the old lower tables take the new upper layer.
  for (int low : {NODE_LOW, K_LOW, J_LOW}) {
    std::swap(t.at[low], t.at[low + 1]);
    t.base[low] = t.base[low + 1];
    t.base[low + 1] = t.count;
  }
  t.base[I_EDGES] = t.count;
}

void Cutter::crossedRange(const float (&column)[2][2], bool lowerFound, int& kBegin, int& kEnd)
{
  const int n = m_grid.numZ;
  const float* cz = m_setup.cz.data();
  const float d = m_plane.d;
  const int rising = m_setup.rising;
  // Along a column the distance is monotonic: the nodes on the falling side form a prefix and
  // those on the rising side a suffix.
  auto low = [&](float col, int k) {
    const float dist = col + cz[k] - d;
    return rising ? dist < 0.0f : dist > 0.0f;
  };
  auto high = [&](float col, int k) {
    const float dist = col + cz[k] - d;
    return rising ? dist > 0.0f : dist < 0.0f;
  };
  int minLow = n, maxHigh = 0;
  for (int di = 0; di < 2; ++di)
    for (int dj = 0; dj < 2; ++dj) {
      if (dj == 0 && lowerFound) {
        minLow = std::min(minLow, m_low[di][0]);
        maxHigh = std::max(maxHigh, m_high[di][0]);
        continue;
      }
      const float col = column[di][dj];
      int& p = m_low[di][dj];
      while (p > 0 && !low(col, p - 1))
        --p;
      while (p < n && low(col, p))
        ++p;
      int& q = m_high[di][dj];
      while (q > 0 && high(col, q - 1))
        --q;
      while (q < n && !high(col, q))
        ++q;
      minLow = std::min(minLow, p);
      maxHigh = std::max(maxHigh, q);
    }
  // Cell k lies wholly on the falling side when k + 1 < minLow, wholly on the rising side when
  // k >= maxHigh.
  kBegin = std::max(0, minLow - 1);
  kEnd = std::min(maxHigh, n - 1);
}

void Cutter::cutRow(int i, int j)
{
  const Grid& g = m_grid;
  const Plane& pl = m_plane;
  const int numY = g.numY, numZ = g.numZ;
  m_i = i;
  m_j = j;
  m_rowNode = (i * numY + j) * numZ;
  float dist[8];
  // Whether the cell has corners on both sides, or one on the plane; `below` gets the corners
  // below it (bit c for corner c) and `above` those above.
  int below = 0, above = 0;
  auto sideMix = [&]() {
    int onPlane = 0;
    cellSides(dist, below, above, onPlane);
    return (below && above) || onPlane;
  };
  if (g.axes[0]) {
    const float* cz = m_setup.cz.data();
    float column[2][2];
    for (int di = 0; di < 2; ++di)
      for (int dj = 0; dj < 2; ++dj)
        column[di][dj] = pl.a * g.axes[0][i + di] + pl.b * g.axes[1][j + dj];
    int kBegin = 0, kEnd = numZ - 1;
    const bool lowerFound = j > 0 && m_upperFound;
    m_upperFound = false;
    if (m_setup.narrowK && std::isfinite(column[0][0]) && std::isfinite(column[0][1]) && std::isfinite(column[1][0]) &&
        std::isfinite(column[1][1])) {
      if (j > 0) {
        // The upper columns of the last row are this row's lower ones, their bounds found
        // from the same distances.
        for (int di = 0; di < 2; ++di) {
          m_low[di][0] = m_low[di][1];
          m_high[di][0] = m_high[di][1];
        }
      } else {
        // The first row starts from the upper columns of the last layer's first row.
        for (int di = 0; di < 2; ++di)
          for (int dj = 0; dj < 2; ++dj) {
            m_low[di][dj] = m_rowStartLow[1][dj];
            m_high[di][dj] = m_rowStartHigh[1][dj];
          }
      }
      crossedRange(column, lowerFound, kBegin, kEnd);
      m_upperFound = true;
      if (j == 0)
        for (int di = 0; di < 2; ++di)
          for (int dj = 0; dj < 2; ++dj) {
            m_rowStartLow[di][dj] = m_low[di][dj];
            m_rowStartHigh[di][dj] = m_high[di][dj];
          }
    }
    if (kBegin >= kEnd)
      return;
    // The slots this row reads or writes, in every table and both node rows, were last touched a
    // layer or more ago: asked for at once, they arrive together rather than one cell at a time.
    {
      const Tables& t = m_tables;
      for (int table = 0; table < NUM_TABLES; ++table)
        for (int dj = 0; dj < 2; ++dj) {
          const int* row = t.at[table] + (j + dj) * numZ;
          tessaro::prefetch::span(row + kBegin, row + kEnd + 1, false);
        }
    }
    // The distances of the row's four node columns, each node once rather than once per cell.
    float* columns[2][2];
    for (int di = 0; di < 2; ++di)
      for (int dj = 0; dj < 2; ++dj) {
        float* to = m_columns.data() + (2 * di + dj) * numZ;
        const float col = column[di][dj];
        for (int k = kBegin; k <= kEnd; ++k)
          to[k] = col + cz[k] - pl.d;
        columns[di][dj] = to;
      }
    for (int k = kBegin; k < kEnd; ++k) {
      // As the test of the cell's first node against the slab.
      const float first = columns[0][0][k];
      if (!(first < pl.slab && -first < pl.slab))
        continue;
      for (int c = 0; c < 8; ++c) {
        const int* o = c_corner[c];
        dist[c] = columns[o[0]][o[1]][k + o[2]];
      }
      if (!sideMix())
        continue;
      cutCell(j, k, dist, below, above);
    }
    return;
  }
  for (int k = 0; k + 1 < numZ; ++k) {
    const int n7 = (i * numY + j) * numZ + k;
    const float first = pl.a * g.x[n7] + pl.b * g.y[n7] + pl.c * g.z[n7] - pl.d;
    if (!(first < pl.slab && -first < pl.slab))
      continue;
    for (int c = 0; c < 8; ++c) {
      const int n = cornerNode(c, k);
      dist[c] = pl.a * g.x[n] + pl.b * g.y[n] + pl.c * g.z[n] - pl.d;
    }
    if (!sideMix())
      continue;
    cutCell(j, k, dist, below, above);
  }
}

void Cutter::cornerAt(int c, int k, float* p) const
{
  const Grid& g = m_grid;
  if (g.axes[0]) {
    const int* o = c_corner[c];
    p[0] = g.axes[0][m_i + o[0]];
    p[1] = g.axes[1][m_j + o[1]];
    p[2] = g.axes[2][k + o[2]];
  } else {
    const int n = cornerNode(c, k);
    p[0] = g.x[n];
    p[1] = g.y[n];
    p[2] = g.z[n];
  }
}

void Cutter::cutCell(int j, int k, const float* dist, int below, int above)
{
  const Grid& g = m_grid;
  const int numY = g.numY, numZ = g.numZ;
  const int cell = (m_i * (numY - 1) + j) * (numZ - 1) + k;
  // Room for every point a cell can make (four corners, twelve edges) and its polygon.
  Result& out = *m_chunk.out;
  out.points.reserveMore(3 * 16);
  out.values.reserveMore(16);
  out.indices.reserveMore(17);
  // Below about 1e-19 the product of two distances may vanish: such cells, and those with a
  // corner on the plane (or not a number), take the general path.
  if ((below | above) != 0xFF || !offPlane(dist)) {
    generalCell(j, k, cell, dist);
    return;
  }
  const CutCase& cc = c_cases.cases[below];
  int points[12];
  for (int q = 0; q < cc.numEdges; ++q)
    points[q] = edgePoint(cc.edges[q], j, k, dist);
  if (!cc.isPolygon)
    return;
  emitCase(points, cc, cell);
}

int Cutter::place(const Slot& s, int at, int& fresh)
{
  Tables& t = m_tables;
  int& slot = t.at[s.table][at];
  fresh = 0;
  if (!s.fresh && slot >= t.base[s.table])
    return slot - m_start;
  auto key = [&] { return (s.table >> 1) * m_grid.numY * m_grid.numZ + at; };
  if (m_external && isLow(s.table))
    return -2 - key();
  slot = t.count++;
  fresh = 1;
  const int index = slot - m_start;
  if (m_lastLayer && s.table < I_EDGES && !isLow(s.table))
    m_chunk.exports.push_back({key(), index});
  return index;
}

int Cutter::edgePoint(int e, int j, int k, const float* dist)
{
  int fresh = 0;
  const int index = place(c_slots.edges[e], j * m_grid.numZ + k + m_edgeAt[e], fresh);
  if (fresh) {
    const int e0 = c_hexahedron.edges[e][0], e1 = c_hexahedron.edges[e][1];
    const float t = dist[e0] / (dist[e0] - dist[e1]);
    Result& out = *m_chunk.out;
    if (m_grid.values && m_grid.perNode) {
      const float v0 = m_grid.values[cornerNode(e0, k)], v1 = m_grid.values[cornerNode(e1, k)];
      out.values.pushReserved(v0 + t * (v1 - v0));
    }
    float p0[3], p1[3];
    cornerAt(e0, k, p0);
    cornerAt(e1, k, p1);
    float* p = out.points.extendReserved(3);
    p[0] = p0[0] + t * (p1[0] - p0[0]);
    p[1] = p0[1] + t * (p1[1] - p0[1]);
    p[2] = p0[2] + t * (p1[2] - p0[2]);
  }
  return index;
}

int Cutter::cornerPoint(int c, int j, int k, int& made)
{
  const int index = place(c_slots.corners[c], j * m_grid.numZ + k + m_cornerAt[c], made);
  if (made) {
    Result& out = *m_chunk.out;
    if (m_grid.values && m_grid.perNode)
      out.values.pushReserved(m_grid.values[cornerNode(c, k)]);
    cornerAt(c, k, out.points.extendReserved(3));
  }
  return index;
}

void Cutter::emit(const int* points, int n, int cell)
{
  Result& out = *m_chunk.out;
  const std::size_t start = out.indices.size();
  int32_t* p = out.indices.extendReserved(std::size_t(n));
  std::copy(points, points + n, p);
  if (n >= 3) {
    if (p[0] < 0 || p[1] < 0 || p[2] < 0) {
      m_chunk.pending.push_back(start);
    } else {
      const float* coords = out.points.data();
      if (facesBackwards(m_plane, coords + 3 * p[0], coords + 3 * p[1], coords + 3 * p[2]))
        std::reverse(p + 1, p + n);
    }
  }
  if (!m_grid.perNode && m_grid.values)
    out.values.pushReserved(m_grid.values[cell]);
  if (n)
    out.indices.pushReserved(-1);
}

void Cutter::emitCase(const int* points, const CutCase& cc, int cell)
{
  const int p0 = points[cc.chain[0]], p1 = points[cc.chain[1]], p2 = points[cc.chain[2]];
  if (p0 < 0 || p1 < 0 || p2 < 0) {
    int chained[12];
    for (int q = 0; q < cc.numChain; ++q)
      chained[q] = points[cc.chain[q]];
    emit(chained, cc.numChain, cell);
    return;
  }
  // The order picked rather than reversed after: which way a polygon turns is not foreseeable.
  Result& out = *m_chunk.out;
  const float* coords = out.points.data();
  const int* order =
    facesBackwards(m_plane, coords + 3 * p0, coords + 3 * p1, coords + 3 * p2) ? cc.reversed : cc.chain;
  int32_t* p = out.indices.extendReserved(std::size_t(cc.numChain) + 1);
  for (int q = 0; q < cc.numChain; ++q)
    p[q] = points[order[q]];
  p[cc.numChain] = -1;
  if (!m_grid.perNode && m_grid.values)
    out.values.pushReserved(m_grid.values[cell]);
}

void Cutter::generalCell(int j, int k, int cell, const float* dist)
{
  const cellcut::CutTopology& topology = c_hexahedron;
  CutRecord records[12];
  int numRecords = 0;
  int onPlane[8];
  int numOnPlane = 0;
  for (int c = 0; c < 8; ++c)
    if (dist[c] == 0.0f)
      onPlane[numOnPlane++] = c;
  if (numOnPlane > 4)
    return;
  for (int q = 0; q < numOnPlane; ++q) {
    const int c = onPlane[q];
    int made = 0;
    const int index = cornerPoint(c, j, k, made);
    records[numRecords++] = {index, topology.nodeMask[c], 0};
  }
  // A face of the cell lying in the plane is drawn by the first cell that has it.
  if (numOnPlane > 2 && faceDrawnBefore(j, k, onPlane, numOnPlane))
    return;
  for (int e = 0; e < 12; ++e) {
    const int e0 = topology.edges[e][0];
    const int e1 = topology.edges[e][1];
    if (!(dist[e0] * dist[e1] < 0.0f))
      continue;
    const int index = edgePoint(e, j, k, dist);
    if (numRecords < 12)
      records[numRecords++] = {index, topology.edgeMask[e], 0};
  }
  const int r = numRecords;
  if (r < 3 || r > topology.largestPolygon)
    return;
  int chained[12];
  int n = 0;
  cellcut::chainCutPolygon(records, r, [&](int index) { chained[n++] = index; });
  emit(chained, n, cell);
}

float Cutter::nodeDistance(int i, int j, int k) const
{
  const Grid& g = m_grid;
  const Plane& pl = m_plane;
  if (g.axes[0]) {
    const float column = pl.a * g.axes[0][i] + pl.b * g.axes[1][j];
    return column + m_setup.cz[std::size_t(k)] - pl.d;
  }
  const int n = (i * g.numY + j) * g.numZ + k;
  return pl.a * g.x[n] + pl.b * g.y[n] + pl.c * g.z[n] - pl.d;
}

bool Cutter::faceDrawnBefore(int j, int k, const int* onPlane, int n) const
{
  // Two cells have three or more nodes in common only across a face: the one before this cell
  // is across the face where the corners on the plane all lie at offset 0 along one axis.
  int axis = -1;
  for (int a = 0; a < 3 && axis < 0; ++a) {
    int same = 1;
    for (int q = 0; q < n; ++q)
      same &= c_corner[onPlane[q]][a] == 0;
    if (same)
      axis = a;
  }
  const int cell[3] = {m_i, j, k};
  if (axis < 0 || cell[axis] == 0)
    return false;
  int at[3] = {m_i, j, k};
  --at[axis];
  // That cell was cut when its first node is within the slab, and it stopped at the face with
  // the same points when its corners on the plane are just those of the face, this cell's.
  if (!(std::fabs(nodeDistance(at[0], at[1], at[2])) < m_plane.slab))
    return false;
  for (int c = 0; c < 8; ++c) {
    const int* o = c_corner[c];
    const float dist = nodeDistance(at[0] + o[0], at[1] + o[1], at[2] + o[2]);
    int shared = 0;
    if (o[axis] == 1)
      for (int q = 0; q < n; ++q) {
        const int* p = c_corner[onPlane[q]];
        int same = 1;
        for (int a = 0; a < 3; ++a)
          same &= a == axis || p[a] == o[a];
        shared |= same;
      }
    if ((dist == 0.0f) != bool(shared))
      return false;
  }
  return true;
}

// Whether c z along k never falls, never rises, or neither.
void prepareAxes(Setup& setup)
{
  const Grid& g = *setup.grid;
  setup.narrowK = 0;
  if (!g.axes[0])
    return;
  setup.cz.resize(std::size_t(std::max(g.numZ, 0)));
  bool finite = std::isfinite(setup.plane.d);
  for (int k = 0; k < g.numZ; ++k) {
    setup.cz[std::size_t(k)] = setup.plane.c * g.axes[2][k];
    finite = finite && std::isfinite(setup.cz[std::size_t(k)]);
  }
  bool up = true, down = true;
  for (int k = 0; k + 1 < g.numZ; ++k) {
    up = up && setup.cz[std::size_t(k)] <= setup.cz[std::size_t(k + 1)];
    down = down && setup.cz[std::size_t(k)] >= setup.cz[std::size_t(k + 1)];
  }
  setup.narrowK = finite && (up || down);
  setup.rising = up ? 1 : 0;
}

// Of each key of a node layer's points (3 layerSize of them), the index a chunk gave the point,
// or -1: per thread, kept from one cut to the next, and set back to -1 after every use, so that
// no chunk sorts its points for the next one to search.
std::vector<int>& indexByKey(std::size_t numKeys)
{
  static thread_local std::vector<int> indices;
  if (indices.size() < numKeys)
    indices.assign(numKeys, -1);
  return indices;
}

// Finds, in place, the previous chunk's points for chunk `c`'s references to them: -2 - key
// becomes -2 - (the point's index in the previous chunk). False when a reference finds no point:
// the previous chunk did not make it, so the one-thread cut would have made it later, with
// another index.
bool resolve(std::vector<Chunk>& chunks, int c, std::size_t layerSize)
{
  const auto& exports = chunks[std::size_t(c - 1)].exports;
  std::vector<int>& indexOf = indexByKey(3 * layerSize);
  for (const std::pair<int, int>& point : exports)
    indexOf[std::size_t(point.first)] = point.second;
  int32_t* indices = chunks[std::size_t(c)].out->indices.data();
  const std::size_t end = chunks[std::size_t(c)].firstLayerEnd;
  bool found = true;
  for (std::size_t q = 0; q < end && found; ++q) {
    if (indices[q] > -2)
      continue;
    const int index = indexOf[std::size_t(-2 - indices[q])];
    found = index >= 0;
    indices[q] = -2 - index;
  }
  for (const std::pair<int, int>& point : exports)
    indexOf[std::size_t(point.first)] = -1;
  return found;
}

// Puts resolved chunk `n` into its place in `room`: indices offset by the points made before,
// the waiting polygons oriented. `points` holds each chunk's first point in the whole cut.
void join(const std::vector<Chunk>& chunks, std::size_t n, const Plane& plane, const std::vector<std::size_t>& points,
          const std::vector<std::size_t>& values, const std::vector<std::size_t>& indices, const Room& room)
{
  const Chunk& chunk = chunks[n];
  const Result& out = *chunk.out;
  std::copy(out.points.begin(), out.points.end(), room.points + 3 * points[n]);
  std::copy(out.values.begin(), out.values.end(), room.values + values[n]);
  const int32_t offset = int32_t(points[n]);
  const int32_t previous = n > 0 ? int32_t(points[n - 1]) : 0;
  int32_t* to = room.indices + indices[n];
  const int32_t* from = out.indices.data();
  const std::size_t count = out.indices.size();
  for (std::size_t q = 0; q < count; ++q) {
    const int32_t index = from[q];
    to[q] = index >= 0 ? index + offset : index == -1 ? -1 : previous + (-2 - index);
  }
  // A waiting polygon's points are this chunk's or the previous one's, read where they were
  // made: the previous chunk may still be copying its own.
  auto coords = [&](int32_t index) -> const float* {
    const std::size_t k = std::size_t(index);
    if (k >= points[n])
      return out.points.data() + 3 * (k - points[n]);
    return chunks[n - 1].out->points.data() + 3 * (k - points[n - 1]);
  };
  for (std::size_t start : chunk.pending) {
    int32_t* p = to + start;
    int size = 0;
    while (p[size] >= 0)
      ++size;
    if (facesBackwards(plane, coords(p[0]), coords(p[1]), coords(p[2])))
      std::reverse(p + 1, p + size);
  }
}

// The first layer of each of `numChunks` chunks of about even work (and `layers` last): for
// separable axes, a layer's work is the scan of its rows and the cells of the rows the plane
// crosses, found by search along monotonic axes; else the layers are shared out evenly.
std::vector<int> chunkStarts(const Setup& setup, int layers, int numChunks)
{
  std::vector<int> starts(std::size_t(numChunks) + 1);
  for (int c = 0; c <= numChunks; ++c)
    starts[std::size_t(c)] = int(std::int64_t(layers) * c / numChunks);
  const Grid& g = *setup.grid;
  if (!setup.narrowK)
    return starts;
  const int rows = g.numY - 1;
  const Plane& pl = setup.plane;
  bool up = true, down = true;
  for (int j = 0; j + 1 < g.numY; ++j) {
    const float by0 = pl.b * g.axes[1][j], by1 = pl.b * g.axes[1][j + 1];
    up = up && by0 <= by1;
    down = down && by0 >= by1;
  }
  if (!up && !down)
    return starts;
  const float czLo = std::min(setup.cz.front(), setup.cz.back()) - pl.d;
  const float czHi = std::max(setup.cz.front(), setup.cz.back()) - pl.d;
  // The first row in [0, rows) for which `test` holds, `test` false then true along the rows.
  auto firstRow = [rows](auto test) {
    int lo = 0, hi = rows;
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (test(mid))
        hi = mid;
      else
        lo = mid + 1;
    }
    return lo;
  };
  // A row the plane crosses costs about sixteen times the search of one it misses.
  constexpr double c_rowWork = 1.0, c_crossedRowWork = 16.0;
  std::vector<double> total(std::size_t(layers) + 1, 0.0);
  for (int i = 0; i < layers; ++i) {
    const float ax0 = pl.a * g.axes[0][i], ax1 = pl.a * g.axes[0][i + 1];
    const float axLo = std::min(ax0, ax1) + czLo, axHi = std::max(ax0, ax1) + czHi;
    auto lowest = [&](int j) { return axLo + std::min(pl.b * g.axes[1][j], pl.b * g.axes[1][j + 1]); };
    auto highest = [&](int j) { return axHi + std::max(pl.b * g.axes[1][j], pl.b * g.axes[1][j + 1]); };
    int crossed = 0;
    if (up)
      crossed =
        firstRow([&](int j) { return !(lowest(j) < 0.0f); }) - firstRow([&](int j) { return highest(j) > 0.0f; });
    else
      crossed =
        firstRow([&](int j) { return !(highest(j) > 0.0f); }) - firstRow([&](int j) { return lowest(j) < 0.0f; });
    total[std::size_t(i) + 1] = total[std::size_t(i)] + c_rowWork * rows + c_crossedRowWork * std::max(crossed, 0);
  }
  const double all = total[std::size_t(layers)];
  for (int c = 1; c < numChunks; ++c) {
    const double share = all * c / numChunks;
    int at = int(std::lower_bound(total.begin(), total.end(), share) - total.begin());
    at = std::max(at, starts[std::size_t(c) - 1] + 1);
    starts[std::size_t(c)] = std::min(at, layers - (numChunks - c));
  }
  return starts;
}

// Whether `room` holds the counts asked for.
bool hasRoom(const Room& room, std::size_t numPoints, std::size_t numValues, std::size_t numIndices)
{
  return (room.points || !numPoints) && (room.values || !numValues) && (room.indices || !numIndices);
}

// Cuts `layers` cell layers in `numParts` chunks (at most one a layer), in named phases: the
// chunks, each resolved as soon as it and the one before are done; the room, asked for on the
// calling thread; the chunks put into it. Returns 1 when the cut is made, 0 when the room could
// not be had, -1 when a chunk missed a point of the one before (the one-thread cut is left).
int cutInChunks(const Setup& setup, int layers, std::size_t numParts, Workspace& work, const Destination& to)
{
  const int numChunks = int(std::min<std::size_t>(std::size_t(layers), numParts));
  const std::size_t n = std::size_t(numChunks);
  std::vector<Chunk> chunks(n);
  if (work.chunks.size() < n)
    work.chunks.resize(n);
  const std::vector<int> starts = chunkStarts(setup, layers, numChunks);
  for (int c = 0; c < numChunks; ++c) {
    Chunk& chunk = chunks[std::size_t(c)];
    chunk.iBegin = starts[std::size_t(c)];
    chunk.iEnd = starts[std::size_t(c) + 1];
    chunk.out = &work.chunks[std::size_t(c)];
    chunk.out->points.clear();
    chunk.out->values.clear();
    chunk.out->indices.clear();
  }
  const std::size_t layerSize = std::size_t(setup.grid->numY) * std::size_t(setup.grid->numZ);
  std::unique_ptr<std::atomic<int>[]> done(new std::atomic<int>[n]);
  std::unique_ptr<std::atomic<int>[]> claimed(new std::atomic<int>[n]);
  for (std::size_t c = 0; c < n; ++c) {
    done[c].store(0);
    claimed[c].store(0);
  }
  std::atomic<int> missing{0};
  // Chunk c is resolved by whichever thread finds it and the one before done first.
  auto tryResolve = [&](int c) {
    if (c < 1 || c >= numChunks || !done[std::size_t(c - 1)].load() || !done[std::size_t(c)].load())
      return;
    if (claimed[std::size_t(c)].exchange(1) == 0 && !resolve(chunks, c, layerSize))
      missing.store(1);
  };
  std::vector<std::size_t> points(n + 1, 0), values(n + 1, 0), indices(n + 1, 0);
  Room room;
  int made = 0;
  // The chunks' cuts.
  tessaro::parallel::forEach(n, [&](std::size_t part) {
    const int c = int(part);
    Tables& tables = threadTables();
    tables.prepare(layerSize);
    Chunk& chunk = chunks[part];
    Cutter(setup, tables, chunk, c > 0).run();
    done[part].store(1);
    tryResolve(c);
    tryResolve(c + 1);
  });
  // The room for all of them, on the calling thread.
  for (std::size_t c = 0; c < n; ++c) {
    points[c + 1] = points[c] + chunks[c].out->points.size() / 3;
    values[c + 1] = values[c] + chunks[c].out->values.size();
    indices[c + 1] = indices[c] + chunks[c].out->indices.size();
  }
  if (missing.load())
    return -1;
  room = to(points[n], values[n], indices[n]);
  made = hasRoom(room, points[n], values[n], indices[n]) ? 1 : 0;
  // The chunks put into it.
  if (made == 1)
    tessaro::parallel::forEach(n, [&](std::size_t c) { join(chunks, c, setup.plane, points, values, indices, room); });
  return made;
}

// The counts of `r` into `to`, false when it has no room for them.
bool deliver(const Result& r, const Destination& to)
{
  const Room room = to(r.points.size() / 3, r.values.size(), r.indices.size());
  if (!hasRoom(room, r.points.size() / 3, r.values.size(), r.indices.size()))
    return false;
  std::copy(r.points.begin(), r.points.end(), room.points);
  std::copy(r.values.begin(), r.values.end(), room.values);
  std::copy(r.indices.begin(), r.indices.end(), room.indices);
  return true;
}

} // namespace

bool cut(const Grid& grid, const Plane& plane, std::size_t numParts, Workspace& work, const Destination& to)
{
  Result& result = work.result;
  result.points.clear();
  result.values.clear();
  result.indices.clear();
  if (grid.numX < 2 || grid.numY < 2 || grid.numZ < 2)
    return deliver(result, to);
  Setup setup{&grid, plane, {}, 0, 1};
  prepareAxes(setup);
  const int layers = grid.numX - 1;
  if (numParts > 1 && layers > 1) {
    const int made = cutInChunks(setup, layers, numParts, work, to);
    if (made >= 0)
      return made == 1;
  }
  Chunk whole;
  whole.iBegin = 0;
  whole.iEnd = layers;
  whole.out = &result;
  Tables& tables = threadTables();
  tables.prepare(std::size_t(grid.numY) * std::size_t(grid.numZ));
  Cutter(setup, tables, whole, false).run();
  return deliver(result, to);
}

} // namespace gridcut
