#ifndef TESSARO_TEST_MESH3DTESTSUPPORT_H
#define TESSARO_TEST_MESH3DTESTSUPPORT_H

// Small 3D meshes of every class and a scene around one 3D representation kit.

#include "MeshNodesTestSupport.h"

#include <Tessaro/mesh/PbCartesianGrid3D.h>
#include <Tessaro/mesh/PbHexahedronMesh3D.h>
#include <Tessaro/mesh/PbIndexedMesh3D.h>
#include <Tessaro/mesh/PbParalCartesianGrid3D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>
#include <Tessaro/mesh/PbTetrahedronMesh3D.h>

#include <Inventor/SbVec3f.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedShape.h>

#include <cstdlib>
#include <set>

namespace mesh3d_test {

using meshnodes_test::childrenOfType;
using meshnodes_test::childTypes;

// Sets of every test mesh: x per node (a ramp along x only), y per node, and the cell index
// per cell.
const int X_SET = 0;
const int Y_SET = 1;
const int CELL_SET = 2;

inline void addSets(PbMesh3D* mesh)
{
  std::vector<float> x, y;
  for (int n = 0; n < mesh->getNumNodes(); ++n) {
    x.push_back(mesh->getNodeCoord(n)[0]);
    y.push_back(mesh->getNodeCoord(n)[1]);
  }
  mesh->addValuesSet(X_SET, x.data(), "x");
  mesh->addValuesSet(Y_SET, y.data(), "y");
  std::vector<float> cells;
  for (int c = 0; c < mesh->getNumCells(); ++c)
    cells.push_back(float(c));
  mesh->addValuesSet(CELL_SET, cells.data(), PbMesh::PER_CELL, "cells");
}

// 3 x 2 x 2 nodes over [0, 2] x [0, 1] x [0, 1]: two unit cells along x.
inline PbMesh3D* makeRegular3D()
{
  return new PbRegularCartesianGrid3D(3, 2, 2, 0, 0, 0, 2, 1, 1, TRUE);
}

inline PbMesh3D* makeParal3D()
{
  const float x[] = {0, 1, 2}, y[] = {0, 1}, z[] = {0, 1};
  return new PbParalCartesianGrid3D(3, 2, 2, x, y, z, TRUE);
}

inline PbMesh3D* makeCartesian3D()
{
  std::vector<float> x, y, z;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) {
        x.push_back(float(i));
        y.push_back(float(j));
        z.push_back(float(k));
      }
  return new PbCartesianGrid3D(3, 2, 2, x.data(), y.data(), z.data(), TRUE);
}

// The nodes of two unit cubes side by side along x: node (i, j, k) at index i*4 + j*2 + k.
inline void cubeNodes(std::vector<float>& x, std::vector<float>& y, std::vector<float>& z)
{
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) {
        x.push_back(float(i));
        y.push_back(float(j));
        z.push_back(float(k));
      }
}

inline int cubeNode(int i, int j, int k)
{
  return i * 4 + j * 2 + k;
}

inline PbMesh3D* makeHexahedra()
{
  std::vector<float> x, y, z;
  cubeNodes(x, y, z);
  std::vector<int> cells;
  for (int i = 0; i < 2; ++i) {
    const int c[8] = {cubeNode(i, 0, 0), cubeNode(i + 1, 0, 0), cubeNode(i + 1, 1, 0), cubeNode(i, 1, 0),
                      cubeNode(i, 0, 1), cubeNode(i + 1, 0, 1), cubeNode(i + 1, 1, 1), cubeNode(i, 1, 1)};
    cells.insert(cells.end(), c, c + 8);
  }
  return new PbHexahedronMesh3D(12, x.data(), y.data(), z.data(), 2, cells.data(), TRUE);
}

// Each unit cube split into six tetrahedra around its diagonal (i,0,0)-(i+1,1,1).
inline std::vector<int> kuhnTetrahedra()
{
  std::vector<int> cells;
  for (int i = 0; i < 2; ++i) {
    const int a = cubeNode(i, 0, 0), g = cubeNode(i + 1, 1, 1);
    const int ring[6] = {cubeNode(i + 1, 0, 0), cubeNode(i + 1, 1, 0), cubeNode(i, 1, 0),
                         cubeNode(i, 1, 1),     cubeNode(i, 0, 1),     cubeNode(i + 1, 0, 1)};
    for (int r = 0; r < 6; ++r) {
      int t[4] = {a, ring[r], ring[(r + 1) % 6], g};
      // Direct numbering: (1-0) x (2-0) . (3-0) > 0.
      const SbVec3f p[4] = {SbVec3f(float(t[0] / 4), float(t[0] / 2 % 2), float(t[0] % 2)),
                            SbVec3f(float(t[1] / 4), float(t[1] / 2 % 2), float(t[1] % 2)),
                            SbVec3f(float(t[2] / 4), float(t[2] / 2 % 2), float(t[2] % 2)),
                            SbVec3f(float(t[3] / 4), float(t[3] / 2 % 2), float(t[3] % 2))};
      if ((p[1] - p[0]).cross(p[2] - p[0]).dot(p[3] - p[0]) < 0)
        std::swap(t[1], t[2]);
      cells.insert(cells.end(), t, t + 4);
    }
  }
  return cells;
}

inline PbMesh3D* makeTetrahedra()
{
  std::vector<float> x, y, z;
  cubeNodes(x, y, z);
  const std::vector<int> cells = kuhnTetrahedra();
  return new PbTetrahedronMesh3D(12, x.data(), y.data(), z.data(), int(cells.size() / 4), cells.data(), TRUE);
}

// One cell of every kind, each spanning x in [0, 1], stacked along z: a hexahedron, a wedge, a
// pyramid and a tetrahedron.
inline PbMesh3D* makeIndexed3D()
{
  std::vector<float> x, y, z;
  auto node = [&](float px, float py, float pz) {
    x.push_back(px);
    y.push_back(py);
    z.push_back(pz);
    return int(x.size()) - 1;
  };
  std::vector<int> cells;
  std::vector<int> sizes;
  // hexahedron, z in [0, 1]
  for (const SbVec3f& p : {SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(1, 1, 0), SbVec3f(0, 1, 0), SbVec3f(0, 0, 1),
                           SbVec3f(1, 0, 1), SbVec3f(1, 1, 1), SbVec3f(0, 1, 1)})
    cells.push_back(node(p[0], p[1], p[2]));
  sizes.push_back(8);
  // wedge, z in [2, 3]
  for (const SbVec3f& p :
       {SbVec3f(0, 0, 2), SbVec3f(1, 0, 2), SbVec3f(0, 1, 2), SbVec3f(0, 0, 3), SbVec3f(1, 0, 3), SbVec3f(0, 1, 3)})
    cells.push_back(node(p[0], p[1], p[2]));
  sizes.push_back(6);
  // pyramid, z in [4, 5]
  for (const SbVec3f& p :
       {SbVec3f(0, 0, 4), SbVec3f(1, 0, 4), SbVec3f(1, 1, 4), SbVec3f(0, 1, 4), SbVec3f(0.4f, 0.5f, 5)})
    cells.push_back(node(p[0], p[1], p[2]));
  sizes.push_back(5);
  // tetrahedron, z in [6, 7]
  for (const SbVec3f& p : {SbVec3f(0, 0, 6), SbVec3f(1, 0, 6), SbVec3f(0, 1, 6), SbVec3f(0, 0, 7)})
    cells.push_back(node(p[0], p[1], p[2]));
  sizes.push_back(4);
  return new PbIndexedMesh3D(int(x.size()), x.data(), y.data(), z.data(), 4, cells.data(), sizes.data(), TRUE);
}

struct Mesh3DCase {
  std::string name;
  std::function<PbMesh3D*()> make;
};

inline std::vector<Mesh3DCase> allMesh3DCases()
{
  return {{"CartesianGrid3D", makeCartesian3D},      {"ParalCartesianGrid3D", makeParal3D},
          {"RegularCartesianGrid3D", makeRegular3D}, {"HexahedronMesh3D", makeHexahedra},
          {"IndexedMesh3D", makeIndexed3D},          {"TetrahedronMesh3D", makeTetrahedra}};
}

// The last child of `group` of type T, or null.
template <class T>
T* lastChildOfType(SoGroup* group)
{
  auto found = childrenOfType<T>(group);
  return found.empty() ? nullptr : found.back();
}

// KitScene with a 3D mesh in the state.
template <class Kit>
using Kit3DScene = meshnodes_test::KitScene<Kit, PbMesh3D>;

// Sets an environment variable for the life of the object.
struct ScopedEnv {
  std::string name;
  ScopedEnv(const char* n, const char* value) : name(n)
  {
    if (value)
      setenv(n, value, 1);
    else
      unsetenv(n);
  }
  ~ScopedEnv() { unsetenv(name.c_str()); }
};

// The pieces of an index list (runs ended by -1).
inline std::vector<std::vector<int>> piecesOf(const SoMFInt32& indices)
{
  std::vector<std::vector<int>> pieces(1);
  for (int k = 0; k < indices.getNum(); ++k) {
    if (indices[k] < 0)
      pieces.emplace_back();
    else
      pieces.back().push_back(indices[k]);
  }
  if (pieces.back().empty())
    pieces.pop_back();
  return pieces;
}

// Newell normal of a polygon.
inline SbVec3f polygonNormal(const std::vector<int>& piece, const SbVec3f* points)
{
  SbVec3f n(0, 0, 0);
  for (size_t k = 0; k < piece.size(); ++k) {
    const SbVec3f& a = points[piece[k]];
    const SbVec3f& b = points[piece[(k + 1) % piece.size()]];
    n += SbVec3f((a[1] - b[1]) * (a[2] + b[2]), (a[2] - b[2]) * (a[0] + b[0]), (a[0] - b[0]) * (a[1] + b[1]));
  }
  return n;
}

// Points of the last coordinate node of a group.
inline int coordinatesOfAll(SoGroup* group)
{
  auto coordinates = childrenOfType<SoCoordinate3>(group);
  return coordinates.empty() ? -1 : coordinates.back()->point.getNum();
}

inline size_t distinctPoints(const SoCoordinate3* coordinate)
{
  std::set<std::tuple<float, float, float>> seen;
  for (int k = 0; k < coordinate->point.getNum(); ++k)
    seen.insert({coordinate->point[k][0], coordinate->point[k][1], coordinate->point[k][2]});
  return seen.size();
}

} // namespace mesh3d_test

#endif
