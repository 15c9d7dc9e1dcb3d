// Builders of the mesh representations for PbQuadrangleMesh2D (4 node indices per cell, one cell
// after another).

#include "PoMeshFilledColoring.h"

#include <Tessaro/mesh/PbQuadrangleMesh2D.h>

#include <Inventor/nodes/SoMaterialBinding.h>

void PbQuadrangleMesh2D::meshFilled(PoMeshFilled* rep) const
{
  rep->quadrangleMeshFilled(this);
}

// ---------------------------------------------------------------------------------------------
// PoMeshFilled

void PoMeshFilled::quadrangleMeshFilled(const PbQuadrangleMesh2D* mesh)
{
  const float* values = nullptr;
  const float* z = nullptr;
  beginBuilder(mesh, values, z);
  switch (m_effectiveColoring) {
  case COLOR_AVERAGE:
    quadrangleMeshFilledAvergColr(mesh, values, z);
    break;
  case COLOR_MAPPING:
    quadrangleMeshFilledMapColr(mesh, values, z);
    break;
  case COLOR_CONTOURING:
    quadrangleMeshFilledContColr(mesh, values, z);
    break;
  case COLOR_TEXTURE_CONTOURING:
    quadrangleMeshFilledTexContColr(mesh, values, z);
    break;
  default:
    quadrangleMeshFilledInhColr(mesh, z);
    break;
  }
}

void PoMeshFilled::quadrangleMeshFilledInhColr(const PbQuadrangleMesh2D* mesh, const float* z)
{
  int numNodes = 0;
  int numCells = 0;
  const float* x = nullptr;
  const float* y = nullptr;
  const int* cellNodes = nullptr;
  mesh->getGeometry(numNodes, x, y, numCells, cellNodes);
  addNodeCoordinates(numNodes, x, y, z);
  addIndexedFaces(mesh, numCells, cellNodes, nullptr, 4);
}

void PoMeshFilled::quadrangleMeshFilledAvergColr(const PbQuadrangleMesh2D* mesh, const float* values, const float* z)
{
  if (values)
    addMaterialBinding(SoMaterialBinding::PER_PART);
  quadrangleMeshFilledInhColr(mesh, z);
  int numNodes = 0;
  int numCells = 0;
  const float* x = nullptr;
  const float* y = nullptr;
  const int* cellNodes = nullptr;
  mesh->getGeometry(numNodes, x, y, numCells, cellNodes);
  colorIndexedCells(numCells, cellNodes, nullptr, 4, values, FALSE);
}

void PoMeshFilled::quadrangleMeshFilledMapColr(const PbQuadrangleMesh2D* mesh, const float* values, const float* z)
{
  if (values)
    addMaterialBinding(SoMaterialBinding::PER_VERTEX_INDEXED);
  quadrangleMeshFilledInhColr(mesh, z);
  if (values)
    mapColor(mesh->getNumNodes(), values);
}

void PoMeshFilled::quadrangleMeshFilledContColr(const PbQuadrangleMesh2D* mesh, const float* values, const float* z)
{
  if (values)
    fillContourBands(mesh, values, z);
  else
    quadrangleMeshFilledInhColr(mesh, z);
}

void PoMeshFilled::quadrangleMeshFilledTexContColr(const PbQuadrangleMesh2D* mesh, const float* values, const float* z)
{
  addTextureCoordinates(values);
  quadrangleMeshFilledInhColr(mesh, z);
  fillTextureCoordinates(mesh->getNumNodes(), values);
}
