// Delaunay triangulation of uniformly random points.
#include <Tessaro/meshalgo/PiVoronoi2D.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

// Triangulates one set of points, drawn from a fixed seed, again and again and reports points per
// second; generating the points and handing them over happens once, before the timed loop.
static void BM_DelaunayRandomPoints(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> u(0.f, 1000.f);
  std::vector<float> x(n), y(n);
  for (int i = 0; i < n; ++i) {
    x[i] = u(rng);
    y[i] = u(rng);
  }
  PiVoronoi2D voronoi;
  voronoi.setPointsFields(n, x.data(), y.data());
  for (auto _ : state) {
    int numTriangles = 0;
    int* indices = nullptr;
    voronoi.getGeometry(numTriangles, indices);
    benchmark::DoNotOptimize(indices);
    // The caller owns the index array, so each pass frees its own, within the timing.
    std::free(indices);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DelaunayRandomPoints)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
