// Builders of the mesh representations for PbIndexedMesh2D (cells of any node count: one node
// count per cell and the cells' node indices one cell after another).

#include "PoMeshFilledColoring.h"

#include <Tessaro/mesh/PbIndexedMesh2D.h>

#include <Inventor/nodes/SoMaterialBinding.h>

void PbIndexedMesh2D::meshFilled(PoMeshFilled* rep) const
{
  rep->indexedMeshFilled(this);
}

// ---------------------------------------------------------------------------------------------
// PoMeshFilled

void PoMeshFilled::indexedMeshFilled(const PbIndexedMesh2D* mesh)
{
  const float* values = nullptr;
  const float* z = nullptr;
  beginBuilder(mesh, values, z);
  switch (m_effectiveColoring) {
  case COLOR_AVERAGE:
    indexedMeshFilledAvergColr(mesh, values, z);
    break;
  case COLOR_MAPPING:
    indexedMeshFilledMapColr(mesh, values, z);
    break;
  case COLOR_CONTOURING:
    indexedMeshFilledContColr(mesh, values, z);
    break;
  case COLOR_TEXTURE_CONTOURING:
    indexedMeshFilledTexContColr(mesh, values, z);
    break;
  default:
    indexedMeshFilledInhColr(mesh, z);
    break;
  }
}

void PoMeshFilled::indexedMeshFilledInhColr(const PbIndexedMesh2D* mesh, const float* z)
{
  int numNodes = 0;
  int numCells = 0;
  const float* x = nullptr;
  const float* y = nullptr;
  const int* cellNodes = nullptr;
  const int* cellSizes = nullptr;
  mesh->getGeometry(numNodes, x, y, numCells, cellNodes, cellSizes);
  addNodeCoordinates(numNodes, x, y, z);
  addIndexedFaces(mesh, numCells, cellNodes, cellSizes, 0);
}

void PoMeshFilled::indexedMeshFilledAvergColr(const PbIndexedMesh2D* mesh, const float* values, const float* z)
{
  if (values)
    addMaterialBinding(SoMaterialBinding::PER_PART);
  indexedMeshFilledInhColr(mesh, z);
  int numNodes = 0;
  int numCells = 0;
  const float* x = nullptr;
  const float* y = nullptr;
  const int* cellNodes = nullptr;
  const int* cellSizes = nullptr;
  mesh->getGeometry(numNodes, x, y, numCells, cellNodes, cellSizes);
  colorIndexedCells(numCells, cellNodes, cellSizes, 0, values, TRUE);
}

void PoMeshFilled::indexedMeshFilledMapColr(const PbIndexedMesh2D* mesh, const float* values, const float* z)
{
  if (values)
    addMaterialBinding(SoMaterialBinding::PER_VERTEX_INDEXED);
  indexedMeshFilledInhColr(mesh, z);
  if (values)
    mapColor(mesh->getNumNodes(), values);
}

void PoMeshFilled::indexedMeshFilledContColr(const PbIndexedMesh2D* mesh, const float* values, const float* z)
{
  if (values)
    fillContourBands(mesh, values, z);
  else
    indexedMeshFilledInhColr(mesh, z);
}

void PoMeshFilled::indexedMeshFilledTexContColr(const PbIndexedMesh2D* mesh, const float* values, const float* z)
{
  addTextureCoordinates(values);
  indexedMeshFilledInhColr(mesh, z);
  fillTextureCoordinates(mesh->getNumNodes(), values);
}
