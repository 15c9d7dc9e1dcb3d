// Builders of the mesh representations for PbTriangleMesh2D (3 node indices per cell, one cell
// after another).

#include "MeshBuilders.h"

#include <Tessaro/mesh/PbTriangleMesh2D.h>

void PbTriangleMesh2D::meshFilled(PoMeshFilled* rep) const
{
  rep->triangleMeshFilled(this);
}

void PoMeshFilled::triangleMeshFilled(const PbTriangleMesh2D* mesh)
{
  buildFilled(mesh, [mesh](const float* z) { return meshbuild::fixedCellsSurface(*mesh, z, 3); });
}

void PbTriangleMesh2D::meshLines(PoMeshLines* rep) const
{
  rep->triangleLines(this);
}

void PoMeshLines::triangleLines(const PbTriangleMesh2D* mesh)
{
  buildLines(mesh, [mesh](const float* z) { return meshbuild::fixedCellsSurface(*mesh, z, 3); });
}
