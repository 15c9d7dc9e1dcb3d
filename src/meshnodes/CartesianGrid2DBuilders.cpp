// Builders of the mesh representations for PbCartesianGrid2D (curvilinear grid: one x and one y
// per node, node (i, j) at index i*numY + j).

#include "MeshBuilders.h"
#include <Tessaro/streamnodes/PoMesh2DVec.h>

#include <Tessaro/mesh/PbCartesianGrid2D.h>

namespace {

meshbuild::FilledSurface filledSurface(const PbCartesianGrid2D& mesh, const float* z)
{
  int numX = 0, numY = 0;
  const float **x = nullptr, **y = nullptr;
  mesh.getGeometry(numX, numY, x, y);
  return meshbuild::gridSurface(numX, numY, z, [&](int i, int j) { return SbVec2f(x[i][j], y[i][j]); });
}

} // namespace

void PbCartesianGrid2D::meshFilled(PoMeshFilled* rep) const
{
  rep->cartGridFilled(this);
}

void PoMeshFilled::cartGridFilled(const PbCartesianGrid2D* mesh)
{
  buildFilled(mesh, [mesh](const float* z) { return filledSurface(*mesh, z); });
}

void PbCartesianGrid2D::meshLines(PoMeshLines* rep) const
{
  rep->cartGridLines(this);
}

void PoMeshLines::cartGridLines(const PbCartesianGrid2D* mesh)
{
  buildLines(mesh, [mesh](const float* z) { return filledSurface(*mesh, z); });
}

// ---------------------------------------------------------------------------------------------
// Vector glyphs: every node in node order

void PbCartesianGrid2D::mesh2DVec(PoMesh2DVec* rep) const
{
  rep->cartGrid2DVec(this);
}

void PoMesh2DVec::cartGrid2DVec(const PbCartesianGrid2D* mesh)
{
  offerNodes(mesh);
}
