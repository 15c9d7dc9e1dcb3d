// Stream lines on the peer inputs: 64^3-node grids with the rotation (-y, x, 0) on [-1, 1]^3 and
// the ABC flow (sqrt 3, sqrt 2, 1) on [0, 2 pi]^3 (inputs.h), 1000 seeds, both directions, step
// factor 0.3, length limit twice the domain edge. Timed: the integrator alone and the
// PoStreamLine rebuild. Counters: the points traced (beside the time), points per second, and
// for the rotation the radius drift after 1000 steps. The rebuild traces its lines on
// TESSARO_THREADS threads (1: one thread); the integrator alone always runs on the calling thread.
#include "inputs.h"

#include <Tessaro/base/PoTessaro.h>
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>
#include <Tessaro/meshalgo/PiStreamPath.h>
#include <Tessaro/streamnodes/PoStreamLine.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

const int kNodes = 64;
const int kSeeds = 1000;

struct Flow {
  std::unique_ptr<PbRegularCartesianGrid3D> grid;
  std::vector<SbVec3f> seeds;
  double lo = 0.0, hi = 0.0;

  explicit Flow(bool abc)
  {
    const std::vector<float> field = bench_inputs::genVectorField(abc, kNodes, lo, hi);
    const float a = float(lo), b = float(hi);
    grid.reset(new PbRegularCartesianGrid3D(kNodes, kNodes, kNodes, a, a, a, b, b, b, TRUE));
    // The generator runs x fastest; each node takes the vector of its own (i, j, k).
    const double h = (hi - lo) / (kNodes - 1);
    std::vector<SbVec3f> vectors(size_t(grid->getNumNodes()));
    for (int n = 0; n < grid->getNumNodes(); ++n) {
      const SbVec3f p = grid->getNodeCoord(n);
      const long i = std::lround((p[0] - lo) / h), j = std::lround((p[1] - lo) / h), k = std::lround((p[2] - lo) / h);
      const float* v = field.data() + 3 * ((size_t(k) * kNodes + size_t(j)) * kNodes + size_t(i));
      vectors[size_t(n)].setValue(v[0], v[1], v[2]);
    }
    grid->addVecsSet(0, vectors.data(), "v");
    const std::vector<double> s = bench_inputs::genSeeds(kSeeds, lo, hi);
    for (int q = 0; q < kSeeds; ++q)
      seeds.emplace_back(float(s[3 * size_t(q)]), float(s[3 * size_t(q) + 1]), float(s[3 * size_t(q) + 2]));
  }
};

Flow& flow(bool abc)
{
  static Flow rotation(false);
  static Flow abcFlow(true);
  return abc ? abcFlow : rotation;
}

PoStreamLine* makeKit(Flow& f, int direction)
{
  PoStreamLine* kit = new PoStreamLine;
  kit->ref();
  kit->setMesh(f.grid.get());
  kit->vecsIndex = 0;
  kit->integrationStepLengthFactor = 0.3f;
  kit->maxLength = float(2.0 * (f.hi - f.lo));
  kit->integrationDirection = direction;
  kit->startPoints.setValues(0, int(f.seeds.size()), f.seeds.data());
  return kit;
}

void integrate(benchmark::State& state, bool abc)
{
  PoTessaro::init();
  Flow& f = flow(abc);
  PoStreamLine* kits[2] = {makeKit(f, PoBaseStreamLine::FORWARD), makeKit(f, PoBaseStreamLine::BACKWARD)};
  PiStreamPath path;
  long points = 0;
  for (auto _ : state) {
    points = 0;
    for (PoStreamLine* kit : kits)
      for (const SbVec3f& seed : f.seeds) {
        float length = 0.0f, time = 0.0f;
        kit->integrateStreamLine(seed, path, length, time);
        points += path.getNumPoints();
      }
  }
  state.counters["points"] = double(points);
  state.counters["points/s"] =
    benchmark::Counter(double(points) * double(state.iterations()), benchmark::Counter::kIsRate);
  if (!abc) {
    // Radius drift of the rotation after 1000 steps from radius 0.5.
    PoStreamLine* kit = makeKit(f, PoBaseStreamLine::FORWARD);
    kit->maxLength = 0.0f;
    kit->integrationMaxStepNumber = 1001;
    float length = 0.0f, time = 0.0f;
    kit->integrateStreamLine(SbVec3f(0.5f, 0.0f, 0.0f), path, length, time);
    const int last = path.getNumPoints() - 1;
    const float* p = path.getPoints()[last];
    state.counters["steps"] = double(last);
    state.counters["drift"] = std::hypot(p[0], p[1]) - 0.5;
    kit->unref();
  }
  for (PoStreamLine* kit : kits)
    kit->unref();
}

void rebuild(benchmark::State& state, bool abc)
{
  PoTessaro::init();
  Flow& f = flow(abc);
  PoStreamLine* kits[2] = {makeKit(f, PoBaseStreamLine::FORWARD), makeKit(f, PoBaseStreamLine::BACKWARD)};
  for (PoStreamLine* kit : kits)
    kit->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  for (auto _ : state)
    for (PoStreamLine* kit : kits)
      kit->touchKit();
  long points = 0;
  for (PoStreamLine* kit : kits) {
    SoGroup* group = static_cast<SoGroup*>(kit->getPart("groupStreamLine", FALSE));
    for (int c = 0; group && c < group->getNumChildren(); ++c)
      if (group->getChild(c)->isOfType(SoCoordinate3::getClassTypeId()))
        points += static_cast<SoCoordinate3*>(group->getChild(c))->point.getNum();
    kit->unref();
  }
  state.counters["points"] = double(points);
  state.counters["points/s"] =
    benchmark::Counter(double(points) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_IntegrateRotation(benchmark::State& state)
{
  integrate(state, false);
}
void BM_IntegrateABC(benchmark::State& state)
{
  integrate(state, true);
}
void BM_StreamLineRebuildRotation(benchmark::State& state)
{
  rebuild(state, false);
}
void BM_StreamLineRebuildABC(benchmark::State& state)
{
  rebuild(state, true);
}

} // namespace

BENCHMARK(BM_IntegrateRotation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegrateABC)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamLineRebuildRotation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamLineRebuildABC)->Unit(benchmark::kMillisecond);
