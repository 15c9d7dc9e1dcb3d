// Rebuild of the filled representation of a 1000 x 1000 regular grid: colours per node and
// filled contour bands.
#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/base/PoTessaro.h>
#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>
#include <Tessaro/meshnodes/PoMeshFilled.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Two benchmarks share one routine that prepares the grid, colour mapping and isovalues outside
// the timed loop, then times repeated touchKit calls on one kit. They differ only in the
// coloringType they pass.
const int kNodes = 1000;

// A smooth field with several hills, so that the bands wind through the grid.
std::unique_ptr<PbRegularCartesianGrid2D> makeGrid()
{
  std::unique_ptr<PbRegularCartesianGrid2D> grid(
    new PbRegularCartesianGrid2D(kNodes, kNodes, 0.0f, 0.0f, 10.0f, 10.0f, TRUE));
  std::vector<float> values(size_t(kNodes) * kNodes);
  for (int i = 0; i < kNodes; ++i)
    for (int j = 0; j < kNodes; ++j) {
      // Dividing by kNodes - 1 puts the last node on the grid's far edge: 10 * 999 / 999 = 10.
      const float x = 10.0f * float(i) / float(kNodes - 1);
      const float y = 10.0f * float(j) / float(kNodes - 1);
      // y runs fastest, so node (1, 0) is at index 1000.
      values[size_t(i) * kNodes + size_t(j)] = std::sin(x) * std::cos(y) + 0.1f * x;
    }
  grid->addValuesSet(0, values.data(), "field");
  return grid;
}

void rebuildFilled(benchmark::State& state, PoMesh::ColoringType coloring)
{
  PoTessaro::init();
  std::unique_ptr<PbRegularCartesianGrid2D> grid = makeGrid();
  PbLinearDataMapping mapping;
  // The field stays within [-1, 2], since the product lies in [-1, 1] and 0.1 * x in [0, 1].
  mapping.setValues(-1.0f, SbColor(0, 0, 1), 2.0f, SbColor(1, 0, 0));
  PbIsovaluesList isovalues(-1.0f, 2.0f, 20);

  PoMeshFilled* kit = new PoMeshFilled;
  kit->ref();
  kit->setMesh(grid.get());
  kit->setDataMapping(&mapping);
  kit->setIsovaluesList(&isovalues);
  kit->valuesIndex = 0;
  kit->coloringType = coloring;
  // Set after the inputs, because an immediate kit rebuilds at a change.
  kit->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  for (auto _ : state)
    kit->touchKit();
  // One rebuild counts 999 * 999 = 998,001 cells.
  state.SetItemsProcessed(state.iterations() * int64_t(kNodes - 1) * (kNodes - 1));
  state.counters["cells"] = double(kNodes - 1) * (kNodes - 1);
  // Released while the grid, mapping and isovalues it points to still exist.
  kit->unref();
}

void BM_FilledPerNodeColours(benchmark::State& state)
{
  rebuildFilled(state, PoMesh::COLOR_MAPPING);
}

void BM_FilledContourBands(benchmark::State& state)
{
  rebuildFilled(state, PoMesh::COLOR_CONTOURING);
}

} // namespace

BENCHMARK(BM_FilledPerNodeColours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilledContourBands)->Unit(benchmark::kMillisecond);
