// Skins of the reference tetrahedron meshes: the mesh's own collector (updateSkin, then every
// face read back) and the filtered-skin collector PiMeshSkin fed every facet of every cell.
// Counters: the skin's faces (36,300 for n = 55) and the cells. TESSARO_THREADS sets the threads
// (1: the one-thread path); the counters are the same for every count.
#include <benchmark/benchmark.h>

#include "TetMeshInput.h"

#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/meshalgo/PiMeshSkin.h>

#include <vector>

namespace {

void BM_TetrahedronMeshUpdateSkin(benchmark::State& state)
{
  TetMeshInput& input = tangleTetMesh(int(state.range(0)));
  PbTetrahedronMesh3D& mesh = *input.mesh;
  int faces = 0;
  long checksum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A new geometry (the same arrays) makes the next updateSkin collect again.
    mesh.setGeometry(input.numNodes(), input.x.data(), input.y.data(), input.z.data(), input.numCells(),
                     input.tets.data());
    state.ResumeTiming();
    mesh.updateSkin();
    PbMeshSkinData& skin = mesh.getSkinData();
    faces = 0;
    checksum = 0;
    int cell, a, b, c;
    while (skin.getFace3p(cell, a, b, c)) {
      ++faces;
      checksum = checksum * 31 + cell + a - b + c;
    }
    benchmark::DoNotOptimize(checksum);
  }
  state.counters["cells"] = input.numCells();
  state.counters["faces"] = faces;
  state.counters["order"] = double(checksum & 0xffffff);
}
BENCHMARK(BM_TetrahedronMeshUpdateSkin)->Arg(55)->Arg(100)->Unit(benchmark::kMillisecond);

// The facets of each cell in the tetrahedron's facet order, as the skin representation feeds them.
void BM_PiMeshSkin(benchmark::State& state)
{
  static const int facets[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {1, 3, 2}};
  TetMeshInput& input = tangleTetMesh(int(state.range(0)));
  const int numCells = input.numCells();
  const int* tets = input.tets.data();
  PiMeshSkin skin(numCells);
  PbArrayOfInt nodes;
  std::vector<int> faceNodes;
  for (auto _ : state) {
    skin.clear(numCells);
    for (int i = 0; i < numCells; ++i) {
      const int* n = tets + 4 * size_t(i);
      for (const auto& f : facets) {
        nodes.empty();
        nodes.add(n[f[0]]);
        nodes.add(n[f[1]]);
        nodes.add(n[f[2]]);
        skin.addFace(i, nodes);
      }
    }
    faceNodes.clear();
    skin.getFaceNodes(faceNodes);
    benchmark::DoNotOptimize(faceNodes.data());
  }
  long checksum = 0;
  for (int v : faceNodes)
    checksum = checksum * 31 + v;
  state.counters["cells"] = numCells;
  state.counters["faces"] = double(faceNodes.size() / 4);
  state.counters["order"] = double(checksum & 0xffffff);
}
BENCHMARK(BM_PiMeshSkin)->Arg(55)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
