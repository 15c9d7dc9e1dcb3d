// The four marching-case tables (hexahedron 256, pyramid 32, wedge 64, tetrahedron 16 entries),
// built at load time from base cases: completeness, the edges each case uses, the orientation of
// its polygons and optional quadrangles in the reference shapes, and the worked example.
#include <gtest/gtest.h>

#include "IntArrays.h"

#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/mesh/PbHexahedronCell.h>
#include <Tessaro/mesh/PbPyramidCell.h>
#include <Tessaro/mesh/PbTetrahedronCell.h>
#include <Tessaro/mesh/PbWedgeCell.h>
#include <Tessaro/mesh/PiMarchingCase.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The -1 separated runs of a list.
std::vector<std::vector<int>> runs(const std::vector<int>& v)
{
  std::vector<std::vector<int>> result;
  if (v.empty())
    return result;
  result.emplace_back();
  for (int e : v) {
    if (e == -1)
      result.emplace_back();
    else
      result.back().push_back(e);
  }
  return result;
}

struct Shape {
  const char* name;
  int size;
  PiMarchingCase* (*get)(unsigned char);
  std::shared_ptr<PbCell> reference;                  // reference node coordinates and facets
  std::vector<std::pair<int, const char*>> quadBases; // base ids with optional quadrangles, and their turns
};

std::vector<Shape> shapes()
{
  return {
    {"hexahedron",
     256,
     &PbHexahedronCell::getMCcase,
     std::make_shared<PbHexahedronCell>(nullptr),
     {{5, "- X XX XXX Z ZX ZXX ZXXX Y YX YYY YYYX"},
      {73, "- X XX XXX Z ZY ZYY ZYYY ZZ ZZX ZZXX ZZXXX ZZZ ZZZY ZZZYY ZZZYYY Y YZ YZZ YZZZ YYY YYYZ YYYZZ YYYZZZ"},
      {74, "- Y YY YYY X XY XYY XYYY"},
      {195, "- Z X"},
      {154, "- Y YY YYY Z ZX ZXX ZXXX X XZ XZZ XZZZ"},
      {165, "-"}}},
    {"pyramid", 32, &PbPyramidCell::getMCcase, std::make_shared<PbPyramidCell>(nullptr), {{5, "- X"}}},
    {"wedge",
     64,
     &PbWedgeCell::getMCcase,
     std::make_shared<PbWedgeCell>(nullptr),
     {{33, "- Z ZZ"}, {12, "- Z ZZ"}, {35, "- Z ZZ"}}},
    {"tetrahedron", 16, &PbTetrahedronCell::getMCcase, std::make_shared<PbTetrahedronCell>(nullptr), {}},
  };
}

bool isSet(const PiMarchingCase& c, int node)
{
  return (c.getId() >> node) & 1;
}

// The surface point on edge e in the reference shape (its midpoint is enough for orientation).
SbVec3f edgePoint(const Shape& shape, const PiMarchingCase& c, int e)
{
  return (shape.reference->getNodeCoord(c.getEdgeNode0(e)) + shape.reference->getNodeCoord(c.getEdgeNode1(e))) * 0.5f;
}

// From the node of the edge outside the set to the node in it.
SbVec3f towardsSet(const Shape& shape, const PiMarchingCase& c, int e)
{
  const int n0 = c.getEdgeNode0(e), n1 = c.getEdgeNode1(e);
  const SbVec3f d = shape.reference->getNodeCoord(n1) - shape.reference->getNodeCoord(n0);
  return isSet(c, n1) ? d : -d;
}

SbVec3f newell(const std::vector<SbVec3f>& polygon)
{
  SbVec3f n(0, 0, 0);
  for (size_t i = 0; i < polygon.size(); ++i)
    n += polygon[i].cross(polygon[(i + 1) % polygon.size()]);
  return n;
}

// The entries registered as turns of the base cases that have optional quadrangles (their
// complements are the other entries with quadrangles).
std::set<int> turnedIds(const Shape& shape)
{
  std::set<int> ids;
  for (const auto& base : shape.quadBases) {
    std::string words = base.second;
    size_t start = 0;
    while (start < words.size()) {
      size_t end = words.find(' ', start);
      if (end == std::string::npos)
        end = words.size();
      const std::string word = words.substr(start, end - start);
      start = end + 1;
      std::unique_ptr<PiMarchingCase> current;
      const PiMarchingCase* from = shape.get(static_cast<unsigned char>(base.first));
      if (word == "-") {
        ids.insert(from->getId());
        continue;
      }
      for (char turn : word) {
        PiMarchingCase* next = turn == 'X' ? from->getRotX(1) : turn == 'Y' ? from->getRotY(1) : from->getRotZ(1);
        current.reset(next);
        from = next;
      }
      ids.insert(current->getId());
    }
  }
  return ids;
}

class MarchingTables : public testing::TestWithParam<int> {
protected:
  Shape shape = shapes()[GetParam()];
};

INSTANTIATE_TEST_SUITE_P(Shapes, MarchingTables, testing::Range(0, 4), [](const testing::TestParamInfo<int>& info) {
  return std::string(shapes()[info.param].name);
});

TEST_P(MarchingTables, EveryIdHasItsEntry)
{
  for (int id = 0; id < shape.size; ++id) {
    const PiMarchingCase* c = shape.get(static_cast<unsigned char>(id));
    ASSERT_NE(c, nullptr) << "id " << id;
    EXPECT_EQ(c->getId(), id);
  }
  if (shape.size < 256) {
    EXPECT_EQ(shape.get(static_cast<unsigned char>(shape.size)), nullptr);
  }
}

// Every case uses exactly the edges whose two ends lie on opposite sides, each once, in both
// orders; the node-pair lists expand the edge lists.
TEST_P(MarchingTables, EdgesAreThoseWithEndsOnOppositeSides)
{
  const int numEdges = shape.reference->getNumEdges();
  for (int id = 0; id < shape.size; ++id) {
    const PiMarchingCase& c = *shape.get(static_cast<unsigned char>(id));
    std::vector<int> crossed;
    for (int e = 0; e < numEdges; ++e)
      if (isSet(c, c.getEdgeNode0(e)) != isSet(c, c.getEdgeNode1(e)))
        crossed.push_back(e);

    for (const std::vector<int>& edges : {toVector(c.getStripEdges()), toVector(c.getPolygonEdges())}) {
      std::vector<int> used;
      for (const std::vector<int>& polygon : runs(edges)) {
        EXPECT_GE(polygon.size(), 3u) << "id " << id;
        used.insert(used.end(), polygon.begin(), polygon.end());
      }
      std::sort(used.begin(), used.end());
      EXPECT_EQ(used, crossed) << "id " << id;
    }
    // The strip and the polygon cover the same polygons, one for one.
    const auto strips = runs(toVector(c.getStripEdges()));
    const auto polygons = runs(toVector(c.getPolygonEdges()));
    std::multiset<std::set<int>> a, b;
    for (const auto& s : strips)
      a.insert(std::set<int>(s.begin(), s.end()));
    for (const auto& p : polygons)
      b.insert(std::set<int>(p.begin(), p.end()));
    EXPECT_EQ(a, b) << "id " << id;

    const std::pair<const PbArrayOfInt*, const PbArrayOfInt*> expansions[2] = {
      {&c.getStripEdges(), &c.getStripNodes()}, {&c.getPolygonEdges(), &c.getPolygonNodes()}};
    for (const auto& pair : expansions) {
      std::vector<int> expected;
      for (int e : toVector(*pair.first)) {
        if (e == -1) {
          expected.push_back(-1);
        } else {
          expected.push_back(c.getEdgeNode0(e));
          expected.push_back(c.getEdgeNode1(e));
        }
      }
      EXPECT_EQ(toVector(*pair.second), expected) << "id " << id;
    }
  }
}

// In the reference shape the right-hand normal of every polygon, and of the first triangle of
// every strip, points towards the set nodes: along every crossed edge, from its node outside
// the set to its node in it (or across it, for an edge lying in a symmetric hexagon's plane).
TEST_P(MarchingTables, SurfacesTurnTowardsTheSetNodes)
{
  for (int id = 0; id < shape.size; ++id) {
    const PiMarchingCase& c = *shape.get(static_cast<unsigned char>(id));
    for (const auto& polygon : runs(toVector(c.getPolygonEdges()))) {
      std::vector<SbVec3f> points;
      for (int e : polygon)
        points.push_back(edgePoint(shape, c, e));
      const SbVec3f n = newell(points);
      float total = 0;
      for (int e : polygon) {
        EXPECT_GE(n.dot(towardsSet(shape, c, e)), 0.0f) << "id " << id << " polygon edge " << e;
        total += n.dot(towardsSet(shape, c, e));
      }
      EXPECT_GT(total, 0.0f) << "id " << id;
    }
    for (const auto& strip : runs(toVector(c.getStripEdges()))) {
      const SbVec3f p0 = edgePoint(shape, c, strip[0]), p1 = edgePoint(shape, c, strip[1]),
                    p2 = edgePoint(shape, c, strip[2]);
      const SbVec3f n = (p1 - p0).cross(p2 - p0);
      float total = 0;
      for (int k = 0; k < 3; ++k) {
        EXPECT_GE(n.dot(towardsSet(shape, c, strip[k])), 0.0f) << "id " << id << " strip edge " << strip[k];
        total += n.dot(towardsSet(shape, c, strip[k]));
      }
      EXPECT_GT(total, 0.0f) << "id " << id;
    }
  }
}

// Each optional quadrangle joins the four crossed edges of one quadrilateral facet whose two set
// nodes are diagonal; it turns out of the cell in the turned base cases and into it in their
// complements.
TEST_P(MarchingTables, OptionalQuadranglesCloseAmbiguousFacets)
{
  const std::set<int> turned = turnedIds(shape);
  const PbCell& cell = *shape.reference;
  int entriesWithQuads = 0;
  for (int id = 0; id < shape.size; ++id) {
    const PiMarchingCase& c = *shape.get(static_cast<unsigned char>(id));
    const std::vector<int> quads = toVector(c.getOptQuads());
    if (quads.empty())
      continue;
    ++entriesWithQuads;
    const bool outwards = turned.count(id) > 0;
    EXPECT_TRUE(outwards || turned.count(c.getId() ^ ((1 << cell.getNumNodes()) - 1))) << "id " << id;

    std::vector<int> points; // strip order, separators skipped
    for (int e : toVector(c.getStripEdges()))
      if (e != -1)
        points.push_back(e);
    for (const auto& quad : runs(quads)) {
      ASSERT_EQ(quad.size(), 4u) << "id " << id;
      std::set<int> edges;
      std::vector<SbVec3f> corners;
      for (int position : quad) {
        ASSERT_GE(position, 0);
        ASSERT_LT(position, int(points.size())) << "id " << id;
        edges.insert(points[position]);
        corners.push_back(edgePoint(shape, c, points[position]));
      }
      // The facet whose four sides are these edges.
      int found = -1;
      for (int f = 0; f < cell.getNumFacets(); ++f) {
        PbArrayOfInt nodes;
        cell.getNodesLocalIndexOfFacet(f, nodes);
        if (nodes.getNum() != 4)
          continue;
        std::set<int> sides;
        for (int i = 0; i < 4; ++i)
          for (int e = 0; e < cell.getNumEdges(); ++e) {
            const int a = nodes[i], b = nodes[(i + 1) % 4];
            if ((c.getEdgeNode0(e) == a && c.getEdgeNode1(e) == b) ||
                (c.getEdgeNode0(e) == b && c.getEdgeNode1(e) == a))
              sides.insert(e);
          }
        if (sides == edges) {
          found = f;
          EXPECT_TRUE(isSet(c, nodes[0]) == isSet(c, nodes[2]) && isSet(c, nodes[1]) == isSet(c, nodes[3]) &&
                      isSet(c, nodes[0]) != isSet(c, nodes[1]))
            << "id " << id << " facet " << f << ": set nodes not diagonal";
          SbVec3f middle(0, 0, 0);
          for (int i = 0; i < 4; ++i)
            middle += cell.getNodeCoord(nodes[i]) * 0.25f;
          const float out = newell(corners).dot(middle - cell.getCenter());
          EXPECT_TRUE(outwards ? out > 0 : out < 0)
            << "id " << id << " facet " << f << (outwards ? " turned" : " complement");
        }
      }
      EXPECT_GE(found, 0) << "id " << id << ": quadrangle on no facet";
    }
  }
  EXPECT_EQ(entriesWithQuads > 0, !shape.quadBases.empty());
}

// Complementing twice gives the entry back, lists and all.
TEST_P(MarchingTables, ComplementOfTheComplementIsTheEntry)
{
  for (int id = 0; id < shape.size; ++id) {
    const PiMarchingCase& c = *shape.get(static_cast<unsigned char>(id));
    std::unique_ptr<PiMarchingCase> once(c.getReverse());
    std::unique_ptr<PiMarchingCase> twice(once->getReverse());
    EXPECT_EQ(once->getId(), (~id) & (shape.size - 1));
    EXPECT_EQ(twice->getId(), c.getId());
    EXPECT_EQ(toVector(twice->getStripEdges()), toVector(c.getStripEdges())) << "id " << id;
    EXPECT_EQ(toVector(twice->getPolygonEdges()), toVector(c.getPolygonEdges())) << "id " << id;
    EXPECT_EQ(toVector(twice->getStripNodes()), toVector(c.getStripNodes())) << "id " << id;
    EXPECT_EQ(toVector(twice->getPolygonNodes()), toVector(c.getPolygonNodes())) << "id " << id;
    EXPECT_EQ(toVector(twice->getOptQuads()), toVector(c.getOptQuads())) << "id " << id;
  }
}

// The marching edges are the cells' own edges (the tetrahedron lists its edge 2 from node 0).
TEST_P(MarchingTables, MarchingEdgesAreTheCellEdges)
{
  const PiMarchingCase& c = *shape.get(0);
  for (int e = 0; e < shape.reference->getNumEdges(); ++e) {
    const int* pair = shape.reference->getNodesLocalIndexOfEdge(e);
    const std::set<int> cellEdge = {pair[0], pair[1]};
    EXPECT_EQ(cellEdge, (std::set<int>{c.getEdgeNode0(e), c.getEdgeNode1(e)})) << "edge " << e;
  }
}

TEST(PiMarchingCase, HexahedronWorkedExample)
{
  const PiMarchingCase* id1 = PbHexahedronCell::getMCcase(1);
  EXPECT_EQ(toVector(id1->getStripEdges()), (std::vector<int>{0, 8, 3}));
  EXPECT_EQ(toVector(id1->getPolygonEdges()), (std::vector<int>{0, 8, 3}));
  EXPECT_EQ(toVector(id1->getStripNodes()), (std::vector<int>{0, 1, 0, 4, 3, 0}));
  EXPECT_EQ(id1->getBaseNumber(), 1);

  const PiMarchingCase* id254 = PbHexahedronCell::getMCcase(254);
  EXPECT_EQ(toVector(id254->getStripEdges()), (std::vector<int>{0, 3, 8}));
  EXPECT_EQ(toVector(id254->getPolygonEdges()), (std::vector<int>{3, 8, 0}));
  EXPECT_EQ(id254->getBaseNumber(), 1);

  EXPECT_EQ(toVector(PbHexahedronCell::getMCcase(8)->getStripEdges()), (std::vector<int>{3, 11, 2}));

  const PiMarchingCase* id5 = PbHexahedronCell::getMCcase(5);
  EXPECT_EQ(toVector(id5->getOptQuads()), (std::vector<int>{0, 2, 4, 3}));
  const PiMarchingCase* id250 = PbHexahedronCell::getMCcase(250);
  EXPECT_EQ(toVector(id250->getStripEdges()), (std::vector<int>{0, 3, 8, -1, 1, 10, 2}));
  EXPECT_EQ(toVector(id250->getPolygonEdges()), (std::vector<int>{10, 2, 1, -1, 3, 8, 0}));
  EXPECT_EQ(toVector(id250->getOptQuads()), (std::vector<int>{3, 5, 1, 0}));
}

TEST(PiMarchingCase, HexahedronEdgeCases)
{
  for (int id : {0, 255}) {
    const PiMarchingCase* c = PbHexahedronCell::getMCcase(static_cast<unsigned char>(id));
    EXPECT_EQ(c->getStripEdges().getNum() + c->getPolygonEdges().getNum() + c->getStripNodes().getNum() +
                c->getPolygonNodes().getNum() + c->getOptQuads().getNum(),
              0)
      << "id " << id;
  }
  // Nodes 0, 2, 5 and 7: four corner triangles and one quadrangle on each of the six facets.
  const PiMarchingCase* id165 = PbHexahedronCell::getMCcase(165);
  EXPECT_EQ(runs(toVector(id165->getStripEdges())).size(), 4u);
  EXPECT_EQ(runs(toVector(id165->getOptQuads())).size(), 6u);
  EXPECT_EQ(id165->getBaseNumber(), 13);
  EXPECT_EQ(PbHexahedronCell::getMCcase(90)->getBaseNumber(), 13);

  // Four quarter turns about any axis give every entry back.
  for (int id = 0; id < 256; ++id) {
    const PiMarchingCase* c = PbHexahedronCell::getMCcase(static_cast<unsigned char>(id));
    for (int axis = 0; axis < 3; ++axis) {
      std::unique_ptr<PiMarchingCase> turned(axis == 0 ? c->getRotX(4) : axis == 1 ? c->getRotY(4) : c->getRotZ(4));
      EXPECT_EQ(turned->getId(), c->getId()) << "id " << id << " axis " << axis;
      EXPECT_EQ(toVector(turned->getStripEdges()), toVector(c->getStripEdges())) << "id " << id << " axis " << axis;
      EXPECT_EQ(toVector(turned->getPolygonEdges()), toVector(c->getPolygonEdges())) << "id " << id << " axis " << axis;
      EXPECT_EQ(toVector(turned->getPolygonNodes()), toVector(c->getPolygonNodes())) << "id " << id << " axis " << axis;
      // One turn is not the identity for a case with a surface.
      std::unique_ptr<PiMarchingCase> once(axis == 0 ? c->getRotX(1) : axis == 1 ? c->getRotY(1) : c->getRotZ(1));
      if (id == 1) {
        EXPECT_NE(once->getId(), 1) << "axis " << axis;
      }
    }
  }
}

TEST(PiMarchingCase, ShapesWithoutSomeTurns)
{
  const PiMarchingCase* pyramid = PbPyramidCell::getMCcase(1);
  EXPECT_EQ(std::unique_ptr<PiMarchingCase>(pyramid->getRotY(1)), nullptr);
  EXPECT_EQ(std::unique_ptr<PiMarchingCase>(pyramid->getRotZ(1)), nullptr);
  std::unique_ptr<PiMarchingCase> turned(pyramid->getRotX(1));
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(turned->getId(), 2);

  const PiMarchingCase* wedge = PbWedgeCell::getMCcase(1);
  EXPECT_EQ(std::unique_ptr<PiMarchingCase>(wedge->getRotX(1)), nullptr);
  EXPECT_NE(std::unique_ptr<PiMarchingCase>(wedge->getRotY(1)), nullptr);

  // A tetrahedron entry has no optional quadrangles, nor has its complement.
  for (int id = 0; id < 16; ++id) {
    const PiMarchingCase* c = PbTetrahedronCell::getMCcase(static_cast<unsigned char>(id));
    EXPECT_EQ(c->getOptQuads().getNum(), 0) << "id " << id;
    EXPECT_EQ(std::unique_ptr<PiMarchingCase>(c->getReverse())->getOptQuads().getNum(), 0) << "id " << id;
  }
}

} // namespace
