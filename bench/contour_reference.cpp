// 2D contouring of the reference field (inputs.h, genContourField) on a 2000 x 2000 regular grid
// over [0, 1]^2: contour lines and filled bands at 50 levels contourValues(lo, hi, 50) and at the
// one level contourValues(lo, hi, 1), each timed on one, two and four threads and on every core
// (second argument 1, 2, 4 or 0), five timed rebuilds per row after an untimed one (as the peers'
// programs warm up, and as a node rebuilds with the engine it keeps), so that the program's peak
// memory (/usr/bin/time -v) is that of contouring the field. Output counts and a checksum of the whole
// output are printed beside the times.
#include "Checksum.h"
#include "LineCounters.h"
#include "ThreadsArg.h"
#include "inputs.h"

#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/base/PoTessaro.h>
#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>
#include <Tessaro/meshalgo/PiContouringFilled.h>
#include <Tessaro/meshalgo/PiContouringLines.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int c_size = 2000;

struct Field {
  Field() : grid(c_size, c_size, 0.0f, 0.0f, 1.0f, 1.0f, TRUE)
  {
    PoTessaro::init();
    const int n = c_size;
    const std::vector<float> field = bench_inputs::genContourField(n, lo, hi);
    // The reference runs x fastest; our grid nodes run y fastest.
    values.resize(field.size());
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        values[std::size_t(i) * n + j] = field[std::size_t(j) * n + i];
    mapping.setValues(lo, SbColor(0, 0, 1), hi, SbColor(1, 0, 0));
  }
  void setLevels(int count)
  {
    std::vector<float> levels;
    for (double v : bench_inputs::contourValues(lo, hi, count))
      levels.push_back(float(v));
    list.setIrregularIsoList(int(levels.size()), levels.data());
  }

  float lo = 0.0f, hi = 0.0f;
  PbRegularCartesianGrid2D grid;
  PbIsovaluesList list;
  PbLinearDataMapping mapping;
  std::vector<float> values;
};

Field& field()
{
  static Field f;
  return f;
}

void BM_Lines(benchmark::State& state)
{
  ThreadsArg threads(state);
  Field& f = field();
  f.setLevels(int(state.range(0)));
  PiContouringLines engine;
  engine.setDataMapping(&f.mapping);
  engine.setIsovaluesList(&f.list);
  Tisoline_list lines{};
  auto rebuild = [&]() {
    engine.setMesh(&f.grid, nullptr);
    engine.getLines(f.values.data(), nullptr, &lines);
  };
  rebuild();
  for (auto _ : state) {
    rebuild();
    benchmark::DoNotOptimize(lines.num_isolines);
  }
  addLineCounters(state, lines);
}

// The whole output (material, binding, coordinates, face set) in new nodes at every rebuild;
// releasing the last rebuild's nodes is not timed.
void BM_Bands(benchmark::State& state)
{
  ThreadsArg threads(state);
  Field& f = field();
  f.setLevels(int(state.range(0)));
  PiContouringFilled engine;
  engine.setDataMapping(&f.mapping);
  engine.setIsovaluesList(&f.list);
  SoGroup* group = nullptr;
  SoMaterial* material = nullptr;
  auto release = [&]() {
    if (group) {
      material->unref();
      group->unref();
    }
    group = nullptr;
  };
  auto newOutput = [&]() {
    release();
    group = new SoGroup;
    group->ref();
    material = new SoMaterial;
    material->ref();
  };
  auto rebuild = [&]() {
    engine.setMesh(&f.grid, nullptr);
    engine.fillSurf(f.values.data(), nullptr, group, material, new SoMaterialBinding);
  };
  newOutput();
  rebuild();
  for (auto _ : state) {
    state.PauseTiming();
    newOutput();
    state.ResumeTiming();
    rebuild();
  }
  const SoMFColor& colors = material->diffuseColor;
  const SoMFVec3f& coords = static_cast<SoCoordinate3*>(group->getChild(1))->point;
  const SoMFInt32& coordIndex = static_cast<SoIndexedFaceSet*>(group->getChild(2))->coordIndex;
  Checksum sum;
  sum.add(colors.getValues(0), sizeof(SbColor) * std::size_t(colors.getNum()));
  sum.add(coords.getValues(0), sizeof(SbVec3f) * std::size_t(coords.getNum()));
  sum.add(coordIndex.getValues(0), sizeof(int32_t) * std::size_t(coordIndex.getNum()));
  state.counters["faces"] = colors.getNum();
  state.counters["points"] = coords.getNum();
  state.counters["indices"] = coordIndex.getNum();
  state.counters["checksum"] = sum.value();
  release();
}

} // namespace

BENCHMARK(BM_Lines)->ArgsProduct({{50, 1}, {1, 2, 4, 0}})->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bands)->ArgsProduct({{50, 1}, {1, 2, 4, 0}})->Iterations(5)->Unit(benchmark::kMillisecond);
