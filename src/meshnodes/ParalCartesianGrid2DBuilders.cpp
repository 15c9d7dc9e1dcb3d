// Builders of the mesh representations for PbParalCartesianGrid2D (rectilinear grid: x per
// column i, y per row j, node (i, j) at index i*numY + j).

#include <Tessaro/mesh/PbParalCartesianGrid2D.h>
#include "PoMeshFilledColoring.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoMaterialBinding.h>

void PbParalCartesianGrid2D::meshFilled(PoMeshFilled* rep) const
{
  rep->paralCartGridFilled(this);
}

// ---------------------------------------------------------------------------------------------
// PoMeshFilled

void PoMeshFilled::paralCartGridFilled(const PbParalCartesianGrid2D* mesh)
{
  const float* values = nullptr;
  const float* z = nullptr;
  beginBuilder(mesh, values, z);
  switch (m_effectiveColoring) {
  case COLOR_AVERAGE:
    paralCartGridFilledAvergColr(mesh, values, z);
    break;
  case COLOR_MAPPING:
    paralCartGridFilledMapColr(mesh, values, z);
    break;
  case COLOR_CONTOURING:
    paralCartGridFilledContColr(mesh, values, z);
    break;
  case COLOR_TEXTURE_CONTOURING:
    paralCartGridFilledTexContColr(mesh, values, z);
    break;
  default:
    paralCartGridFilledInhColr(mesh, z);
    break;
  }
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
  if (values)
    addMaterialBinding(SoMaterialBinding::PER_FACE);
  paralCartGridFilledInhColr(mesh, z);
  int numX = 0;
  int numY = 0;
  mesh->getDim(numX, numY);
  colorGridCells(numX, numY, values);
}

void PoMeshFilled::paralCartGridFilledMapColr(const PbParalCartesianGrid2D* mesh, const float* values, const float* z)
{
  if (values)
    addMaterialBinding(SoMaterialBinding::PER_VERTEX_INDEXED);
  paralCartGridFilledInhColr(mesh, z);
  if (values)
    mapColor(mesh->getNumNodes(), values);
}

void PoMeshFilled::paralCartGridFilledContColr(const PbParalCartesianGrid2D* mesh, const float* values, const float* z)
{
  if (values)
    fillContourBands(mesh, values, z);
  else
    paralCartGridFilledInhColr(mesh, z);
}

void PoMeshFilled::paralCartGridFilledTexContColr(const PbParalCartesianGrid2D* mesh, const float* values, const float* z)
{
  addTextureCoordinates(values);
  paralCartGridFilledInhColr(mesh, z);
  fillTextureCoordinates(mesh->getNumNodes(), values);
}
