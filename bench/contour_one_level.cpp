// Single-level 2D contouring of the reference field (inputs.h, genContourField) on an n x n
// regular grid over [0, 1]^2 at the middle value contourValues(lo, hi, 1): contour lines and
// filled bands, at n = 500, 1000 and 2000 (16 times the cells from the first to the last, so
// the counter "ns/cell" shows whether the time grows linearly). Output counts are printed
// beside the times: lines and their points; filled faces, points and face-index entries.
#include "Checksum.h"
#include "LineCounters.h"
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

#include <cstdint>
#include <vector>

namespace {

struct Field {
  explicit Field(int n) : grid(n, n, 0.0f, 0.0f, 1.0f, 1.0f, TRUE)
  {
    PoTessaro::init();
    float lo = 0.0f, hi = 0.0f;
    const std::vector<float> field = bench_inputs::genContourField(n, lo, hi);
    // The reference runs x fastest; our grid nodes run y fastest.
    values.resize(field.size());
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        values[std::size_t(i) * n + j] = field[std::size_t(j) * n + i];
    const float level = float(bench_inputs::contourValues(lo, hi, 1)[0]);
    list.setIrregularIsoList(1, &level);
    mapping.setValues(lo, SbColor(0, 0, 1), hi, SbColor(1, 0, 0));
    cells = double(n - 1) * double(n - 1);
  }

  PbRegularCartesianGrid2D grid;
  PbIsovaluesList list;
  PbLinearDataMapping mapping;
  std::vector<float> values;
  double cells = 0.0;
};

void perCell(benchmark::State& state, const Field& field)
{
  state.counters["ns/cell"] =
    benchmark::Counter(field.cells * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LinesOneLevel(benchmark::State& state)
{
  Field field(int(state.range(0)));
  PiContouringLines engine;
  engine.setDataMapping(&field.mapping);
  engine.setIsovaluesList(&field.list);
  Tisoline_list lines{};
  // The engine keeps its tables from one rebuild to the next: time the rebuilds after the first.
  engine.setMesh(&field.grid, nullptr);
  engine.getLines(field.values.data(), nullptr, &lines);
  for (auto _ : state) {
    engine.setMesh(&field.grid, nullptr);
    engine.getLines(field.values.data(), nullptr, &lines);
    benchmark::DoNotOptimize(lines.num_isolines);
  }
  addLineCounters(state, lines);
  perCell(state, field);
}
BENCHMARK(BM_LinesOneLevel)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// The engine's whole output: material, binding, coordinates and face set, ready for the scene
// graph; they are new nodes at every rebuild. Releasing them afterwards is not timed.
void BM_BandsOneLevel(benchmark::State& state)
{
  Field field(int(state.range(0)));
  PiContouringFilled engine;
  engine.setDataMapping(&field.mapping);
  engine.setIsovaluesList(&field.list);
  struct Output {
    SoGroup* group;
    SoMaterial* material;
  };
  auto build = [&]() {
    Output out{new SoGroup, new SoMaterial};
    out.group->ref();
    out.material->ref();
    engine.setMesh(&field.grid, nullptr);
    engine.fillSurf(field.values.data(), nullptr, out.group, out.material, new SoMaterialBinding);
    return out;
  };
  auto release = [](const Output& out) {
    out.material->unref();
    out.group->unref();
  };

  // The first call, not timed, gives the counts and the checksum.
  const Output first = build();
  const SoMFColor& colors = first.material->diffuseColor;
  const SoMFVec3f& coords = static_cast<SoCoordinate3*>(first.group->getChild(1))->point;
  const SoMFInt32& coordIndex = static_cast<SoIndexedFaceSet*>(first.group->getChild(2))->coordIndex;
  Checksum sum;
  sum.add(colors.getValues(0), sizeof(SbColor) * std::size_t(colors.getNum()));
  sum.add(coords.getValues(0), sizeof(SbVec3f) * std::size_t(coords.getNum()));
  sum.add(coordIndex.getValues(0), sizeof(int32_t) * std::size_t(coordIndex.getNum()));
  state.counters["faces"] = colors.getNum();
  state.counters["points"] = coords.getNum();
  state.counters["indices"] = coordIndex.getNum();
  state.counters["checksum"] = sum.value();
  release(first);

  for (auto _ : state) {
    const Output out = build();
    state.PauseTiming();
    release(out);
    state.ResumeTiming();
  }
  perCell(state, field);
}
BENCHMARK(BM_BandsOneLevel)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// The floor under the bands: new nodes of the bands' output sizes (colours, coordinates, face
// indices of the same counts), each value written once, no contouring. What this costs beyond
// linear growth the bands cannot avoid while a rebuild makes new nodes.
void BM_BandsOutputFloor(benchmark::State& state)
{
  const int n = int(state.range(0));
  const double cells = double(n - 1) * double(n - 1);
  // The counts of BM_BandsOneLevel at this size (its `faces`, `points` and `indices`).
  const int faces = n == 500 ? 252102 : n == 1000 ? 1004214 : 4008452;
  const int points = n == 500 ? 253106 : n == 1000 ? 1006218 : 4012456;
  const int indices = n == 500 ? 1263611 : n == 1000 ? 5027283 : 20054711;
  for (auto _ : state) {
    SoMaterial* material = new SoMaterial;
    material->ref();
    SoCoordinate3* coords = new SoCoordinate3;
    coords->ref();
    SoIndexedFaceSet* faceSet = new SoIndexedFaceSet;
    faceSet->ref();
    material->diffuseColor.setNum(faces);
    SbColor* c = material->diffuseColor.startEditing();
    for (int k = 0; k < faces; ++k)
      c[k].setValue(0.0f, 0.0f, float(k & 1));
    material->diffuseColor.finishEditing();
    coords->point.setNum(points);
    SbVec3f* p = coords->point.startEditing();
    for (int k = 0; k < points; ++k)
      p[k].setValue(float(k), 0.0f, 0.0f);
    coords->point.finishEditing();
    faceSet->coordIndex.setNum(indices);
    int32_t* index = faceSet->coordIndex.startEditing();
    for (int k = 0; k < indices; ++k)
      index[k] = k % 5 == 4 ? -1 : k;
    faceSet->coordIndex.finishEditing();
    benchmark::DoNotOptimize(index);
    state.PauseTiming();
    faceSet->unref();
    coords->unref();
    material->unref();
    state.ResumeTiming();
  }
  state.counters["ns/cell"] =
    benchmark::Counter(cells * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BandsOutputFloor)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
