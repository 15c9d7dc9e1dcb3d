#ifndef TESSARO_VOLUME_TEST_BLOCKS_H
#define TESSARO_VOLUME_TEST_BLOCKS_H
// Volume meshes for the octree tests and the point-location benchmark: nodes and cells given as
// lists, turned into the flat arrays the mesh classes take, and a jittered block of tetrahedra.

#include <Inventor/SbBasic.h>
#include <Inventor/SbVec3f.h>

#include <cstdint>
#include <memory>
#include <vector>

// Node coordinates and cell node lists as the flat arrays the volume mesh classes take.
struct VolumeArrays {
  std::vector<float> x, y, z;
  std::vector<int> indices;
  VolumeArrays(const std::vector<SbVec3f>& nodes, const std::vector<std::vector<int>>& cells)
    : numCells(int(cells.size()))
  {
    for (const SbVec3f& p : nodes) {
      x.push_back(p[0]);
      y.push_back(p[1]);
      z.push_back(p[2]);
    }
    for (const std::vector<int>& cell : cells)
      indices.insert(indices.end(), cell.begin(), cell.end());
  }
  int numNodes() const { return int(x.size()); }
  const int numCells;
};

// A PbTetrahedronMesh3D or PbHexahedronMesh3D that copies the nodes and cells.
template <class Mesh>
std::unique_ptr<Mesh> makeVolumeMesh(const std::vector<SbVec3f>& nodes, const std::vector<std::vector<int>>& cells)
{
  const VolumeArrays a(nodes, cells);
  return std::make_unique<Mesh>(a.numNodes(), a.x.data(), a.y.data(), a.z.data(), a.numCells, a.indices.data(), TRUE);
}

// Deterministic numbers in [0, 1) for jitter and sample points.
class TestRandom {
public:
  explicit TestRandom(uint32_t seed) : m_state(seed) {}
  float next()
  {
    m_state = m_state * 1664525u + 1013904223u;
    return float(m_state >> 8) / float(1u << 24);
  }

private:
  uint32_t m_state;
};

// A block of n x n x n cubes of side `side` from `origin`, each split into six tetrahedra around
// its diagonal from corner (0,0,0) to corner (1,1,1) (neighbouring cubes agree on their shared
// faces), with the inner nodes moved by up to `jitter` of a side.
inline void makeTetrahedronBlock(int n, float side, const SbVec3f& origin, float jitter, std::vector<SbVec3f>& nodes,
                                 std::vector<std::vector<int>>& cells)
{
  nodes.clear();
  cells.clear();
  TestRandom random(12345);
  const int m = n + 1;
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j)
      for (int k = 0; k < m; ++k) {
        SbVec3f p = origin + SbVec3f(float(i), float(j), float(k)) * side;
        const bool inner = i > 0 && j > 0 && k > 0 && i < n && j < n && k < n;
        for (int axis = 0; axis < 3; ++axis) {
          const float shift = (random.next() - 0.5f) * 2.0f * jitter * side;
          if (inner)
            p[axis] += shift;
        }
        nodes.push_back(p);
      }
  auto node = [m](int i, int j, int k) { return (i * m + j) * m + k; };
  const int axes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k)
        for (const auto& order : axes) {
          int c[3] = {0, 0, 0};
          std::vector<int> tetrahedron{node(i, j, k)};
          for (int step = 0; step < 3; ++step) {
            c[order[step]] = 1;
            tetrahedron.push_back(node(i + c[0], j + c[1], k + c[2]));
          }
          cells.push_back(tetrahedron);
        }
}

#endif
