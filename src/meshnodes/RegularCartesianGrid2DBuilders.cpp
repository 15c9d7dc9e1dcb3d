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
  // The grid's own nodes (min + i step in double): a running sum of the float step drifts, and the
  // last node would fall short of the maximum.
  m_coordinate = new SoCoordinate3;
  mesh->getNodesCoord(z, m_coordinate->point);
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
