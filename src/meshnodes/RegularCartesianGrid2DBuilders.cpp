// Builders of the mesh representations for PbRegularCartesianGrid2D (uniform grid over
// [xmin, xmax] x [ymin, ymax], node (i, j) at index i*numY + j).

#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>
#include "PoMeshFilledColoring.h"

#include <Inventor/nodes/SoCoordinate3.h>

void PbRegularCartesianGrid2D::meshFilled(PoMeshFilled* rep) const
{
  rep->regularCartGridFilled(this);
}

// ---------------------------------------------------------------------------------------------
// PoMeshFilled

void PoMeshFilled::regularCartGridFilled(const PbRegularCartesianGrid2D* mesh)
{
  filledByColoring(mesh, {&PoMeshFilled::regularCartGridFilledInhColr, &PoMeshFilled::regularCartGridFilledAvergColr,
                          &PoMeshFilled::regularCartGridFilledMapColr, &PoMeshFilled::regularCartGridFilledContColr,
                          &PoMeshFilled::regularCartGridFilledTexContColr});
}

void PoMeshFilled::regularCartGridFilledInhColr(const PbRegularCartesianGrid2D* mesh, const float* z)
{
  int numX = 0;
  int numY = 0;
  float xmin = 0.0f;
  float ymin = 0.0f;
  float xmax = 0.0f;
  float ymax = 0.0f;
  mesh->getGeometry(numX, numY, xmin, ymin, xmax, ymax);
  // The nodes advance by running sums of the single-precision steps.
  const float dx = numX > 1 ? (xmax - xmin) / float(numX - 1) : 0.0f;
  const float dy = numY > 1 ? (ymax - ymin) / float(numY - 1) : 0.0f;
  m_coordinate = new SoCoordinate3;
  m_coordinate->point.setNum(numX * numY);
  SbVec3f* points = m_coordinate->point.startEditing();
  float x = xmin;
  for (int i = 0, n = 0; i < numX; ++i, x += dx) {
    float y = ymin;
    for (int j = 0; j < numY; ++j, ++n, y += dy)
      points[n].setValue(x, y, z ? z[n] : 0.0f);
  }
  m_coordinate->point.finishEditing();
  addGridQuadMesh(numX, numY);
}

void PoMeshFilled::regularCartGridFilledAvergColr(const PbRegularCartesianGrid2D* mesh, const float* values, const float* z)
{
  gridFilledAvergColr(mesh, values, z, &PoMeshFilled::regularCartGridFilledInhColr);
}

void PoMeshFilled::regularCartGridFilledMapColr(const PbRegularCartesianGrid2D* mesh, const float* values, const float* z)
{
  filledMapColr(mesh, values, z, &PoMeshFilled::regularCartGridFilledInhColr);
}

void PoMeshFilled::regularCartGridFilledContColr(const PbRegularCartesianGrid2D* mesh, const float* values, const float* z)
{
  filledContColr(mesh, values, z, &PoMeshFilled::regularCartGridFilledInhColr);
}

void PoMeshFilled::regularCartGridFilledTexContColr(const PbRegularCartesianGrid2D* mesh, const float* values, const float* z)
{
  filledTexContColr(mesh, values, z, &PoMeshFilled::regularCartGridFilledInhColr);
}
