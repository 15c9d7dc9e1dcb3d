// Contour lines and filled bands of a 2000 x 2000 uniform grid with 50 isovalues, on a field of
// hills and saddles, and for comparison the lines of the same nodes as a triangle mesh (two
// triangles per grid cell, sides shared through the engine's side hash). The counter "s/Mcell"
// is the time per million cells (grid cells, or triangles).
#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/base/PoTessaro.h>
#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>
#include <Tessaro/mesh/PbTriangleMesh2D.h>
#include <Tessaro/meshalgo/PiContouringFilled.h>
#include <Tessaro/meshalgo/PiContouringLines.h>

#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Times the contouring engines on one analytic field sampled at grid nodes. Each benchmark builds
// its own scene, gives the isovalue list to an engine, then repeats setMesh followed by getLines
// or fillSurf in the timed loop, so setting the mesh is part of the measured cost. The first
// rebuild is timed like the others, and the reported counts come from the last one.
struct Scene {
  explicit Scene(int n) : grid(n, n, 0.0f, 0.0f, 100.0f, 100.0f, TRUE), list(-10.0f, 10.0f, 50)
  {
    PoTessaro::init();
    values.resize(std::size_t(n) * std::size_t(n));
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const float x = 100.0f * float(i) / float(n - 1);
        const float y = 100.0f * float(j) / float(n - 1);
        // Node (i, j) is stored at i * n + j, so y runs fastest; the triangle mesh below numbers
        // its nodes the same way and can reuse these values. The product stays within 9 and the
        // slope adds 0 to 1, so the field lies between -9 and 10, inside the isovalue range.
        values[std::size_t(i) * n + j] = 9.0f * std::sin(0.21f * x) * std::cos(0.17f * y) + 0.01f * x;
      }
    mapping.setValues(-10.0f, SbColor(0, 0, 1), 10.0f, SbColor(1, 0, 0));
  }
  double megaCells() const
  {
    int nx, ny;
    grid.getDim(nx, ny);
    return double(nx - 1) * double(ny - 1) / 1e6;
  }

  PbRegularCartesianGrid2D grid;
  PbIsovaluesList list;
  PbLinearDataMapping mapping;
  std::vector<float> values;
};

void perMegaCell(benchmark::State& state, const Scene& scene)
{
  // The inverted rate gives seconds per million cells: n = 2000 makes 1999 * 1999 / 1e6 = 3.996
  // million cells, so a rebuild of 2 s reads as about 0.5.
  state.counters["s/Mcell"] =
    benchmark::Counter(scene.megaCells(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ContourLines(benchmark::State& state)
{
  Scene scene(int(state.range(0)));
  PiContouringLines engine;
  engine.setDataMapping(&scene.mapping);
  engine.setIsovaluesList(&scene.list);
  Tisoline_list lines{};
  for (auto _ : state) {
    engine.setMesh(&scene.grid, nullptr);
    engine.getLines(scene.values.data(), nullptr, &lines);
    benchmark::DoNotOptimize(lines.num_isolines);
  }
  state.counters["lines"] = lines.num_isolines;
  perMegaCell(state, scene);
}
BENCHMARK(BM_ContourLines)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_FilledBands(benchmark::State& state)
{
  Scene scene(int(state.range(0)));
  PiContouringFilled engine;
  engine.setDataMapping(&scene.mapping);
  engine.setIsovaluesList(&scene.list);
  int numFaces = 0;
  for (auto _ : state) {
    SoGroup* group = new SoGroup;
    // New nodes start with a reference count of zero; both are held until the face count has been
    // read from the material.
    group->ref();
    SoMaterial* material = new SoMaterial;
    material->ref();
    engine.setMesh(&scene.grid, nullptr);
    engine.fillSurf(scene.values.data(), nullptr, group, material, new SoMaterialBinding);
    numFaces = material->diffuseColor.getNum();
    state.PauseTiming(); // releasing the scene graph is not the engine's work
    material->unref();
    group->unref();
    state.ResumeTiming();
  }
  state.counters["faces"] = numFaces;
  perMegaCell(state, scene);
}
BENCHMARK(BM_FilledBands)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ContourLinesTriangleMesh(benchmark::State& state)
{
  const int n = int(state.range(0));
  Scene scene(n);
  std::vector<float> x, y;
  std::vector<int> triangles;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const SbVec3f p = scene.grid.getNodeCoord(i, j);
      x.push_back(p[0]);
      y.push_back(p[1]);
      // The last row and column start no cell. Both triangles share the diagonal from a to a + n +
      // 1: with n = 2000 the first cell gives 0, 2000, 2001 and 0, 2001, 1.
      if (i + 1 < n && j + 1 < n) {
        const int a = i * n + j;
        triangles.insert(triangles.end(), {a, a + n, a + n + 1, a, a + n + 1, a + 1});
      }
    }
  // With FALSE the mesh reads these vectors in place, so they must outlive it and not be resized.
  PbTriangleMesh2D mesh(n * n, x.data(), y.data(), int(triangles.size() / 3), triangles.data(), FALSE);
  PiContouringLines engine;
  engine.setIsovaluesList(&scene.list);
  Tisoline_list lines{};
  for (auto _ : state) {
    engine.setMesh(&mesh, nullptr);
    engine.getLines(scene.values.data(), nullptr, &lines);
    benchmark::DoNotOptimize(lines.num_isolines);
  }
  state.counters["lines"] = lines.num_isolines;
  state.counters["s/Mcell"] = benchmark::Counter(
    2.0 * scene.megaCells(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ContourLinesTriangleMesh)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
