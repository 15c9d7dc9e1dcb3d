// Point location in the reference mesh genTetMesh(kTangle, 55) (998,250 tetrahedra): 10^6
// queries genQueries(1000000, -2.5, 2.5) with tolerance 0 through the mesh's octree, and the
// octree's build. Counters: queries found (every query lies in the mesh) and a checksum of the
// cells found, which must not change with the implementation.
#include <benchmark/benchmark.h>

#include "TetMeshInput.h"

#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/meshalgo/PiCellOctree.h>

#include <vector>

namespace {

const std::vector<SbVec3f>& queries()
{
  static const std::vector<SbVec3f> points = [] {
    const std::vector<double> q = bench_inputs::genQueries(1000000, -2.5, 2.5);
    std::vector<SbVec3f> p(q.size() / 3);
    for (size_t i = 0; i < p.size(); ++i)
      p[i].setValue(float(q[3 * i]), float(q[3 * i + 1]), float(q[3 * i + 2]));
    return p;
  }();
  return points;
}

void BM_FindContainingCell(benchmark::State& state)
{
  const PbTetrahedronMesh3D& mesh = *tangleTetMesh(55).mesh;
  const std::vector<SbVec3f>& points = queries();
  SbVec3f pcoord;
  mesh.findContainingCell(points[0], 0, pcoord); // builds the octree
  long found = 0, checksum = 0;
  for (auto _ : state) {
    found = 0;
    checksum = 0;
    for (const SbVec3f& p : points) {
      const PbCell* cell = mesh.findContainingCell(p, 0, pcoord);
      if (cell) {
        ++found;
        checksum += cell->getIndex();
      }
    }
  }
  state.counters["queries"] = double(points.size());
  state.counters["found"] = double(found);
  state.counters["cellsum"] = double(checksum);
}
BENCHMARK(BM_FindContainingCell)->Unit(benchmark::kMillisecond);

void BM_OctreeBuild(benchmark::State& state)
{
  const PbTetrahedronMesh3D& mesh = *tangleTetMesh(55).mesh;
  for (auto _ : state) {
    PiCellOctree octree(&mesh);
    benchmark::DoNotOptimize(&octree);
  }
  state.counters["cells"] = mesh.getNumCells();
}
BENCHMARK(BM_OctreeBuild)->Unit(benchmark::kMillisecond);

} // namespace
