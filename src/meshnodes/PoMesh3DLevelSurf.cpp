// The level-surface engine of PoMesh3D (marching cases into surface points and pieces, closing
// quadrangles) and its assembly into scene-graph nodes, one operation per colouring.

#include <Tessaro/meshnodes/PoMesh3D.h>

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/base/PbArrayOfLong.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/mesh/PbGrid3D.h>
#include <Tessaro/mesh/PbHexahedronCell.h>
#include <Tessaro/mesh/PbMesh3D.h>
#include <Tessaro/mesh/PbPyramidCell.h>
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>
#include "internal/ExactClass.h"
#include "internal/UniformAxis.h"
#include <Tessaro/mesh/PbTetrahedronCell.h>
#include <Tessaro/mesh/PbWedgeCell.h>
#include <Tessaro/mesh/PiMarchingCase.h>
#include <Tessaro/meshalgo/PiContouringFilled.h>
#include <Tessaro/meshalgo/PiTextureContouring.h>

#include "GridLevels.h"
#include "LevelSurfState.h"
#include "Mesh3DBuilders.h"
#include "internal/FiniteFields.h"
#include "internal/NodeLabel.h"
#include "internal/Parallel.h"
#include "internal/Prefetch.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTextureCoordinateBinding.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <typeinfo>
#include <vector>

namespace {

// The closing quadrangles of one build, shared by all kits (one build at a time).
levelwalk::ClosingQuads s_optQuads;

// Room for n values in the shared value array.
void reserveScratchValues(float*& values, int& capacity, int n)
{
  if (n <= capacity)
    return;
  // Grows to twice the need, so that slowly rising sizes do not reallocate at every build. On
  // failure the old array and its capacity both stay as they were, and callers find out by
  // comparing the capacity with n.
  float* grown = static_cast<float*>(std::realloc(values, sizeof(float) * size_t(2) * size_t(n)));
  if (!grown)
    return;
  values = grown;
  capacity = 2 * n;
}

// Surface points per thread below which a split costs more than it gains.
const std::size_t c_minSurfPointsPerThread = 1 << 15;

inline bool isFinite(const SbVec3f& p)
{
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Closing quadrangles

void PoMesh3D::initOptQuadrangleList()
{
  s_optQuads.clear();
}

void PoMesh3D::addOptQuadrangle(int count, int* points, float value)
{
  // Each quadrangle takes four consecutive indices of points.
  for (int q = 0; q < count; ++q)
    s_optQuads.add(points + 4 * q, value);
}

void PoMesh3D::addLevelSurfOptQuadrangle(int perCell)
{
  for (const levelwalk::ClosingQuads::Quad& quad : s_optQuads.quads()) {
    // A quadrangle whose count stays below two is not drawn.
    if (quad.count < 2)
      continue;
    const int* p = quad.points;
    // A strip takes the corners zigzag; a polygon goes round them, so that it never crosses
    // itself.
    if (m_isStripSet) {
      m_coordIndexArray->add(p[0]);
      m_coordIndexArray->add(p[1]);
      m_coordIndexArray->add(p[3]);
      m_coordIndexArray->add(p[2]);
    } else {
      m_coordIndexArray->add(4, p);
    }
    m_coordIndexArray->add(-1);
    // One value goes with each -1, which keeps the values in step with the pieces when colours are
    // per cell.
    if (perCell)
      appendPointValue(quad.firstValue);
  }
}

// ---------------------------------------------------------------------------------------------
// Pieces of one cell

void PoMesh3D::addLevelSurfPart(const PiMarchingCase* entry, const int* nodes, int perCell, float value, int withQuads)
{
  if (!entry)
    return;
  // Both lists hold pairs of cell corners, one pair for each cut edge, with negative entries
  // between pieces. The corners are local to the cell; nodes turns them into mesh nodes.
  const PbArrayOfInt& list = m_isStripSet ? entry->getStripNodes() : entry->getPolygonNodes();
  const int n = list.getNum();
  for (int k = 0; k < n;) {
    const int a = list[k];
    if (a < 0) {
      m_coordIndexArray->add(-1);
      if (perCell)
        appendPointValue(value);
      ++k;
      continue;
    }
    int index = 0;
    // A list 0, 1, 0, 3, 0, 4 gives three points, on the edges from corner 0 to corners 1, 3 and
    // 4. An edge already met in a neighbouring cell returns its existing index, which joins the
    // surface across cells.
    addSurfPoint(nodes[a], nodes[list[k + 1]], index);
    m_coordIndexArray->add(index);
    k += 2;
  }
  // The loop closes a piece only at a separator, so the last one is closed here, with its value.
  m_coordIndexArray->add(-1);
  if (perCell)
    appendPointValue(value);

  const PbArrayOfInt& quads = entry->getOptQuads();
  if (!withQuads || quads.getNum() == 0)
    return;
  // The quadrangles name positions in the strip-order sequence of the case's points.
  const PbArrayOfInt& strip = entry->getStripNodes();
  // Separators shift the pairs within the list, so a position cannot simply be doubled. In 0, 1,
  // 2, 3, -1, 4, 5 the point at position 2 starts at entry 5.
  int pairAt[32];
  const int numPairs = mesh3d_build::stripPointStarts(strip, pairAt, 32);
  int points[64];
  int numPoints = 0;
  // Starts at one because the separators stand between quadrangles, not after them.
  int numQuads = 1;
  for (int k = 0; k < quads.getNum() && numPoints < 64; ++k) {
    const int position = quads[k];
    if (position < 0) {
      ++numQuads;
      continue;
    }
    // A position past the pairs found drops all closing quadrangles of this cell; the pieces added
    // above remain.
    if (position >= numPairs)
      return;
    int index = 0;
    addSurfPoint(nodes[strip[pairAt[position]]], nodes[strip[pairAt[position] + 1]], index);
    points[numPoints++] = index;
  }
  // Counts only quadrangles with all four points: two named quadrangles with six points collected
  // give min(2, 1) = 1.
  addOptQuadrangle(std::min(numQuads, numPoints / 4), points, value);
}

void PoMesh3D::addTetrahedronLevelSurfPart(int caseId, const int* nodes, int side, int perCell, float value)
{
  // A case holds one bit for each of the four corners. When side is 0, the exclusive or with 15
  // flips them all, so the complementary case is drawn: case 1 becomes 14. Tetrahedra pass no
  // closing quadrangles.
  addLevelSurfPart(PbTetrahedronCell::getMCcase(static_cast<unsigned char>(side ? caseId : caseId ^ 15)), nodes,
                   perCell, value, FALSE);
}

void PoMesh3D::addHexahedronLevelSurfPart(int caseId, const int* nodes, int side, int perCell, float value)
{
  // Eight corners, so the complement is taken over eight bits: case 1 becomes 254.
  addLevelSurfPart(PbHexahedronCell::getMCcase(static_cast<unsigned char>(side ? caseId : caseId ^ 255)), nodes,
                   perCell, value, TRUE);
}

void PoMesh3D::addPentahedronLevelSurfPart(int caseId, const int* nodes, int side, int perCell, float value)
{
  // Six corners: case 3 becomes 60.
  addLevelSurfPart(PbWedgeCell::getMCcase(static_cast<unsigned char>(side ? caseId : caseId ^ 63)), nodes, perCell,
                   value, TRUE);
}

void PoMesh3D::addPyramidLevelSurfPart(int caseId, const int* nodes, int side, int perCell, float value)
{
  // Five corners: case 3 becomes 28.
  addLevelSurfPart(PbPyramidCell::getMCcase(static_cast<unsigned char>(side ? caseId : caseId ^ 31)), nodes, perCell,
                   value, TRUE);
}

bool PoMesh3D::beginLevelSurf(const PbMesh3D* mesh, int below, const unsigned char*& flags)
{
  // Emptied before the checks, so that after a false return the builders find no pieces rather
  // than those of the last build.
  m_coordIndexArray->empty();
  const float* levelValues = getIsosurfDataSet();
  const int numNodes = mesh ? mesh->getNumNodes() : 0;
  if (!levelValues || numNodes <= 0)
    return false;
  // The flags below need one value per node in an array, which the axis form supplies through
  // store().
  if (m_separableLevels)
    levelValues = m_separableLevels->store();
  initSurfPointList();
  initOptQuadrangleList();
  std::vector<unsigned char>& nodeFlags = m_levelSurf->nodeFlags;
  // The flags only ever grow, so the vector may be longer than this mesh needs; entries past
  // numNodes are stale.
  if (int(nodeFlags.size()) < numNodes)
    nodeFlags.resize(size_t(numNodes));
  unsigned char* f = nodeFlags.data();
  // Only when a node lies at the level is the level moved off the node values and the flags set
  // again.
  float level = getIsosurfValue();
  if (levelwalk::flagNodes(levelValues, numNodes, level, below != 0, f)) {
    // The moved level stays in this local variable and serves the flags alone. The builders ask
    // getIsosurfValue() again when they place the points, so the points lie at the level that was
    // set.
    const float before = level;
    adjustIsoval(numNodes, levelValues, level);
    if (level != before)
      levelwalk::flagNodes(levelValues, numNodes, level, below != 0, f);
  }
  // Points into the kit's own vector, so it holds only until the next build resizes or refills it.
  flags = f;
  return true;
}

std::int32_t* PoMesh3D::indexRoom(std::size_t count)
{
  m_coordIndexArray->empty();
  // Writing the last entry stretches the array to count entries. Only that one is set here, so the
  // caller must fill in all the others.
  if (count > 0)
    (*m_coordIndexArray)[int(count) - 1] = -1; // room for every index, written by the caller
  return const_cast<std::int32_t*>(m_coordIndexArray->get());
}

void PoMesh3D::takeWalkedSurface(int perCell)
{
  levelwalk::Surface& surface = m_levelSurf->surface;
  // Values of the walked pieces go first, because the closing quadrangles appended below add their
  // indices and values behind them.
  if (perCell)
    for (float v : surface.pieceValues)
      appendPointValue(v);
  // first is the offset of a group's points within quadPoints, and count the number of quadrangles
  // in it.
  for (const levelwalk::Surface::Quads& q : surface.quads)
    addOptQuadrangle(q.count, surface.quadPoints.data() + q.first, q.value);
  addLevelSurfOptQuadrangle(perCell);
}

// ---------------------------------------------------------------------------------------------
// Assembly

template <class PerPoint>
void PoMesh3D::forEachSurfPoint(const PbMesh3D* mesh, const float* levelValues, float level, PerPoint perPoint,
                                bool split)
{
  // The place of a key in this list is the index of its point, so whatever perPoint writes for k
  // matches the indices in m_coordIndexArray.
  const std::vector<levelwalk::NodePair>& keys = m_levelSurf->surface.keys;
  const int n = int(keys.size());
  // Points are independent: a perPoint that only writes point k may take them on every core.
  const std::size_t parts = split ? tessaro::parallel::partsFor(std::size_t(n), c_minSurfPointsPerThread) : 1;
  // The level values from the axis sums of a grid when the subclass lent them, else from the
  // array.
  const gridlevels::Separable* form = nullptr;
  // The axis form is used only if its dimensions fit the mesh. A mesh that is not a grid leaves
  // dims at zero; when the form does not fit, its stored array replaces the one passed in.
  if (m_separableLevels && n > 0) {
    int dims[3] = {0, 0, 0};
    if (const auto* grid = dynamic_cast<const PbGrid3D*>(mesh))
      grid->getDim(dims[0], dims[1], dims[2]);
    if (m_separableLevels->fits(dims[0], dims[1], dims[2]))
      form = m_separableLevels;
    else
      levelValues = m_separableLevels->store();
  }
  // ends(key, pi, pj, vi, vj): the coordinates and level values of the key's nodes (only pi for
  // a node's own key).
  auto each = [&](auto ends, bool fetchAhead) {
    auto range = [&](int begin, int end) {
      // The keys follow the cells: their values lie far apart in a large mesh, so they are
      // fetched a few points ahead.
      const int ahead = 16;
      for (int k = begin; k < end; ++k) {
        // Asked for only when values come from the array, since the axis form does not read
        // levelValues. The bound keeps the look-ahead within the keys.
        if (fetchAhead && k + ahead < n) {
          tessaro::prefetch::forRead(levelValues + keys[size_t(k + ahead)].lo);
          tessaro::prefetch::forRead(levelValues + keys[size_t(k + ahead)].hi);
        }
        const levelwalk::NodePair key = keys[size_t(k)];
        SbVec3f pi, pj;
        float vi = 0.0f, vj = 0.0f;
        ends(key, pi, pj, vi, vj);
        // A node's own key has no second end: the point is the node and t is 0, which also avoids
        // dividing zero by zero below.
        if (key.lo == key.hi) {
          perPoint(k, pi, key.lo, key.hi, 0.0f);
          continue;
        }
        // Values 2 and 6 at level 3 give t = (2 - 3) / (2 - 6) = 0.25, so the point lies a quarter
        // of the way from lo to hi. perPoint receives the same t to interpolate other values along
        // the edge.
        const float t = (vi - level) / (vi - vj);
        perPoint(k, pi - t * (pi - pj), key.lo, key.hi, t);
      }
    };
    if (parts <= 1) {
      range(0, n);
      return;
    }
    tessaro::parallel::forEach(parts, [&](std::size_t part) {
      // The product is taken in 64 bits, as n times part can exceed an int. Neighbouring ranges
      // meet without gap or overlap: ten points in three parts give 0 to 3, 3 to 6 and 6 to 10.
      range(int(std::int64_t(n) * std::int64_t(part) / std::int64_t(parts)),
            int(std::int64_t(n) * std::int64_t(part + 1) / std::int64_t(parts)));
    });
  };
  // Any mesh: its own coordinates, the values from the form or the array.
  auto eachByNode = [&](auto nodeCoord) {
    auto byNode = [&](auto levelAt) {
      // levelAt is captured by copy because the returned lambda outlives byNode's parameter;
      // nodeCoord belongs to the enclosing call and can stay a reference.
      return [&, levelAt](const levelwalk::NodePair& key, SbVec3f& pi, SbVec3f& pj, float& vi, float& vj) {
        pi = nodeCoord(key.lo);
        if (key.lo == key.hi)
          return;
        pj = nodeCoord(key.hi);
        vi = levelAt(key.lo);
        vj = levelAt(key.hi);
      };
    };
    if (form)
      each(byNode([form](int node) { return form->atNode(node); }), false);
    else
      each(byNode([levelValues](int node) { return levelValues[node]; }), true);
  };
  const auto* grid = n > 0 ? tessaro::exactclass::as<PbRegularCartesianGrid3D>(mesh) : nullptr;
  if (grid) {
    // The node positions of the three axes once, as the grid computes them, rather than a call
    // and three divisions per node.
    int counts[3];
    float min[3], max[3];
    grid->getGeometry(counts[0], counts[1], counts[2], min[0], min[1], min[2], max[0], max[1], max[2]);
    std::vector<float> axes[3];
    for (int a = 0; a < 3; ++a)
      tessaro::uniformaxis::uniformAxis(min[a], max[a], counts[a], axes[a]);
    const int numNodes = mesh->getNumNodes();
    const int numY = counts[1], numZ = counts[2], numYZ = counts[1] * counts[2];
    if (form) {
      // An edge's upper node is one step from its lower one along one axis: its place and value
      // follow from the lower node's, found once.
      each(
        [&](const levelwalk::NodePair& key, SbVec3f& pi, SbVec3f& pj, float& vi, float& vj) {
          // Keys outside the grid, or in the wrong order, cannot index the axis arrays. The mesh
          // is asked for their coordinates, and a node out of range gets the value 0.
          if (key.lo < 0 || key.hi >= numNodes || key.hi < key.lo) {
            pi = mesh->getNodeCoord(key.lo);
            pj = mesh->getNodeCoord(key.hi);
            vi = key.lo >= 0 && key.lo < numNodes ? form->atNode(key.lo) : 0.0f;
            vj = key.hi >= 0 && key.hi < numNodes ? form->atNode(key.hi) : 0.0f;
            return;
          }
          // Undoes the node numbering, in which the last index runs fastest. With numY = 3 and
          // numZ = 5, node 28 is row 5 and k = 3, and row 5 is i = 1 and j = 2.
          const int row = key.lo / numZ, k = key.lo - row * numZ;
          const int i = row / numY, j = row - i * numY;
          int di = 0, dj = 0, dk = 0, stride = key.hi - key.lo;
          // The difference of the two numbers tells the axis. The bound on k matters: with numZ =
          // 5, node 4 and node 5 differ by one but lie at the end of one row and the start of the
          // next. The last test needs no bound because key.hi is already below numNodes.
          if (stride == 1 && k + 1 < numZ)
            dk = 1;
          else if (stride == numZ && j + 1 < numY)
            dj = 1;
          else if (stride == numYZ)
            di = 1;
          pi.setValue(axes[0][size_t(i)], axes[1][size_t(j)], axes[2][size_t(k)]);
          vi = form->at(size_t(row), k);
          // A node's own key is complete with pi; its level value is not used for interpolation.
          if (stride == 0)
            return;
          // The nodes are not one step apart along an axis, as on a diagonal, so the upper one is
          // looked up by itself.
          if (di + dj + dk == 0) {
            pj = mesh->getNodeCoord(key.hi);
            vj = form->atNode(key.hi);
            return;
          }
          pj.setValue(axes[0][size_t(i + di)], axes[1][size_t(j + dj)], axes[2][size_t(k + dk)]);
          // A step in i moves numY rows on, a step in j one row, and a step in k stays in the row.
          vj = form->at(size_t(row + di * numY + dj), k + dk);
        },
        false);
      return;
    }
    eachByNode([&](int node) {
      // The axis arrays cover the grid's own nodes only, so other numbers are left to the mesh.
      if (node < 0 || node >= numNodes)
        return mesh->getNodeCoord(node);
      const int i = node / numYZ, rest = node - i * numYZ, j = rest / numZ;
      return SbVec3f(axes[0][size_t(i)], axes[1][size_t(j)], axes[2][size_t(rest - j * numZ)]);
    });
    return;
  }
  eachByNode([mesh](int node) { return mesh->getNodeCoord(node); });
}

void PoMesh3D::levelSurfShapeIndices(const float* cellValues, bool pointsToo)
{
  // Set only for the length of this walk, so that a later walk started directly, as in
  // buildMeshLevelSurfContColr, does not ask for points.
  m_levelSurf->pointsWanted = pointsToo;
  m_resolvedMesh3D->meshLevelSurfShapeIndices(this, getSurfOrientation(), cellValues);
  m_levelSurf->pointsWanted = false;
}

void PoMesh3D::computeLevelSurfPointCoord(const PbMesh3D* mesh, const float* levelValues, float level,
                                          SoMFVec3f* points)
{
  const int n = getNumSurfPoints();
  if (n == 0)
    return;
  SbVec3f* p = tessaro::parallel::freshValues(*points, n);
  // Placed by the walk already, at the same level (to the bit) from the same values.
  const levelwalk::Surface& surface = m_levelSurf->surface;
  // Reuses the walk's points only when they were placed from this array at this level. With an
  // axis form in use they are computed anew.
  if (!m_separableLevels && surface.placedAt(levelValues, level)) {
    static_assert(sizeof(levelwalk::Point) == sizeof(SbVec3f), "a point as three floats");
    tessaro::parallel::copy(p, surface.points.data(), sizeof(levelwalk::Point) * surface.points.size());
  } else {
    // The callback writes entry k and nothing else, which is what allows the split over threads.
    forEachSurfPoint(
      mesh, levelValues, level, [p](int k, const SbVec3f& point, int, int, float) { p[k] = point; }, true);
  }
  points->finishEditing();
}

void PoMesh3D::computeLevelSurfPointCoordAndMaterial(const PbMesh3D* mesh, const float* levelValues,
                                                     const float* colorValues, float level, SoMFVec3f* points)
{
  const int n = getNumSurfPoints();
  if (n == 0)
    return;
  m_material = reusedOrNew<SoMaterial>();
  // Drops the reference held here without deleting the node, so that it can pass to the scene
  // graph with no reference left behind.
  m_material->unrefNoDelete();
  const int withTransparency = m_resolvedDataMapping->isTransparencyEnabled();
  SbColor* colors = tessaro::parallel::freshValues(m_material->diffuseColor, n);
  float* transparencies = withTransparency ? tessaro::parallel::freshValues(m_material->transparency, n) : nullptr;
  SbVec3f* p = tessaro::parallel::freshValues(*points, n);
  forEachSurfPoint(mesh, levelValues, level, [&](int k, const SbVec3f& point, int i, int j, float t) {
    p[k] = point;
    // The colour set is interpolated with the t found from the level set: colours 10 and 30 at t =
    // 0.25 give 10 - (10 - 30) * 0.25 = 15. At a node's own key i equals j, so the node's value
    // comes out unchanged.
    const float w = colorValues[i] - (colorValues[i] - colorValues[j]) * t;
    getMappedColor(w, colors[k], transparencies ? transparencies + k : nullptr);
  });
  points->finishEditing();
  m_material->diffuseColor.finishEditing();
  if (withTransparency)
    m_material->transparency.finishEditing();
}

void PoMesh3D::computeLevelSurfPointCoordAndTexture(const PbMesh3D* mesh, const float* levelValues,
                                                    const float* colorValues, float level, SoMFVec3f* points)
{
  const int n = getNumSurfPoints();
  if (n == 0 || !m_textureContouring)
    return;
  m_texture = m_textureContouring->getTexture();
  m_textureCoordinate->point.setNum(n);
  SbVec2f* coords = m_textureCoordinate->point.startEditing();
  SbVec3f* p = tessaro::parallel::freshValues(*points, n);
  forEachSurfPoint(mesh, levelValues, level, [&](int k, const SbVec3f& point, int i, int j, float t) {
    p[k] = point;
    const float w = colorValues[i] - (colorValues[i] - colorValues[j]) * t;
    // The texture varies along its first coordinate only, so the second is fixed at 0.
    coords[k].setValue(m_textureContouring->getTextureCoord(w), 0.0f);
  });
  points->finishEditing();
  m_textureCoordinate->point.finishEditing();
}

void PoMesh3D::computeLevelSurfPointCoordAndValues(const PbMesh3D* mesh, const float* levelValues,
                                                   const float* colorValues, float level, SoMFVec3f* points)
{
  const int n = getNumSurfPoints();
  if (n == 0)
    return;
  // Set before the room is reserved: if that fails, the capacity stays below m_numPoints, which is
  // how buildMeshLevelSurfContColr knows to stop.
  m_numPoints = n;
  reserveScratchValues(m_pointValues, m_allocPointValues, n);
  if (m_allocPointValues < n)
    return;
  float* values = m_pointValues;
  SbVec3f* p = tessaro::parallel::freshValues(*points, n);
  forEachSurfPoint(
    mesh, levelValues, level,
    [&](int k, const SbVec3f& point, int i, int j, float t) {
      p[k] = point;
      values[k] = colorValues[i] - (colorValues[i] - colorValues[j]) * t;
    },
    true);
  points->finishEditing();
}

void PoMesh3D::computeLevelSurfPerCellMaterial()
{
  // Relies on the walk having left one value per piece in m_pointValues, with m_numValues as their
  // number.
  mapColorRefilled(m_numValues, m_pointValues);
}

void PoMesh3D::dropNonFinitePieces(SbVec3f* points, int numPoints, int perPiece, const char* method)
{
  // Checks the coordinates as one run of floats, three to a point, so that a finite surface pays
  // for a single pass and no allocation.
  if (numPoints <= 0 || tessaro::finitefields::allFinite(points[0].getValue(), 3 * std::size_t(numPoints)))
    return;
  std::vector<unsigned char> isBad;
  int firstBad = -1;
  for (int k = 0; k < numPoints; ++k)
    if (!isFinite(points[k])) {
      if (firstBad < 0) {
        firstBad = k;
        // The marks are allocated at the first bad point, and all earlier points are known to be
        // finite.
        isBad.assign(size_t(numPoints), 0);
      }
      isBad[size_t(k)] = 1;
    }
  if (firstBad < 0)
    return;

  int32_t* indices = const_cast<int32_t*>(m_coordIndexArray->get());
  const int numIndices = m_coordIndexArray->getNum();
  int out = 0;
  int piece = 0;
  int keptPieces = 0;
  int skipped = 0;
  int drawnPoint = -1;
  // Packs the index list in place. With point 1 bad, 0, 1, 2, -1, 3, 4, 5, -1 becomes 3, 4, 5, -1.
  // The write position never passes the start of the piece being read, so no index is overwritten
  // before it is copied.
  for (int start = 0; start < numIndices; ++piece) {
    int end = start;
    bool keep = true;
    while (end < numIndices && indices[end] >= 0) {
      if (indices[end] < numPoints && isBad[size_t(indices[end])])
        keep = false;
      ++end;
    }
    const int length = end - start;
    if (keep && length > 0) {
      for (int k = start; k < end; ++k)
        indices[out++] = indices[k];
      indices[out++] = -1;
      if (drawnPoint < 0)
        drawnPoint = indices[start];
      // The value moves down with its piece: if piece 0 is dropped, the value of piece 1 goes to
      // place 0. piece counts all pieces read and keptPieces those written.
      if (perPiece && piece < m_numValues)
        m_pointValues[keptPieces] = m_pointValues[piece];
      ++keptPieces;
    } else if (!keep) {
      ++skipped;
    }
    start = end + 1;
  }
  m_coordIndexArray->empty();
  for (int k = 0; k < out; ++k)
    m_coordIndexArray->add(indices[k]);
  if (perPiece)
    m_numValues = std::min(m_numValues, keptPieces);
  // Unused points stay in the coordinates: put them on a drawn one, so that they neither draw
  // nor widen the bounding box.
  const SbVec3f anchor = drawnPoint >= 0 ? points[drawnPoint] : SbVec3f(0.0f, 0.0f, 0.0f);
  for (int k = 0; k < numPoints; ++k)
    if (isBad[size_t(k)])
      points[k] = anchor;
  const std::vector<levelwalk::NodePair>& keys = m_levelSurf->surface.keys;
  // The key names the mesh edge behind the first bad point, for the warning; -1 and -1 stand in
  // when the point has no key.
  const levelwalk::NodePair key = firstBad >= int(keys.size()) ? levelwalk::NodePair{-1, -1} : keys[size_t(firstBad)];
  PoDebugError::postWarning(method,
                            "%s leaves out %d pieces touching a non-finite point (first on the edge of nodes %d "
                            "and %d); node coordinates and values must be finite",
                            tessaro::nodelabel::of(this), skipped, key.lo, key.hi);
}

SoNode* PoMesh3D::newLevelSurfShape()
{
  // The node type has to match the index order written earlier: strips list corners in zigzag,
  // polygons go round them.
  SoIndexedShape* shape = m_isStripSet ? static_cast<SoIndexedShape*>(reusedOrNew<SoIndexedTriangleStripSet>())
                                       : static_cast<SoIndexedShape*>(reusedOrNew<SoIndexedFaceSet>());
  const int n = m_coordIndexArray->getNum();
  // Copies the indices, so m_coordIndexArray can be refilled at the next build without touching
  // this shape.
  tessaro::parallel::copy(tessaro::parallel::freshValues(shape->coordIndex, n), m_coordIndexArray->get(),
                          sizeof(int32_t) * size_t(n));
  shape->coordIndex.finishEditing();
  shape->unrefNoDelete();
  return shape;
}

namespace {

// Runs the engine of the resolved mesh; true when it made pieces.
bool hasLevelSurfPieces(const PbArrayOfLong* indices)
{
  // Reads the index count only, so the walk must have run before this is called.
  return indices->getNum() > 0;
}

} // namespace

const float* PoMesh3D::coloringValues(const PbMesh3D* mesh, int& perNode, ColoringType& coloring) const
{
  const int index = getValuesIndex();
  const float* values = index >= 0 ? mesh->getValuesSet(index) : nullptr;
  perNode = mesh->getValuesBinding(index) == PbMesh::PER_NODE;
  // Without values there is nothing to colour by, so callers are told to inherit, whatever the
  // kit's colouring is.
  coloring = values ? m_effectiveColoring : COLOR_INHERITED;
  return values;
}

void PoMesh3D::startFilledContouring(int strips)
{
  filledEngine();
  // Clears the band engine's geometry before the pieces of this surface are added.
  m_contouringFilled->initGeometry();
  const int32_t* indices = m_coordIndexArray->get();
  const int numIndices = m_coordIndexArray->getNum();
  for (int start = 0; start < numIndices;) {
    int end = start;
    // Stops at the end of the array as well, so a last piece without its -1 is still handed over.
    while (end < numIndices && indices[end] >= 0)
      ++end;
    if (strips)
      m_contouringFilled->addStripElems(end - start, indices + start);
    else
      m_contouringFilled->addElems(end - start, indices + start);
    start = end + 1;
  }
}

void PoMesh3D::buildMeshLevelSurf(const PbMesh3D* mesh, SbVec3f* normal)
{
  const int index = getValuesIndex();
  const float* colorValues = index >= 0 ? mesh->getValuesSet(index) : nullptr;
  // Stays false when there is no colour set, whatever binding the mesh reports.
  const int perCell = colorValues && mesh->getValuesBinding(index) == PbMesh::PER_CELL;
  buildMeshLevelSurf(getIsosurfDataSet(), colorValues, perCell, normal);
}

void PoMesh3D::buildMeshLevelSurf(const float* levelValues, const float* colorValues, int colorsPerCell,
                                  SbVec3f* normal)
{
  if (colorsPerCell) {
    // Values per cell cannot be interpolated along edges, so every mapped colouring gives one
    // colour per piece here, contouring and texture included.
    if (m_effectiveColoring != COLOR_INHERITED)
      buildMeshLevelSurfPerCellColr(levelValues, colorValues, normal);
    else
      buildMeshLevelSurfInhColr(levelValues, normal);
    return;
  }
  switch (m_effectiveColoring) {
  case COLOR_INHERITED: buildMeshLevelSurfInhColr(levelValues, normal); break;
  case COLOR_CONTOURING: buildMeshLevelSurfContColr(levelValues, colorValues, normal); break;
  // Takes the remaining colourings; buildMeshLevelSurfMapColr itself separates texture from
  // material.
  default: buildMeshLevelSurfMapColr(levelValues, colorValues, normal); break;
  }
}

void PoMesh3D::buildMeshLevelSurfInhColr(const float* levelValues, SbVec3f*)
{
  if (!levelValues || !m_resolvedMesh3D)
    return;
  levelSurfShapeIndices(nullptr, true);
  if (!hasLevelSurfPieces(m_coordIndexArray))
    return;
  SoCoordinate3* coordinate = reusedOrNew<SoCoordinate3>();
  computeLevelSurfPointCoord(m_resolvedMesh3D, levelValues, getIsosurfValue(), &coordinate->point);
  // Must run before the shape is made, because it rewrites the index array that newLevelSurfShape
  // copies.
  dropNonFinitePieces(coordinate->point.startEditing(), coordinate->point.getNum(), FALSE,
                      "PoMesh3D::buildMeshLevelSurfInhColr");
  coordinate->point.finishEditing();
  // Asked again because dropping pieces may have left none.
  if (hasLevelSurfPieces(m_coordIndexArray)) {
    m_levelSurfShape = newLevelSurfShape();
    // The coordinates go in ahead of the shape: a group is traversed in order, and the shape draws
    // with the coordinates met before it.
    m_group->addChild(coordinate);
    m_group->addChild(m_levelSurfShape);
  }
  // Releases the local reference; if the group took the node, it lives on there.
  coordinate->unref();
}

void PoMesh3D::buildMeshLevelSurfPerCellColr(const float* levelValues, const float* colorValues, SbVec3f*)
{
  if (!levelValues || !m_resolvedMesh3D)
    return;
  // The walk appends one value per piece, so counting must restart for value 0 to belong to piece
  // 0.
  m_numValues = 0;
  levelSurfShapeIndices(colorValues, true);
  if (!hasLevelSurfPieces(m_coordIndexArray))
    return;
  SoCoordinate3* coordinate = reusedOrNew<SoCoordinate3>();
  computeLevelSurfPointCoord(m_resolvedMesh3D, levelValues, getIsosurfValue(), &coordinate->point);
  dropNonFinitePieces(coordinate->point.startEditing(), coordinate->point.getNum(), colorValues != nullptr,
                      "PoMesh3D::buildMeshLevelSurfPerCellColr");
  coordinate->point.finishEditing();
  if (hasLevelSurfPieces(m_coordIndexArray)) {
    m_materialBinding = new SoMaterialBinding;
    // One material for each strip or face, in the order of the pieces in the index list.
    m_materialBinding->value.setValue(SoMaterialBinding::PER_PART);
    m_group->addChild(m_materialBinding);
    m_levelSurfShape = newLevelSurfShape();
    m_group->addChild(coordinate);
    m_group->addChild(m_levelSurfShape);
    // Works on the values left by dropNonFinitePieces, which match the pieces actually drawn.
    computeLevelSurfPerCellMaterial();
  }
  coordinate->unref();
}

void PoMesh3D::buildMeshLevelSurfMapColr(const float* levelValues, const float* colorValues, SbVec3f*)
{
  if (!levelValues || !m_resolvedMesh3D)
    return;
  if (!colorValues || !m_resolvedDataMapping) {
    buildMeshLevelSurfInhColr(levelValues, nullptr);
    return;
  }
  // A surface coloured by its own level values has one colour: its points are all it needs.
  levelSurfShapeIndices(nullptr, colorValues == levelValues);
  if (!hasLevelSurfPieces(m_coordIndexArray))
    return;
  const float level = getIsosurfValue();
  SoCoordinate3* coordinate = reusedOrNew<SoCoordinate3>();
  // Texture is passed over when the colour set is the level set, since one colour covers the
  // surface.
  const int byTexture = m_effectiveColoring == COLOR_TEXTURE_CONTOURING && colorValues != levelValues;
  SoNode* bindingNode = nullptr;
  if (!byTexture) {
    m_materialBinding = new SoMaterialBinding;
    bindingNode = m_materialBinding;
    if (colorValues == levelValues) {
      // A surface at one level of the set that colours it has one colour.
      computeLevelSurfPointCoord(m_resolvedMesh3D, levelValues, level, &coordinate->point);
      // Maps the level itself, the only value found on this surface.
      mapColor(1, &level);
      m_materialBinding->value.setValue(SoMaterialBinding::OVERALL);
    } else {
      computeLevelSurfPointCoordAndMaterial(m_resolvedMesh3D, levelValues, colorValues, level, &coordinate->point);
      // Materials are numbered like the surface points, so the shape's coordinate indices select
      // them too.
      m_materialBinding->value.setValue(SoMaterialBinding::PER_VERTEX_INDEXED);
    }
  } else {
    m_textureCoordinateBinding = new SoTextureCoordinateBinding;
    m_textureCoordinateBinding->value.setValue(SoTextureCoordinateBinding::PER_VERTEX_INDEXED);
    m_textureCoordinate = new SoTextureCoordinate2;
    computeLevelSurfPointCoordAndTexture(m_resolvedMesh3D, levelValues, colorValues, level, &coordinate->point);
  }
  // Colours or texture coordinates of replaced points stay in place, so the numbering still
  // matches; no remaining piece uses them.
  dropNonFinitePieces(coordinate->point.startEditing(), coordinate->point.getNum(), FALSE,
                      "PoMesh3D::buildMeshLevelSurfMapColr");
  coordinate->point.finishEditing();
  if (hasLevelSurfPieces(m_coordIndexArray)) {
    if (bindingNode) {
      m_group->addChild(bindingNode);
    } else {
      m_group->addChild(m_textureCoordinateBinding);
      m_group->addChild(m_textureCoordinate);
    }
    m_levelSurfShape = newLevelSurfShape();
    m_group->addChild(coordinate);
    m_group->addChild(m_levelSurfShape);
  } else {
    // Nothing drawn: no colouring nodes either.
    if (bindingNode)
      bindingNode->ref(), bindingNode->unref();
    if (m_textureCoordinateBinding)
      m_textureCoordinateBinding->ref(), m_textureCoordinateBinding->unref();
    if (m_textureCoordinate)
      m_textureCoordinate->ref(), m_textureCoordinate->unref();
    if (m_material)
      m_material->ref(), m_material->unref();
    // Cleared so that the kit keeps no pointer to a node just deleted.
    m_materialBinding = nullptr;
    m_textureCoordinateBinding = nullptr;
    m_textureCoordinate = nullptr;
    m_material = nullptr;
    m_texture = nullptr;
  }
  coordinate->unref();
}

void PoMesh3D::buildMeshLevelSurfContColr(const float* levelValues, const float* colorValues, SbVec3f*)
{
  if (!levelValues || !m_resolvedMesh3D)
    return;
  // Bands need a second set that varies over the surface. With none, or with the level set itself,
  // the mapped build deals with it.
  if (!colorValues || colorValues == levelValues) {
    buildMeshLevelSurfMapColr(levelValues, colorValues, nullptr);
    return;
  }
  // Called without asking for points, because the step below computes points and colour values
  // together from the edge keys.
  m_resolvedMesh3D->meshLevelSurfShapeIndices(this, getSurfOrientation(), nullptr);
  if (!hasLevelSurfPieces(m_coordIndexArray))
    return;
  // Handed to the band engine, which copies the points: the kit's own, refilled at every build.
  SoCoordinate3*& coordinate = m_levelSurf->bandPoints;
  if (!coordinate) {
    coordinate = new SoCoordinate3;
    // The kit's own reference keeps the node between builds; the destructor releases it.
    coordinate->ref();
  }
  computeLevelSurfPointCoordAndValues(m_resolvedMesh3D, levelValues, colorValues, getIsosurfValue(),
                                      &coordinate->point);
  dropNonFinitePieces(coordinate->point.startEditing(), coordinate->point.getNum(), FALSE,
                      "PoMesh3D::buildMeshLevelSurfContColr");
  coordinate->point.finishEditing();
  // The second test fails when room for the point values could not be had, and then no bands are
  // built.
  if (hasLevelSurfPieces(m_coordIndexArray) && m_allocPointValues >= m_numPoints) {
    // Taken after the non-finite pieces are gone, so the band engine receives only the remaining
    // ones.
    startFilledContouring(m_isStripSet);
    m_contouringFilled->setPoints(m_numPoints, coordinate);
    m_material = reusedOrNew<SoMaterial>();
    m_material->unrefNoDelete();
    m_materialBinding = new SoMaterialBinding;
    m_contouringFilled->setDataMapping(m_resolvedDataMapping);
    m_contouringFilled->setIsovaluesList(m_resolvedIsovaluesList);
    // The interpolated colour values serve as both value arguments, and the engine gets the group,
    // material and binding to fill in.
    m_contouringFilled->fillSurf(m_pointValues, m_pointValues, m_group, m_material, m_materialBinding);
  }
}
