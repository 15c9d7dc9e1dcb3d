// Builders of the 3D mesh representations for PbIndexedMesh3D (cells of 4, 5, 6 or 8 nodes told
// apart by their node count), shared in part by the hexahedron and tetrahedron meshes.

#include <Tessaro/mesh/PbIndexedMesh3D.h>
#include <Tessaro/meshnodes/PoMeshSkin.h>
#include <Tessaro/meshnodes/PoMeshCrossContour.h>
#include <Tessaro/meshnodes/PoMeshSkeleton.h>
#include <Tessaro/streamnodes/PoMesh3DVec.h>

#include "Mesh3DBuilders.h"
#include "MeshPlaneCut.h"
#include "internal/Parallel.h"

#include <algorithm>

#include <Tessaro/base/PbArrayOfLong.h>

#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/meshnodes/PoMesh3D.h>
#include <Tessaro/meshnodes/PoMeshCrossSection.h>

// Each mesh method passes the mesh to the representation it is given, whose indexed-mesh builder
// then does the work. The level surface and cross section builders read the mesh as flat arrays
// from getGeometry: cell sizes plus one run of node indices, through which a running offset finds
// each cell. They pick a routine by node count and skip other sizes. Contour, skeleton, skin and
// glyph builders hand the mesh on to shared routines, the first two supplying a callback that cuts
// the mesh boundary by a plane.
void PbIndexedMesh3D::meshLevelSurfShapeIndices(PoMesh3D* rep, int orientation, const float* values) const
{
  rep->indexedMeshLevelSurfShapeIndices(this, orientation, values);
}

void PbIndexedMesh3D::meshCrossSection(PoMeshCrossSection* rep) const
{
  rep->indexedMeshCrossSection(this);
}

// ---------------------------------------------------------------------------------------------
// Level surface

void PoMesh3D::indexedMeshLevelSurfShapeIndices(const PbIndexedMesh3D* mesh, int orientation, const float* cellValues)
{
  // Stays null until beginLevelSurf has succeeded, so that call must come before the cell loop,
  // which reads a flag for every node of a handled cell.
  const unsigned char* flags = nullptr;
  // The mixed mesh flags the nodes below the level and takes the complementary side, which
  // selects the same table entries as the other meshes.
  if (!beginLevelSurf(mesh, TRUE, flags))
    return;
  int numNodes = 0, numCells = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  const int* cellNodes = nullptr;
  const int* cellSizes = nullptr;
  mesh->getGeometry(numNodes, x, y, z, numCells, cellNodes, cellSizes);
  if (!cellNodes || !cellSizes)
    return;
  const int perCell = cellValues ? 1 : 0;
  // Side per cell size (4, 5, 6, 8), taken from the first cell of that size that makes a piece.
  int sides[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  // Case id of a cell whose nodes are all flagged, by cell size: one set bit per node, so 4 nodes
  // give 15 and 6 give 63. Sizes the loop rejects hold 0.
  const int fullCase[9] = {0, 0, 0, 0, 15, 31, 63, 0, 255};
  // The offset grows by the current cell's size before c moves on. As this is in the loop header,
  // skipped cells advance it too and later cells still find their nodes.
  for (int c = 0, offset = 0; c < numCells; offset += cellSizes[c], ++c) {
    const int size = cellSizes[c];
    // Also keeps size within the nine entries of sides and fullCase.
    if (size != 4 && size != 5 && size != 6 && size != 8)
      continue;
    const int* nodes = cellNodes + offset;
    int caseId = 0;
    // Node b gives bit b, so the flags must be 0 or 1. A tetrahedron flagged 1, 0, 1, 0 gets case
    // 1 + 4 = 5.
    for (int b = 0; b < size; ++b)
      caseId |= flags[nodes[b]] << b;
    // With no node or every node flagged, the surface does not pass between the cell's nodes.
    if (caseId == 0 || caseId == fullCase[size])
      continue;
    // The ordering is looked up once per size and reused, so cells of one size are taken to share
    // the same ordering. A cell that is null counts as ordering 1. With orientation 1, ordering 0
    // gives side 1 and any other gives side 0.
    if (sides[size] < 0) {
      const PbCell* cell = mesh->getCell(c);
      const int ordering = cell ? cell->getOrdering() : 1;
      sides[size] = ordering == 0 ? orientation : 1 - orientation;
    }
    const float value = perCell ? cellValues[c] : 0.0f;
    switch (size) {
    case 4: addTetrahedronLevelSurfPart(caseId, nodes, sides[size], perCell, value); break;
    case 5: addPyramidLevelSurfPart(caseId, nodes, sides[size], perCell, value); break;
    case 6: addPentahedronLevelSurfPart(caseId, nodes, sides[size], perCell, value); break;
    default: addHexahedronLevelSurfPart(caseId, nodes, sides[size], perCell, value); break;
    }
  }
  addLevelSurfOptQuadrangle(perCell);
}

// ---------------------------------------------------------------------------------------------
// Cross section

PoMeshCrossSection::SectionGrid PoMeshCrossSection::indexedMeshSection(const PbIndexedMesh3D* mesh, const float* values,
                                                                       int perNode, int fixedSize)
{
  beginIntersection(mesh);
  int numNodes = 0, numCells = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  const int* cellNodes = nullptr;
  const int* cellSizes = nullptr;
  mesh->getGeometry(numNodes, x, y, z, numCells, cellNodes, cellSizes);
  // The sizes may be absent only when a nonzero fixedSize stands in for them.
  if (!cellNodes || !x || !y || !z || (!cellSizes && fixedSize == 0))
    return SectionGrid();
  // Worth a thread from about 64,000 cells on; parts from 16,000 cells on share out evenly the
  // cells the plane crosses unevenly.
  const std::size_t numParts =
    tessaro::parallel::partsFor(std::size_t(std::max(numCells, 0)), std::size_t(1) << 16, std::size_t(1) << 14);
  if (numParts > 1) {
    meshcut::Mesh cells;
    cells.numNodes = numNodes;
    cells.numCells = numCells;
    cells.cellNodes = cellNodes;
    cells.cellSizes = cellSizes;
    cells.fixedSize = fixedSize;
    cells.x = x;
    cells.y = y;
    cells.z = z;
    cells.values = values;
    cells.perNode = perNode;
    // When takeCut returns false, control falls through to the one-thread loop below, which cuts
    // the cells itself.
    if (takeCut(meshcut::cut(cells, {m_a, m_b, m_c, m_d, m_slab}, numParts, cutOutput())))
      return SectionGrid();
  }
  int ordered[8];
  for (int c = 0, offset = 0; c < numCells; ++c) {
    const int size = cellSizes ? cellSizes[c] : fixedSize;
    const int* nodes = cellNodes + offset;
    // Advanced before any continue below, so a rejected cell does not shift the nodes of those
    // after it.
    offset += size;
    // Cheap rejection by the first node alone, so the distance isNearPlane accepts has to allow
    // for the extent of a whole cell.
    if (!isNearPlane(x[nodes[0]], y[nodes[0]], z[nodes[0]]))
      continue;
    int shape = 0;
    // Tetrahedra and pyramids are cut in the mesh's own node order; wedges and hexahedra switch to
    // the reordered copy, leaving the mesh's array untouched.
    const int* cutOrder = nodes;
    switch (size) {
    case 4: shape = TETRAHEDRON_CELL; break;
    case 5: shape = PYRAMID_CELL; break;
    case 6:
      // The cutter's wedge joins its triangles 0 1 5 and 2 3 4 by 0-3, 1-2, 5-4.
      shape = PENTAHEDRON_CELL;
      mesh3d_build::reorder(nodes, mesh3d_build::c_wedgeCutOrder, 6, ordered);
      cutOrder = ordered;
      break;
    case 8:
      // The cutter's hexahedron goes round one face, then back round the opposite one.
      shape = HEXAHEDRON_CELL;
      mesh3d_build::reorder(nodes, mesh3d_build::c_hexahedronCutOrder, 8, ordered);
      cutOrder = ordered;
      break;
    default: continue;
    }
    int numPoints = 0;
    crossPlaneAndCell(shape, c, x, y, z, values, cutOrder, cutOrder, numPoints, m_coordIndexArray, perNode);
    // The end marker is added only after a cell that gave points, so a missed cell leaves no empty
    // polygon.
    if (numPoints)
      m_coordIndexArray->add(-1);
  }
  return SectionGrid();
}

void PoMeshCrossSection::indexedMeshCrossSection(const PbIndexedMesh3D* mesh)
{
  // The 0 for fixedSize makes the section depend on the mesh's own size array.
  buildCrossSection(
    mesh, [this, mesh](const float* values, int perNode, int) { return indexedMeshSection(mesh, values, perNode, 0); });
}

// ---------------------------------------------------------------------------------------------
// Skin

void PbIndexedMesh3D::meshSkin(PoMeshSkin* rep) const
{
  rep->indexedMeshSkin(this);
}

void PbIndexedMesh3D::meshSkinFilter(PoMeshSkin* rep, const PoCellFilter* filter) const
{
  rep->indexed3DSkinFilter(this, filter);
}

void PoMeshSkin::indexedMeshSkin(const PbIndexedMesh3D* mesh)
{
  unstructuredSkin(mesh);
}

// ---------------------------------------------------------------------------------------------
// Cross contour and skeleton: the plane cuts of the mesh boundary

void PbIndexedMesh3D::meshCrossContour(PoMeshCrossContour* rep) const
{
  rep->indexedMeshCrossContour(this);
}

void PbIndexedMesh3D::meshSkeleton(PoMeshSkeleton* rep, const float* values, float* xs, float* ys, float* zs) const
{
  rep->indexedMeshSkeleton(this, values, xs, ys, zs);
}

void PoMeshCrossContour::indexedMeshCrossContour(const PbIndexedMesh3D* mesh)
{
  // The callback keeps the mesh, while drawCrossContour chooses the values and plane for each cut
  // and supplies the vector for its segments.
  drawCrossContour(mesh, [this, mesh](const float* values, const SbPlane& plane, std::vector<int>& segments) {
    indexedMeshBoundaryCut(mesh, values, plane, segments);
  });
}

void PoMeshSkeleton::indexedMeshSkeleton(const PbIndexedMesh3D* mesh, const float* values, float* xs, float* ys,
                                         float* zs)
{
  // Gathers the caller's three arrays in x, y, z order. Only the pointers are copied, and this
  // array lives no longer than the call.
  float* const positions[3] = {xs, ys, zs};
  drawSkeleton(values, positions, [this, mesh](const float* v, const SbPlane& plane, std::vector<int>& segments) {
    indexedMeshBoundaryCut(mesh, v, plane, segments);
  });
}

// ---------------------------------------------------------------------------------------------
// Vector glyphs: every node in node order

void PbIndexedMesh3D::mesh3DVec(PoMesh3DVec* rep) const
{
  rep->indexedMesh3DVec(this);
}

void PoMesh3DVec::indexedMesh3DVec(const PbIndexedMesh3D* mesh)
{
  offerNodes(mesh);
}
