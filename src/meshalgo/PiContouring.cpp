#include <Tessaro/meshalgo/PiContouring.h>

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/mesh/PbCartesianGrid2D.h>
#include <Tessaro/mesh/PbIndexedMesh2D.h>
#include <Tessaro/mesh/PbMesh2D.h>
#include <Tessaro/mesh/PbParalCartesianGrid2D.h>
#include <Tessaro/mesh/PbPolarGrid2D.h>
#include <Tessaro/mesh/PbQuadrangleMesh2D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>
#include "internal/Bits.h"
#include "internal/EdgeTable.h"
#include "internal/Parallel.h"
#include "internal/UniformAxis.h"
#include <Tessaro/mesh/PbTriangleMesh2D.h>
#include <Tessaro/meshalgo/PiIsovalueMove.h>

#include <Inventor/nodes/SoCoordinate3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

// The crossing edge of a side by its node pair. Only the sides that carry a crossing enter it;
// edge numbers do not depend on it, only on the order in which the elements meet their sides.
class PiContouring::SideHash {
public:
  void reset(std::size_t expected) { m_table.reset(expected); }
  /// The edge of the pair, or 0 when the pair is not there yet.
  int find(int lo, int hi) const
  {
    const int edge = m_table.find(lo, hi);
    return edge < 0 ? 0 : edge;
  }
  void insert(int lo, int hi, int edge)
  {
    bool made = false;
    m_table.findOrAdd(lo, hi, edge, made);
  }

private:
  tessaro::edgetable::EdgeTable m_table;
};

namespace {

/// Where the isovalue v crosses the side from the lower-valued end L to the higher-valued end H.
inline float crossingParameter(float v, float vL, float vH)
{
  return (v - vL) / (vH - vL);
}

inline float lerp(float a, float b, float t)
{
  return a + t * (b - a);
}

} // namespace

int PiContouring::pointThreads(int numPoints)
{
  return tessaro::parallel::threadsFor(std::size_t(numPoints), 1 << 18);
}

PiContouring::PiContouring()
  : m_dataMapping(nullptr), m_mesh(nullptr), m_material(nullptr), m_materialBinding(nullptr), m_group(nullptr),
    m_meshKind(INDEXED_ELEMENTS), m_numGeometryPoints(0), m_nx(0), m_ny(0), m_numCells(0), m_sideHash(new SideHash)
{
  m_elementNodes.reserve(200);
  m_edges.reserve(200);
  m_nodes.reserve(200);
  m_points.reserve(200);
  m_edges.push_back(CrossEdge{0, 0, 0, 0, 0, {-1, -1}});
  m_nodes.push_back(IsoNode{0, 0, {0, 0}, 0});
}

PiContouring::~PiContouring()
{
  delete m_sideHash;
}

void PiContouring::setDataMapping(const PbDataMapping* mapping)
{
  m_dataMapping = mapping;
}

void PiContouring::setMesh(const PbMesh2D* mesh, const float* z)
{
  if (mesh)
    mesh->meshContouring(this, z);
}

// ---------------------------------------------------------------------------------------------
// Geometry

void PiContouring::setGridGeometry(MeshKind kind, int nx, int ny, const float* z)
{
  m_meshKind = kind;
  m_nx = nx;
  m_ny = ny;
  // The cells stay implicit: their nodes follow from the cell index.
  m_numCells = nx >= 2 && ny >= 2 ? (nx - 1) * (ny - 1) : 0;
  m_elementNodes.clear();
  resetCrossings();
  m_numGeometryPoints = nx * ny;
  // The node points too follow from the grid's axes, and are written out only when needed.
  m_points.resize(std::size_t(m_numGeometryPoints));
  m_nodePointsReady = false;
  if (z)
    m_nodeZ.assign(z, z + std::size_t(m_numGeometryPoints));
  else
    m_nodeZ.clear();
}

void PiContouring::setMesh(const PbCartesianGrid2D* grid, const float* z)
{
  if (!grid)
    return;
  int nx, ny;
  const float *x, *y;
  grid->getGeometry(nx, ny, x, y);
  m_mesh = grid;
  setGridGeometry(CARTESIAN_GRID, nx, ny, z);
  m_gridX = x;
  m_gridY = y;
}

void PiContouring::setMesh(const PbParalCartesianGrid2D* grid, const float* z)
{
  if (!grid)
    return;
  int nx, ny;
  const float *x, *y;
  grid->getGeometry(nx, ny, x, y);
  m_mesh = grid;
  setGridGeometry(PARAL_CARTESIAN_GRID, nx, ny, z);
  m_axisX.assign(x, x + nx);
  m_axisY.assign(y, y + ny);
}

void PiContouring::setMesh(const PbRegularCartesianGrid2D* grid, const float* z)
{
  if (!grid)
    return;
  int nx, ny;
  float xmin, ymin, xmax, ymax;
  grid->getGeometry(nx, ny, xmin, ymin, xmax, ymax);
  m_mesh = grid;
  setGridGeometry(REGULAR_GRID, nx, ny, z);
  // Where the grid places its own nodes.
  tessaro::uniformaxis::uniformAxis(xmin, xmax, nx, m_axisX);
  tessaro::uniformaxis::uniformAxis(ymin, ymax, ny, m_axisY);
}

void PiContouring::setMesh(const PbPolarGrid2D* grid, const float* z)
{
  if (!grid)
    return;
  int nx, ny;
  const float *r, *t;
  grid->getGeometry(nx, ny, r, t);
  m_mesh = grid;
  setGridGeometry(POLAR_GRID, nx, ny, z);
  m_polarR.assign(r, r + nx);
  m_polarT.assign(t, t + ny);
  m_axisX.resize(std::size_t(ny > 0 ? ny : 0));
  m_axisY.resize(std::size_t(ny > 0 ? ny : 0));
  for (int j = 0; j < ny; ++j) {
    m_axisX[j] = std::cos(t[j]);
    m_axisY[j] = std::sin(t[j]);
  }
}

PiContouring::RowBlocks PiContouring::rowBlocks(int numRows, std::size_t work, std::size_t minPerThread)
{
  const int threads = tessaro::parallel::threadsFor(work, minPerThread);
  return RowBlocks{threads, threads > 1 ? std::max(1, std::min(numRows, 4 * threads)) : 1, numRows};
}

SbVec3f PiContouring::gridPoint(int i, int j) const
{
  const int n = i * m_ny + j;
  const float z = m_nodeZ.empty() ? 0.0f : m_nodeZ[std::size_t(n)];
  switch (m_meshKind) {
  case CARTESIAN_GRID: return SbVec3f(m_gridX[n], m_gridY[n], z);
  case POLAR_GRID: return SbVec3f(m_polarR[i] * m_axisX[j], m_polarR[i] * m_axisY[j], z);
  default: return SbVec3f(m_axisX[i], m_axisY[j], z);
  }
}

SbVec3f PiContouring::nodePoint(int n) const
{
  return m_nodePointsReady ? m_points[std::size_t(n)] : gridPoint(n / m_ny, n % m_ny);
}

// Node points of row i, from node j0 up to j1, at their places in the row.
void PiContouring::writeNodeRow(SbVec3f* row, int i, int j0, int j1) const
{
  if (m_meshKind != REGULAR_GRID && m_meshKind != PARAL_CARTESIAN_GRID) {
    for (int j = j0; j < j1; ++j)
      row[j] = gridPoint(i, j);
    return;
  }
  // The grids of two axes (gridPoint's values).
  const float x = m_axisX[std::size_t(i)];
  const float* y = m_axisY.data();
  const float* z = m_nodeZ.empty() ? nullptr : m_nodeZ.data() + std::size_t(i) * std::size_t(m_ny);
  for (int j = j0; j < j1; ++j)
    row[j].setValue(x, y[j], z ? z[j] : 0.0f);
}

void PiContouring::writePointPart(SbVec3f* out, int part, std::size_t end) const
{
  const std::size_t begin = std::size_t(part) * kPointPart;
  end = std::min(end, begin + kPointPart);
  std::size_t n = begin;
  if (!m_nodePointsReady) {
    const std::size_t ny = std::size_t(m_ny);
    const std::size_t nodeEnd = std::min(end, std::size_t(m_numGeometryPoints));
    while (n < nodeEnd) {
      const std::size_t i = n / ny;
      const std::size_t rowEnd = std::min(nodeEnd, (i + 1) * ny);
      writeNodeRow(out + i * ny, int(i), int(n - i * ny), int(rowEnd - i * ny));
      n = rowEnd;
    }
  }
  if (n < end)
    std::copy(m_points.data() + n, m_points.data() + end, out + n);
}

// The parts on the threads as they come free: the fresh pages of the target are cleared on every
// core.
void PiContouring::writePointsBelow(SbVec3f* out, std::size_t end) const
{
  const int parts = numPointParts(end);
  const int threads = tessaro::parallel::threadsFor(end, 1 << 17);
  tessaro::parallel::forEachOn(threads, std::size_t(parts),
                               [&](std::size_t part) { writePointPart(out, int(part), end); });
}

void PiContouring::writePoints(SbVec3f* out) const
{
  writePointsBelow(out, m_points.size());
}

void PiContouring::makeNodePointsReady()
{
  if (m_nodePointsReady)
    return;
  writePointsBelow(m_points.data(), std::size_t(m_numGeometryPoints));
  m_nodePointsReady = true;
}

void PiContouring::setNodes(const PbMesh2D* mesh, int numNodes, const float* x, const float* y, const float* z)
{
  m_mesh = mesh;
  m_meshKind = INDEXED_ELEMENTS;
  m_elementNodes.clear();
  resetCrossings();
  m_nodePointsReady = true;
  if (!x || !y || numNodes < 0)
    numNodes = 0;
  m_numGeometryPoints = numNodes;
  m_points.resize(std::size_t(numNodes));
  for (int n = 0; n < numNodes; ++n)
    m_points[n].setValue(x[n], y[n], z ? z[n] : 0.0f);
}

void PiContouring::setMesh(const PbIndexedMesh2D* mesh, const float* z)
{
  if (!mesh)
    return;
  int numNodes, numCells;
  const float *x, *y;
  const int *cellNodes, *cellSizes;
  mesh->getGeometry(numNodes, x, y, numCells, cellNodes, cellSizes);
  setNodes(mesh, numNodes, x, y, z);
  if (!cellNodes || !cellSizes)
    return;
  const int* flags = mesh->getElemOrientation() != PbIndexedMesh2D::NO_ORIENTATION ? mesh->getOrientFlags() : nullptr;
  std::vector<int>& reversed = m_strip;
  for (int c = 0, start = 0; c < numCells; start += cellSizes[c], ++c) {
    const int* nodes = cellNodes + start;
    const int m = cellSizes[c];
    if (flags && flags[c] != 1) {
      reversed.assign(std::reverse_iterator<const int*>(nodes + m), std::reverse_iterator<const int*>(nodes));
      addElems(m, reversed.data());
    } else {
      addElems(m, nodes);
    }
  }
}

void PiContouring::setMesh(const PbTriangleMesh2D* mesh, const float* z)
{
  if (!mesh)
    return;
  int numNodes, numCells;
  const float *x, *y;
  const int* const* rows;
  mesh->getGeometry(numNodes, x, y, numCells, rows);
  setRowCells(mesh, numNodes, x, y, z, numCells, rows, 3);
}

void PiContouring::setMesh(const PbQuadrangleMesh2D* mesh, const float* z)
{
  if (!mesh)
    return;
  int numNodes, numCells;
  const float *x, *y;
  const int* const* rows;
  mesh->getGeometry(numNodes, x, y, numCells, rows);
  setRowCells(mesh, numNodes, x, y, z, numCells, rows, 4);
}

void PiContouring::setRowCells(const PbIndexedMesh2D* mesh, int numNodes, const float* x, const float* y,
                               const float* z, int numCells, const int* const* rows, int size)
{
  setNodes(mesh, numNodes, x, y, z);
  if (!rows)
    return;
  const int* flags = mesh->getElemOrientation() != PbIndexedMesh2D::NO_ORIENTATION ? mesh->getOrientFlags() : nullptr;
  m_elementNodes.reserve(std::size_t(numCells));
  for (int c = 0; c < numCells; ++c) {
    const int* n = rows[c];
    const int last = size - 1;
    // A clockwise cell is turned round about its first node.
    if (flags && flags[c] != 1)
      addElement(n[0], n[last], n[last - 1], size == 4 ? n[1] : 0, size);
    else
      addElement(n[0], n[1], n[2], size == 4 ? n[3] : 0, size);
  }
}

void PiContouring::initGeometry()
{
  // A grid's points are not kept (its mesh may be gone by now): setPoints gives the new ones.
  if (!m_nodePointsReady) {
    m_points.clear();
    m_numGeometryPoints = 0;
    m_nodePointsReady = true;
  }
  m_elementNodes.clear();
  resetCrossings();
  m_meshKind = INDEXED_ELEMENTS;
}

void PiContouring::addElement(int a, int b, int c, int d, int count)
{
  m_elementNodes.push_back(ElementNodes{{a, b, c, count == 4 ? d : 0}, std::uint8_t(count)});
}

PiContouring::Element PiContouring::element(int e) const
{
  Element el{{0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0};
  el.state = std::uint8_t(elementNodes(e, el.nodes));
  if (const ElementCrossings* c = crossingsOf(e)) {
    std::copy(c->edges, c->edges + 4, el.edges);
    el.numCrossed = std::uint8_t(c->numCrossed);
  }
  return el;
}

// Element tables of the grids, written out for the element forms (threshold removal).
void PiContouring::makeElementsExplicit()
{
  if (m_meshKind == INDEXED_ELEMENTS)
    return;
  // The element forms read their node points from the table.
  makeNodePointsReady();
  m_elementNodes.resize(std::size_t(m_numCells));
  ElementNodes* e = m_elementNodes.data();
  for (int i = 0; i + 1 < m_nx; ++i)
    for (int j = 0; j + 1 < m_ny; ++j, ++e) {
      const int n = i * m_ny + j;
      *e = ElementNodes{{n, n + m_ny, n + m_ny + 1, n + 1}, 4};
    }
  m_meshKind = INDEXED_ELEMENTS;
}

void PiContouring::addElems(int n, const int* nodes)
{
  if (n < 3 || !nodes)
    return;
  for (int k = 1; k + 1 < n; k += 2) {
    if (k + 2 <= n - 1)
      addElement(nodes[0], nodes[k], nodes[k + 1], nodes[k + 2], 4);
    else
      addElement(nodes[0], nodes[k], nodes[k + 1], 0, 3);
  }
}

void PiContouring::addStripElems(int n, const int* nodes)
{
  if (n < 3 || !nodes)
    return;
  m_strip.clear();
  for (int k = 1; k < n; k += 2)
    m_strip.push_back(nodes[k]);
  for (int k = (n - 1) & ~1; k >= 0; k -= 2)
    m_strip.push_back(nodes[k]);
  addElems(n, m_strip.data());
}

void PiContouring::setPoints(int n, const SoCoordinate3* coords)
{
  if (!coords || n < 0)
    n = 0;
  else
    n = std::min(n, coords->point.getNum());
  m_points.resize(std::size_t(n));
  if (n > 0)
    std::copy(coords->point.getValues(0), coords->point.getValues(0) + n, m_points.begin());
  m_numGeometryPoints = n;
  m_nodePointsReady = true;
}

// ---------------------------------------------------------------------------------------------
// Threshold removal

void PiContouring::removeThresholdElements(const float* values)
{
  m_keptValues[0] = -std::numeric_limits<float>::infinity();
  m_keptValues[1] = std::numeric_limits<float>::infinity();
  m_removedByThresholds = false;
  if (!m_dataMapping || !m_dataMapping->isTransparencyEnabled() || !values)
    return;
  int minEnabled = 0, maxEnabled = 0;
  m_dataMapping->thresholdsEnabled(minEnabled, maxEnabled);
  float minValue, minTransparency, maxValue, maxTransparency;
  m_dataMapping->getMinRGBThreshold(minValue, minTransparency);
  m_dataMapping->getMaxRGBThreshold(maxValue, maxTransparency);
  const float deleted = m_dataMapping->getTransparencyValueDeletedParts();
  const bool useMin = minEnabled && minTransparency >= deleted;
  const bool useMax = maxEnabled && maxTransparency >= deleted;
  if (!useMin && !useMax)
    return;

  m_removedByThresholds = true;
  if (useMin)
    m_keptValues[0] = minValue;
  if (useMax)
    m_keptValues[1] = maxValue;
  makeElementsExplicit();
  const int numPoints = m_numGeometryPoints;
  auto inside = [&](int node) {
    if (node < 0 || node >= numPoints)
      return false;
    const float v = values[node];
    return (!useMin || v > minValue) && (!useMax || v < maxValue);
  };
  for (ElementNodes& e : m_elementNodes) {
    if (e.state == 0)
      continue;
    int kept[4];
    int numInside = 0;
    for (int k = 0; k < e.state; ++k)
      if (inside(e.nodes[k]))
        kept[numInside++] = e.nodes[k];
    if (numInside < 3) {
      e.state = 0;
    } else if (numInside == 3 && e.state == 4) {
      // The triangle of the three inside nodes, in their order around the quadrangle.
      e.nodes[0] = kept[0];
      e.nodes[1] = kept[1];
      e.nodes[2] = kept[2];
      e.nodes[3] = 0;
      e.state = 3;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Tracing

// Only the elements crossed by the last trace hold a record; the others stay untouched.
void PiContouring::resetCrossings()
{
  for (int e : m_crossedElements)
    m_crossingOf[std::size_t(e)] = 0;
  m_crossedElements.clear();
  m_crossedCells.clear();
  m_gridCrossings = false;
  m_crossings.clear();
}

void PiContouring::enterCrossing(int elem, int side, int edge)
{
  int& record = m_crossingOf[std::size_t(elem)];
  if (record == 0) {
    m_crossings.push_back(ElementCrossings{{0, 0, 0, 0}, 0});
    m_crossedElements.push_back(elem);
    record = int(m_crossings.size());
  }
  ElementCrossings& c = m_crossings[std::size_t(record - 1)];
  c.edges[side] = edge;
  ++c.numCrossed;
}

// Band of every point: the number of isovalues strictly below its value (NaN: 0). A side is
// crossed by the isovalues of ranks band(lower end) .. band(higher end) - 1. Returns whether
// some value equals an isovalue. Bands are bytes while fewer than 255 isovalues are traced, so
// that the scans of the grid sides read a quarter of the memory.
bool PiContouring::computeBands(const float* values)
{
  m_smallBands = m_sortedIso.size() < 255;
  if (m_smallBands) {
    m_smallBand.resize(std::size_t(m_numGeometryPoints));
    return computeBandsInto(m_smallBand.data(), values);
  }
  m_band.resize(std::size_t(m_numGeometryPoints));
  return computeBandsInto(m_band.data(), values);
}

template <class Band>
bool PiContouring::computeBandsInto(Band* bands, const float* values) const
{
  const int count = int(m_sortedIso.size());
  const float* sorted = m_sortedIso.data();
  const int numPoints = m_numGeometryPoints;
  const int numRuns = pointRuns(numPoints);
  const int threads = pointThreads(numPoints);
  auto run = [&](std::size_t r) {
    bool tie = false;
    int band = 0;
    for (int n = int(r) * kPointRun, end = std::min(numPoints, n + kPointRun); n < end; ++n) {
      const float v = values[n];
      // Neighbouring points mostly share a band: try the previous one first.
      if (!((band == 0 || sorted[band - 1] < v) && (band == count || !(sorted[band] < v))))
        band = int(std::lower_bound(sorted, sorted + count, v) - sorted);
      bands[n] = Band(band);
      tie = tie || (band < count && sorted[band] == v);
    }
    return tie;
  };
  return tessaro::parallel::reduceOn(threads, std::size_t(numRuns), false, run, [](bool a, bool b) { return a || b; });
}

namespace {

// What one pass over the values gives for a single level.
struct OneLevelPass {
  int numEqual = 0;
  int numAbove = 0;
  float above = 0.0f;            ///< the smallest value above the level (+inf: none, or only +inf)
  float below = 0.0f;            ///< the greatest value below the level (-inf: none, or only -inf)
  float low = 0.0f, high = 0.0f; ///< finite extremes, withRange
};

// Band codes 0 (below, or NaN), 1 (above) and 2 (equal) in the same loop as the sums, which the
// compiler vectorises: the values are read once.
template <bool withRange>
OneLevelPass oneLevelPass(const float* values, int numPoints, float level, std::uint8_t* bands)
{
  const float inf = std::numeric_limits<float>::infinity();
  const float largest = std::numeric_limits<float>::max();
  int numEqual = 0, numAbove = 0;
  float above = inf, below = -inf, low = inf, high = -inf;
  TESSARO_SIMD(reduction(+ : numEqual, numAbove) reduction(min : above, low) reduction(max : below, high))
  for (int n = 0; n < numPoints; ++n) {
    const float x = values[n];
    const bool isAbove = level < x;
    const bool isEqual = x == level;
    bands[n] = std::uint8_t(int(isAbove) | int(isEqual) << 1);
    numEqual += isEqual;
    numAbove += isAbove;
    above = std::min(above, isAbove ? x : inf);
    below = std::max(below, x < level ? x : -inf);
    if (withRange) {
      const bool isFinite = std::fabs(x) <= largest;
      low = std::min(low, isFinite ? x : inf);
      high = std::max(high, isFinite ? x : -inf);
    }
  }
  return OneLevelPass{numEqual, numAbove, above, below, low, high};
}

void addPass(OneLevelPass& to, const OneLevelPass& pass)
{
  to.numEqual += pass.numEqual;
  to.numAbove += pass.numAbove;
  to.above = std::min(to.above, pass.above);
  to.below = std::max(to.below, pass.below);
  to.low = std::min(to.low, pass.low);
  to.high = std::max(to.high, pass.high);
}

// What a move of the level needs. An infinite nearest value is no neighbour (no gap to it, no float
// step onto it), but an infinite value above still sets the side the level moves to.
void describeAround(PiIsovalueMove::Neighbourhood& around, const OneLevelPass& pass, int numPoints)
{
  around.numEqual = pass.numEqual;
  around.allEqualSize = numPoints;
  around.hasAbove = pass.numAbove > 0;
  around.above = pass.above;
  around.hasBelow = pass.below > -std::numeric_limits<float>::infinity();
  around.below = pass.below;
}

// Calls f(k) for every k below n where x[k] and y[k] differ. Most sides carry nothing: runs of 16
// bytes of equal bands are skipped at once.
template <class Band, class F>
inline void forEachDiffering(const Band* x, const Band* y, int n, F f)
{
  const int run = int(16 / sizeof(Band));
  for (int k = 0; k < n; ++k) {
    if (k + run <= n && std::memcmp(x + k, y + k, std::size_t(run) * sizeof(Band)) == 0) {
      k += run - 1;
      continue;
    }
    if (x[k] != y[k])
      f(k);
  }
}

// A side whose ends have different one-level codes (0 below, 1 above, 2 equal) stays crossed:
// always (0) when neither end equals the level, else only if the equal end settles above (1: the
// other end is below) or below (2: the other end is above).
inline std::uint8_t sideTie(std::uint8_t a, std::uint8_t b)
{
  return (a | b) & 2 ? std::uint8_t(a + b - 1) : 0;
}

} // namespace

// One level: the bands, what a move of the level needs and (filled) the range of the values, from
// a single pass. A point equal to the level keeps the code 2 until the move has settled its side
// (settleTiedBands). Returns whether some point equals the level.
bool PiContouring::computeOneLevelBands(const float* values)
{
  const int numPoints = m_numGeometryPoints;
  m_smallBands = true;
  m_smallBand.resize(std::size_t(numPoints));
  const float level = m_sortedIso[0];
  // Runs of points on the threads, their sums combined in run order.
  const int numRuns = pointRuns(numPoints);
  const int threads = pointThreads(numPoints);
  std::vector<OneLevelPass> runVector(static_cast<std::size_t>(numRuns));
  OneLevelPass* runs = runVector.data();
  std::uint8_t* bands = m_smallBand.data();
  const bool withRange = m_findsFiniteRange;
  tessaro::parallel::forEachOn(threads, std::size_t(numRuns), [&](std::size_t r) {
    const int first = int(r) * kPointRun;
    const int size = std::min(numPoints - first, kPointRun);
    runs[r] = withRange ? oneLevelPass<true>(values + first, size, level, bands + first)
                        : oneLevelPass<false>(values + first, size, level, bands + first);
  });
  OneLevelPass pass = numRuns > 0 ? runs[0] : oneLevelPass<false>(values, 0, level, bands);
  for (int r = 1; r < numRuns; ++r)
    addPass(pass, runs[r]);
  describeAround(m_oneLevelAround, pass, numPoints);
  m_finiteRangeKnown = m_findsFiniteRange;
  m_finiteRange[0] = pass.low;
  m_finiteRange[1] = pass.high;
  return pass.numEqual > 0;
}

void PiContouring::moveOneLevel()
{
  float& v = m_adjustedIsovalues[std::size_t(m_isoByRank[0])];
  float moved = v;
  if (PiIsovalueMove::moveAmong(moved, m_oneLevelAround) && moved != v) {
    v = moved;
    m_isAdjusted = 1;
  }
}

// The points equal to the level before it moved go above it if it moved down, below otherwise.
void PiContouring::settleTiedBands(bool movedDown)
{
  std::uint8_t* bands = m_smallBand.data();
  const int numPoints = m_numGeometryPoints;
  const std::uint8_t keep = movedDown ? 3 : 1;
  const int threads = pointThreads(numPoints);
  tessaro::parallel::forEachOn(threads, std::size_t(pointRuns(numPoints)), [&](std::size_t r) {
    const int end = std::min(numPoints, (int(r) + 1) * kPointRun);
    TESSARO_SIMD()
    for (int n = int(r) * kPointRun; n < end; ++n)
      bands[n] = std::uint8_t((bands[n] & keep) != 0);
  });
}

// The one-level side pass serves the grids, whose sides follow from two rows of nodes. The filled
// bands, which also want the range of the values, keep the band pass.
bool PiContouring::findsOneLevelSides() const
{
  return m_sortedIso.size() == 1 && m_meshKind != INDEXED_ELEMENTS && m_nx >= 2 && m_ny >= 2 && !m_findsFiniteRange;
}

// One level on a grid: the codes of the nodes (as the band pass gives them) two rows at a time,
// and the sides whose ends' codes differ, in one pass over the values that writes no band per
// node. Blocks of rows go to the same threads at every call, which find their values in their
// own caches again. The sums are those of the band pass. Returns whether some point equals the
// level; the sides that depend on where those points settle are then kept by keepSettledSides.
bool PiContouring::findOneLevelSides(const float* values)
{
  const int nx = m_nx;
  const int ny = m_ny;
  const float level = m_sortedIso[0];
  const RowBlocks blocks = sideRowBlocks();
  const int numBlocks = blocks.count;
  if (m_sideBlocks.size() < std::size_t(numBlocks))
    m_sideBlocks.resize(std::size_t(numBlocks));
  std::vector<OneLevelPass> sumVector(static_cast<std::size_t>(numBlocks));
  OneLevelPass* sums = sumVector.data();
  tessaro::parallel::forEachOn(blocks.threads, std::size_t(numBlocks), [&](std::size_t b) {
    SideBlock& block = m_sideBlocks[b];
    block.alongI.clear();
    block.alongJ.clear();
    block.tiesI.clear();
    block.tiesJ.clear();
    block.numAtJ.assign(std::size_t(ny) + 1, 0);
    block.rows.resize(2 * std::size_t(ny));
    std::uint8_t* row = block.rows.data();
    std::uint8_t* next = row + ny;
    int i = blocks.firstRow(int(b));
    const int rowEnd = blocks.firstRow(int(b) + 1);
    OneLevelPass sum = oneLevelPass<false>(values + std::size_t(i) * ny, ny, level, row);
    std::uint8_t tied = 0;
    for (; i < rowEnd; ++i) {
      // Sides along i need the next row, which the next block counts.
      if (i + 1 < nx) {
        const OneLevelPass nextSum = oneLevelPass<false>(values + std::size_t(i + 1) * ny, ny, level, next);
        if (i + 1 < rowEnd)
          addPass(sum, nextSum);
        forEachDiffering(row, next, ny, [&](int j) {
          block.alongI.push_back(i * ny + j);
          block.tiesI.push_back(sideTie(row[j], next[j]));
          tied |= block.tiesI.back();
        });
      }
      forEachDiffering(row, row + 1, ny - 1, [&](int j) {
        block.alongJ.push_back(i * ny + j);
        block.tiesJ.push_back(sideTie(row[j], row[j + 1]));
        tied |= block.tiesJ.back();
        ++block.numAtJ[std::size_t(j)];
      });
      std::swap(row, next);
    }
    block.tied = tied != 0;
    if (!block.tied) {
      block.orderByColumn(ny);
      block.numCrossings = block.alongI.size() + block.alongJ.size();
    }
    sums[b] = sum;
  });
  OneLevelPass pass = sums[0];
  for (int b = 1; b < numBlocks; ++b)
    addPass(pass, sums[b]);
  describeAround(m_oneLevelAround, pass, m_numGeometryPoints);
  m_sidesFound = true;
  return pass.numEqual > 0;
}

// The sides that stay crossed once the points equal to the level have settled: above it if it
// moved down, below otherwise (as settleTiedBands).
void PiContouring::keepSettledSides(bool movedDown)
{
  const int ny = m_ny;
  const std::uint8_t keep = movedDown ? 1 : 2;
  auto keepSides = [keep](std::vector<int>& sides, const std::vector<std::uint8_t>& ties) {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < sides.size(); ++k)
      if (ties[k] == 0 || ties[k] == keep)
        sides[kept++] = sides[k];
    sides.resize(kept);
  };
  const RowBlocks blocks = sideRowBlocks();
  const int numBlocks = blocks.count;
  tessaro::parallel::forEachOn(blocks.threads, std::size_t(numBlocks), [&](std::size_t b) {
    SideBlock& block = m_sideBlocks[b];
    if (!block.tied)
      return;
    keepSides(block.alongI, block.tiesI);
    keepSides(block.alongJ, block.tiesJ);
    block.numAtJ.assign(std::size_t(ny) + 1, 0);
    for (int a : block.alongJ)
      ++block.numAtJ[std::size_t(a % ny)];
    block.orderByColumn(ny);
    block.numCrossings = block.alongI.size() + block.alongJ.size();
  });
}

void PiContouring::sortIsovalues()
{
  // Crossings are found per side from a run of the ascending isovalues. Moving isovalues may
  // (very rarely) swap two neighbours, so runs are taken in ascending adjusted order and mapped
  // back to list positions.
  const int count = int(m_adjustedIsovalues.size());
  m_isoByRank.resize(std::size_t(count));
  for (int k = 0; k < count; ++k)
    m_isoByRank[k] = k;
  if (!std::is_sorted(m_adjustedIsovalues.begin(), m_adjustedIsovalues.end()))
    std::stable_sort(m_isoByRank.begin(), m_isoByRank.end(),
                     [this](int a, int b) { return m_adjustedIsovalues[a] < m_adjustedIsovalues[b]; });
  m_isoRank.resize(std::size_t(count));
  m_sortedIso.resize(std::size_t(count));
  for (int r = 0; r < count; ++r) {
    m_isoRank[m_isoByRank[r]] = r;
    m_sortedIso[r] = m_adjustedIsovalues[m_isoByRank[r]];
  }
}

void PiContouring::prepareIsovalues(const float* values)
{
  // Only an isovalue equal to a node value can move (PiIsovalueMove); the bands of the list as
  // it is show whether any does.
  m_adjustedIsovalues.clear();
  m_isAdjusted = 0;
  m_finiteRangeKnown = false;
  int count = 0;
  float min, max, step;
  int regular;
  const float* list = m_isovaluesList ? m_isovaluesList->getIsoList(count, min, max, step, regular) : nullptr;
  if (list && count > 0)
    m_adjustedIsovalues.assign(list, list + count);
  sortIsovalues();
  m_sidesFound = false;
  const bool oneLevel = m_sortedIso.size() == 1;
  const bool findsSides = findsOneLevelSides();
  if (!(findsSides ? findOneLevelSides(values) : oneLevel ? computeOneLevelBands(values) : computeBands(values)))
    return;
  if (oneLevel) {
    const float before = m_sortedIso[0];
    moveOneLevel();
    sortIsovalues();
    if (findsSides)
      keepSettledSides(m_sortedIso[0] < before);
    else
      settleTiedBands(m_sortedIso[0] < before);
    return;
  }
  moveTiedIsovalues(values);
  sortIsovalues();
  // A moved isovalue passes no point value other than its own, so only the points that were
  // tied change band.
  const int numIso = int(m_sortedIso.size());
  const float* sorted = m_sortedIso.data();
  for (int n : m_tiedPoints)
    setBand(n, int(std::lower_bound(sorted, sorted + numIso, values[n]) - sorted));
}

// Moves every isovalue that equals a node value, all from one pass over the points and their
// bands: per band, the values equal to its upper isovalue are counted and the values strictly
// inside it give their extremes. The nearest value above a tied isovalue is then the first one
// met going up the bands from it, the nearest below the first met going down; with the count
// that is all the move needs.
void PiContouring::moveTiedIsovalues(const float* values)
{
  const int count = int(m_sortedIso.size());
  const float* sorted = m_sortedIso.data();
  // Runs of points on the threads, each with its own contents, combined in run order.
  const int numPoints = m_numGeometryPoints;
  const int numRuns = pointRuns(numPoints);
  const int threads = pointThreads(numPoints);
  const std::size_t numBands = std::size_t(count) + 1;
  std::vector<BandContents> runContents(std::size_t(numRuns) * numBands);
  std::vector<std::vector<int>> runTied(static_cast<std::size_t>(numRuns));
  tessaro::parallel::forEachOn(threads, std::size_t(numRuns), [&](std::size_t r) {
    BandContents* contents = runContents.data() + r * numBands;
    std::vector<int>& tied = runTied[r];
    for (int n = int(r) * kPointRun, end = std::min(numPoints, n + kPointRun); n < end; ++n) {
      const float x = values[n];
      const int band = bandAt(n);
      BandContents& inside = contents[band];
      if (band < count && sorted[band] == x) {
        ++inside.numEqual;
        tied.push_back(n);
      } else if (x == x) {
        if (!inside.any || x < inside.min)
          inside.min = x;
        if (!inside.any || x > inside.max)
          inside.max = x;
        inside.any = true;
      }
    }
  });
  m_bandContents.assign(numBands, BandContents{});
  m_tiedPoints.clear();
  for (int r = 0; r < numRuns; ++r) {
    const BandContents* contents = runContents.data() + std::size_t(r) * numBands;
    for (std::size_t b = 0; b < numBands; ++b) {
      BandContents& total = m_bandContents[b];
      const BandContents& part = contents[b];
      total.numEqual += part.numEqual;
      if (!part.any)
        continue;
      if (!total.any || part.min < total.min)
        total.min = part.min;
      if (!total.any || part.max > total.max)
        total.max = part.max;
      total.any = true;
    }
    m_tiedPoints.insert(m_tiedPoints.end(), runTied[std::size_t(r)].begin(), runTied[std::size_t(r)].end());
  }

  // nearestUp[b]: the smallest value in band b, at its upper isovalue or beyond; nearestDown[b]:
  // the greatest value in band b, at its lower isovalue or below. `any` false: there is none.
  std::vector<BandContents>& bands = m_bandContents;
  m_nearestUp.resize(std::size_t(count) + 1);
  m_nearestDown.resize(std::size_t(count) + 1);
  m_nearestUp[count] = Nearest{bands[count].any, bands[count].min};
  for (int b = count - 1; b >= 0; --b)
    m_nearestUp[b] = bands[b].any        ? Nearest{true, bands[b].min}
                     : bands[b].numEqual ? Nearest{true, sorted[b]}
                                         : m_nearestUp[b + 1];
  m_nearestDown[0] = Nearest{bands[0].any, bands[0].max};
  for (int b = 1; b <= count; ++b)
    m_nearestDown[b] = bands[b].any            ? Nearest{true, bands[b].max}
                       : bands[b - 1].numEqual ? Nearest{true, sorted[b - 1]}
                                               : m_nearestDown[b - 1];

  for (int rank = 0; rank < count;) {
    // Equal isovalues share their tie (and their band: the first of them).
    int end = rank + 1;
    while (end < count && sorted[end] == sorted[rank])
      ++end;
    if (bands[rank].numEqual > 0) {
      PiIsovalueMove::Neighbourhood around;
      around.numEqual = bands[rank].numEqual;
      around.allEqualSize = m_numGeometryPoints;
      around.hasAbove = m_nearestUp[end].any;
      around.above = m_nearestUp[end].value;
      around.hasBelow = m_nearestDown[rank].any;
      around.below = m_nearestDown[rank].value;
      for (int r = rank; r < end; ++r) {
        float& v = m_adjustedIsovalues[m_isoByRank[r]];
        float moved = v;
        if (PiIsovalueMove::moveAmong(moved, around) && moved != v) {
          v = moved;
          m_isAdjusted = 1;
        }
      }
    }
    rank = end;
  }
}

void PiContouring::traceContours(const float* values, const float* z)
{
  // Contour points follow the geometry's own points; those of an earlier trace go.
  m_points.resize(std::size_t(m_numGeometryPoints));
  m_edges.resize(1);
  m_nodes.resize(1);
  m_boundary.clear();
  resetCrossings();
  if (m_meshKind == INDEXED_ELEMENTS && m_crossingOf.size() < std::size_t(numElements()))
    m_crossingOf.resize(std::size_t(numElements()), 0);
  if (!values) {
    m_adjustedIsovalues.clear();
    m_isoByRank.clear();
    m_isoRank.clear();
    m_sortedIso.clear();
    return;
  }
  prepareIsovalues(values);
  if (!m_sortedIso.empty()) {
    if (m_meshKind == INDEXED_ELEMENTS)
      traceIndexed(values, z);
    else
      traceGrid(values, z);
  }
  linkContourNodes();
}

int PiContouring::newEdge(int lo, int hi, int lowBand, int highBand, int first, int second)
{
  const int index = int(m_edges.size());
  m_edges.push_back(CrossEdge{lo, hi, int(m_nodes.size()), highBand - lowBand, lowBand, {first, second}});
  return index;
}

// Writes the contour nodes and points of an edge, in ascending isovalue order, to nodes[k] and
// points[k]; node k takes the point numbered firstPoint + k. nodeL is the lower-valued end. On a
// polar grid the radius is interpolated along a radial side and the angle along an angular one,
// so that points on a side of constant radius lie on its circle. Reads the engine's tables only.
void PiContouring::writeCrossings(int edge, int nodeL, int nodeH, const float* values, const float* z, int polar,
                                  int radial, int firstPoint, IsoNode* nodes, SbVec3f* points) const
{
  const CrossEdge& e = m_edges[edge];
  const float vL = values[nodeL];
  const float vH = values[nodeH];
  const SbVec3f pL = nodePoint(nodeL);
  const SbVec3f pH = nodePoint(nodeH);
  // Grids read the heights of the output call; the element forms interpolate their points.
  float zL = 0.0f, zH = 0.0f;
  if (z) {
    if (m_meshKind == INDEXED_ELEMENTS) {
      zL = pL[2];
      zH = pH[2];
    } else {
      zL = z[nodeL];
      zH = z[nodeH];
    }
  }
  float rL = 0.0f, rH = 0.0f, aL = 0.0f, aH = 0.0f;
  if (polar) {
    rL = m_polarR[nodeL / m_ny];
    rH = m_polarR[nodeH / m_ny];
    aL = m_polarT[nodeL % m_ny];
    aH = m_polarT[nodeH % m_ny];
  }
  for (int k = 0; k < e.numCrossings; ++k) {
    const int isoIndex = m_isoByRank[e.firstRank + k];
    const float t = crossingParameter(m_adjustedIsovalues[isoIndex], vL, vH);
    SbVec3f p;
    if (polar) {
      const float r = radial ? lerp(rL, rH, t) : rL;
      const float a = radial ? aL : lerp(aL, aH, t);
      p.setValue(r * std::cos(a), r * std::sin(a), 0.0f);
    } else {
      p.setValue(lerp(pL[0], pH[0], t), lerp(pL[1], pH[1], t), 0.0f);
    }
    p[2] = z ? lerp(zL, zH, t) : 0.0f;
    points[k] = p;
    nodes[k] = IsoNode{isoIndex, firstPoint + k, {0, 0}, edge};
  }
}

// Appends the contour nodes and points of a new edge.
void PiContouring::addCrossings(int edge, int nodeL, int nodeH, const float* values, const float* z)
{
  const std::size_t count = std::size_t(m_edges[edge].numCrossings);
  const std::size_t node = m_nodes.size();
  const std::size_t point = m_points.size();
  m_nodes.resize(node + count);
  m_points.resize(point + count);
  writeCrossings(edge, nodeL, nodeH, values, z, 0, 0, int(point), m_nodes.data() + node, m_points.data() + point);
}

void PiContouring::traceIndexed(const float* values, const float* z)
{
  const int numPoints = m_numGeometryPoints;
  m_sideHash->reset(m_elementNodes.size() / 4);
  const int numElements = int(m_elementNodes.size());
  for (int ei = 0; ei < numElements; ++ei) {
    ElementNodes& el = m_elementNodes[ei];
    if (el.state == 0)
      continue;
    const int count = el.state;
    // An element naming a point the geometry does not have cannot be traced.
    bool valid = true;
    for (int k = 0; k < count; ++k)
      valid = valid && el.nodes[k] >= 0 && el.nodes[k] < numPoints;
    if (!valid) {
      el.state = 0;
      continue;
    }
    for (int k = 0; k < count; ++k) {
      const int a = el.nodes[k];
      const int b = el.nodes[k + 1 < count ? k + 1 : 0];
      const int ba = bandAt(a);
      const int bb = bandAt(b);
      if (ba == bb)
        continue;
      const int lo = std::min(a, b);
      const int hi = std::max(a, b);
      int edge = m_sideHash->find(lo, hi);
      if (edge) {
        m_edges[edge].elems[1] = ei;
      } else {
        edge = newEdge(lo, hi, std::min(ba, bb), std::max(ba, bb), ei, -1);
        m_sideHash->insert(lo, hi, edge);
        const bool aLower = values[a] < values[b];
        addCrossings(edge, aLower ? a : b, aLower ? b : a, values, z);
      }
      enterCrossing(ei, k, edge);
    }
  }
}

void PiContouring::traceGrid(const float* values, const float* z)
{
  // Without cells there are no sides to contour (a row of nodes is not a surface).
  if (m_nx < 2 || m_ny < 2)
    return;
  if (m_sidesFound)
    traceGridBands<std::uint8_t>(nullptr, values, z);
  else if (m_smallBands)
    traceGridBands(m_smallBand.data(), values, z);
  else
    traceGridBands(m_band.data(), values, z);
}

PiContouring::RowBlocks PiContouring::sideRowBlocks() const
{
  return rowBlocks(m_nx, std::size_t(m_nx) * std::size_t(m_ny), 1 << 17);
}

// The sides of column j from numAtJ[j] on in byColumn, from the counts per column in numAtJ (stable).
void PiContouring::SideBlock::orderByColumn(int ny)
{
  int start = 0;
  for (int j = 0; j <= ny; ++j) {
    const int count = numAtJ[std::size_t(j)];
    numAtJ[std::size_t(j)] = start;
    start += count;
  }
  byColumn.resize(alongJ.size());
  for (int a : alongJ)
    byColumn[std::size_t(numAtJ[std::size_t(a % ny)]++)] = a;
  for (int j = ny; j > 0; --j)
    numAtJ[std::size_t(j)] = numAtJ[std::size_t(j) - 1];
  numAtJ[0] = 0;
}

// The crossed sides of the grid, by blocks of node rows on their own threads: their lists, taken in
// block order, are those of one scan.
template <class Band>
void PiContouring::findSides(const Band* band)
{
  const int nx = m_nx;
  const int ny = m_ny;
  auto crossings = [band](int a, int b) {
    return std::size_t(band[a] < band[b] ? band[b] - band[a] : band[a] - band[b]);
  };
  const RowBlocks blocks = sideRowBlocks();
  const int numBlocks = blocks.count;
  if (m_sideBlocks.size() < std::size_t(numBlocks))
    m_sideBlocks.resize(std::size_t(numBlocks));
  tessaro::parallel::forEachOn(blocks.threads, std::size_t(numBlocks), [&](std::size_t blockIndex) {
    SideBlock& block = m_sideBlocks[blockIndex];
    block.alongI.clear();
    block.alongJ.clear();
    block.numAtJ.assign(std::size_t(ny) + 1, 0);
    block.numCrossings = 0;
    const int rowStart = blocks.firstRow(int(blockIndex));
    const int rowEnd = blocks.firstRow(int(blockIndex) + 1);
    // Sides along i, in memory order.
    for (int i = rowStart; i < rowEnd && i + 1 < nx; ++i) {
      const int a = i * ny;
      forEachDiffering(band + a, band + a + ny, ny, [&](int j) {
        block.alongI.push_back(a + j);
        block.numCrossings += crossings(a + j, a + j + ny);
      });
    }
    // Sides along j: numbered j by j, but found in memory order and then sorted by j (stable, so
    // i stays ascending), which keeps the scan sequential.
    for (int i = rowStart; i < rowEnd; ++i) {
      const int a = i * ny;
      forEachDiffering(band + a, band + a + 1, ny - 1, [&](int j) {
        block.alongJ.push_back(a + j);
        ++block.numAtJ[std::size_t(j)];
        block.numCrossings += crossings(a + j, a + j + 1);
      });
    }
    block.orderByColumn(ny);
  });
}

// Every crossed side is found before any point is made, so that the points (which follow the
// grid's nodes in one array) and the nodes are sized once. A null band array: the one-level pass
// found the sides, one crossing each. Each phase below is a loop over parts on the library's
// threads that ends before the next one starts.
template <class Band>
void PiContouring::traceGridBands(const Band* band, const float* values, const float* z)
{
  if (band)
    findSides(band);
  const GridSides sides = placeGridSides();
  // The blocks' sides on as many threads as they are worth (a few sides stay on this thread).
  // Every split below takes a few parts per thread, so that they balance.
  const int threads = std::min(sideRowBlocks().threads,
                               tessaro::parallel::threadsFor(std::size_t(sides.numAlongI + sides.numAlongJ), 1 << 10));
  const int numParts = threads > 1 ? 4 * threads : 1;

  const std::size_t numPoints = m_points.size() + sides.numCrossings;
  if (m_points.capacity() < numPoints && !m_nodePointsReady) {
    // The grid's node slots hold nothing yet (their points follow from the axes): a new block
    // without copying them.
    std::vector<SbVec3f> points;
    points.reserve(numPoints);
    points.resize(m_points.size());
    m_points.swap(points);
  }
  recordCrossedCells(threads, numParts);
  const int firstEdge = int(m_edges.size());
  m_edges.resize(std::size_t(firstEdge + sides.numAlongI + sides.numAlongJ));
  enterGridEdges(band, threads, numParts, firstEdge, sides);
  writeGridCrossings(values, z, threads, numParts, firstEdge, sides);
}

// Where every block's sides go: its sides along i follow those of the blocks before it; the sides
// along j of column j follow those of the columns before, block by block (m_numCrossedAtJ).
PiContouring::GridSides PiContouring::placeGridSides()
{
  const int ny = m_ny;
  const RowBlocks blocks = sideRowBlocks();
  const int numBlocks = blocks.count;
  GridSides sides;
  for (int blockIndex = 0; blockIndex < numBlocks; ++blockIndex) {
    SideBlock& block = m_sideBlocks[std::size_t(blockIndex)];
    block.firstAlongI = sides.numAlongI;
    sides.numAlongI += int(block.alongI.size());
    sides.numCrossings += block.numCrossings;
  }
  m_numCrossedAtJ.resize(std::size_t(ny) + 1);
  m_numCrossedAtJ[0] = 0;
  tessaro::parallel::forRangeOn(blocks.threads, std::size_t(ny), 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t j = begin; j < end; ++j) {
      int count = 0;
      for (int blockIndex = 0; blockIndex < numBlocks; ++blockIndex) {
        const std::vector<int>& numAtJ = m_sideBlocks[std::size_t(blockIndex)].numAtJ;
        count += numAtJ[j + 1] - numAtJ[j];
      }
      m_numCrossedAtJ[j + 1] = count;
    }
  });
  for (int j = 0; j < ny; ++j)
    m_numCrossedAtJ[std::size_t(j) + 1] += m_numCrossedAtJ[std::size_t(j)];
  sides.numAlongJ = m_numCrossedAtJ[std::size_t(ny)];
  return sides;
}

// The crossed cells as bits, then the records before every word of bits, in cell order: chunks
// of words count their cells, then clear their records and number their words from the chunks'
// sums. A cell next to a block's first row is also marked by the block before it.
void PiContouring::recordCrossedCells(int threads, int numChunks)
{
  const int nx = m_nx;
  const int ny = m_ny;
  auto cell = [ny](int i, int j) { return i * (ny - 1) + j; };
  m_gridCrossings = true;
  m_crossedCells.assign((std::size_t(m_numCells) + 63) / 64, 0);
  std::uint64_t* crossedCells = m_crossedCells.data();
  auto mark = [crossedCells, threads](int elem) {
    if (elem < 0)
      return;
    const std::uint64_t bit = std::uint64_t(1) << (elem & 63);
    std::uint64_t& word = crossedCells[std::size_t(elem) >> 6];
    if (threads > 1)
      tessaro::parallel::setBits(word, bit);
    else
      word |= bit;
  };
  const int numBlocks = sideRowBlocks().count;
  tessaro::parallel::forEachOn(threads, std::size_t(numBlocks), [&](std::size_t blockIndex) {
    const SideBlock& block = m_sideBlocks[blockIndex];
    for (int a : block.alongI) {
      const int j = a % ny;
      mark(j > 0 ? cell(a / ny, j - 1) : -1);
      mark(j < ny - 1 ? cell(a / ny, j) : -1);
    }
    for (int a : block.alongJ) {
      const int i = a / ny;
      mark(i > 0 ? cell(i - 1, a % ny) : -1);
      mark(i < nx - 1 ? cell(i, a % ny) : -1);
    }
  });

  const int numWords = int(m_crossedCells.size());
  auto firstWord = [numWords, numChunks](std::size_t c) {
    return int(std::int64_t(numWords) * std::int64_t(c) / numChunks);
  };
  std::vector<int>& chunkRecords = m_chunkRecords;
  chunkRecords.assign(std::size_t(numChunks) + 1, 0);
  m_crossedBefore.resize(m_crossedCells.size());
  tessaro::parallel::forEachOn(threads, std::size_t(numChunks), [&](std::size_t c) {
    int count = 0;
    for (int w = firstWord(c), end = firstWord(c + 1); w < end; ++w)
      if (crossedCells[w])
        count += tessaro::bits::count(crossedCells[w]);
    chunkRecords[c + 1] = count;
  });
  for (int c = 0; c < numChunks; ++c)
    chunkRecords[std::size_t(c) + 1] += chunkRecords[std::size_t(c)];
  m_crossings.resize(std::size_t(chunkRecords[std::size_t(numChunks)]));
  tessaro::parallel::forEachOn(threads, std::size_t(numChunks), [&](std::size_t c) {
    int before = chunkRecords[c];
    std::fill(m_crossings.begin() + before, m_crossings.begin() + chunkRecords[c + 1],
              ElementCrossings{{0, 0, 0, 0}, 0});
    for (int w = firstWord(c), end = firstWord(c + 1); w < end; ++w) {
      m_crossedBefore[std::size_t(w)] = before;
      if (crossedCells[w])
        before += tessaro::bits::count(crossedCells[w]);
    }
  });
}

// The edges in number order from firstEdge: sides along i by blocks, then along j sorted by j
// (stable) by ranges of columns, so that every part writes a range of edges of its own. Sides
// along i: first element below (cell (i, j-1), its side 2), second above (cell (i, j), its
// side 0). Sides along j: first element on the left (cell (i-1, j), its side 1), second on the
// right (cell (i, j), its side 3). Every side of a cell is entered by one part only; then every
// crossed cell counts its sides that carry crossings.
template <class Band>
void PiContouring::enterGridEdges(const Band* band, int threads, int numColumnRanges, int firstEdge,
                                  const GridSides& sides)
{
  const int nx = m_nx;
  const int ny = m_ny;
  auto cell = [ny](int i, int j) { return i * (ny - 1) + j; };
  const int firstEdgeJ = firstEdge + sides.numAlongI;
  const int numAlongJ = sides.numAlongJ;
  const std::size_t numBlocks = std::size_t(sideRowBlocks().count);
  auto enter = [this](int elem, int side, int edge) {
    if (elem >= 0)
      m_crossings[gridRecord(elem)].edges[side] = edge;
  };
  auto makeEdge = [this, band](int edge, int lo, int hi, int first, int second) {
    const int low = band ? std::min<int>(band[lo], band[hi]) : 0;
    const int high = band ? std::max<int>(band[lo], band[hi]) : 1;
    m_edges[std::size_t(edge)] = CrossEdge{lo, hi, 0, high - low, low, {first, second}};
  };
  auto enterAlongI = [&](std::size_t blockIndex) {
    const SideBlock& block = m_sideBlocks[blockIndex];
    for (std::size_t k = 0; k < block.alongI.size(); ++k) {
      const int a = block.alongI[k];
      const int i = a / ny;
      const int j = a % ny;
      const int first = j > 0 ? cell(i, j - 1) : -1;
      const int second = j < ny - 1 ? cell(i, j) : -1;
      const int edge = firstEdge + block.firstAlongI + int(k);
      makeEdge(edge, a, a + ny, first, second);
      enter(first, 2, edge);
      enter(second, 0, edge);
    }
  };
  auto firstColumn = [this, ny, numAlongJ, numColumnRanges](int r) {
    if (r == numColumnRanges)
      return ny;
    // The last column whose sides start at or before the range's first edge (those before it
    // are empty).
    const int edge = int(std::int64_t(numAlongJ) * r / numColumnRanges);
    const auto after = std::upper_bound(m_numCrossedAtJ.begin(), m_numCrossedAtJ.begin() + ny, edge);
    return int(after - m_numCrossedAtJ.begin()) - 1;
  };
  auto enterAlongJ = [&](int r) {
    for (int j = firstColumn(r), end = firstColumn(r + 1); j < end; ++j) {
      int edge = firstEdgeJ + m_numCrossedAtJ[std::size_t(j)];
      for (std::size_t blockIndex = 0; blockIndex < numBlocks; ++blockIndex) {
        const SideBlock& block = m_sideBlocks[blockIndex];
        for (int k = block.numAtJ[std::size_t(j)], kEnd = block.numAtJ[std::size_t(j) + 1]; k < kEnd; ++k, ++edge) {
          const int a = block.byColumn[std::size_t(k)];
          const int i = a / ny;
          const int left = i > 0 ? cell(i - 1, j) : -1;
          const int right = i < nx - 1 ? cell(i, j) : -1;
          makeEdge(edge, a, a + 1, left, right);
          enter(left, 1, edge);
          enter(right, 3, edge);
        }
      }
    }
  };
  tessaro::parallel::forEachOn(threads, numBlocks + std::size_t(numColumnRanges), [&](std::size_t part) {
    if (part < numBlocks)
      enterAlongI(part);
    else
      enterAlongJ(int(part - numBlocks));
  });

  const std::size_t numCrossed = m_crossings.size();
  tessaro::parallel::forRangeOn(threads, numCrossed, 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t r = begin; r < end; ++r) {
      ElementCrossings& c = m_crossings[r];
      c.numCrossed = (c.edges[0] != 0) + (c.edges[1] != 0) + (c.edges[2] != 0) + (c.edges[3] != 0);
    }
  });
}

// The crossings of the edges from firstEdge on, numbered in edge order after the nodes there are:
// runs of edges count theirs, then number and write them from the runs' sums.
void PiContouring::writeGridCrossings(const float* values, const float* z, int threads, int numRuns, int firstEdge,
                                      const GridSides& sides)
{
  const int polar = m_meshKind == POLAR_GRID;
  const int numEdges = sides.numAlongI + sides.numAlongJ;
  const int firstEdgeJ = firstEdge + sides.numAlongI;
  const std::size_t numCrossings = sides.numCrossings;
  const int firstNode = int(m_nodes.size());
  const int firstPoint = int(m_points.size());
  m_nodes.resize(std::size_t(firstNode) + numCrossings);
  m_points.resize(m_points.size() + numCrossings);
  IsoNode* nodes = m_nodes.data();
  SbVec3f* points = m_points.data();
  auto firstOfRun = [firstEdge, numEdges, numRuns](std::size_t r) {
    return firstEdge + int(std::int64_t(numEdges) * std::int64_t(r) / numRuns);
  };
  std::vector<int>& runNodes = m_runNodes;
  runNodes.assign(std::size_t(numRuns) + 1, 0);
  runNodes[0] = firstNode;
  tessaro::parallel::forEachOn(threads, std::size_t(numRuns), [&](std::size_t r) {
    int count = 0;
    for (int edge = firstOfRun(r), end = firstOfRun(r + 1); edge < end; ++edge)
      count += m_edges[std::size_t(edge)].numCrossings;
    runNodes[r + 1] = count;
  });
  for (int r = 0; r < numRuns; ++r)
    runNodes[std::size_t(r) + 1] += runNodes[std::size_t(r)];
  tessaro::parallel::forEachOn(threads, std::size_t(numRuns), [&](std::size_t r) {
    int node = runNodes[r];
    for (int edge = firstOfRun(r), end = firstOfRun(r + 1); edge < end; ++edge) {
      CrossEdge& e = m_edges[std::size_t(edge)];
      e.firstNode = node;
      node += e.numCrossings;
      const bool loLower = values[e.lo] < values[e.hi];
      const int offset = e.firstNode - firstNode;
      writeCrossings(edge, loLower ? e.lo : e.hi, loLower ? e.hi : e.lo, values, z, polar, edge < firstEdgeJ,
                     firstPoint + offset, nodes + e.firstNode, points + firstPoint + offset);
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Linking

int PiContouring::nodeOnEdge(int edge, int rank) const
{
  if (edge <= 0)
    return 0;
  const CrossEdge& e = m_edges[edge];
  const int k = rank - e.firstRank;
  return k >= 0 && k < e.numCrossings ? e.firstNode + k : 0;
}

int PiContouring::slotIn(const IsoNode& node, int elem) const
{
  const CrossEdge& e = m_edges[node.edge];
  return e.elems[0] == elem ? 0 : 1;
}

// Links node and partner through elem in both directions. A partner already linked through that
// element to another node is left alone, so every link stays reciprocal.
void PiContouring::link(int node, int slot, int partner, int elem)
{
  IsoNode& p = m_nodes[partner];
  const int partnerSlot = slotIn(p, elem);
  if (p.partners[partnerSlot] != 0 && p.partners[partnerSlot] != node)
    return;
  m_nodes[node].partners[slot] = partner;
  p.partners[partnerSlot] = node;
}

// The partner of `node` through `elem` as the element alone decides it, or 0. A quadrangle that
// repeats a node may leave that to the links already made: 0 then, with the other crossings of
// the isovalue in `others`.
int PiContouring::cellPartner(int node, int elem, int* others, int& numOthers) const
{
  numOthers = 0;
  const int state = elementState(elem);
  const ElementCrossings* crossings = crossingsOf(elem);
  if (state == 0 || !crossings)
    return 0;
  const int* edges = crossings->edges;
  const int rank = rankOf(m_nodes[node].isoIndex);

  if (state == 3) {
    for (int s = 0; s < 3; ++s) {
      const int other = nodeOnEdge(edges[s], rank);
      if (other && other != node)
        return other;
    }
    return 0;
  }

  // Quadrangle: the crossings of the same isovalue on the four sides.
  int onSide[4];
  int ownSide = -1;
  for (int s = 0; s < 4; ++s) {
    onSide[s] = nodeOnEdge(edges[s], rank);
    if (onSide[s] == node) {
      if (ownSide < 0)
        ownSide = s;
    } else if (onSide[s] && numOthers < 3 && std::find(others, others + numOthers, onSide[s]) == others + numOthers) {
      others[numOthers++] = onSide[s];
    }
  }
  if (numOthers == 1)
    return others[0];
  if (numOthers == 3 && ownSide >= 0 && onSide[0] && onSide[1] && onSide[2] && onSide[3]) {
    // Saddle: the isovalue crosses all four sides. The pairing holding the shortest of the four
    // corner-cutting segments wins. It is decided from the cell alone, always as seen from the
    // crossing on side 0, so that every crossing of the cell agrees on it even when two
    // segments tie.
    auto d2 = [this](int a, int b) {
      const SbVec3f& p = m_points[m_nodes[a].point];
      const SbVec3f& q = m_points[m_nodes[b].point];
      const float dx = p[0] - q[0];
      const float dy = p[1] - q[1];
      return dx * dx + dy * dy;
    };
    const float d01 = d2(onSide[0], onSide[1]);
    const float d03 = d2(onSide[0], onSide[3]);
    const float d12 = d2(onSide[1], onSide[2]);
    const float d32 = d2(onSide[3], onSide[2]);
    bool pairs01 = true; // sides 0-1 and 2-3; else 0-3 and 1-2
    if (d01 <= d03 && d01 <= d12 && d01 <= d32)
      pairs01 = true;
    else if (d03 <= d01 && d03 <= d12 && d03 <= d32)
      pairs01 = false;
    else if (d12 <= d01 && d12 <= d03 && d12 <= d32)
      pairs01 = false;
    static const int pairedSide[2][4] = {{3, 2, 1, 0}, {1, 0, 3, 2}};
    numOthers = 0;
    return onSide[pairedSide[pairs01 ? 1 : 0][ownSide]];
  }
  return 0;
}

void PiContouring::findPartner(int node, int slot, int elem)
{
  int others[3];
  int numOthers = 0;
  if (const int partner = cellPartner(node, elem, others, numOthers)) {
    link(node, slot, partner, elem);
    return;
  }
  // Degenerate quadrangle (a node repeated): the first crossing not yet linked here.
  for (int k = 0; k < numOthers; ++k) {
    const IsoNode& o = m_nodes[others[k]];
    if (o.partners[slotIn(o, elem)] == 0) {
      link(node, slot, others[k], elem);
      return;
    }
  }
}

void PiContouring::linkContourNodes()
{
  m_boundary.clear();
  const int numNodes = int(m_nodes.size());
  if (m_gridCrossings && linkGridNodes())
    return;
  for (int n = 1; n < numNodes; ++n) {
    const CrossEdge& e = m_edges[m_nodes[n].edge];
    for (int slot = 0; slot < 2; ++slot)
      if (m_nodes[n].partners[slot] == 0 && e.elems[slot] >= 0)
        findPartner(n, slot, e.elems[slot]);
    if (e.elems[0] < 0 || e.elems[1] < 0)
      m_boundary.push_back(n);
  }
}

// A grid cell pairs the crossings of every isovalue on its sides by itself (two of them, or four
// at a saddle, decided from the cell alone), so every crossing can find both its partners on its
// own: blocks of crossings on their own threads, each writing only its own links, the border
// crossings joined in block order. The links are those the one-thread walk makes. Returns false,
// linking nothing, on one thread or when the pass met a cell that does not pair up.
bool PiContouring::linkGridNodes()
{
  const int numNodes = int(m_nodes.size());
  const int threads = tessaro::parallel::threadsFor(std::size_t(numNodes), 1 << 10);
  if (threads <= 1)
    return false;
  const int numBlocks = int(tessaro::parallel::partsFor(std::size_t(numNodes), 1 << 10));
  auto firstNode = [numNodes, numBlocks](int b) { return 1 + int(std::int64_t(numNodes - 1) * b / numBlocks); };
  std::vector<std::vector<int>>& borders = m_borderBlocks;
  if (borders.size() < std::size_t(numBlocks))
    borders.resize(std::size_t(numBlocks));
  auto linkBlock = [&](std::size_t b) {
    bool unpaired = false;
    std::vector<int>& border = borders[b];
    border.clear();
    for (int n = firstNode(int(b)), end = firstNode(int(b) + 1); n < end; ++n) {
      IsoNode& node = m_nodes[n];
      const CrossEdge& e = m_edges[node.edge];
      for (int slot = 0; slot < 2; ++slot) {
        if (e.elems[slot] < 0)
          continue;
        int others[3];
        int numOthers = 0;
        node.partners[slot] = cellPartner(n, e.elems[slot], others, numOthers);
        unpaired = unpaired || node.partners[slot] == 0;
      }
      if (e.elems[0] < 0 || e.elems[1] < 0)
        border.push_back(n);
    }
    return unpaired;
  };
  const bool unpaired = tessaro::parallel::reduceOn(threads, std::size_t(numBlocks), false, linkBlock,
                                                    [](bool a, bool b) { return a || b; });
  if (unpaired) {
    for (int n = 1; n < numNodes; ++n)
      m_nodes[n].partners[0] = m_nodes[n].partners[1] = 0;
    return false;
  }
  for (int b = 0; b < numBlocks; ++b)
    m_boundary.insert(m_boundary.end(), borders[std::size_t(b)].begin(), borders[std::size_t(b)].end());
  return true;
}
