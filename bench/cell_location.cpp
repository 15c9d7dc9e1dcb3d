// Point location on a PbTetrahedronMesh3D of about 10^5 cells (26^3 jittered cubes, six
// tetrahedra each): through the cell octree, the octree's build, a walk that hands each search
// the cell found before (as a streamline does), the first search after a new geometry, and the
// mesh's own linear search for comparison.
#include <benchmark/benchmark.h>

#include "../tests/meshalgo/VolumeTestBlocks.h"

#include <Tessaro/mesh/PbTetrahedronMesh3D.h>
#include <Tessaro/meshalgo/PiCellOctree.h>

#include <memory>
#include <vector>

namespace {

const int c_cubesPerSide = 26;

const VolumeArrays& block()
{
  static const VolumeArrays instance = [] {
    std::vector<SbVec3f> nodes;
    std::vector<std::vector<int>> cells;
    makeTetrahedronBlock(c_cubesPerSide, 1.0f, SbVec3f(0, 0, 0), 0.2f, nodes, cells);
    return VolumeArrays(nodes, cells);
  }();
  return instance;
}

// The block's mesh reads the block's arrays.
const PbTetrahedronMesh3D& tetrahedronMesh()
{
  static std::unique_ptr<PbTetrahedronMesh3D> instance;
  if (!instance) {
    const VolumeArrays& b = block();
    instance.reset(
      new PbTetrahedronMesh3D(b.numNodes(), b.x.data(), b.y.data(), b.z.data(), b.numCells, b.indices.data(), FALSE));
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

void BM_TetrahedronMeshFindContainingCell(benchmark::State& state)
{
  const PbTetrahedronMesh3D& m = tetrahedronMesh();
  const std::vector<SbVec3f> points = samplePoints(4096);
  SbVec3f pcoord;
  m.findContainingCell(points[0], 0, pcoord); // builds the octree
  size_t i = 0;
  int found = 0;
  for (auto _ : state) {
    found += m.findContainingCell(points[i++ % points.size()], 0, pcoord) != nullptr;
    benchmark::DoNotOptimize(pcoord);
  }
  state.counters["cells"] = m.getNumCells();
  state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TetrahedronMeshFindContainingCell);

void BM_BuildOctree(benchmark::State& state)
{
  const PbTetrahedronMesh3D& m = tetrahedronMesh();
  for (auto _ : state) {
    PiCellOctree octree(&m);
    benchmark::DoNotOptimize(&octree);
  }
  state.counters["cells"] = m.getNumCells();
}
BENCHMARK(BM_BuildOctree)->Unit(benchmark::kMillisecond);

// Small steps along a line through the block, each search starting from the cell found before.
void BM_TetrahedronMeshWalkWithHint(benchmark::State& state)
{
  const PbTetrahedronMesh3D& m = tetrahedronMesh();
  const float side = float(c_cubesPerSide);
  const int steps = 4096;
  const SbVec3f from(0.5f, 0.7f, 0.9f), to(side - 0.6f, side - 0.8f, side - 1.1f);
  SbVec3f pcoord;
  m.findContainingCell(from, 0, pcoord); // builds the octree
  int found = 0;
  for (auto _ : state) {
    const PbCell* cell = nullptr;
    for (int s = 0; s < steps; ++s) {
      const SbVec3f p = from + (to - from) * (float(s) / float(steps - 1));
      // A hint that holds the point is skipped by the search: keep it while it still does.
      if (!cell || !cell->locatePoint(p, 0, pcoord))
        cell = m.findContainingCell(p, 0, pcoord, cell);
      found += cell != nullptr;
    }
  }
  state.SetItemsProcessed(state.iterations() * steps);
  state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TetrahedronMeshWalkWithHint)->Unit(benchmark::kMillisecond);

// A new geometry, then the first location, which rebuilds the octree.
void BM_TetrahedronMeshFirstLocationAfterNewGeometry(benchmark::State& state)
{
  const VolumeArrays& b = block();
  PbTetrahedronMesh3D m(FALSE);
  SbVec3f pcoord;
  for (auto _ : state) {
    m.setGeometry(b.numNodes(), b.x.data(), b.y.data(), b.z.data(), b.numCells, b.indices.data());
    benchmark::DoNotOptimize(m.findContainingCell(SbVec3f(1.5f, 2.5f, 3.5f), 0, pcoord));
  }
  state.counters["cells"] = m.getNumCells();
}
BENCHMARK(BM_TetrahedronMeshFirstLocationAfterNewGeometry)->Unit(benchmark::kMillisecond);

void BM_TetrahedronMeshNaive(benchmark::State& state)
{
  const PbTetrahedronMesh3D& m = tetrahedronMesh();
  const std::vector<SbVec3f> points = samplePoints(64);
  SbVec3f pcoord;
  size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(m.findContainingCellNaive(points[i++ % points.size()], 0, pcoord));
}
BENCHMARK(BM_TetrahedronMeshNaive)->Unit(benchmark::kMillisecond);

} // namespace
