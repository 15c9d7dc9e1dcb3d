#ifndef TESSARO_MESH_GRIDTESTSUPPORT_H
#define TESSARO_MESH_GRIDTESTSUPPORT_H
// Makers of small structured grids for the grid tests, and a few helpers to read results.

#include "IntArrays.h"
#include "PrintedText.h"

#include <Tessaro/mesh/PbCartesianGrid2D.h>
#include <Tessaro/mesh/PbCartesianGrid3D.h>
#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbParalCartesianGrid2D.h>
#include <Tessaro/mesh/PbParalCartesianGrid3D.h>
#include <Tessaro/mesh/PbPolarGrid2D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>

#include <memory>
#include <string>
#include <vector>

inline std::vector<int> cellNodes(const PbCell* cell)
{
  std::vector<int> v;
  for (int i = 0; cell && i < cell->getNumNodes(); ++i)
    v.push_back(cell->getNodeIndex(i));
  return v;
}

// The stored 3D box of any mesh (the 2D meshes hide it behind their 2D box).
inline SbBox3f box3(const PbMesh& mesh)
{
  return mesh.getBoundingBox();
}

// Node (i, j) of a curvilinear grid at (i + 0.25 j, j): a sheared grid with unit cells.
inline std::unique_ptr<PbCartesianGrid2D> makeCartesian2D(int numX, int numY, int isDataDuplicate = TRUE)
{
  std::vector<float> x, y;
  for (int i = 0; i < numX; ++i)
    for (int j = 0; j < numY; ++j) {
      x.push_back(i + 0.25f * j);
      y.push_back(float(j));
    }
  return std::make_unique<PbCartesianGrid2D>(numX, numY, x.data(), y.data(), isDataDuplicate);
}

// x = 0, 1, ..., y = 0, 2, 4, ...
inline std::unique_ptr<PbParalCartesianGrid2D> makeParal2D(int numX, int numY, int isDataDuplicate = TRUE)
{
  std::vector<float> x, y;
  for (int i = 0; i < numX; ++i)
    x.push_back(float(i));
  for (int j = 0; j < numY; ++j)
    y.push_back(2.0f * j);
  return std::make_unique<PbParalCartesianGrid2D>(numX, numY, x.data(), y.data(), isDataDuplicate);
}

// Unit steps from the origin.
inline std::unique_ptr<PbRegularCartesianGrid2D> makeRegular2D(int numX, int numY, int isDataDuplicate = TRUE)
{
  return std::make_unique<PbRegularCartesianGrid2D>(numX, numY, 0.0f, 0.0f, float(numX - 1), float(numY - 1),
                                                    isDataDuplicate);
}

// Radii 1, 2, ..., angles 0, 0.1, ...
inline std::unique_ptr<PbPolarGrid2D> makePolar2D(int numX, int numY, int isDataDuplicate = TRUE)
{
  std::vector<float> r, t;
  for (int i = 0; i < numX; ++i)
    r.push_back(1.0f + i);
  for (int j = 0; j < numY; ++j)
    t.push_back(0.1f * j);
  return std::make_unique<PbPolarGrid2D>(numX, numY, r.data(), t.data(), isDataDuplicate);
}

// Node (i, j, k) at (i + 0.5 k, j, k): a sheared grid with unit cells.
inline std::unique_ptr<PbCartesianGrid3D> makeCartesian3D(int numX, int numY, int numZ, int isDataDuplicate = TRUE)
{
  std::vector<float> x, y, z;
  for (int i = 0; i < numX; ++i)
    for (int j = 0; j < numY; ++j)
      for (int k = 0; k < numZ; ++k) {
        x.push_back(i + 0.5f * k);
        y.push_back(float(j));
        z.push_back(float(k));
      }
  return std::make_unique<PbCartesianGrid3D>(numX, numY, numZ, x.data(), y.data(), z.data(), isDataDuplicate);
}

// x = 0, 1, ..., y = 0, 2, ..., z = 0, 3, ...
inline std::unique_ptr<PbParalCartesianGrid3D> makeParal3D(int numX, int numY, int numZ, int isDataDuplicate = TRUE)
{
  std::vector<float> x, y, z;
  for (int i = 0; i < numX; ++i)
    x.push_back(float(i));
  for (int j = 0; j < numY; ++j)
    y.push_back(2.0f * j);
  for (int k = 0; k < numZ; ++k)
    z.push_back(3.0f * k);
  return std::make_unique<PbParalCartesianGrid3D>(numX, numY, numZ, x.data(), y.data(), z.data(), isDataDuplicate);
}

// Unit steps from the origin.
inline std::unique_ptr<PbRegularCartesianGrid3D> makeRegular3D(int numX, int numY, int numZ, int isDataDuplicate = TRUE)
{
  return std::make_unique<PbRegularCartesianGrid3D>(numX, numY, numZ, 0.0f, 0.0f, 0.0f, float(numX - 1),
                                                    float(numY - 1), float(numZ - 1), isDataDuplicate);
}

#endif
