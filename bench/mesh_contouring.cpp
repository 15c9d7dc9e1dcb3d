// Rebuild of the contour-line representation on the peer input: a 2000 x 2000 grid over
// [0, 1]^2 of f = sin(4 pi x) cos(4 pi y) + x + y with 50 isovalues strictly inside its range
// (inputs.h), with the value annotations off and on. The counters give the points of the lines
// drawn and the texts placed beside the times.
#include "inputs.h"

#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/base/PoTessaro.h>
#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>
#include <Tessaro/meshnodes/PoMeshContouring.h>

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const int kNodes = 2000;

struct Input {
  std::unique_ptr<PbRegularCartesianGrid2D> grid;
  PbIsovaluesList isovalues;

  Input()
  {
    float lo = 0.0f, hi = 0.0f;
    const std::vector<float> field = bench_inputs::genContourField(kNodes, lo, hi);
    // The generator runs x fastest; the grid's node (i, j) is at i * ny + j with x along i.
    std::vector<float> values(field.size());
    for (int j = 0; j < kNodes; ++j)
      for (int i = 0; i < kNodes; ++i)
        values[size_t(i) * kNodes + size_t(j)] = field[size_t(j) * kNodes + size_t(i)];
    grid.reset(new PbRegularCartesianGrid2D(kNodes, kNodes, 0.0f, 0.0f, 1.0f, 1.0f, TRUE));
    grid->addValuesSet(0, values.data(), "f");
    const std::vector<double> levels = bench_inputs::contourValues(lo, hi, 50);
    const std::vector<float> list(levels.begin(), levels.end());
    isovalues.setIrregularIsoList(int(list.size()), list.data());
  }
};

int countPoints(SoNode* group)
{
  if (!group)
    return 0;
  SoSearchAction search;
  search.setType(SoCoordinate3::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  search.apply(group);
  int points = 0;
  for (int p = 0; p < search.getPaths().getLength(); ++p)
    points += static_cast<SoCoordinate3*>(search.getPaths()[p]->getTail())->point.getNum();
  return points;
}

int countChildren(SoNode* group)
{
  return group ? static_cast<SoGroup*>(group)->getNumChildren() : 0;
}

void rebuildContouring(benchmark::State& state, int annotations)
{
  PoTessaro::init();
  static Input input;
  PoMeshContouring* kit = new PoMeshContouring;
  kit->ref();
  kit->setMesh(input.grid.get());
  kit->setIsovaluesList(&input.isovalues);
  kit->valuesIndex = 0;
  kit->annotIsVisible = annotations;
  kit->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  for (auto _ : state)
    kit->touchKit();
  state.counters["points"] =
    double(countPoints(kit->getPart("majorContourLine", FALSE)) + countPoints(kit->getPart("minorContourLine", FALSE)));
  state.counters["texts"] = double(countChildren(kit->getPart("annotText", FALSE)));
  kit->unref();
}

void BM_ContourLinesPlain(benchmark::State& state)
{
  rebuildContouring(state, FALSE);
}

void BM_ContourLinesAnnotated(benchmark::State& state)
{
  rebuildContouring(state, TRUE);
}

} // namespace

BENCHMARK(BM_ContourLinesPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourLinesAnnotated)->Unit(benchmark::kMillisecond);
