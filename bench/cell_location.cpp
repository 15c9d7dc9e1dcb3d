// Point location on a tetrahedral mesh of about 10^5 cells (26^3 jittered cubes, six
// tetrahedra each): through the cell octree, the octree's build, and a scan of every cell for
// comparison.
#include <benchmark/benchmark.h>

#include "../tests/meshalgo/VolumeTestMesh.h"

#include <Tessaro/meshalgo/PiCellOctree.h>

#include <memory>
#include <vector>

namespace {

const int c_cubesPerSide = 26;

const VolumeTestMesh& mesh()
{
  static std::unique_ptr<VolumeTestMesh> instance;
  if (!instance) {
    std::vector<SbVec3f> nodes;
    std::vector<std::vector<int>> cells;
    makeTetrahedronBlock(c_cubesPerSide, 1.0f, SbVec3f(0, 0, 0), 0.2f, nodes, cells);
    instance.reset(new VolumeTestMesh(nodes, cells));
  }
  return *instance;
}

std::vector<SbVec3f> samplePoints(int count)
{
  std::vector<SbVec3f> points;
  TestRandom random(99);
  const float side = float(c_cubesPerSide);
  for (int i = 0; i < count; ++i)
    points.push_back(SbVec3f(side * random.next(), side * random.next(), side * random.next()));
  return points;
}

void BM_FindContainingCell(benchmark::State& state)
{
  const VolumeTestMesh& m = mesh();
  const std::vector<SbVec3f> points = samplePoints(4096);
  SbVec3f pcoord;
  m.findContainingCell(points[0], 0, pcoord);  // builds the octree
  size_t i = 0;
  int found = 0;
  for (auto _ : state) {
    found += m.findContainingCell(points[i++ % points.size()], 0, pcoord) != nullptr;
    benchmark::DoNotOptimize(pcoord);
  }
  state.counters["cells"] = m.getNumCells();
  state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindContainingCell);

void BM_BuildOctree(benchmark::State& state)
{
  const VolumeTestMesh& m = mesh();
  for (auto _ : state) {
    PiCellOctree octree(&m);
    benchmark::DoNotOptimize(&octree);
  }
  state.counters["cells"] = m.getNumCells();
}
BENCHMARK(BM_BuildOctree)->Unit(benchmark::kMillisecond);

void BM_ScanEveryCell(benchmark::State& state)
{
  const VolumeTestMesh& m = mesh();
  const std::vector<SbVec3f> points = samplePoints(64);
  size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(m.findByScan(points[i++ % points.size()], 0));
}
BENCHMARK(BM_ScanEveryCell)->Unit(benchmark::kMillisecond);

} // namespace
