#ifndef TESSARO_CONTOURING_TEST_SUPPORT_H
#define TESSARO_CONTOURING_TEST_SUPPORT_H
// Shared pieces of the contouring tests: an opened engine, the four grid kinds built over the
// same node layout, and the checks of the linked contour chains.

#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/meshalgo/PiContouring.h>
#include <Tessaro/mesh/PbCartesianGrid2D.h>
#include <Tessaro/mesh/PbIndexedMesh2D.h>
#include <Tessaro/mesh/PbQuadrangleMesh2D.h>
#include <Tessaro/mesh/PbTriangleMesh2D.h>
#include <Tessaro/mesh/PbParalCartesianGrid2D.h>
#include <Tessaro/mesh/PbPolarGrid2D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>

#include <Inventor/nodes/SoCoordinate3.h>

#include <gtest/gtest.h>

#include "TessaroTest.h"

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Starts the library once (nodes are made by the engines and the tests).
class ContouringFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

// Opens the engine's tables to the tests.
template <class Engine>
class Probe : public Engine {
public:
  using Engine::removeThresholdElements;
  using Engine::traceContours;
  PiContouring::MeshKind meshKind() const { return this->m_meshKind; }
  std::vector<PiContouring::Element> elements() const
  {
    std::vector<PiContouring::Element> all;
    for (int e = 0; e < this->numElements(); ++e)
      all.push_back(this->element(e));
    return all;
  }
  const auto& edges() const { return this->m_edges; }
  const auto& nodes() const { return this->m_nodes; }
  std::vector<SbVec3f> points() const
  {
    std::vector<SbVec3f> all(this->m_points.size());
    this->writePoints(all.data());
    return all;
  }
  const std::vector<int>& boundary() const { return this->m_boundary; }
  const std::vector<float>& adjusted() const { return this->m_adjustedIsovalues; }
  SbVec3f nodePoint(int node) const { return this->m_points[this->m_nodes[node].point]; }
};

// The four grid classes over nx by ny nodes. The rectangular ones span [0, nx-1] x [0, ny-1]
// with unit steps; the polar one has radii 1 .. nx and angles spread over a quarter turn.
struct GridKind {
  const char* name;
  PiContouring::MeshKind kind;
  std::function<std::unique_ptr<PbGrid2D>(int nx, int ny)> make;
};

inline std::vector<GridKind> gridKinds()
{
  auto axis = [](int n, float start, float step) {
    std::vector<float> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
      v[i] = start + step * float(i);
    return v;
  };
  return {
    {"cartesian", PiContouring::CARTESIAN_GRID,
     [](int nx, int ny) {
       std::vector<float> x, y;
       for (int i = 0; i < nx; ++i)
         for (int j = 0; j < ny; ++j) {
           x.push_back(float(i));
           y.push_back(float(j));
         }
       return std::unique_ptr<PbGrid2D>(new PbCartesianGrid2D(nx, ny, x.data(), y.data(), TRUE));
     }},
    {"parallel cartesian", PiContouring::PARAL_CARTESIAN_GRID,
     [axis](int nx, int ny) {
       const std::vector<float> x = axis(nx, 0.0f, 1.0f), y = axis(ny, 0.0f, 1.0f);
       return std::unique_ptr<PbGrid2D>(new PbParalCartesianGrid2D(nx, ny, x.data(), y.data(), TRUE));
     }},
    {"regular", PiContouring::REGULAR_GRID,
     [](int nx, int ny) {
       return std::unique_ptr<PbGrid2D>(
         new PbRegularCartesianGrid2D(nx, ny, 0.0f, 0.0f, float(nx - 1), float(ny - 1), TRUE));
     }},
    {"polar", PiContouring::POLAR_GRID,
     [axis](int nx, int ny) {
       const std::vector<float> r = axis(nx, 1.0f, 1.0f);
       const std::vector<float> t = axis(ny, 0.0f, ny > 1 ? 1.5707964f / float(ny - 1) : 0.0f);
       return std::unique_ptr<PbGrid2D>(new PbPolarGrid2D(nx, ny, r.data(), t.data(), TRUE));
     }},
  };
}

// Every 2D mesh class over nx by ny nodes, node (i, j) being node i*ny + j: the four grids and
// the three unstructured meshes over the unit lattice [0, nx-1] x [0, ny-1] (triangles; quadrangles;
// a mix of triangle pairs, quadrangles and hexagons covering two cells).
struct MeshKind {
  const char* name;
  PiContouring::MeshKind kind;
  std::function<std::unique_ptr<PbMesh2D>(int nx, int ny)> make;
};

inline std::vector<MeshKind> meshKinds()
{
  std::vector<MeshKind> kinds;
  for (const GridKind& g : gridKinds()) {
    auto make = g.make;
    kinds.push_back(
      {g.name, g.kind, [make](int nx, int ny) { return std::unique_ptr<PbMesh2D>(make(nx, ny).release()); }});
  }
  auto lattice = [](int nx, int ny, std::vector<float>& x, std::vector<float>& y) {
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < ny; ++j) {
        x.push_back(float(i));
        y.push_back(float(j));
      }
  };
  kinds.push_back({"triangle mesh", PiContouring::INDEXED_ELEMENTS, [lattice](int nx, int ny) {
                     std::vector<float> x, y;
                     lattice(nx, ny, x, y);
                     std::vector<int> t;
                     for (int i = 0; i + 1 < nx; ++i)
                       for (int j = 0; j + 1 < ny; ++j) {
                         const int n = i * ny + j;
                         t.insert(t.end(), {n, n + ny, n + ny + 1, n, n + ny + 1, n + 1});
                       }
                     return std::unique_ptr<PbMesh2D>(
                       new PbTriangleMesh2D(nx * ny, x.data(), y.data(), int(t.size() / 3), t.data(), TRUE));
                   }});
  kinds.push_back({"quadrangle mesh", PiContouring::INDEXED_ELEMENTS, [lattice](int nx, int ny) {
                     std::vector<float> x, y;
                     lattice(nx, ny, x, y);
                     std::vector<int> q;
                     for (int i = 0; i + 1 < nx; ++i)
                       for (int j = 0; j + 1 < ny; ++j) {
                         const int n = i * ny + j;
                         q.insert(q.end(), {n, n + ny, n + ny + 1, n + 1});
                       }
                     return std::unique_ptr<PbMesh2D>(
                       new PbQuadrangleMesh2D(nx * ny, x.data(), y.data(), int(q.size() / 4), q.data(), TRUE));
                   }});
  kinds.push_back({"indexed mesh", PiContouring::INDEXED_ELEMENTS, [lattice](int nx, int ny) {
                     std::vector<float> x, y;
                     lattice(nx, ny, x, y);
                     std::vector<int> nodes, sizes;
                     for (int i = 0; i + 1 < nx; ++i)
                       for (int j = 0; j + 1 < ny;) {
                         const int n = i * ny + j;
                         if (i % 3 == 2 && j + 2 <= ny - 1) {
                           nodes.insert(nodes.end(), {n, n + ny, n + ny + 1, n + ny + 2, n + 2, n + 1});
                           sizes.push_back(6);
                           j += 2;
                           continue;
                         }
                         if ((i + j) % 3 == 0) {
                           nodes.insert(nodes.end(), {n, n + ny, n + ny + 1, n, n + ny + 1, n + 1});
                           sizes.insert(sizes.end(), {3, 3});
                         } else {
                           nodes.insert(nodes.end(), {n, n + ny, n + ny + 1, n + 1});
                           sizes.push_back(4);
                         }
                         ++j;
                       }
                     return std::unique_ptr<PbMesh2D>(new PbIndexedMesh2D(
                       nx * ny, x.data(), y.data(), int(sizes.size()), nodes.data(), sizes.data(), TRUE));
                   }});
  return kinds;
}

inline PbIsovaluesList isoList(std::vector<float> values)
{
  PbIsovaluesList list;
  list.setIrregularIsoList(int(values.size()), values.data());
  return list;
}

// Blue at 0 to red at 10.
inline PbLinearDataMapping blueToRed()
{
  PbLinearDataMapping mapping;
  mapping.setValues(0.0f, SbColor(0, 0, 1), 10.0f, SbColor(1, 0, 0));
  return mapping;
}

// Element geometry given point by point.
inline void setElementPoints(PiContouring& engine, const std::vector<SbVec3f>& points)
{
  SoCoordinate3* coords = new SoCoordinate3;
  coords->ref();
  coords->point.setValues(0, int(points.size()), points.data());
  engine.setPoints(int(points.size()), coords);
  coords->unref();
}

// The links after a trace: every link is answered, a crossing whose side has two elements has
// two partners and one on the border exactly one, and the border list holds exactly the border
// crossings. Every element is crossed by each isovalue on 0, 2 or 4 sides.
template <class Engine>
void expectConsistentLinks(const Probe<Engine>& e)
{
  const auto& nodes = e.nodes();
  const auto& edges = e.edges();
  std::set<int> border(e.boundary().begin(), e.boundary().end());
  EXPECT_EQ(border.size(), e.boundary().size()) << "a crossing listed twice on the border";
  for (int n = 1; n < int(nodes.size()); ++n) {
    const auto& node = nodes[n];
    const auto& edge = edges[node.edge];
    const int numElements = (edge.elems[0] >= 0) + (edge.elems[1] >= 0);
    for (int slot = 0; slot < 2; ++slot) {
      const int p = node.partners[slot];
      if (edge.elems[slot] < 0) {
        EXPECT_EQ(p, 0) << "crossing " << n << " linked through a missing element";
        continue;
      }
      ASSERT_NE(p, 0) << "crossing " << n << " has no partner through element " << edge.elems[slot];
      const auto& partner = nodes[p];
      EXPECT_EQ(partner.isoIndex, node.isoIndex) << "crossing " << n;
      const auto& pEdge = edges[partner.edge];
      const int pSlot = pEdge.elems[0] == edge.elems[slot] ? 0 : 1;
      EXPECT_EQ(partner.partners[pSlot], n) << "link " << n << " -> " << p << " is not answered";
    }
    EXPECT_EQ(border.count(n), numElements == 1 ? 1u : 0u) << "crossing " << n;
  }
  for (const auto& el : e.elements()) {
    if (el.state == 0)
      continue;
    std::vector<int> perIso(e.adjusted().size(), 0);
    for (int s = 0; s < el.state; ++s)
      if (el.edges[s])
        for (int k = 0; k < edges[el.edges[s]].numCrossings; ++k)
          ++perIso[nodes[edges[el.edges[s]].firstNode + k].isoIndex];
    for (int count : perIso)
      EXPECT_EQ(count % 2, 0) << "an isovalue crosses an odd number of sides of an element";
  }
}

#endif
