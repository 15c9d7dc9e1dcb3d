// Builders of the mesh representations for PbParalCartesianGrid2D (rectilinear grid: x per
// column i, y per row j, node (i, j) at index i*numY + j).

#include "MeshBuilders.h"
#include <Tessaro/streamnodes/PoMesh2DVec.h>

#include <Tessaro/mesh/PbParalCartesianGrid2D.h>

namespace {

meshbuild::FilledSurface filledSurface(const PbParalCartesianGrid2D& mesh, const float* z)
{
  int numX = 0, numY = 0;
  const float *x = nullptr, *y = nullptr;
  static_cast<const PbGrid2D&>(mesh).getGeometry(numX, numY, x, y);
  return meshbuild::gridSurface(numX, numY, z, [&](int i, int j) { return SbVec2f(x[i], y[j]); });
}

} // namespace

void PbParalCartesianGrid2D::meshFilled(PoMeshFilled* rep) const
{
  rep->paralCartGridFilled(this);
}

void PoMeshFilled::paralCartGridFilled(const PbParalCartesianGrid2D* mesh)
{
  buildFilled(mesh, [mesh](const float* z) { return filledSurface(*mesh, z); });
}

void PbParalCartesianGrid2D::meshLines(PoMeshLines* rep) const
{
  rep->paralCartGridLines(this);
}

void PoMeshLines::paralCartGridLines(const PbParalCartesianGrid2D* mesh)
{
  buildLines(mesh, [mesh](const float* z) { return filledSurface(*mesh, z); });
}

// ---------------------------------------------------------------------------------------------
// Vector glyphs: every node in node order

void PbParalCartesianGrid2D::mesh2DVec(PoMesh2DVec* rep) const
{
  rep->paralCartGrid2DVec(this);
}

void PoMesh2DVec::paralCartGrid2DVec(const PbParalCartesianGrid2D* mesh)
{
  offerNodes(mesh);
}
