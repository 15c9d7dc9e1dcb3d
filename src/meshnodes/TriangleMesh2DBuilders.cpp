// Builders of the mesh representations for PbTriangleMesh2D (3 node indices per cell, one cell
// after another).

#include "PoMeshFilledColoring.h"

#include <Tessaro/mesh/PbTriangleMesh2D.h>

#include <Inventor/nodes/SoMaterialBinding.h>

void PbTriangleMesh2D::meshFilled(PoMeshFilled* rep) const
{
  rep->triangleMeshFilled(this);
}

// ---------------------------------------------------------------------------------------------
// PoMeshFilled

void PoMeshFilled::triangleMeshFilled(const PbTriangleMesh2D* mesh)
{
  const float* values = nullptr;
  const float* z = nullptr;
  beginBuilder(mesh, values, z);
  switch (m_effectiveColoring) {
  case COLOR_AVERAGE:
    triangleMeshFilledAvergColr(mesh, values, z);
    break;
  case COLOR_MAPPING:
    triangleMeshFilledMapColr(mesh, values, z);
    break;
  case COLOR_CONTOURING:
    triangleMeshFilledContColr(mesh, values, z);
    break;
  case COLOR_TEXTURE_CONTOURING:
    triangleMeshFilledTexContColr(mesh, values, z);
    break;
  default:
    triangleMeshFilledInhColr(mesh, z);
    break;
  }
}

void PoMeshFilled::triangleMeshFilledInhColr(const PbTriangleMesh2D* mesh, const float* z)
{
  int numNodes = 0;
  int numCells = 0;
  const float* x = nullptr;
  const float* y = nullptr;
  const int* cellNodes = nullptr;
  mesh->getGeometry(numNodes, x, y, numCells, cellNodes);
  addNodeCoordinates(numNodes, x, y, z);
  addIndexedFaces(mesh, numCells, cellNodes, nullptr, 3);
}

void PoMeshFilled::triangleMeshFilledAvergColr(const PbTriangleMesh2D* mesh, const float* values, const float* z)
{
  if (values)
    addMaterialBinding(SoMaterialBinding::PER_PART);
  triangleMeshFilledInhColr(mesh, z);
  int numNodes = 0;
  int numCells = 0;
  const float* x = nullptr;
  const float* y = nullptr;
  const int* cellNodes = nullptr;
  mesh->getGeometry(numNodes, x, y, numCells, cellNodes);
  colorIndexedCells(numCells, cellNodes, nullptr, 3, values, FALSE);
}

void PoMeshFilled::triangleMeshFilledMapColr(const PbTriangleMesh2D* mesh, const float* values, const float* z)
{
  if (values)
    addMaterialBinding(SoMaterialBinding::PER_VERTEX_INDEXED);
  triangleMeshFilledInhColr(mesh, z);
  if (values)
    mapColor(mesh->getNumNodes(), values);
}

void PoMeshFilled::triangleMeshFilledContColr(const PbTriangleMesh2D* mesh, const float* values, const float* z)
{
  if (values)
    fillContourBands(mesh, values, z);
  else
    triangleMeshFilledInhColr(mesh, z);
}

void PoMeshFilled::triangleMeshFilledTexContColr(const PbTriangleMesh2D* mesh, const float* values, const float* z)
{
  addTextureCoordinates(values);
  triangleMeshFilledInhColr(mesh, z);
  fillTextureCoordinates(mesh->getNumNodes(), values);
}
