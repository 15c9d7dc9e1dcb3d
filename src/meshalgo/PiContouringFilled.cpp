#include <Tessaro/meshalgo/PiContouringFilled.h>

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/attributes/PbIsovaluesList.h>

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
  low = std::numeric_limits<float>::infinity();
  high = -low;
  const float above = m_keptValues[0];
  const float below = m_keptValues[1];
  for (int n = 0; n < m_numGeometryPoints; ++n) {
    const float v = values[n];
    if (v > above && v < below && std::isfinite(v)) {
      low = std::min(low, v);
      high = std::max(high, v);
    }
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
  // At most one face per element and one more for every contour segment through it; an
  // uncrossed element lists its nodes and the end mark, a crossed one each crossing at most
  // twice, one corner again and an end mark per piece.
  std::size_t numFaces = 0;
  std::size_t numIndices = 0;
  if (m_meshKind == INDEXED_ELEMENTS) {
    for (const ElementNodes& e : m_elementNodes)
      if (e.state != 0) {
        ++numFaces;
        numIndices += std::size_t(e.state) + 1;
      }
  } else {
    numFaces = std::size_t(m_numCells);
    numIndices = 5 * numFaces;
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
  if (m_meshKind != INDEXED_ELEMENTS) {
    // Grid cells in cell order, their nodes from the indices.
    const int ny = m_ny;
    for (int i = 0, e = 0; i + 1 < m_nx; ++i)
      for (int j = 0; j + 1 < ny; ++j, ++e) {
        if (m_crossingOf[std::size_t(e)]) {
          splitElement(e, values);
          continue;
        }
        const int n = i * ny + j;
        const int nodes[4] = {n, n + ny, n + ny + 1, n + 1};
        addFace((values[nodes[0]] + values[nodes[1]] + values[nodes[2]] + values[nodes[3]]) * 0.25f, 4, nodes);
      }
    return;
  }
  const int numElements = int(m_elementNodes.size());
  for (int ei = 0; ei < numElements; ++ei) {
    const ElementNodes& e = m_elementNodes[ei];
    if (e.state == 0)
      continue;
    if (m_crossingOf[std::size_t(ei)]) {
      splitElement(ei, values);
    } else if (e.state == 3) {
      addFace((values[e.nodes[0]] + values[e.nodes[1]] + values[e.nodes[2]]) * (1.0f / 3.0f), 3, e.nodes);
    } else {
      addFace((values[e.nodes[0]] + values[e.nodes[1]] + values[e.nodes[2]] + values[e.nodes[3]]) * 0.25f, 4, e.nodes);
    }
  }
}

void PiContouringFilled::splitElement(int elem, const float* values)
{
  int nodes[4];
  const int count = elementNodes(elem, nodes);
  const int* edges = crossingsOf(elem)->edges;
  int crossings = 0;
  for (int k = 0; k < count; ++k)
    crossings += edges[k] ? m_edges[edges[k]].numCrossings : 0;
  const std::size_t needed = std::size_t(crossings + count + 2);
  if (m_work.size() < needed)
    m_work.resize(std::max<std::size_t>(needed, 500));

  // Positions 1..N around the element: each corner, then the crossings of the side it starts,
  // in the order met going along that side.
  int n = 0;
  for (int k = 0; k < count; ++k) {
    const int a = nodes[k];
    const int b = nodes[k + 1 < count ? k + 1 : 0];
    m_work[++n] = Position{a, 0, 0, 0, values[a]};
    const int edge = edges[k];
    if (!edge)
      continue;
    const CrossEdge& e = m_edges[edge];
    const int slot = e.elems[1] == elem ? 1 : 0;
    const bool ascending = values[a] < values[b];
    for (int c = 0; c < e.numCrossings; ++c) {
      const int node = e.firstNode + (ascending ? c : e.numCrossings - 1 - c);
      IsoNode& iso = m_nodes[node];
      m_work[++n] = Position{iso.point, iso.partners[slot], 0, node, isovalueOf(iso)};
      iso.scratch = n;
    }
  }
  m_work[n + 1] = m_work[1];
  // Partner node -> its position here; a partner that is not on this element's outline (links
  // that do not pair up) gives no jump.
  for (int p = 1; p <= n + 1; ++p) {
    const int partner = m_work[p].link;
    int target = 0;
    if (partner) {
      const int q = m_nodes[partner].scratch;
      if (q >= 1 && q <= n && m_work[q].node == partner)
        target = q;
    }
    m_work[p].link = target;
  }

  int start = 1;
  for (;;) {
    while (start <= n + 1 && m_work[start].visited)
      ++start;
    if (start > n + 1)
      break;
    m_piece.clear();
    float sum = 0.0f;
    auto append = [&](int p) {
      m_piece.push_back(m_work[p].point);
      sum += m_work[p].value;
    };
    int p = start;
    m_work[p].visited = 1;
    do {
      append(p);
      if (m_work[p].link) {
        p = m_work[p].link;
        m_work[p].visited = 1;
        append(p);
      }
      p = p == n + 1 ? 1 : p + 1;
      m_work[p].visited = 1;
      if (int(m_piece.size()) >= kMaxPieceVertices)
        return;
    } while (p != start);
    addFace(sum / float(m_piece.size()), int(m_piece.size()), m_piece.data());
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
  m_faceSet = m_group ? new SoIndexedFaceSet : nullptr;
  if (m_faceSet) {
    m_faceSet->ref();
    m_faceSet->coordIndex.setNum(int(numIndices));
    m_out.indexStart = m_faceSet->coordIndex.startEditing();
  } else {
    m_faceIndex.resize(numIndices);
    m_out.indexStart = m_faceIndex.data();
  }
  m_out.index = m_out.indexStart;
  if (m_material) {
    m_material->diffuseColor.setNum(int(numFaces));
    m_out.colors = m_material->diffuseColor.startEditing();
    if (m_isTransparency) {
      m_material->transparency.setNum(int(numFaces));
      m_out.transparencies = m_material->transparency.startEditing();
    }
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
  SoCoordinate3* coords = new SoCoordinate3;
  coords->point.setNum(int(m_points.size()));
  writePoints(coords->point.startEditing());
  coords->point.finishEditing();
  m_group->addChild(coords);
  m_group->addChild(m_faceSet);
  m_faceSet->unrefNoDelete();
  m_faceSet = nullptr;
}
