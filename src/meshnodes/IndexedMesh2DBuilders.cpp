// Builders of the mesh representations for PbIndexedMesh2D (cells of any node count: one node
// count per cell and the cells' node indices one cell after another).

#include "MeshBuilders.h"
#include <Tessaro/streamnodes/PoMesh2DVec.h>

#include <Tessaro/mesh/PbIndexedMesh2D.h>

namespace {

meshbuild::FilledSurface filledSurface(const PbIndexedMesh2D& mesh, const float* z)
{
  int numNodes = 0;
  int numCells = 0;
  const float* x = nullptr;
  const float* y = nullptr;
  const int* cellNodes = nullptr;
  const int* cellSizes = nullptr;
  mesh.getGeometry(numNodes, x, y, numCells, cellNodes, cellSizes);
  return {meshbuild::nodeCoordinate(numNodes, x, y, z),
          meshbuild::MeshCells::list(numCells, cellNodes, cellSizes, 0, meshbuild::reversedCells(mesh)), TRUE};
}

} // namespace

void PbIndexedMesh2D::meshFilled(PoMeshFilled* rep) const
{
  rep->indexedMeshFilled(this);
}

void PoMeshFilled::indexedMeshFilled(const PbIndexedMesh2D* mesh)
{
  buildFilled(mesh, [mesh](const float* z) { return filledSurface(*mesh, z); });
}

void PbIndexedMesh2D::meshLines(PoMeshLines* rep) const
{
  rep->indexedLines(this);
}

void PoMeshLines::indexedLines(const PbIndexedMesh2D* mesh)
{
  buildLines(mesh, [mesh](const float* z) { return filledSurface(*mesh, z); });
}

// ---------------------------------------------------------------------------------------------
// Vector glyphs: every node in node order

void PbIndexedMesh2D::mesh2DVec(PoMesh2DVec* rep) const
{
  rep->indexedMesh2DVec(this);
}

void PoMesh2DVec::indexedMesh2DVec(const PbIndexedMesh2D* mesh)
{
  offerNodes(mesh);
}
