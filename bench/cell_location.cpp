// Point location on a tetrahedral mesh of about 10^5 cells (26^3 jittered cubes, six
// tetrahedra each): through the cell octree, the octree's build, and a scan of every cell for
// comparison; then the same on a PbTetrahedronMesh3D, with a walk that hands each search the
// cell found before (as a streamline does) and the mesh's own linear search.
#include <benchmark/benchmark.h>

#include "../tests/meshalgo/VolumeTestMesh.h"

#include <Tessaro/mesh/PbTetrahedronMesh3D.h>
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

// ---------------------------------------------------------------------------------------------
// The same block as a PbTetrahedronMesh3D

struct TetrahedronBlock {
  std::vector<float> x, y, z;
  std::vector<int> tetrahedra;
  TetrahedronBlock()
  {
    std::vector<SbVec3f> nodes;
    std::vector<std::vector<int>> cells;
    makeTetrahedronBlock(c_cubesPerSide, 1.0f, SbVec3f(0, 0, 0), 0.2f, nodes, cells);
    for (const SbVec3f& p : nodes) {
      x.push_back(p[0]);
      y.push_back(p[1]);
      z.push_back(p[2]);
    }
    for (const auto& cell : cells)
      tetrahedra.insert(tetrahedra.end(), cell.begin(), cell.end());
  }
  int numNodes() const { return int(x.size()); }
  int numCells() const { return int(tetrahedra.size() / 4); }
};

const TetrahedronBlock& block()
{
  static const TetrahedronBlock instance;
  return instance;
}

PbTetrahedronMesh3D& tetrahedronMesh()
{
  static std::unique_ptr<PbTetrahedronMesh3D> instance;
  if (!instance) {
    const TetrahedronBlock& b = block();
    instance.reset(new PbTetrahedronMesh3D(b.numNodes(), b.x.data(), b.y.data(), b.z.data(), b.numCells(),
                                           b.tetrahedra.data(), FALSE));
  }
  return *instance;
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
  const TetrahedronBlock& b = block();
  PbTetrahedronMesh3D m(FALSE);
  SbVec3f pcoord;
  for (auto _ : state) {
    m.setGeometry(b.numNodes(), b.x.data(), b.y.data(), b.z.data(), b.numCells(), b.tetrahedra.data());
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
