// Builders of the 3D mesh representations for PbTetrahedronMesh3D (four nodes per cell in the
// order of PbTetrahedronCell).

#include <Tessaro/mesh/PbTetrahedronMesh3D.h>
#include <Tessaro/meshnodes/PoMeshSkin.h>
#include <Tessaro/meshnodes/PoMeshCrossContour.h>
#include <Tessaro/meshnodes/PoMeshSkeleton.h>
#include <Tessaro/streamnodes/PoMesh3DVec.h>

#include <Tessaro/base/PbArrayOfLong.h>
#include <Tessaro/base/PbArrayOfLong.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/meshnodes/PoMesh3D.h>
#include <Tessaro/meshnodes/PoMeshCrossSection.h>
#include <Tessaro/meshnodes/PoMeshLevelSurf.h>
#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/mesh/PbTetrahedronCell.h>
#include <Tessaro/mesh/PiMarchingCase.h>

#include "GridLevels.h"
#include "LevelSurfState.h"
#include "internal/ExactClass.h"

#include <vector>

void PbTetrahedronMesh3D::meshLevelSurfShapeIndices(PoMesh3D* rep, int orientation, const float* values) const
{
  rep->tetrahedronMeshLevelSurfShapeIndices(this, orientation, values);
}

void PbTetrahedronMesh3D::meshCrossSection(PoMeshCrossSection* rep) const
{
  rep->tetrahedronMeshCrossSection(this);
}

// Builds the level surface in one of two ways. An object that is exactly a PoMeshLevelSurf or
// PoMeshCrossSection has the whole mesh walked at once by walkTetrahedra; any other class gets one
// addTetrahedronLevelSurfPart call for each cell the surface crosses. A null cellValues means the
// surface carries no value per cell.
void PoMesh3D::tetrahedronMeshLevelSurfShapeIndices(const PbTetrahedronMesh3D* mesh, int orientation,
                                                    const float* cellValues)
{
  if (mesh->getNumCells() <= 0) {
    // Without cells the index array is still emptied, so no indices of an earlier surface remain.
    m_coordIndexArray->empty();
    return;
  }
  // Only cell 0 is asked for its ordering, so the result is right only if all cells share it. A
  // null cell counts as ordering 1.
  const PbCell* first = mesh->getCell(0);
  // Another ordering swaps the side: orientation 0 becomes 1 and 1 becomes 0, which presumes that
  // orientation is one of these two.
  const int side = !first || first->getOrdering() == 1 ? orientation : 1 - orientation;
  // A subclass may have its own addTetrahedronLevelSurfPart: it is called cell by cell.
  if (!tessaro::exactclass::isAnyOf<PoMeshLevelSurf, PoMeshCrossSection>(*this)) {
    const unsigned char* flags = nullptr;
    if (!beginLevelSurf(mesh, FALSE, flags))
      return;
    const int* cellNodes = nullptr;
    int numNodes = 0, numCells = 0;
    const float *x = nullptr, *y = nullptr, *z = nullptr;
    mesh->getGeometry(numNodes, x, y, z, numCells, cellNodes);
    if (!cellNodes)
      return;
    const int perCell = cellValues ? 1 : 0;
    for (int c = 0; c < numCells; ++c) {
      const int* nodes = cellNodes + 4 * c;
      // Node k of the cell sets bit k, so flags must hold 0 or 1 for each node. With nodes 0 and 2
      // flagged, the case is 1 | 4 = 5.
      const int caseId = flags[nodes[0]] | flags[nodes[1]] << 1 | flags[nodes[2]] << 2 | flags[nodes[3]] << 3;
      // Cases 0 and 15 have all four nodes on the same side of the level, so the surface does not
      // pass through the cell.
      if (caseId != 0 && caseId != 15)
        addTetrahedronLevelSurfPart(caseId, nodes, side, perCell, perCell ? cellValues[c] : 0.0f);
    }
    return;
  }
  // Emptied before the checks below, so that a return for lack of values or nodes leaves no old
  // indices behind.
  m_coordIndexArray->empty();
  const float* levelValues = getIsosurfDataSet();
  if (!levelValues || mesh->getNumNodes() <= 0)
    return;
  if (m_separableLevels)
    levelValues = m_separableLevels->store();
  initSurfPointList();
  initOptQuadrangleList();
  levelwalk::Tetrahedra tets;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  mesh->getGeometry(tets.numNodes, x, y, z, tets.numCells, tets.cellNodes);
  if (!tets.cellNodes)
    return;
  // Replaces the count getGeometry has just written; the walk and adjustIsoval both use the one
  // from getNumNodes.
  tets.numNodes = mesh->getNumNodes();
  tets.values = levelValues;
  tets.cellValues = cellValues;
  tets.side = side;
  tets.strips = m_isStripSet ? 1 : 0;
  tets.level = getIsosurfValue();
  const int numNodes = tets.numNodes;
  // The level goes to adjustIsoval by reference, so it can be changed there before the walk uses
  // it, while indexRoom provides the space for the indices.
  levelwalk::walkTetrahedra(
    tets, [this, numNodes](const float* values, float& level) { adjustIsoval(numNodes, values, level); },
    m_levelSurf->surface, [this](std::size_t count) { return indexRoom(count); });
  // Passes the same 1 or 0 for values per cell as perCell does on the cell by cell path.
  takeWalkedSurface(cellValues ? 1 : 0);
}

void PoMeshCrossSection::tetrahedronMeshCrossSection(const PbTetrahedronMesh3D* mesh)
{
  // The third argument, the axis path, is ignored: an unstructured mesh has no grid axes to
  // follow. The 4 is the number of nodes per cell.
  buildCrossSection(
    mesh, [this, mesh](const float* values, int perNode, int) { return indexedMeshSection(mesh, values, perNode, 4); });
}

void PbTetrahedronMesh3D::meshSkin(PoMeshSkin* rep) const
{
  rep->tetrahedronMeshSkin(this);
}

void PoMeshSkin::tetrahedronMeshSkin(const PbTetrahedronMesh3D* mesh)
{
  unstructuredSkin(mesh);
}

// ---------------------------------------------------------------------------------------------
// Cross contour and skeleton: the plane cuts of the mesh boundary

void PbTetrahedronMesh3D::meshCrossContour(PoMeshCrossContour* rep) const
{
  rep->tetrahedronMeshCrossContour(this);
}

void PbTetrahedronMesh3D::meshSkeleton(PoMeshSkeleton* rep, const float* values, float* xs, float* ys, float* zs) const
{
  rep->tetrahedronMeshSkeleton(this, values, xs, ys, zs);
}

void PoMeshCrossContour::tetrahedronMeshCrossContour(const PbTetrahedronMesh3D* mesh)
{
  // The plane changes from call to call while the mesh stays fixed, so the lambda binds only the
  // mesh. The skeleton below cuts through the same indexedMeshBoundaryCut.
  drawCrossContour(mesh, [this, mesh](const float* values, const SbPlane& plane, std::vector<int>& segments) {
    indexedMeshBoundaryCut(mesh, values, plane, segments);
  });
}

void PoMeshSkeleton::tetrahedronMeshSkeleton(const PbTetrahedronMesh3D* mesh, const float* values, float* xs, float* ys,
                                             float* zs)
{
  // The caller's coordinate arrays in x, y, z order, passed on without a copy.
  float* const positions[3] = {xs, ys, zs};
  drawSkeleton(values, positions, [this, mesh](const float* v, const SbPlane& plane, std::vector<int>& segments) {
    indexedMeshBoundaryCut(mesh, v, plane, segments);
  });
}

// ---------------------------------------------------------------------------------------------
// Vector glyphs: every node in node order

void PbTetrahedronMesh3D::mesh3DVec(PoMesh3DVec* rep) const
{
  rep->tetrahedronMesh3DVec(this);
}

void PoMesh3DVec::tetrahedronMesh3DVec(const PbTetrahedronMesh3D* mesh)
{
  offerNodes(mesh);
}
