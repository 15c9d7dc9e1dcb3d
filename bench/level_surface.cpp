// Level surfaces and cross sections of the reference inputs (bench/inputs.h): the sphere and
// tangle images at N = 64, 128, 256 and the 998,250-tetrahedron Kuhn meshes, and the section by
// the plane of normal (1, 2, 3)/sqrt(14) through the centre by both methods. Each run prints the
// output point and triangle counts beside the time (compare with bench/README of the peers:
// tangle 256^3 397,968 points / 795,952 triangles, tetrahedra tangle 54,726 / 109,468), and a
// checksum of the output (points, indices, normals, colours in order) taken once, untimed.
#include "Checksum.h"
#include "ThreadsArg.h"
#include "TetMeshInput.h"
#include "inputs.h"

#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/base/PoTessaro.h>
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>
#include <Tessaro/mesh/PbTetrahedronMesh3D.h>
#include <Tessaro/meshnodes/PoMeshCrossSection.h>
#include <Tessaro/meshnodes/PoMeshLevelSurf.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoQuadMesh.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench_inputs::Field;

// The image is x fastest; the grid's node (i, j, k) has k fastest: its first axis is the
// image's z and its last the image's x (the box is a cube, so only the names swap).
PbMesh3D* imageGrid(const Field& field, int n)
{
  static std::map<std::pair<const Field*, int>, std::unique_ptr<PbMesh3D>> cache;
  auto& mesh = cache[{&field, n}];
  if (!mesh) {
    const float lo = float(field.lo), hi = float(field.hi);
    mesh.reset(new PbRegularCartesianGrid3D(n, n, n, lo, lo, lo, hi, hi, hi, TRUE));
    const std::vector<float> values = bench_inputs::genImage(field, n);
    mesh->addValuesSet(0, values.data(), "field");
  }
  return mesh.get();
}

// The shared mesh of the inputs, with the field's values as set 0.
PbMesh3D* tetMesh(const Field& field, int n)
{
  TetMeshInput& input = tetMeshInput(field, n);
  if (!input.mesh->getValuesSet(0))
    input.mesh->addValuesSet(0, input.scalar.data(), "field");
  return input.mesh.get();
}

// The values of a multiple-value field, in order.
template <class Field>
void addField(Checksum& sum, const Field& field)
{
  if (field.getNum() > 0)
    sum.add(field.getValues(0), sizeof(*field.getValues(0)) * std::size_t(field.getNum()));
}

// Points and triangles of a generated group (strips, polygons or quad meshes), and a checksum of
// its points, indices, normals and colours in order.
void countOutput(SoGroup* group, double& points, double& triangles, Checksum& sum)
{
  points = triangles = 0;
  for (int c = 0; group && c < group->getNumChildren(); ++c) {
    SoNode* child = group->getChild(c);
    if (child->isOfType(SoCoordinate3::getClassTypeId())) {
      points += static_cast<SoCoordinate3*>(child)->point.getNum();
      addField(sum, static_cast<SoCoordinate3*>(child)->point);
    }
    if (child->isOfType(SoNormal::getClassTypeId()))
      addField(sum, static_cast<SoNormal*>(child)->vector);
    if (child->isOfType(SoMaterial::getClassTypeId()))
      addField(sum, static_cast<SoMaterial*>(child)->diffuseColor);
    if (child->isOfType(SoQuadMesh::getClassTypeId())) {
      auto* q = static_cast<SoQuadMesh*>(child);
      triangles += 2.0 * (q->verticesPerColumn.getValue() - 1) * (q->verticesPerRow.getValue() - 1);
    }
    if (child->isOfType(SoIndexedShape::getClassTypeId())) {
      const SoMFInt32& indices = static_cast<SoIndexedShape*>(child)->coordIndex;
      addField(sum, indices);
      int run = 0;
      for (int k = 0; k <= indices.getNum(); ++k) {
        if (k < indices.getNum() && indices[k] >= 0) {
          ++run;
          continue;
        }
        if (run >= 3)
          triangles += run - 2;
        run = 0;
      }
    }
  }
}

template <class Kit>
void runKit(benchmark::State& state, Kit* kit, const PbMesh3D* mesh, const char* groupName)
{
  kit->ref();
  kit->setMesh(const_cast<PbMesh3D*>(mesh));
  kit->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  for (auto _ : state)
    kit->touchKit();
  double points = 0, triangles = 0;
  Checksum sum;
  countOutput(static_cast<SoGroup*>(kit->getPart(groupName, FALSE)), points, triangles, sum);
  state.counters["cells/s"] =
    benchmark::Counter(double(mesh->getNumCells()) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["points"] = points;
  state.counters["triangles"] = triangles;
  state.counters["checksum"] = sum.value();
  kit->unref();
}

void levelSurface(benchmark::State& state, const PbMesh3D* mesh, float level)
{
  PoTessaro::init();
  PoMeshLevelSurf* kit = new PoMeshLevelSurf;
  kit->valuesIndex = 0;
  kit->levelValue = level;
  runKit(state, kit, mesh, "groupLevelSurf");
}

void crossSection(benchmark::State& state, const PbMesh3D* mesh, const SbVec3f& normal, const char* method)
{
  PoTessaro::init();
  setenv("OIV_QORVAL_CROSS_SECTION_METHOD", method, 1);
  PoMeshCrossSection* kit = new PoMeshCrossSection;
  const SbBox3f box = mesh->getBoundingBox();
  kit->plane = SbPlane(normal, box.getCenter());
  runKit(state, kit, mesh, "groupCrossSection");
  unsetenv("OIV_QORVAL_CROSS_SECTION_METHOD");
}

void BM_LevelSurfSphereImage(benchmark::State& state)
{
  levelSurface(state, imageGrid(bench_inputs::kSphere, int(state.range(0))), float(bench_inputs::kSphere.iso));
}
void BM_LevelSurfTangleImage(benchmark::State& state)
{
  ThreadsArg threads(state);
  levelSurface(state, imageGrid(bench_inputs::kTangle, int(state.range(0))), float(bench_inputs::kTangle.iso));
}
void BM_LevelSurfTangleTets(benchmark::State& state)
{
  ThreadsArg threads(state);
  levelSurface(state, tetMesh(bench_inputs::kTangle, int(state.range(0))), float(bench_inputs::kTangle.iso));
}
void BM_LevelSurfSphereTets(benchmark::State& state)
{
  levelSurface(state, tetMesh(bench_inputs::kSphere, 55), float(bench_inputs::kSphere.iso));
}

// The reference plane cut: through (0.01, 0.02, 0.03) with normal (1, 2, 3)/sqrt(14) in image axes,
// (0.03, 0.02, 0.01) and (3, 2, 1)/sqrt(14) in the grid's. Argument: the thread count (0: every
// core, or TESSARO_THREADS when set). Moving: the normal turns by a hair at every iteration, so that the node distances
// of the isosurface method are computed afresh each time (the counters are those of the reference plane, built once
// more after the timing).
void referencePlaneCut(benchmark::State& state, const PbMesh3D* mesh, const SbVec3f& point, const SbVec3f& normal,
                       const char* method, bool moving)
{
  PoTessaro::init();
  setenv("OIV_QORVAL_CROSS_SECTION_METHOD", method, 1);
  // A row of every core keeps the TESSARO_THREADS it was run with (to check the scaling).
  const char* given = std::getenv("TESSARO_THREADS");
  const std::string threadsBefore = given ? given : "";
  if (state.range(0) > 0)
    setenv("TESSARO_THREADS", std::to_string(state.range(0)).c_str(), 1);
  PoMeshCrossSection* kit = new PoMeshCrossSection;
  kit->ref();
  const SbPlane reference(normal / normal.length(), point);
  const SbVec3f hair = normal + SbVec3f(0.0f, 0.0f, 0.0001f);
  const SbPlane turned(hair / hair.length(), point);
  kit->plane = reference;
  kit->setMesh(const_cast<PbMesh3D*>(mesh));
  kit->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  int turn = 0;
  for (auto _ : state) {
    // One build per iteration, as the peers cut once: a kit updated at once rebuilds on the
    // plane's change itself.
    if (moving)
      kit->plane = (++turn & 1) ? turned : reference;
    else
      kit->touchKit();
  }
  kit->plane = reference;
  kit->touchKit();
  double points = 0, triangles = 0;
  Checksum sum;
  countOutput(static_cast<SoGroup*>(kit->getPart("groupCrossSection", FALSE)), points, triangles, sum);
  state.counters["points"] = points;
  state.counters["triangles"] = triangles;
  state.counters["checksum"] = sum.value();
  kit->unref();
  if (given)
    setenv("TESSARO_THREADS", threadsBefore.c_str(), 1);
  else
    unsetenv("TESSARO_THREADS");
  unsetenv("OIV_QORVAL_CROSS_SECTION_METHOD");
}

void BM_PlaneCutTangleGrid(benchmark::State& state)
{
  referencePlaneCut(state, imageGrid(bench_inputs::kTangle, 256), SbVec3f(0.03f, 0.02f, 0.01f), SbVec3f(3, 2, 1),
                    "INTERSECTION", false);
}
void BM_PlaneCutTangleGridMovingNormalIsosurface(benchmark::State& state)
{
  referencePlaneCut(state, imageGrid(bench_inputs::kTangle, 256), SbVec3f(0.03f, 0.02f, 0.01f), SbVec3f(3, 2, 1),
                    "ISOSURFACE", true);
}
// The same plane through the 998,250 tetrahedra, whose axes are the image's.
void BM_PlaneCutTangleTets(benchmark::State& state)
{
  referencePlaneCut(state, tetMesh(bench_inputs::kTangle, 55), SbVec3f(0.01f, 0.02f, 0.03f), SbVec3f(1, 2, 3),
                    "INTERSECTION", false);
}

// The plane's normal (1, 2, 3)/sqrt(14) in image axes is (3, 2, 1)/sqrt(14) in the grid's.
void BM_CrossSectionTangleImageIntersection(benchmark::State& state)
{
  crossSection(state, imageGrid(bench_inputs::kTangle, 256), SbVec3f(3, 2, 1) / std::sqrt(14.0f), "INTERSECTION");
}
void BM_CrossSectionTangleImageIsosurface(benchmark::State& state)
{
  crossSection(state, imageGrid(bench_inputs::kTangle, 256), SbVec3f(3, 2, 1) / std::sqrt(14.0f), "ISOSURFACE");
}
void BM_CrossSectionTangleTetsIntersection(benchmark::State& state)
{
  crossSection(state, tetMesh(bench_inputs::kTangle, 55), SbVec3f(1, 2, 3) / std::sqrt(14.0f), "INTERSECTION");
}
void BM_CrossSectionTangleTetsIsosurface(benchmark::State& state)
{
  crossSection(state, tetMesh(bench_inputs::kTangle, 55), SbVec3f(1, 2, 3) / std::sqrt(14.0f), "ISOSURFACE");
}

} // namespace

BENCHMARK(BM_LevelSurfSphereImage)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);
// Second argument: 1 thread, or 0 for every core.
BENCHMARK(BM_LevelSurfTangleImage)->ArgsProduct({{64, 128, 256}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSurfTangleTets)->ArgsProduct({{55, 100}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSurfSphereTets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaneCutTangleGrid)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlaneCutTangleGridMovingNormalIsosurface)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlaneCutTangleTets)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CrossSectionTangleImageIntersection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossSectionTangleImageIsosurface)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossSectionTangleTetsIntersection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossSectionTangleTetsIsosurface)->Unit(benchmark::kMillisecond);
