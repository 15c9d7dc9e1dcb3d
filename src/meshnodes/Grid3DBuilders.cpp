// The level-surface builder shared by the three 3D grids (node (i, j, k) at (i*numY + j)*numZ + k).

#include <Tessaro/mesh/PbGrid3D.h>
#include <Tessaro/meshnodes/PoMeshSkin.h>

#include <Tessaro/base/PbArrayOfLong.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/meshnodes/PoMesh3D.h>
#include <Tessaro/meshnodes/PoMeshCrossSection.h>
#include <Tessaro/meshnodes/PoMeshLevelSurf.h>
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>

#include "GridLevels.h"
#include "LevelSurfState.h"
#include "internal/ExactClass.h"
#include "internal/UniformAxis.h"

#include <cstdint>
#include <vector>

void PbGrid3D::meshLevelSurfShapeIndices(PoMesh3D* rep, int orientation, const float* values) const
{
  rep->grid3DLevelSurfShapeIndices(this, orientation, values);
}

// Chooses between one walk over the whole grid and the cell by cell builder. The old indices are
// dropped first, so each early return without a build leaves none behind.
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
  // The product is taken in 64 bits because three int counts can overflow 32. A grid whose node
  // count differs from it goes cell by cell; one with fewer than two nodes along an axis has no
  // cell to cut.
  if (numX < 2 || numY < 2 || numZ < 2 || std::int64_t(numX) * numY * numZ != numNodes) {
    if (numX >= 2 && numY >= 2 && numZ >= 2)
      grid3DLevelSurfByCells(mesh, orientation, cellValues);
    return;
  }
  // A subclass may have its own addHexahedronLevelSurfPart: it is called cell by cell.
  if (!tessaro::exactclass::isAnyOf<PoMeshLevelSurf, PoMeshCrossSection>(*this) || !levelwalk::gridCasesUsable()) {
    grid3DLevelSurfByCells(mesh, orientation, cellValues);
    return;
  }
  levelwalk::Grid grid;
  grid.numX = numX;
  grid.numY = numY;
  grid.numZ = numZ;
  // Replaced below by the array of store() when the levels are axis sums that do not fit this
  // grid.
  grid.values = levelValues;
  // Levels known as axis sums are read from them.
  if (m_separableLevels && m_separableLevels->fits(numX, numY, numZ))
    grid.form = m_separableLevels;
  else if (m_separableLevels)
    grid.values = m_separableLevels->store();
  grid.cellValues = cellValues;
  const PbCell* first = mesh->getCell(0);
  // Cells of the other ordering are wound the opposite way, so the orientation, 0 or 1, is
  // flipped. The first cell speaks for the whole grid.
  grid.side = !first || first->getOrdering() == 1 ? orientation : 1 - orientation;
  grid.strips = m_isStripSet ? 1 : 0;
  grid.level = getIsosurfValue();
  // The points' places follow from the node values and the axes alone on a regular grid: the
  // walk may make them while it has the values at hand.
  std::vector<float> axes[3];
  const auto* regular = tessaro::exactclass::as<PbRegularCartesianGrid3D>(mesh);
  if (m_levelSurf->pointsWanted && !m_separableLevels && regular) {
    int counts[3];
    float min[3], max[3];
    regular->getGeometry(counts[0], counts[1], counts[2], min[0], min[1], min[2], max[0], max[1], max[2]);
    for (int a = 0; a < 3; ++a) {
      tessaro::uniformaxis::uniformAxis(min[a], max[a], counts[a], axes[a]);
      // Points into the local vectors, which must stay alive and keep their size until walkGrid
      // returns.
      grid.axes[a] = axes[a].data();
    }
  }
  // The level is passed to adjustIsoval by reference, so it may change from the one set above
  // before it is used.
  levelwalk::walkGrid(
    grid, [this, numNodes](const float* values, float& level) { adjustIsoval(numNodes, values, level); },
    m_levelSurf->surface, [this](std::size_t count) { return indexRoom(count); });
  takeWalkedSurface(cellValues ? 1 : 0);
}

// Packs the flags of a cell's eight nodes into a case number and hands each crossed cell to
// addHexahedronLevelSurfPart. beginLevelSurf must come first, as it supplies the flags; they have
// to be 0 or 1, since they are shifted into single bits.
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
  // Node steps to the next j and to the next i.
  const int sj = numZ;
  const int si = numY * numZ;
  int nodes[8];
  for (int i = 0; i + 1 < numX; ++i)
    for (int j = 0; j + 1 < numY; ++j) {
      const int row = (i * numY + j) * numZ;
      // Cell rows are shorter than node rows. With numY = 3, numZ = 4 and i = j = 1, row is (1 * 3
      // + 1) * 4 = 16 but cellRow is (1 * 2 + 1) * 3 = 9.
      const int cellRow = (i * (numY - 1) + j) * (numZ - 1);
      // Goes round the face at k = 0 in the order (i, j), (i, j + 1), (i + 1, j + 1), (i + 1, j),
      // the same order as nodes[4] to nodes[7].
      unsigned lower = f[row] | f[row + sj] << 1 | f[row + si + sj] << 2 | f[row + si] << 3;
      for (int k = 0; k + 1 < numZ; ++k) {
        const int b = row + k;
        const unsigned upper = f[b + 1] | f[b + sj + 1] << 1 | f[b + si + sj + 1] << 2 | f[b + si + 1] << 3;
        // Bit n belongs to nodes[n]. If only node b is flagged, lower is 1 and caseId is 16, which
        // is bit 4 for nodes[4].
        const int caseId = int(upper | lower << 4);
        // The upper face is the next cell's lower one, so each cell reads four flags instead of
        // eight. This has to happen before the continue, or the cell after a skipped one would use
        // a stale face.
        lower = upper;
        // All corners are on one side, so the surface does not pass through.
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
