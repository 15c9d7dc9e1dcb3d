// Builders of the mesh representations for PbQuadrangleMesh2D (4 node indices per cell, one cell
// after another).

#include "MeshBuilders.h"

#include <Tessaro/mesh/PbQuadrangleMesh2D.h>

void PbQuadrangleMesh2D::meshFilled(PoMeshFilled* rep) const
{
  rep->quadrangleMeshFilled(this);
}

void PoMeshFilled::quadrangleMeshFilled(const PbQuadrangleMesh2D* mesh)
{
  buildFilled(mesh, [mesh](const float* z) { return meshbuild::fixedCellsSurface(*mesh, z, 4); });
}

void PbQuadrangleMesh2D::meshLines(PoMeshLines* rep) const
{
  rep->quadrangleLines(this);
}

void PoMeshLines::quadrangleLines(const PbQuadrangleMesh2D* mesh)
{
  buildLines(mesh, [mesh](const float* z) { return meshbuild::fixedCellsSurface(*mesh, z, 4); });
}
