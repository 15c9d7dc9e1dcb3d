// Builders of the mesh representations for PbParalCartesianGrid2D (rectilinear grid: x per
// column i, y per row j, node (i, j) at index i*numY + j).

#include <Tessaro/mesh/PbParalCartesianGrid2D.h>
#include "PoMeshFilledColoring.h"

#include <Inventor/nodes/SoCoordinate3.h>

void PbParalCartesianGrid2D::meshFilled(PoMeshFilled* rep) const
{
  rep->paralCartGridFilled(this);
}

// ---------------------------------------------------------------------------------------------
// PoMeshFilled

void PoMeshFilled::paralCartGridFilled(const PbParalCartesianGrid2D* mesh)
{
  filledByColoring(mesh, {&PoMeshFilled::paralCartGridFilledInhColr, &PoMeshFilled::paralCartGridFilledAvergColr,
                          &PoMeshFilled::paralCartGridFilledMapColr, &PoMeshFilled::paralCartGridFilledContColr,
                          &PoMeshFilled::paralCartGridFilledTexContColr});
}

void PoMeshFilled::paralCartGridFilledInhColr(const PbParalCartesianGrid2D* mesh, const float* z)
{
  int numX = 0;
  int numY = 0;
  const float* x = nullptr;
  const float* y = nullptr;
  static_cast<const PbGrid2D*>(mesh)->getGeometry(numX, numY, x, y);
  m_coordinate = new SoCoordinate3;
  m_coordinate->point.setNum(numX * numY);
  SbVec3f* points = m_coordinate->point.startEditing();
  for (int i = 0, n = 0; i < numX; ++i)
    for (int j = 0; j < numY; ++j, ++n)
      points[n].setValue(x[i], y[j], z ? z[n] : 0.0f);
  m_coordinate->point.finishEditing();
  addGridQuadMesh(numX, numY);
}

void PoMeshFilled::paralCartGridFilledAvergColr(const PbParalCartesianGrid2D* mesh, const float* values, const float* z)
{
  gridFilledAvergColr(mesh, values, z, &PoMeshFilled::paralCartGridFilledInhColr);
}

void PoMeshFilled::paralCartGridFilledMapColr(const PbParalCartesianGrid2D* mesh, const float* values, const float* z)
{
  filledMapColr(mesh, values, z, &PoMeshFilled::paralCartGridFilledInhColr);
}

void PoMeshFilled::paralCartGridFilledContColr(const PbParalCartesianGrid2D* mesh, const float* values, const float* z)
{
  filledContColr(mesh, values, z, &PoMeshFilled::paralCartGridFilledInhColr);
}

void PoMeshFilled::paralCartGridFilledTexContColr(const PbParalCartesianGrid2D* mesh, const float* values, const float* z)
{
  filledTexContColr(mesh, values, z, &PoMeshFilled::paralCartGridFilledInhColr);
}
