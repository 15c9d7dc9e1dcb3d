// Skins of the reference inputs (bench/inputs.h): the 998,250-tetrahedron Kuhn mesh of the
// level-surface benchmark (peer: 18,152 points, 36,300 triangles) and the 256^3 tangle grid, also
// coloured by its tangle values through a linear mapping.
// Faces per second, with the face count beside the time. The unstructured skin keeps every mesh
// node as coordinates, so its point count is the node count; the triangles are comparable.
#include "TetMeshInput.h"
#include "inputs.h"

#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/base/PoTessaro.h>
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>
#include <Tessaro/mesh/PbTetrahedronMesh3D.h>
#include <Tessaro/meshnodes/PoMeshSkin.h>

#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoQuadMesh.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A mesh of its own (the collected benchmark sets its geometry again), copying the inputs.
std::unique_ptr<PbMesh3D> tetMesh()
{
  const TetMeshInput& input = tangleTetMesh(55);
  return std::unique_ptr<PbMesh3D>(new PbTetrahedronMesh3D(input.numNodes(), input.x.data(), input.y.data(),
                                                           input.z.data(), input.numCells(), input.tets.data(), TRUE));
}

double countFaces(SoGroup* group, double& triangles)
{
  double faces = 0;
  triangles = 0;
  for (int c = 0; group && c < group->getNumChildren(); ++c) {
    SoNode* child = group->getChild(c);
    if (child->isOfType(SoQuadMesh::getClassTypeId())) {
      auto* q = static_cast<SoQuadMesh*>(child);
      const double quads = double(q->verticesPerColumn.getValue() - 1) * (q->verticesPerRow.getValue() - 1);
      faces += quads;
      triangles += 2 * quads;
    }
    if (child->isOfType(SoIndexedFaceSet::getClassTypeId())) {
      const SoMFInt32& indices = static_cast<SoIndexedFaceSet*>(child)->coordIndex;
      int run = 0;
      for (int k = 0; k < indices.getNum(); ++k)
        if (indices[k] < 0) {
          faces += 1;
          triangles += run - 2;
          run = 0;
        } else {
          ++run;
        }
    }
  }
  return faces;
}

// The whole rebuild; with `renew`, the mesh gets its geometry again before each run (outside
// the timing), so that its skin faces are collected anew, as at the first draw of a new mesh.
void skin(benchmark::State& state, PbMesh3D* mesh, const std::function<void()>& renew = {},
          PbDataMapping* mapping = nullptr)
{
  PoTessaro::init();
  PoMeshSkin* kit = new PoMeshSkin;
  kit->ref();
  kit->setMesh(mesh);
  if (mapping) {
    kit->coloringType = PoMesh::COLOR_MAPPING;
    kit->valuesIndex = 0;
    kit->setDataMapping(mapping);
  }
  kit->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  for (auto _ : state) {
    if (renew) {
      state.PauseTiming();
      // Left to the timed rebuild: an immediate kit would rebuild (and collect) at the change.
      kit->setUpdateMethod(PoBase::UPDATE_AT_TRAVERSAL);
      renew();
      kit->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
      state.ResumeTiming();
    }
    kit->touchKit();
  }
  double triangles = 0;
  const double faces = countFaces(static_cast<SoGroup*>(kit->getPart("groupSkin", FALSE)), triangles);
  state.counters["faces/s"] = benchmark::Counter(faces * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["faces"] = faces;
  state.counters["triangles"] = triangles;
  kit->unref();
}

void BM_SkinTets(benchmark::State& state)
{
  static std::unique_ptr<PbMesh3D> mesh = tetMesh();
  skin(state, mesh.get());
}

void BM_SkinTetsCollected(benchmark::State& state)
{
  static std::unique_ptr<PbMesh3D> mesh = tetMesh();
  auto* tets = static_cast<PbTetrahedronMesh3D*>(mesh.get());
  int numNodes = 0, numCells = 0;
  const float *x = nullptr, *y = nullptr, *z = nullptr;
  const int* cells = nullptr;
  tets->getGeometry(numNodes, x, y, z, numCells, cells);
  const std::vector<float> xs(x, x + numNodes), ys(y, y + numNodes), zs(z, z + numNodes);
  const std::vector<int> cs(cells, cells + 4 * size_t(numCells));
  skin(state, mesh.get(), [&] { tets->setGeometry(numNodes, xs.data(), ys.data(), zs.data(), numCells, cs.data()); });
}

void BM_SkinTangleGrid256(benchmark::State& state)
{
  static std::unique_ptr<PbMesh3D> mesh(
    new PbRegularCartesianGrid3D(256, 256, 256, -2.5f, -2.5f, -2.5f, 2.5f, 2.5f, 2.5f, TRUE));
  skin(state, mesh.get());
}

void BM_SkinTangleGrid256Mapped(benchmark::State& state)
{
  static std::unique_ptr<PbMesh3D> mesh;
  if (!mesh) {
    const int n = 256;
    const bench_inputs::Field& field = bench_inputs::kTangle;
    const double h = (field.hi - field.lo) / (n - 1);
    std::vector<float> values;
    values.reserve(size_t(n) * n * n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k)
          values.push_back(float(field.eval(field.lo + i * h, field.lo + j * h, field.lo + k * h)));
    mesh.reset(new PbRegularCartesianGrid3D(n, n, n, -2.5f, -2.5f, -2.5f, 2.5f, 2.5f, 2.5f, TRUE));
    mesh->addValuesSet(0, values.data(), "tangle");
  }
  PbLinearDataMapping mapping;
  mapping.setValues(-10.0f, SbColor(0, 0, 1), 40.0f, SbColor(1, 0, 0));
  skin(state, mesh.get(), {}, &mapping);
}

} // namespace

BENCHMARK(BM_SkinTets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinTetsCollected)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinTangleGrid256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinTangleGrid256Mapped)->Unit(benchmark::kMillisecond);
