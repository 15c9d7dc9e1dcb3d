// Builders of the mesh representations for PbQuadrangleMesh2D (4 node indices per cell, one cell
// after another).

#include "PoMeshFilledColoring.h"

#include <Tessaro/mesh/PbQuadrangleMesh2D.h>

void PbQuadrangleMesh2D::meshFilled(PoMeshFilled* rep) const
{
  rep->quadrangleMeshFilled(this);
}

// ---------------------------------------------------------------------------------------------
// PoMeshFilled

void PoMeshFilled::quadrangleMeshFilled(const PbQuadrangleMesh2D* mesh)
{
  filledByColoring(mesh, {&PoMeshFilled::quadrangleMeshFilledInhColr, &PoMeshFilled::quadrangleMeshFilledAvergColr,
                          &PoMeshFilled::quadrangleMeshFilledMapColr, &PoMeshFilled::quadrangleMeshFilledContColr,
                          &PoMeshFilled::quadrangleMeshFilledTexContColr});
}

void PoMeshFilled::quadrangleMeshFilledInhColr(const PbQuadrangleMesh2D* mesh, const float* z)
{
  fixedCellsFilledInhColr(mesh, z, 4);
}

void PoMeshFilled::quadrangleMeshFilledAvergColr(const PbQuadrangleMesh2D* mesh, const float* values, const float* z)
{
  fixedCellsFilledAvergColr(mesh, values, z, 4);
}

void PoMeshFilled::quadrangleMeshFilledMapColr(const PbQuadrangleMesh2D* mesh, const float* values, const float* z)
{
  filledMapColr(mesh, values, z, &PoMeshFilled::quadrangleMeshFilledInhColr);
}

void PoMeshFilled::quadrangleMeshFilledContColr(const PbQuadrangleMesh2D* mesh, const float* values, const float* z)
{
  filledContColr(mesh, values, z, &PoMeshFilled::quadrangleMeshFilledInhColr);
}

void PoMeshFilled::quadrangleMeshFilledTexContColr(const PbQuadrangleMesh2D* mesh, const float* values, const float* z)
{
  filledTexContColr(mesh, values, z, &PoMeshFilled::quadrangleMeshFilledInhColr);
}
