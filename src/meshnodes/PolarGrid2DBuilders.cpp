// Builders of the mesh representations for PbPolarGrid2D (radius per i, angle in radians per j,
// node (i, j) at index i*numY + j).

#include "MeshBuilders.h"
#include <Tessaro/streamnodes/PoMesh2DVec.h>

#include <Tessaro/mesh/PbPolarGrid2D.h>

#include <cmath>

namespace {

meshbuild::FilledSurface filledSurface(const PbPolarGrid2D& mesh, const float* z)
{
  int numR = 0, numA = 0;
  const float *r = nullptr, *a = nullptr;
  mesh.getGeometry(numR, numA, r, a);
  return meshbuild::gridSurface(numR, numA, z,
                                [&](int i, int j) { return SbVec2f(r[i] * std::cos(a[j]), r[i] * std::sin(a[j])); });
}

} // namespace

void PbPolarGrid2D::meshFilled(PoMeshFilled* rep) const
{
  rep->polarGridFilled(this);
}

void PoMeshFilled::polarGridFilled(const PbPolarGrid2D* mesh)
{
  buildFilled(mesh, [mesh](const float* z) { return filledSurface(*mesh, z); });
}

void PbPolarGrid2D::meshLines(PoMeshLines* rep) const
{
  rep->polarGridLines(this);
}

void PoMeshLines::polarGridLines(const PbPolarGrid2D* mesh)
{
  buildLines(mesh, [mesh](const float* z) { return filledSurface(*mesh, z); });
}

// ---------------------------------------------------------------------------------------------
// Vector glyphs: every node in node order

void PbPolarGrid2D::mesh2DVec(PoMesh2DVec* rep) const
{
  rep->polarGrid2DVec(this);
}

void PoMesh2DVec::polarGrid2DVec(const PbPolarGrid2D* mesh)
{
  offerNodes(mesh);
}
