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

#include "Mesh3DBuilders.h"

#include <algorithm>
#include <cstdint>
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
// Also ORs into `tie` whether a value equals the level.
void aboveBits(const float* v, int count, float level, std::uint64_t* bits, int& tie)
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

// Scratch of the grid builder, one per thread as all scratch of the library: the above bits of
// every node row, the output indices, and the points made on the edges of two node slices (the
// i-edges between them, the j- and k-edges in each).
struct GridScratch {
  std::vector<std::uint64_t> bits;
  std::vector<int32_t> indices;
  std::vector<int> edges[5];
};

thread_local GridScratch t_grid;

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
  const PbCell* first = mesh->getCell(0);
  const int side = !first || first->getOrdering() == 1 ? orientation : 1 - orientation;
  const int perCell = cellValues ? 1 : 0;
  const int strips = m_isStripSet ? 1 : 0;
  const int sj = numZ;
  const int si = numY * numZ;
  const int numRows = numX * numY;
  const int W = (numZ + 63) / 64;

  // One pass flags the nodes above the level and finds whether one lies at it; only then is the
  // level moved off the node values and the flags set again.
  GridScratch& g = t_grid;
  g.bits.resize(size_t(numRows) * size_t(W) + 1);
  float level = getIsosurfValue();
  for (int pass = 0; pass < 2; ++pass) {
    int tie = 0;
    for (int r = 0; r < numRows; ++r)
      aboveBits(levelValues + size_t(r) * size_t(numZ), numZ, level, g.bits.data() + size_t(r) * size_t(W), tie);
    if (!tie || pass == 1)
      break;
    const float before = level;
    adjustIsoval(numNodes, levelValues, level);
    if (level == before)
      break;
  }
  const std::uint64_t* bits = g.bits.data();

  // Points by edge: the j- and k-edges of the lower and upper node slice, the i-edges between
  // them. An entry is valid when not below the point count at which its array took its slice,
  // so that no array is cleared between slices.
  enum { K_LOW, K_HIGH, J_LOW, J_HIGH, I_EDGES };
  for (std::vector<int>& e : g.edges)
    e.assign(size_t(si), -1);
  int* slots[5] = {g.edges[0].data(), g.edges[1].data(), g.edges[2].data(), g.edges[3].data(), g.edges[4].data()};
  int bases[5] = {0, 0, 0, 0, 0};
  struct Edge {
    int array;
    int slot;   // from the cell's (j, k) in its slice
    int node;   // lower node from the cell's first node
    int stride; // upper node from the lower one
  };
  Edge edges[12];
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

  // Local while the cells are read: a thread-local object is found again at every use.
  std::vector<int32_t> out = std::move(g.indices);
  out.clear();
  std::vector<SurfKey>& keys = m_surfKeys;
  int numKeys = int(keys.size());
  int quadPoints[64];
  for (int i = 0; i + 1 < numX; ++i) {
    if (i > 0) {
      std::swap(slots[K_LOW], slots[K_HIGH]);
      std::swap(bases[K_LOW], bases[K_HIGH]);
      std::swap(slots[J_LOW], slots[J_HIGH]);
      std::swap(bases[J_LOW], bases[J_HIGH]);
      bases[K_HIGH] = bases[J_HIGH] = bases[I_EDGES] = numKeys;
    }
    for (int j = 0; j + 1 < numY; ++j) {
      const int row = (i * numY + j) * numZ;
      const int cellRow = (i * (numY - 1) + j) * (numZ - 1);
      const std::uint64_t* a = bits + size_t(i * numY + j) * size_t(W);
      const std::uint64_t* b = a + W;
      const std::uint64_t* c = b + size_t(numY) * size_t(W);
      const std::uint64_t* d = a + size_t(numY) * size_t(W);
      auto bit = [](const std::uint64_t* r, int k) { return unsigned(r[k >> 6] >> (k & 63)) & 1u; };
      for (int w = 0; w < W; ++w) {
        // Node columns whose four nodes differ, or a cell whose two columns differ: crossed.
        const std::uint64_t x = (a[w] ^ b[w]) | (a[w] ^ c[w]) | (a[w] ^ d[w]);
        const std::uint64_t nextA = w + 1 < W ? a[w + 1] : 0;
        const std::uint64_t nextX =
          w + 1 < W ? (a[w + 1] ^ b[w + 1]) | (a[w + 1] ^ c[w + 1]) | (a[w + 1] ^ d[w + 1]) : 0;
        std::uint64_t crossed = x | (x >> 1) | (nextX << 63) | (a[w] ^ ((a[w] >> 1) | (nextA << 63)));
        const int cellsHere = std::min(64, numZ - 1 - 64 * w);
        if (cellsHere < 64)
          crossed &= (std::uint64_t(1) << cellsHere) - 1;
        while (crossed) {
          const int k = 64 * w + lowestBit(crossed);
          crossed &= crossed - 1;
          const unsigned caseId = bit(a, k + 1) | bit(b, k + 1) << 1 | bit(c, k + 1) << 2 | bit(d, k + 1) << 3 |
                                  bit(a, k) << 4 | bit(b, k) << 5 | bit(c, k) << 6 | bit(d, k) << 7;
          const GridCase& gc = cases[side ? caseId : caseId ^ 255u];
          if (!gc.present)
            continue;
          const int node = row + k;
          const int slice = j * sj + k;
          auto point = [&](int e) {
            const Edge& edge = edges[e];
            int& slot = slots[edge.array][slice + edge.slot];
            if (slot < bases[edge.array]) {
              slot = numKeys++;
              const int lo = node + edge.node;
              keys.push_back({lo, lo + edge.stride});
            }
            return slot;
          };
          const float value = perCell ? cellValues[cellRow + k] : 0.0f;
          for (const signed char e : gc.pieces[strips]) {
            if (e < 0) {
              out.push_back(-1);
              if (perCell)
                appendPointValue(value);
              continue;
            }
            out.push_back(point(e));
          }
          out.push_back(-1);
          if (perCell)
            appendPointValue(value);
          if (!gc.hasQuads)
            continue;
          int numPoints = 0;
          for (const signed char e : gc.quadEdges)
            quadPoints[numPoints++] = point(e);
          if (gc.reportQuads)
            addOptQuadrangle(gc.numQuads, quadPoints, value);
        }
      }
    }
  }
  m_coordIndexArray->add(int(out.size()), out.data());
  g.indices = std::move(out);
  addLevelSurfOptQuadrangle(perCell);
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
