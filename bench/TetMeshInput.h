// The reference tetrahedron meshes of inputs.h as PbTetrahedronMesh3D, built once per size and
// kept for the whole run (pointer mode: the mesh reads the arrays kept here).
#pragma once

#include "inputs.h"

#include <Tessaro/mesh/PbTetrahedronMesh3D.h>

#include <map>
#include <utility>
#include <memory>
#include <vector>

struct TetMeshInput {
  std::vector<float> x, y, z;
  std::vector<int> tets;
  std::vector<float> scalar; ///< the field's value at every node
  std::unique_ptr<PbTetrahedronMesh3D> mesh;

  int numNodes() const { return int(x.size()); }
  int numCells() const { return int(tets.size() / 4); }
};

// genTetMesh(field, n): n = 55 gives 998,250 tetrahedra, n = 100 gives 6,000,000.
inline TetMeshInput& tetMeshInput(const bench_inputs::Field& field, int n)
{
  static std::map<std::pair<const bench_inputs::Field*, int>, std::unique_ptr<TetMeshInput>> inputs;
  std::unique_ptr<TetMeshInput>& input = inputs[{&field, n}];
  if (!input) {
    input.reset(new TetMeshInput);
    bench_inputs::TetMesh t = bench_inputs::genTetMesh(field, n);
    const size_t numNodes = t.scalar.size();
    input->x.resize(numNodes);
    input->y.resize(numNodes);
    input->z.resize(numNodes);
    for (size_t i = 0; i < numNodes; ++i) {
      input->x[i] = t.xyz[3 * i];
      input->y[i] = t.xyz[3 * i + 1];
      input->z[i] = t.xyz[3 * i + 2];
    }
    input->tets.assign(t.tets.begin(), t.tets.end());
    input->scalar.assign(t.scalar.begin(), t.scalar.end());
    input->mesh.reset(new PbTetrahedronMesh3D(input->numNodes(), input->x.data(), input->y.data(), input->z.data(),
                                              input->numCells(), input->tets.data(), FALSE));
  }
  return *input;
}

inline TetMeshInput& tangleTetMesh(int n)
{
  return tetMeshInput(bench_inputs::kTangle, n);
}
