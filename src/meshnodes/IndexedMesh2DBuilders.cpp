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
  filledByColoring(mesh, {&PoMeshFilled::indexedMeshFilledInhColr, &PoMeshFilled::indexedMeshFilledAvergColr,
                          &PoMeshFilled::indexedMeshFilledMapColr, &PoMeshFilled::indexedMeshFilledContColr,
                          &PoMeshFilled::indexedMeshFilledTexContColr});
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
  filledMapColr(mesh, values, z, &PoMeshFilled::indexedMeshFilledInhColr);
}

void PoMeshFilled::indexedMeshFilledContColr(const PbIndexedMesh2D* mesh, const float* values, const float* z)
{
  filledContColr(mesh, values, z, &PoMeshFilled::indexedMeshFilledInhColr);
}

void PoMeshFilled::indexedMeshFilledTexContColr(const PbIndexedMesh2D* mesh, const float* values, const float* z)
{
  filledTexContColr(mesh, values, z, &PoMeshFilled::indexedMeshFilledInhColr);
}
