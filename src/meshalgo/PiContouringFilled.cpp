#include <Tessaro/meshalgo/PiContouringFilled.h>

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/attributes/PbIsovaluesList.h>
#include "internal/Bits.h"
#include "internal/Parallel.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Colour of a face for which the mapping gives none: the default diffuse colour of a material.
const SbColor kNoColor(0.8f, 0.8f, 0.8f);

// A piece that grows this long comes from links that do not pair up; its element is dropped.
const int kMaxPieceVertices = 10;

} // namespace

PiContouringFilled::PiContouringFilled() : m_isTransparency(0)
{
  // The outer bands take the colours of the data's extremes.
  m_findsFiniteRange = true;
  m_faceIndex.reserve(1000);
}

PiContouringFilled::~PiContouringFilled() = default;

void PiContouringFilled::fillSurf(const float* values, const float* z, SoGroup* group, SoMaterial* material,
                                  SoMaterialBinding* binding)
{
  if (!values)
    return;
  removeThresholdElements(values);
  m_material = material;
  m_materialBinding = binding;
  m_group = group;
  traceContours(values, z);
  buildBandFaces(values);
}

// The colour of every band once: a face's colour depends only on its band.
void PiContouringFilled::prepareBandColors(const float* values)
{
  m_isTransparency = m_dataMapping && m_dataMapping->isTransparencyEnabled();
  const int numIso = int(m_sortedIso.size());
  int count = 0;
  float min, max, step;
  int regular;
  const float* list = m_isovaluesList ? m_isovaluesList->getIsoList(count, min, max, step, regular) : nullptr;
  m_bandColors.assign(std::size_t(numIso) + 1, kNoColor);
  m_bandTransparencies.assign(std::size_t(numIso) + 1, 0.0f);
  if (!m_dataMapping)
    return;
  float low, high;
  drawnValueRange(values, low, high);
  for (int band = 0; band <= numIso; ++band) {
    const int isoIndex = band > 0 ? m_isoByRank[band - 1] : -1;
    float value = (band > 0 && list && isoIndex < count) ? list[isoIndex] : -1e20f;
    // The outer bands show the data's own extreme in them, as the nodes do under per-node
    // mapping; without data there, the isovalue at their inner border.
    if (band == 0 && numIso > 0)
      value = low < m_sortedIso[0] ? low : (list && m_isoByRank[0] < count ? list[m_isoByRank[0]] : value);
    else if (band == 0)
      value = low <= high ? low : value;
    if (band == numIso && numIso > 0 && high > m_sortedIso[numIso - 1])
      value = high;
    const SbColor* color = nullptr;
    float transparency = 0.0f;
    if (m_isTransparency)
      color = m_dataMapping->getRGBColor(value, transparency);
    else
      color = m_dataMapping->getRGBColor(value);
    if (color)
      m_bandColors[band] = *color;
    m_bandTransparencies[band] = transparency;
  }
}

// The smallest and largest finite value of the points that can be drawn: those the threshold
// removal keeps. low > high when there is none.
void PiContouringFilled::drawnValueRange(const float* values, float& low, float& high) const
{
  if (m_finiteRangeKnown && !m_removedByThresholds) {
    low = m_finiteRange[0];
    high = m_finiteRange[1];
    return;
  }
  const float above = m_keptValues[0];
  const float below = m_keptValues[1];
  // Runs of points on the threads, combined in run order: the extremes one pass finds, down to
  // the sign of a zero.
  const int numPoints = m_numGeometryPoints;
  const int numRuns = pointRuns(numPoints);
  const int threads = pointThreads(numPoints);
  std::vector<float> runLow(static_cast<std::size_t>(numRuns)), runHigh(static_cast<std::size_t>(numRuns));
  tessaro::parallel::forEachOn(threads, std::size_t(numRuns), [&](std::size_t r) {
    float l = std::numeric_limits<float>::infinity();
    float h = -l;
    for (int n = int(r) * kPointRun, end = std::min(numPoints, n + kPointRun); n < end; ++n) {
      const float v = values[n];
      if (v > above && v < below && std::isfinite(v)) {
        l = std::min(l, v);
        h = std::max(h, v);
      }
    }
    runLow[r] = l;
    runHigh[r] = h;
  });
  low = std::numeric_limits<float>::infinity();
  high = -low;
  for (int r = 0; r < numRuns; ++r) {
    low = std::min(low, runLow[std::size_t(r)]);
    high = std::max(high, runHigh[std::size_t(r)]);
  }
}

// Number of drawn contour levels at or below the value.
int PiContouringFilled::bandOf(float value) const
{
  if (std::isnan(value))
    return 0;
  return int(std::upper_bound(m_sortedIso.begin(), m_sortedIso.end(), value) - m_sortedIso.begin());
}

void PiContouringFilled::buildBandFaces(const float* values)
{
  prepareBandColors(values);
  if (m_meshKind != INDEXED_ELEMENTS) {
    buildGridFaces(values);
    closeFaceOutput();
    return;
  }
  // At most one face per element and one more for every contour segment through it; an
  // uncrossed element lists its nodes and the end mark, a crossed one each crossing at most
  // twice, one corner again and an end mark per piece.
  std::size_t numFaces = 0;
  std::size_t numIndices = 0;
  for (const ElementNodes& e : m_elementNodes)
    if (e.state != 0) {
      ++numFaces;
      numIndices += std::size_t(e.state) + 1;
    }
  for (std::size_t r = 0; r < m_crossings.size(); ++r) {
    const ElementCrossings& c = m_crossings[r];
    std::size_t crossings = 0;
    for (int k = 0; k < 4; ++k)
      crossings += c.edges[k] ? std::size_t(m_edges[c.edges[k]].numCrossings) : 0;
    numFaces += crossings / 2;
    numIndices += 2 * crossings + crossings / 2 + 1;
  }
  openFaceOutput(numFaces, numIndices);
  buildFaces(values);
  closeFaceOutput();
}

void PiContouringFilled::buildFaces(const float* values)
{
  const int numElements = int(m_elementNodes.size());
  auto emit = [this](float value, int n, const int* points) { addFace(value, n, points); };
  for (int ei = 0; ei < numElements; ++ei) {
    const ElementNodes& e = m_elementNodes[ei];
    if (e.state == 0)
      continue;
    if (m_crossingOf[std::size_t(ei)]) {
      splitElement(ei, values, m_split, emit);
    } else if (e.state == 3) {
      addFace((values[e.nodes[0]] + values[e.nodes[1]] + values[e.nodes[2]]) * (1.0f / 3.0f), 3, e.nodes);
    } else {
      addFace((values[e.nodes[0]] + values[e.nodes[1]] + values[e.nodes[2]] + values[e.nodes[3]]) * 0.25f, 4, e.nodes);
    }
  }
}

// Grid cells in cell order, their nodes from the indices. Blocks of cell rows are cut on their
// own threads: first the crossed cells into the block's buffers (which gives every block's exact
// counts, so the output is sized once), then every face written at its block's place. The faces,
// their order and their colours are those of one thread.
void PiContouringFilled::buildGridFaces(const float* values)
{
  const int ny = m_ny;
  const int numRows = m_nx - 1;
  const RowBlocks blocks = rowBlocks(numRows, std::size_t(m_numCells), 1 << 16);
  const int threads = blocks.threads;
  const int numBlocks = blocks.count;
  if (m_faceBlocks.size() < std::size_t(numBlocks))
    m_faceBlocks.resize(std::size_t(numBlocks));
  auto firstRow = [&blocks](int b) { return blocks.firstRow(b); };
  // The crossed cells before cell e (all of them past the last word of bits).
  auto recordsBefore = [this](int e) {
    return (std::size_t(e) >> 6) < m_crossedCells.size() ? gridRecord(e) : m_crossings.size();
  };

  tessaro::parallel::forEachOn(threads, std::size_t(numBlocks), [&](std::size_t part) {
    const int b = int(part);
    FaceBlock& block = m_faceBlocks[part];
    block.index.clear();
    block.band.clear();
    block.cellFaces.clear();
    auto emit = [&](float value, int n, const int* points) {
      block.index.insert(block.index.end(), points, points + n);
      block.index.push_back(-1);
      block.band.push_back(bandOf(value));
    };
    // The crossed cells of the block, in cell order, from the words of bits; their records
    // follow each other in the same order.
    const int first = firstRow(b) * (ny - 1);
    const int end = firstRow(b + 1) * (ny - 1);
    const std::size_t firstRecord = recordsBefore(first);
    const std::size_t numCrossed = recordsBefore(end) - firstRecord;
    // Room for the block at once: a cell crossed c times gives at most 1 + c/2 faces and
    // 6 + 2c + c/2 indices. Grown by doubling, the buffers would leave every smaller block they
    // outgrew resident (some 20 MB at 50 levels over 2000^2 cells).
    std::size_t maxFaces = 0, maxIndices = 0;
    for (std::size_t r = firstRecord; r < firstRecord + numCrossed; ++r) {
      const int* edges = m_crossings[r].edges;
      std::size_t c = 0;
      for (int k = 0; k < 4; ++k)
        c += edges[k] ? std::size_t(m_edges[edges[k]].numCrossings) : 0;
      maxFaces += 1 + c / 2;
      maxIndices += 6 + 2 * c + c / 2;
    }
    block.index.reserve(maxIndices);
    block.band.reserve(maxFaces);
    block.cellFaces.reserve(numCrossed);
    for (int word = first >> 6; word <= (end - 1) >> 6 && first < end; ++word) {
      std::uint64_t bits = std::size_t(word) < m_crossedCells.size() ? m_crossedCells[std::size_t(word)] : 0;
      while (bits) {
        const int e = word * 64 + tessaro::bits::lowest(bits);
        bits &= bits - 1;
        if (e < first || e >= end)
          continue;
        const std::size_t before = block.band.size();
        splitElement(e, values, block.work, emit);
        block.cellFaces.push_back(int(block.band.size() - before));
      }
    }
    const std::size_t uncrossed = std::size_t(end - first) - numCrossed;
    block.numFaces = uncrossed + block.band.size();
    block.numIndices = 5 * uncrossed + block.index.size();
  });

  std::size_t numFaces = 0, numIndices = 0;
  for (int b = 0; b < numBlocks; ++b) {
    FaceBlock& block = m_faceBlocks[std::size_t(b)];
    block.firstFace = numFaces;
    block.firstIndex = numIndices;
    numFaces += block.numFaces;
    numIndices += block.numIndices;
  }
  const std::size_t numPoints = m_points.size();
  SbVec3f* pointsOut = nullptr;
  if (m_group) {
    m_coords = newNode<SoCoordinate3>();
    pointsOut = tessaro::parallel::freshValues(m_coords->point, int(numPoints));
  }
  const int numPointParts = pointsOut ? PiContouring::numPointParts(numPoints) : 0;
  const SbColor* bandColors = m_bandColors.data();
  const float* bandTransparencies = m_bandTransparencies.data();

  // The cells of block b in order: uncrossed(n) for a cell that no contour crosses, n its first
  // node; crossed(faces) for one that was split, with the number of faces it gave.
  // Cells go by the words of their bits: a word without a crossed cell is a run of uncrossed
  // ones.
  const std::uint64_t* crossedCells = m_crossedCells.data();
  const std::size_t numWords = m_crossedCells.size();
  auto forCells = [this, ny, &firstRow, crossedCells, numWords](int b, auto&& uncrossed, auto&& crossed) {
    const int* cellFaces = m_faceBlocks[std::size_t(b)].cellFaces.data();
    for (int i = firstRow(b), end = firstRow(b + 1); i < end; ++i) {
      const int rowCell = i * (ny - 1);
      const int rowNode = i * ny;
      for (int j = 0; j + 1 < ny;) {
        const int e = rowCell + j;
        const std::size_t w = std::size_t(e) >> 6;
        const std::uint64_t word = w < numWords ? crossedCells[w] : 0;
        const int stop = std::min(ny - 1, j + 64 - (e & 63));
        if ((word >> (e & 63)) == 0) {
          for (; j < stop; ++j)
            uncrossed(rowNode + j);
          continue;
        }
        for (; j < stop; ++j) {
          if ((word >> ((rowCell + j) & 63)) & 1)
            crossed(*cellFaces++);
          else
            uncrossed(rowNode + j);
        }
      }
    }
  };
  auto writeIndices = [&](int b) {
    const FaceBlock& block = m_faceBlocks[std::size_t(b)];
    int* outIndex = m_out.indexStart + block.firstIndex;
    const int* split = block.index.data();
    forCells(
      b,
      [&](int n) {
        outIndex[0] = n;
        outIndex[1] = n + ny;
        outIndex[2] = n + ny + 1;
        outIndex[3] = n + 1;
        outIndex[4] = -1;
        outIndex += 5;
      },
      [&](int faces) {
        for (; faces > 0; --faces) {
          do
            *outIndex++ = *split;
          while (*split++ != -1);
        }
      });
  };
  auto writeColors = [&](int b) {
    const FaceBlock& block = m_faceBlocks[std::size_t(b)];
    SbColor* outColor = m_out.colors + block.firstFace;
    float* outTransparency = m_out.transparencies ? m_out.transparencies + block.firstFace : nullptr;
    auto color = [&](int band) {
      *outColor++ = bandColors[band];
      if (outTransparency)
        *outTransparency++ = bandTransparencies[band];
    };
    const int* splitBand = block.band.data();
    forCells(
      b, [&](int n) { color(bandOf((values[n] + values[n + ny] + values[n + ny + 1] + values[n + 1]) * 0.25f)); },
      [&](int faces) {
        for (; faces > 0; --faces)
          color(*splitBand++);
      });
  };

  // The output is sized on the calling thread (Coin's) and written by the team, which touches its
  // fresh blocks first.
  openFaceOutput(numFaces, numIndices);
  const std::size_t numParts = std::size_t(numPointParts) + 2 * std::size_t(numBlocks);
  tessaro::parallel::forEachOn(threads, numParts, [&](std::size_t part) {
    const int k = int(part);
    if (k < numPointParts)
      writePointPart(pointsOut, k, numPoints);
    else if (k < numPointParts + numBlocks)
      writeIndices(k - numPointParts);
    else
      writeColors(k - numPointParts - numBlocks);
  });
  m_out.index = m_out.indexStart + numIndices;
  m_out.numFaces = int(numFaces);
}

template <class Emit>
void PiContouringFilled::splitElement(int elem, const float* values, SplitWork& work, Emit&& emit) const
{
  int nodes[4];
  const int count = elementNodes(elem, nodes);
  const int* edges = crossingsOf(elem)->edges;
  int crossings = 0;
  for (int k = 0; k < count; ++k)
    crossings += edges[k] ? m_edges[edges[k]].numCrossings : 0;
  const std::size_t needed = std::size_t(crossings + count + 2);
  std::vector<Position>& positions = work.positions;
  if (positions.size() < needed)
    positions.resize(std::max<std::size_t>(needed, 500));

  // Positions 1..N around the element: each corner, then the crossings of the side it starts,
  // in the order met going along that side.
  int n = 0;
  int sideStart[4] = {0, 0, 0, 0};
  bool sideAscending[4] = {false, false, false, false};
  for (int k = 0; k < count; ++k) {
    const int a = nodes[k];
    const int b = nodes[k + 1 < count ? k + 1 : 0];
    positions[++n] = Position{a, 0, 0, 0, values[a]};
    sideStart[k] = n + 1;
    const int edge = edges[k];
    if (!edge)
      continue;
    const CrossEdge& e = m_edges[edge];
    const int slot = e.elems[1] == elem ? 1 : 0;
    const bool ascending = values[a] < values[b];
    sideAscending[k] = ascending;
    for (int c = 0; c < e.numCrossings; ++c) {
      const int node = e.firstNode + (ascending ? c : e.numCrossings - 1 - c);
      const IsoNode& iso = m_nodes[node];
      positions[++n] = Position{iso.point, iso.partners[slot], 0, node, isovalueOf(iso)};
    }
  }
  positions[n + 1] = positions[1];
  // Partner node -> its position here (found from its edge: on a side that appears twice, the
  // later side); a partner that is not on this element's outline (links that do not pair up)
  // gives no jump.
  for (int p = 1; p <= n + 1; ++p) {
    const int partner = positions[p].link;
    int target = 0;
    if (partner) {
      const int edge = m_nodes[partner].edge;
      for (int k = count - 1; k >= 0; --k) {
        if (!edge || edges[k] != edge)
          continue;
        const CrossEdge& e = m_edges[edge];
        const int c = partner - e.firstNode;
        target = sideStart[k] + (sideAscending[k] ? c : e.numCrossings - 1 - c);
        break;
      }
    }
    positions[p].link = target;
  }

  std::vector<int>& piece = work.piece;
  int start = 1;
  for (;;) {
    while (start <= n + 1 && positions[start].visited)
      ++start;
    if (start > n + 1)
      break;
    piece.clear();
    float sum = 0.0f;
    auto append = [&](int p) {
      piece.push_back(positions[p].point);
      sum += positions[p].value;
    };
    int p = start;
    positions[p].visited = 1;
    do {
      append(p);
      if (positions[p].link) {
        p = positions[p].link;
        positions[p].visited = 1;
        append(p);
      }
      p = p == n + 1 ? 1 : p + 1;
      positions[p].visited = 1;
      if (int(piece.size()) >= kMaxPieceVertices)
        return;
    } while (p != start);
    emit(sum / float(piece.size()), int(piece.size()), piece.data());
  }
}

void PiContouringFilled::addFace(float value, int n, const int* points)
{
  m_out.index = std::copy(points, points + n, m_out.index);
  *m_out.index++ = -1;
  const int band = bandOf(value);
  m_out.colors[m_out.numFaces] = m_bandColors[band];
  if (m_out.transparencies)
    m_out.transparencies[m_out.numFaces] = m_bandTransparencies[band];
  ++m_out.numFaces;
}

// Faces go straight into the fields of the nodes that receive them (sized for the most they can
// take, cut to what was written at the end); what has no node to go to lands in scratch arrays.
void PiContouringFilled::openFaceOutput(std::size_t numFaces, std::size_t numIndices)
{
  m_out = FaceOutput{};
  openIndexOutput(numIndices);
  openColorOutput(numFaces);
}

void PiContouringFilled::openIndexOutput(std::size_t numIndices)
{
  m_faceSet = m_group ? newNode<SoIndexedFaceSet>() : nullptr;
  if (m_faceSet) {
    m_out.indexStart = tessaro::parallel::freshValues(m_faceSet->coordIndex, int(numIndices));
  } else {
    m_faceIndex.resize(numIndices);
    m_out.indexStart = m_faceIndex.data();
  }
  m_out.index = m_out.indexStart;
}

void PiContouringFilled::openColorOutput(std::size_t numFaces)
{
  if (m_material) {
    m_out.colors = tessaro::parallel::freshValues(m_material->diffuseColor, int(numFaces));
    if (m_isTransparency)
      m_out.transparencies = tessaro::parallel::freshValues(m_material->transparency, int(numFaces));
  } else {
    m_faceColors.resize(numFaces);
    m_out.colors = m_faceColors.data();
    if (m_isTransparency) {
      m_faceTransparencies.resize(numFaces);
      m_out.transparencies = m_faceTransparencies.data();
    }
  }
}

void PiContouringFilled::closeFaceOutput()
{
  const int numFaces = m_out.numFaces;
  if (m_material) {
    m_material->diffuseColor.finishEditing();
    m_material->diffuseColor.setNum(numFaces);
    if (m_isTransparency) {
      m_material->transparency.finishEditing();
      m_material->transparency.setNum(numFaces);
    }
  }
  if (!m_faceSet)
    return;
  m_faceSet->coordIndex.finishEditing();
  m_faceSet->coordIndex.setNum(int(m_out.index - m_out.indexStart));
  if (m_materialBinding) {
    m_materialBinding->value = SoMaterialBinding::PER_FACE;
    m_group->addChild(m_materialBinding);
  }
  SoCoordinate3* coords = m_coords;
  m_coords = nullptr;
  if (coords) {
    coords->unrefNoDelete();
  } else {
    coords = newNode<SoCoordinate3>();
    coords->unrefNoDelete();
    writePoints(tessaro::parallel::freshValues(coords->point, int(m_points.size())));
  }
  coords->point.finishEditing();
  m_group->addChild(coords);
  m_group->addChild(m_faceSet);
  m_faceSet->unrefNoDelete();
  m_faceSet = nullptr;
}
