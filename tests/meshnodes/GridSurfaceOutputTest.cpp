// The level surfaces and plane cuts of the three 3D grids, bit for bit and in order, against
// fingerprints taken before their builders were reworked for speed: points, indices, normals,
// colours, texture coordinates and the nodes made must not change. The values are rounded to
// halves, so that many nodes sit exactly on the level.

#include <gtest/gtest.h>

#include "Mesh3DTestSupport.h"
#include "Fingerprint.h"
#include "SplitThreads.h"
#include "meshnodes/GridLevels.h"

#include <Tessaro/meshnodes/PoMeshCrossSection.h>
#include <Tessaro/meshnodes/PoMeshLevelSurf.h>

#include <Inventor/nodes/SoIndexedShape.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTextureCoordinateBinding.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>

using namespace mesh3d_test;

namespace {

const int NX = 13, NY = 11, NZ = 9;

// Node (i, j, k) at (i*NY + j)*NZ + k: waves rounded to halves, and the cell index per cell.
void addTiedSets(PbMesh3D* mesh)
{
  std::vector<float> level, colour;
  for (int i = 0; i < NX; ++i)
    for (int j = 0; j < NY; ++j)
      for (int k = 0; k < NZ; ++k) {
        level.push_back(
          0.5f * std::round(2.0f * (std::sin(0.8f * float(i)) + std::cos(0.6f * float(j)) + 0.3f * float(k) - 1.0f)));
        colour.push_back(0.1f * float(i) + 0.07f * float(j * k % 5));
      }
  mesh->addValuesSet(0, level.data(), "level");
  mesh->addValuesSet(1, colour.data(), "colour");
  std::vector<float> cells;
  for (int c = 0; c < mesh->getNumCells(); ++c)
    cells.push_back(float(c % 23) * 0.09f);
  mesh->addValuesSet(2, cells.data(), PbMesh::PER_CELL, "cells");
}

float axisAt(int axis, int n)
{
  const float lo[3] = {-1.0f, 0.0f, 0.5f}, hi[3] = {2.0f, 1.5f, 2.5f};
  const int counts[3] = {NX, NY, NZ};
  return lo[axis] + float(n) * (hi[axis] - lo[axis]) / float(counts[axis] - 1);
}

PbMesh3D* makeGrid(const std::string& kind)
{
  PbMesh3D* mesh = nullptr;
  if (kind == "regular") {
    mesh = new PbRegularCartesianGrid3D(NX, NY, NZ, -1.0f, 0.0f, 0.5f, 2.0f, 1.5f, 2.5f, TRUE);
  } else if (kind == "paral") {
    std::vector<float> x, y, z;
    for (int n = 0; n < NX; ++n)
      x.push_back(axisAt(0, n) + 0.01f * float(n * n % 3));
    for (int n = 0; n < NY; ++n)
      y.push_back(axisAt(1, n));
    for (int n = 0; n < NZ; ++n)
      z.push_back(axisAt(2, n) - 0.02f * float(n % 2));
    mesh = new PbParalCartesianGrid3D(NX, NY, NZ, x.data(), y.data(), z.data(), TRUE);
  } else if (kind == "tetrahedra") {
    // The regular grid's nodes, every cell cut into six tetrahedra round its main diagonal.
    std::vector<float> x, y, z;
    for (int i = 0; i < NX; ++i)
      for (int j = 0; j < NY; ++j)
        for (int k = 0; k < NZ; ++k) {
          x.push_back(axisAt(0, i));
          y.push_back(axisAt(1, j));
          z.push_back(axisAt(2, k));
        }
    auto node = [](int i, int j, int k) { return (i * NY + j) * NZ + k; };
    const int paths[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    std::vector<int> cells;
    for (int i = 0; i + 1 < NX; ++i)
      for (int j = 0; j + 1 < NY; ++j)
        for (int k = 0; k + 1 < NZ; ++k)
          for (const auto& path : paths) {
            int at[3] = {i, j, k};
            cells.push_back(node(at[0], at[1], at[2]));
            for (int step : path) {
              ++at[step];
              cells.push_back(node(at[0], at[1], at[2]));
            }
          }
    mesh =
      new PbTetrahedronMesh3D(NX * NY * NZ, x.data(), y.data(), z.data(), int(cells.size() / 4), cells.data(), TRUE);
  } else {
    // Slightly sheared, so that no face is planar by accident.
    std::vector<float> x, y, z;
    for (int i = 0; i < NX; ++i)
      for (int j = 0; j < NY; ++j)
        for (int k = 0; k < NZ; ++k) {
          x.push_back(axisAt(0, i) + 0.03f * float(k));
          y.push_back(axisAt(1, j) + 0.02f * float(i % 3));
          z.push_back(axisAt(2, k) + 0.01f * float(j));
        }
    mesh = new PbCartesianGrid3D(NX, NY, NZ, x.data(), y.data(), z.data(), TRUE);
  }
  addTiedSets(mesh);
  return mesh;
}

template <class Field>
void addValues(Fingerprint& f, const Field& field)
{
  f.add(field.getNum());
  if (field.getNum() > 0)
    f.add(field.getValues(0), sizeof(*field.getValues(0)) * std::size_t(field.getNum()));
}

// Every node under `node`, in order: its type, then the data it carries.
void addNode(Fingerprint& f, SoNode* node)
{
  if (!node) {
    f.add("null");
    return;
  }
  f.add(node->getTypeId().getName().getString());
  if (node->isOfType(SoGroup::getClassTypeId())) {
    auto* group = static_cast<SoGroup*>(node);
    f.add(group->getNumChildren());
    for (int c = 0; c < group->getNumChildren(); ++c)
      addNode(f, group->getChild(c));
  } else if (node->isOfType(SoCoordinate3::getClassTypeId())) {
    addValues(f, static_cast<SoCoordinate3*>(node)->point);
  } else if (node->isOfType(SoIndexedShape::getClassTypeId())) {
    auto* shape = static_cast<SoIndexedShape*>(node);
    addValues(f, shape->coordIndex);
    addValues(f, shape->materialIndex);
    addValues(f, shape->textureCoordIndex);
  } else if (node->isOfType(SoQuadMesh::getClassTypeId())) {
    f.add(static_cast<SoQuadMesh*>(node)->verticesPerColumn.getValue());
    f.add(static_cast<SoQuadMesh*>(node)->verticesPerRow.getValue());
  } else if (node->isOfType(SoMaterial::getClassTypeId())) {
    addValues(f, static_cast<SoMaterial*>(node)->diffuseColor);
    addValues(f, static_cast<SoMaterial*>(node)->transparency);
  } else if (node->isOfType(SoMaterialBinding::getClassTypeId())) {
    f.add(static_cast<SoMaterialBinding*>(node)->value.getValue());
  } else if (node->isOfType(SoNormal::getClassTypeId())) {
    addValues(f, static_cast<SoNormal*>(node)->vector);
  } else if (node->isOfType(SoNormalBinding::getClassTypeId())) {
    f.add(static_cast<SoNormalBinding*>(node)->value.getValue());
  } else if (node->isOfType(SoTextureCoordinate2::getClassTypeId())) {
    addValues(f, static_cast<SoTextureCoordinate2*>(node)->point);
  } else if (node->isOfType(SoTextureCoordinateBinding::getClassTypeId())) {
    f.add(static_cast<SoTextureCoordinateBinding*>(node)->value.getValue());
  } else if (node->isOfType(SoShapeHints::getClassTypeId())) {
    f.add(static_cast<SoShapeHints*>(node)->vertexOrdering.getValue());
  }
}

template <class Kit>
std::string kitPrint(Kit3DScene<Kit>& scene, const char* groupName)
{
  Fingerprint f;
  // Twice: the second rebuild reuses the tables of the first.
  for (int pass = 0; pass < 2; ++pass) {
    scene.kit->touchKit();
    scene.traverse();
    addNode(f, scene.kit->getPart(groupName, FALSE));
    addNode(f, scene.kit->getPart("appearance.material", FALSE));
  }
  return f.text();
}

struct Colouring {
  const char* name;
  int coloring;
  int valuesIndex;
};

const Colouring c_colourings[] = {
  {"inherited", PoMesh::COLOR_INHERITED, -1},
  {"mapped", PoMesh::COLOR_MAPPING, 1},
  {"mapped by the level set", PoMesh::COLOR_MAPPING, 0},
  {"per cell", PoMesh::COLOR_MAPPING, 2},
  {"bands", PoMesh::COLOR_CONTOURING, 1},
  {"texture", PoMesh::COLOR_TEXTURE_CONTOURING, 1},
};

// A level-surface kit of its own cell pieces: they count, then build as usual.
class CellPiecesLevelSurf : public PoMeshLevelSurf {
public:
  int numPieces = 0;

protected:
  void addHexahedronLevelSurfPart(int caseId, const int* nodes, int side, int perCell, float value) override
  {
    ++numPieces;
    PoMeshLevelSurf::addHexahedronLevelSurfPart(caseId, nodes, side, perCell, value);
  }
};

int cellPiecesOf(const PoMeshLevelSurf*)
{
  return 0;
}

int cellPiecesOf(const CellPiecesLevelSurf* kit)
{
  return kit->numPieces;
}

// Every grid, colouring, orientation and piece kind, at a level many nodes sit on and at one
// none does.
const std::vector<const char*> c_grids = {"regular", "paral", "cartesian"};

template <class Kit = PoMeshLevelSurf>
std::map<std::string, std::string> levelSurfPrints(int* numPieces = nullptr,
                                                   const std::vector<const char*>& kinds = c_grids)
{
  std::map<std::string, std::string> prints;
  for (const char* kind : kinds) {
    std::unique_ptr<PbMesh3D> mesh(makeGrid(kind));
    for (const char* strips : {"1", "0"}) {
      ScopedEnv env("OIV_QORVAL_USE_TRIANGLE_STRIP_SET", strips);
      for (const Colouring& c : c_colourings)
        for (float level : {0.5f, 0.3f})
          for (int orientation : {0, 1}) {
            Kit3DScene<Kit> scene(mesh.get());
            scene.kit->valuesIndex = c.valuesIndex;
            scene.kit->valuesIndexForLevel = 0;
            scene.kit->coloringType = c.coloring;
            scene.kit->levelValue = level;
            scene.kit->surfOrientation =
              orientation ? PoMeshLevelSurf::ORIENTED_TO_MAX : PoMeshLevelSurf::ORIENTED_TO_MIN;
            std::ostringstream key;
            key << kind << " strips " << strips << ", " << c.name << ", level " << level << ", orientation "
                << orientation;
            prints[key.str()] = kitPrint(scene, "groupLevelSurf");
            if (numPieces)
              *numPieces += cellPiecesOf(scene.kit);
          }
    }
  }
  return prints;
}

std::map<std::string, std::string> crossSectionPrints()
{
  // Through the centre; through a node, the normal in the (x, y) plane; across the first axis.
  const SbVec3f centre(0.5f, 0.75f, 1.5f);
  const SbVec3f node(axisAt(0, 6), axisAt(1, 4), axisAt(2, 3));
  const struct {
    const char* name;
    SbPlane plane;
  } planes[] = {
    {"oblique", SbPlane(SbVec3f(3, 2, 1) / std::sqrt(14.0f), centre)},
    {"through a node", SbPlane(SbVec3f(0.6f, 0.8f, 0.0f), node)},
    {"across x", SbPlane(SbVec3f(1, 0, 0), node)},
  };
  std::map<std::string, std::string> prints;
  for (const char* kind : {"regular", "paral", "cartesian"}) {
    std::unique_ptr<PbMesh3D> mesh(makeGrid(kind));
    for (const char* method : {"INTERSECTION", "ISOSURFACE"}) {
      ScopedEnv env("OIV_QORVAL_CROSS_SECTION_METHOD", method);
      for (const auto& p : planes)
        for (const Colouring& c : c_colourings) {
          Kit3DScene<PoMeshCrossSection> scene(mesh.get());
          scene.kit->valuesIndex = c.valuesIndex;
          scene.kit->coloringType = c.coloring;
          scene.kit->plane = p.plane;
          std::ostringstream key;
          key << kind << " " << method << ", " << p.name << ", " << c.name;
          prints[key.str()] = kitPrint(scene, "groupCrossSection");
        }
    }
  }
  return prints;
}

// All prints folded into one, listed when it differs.
void expectPrints(const std::map<std::string, std::string>& prints, const char* expected)
{
  Fingerprint all;
  std::ostringstream listing;
  for (const auto& entry : prints) {
    all.add(entry.first.c_str());
    all.add(entry.second.c_str());
    listing << entry.second << "  " << entry.first << "\n";
  }
  EXPECT_EQ(all.text(), expected) << listing.str();
}

} // namespace

TEST(GridSurfaceOutput, LevelSurfacesAreUnchanged)
{
  expectPrints(levelSurfPrints(), "db0f2afcb76a2c65");
}

TEST(GridSurfaceOutput, CrossSectionsAreUnchanged)
{
  expectPrints(crossSectionPrints(), "895f1a398d437fd5");
}

// A subclass may build its pieces cell by cell: it gets every crossed cell and the same surface.
TEST(GridSurfaceOutput, SubclassPiecesGiveTheSameSurfaces)
{
  int numPieces = 0;
  const auto own = levelSurfPrints<CellPiecesLevelSurf>(&numPieces);
  EXPECT_GT(numPieces, 1000);
  EXPECT_EQ(own, levelSurfPrints());
}

namespace {

// A grid of about 100,000 cells (or 196,608 tetrahedra), cut on several threads; the plane
// through a node of the grids puts the nodes of the layers i = 24 and j = 10 on it.
PbMesh3D* makeLargeGrid(const std::string& kind)
{
  const int nx = 72, ny = 40, nz = 40;
  auto at = [](int n, int count) { return -1.0f + 2.0f * float(n) / float(count - 1); };
  PbMesh3D* mesh = nullptr;
  if (kind == "regular") {
    mesh = new PbRegularCartesianGrid3D(nx, ny, nz, -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f, TRUE);
  } else if (kind == "paral") {
    std::vector<float> x, y, z;
    for (int n = 0; n < nx; ++n)
      x.push_back(at(n, nx) + 0.002f * float(n % 3));
    for (int n = 0; n < ny; ++n)
      y.push_back(at(n, ny));
    for (int n = 0; n < nz; ++n)
      z.push_back(at(n, nz) * at(n, nz) * at(n, nz));
    mesh = new PbParalCartesianGrid3D(nx, ny, nz, x.data(), y.data(), z.data(), TRUE);
  } else if (kind == "tetrahedra") {
    // Each cube of a 33 x 33 x 33 node lattice split into six tetrahedra around its diagonal.
    const int n = 33;
    std::vector<float> x, y, z;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
          x.push_back(at(i, n) + 0.003f * float(j % 3));
          y.push_back(at(j, n));
          z.push_back(at(k, n) + 0.002f * float(i % 2));
        }
    auto node = [n](int i, int j, int k) { return (i * n + j) * n + k; };
    std::vector<int> cells;
    for (int i = 0; i + 1 < n; ++i)
      for (int j = 0; j + 1 < n; ++j)
        for (int k = 0; k + 1 < n; ++k) {
          const int a = node(i, j, k), g = node(i + 1, j + 1, k + 1);
          const int ring[6] = {node(i + 1, j, k),     node(i + 1, j + 1, k), node(i, j + 1, k),
                               node(i, j + 1, k + 1), node(i, j, k + 1),     node(i + 1, j, k + 1)};
          for (int r = 0; r < 6; ++r)
            cells.insert(cells.end(), {a, ring[r], ring[(r + 1) % 6], g});
        }
    mesh =
      new PbTetrahedronMesh3D(int(x.size()), x.data(), y.data(), z.data(), int(cells.size() / 4), cells.data(), TRUE);
  } else {
    std::vector<float> x, y, z;
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < ny; ++j)
        for (int k = 0; k < nz; ++k) {
          x.push_back(at(i, nx) + 0.01f * at(k, nz));
          y.push_back(at(j, ny) + 0.01f * float(i % 2));
          z.push_back(at(k, nz));
        }
    mesh = new PbCartesianGrid3D(nx, ny, nz, x.data(), y.data(), z.data(), TRUE);
  }
  std::vector<float> values;
  for (int n = 0; n < mesh->getNumNodes(); ++n)
    values.push_back(std::sin(0.2f * float(n % 71)) + std::cos(0.3f * float(n % 13)) * 0.1f * float(n % 7));
  mesh->addValuesSet(0, values.data(), "level");
  std::vector<float> cells;
  for (int c = 0; c < mesh->getNumCells(); ++c)
    cells.push_back(float(c % 17) * 0.1f);
  mesh->addValuesSet(2, cells.data(), PbMesh::PER_CELL, "cells");
  return mesh;
}

} // namespace

// Several threads give the one-thread cut bit for bit: through the grid chunks' shared layers,
// the tetrahedron chunks' shared points, and planes through nodes, whose faces lying in the
// plane are drawn once, by the cell before the face (in a chunk of its own when each layer of
// cells is one). By the isosurface method too, whose planes through nodes move the level off
// them once the split walk has found one there.
TEST(GridSurfaceOutput, CrossSectionsOnSeveralThreadsAreTheOneThreadOnes)
{
  const float a = -1.0f + 2.0f * 24.0f / 71.0f, b = -1.0f + 2.0f * 10.0f / 39.0f, c = -1.0f + 2.0f * 20.0f / 39.0f;
  const struct {
    const char* name;
    SbPlane plane;
  } planes[] = {
    {"oblique", SbPlane(SbVec3f(3, 2, 1) / std::sqrt(14.0f), SbVec3f(0.01f, 0.02f, 0.03f))},
    {"falling along y", SbPlane(SbVec3f(1, -2, 3) / std::sqrt(14.0f), SbVec3f(0.01f, 0.02f, 0.03f))},
    {"steep", SbPlane(SbVec3f(0.2f, 0.1f, 1.0f) / SbVec3f(0.2f, 0.1f, 1.0f).length(), SbVec3f(0, 0, 0.1f))},
    {"through nodes", SbPlane(SbVec3f(1, 1, 0) / std::sqrt(2.0f), SbVec3f(a, b, 0.0f))},
    {"node layer across x", SbPlane(SbVec3f(1, 0, 0), SbVec3f(a, b, c))},
    {"node layer across y", SbPlane(SbVec3f(0, 1, 0), SbVec3f(a, b, c))},
    {"node layer across z", SbPlane(SbVec3f(0, 0, 1), SbVec3f(a, b, c))},
  };
  for (const char* method : {"", "ISOSURFACE"})
    for (const char* kind : {"regular", "paral", "cartesian", "tetrahedra"}) {
      // The mesh's own method, or the one forced.
      std::unique_ptr<ScopedEnv> forced(*method ? new ScopedEnv("OIV_QORVAL_CROSS_SECTION_METHOD", method) : nullptr);
      std::unique_ptr<PbMesh3D> mesh(makeLargeGrid(kind));
      for (const auto& p : planes)
        for (int valuesIndex : {-1, 0, 2}) {
          SCOPED_TRACE(std::string(method) + " " + kind + ", " + p.name + ", values " + std::to_string(valuesIndex));
          // One thread, every core as set from outside, and a chunk per layer of cells.
          std::string prints[3];
          for (int run = 0; run < 3; ++run) {
            ScopedEnv threads("TESSARO_THREADS", run == 0 ? "1" : "8");
            std::unique_ptr<SplitThreads> split(run == 2 ? new SplitThreads(18) : nullptr);
            Kit3DScene<PoMeshCrossSection> scene(mesh.get());
            scene.kit->valuesIndex = valuesIndex;
            scene.kit->coloringType = valuesIndex < 0 ? PoMesh::COLOR_INHERITED : PoMesh::COLOR_MAPPING;
            scene.kit->plane = p.plane;
            prints[run] = kitPrint(scene, "groupCrossSection");
          }
          EXPECT_EQ(prints[1], prints[0]);
          EXPECT_EQ(prints[2], prints[0]);
        }
    }
}

// A plane dragged across a grid, turned a little at every step, by both methods: on several
// threads each step of one kit is the one-thread section, though the threads' tables and the
// kit's nodes hold the steps before.
TEST(GridSurfaceOutput, DraggedSectionsOnSeveralThreadsAreTheOneThreadOnes)
{
  std::vector<SbPlane> steps;
  for (int step = 0; step < 4; ++step) {
    const SbVec3f normal = SbVec3f(3.0f, 2.0f, 1.0f + 0.05f * float(step));
    steps.emplace_back(normal / normal.length(), SbVec3f(-0.4f + 0.25f * float(step), 0.02f, 0.03f));
  }
  for (const char* method : {"INTERSECTION", "ISOSURFACE"})
    for (const char* kind : {"regular", "paral"}) {
      SCOPED_TRACE(std::string(method) + ", " + kind);
      ScopedEnv forced("OIV_QORVAL_CROSS_SECTION_METHOD", method);
      std::unique_ptr<PbMesh3D> mesh(makeLargeGrid(kind));
      auto drag = [&] {
        std::vector<std::string> prints;
        Kit3DScene<PoMeshCrossSection> scene(mesh.get());
        for (const SbPlane& plane : steps) {
          scene.kit->plane = plane;
          prints.push_back(kitPrint(scene, "groupCrossSection"));
        }
        return prints;
      };
      const std::vector<std::string> one = drag();
      for (int threads : {2, 7}) {
        SplitThreads split(threads);
        EXPECT_EQ(drag(), one) << threads << " threads";
      }
    }
}

// Split over threads (a few cell slices or cells each, so that the parts meet everywhere), every
// surface is the one-thread surface, point numbers and piece order included.
TEST(GridSurfaceOutput, LevelSurfacesSplitOverThreadsAreTheOneThreadSurfaces)
{
  const std::vector<const char*> kinds = {"regular", "paral", "cartesian", "tetrahedra"};
  const auto one = levelSurfPrints(nullptr, kinds);
  for (int threads : {3, 12}) {
    SplitThreads split(threads);
    EXPECT_EQ(levelSurfPrints(nullptr, kinds), one) << threads << " threads";
  }
}

// A grid of many cell slices and node rows longer than a word of bits, so that the slabs of a
// split walk hold several slices each: through nodes (the level is moved and the walk done
// again, below the greatest value: downwards) and between them, the surface is the one-thread
// surface for every colouring.
TEST(GridSurfaceOutput, LevelSurfacesOfManySlicesSplitOverThreadsAreTheOneThreadSurfaces)
{
  const int nx = 50, ny = 6, nz = 139;
  std::unique_ptr<PbMesh3D> mesh(new PbRegularCartesianGrid3D(nx, ny, nz, 0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 2.0f, TRUE));
  std::vector<float> level, colour, cells;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j)
      for (int k = 0; k < nz; ++k) {
        level.push_back(
          0.5f * std::round(2.0f * (std::sin(0.3f * float(i)) + std::cos(0.9f * float(j)) + 0.03f * float(k) - 1.5f)));
        colour.push_back(0.02f * float(i) + 0.01f * float((j + k) % 7));
      }
  for (int c = 0; c < mesh->getNumCells(); ++c)
    cells.push_back(float(c % 17) * 0.05f);
  mesh->addValuesSet(0, level.data(), "level");
  mesh->addValuesSet(1, colour.data(), "colour");
  mesh->addValuesSet(2, cells.data(), PbMesh::PER_CELL, "cells");
  const float greatest = *std::max_element(level.begin(), level.end());
  auto prints = [&] {
    std::map<std::string, std::string> all;
    for (const Colouring& c : c_colourings)
      for (float value : {0.5f, 0.3f, greatest}) {
        Kit3DScene<PoMeshLevelSurf> scene(mesh.get());
        scene.kit->valuesIndex = c.valuesIndex;
        scene.kit->valuesIndexForLevel = 0;
        scene.kit->coloringType = c.coloring;
        scene.kit->levelValue = value;
        std::ostringstream key;
        key << c.name << ", level " << value;
        all[key.str()] = kitPrint(scene, "groupLevelSurf");
      }
    return all;
  };
  const auto one = prints();
  for (int threads : {2, 5}) {
    SplitThreads split(threads);
    EXPECT_EQ(prints(), one) << threads << " threads";
  }
}

// One kit rebuilt again and again on a split walk, level and level set changing in between (a
// set with a non-finite value among them): every build is the one-thread build, whatever the
// point tables and the points a thread kept from the build before.
TEST(GridSurfaceOutput, LevelSurfacesRebuiltOnSplitWalksAreTheOneThreadSurfaces)
{
  const int nx = 40, ny = 7, nz = 70;
  std::unique_ptr<PbMesh3D> mesh(new PbRegularCartesianGrid3D(nx, ny, nz, 0.0f, -1.0f, 0.0f, 2.0f, 1.0f, 1.5f, TRUE));
  std::vector<float> level, shifted;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j)
      for (int k = 0; k < nz; ++k) {
        level.push_back(0.5f * std::round(4.0f * (std::cos(0.4f * float(i)) + std::sin(0.7f * float(j + k)))));
        shifted.push_back(std::sin(0.2f * float(i + j)) + 0.05f * float(k % 11));
      }
  shifted[size_t((20 * ny + 3) * nz + 35)] = std::nanf("");
  mesh->addValuesSet(0, level.data(), "level");
  mesh->addValuesSet(1, shifted.data(), "shifted");
  struct Build {
    const char* name;
    int levelSet;
    float value;
  };
  const Build builds[] = {
    {"between nodes", 0, 0.3f}, {"through nodes", 0, 0.5f}, {"between nodes again", 0, 0.3f},
    {"other set", 1, 0.4f},     {"below all", 0, -9.0f},    {"through nodes again", 0, 1.0f},
  };
  auto prints = [&] {
    std::vector<std::string> all;
    for (const char* colouring : {"inherited", "mapped by the level set"}) {
      Kit3DScene<PoMeshLevelSurf> scene(mesh.get());
      for (const Build& b : builds) {
        scene.kit->valuesIndex = std::string(colouring) == "inherited" ? -1 : b.levelSet;
        scene.kit->coloringType =
          std::string(colouring) == "inherited" ? PoMesh::COLOR_INHERITED : PoMesh::COLOR_MAPPING;
        scene.kit->valuesIndexForLevel = b.levelSet;
        scene.kit->levelValue = b.value;
        all.push_back(std::string(colouring) + ", " + b.name + ": " + kitPrint(scene, "groupLevelSurf"));
      }
    }
    return all;
  };
  const auto one = prints();
  for (int threads : {2, 3}) {
    SplitThreads split(threads);
    EXPECT_EQ(prints(), one) << threads << " threads";
  }
}

namespace {

// A parallelepiped grid over the box of the large grids whose third axis runs as `z` says.
PbMesh3D* makeParalGrid(const std::vector<float>& z)
{
  const int nx = 30, ny = 20;
  std::vector<float> x, y;
  for (int n = 0; n < nx; ++n)
    x.push_back(-1.0f + 2.0f * float(n) / float(nx - 1));
  for (int n = 0; n < ny; ++n)
    y.push_back(-1.0f + 2.0f * float(n) / float(ny - 1) + 0.001f * float(n % 2));
  PbMesh3D* mesh = new PbParalCartesianGrid3D(nx, ny, int(z.size()), x.data(), y.data(), z.data(), TRUE);
  std::vector<float> values, cells;
  for (int n = 0; n < mesh->getNumNodes(); ++n)
    values.push_back(std::cos(0.37f * float(n % 41)));
  for (int c = 0; c < mesh->getNumCells(); ++c)
    cells.push_back(float(c % 11) * 0.1f);
  mesh->addValuesSet(0, values.data(), "level");
  mesh->addValuesSet(1, values.data(), "colour");
  mesh->addValuesSet(2, cells.data(), PbMesh::PER_CELL, "cells");
  return mesh;
}

class StoredLevelsOnly {
public:
  StoredLevelsOnly() { gridlevels::setAllowed(false); }
  ~StoredLevelsOnly() { gridlevels::setAllowed(true); }
};

} // namespace

// The isosurface section of a regular or parallelepiped grid reads the plane distances of its
// nodes from their axis sums rather than from a stored array: the surface is the stored one bit
// for bit, on one thread and split, through nodes (the level is moved), with the distances
// falling along an axis, on a third axis that goes back and forth (stored after all unless the
// plane is parallel to it) and for a plane that misses the grid.
TEST(GridSurfaceOutput, IsosurfaceSectionsFromAxisSumsAreTheStoredOnes)
{
  std::vector<float> rising, falling, zigzag, flat;
  for (int n = 0; n < 70; ++n) {
    rising.push_back(-1.0f + 2.0f * float(n) / 69.0f);
    falling.push_back(1.0f - 2.0f * float(n) / 69.0f);
    zigzag.push_back(-1.0f + 2.0f * float(n) / 69.0f + (n % 5 == 2 ? 0.05f : 0.0f));
    flat.push_back(n < 35 ? -0.5f : 0.5f);
  }
  const struct Grid {
    const char* name;
    std::function<PbMesh3D*()> make;
    bool monotone;
  } grids[] = {
    {"regular", [] { return makeLargeGrid("regular"); }, true},
    {"small regular", [] { return makeGrid("regular"); }, true},
    {"paral", [] { return makeLargeGrid("paral"); }, true},
    {"paral, z falling", [&] { return makeParalGrid(falling); }, true},
    {"paral, z rising", [&] { return makeParalGrid(rising); }, true},
    {"paral, z in two flat runs", [&] { return makeParalGrid(flat); }, true},
    {"paral, z back and forth", [&] { return makeParalGrid(zigzag); }, false},
  };
  ScopedEnv method("OIV_QORVAL_CROSS_SECTION_METHOD", "ISOSURFACE");
  for (const Grid& grid : grids) {
    std::unique_ptr<PbMesh3D> mesh(grid.make());
    // Through a node inside, so that its distance is the level exactly; through nodes of the
    // third axis's first layer.
    const SbVec3f node = mesh->getNodeCoord(mesh->getNumNodes() / 2 + 7);
    const SbVec3f oblique = SbVec3f(3, 2, 1) / std::sqrt(14.0f), negative = SbVec3f(-1, 2, -3) / std::sqrt(14.0f);
    const struct {
      const char* name;
      SbPlane plane;
    } planes[] = {
      {"oblique", SbPlane(oblique, SbVec3f(0.01f, 0.02f, 0.03f))},
      {"oblique through a node", SbPlane(oblique, node)},
      {"negative components", SbPlane(negative, SbVec3f(0.1f, -0.2f, 0.05f))},
      {"negative components through a node", SbPlane(negative, node)},
      {"steep", SbPlane(SbVec3f(0.2f, -0.1f, 1.0f) / SbVec3f(0.2f, -0.1f, 1.0f).length(), SbVec3f(0, 0, 0.1f))},
      {"along the first two axes", SbPlane(SbVec3f(1, 1, 0) / std::sqrt(2.0f), node)},
      {"across the third axis", SbPlane(SbVec3f(0, 0, 1), mesh->getNodeCoord(0))},
      {"missing the grid", SbPlane(SbVec3f(1, 2, 3) / std::sqrt(14.0f), 40.0f)},
    };
    for (const auto& p : planes)
      for (const Colouring& c : c_colourings)
        for (int threads : {1, 3}) {
          SCOPED_TRACE(std::string(grid.name) + ", " + p.name + ", " + c.name + ", threads " + std::to_string(threads));
          SplitThreads split(threads);
          std::string prints[2];
          std::size_t uses = 0;
          for (int stored = 0; stored < 2; ++stored) {
            std::unique_ptr<StoredLevelsOnly> only(stored ? new StoredLevelsOnly : nullptr);
            const std::size_t before = gridlevels::numUses();
            Kit3DScene<PoMeshCrossSection> scene(mesh.get());
            scene.kit->valuesIndex = c.valuesIndex;
            scene.kit->coloringType = c.coloring;
            scene.kit->plane = p.plane;
            prints[stored] = kitPrint(scene, "groupCrossSection");
            if (!stored)
              uses = gridlevels::numUses() - before;
          }
          EXPECT_EQ(prints[0], prints[1]);
          // With no z component every node row is flat: monotone whatever the axis.
          EXPECT_EQ(uses > 0, grid.monotone || p.plane.getNormal()[2] == 0.0f);
        }
  }
}
