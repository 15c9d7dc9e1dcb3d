// Builders of the mesh representations for PbCartesianGrid2D (curvilinear grid: one x and one y
// per node, node (i, j) at index i*numY + j).

#include <Tessaro/mesh/PbCartesianGrid2D.h>
#include "PoMeshFilledColoring.h"

#include <Inventor/nodes/SoCoordinate3.h>

void PbCartesianGrid2D::meshFilled(PoMeshFilled* rep) const
{
  rep->cartGridFilled(this);
}

// ---------------------------------------------------------------------------------------------
// PoMeshFilled

void PoMeshFilled::cartGridFilled(const PbCartesianGrid2D* mesh)
{
  filledByColoring(mesh, {&PoMeshFilled::cartGridFilledInhColr, &PoMeshFilled::cartGridFilledAvergColr,
                          &PoMeshFilled::cartGridFilledMapColr, &PoMeshFilled::cartGridFilledContColr,
                          &PoMeshFilled::cartGridFilledTexContColr});
}

void PoMeshFilled::cartGridFilledInhColr(const PbCartesianGrid2D* mesh, const float* z)
{
  int numX = 0;
  int numY = 0;
  const float** x = nullptr;
  const float** y = nullptr;
  mesh->getGeometry(numX, numY, x, y);
  m_coordinate = new SoCoordinate3;
  m_coordinate->point.setNum(numX * numY);
  SbVec3f* points = m_coordinate->point.startEditing();
  for (int i = 0, n = 0; i < numX; ++i)
    for (int j = 0; j < numY; ++j, ++n)
      points[n].setValue(x[i][j], y[i][j], z ? z[n] : 0.0f);
  m_coordinate->point.finishEditing();
  addGridQuadMesh(numX, numY);
}

void PoMeshFilled::cartGridFilledAvergColr(const PbCartesianGrid2D* mesh, const float* values, const float* z)
{
  gridFilledAvergColr(mesh, values, z, &PoMeshFilled::cartGridFilledInhColr);
}

void PoMeshFilled::cartGridFilledMapColr(const PbCartesianGrid2D* mesh, const float* values, const float* z)
{
  filledMapColr(mesh, values, z, &PoMeshFilled::cartGridFilledInhColr);
}

void PoMeshFilled::cartGridFilledContColr(const PbCartesianGrid2D* mesh, const float* values, const float* z)
{
  filledContColr(mesh, values, z, &PoMeshFilled::cartGridFilledInhColr);
}

void PoMeshFilled::cartGridFilledTexContColr(const PbCartesianGrid2D* mesh, const float* values, const float* z)
{
  filledTexContColr(mesh, values, z, &PoMeshFilled::cartGridFilledInhColr);
}
