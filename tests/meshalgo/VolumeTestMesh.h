#ifndef TESSARO_VOLUME_TEST_MESH_H
#define TESSARO_VOLUME_TEST_MESH_H
// A stand-in volume mesh for the octree tests and the point-location benchmark: free nodes and
// cells of 4 (tetrahedron) or 8 (hexahedron) nodes. Like the unstructured meshes, it refuses
// flat tetrahedra (getCell gives null).

#include <Tessaro/mesh/PbHexahedronCell.h>
#include <Tessaro/mesh/PbMesh3D.h>
#include <Tessaro/mesh/PbTetrahedronCell.h>

#include <cstdint>
#include <vector>

class VolumeTestMesh : public PbMesh3D {
public:
  VolumeTestMesh(const std::vector<SbVec3f>& nodes, const std::vector<std::vector<int>>& cells)
    : PbMesh3D(TRUE), m_tetrahedron(this), m_hexahedron(this)
  {
    setGeometry(nodes, cells);
  }

  void setGeometry(const std::vector<SbVec3f>& nodes, const std::vector<std::vector<int>>& cells)
  {
    m_x.clear();
    m_y.clear();
    m_z.clear();
    for (const SbVec3f& p : nodes) {
      m_x.push_back(p[0]);
      m_y.push_back(p[1]);
      m_z.push_back(p[2]);
    }
    m_cells = cells;
    numMeshNodes = int(nodes.size());
    m_numMeshCells = int(cells.size());
    m_isCellBoxValid = 0;
    m_isOctreeValid = 0;
    m_isSkinValid = 0;
    updateBoundingBox();
    setChangeType(MESH_GEOMETRY_CHANGED);
    notifyChange();
  }

  SbVec3f getNodeCoord(int n) const override { return SbVec3f(m_x[n], m_y[n], m_z[n]); }
  void getNodeOwnerCellsInd(int node, PbArrayOfInt& cells) const override
  {
    cells.empty();
    for (int c = 0; c < int(m_cells.size()); ++c)
      for (int k : m_cells[c])
        if (k == node) {
          cells.add(c);
          break;
        }
  }
  const PbCell* getCell(int i) const override
  {
    if (i < 0 || i >= m_numMeshCells)
      return nullptr;
    const std::vector<int>& c = m_cells[i];
    if (c.size() == 4)
      return m_tetrahedron.set(i, m_x.data(), m_y.data(), m_z.data(), c[0], c[1], c[2], c[3]) ? &m_tetrahedron
                                                                                               : nullptr;
    if (c.size() == 8) {
      m_hexahedron.set(i, m_x.data(), m_y.data(), m_z.data(), c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
      return &m_hexahedron;
    }
    return nullptr;
  }
  void meshSkinFilter(PoMeshSkin*, const PoCellFilter*) const override {}

  // The first cell that holds the point, by testing every cell.
  int findByScan(const SbVec3f& point, float tolerance) const
  {
    for (int i = 0; i < m_numMeshCells; ++i) {
      SbVec3f pcoord;
      const PbCell* cell = getCell(i);
      if (cell && cell->locatePoint(point, tolerance, pcoord))
        return i;
    }
    return -1;
  }

protected:
  void updateBoundingBox() override
  {
    m_boundingBox.makeEmpty();
    for (int n = 0; n < numMeshNodes; ++n)
      m_boundingBox.extendBy(getNodeCoord(n));
  }

private:
  std::vector<float> m_x, m_y, m_z;
  std::vector<std::vector<int>> m_cells;
  mutable PbTetrahedronCell m_tetrahedron;
  mutable PbHexahedronCell m_hexahedron;
};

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
inline void makeTetrahedronBlock(int n, float side, const SbVec3f& origin, float jitter,
                                 std::vector<SbVec3f>& nodes, std::vector<std::vector<int>>& cells)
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
