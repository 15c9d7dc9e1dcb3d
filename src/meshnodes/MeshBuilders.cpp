#include "MeshBuilders.h"
#include "internal/NodeLabel.h"

#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/mesh/PbIndexedMesh2D.h>

#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>

#include <cmath>

namespace meshbuild {

MeshCells MeshCells::grid(int numX, int numY)
{
  MeshCells cells;
  cells.m_numX = numX;
  cells.m_numY = numY;
  cells.m_count = numX > 1 && numY > 1 ? (numX - 1) * (numY - 1) : 0;
  return cells;
}

MeshCells MeshCells::list(int numCells, const int* nodes, const int* sizes, int fixedSize, const int* flags)
{
  MeshCells cells;
  cells.m_count = numCells;
  cells.m_nodes = nodes;
  cells.m_sizes = sizes;
  cells.m_fixedSize = fixedSize;
  cells.m_flags = flags;
  if (sizes) {
    cells.m_offsets.resize(size_t(numCells));
    for (int c = 0, offset = 0; c < numCells; offset += sizes[c], ++c)
      cells.m_offsets[size_t(c)] = offset;
  }
  return cells;
}

int MeshCells::corners(int cell, int (&scratch)[4], const int*& nodes) const
{
  if (!isGrid()) {
    nodes = m_nodes + (m_sizes ? m_offsets[size_t(cell)] : cell * m_fixedSize);
    return m_sizes ? m_sizes[cell] : m_fixedSize;
  }
  const int n = (cell / (m_numY - 1)) * m_numY + cell % (m_numY - 1);
  scratch[0] = n;
  scratch[1] = n + m_numY;
  scratch[2] = n + m_numY + 1;
  scratch[3] = n + 1;
  nodes = scratch;
  return 4;
}

NonFinitePoints::NonFinitePoints(const SbVec3f* points, int count)
{
  for (int n = 0; n < count; ++n) {
    const SbVec3f& p = points[n];
    if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))
      continue;
    if (m_first < 0) {
      m_first = n;
      m_isBad.assign(size_t(count), 0);
    }
    m_isBad[size_t(n)] = 1;
  }
}

bool NonFinitePoints::keep(const int* nodes, int count)
{
  if (m_first < 0)
    return true;
  for (int k = 0; k < count; ++k)
    if (m_isBad[size_t(nodes[k])]) {
      ++m_skipped;
      return false;
    }
  return true;
}

void NonFinitePoints::clear(SoMFVec3f& field) const
{
  if (m_first < 0)
    return;
  SbVec3f* points = field.startEditing();
  for (size_t n = 0; n < m_isBad.size(); ++n)
    if (m_isBad[n])
      points[n].setValue(0.0f, 0.0f, 0.0f);
  field.finishEditing();
}

void NonFinitePoints::report(const char* method, const SoNode* kit, const char* elements) const
{
  if (m_skipped == 0)
    return;
  PoDebugError::postWarning(method,
                            "%s: %s touching a non-finite point are left out: %d (first non-finite node %d); "
                            "coordinates and heights must be finite",
                            tessaro::nodelabel::of(kit), elements, m_skipped, m_first);
}

void leaveOutFaces(SoIndexedShape* shape, NonFinitePoints& points, SoMaterial* perFace)
{
  if (!points.any())
    return;
  const int32_t* index = shape->coordIndex.getValues(0);
  const int n = shape->coordIndex.getNum();
  const int numColors = perFace ? perFace->diffuseColor.getNum() : 0;
  const int numTransparencies = perFace ? perFace->transparency.getNum() : 0;
  std::vector<int32_t> keptIndex;
  std::vector<SbColor> keptColors;
  std::vector<float> keptTransparencies;
  for (int i = 0, start = 0, face = 0; i <= n; ++i) {
    if (i < n && index[i] >= 0)
      continue;
    if (i > start) {
      if (points.keep(index + start, i - start)) {
        keptIndex.insert(keptIndex.end(), index + start, index + i);
        keptIndex.push_back(SO_END_FACE_INDEX);
        if (face < numColors)
          keptColors.push_back(perFace->diffuseColor[face]);
        if (face < numTransparencies)
          keptTransparencies.push_back(perFace->transparency[face]);
      }
      ++face;
    }
    start = i + 1;
  }
  shape->coordIndex.setValues(0, int(keptIndex.size()), keptIndex.data());
  shape->coordIndex.setNum(int(keptIndex.size()));
  if (numColors > 0) {
    perFace->diffuseColor.setValues(0, int(keptColors.size()), keptColors.data());
    perFace->diffuseColor.setNum(int(keptColors.size()));
  }
  if (numTransparencies > 0) {
    perFace->transparency.setValues(0, int(keptTransparencies.size()), keptTransparencies.data());
    perFace->transparency.setNum(int(keptTransparencies.size()));
  }
}

DrawnCells::DrawnCells(const MeshCells& cells, NonFinitePoints& points) : m_total(cells.count())
{
  if (cells.isGrid() && !points.any())
    return;
  int scratch[4];
  const int* nodes = nullptr;
  for (int c = 0; c < m_total; ++c) {
    const int size = cells.corners(c, scratch, nodes);
    if (size >= 3 && points.keep(nodes, size)) {
      if (!m_all)
        m_kept.push_back(c);
    } else if (m_all) {
      m_all = false;
      for (int k = 0; k < c; ++k)
        m_kept.push_back(k);
    }
  }
}

std::vector<int32_t> lineIndices(const MeshCells& cells, NonFinitePoints& points)
{
  std::vector<int32_t> index;
  if (!cells.isGrid()) {
    const DrawnCells drawn(cells, points);
    int scratch[4];
    const int* nodes = nullptr;
    for (int k = 0; k < drawn.count(); ++k) {
      const int size = cells.corners(drawn[k], scratch, nodes);
      index.insert(index.end(), nodes, nodes + size);
      index.push_back(nodes[0]);
      index.push_back(SO_END_LINE_INDEX);
    }
    return index;
  }
  // One polyline through `count` nodes from `first`, `step` apart, cut at every segment that
  // touches a non-finite point.
  auto addLine = [&](int first, int step, int count) {
    size_t runStart = index.size();
    auto closeRun = [&] {
      if (index.size() - runStart >= 2)
        index.push_back(SO_END_LINE_INDEX);
      else
        index.resize(runStart);
      runStart = index.size();
    };
    for (int k = 0; k + 1 < count; ++k) {
      const int segment[2] = {first + k * step, first + (k + 1) * step};
      if (!points.keep(segment, 2)) {
        closeRun();
        continue;
      }
      if (index.size() == runStart)
        index.push_back(segment[0]);
      index.push_back(segment[1]);
    }
    closeRun();
  };
  const int numX = cells.numX();
  const int numY = cells.numY();
  for (int i = 0; i < numX; ++i)
    addLine(i * numY, 1, numY);
  for (int j = 0; j < numY; ++j)
    addLine(j, numY, numX);
  return index;
}

LimitRuns limitRuns(const PbMesh2D& mesh, const SoMFVec3f& nodes, NonFinitePoints& points, PbArrayOfInt& limitSizes)
{
  LimitRuns runs;
  PbArrayOfInt limitNodes;
  limitSizes.empty();
  mesh.getLimitIndices(limitNodes, limitSizes);
  const PbArrayOfInt& ringNodes = limitNodes;
  const PbArrayOfInt& ringSizes = limitSizes;
  const SbVec3f* coords = nodes.getValues(0);
  const int numNodes = nodes.getNum();
  for (int limit = 0, start = 0; limit < ringSizes.getNum(); start += ringSizes[limit], ++limit) {
    const int size = ringSizes[limit];
    if (size <= 0 || start + size > ringNodes.getNum())
      continue;
    auto ring = [&](int k) { return ringNodes[start + k]; };
    size_t runStart = runs.points.size();
    int runSegment = 0;
    auto closeRun = [&](int nextSegment) {
      const int count = int(runs.points.size() - runStart);
      if (count >= 2) {
        runs.sizes.push_back(count);
        runs.limits.push_back(limit);
        runs.firstSegments.push_back(runSegment);
      } else {
        runs.points.resize(runStart);
      }
      runStart = runs.points.size();
      runSegment = nextSegment;
    };
    for (int k = 0; k < size; ++k) {
      const int segment[2] = {ring(k), ring((k + 1) % size)};
      if (segment[0] < 0 || segment[0] >= numNodes || segment[1] < 0 || segment[1] >= numNodes ||
          !points.keep(segment, 2)) {
        closeRun(k + 1);
        continue;
      }
      if (runs.points.size() == runStart)
        runs.points.push_back(coords[segment[0]]);
      runs.points.push_back(coords[segment[1]]);
    }
    closeRun(0);
  }
  return runs;
}

SoCoordinate3* nodeCoordinate(int numNodes, const float* x, const float* y, const float* z)
{
  auto* coordinate = new SoCoordinate3;
  coordinate->point.setNum(numNodes);
  SbVec3f* points = coordinate->point.startEditing();
  for (int n = 0; n < numNodes; ++n)
    points[n].setValue(x[n], y[n], z ? z[n] : 0.0f);
  coordinate->point.finishEditing();
  return coordinate;
}

const int* reversedCells(const PbIndexedMesh2D& mesh)
{
  return mesh.getElemOrientation() != PbIndexedMesh2D::NO_ORIENTATION ? mesh.getOrientFlags() : nullptr;
}

} // namespace meshbuild
