// Point location on a 200 x 200 x 200 node grid: uniform (arithmetic) and rectilinear (bisection
// along each axis), over points spread through the grid and a few outside it.

#include <benchmark/benchmark.h>

#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/mesh/PbParalCartesianGrid3D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>

#include <random>
#include <vector>

namespace {

// Measures how fast two grids with the same extent and node count find the cell around a point.
// Both benchmarks pass their grid to one template, which cycles through a fixed list of points and
// reports the average number located per search.
const int c_nodes = 200;

std::vector<SbVec3f> samplePoints(int count)
{
  std::mt19937 random(12345);
  // The grids span 0 to 1 on each axis, so a coordinate falls inside with probability 1 / 1.1 and
  // a whole point with about 0.75; the located counter should come out near that.
  std::uniform_real_distribution<float> coordinate(-0.05f, 1.05f);
  std::vector<SbVec3f> points(count);
  for (SbVec3f& p : points)
    p.setValue(coordinate(random), coordinate(random), coordinate(random));
  return points;
}

template <typename Grid>
void locate(benchmark::State& state, const Grid& grid)
{
  const std::vector<SbVec3f> points = samplePoints(4096);
  size_t next = 0;
  int found = 0;
  SbVec3f pcoord;
  for (auto _ : state) {
    const PbCell* cell = grid.findContainingCell(points[next], 0.0f, pcoord);
    found += cell != nullptr;
    benchmark::DoNotOptimize(cell);
    next = (next + 1) % points.size();
  }
  state.counters["located"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}

void BM_UniformGridLocation(benchmark::State& state)
{
  const PbRegularCartesianGrid3D grid(c_nodes, c_nodes, c_nodes, 0, 0, 0, 1, 1, 1, TRUE);
  locate(state, grid);
}
BENCHMARK(BM_UniformGridLocation);

void BM_RectilinearGridLocation(benchmark::State& state)
{
  std::vector<float> axis(c_nodes);
  // Even steps of 1/199 from 0 to 1 match the uniform grid's spacing, and one array serves all
  // three axes.
  for (int i = 0; i < c_nodes; ++i)
    axis[i] = float(i) / (c_nodes - 1);
  const PbParalCartesianGrid3D grid(c_nodes, c_nodes, c_nodes, axis.data(), axis.data(), axis.data(), TRUE);
  locate(state, grid);
}
BENCHMARK(BM_RectilinearGridLocation);

} // namespace
