// Builders of the mesh representations for PbPolarGrid2D (radius per i, angle in radians per j,
// node (i, j) at index i*numY + j).

#include <Tessaro/mesh/PbPolarGrid2D.h>
#include "PoMeshFilledColoring.h"

#include <Inventor/nodes/SoCoordinate3.h>

#include <cmath>

void PbPolarGrid2D::meshFilled(PoMeshFilled* rep) const
{
  rep->polarGridFilled(this);
}

// ---------------------------------------------------------------------------------------------
// PoMeshFilled

void PoMeshFilled::polarGridFilled(const PbPolarGrid2D* mesh)
{
  filledByColoring(mesh, {&PoMeshFilled::polarGridFilledInhColr, &PoMeshFilled::polarGridFilledAvergColr,
                          &PoMeshFilled::polarGridFilledMapColr, &PoMeshFilled::polarGridFilledContColr,
                          &PoMeshFilled::polarGridFilledTexContColr});
}

void PoMeshFilled::polarGridFilledInhColr(const PbPolarGrid2D* mesh, const float* z)
{
  int numR = 0;
  int numA = 0;
  const float* r = nullptr;
  const float* a = nullptr;
  mesh->getGeometry(numR, numA, r, a);
  m_coordinate = new SoCoordinate3;
  m_coordinate->point.setNum(numR * numA);
  SbVec3f* points = m_coordinate->point.startEditing();
  for (int i = 0, n = 0; i < numR; ++i)
    for (int j = 0; j < numA; ++j, ++n)
      points[n].setValue(r[i] * std::cos(a[j]), r[i] * std::sin(a[j]), z ? z[n] : 0.0f);
  m_coordinate->point.finishEditing();
  addGridQuadMesh(numR, numA);
}

void PoMeshFilled::polarGridFilledAvergColr(const PbPolarGrid2D* mesh, const float* values, const float* z)
{
  gridFilledAvergColr(mesh, values, z, &PoMeshFilled::polarGridFilledInhColr);
}

void PoMeshFilled::polarGridFilledMapColr(const PbPolarGrid2D* mesh, const float* values, const float* z)
{
  filledMapColr(mesh, values, z, &PoMeshFilled::polarGridFilledInhColr);
}

void PoMeshFilled::polarGridFilledContColr(const PbPolarGrid2D* mesh, const float* values, const float* z)
{
  filledContColr(mesh, values, z, &PoMeshFilled::polarGridFilledInhColr);
}

void PoMeshFilled::polarGridFilledTexContColr(const PbPolarGrid2D* mesh, const float* values, const float* z)
{
  filledTexContColr(mesh, values, z, &PoMeshFilled::polarGridFilledInhColr);
}
