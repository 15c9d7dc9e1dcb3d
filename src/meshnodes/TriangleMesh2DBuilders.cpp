// Builders of the mesh representations for PbTriangleMesh2D (3 node indices per cell, one cell
// after another).

#include "PoMeshFilledColoring.h"

#include <Tessaro/mesh/PbTriangleMesh2D.h>

void PbTriangleMesh2D::meshFilled(PoMeshFilled* rep) const
{
  rep->triangleMeshFilled(this);
}

// ---------------------------------------------------------------------------------------------
// PoMeshFilled

void PoMeshFilled::triangleMeshFilled(const PbTriangleMesh2D* mesh)
{
  filledByColoring(mesh, {&PoMeshFilled::triangleMeshFilledInhColr, &PoMeshFilled::triangleMeshFilledAvergColr,
                          &PoMeshFilled::triangleMeshFilledMapColr, &PoMeshFilled::triangleMeshFilledContColr,
                          &PoMeshFilled::triangleMeshFilledTexContColr});
}

void PoMeshFilled::triangleMeshFilledInhColr(const PbTriangleMesh2D* mesh, const float* z)
{
  fixedCellsFilledInhColr(mesh, z, 3);
}

void PoMeshFilled::triangleMeshFilledAvergColr(const PbTriangleMesh2D* mesh, const float* values, const float* z)
{
  fixedCellsFilledAvergColr(mesh, values, z, 3);
}

void PoMeshFilled::triangleMeshFilledMapColr(const PbTriangleMesh2D* mesh, const float* values, const float* z)
{
  filledMapColr(mesh, values, z, &PoMeshFilled::triangleMeshFilledInhColr);
}

void PoMeshFilled::triangleMeshFilledContColr(const PbTriangleMesh2D* mesh, const float* values, const float* z)
{
  filledContColr(mesh, values, z, &PoMeshFilled::triangleMeshFilledInhColr);
}

void PoMeshFilled::triangleMeshFilledTexContColr(const PbTriangleMesh2D* mesh, const float* values, const float* z)
{
  filledTexContColr(mesh, values, z, &PoMeshFilled::triangleMeshFilledInhColr);
}
