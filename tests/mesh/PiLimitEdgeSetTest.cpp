/*
 * Exercises an edge that ignores the direction of its two nodes, and a set in which inserting an
 * edge twice cancels it. Edges shared by two faces would therefore drop out, leaving the boundary.
 * getOrderedNodes then chains what remains into runs of nodes, appends them to the caller's arrays
 * and leaves the set empty.
 */
#include <gtest/gtest.h>

#include "UnstructuredTestMeshes.h"

#include <Tessaro/mesh/PiLimitEdgeSet.h>

namespace {

TEST(PiEdge, KeepsTheSmallerNodeFirst)
{
  PiEdge edge;
  EXPECT_EQ(edge.getSmaller(), 0);
  EXPECT_EQ(edge.getLarger(), 0);
  edge.set(7, 3);
  EXPECT_EQ(edge.getSmaller(), 3);
  EXPECT_EQ(edge.getLarger(), 7);
  EXPECT_TRUE(PiEdge(3, 7) == PiEdge(7, 3));
  // The smaller node decides first, so 9 against 5 does not matter here; the larger node only
  // breaks ties.
  EXPECT_TRUE(PiEdge(3, 9) < PiEdge(4, 5));
  EXPECT_TRUE(PiEdge(3, 5) < PiEdge(3, 9));
}

TEST(PiLimitEdgeSet, AnEdgeInsertedAgainIsRemovedAndAThirdTimeIsBack)
{
  PiLimitEdgeSet set;
  PiEdge forward(1, 2), backward(2, 1);
  set.insertEdge(forward);
  EXPECT_EQ(set.getNumEdges(), 1);
  // The reversed edge compares equal to the one already held, so this removes it instead of adding
  // a second.
  set.insertEdge(backward);
  EXPECT_EQ(set.getNumEdges(), 0);
  set.insertEdge(forward);
  EXPECT_EQ(set.getNumEdges(), 1);
}

// The expected nodes hold all runs back to back, and sizes gives the length of each run. A closed
// loop does not repeat its first node, so four edges give four nodes, while an open chain of two
// edges gives three.
struct OrderCase {
  const char* name;
  std::vector<std::array<int, 2>> edges;
  std::vector<int> nodes;
  std::vector<int> sizes;
};

class OrderedNodes : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderedNodes, ChainsTheEdgesIntoLimits)
{
  const OrderCase& c = GetParam();
  PiLimitEdgeSet set;
  for (const auto& e : c.edges) {
    PiEdge edge(e[0], e[1]);
    set.insertEdge(edge);
  }
  PbArrayOfInt nodes, sizes;
  set.getOrderedNodes(nodes, sizes);
  EXPECT_EQ(toVector(nodes), c.nodes);
  EXPECT_EQ(toVector(sizes), c.sizes);
  // Ordering uses up the edges, so a second call would have nothing left to chain.
  EXPECT_EQ(set.getNumEdges(), 0);
}

// In the case where the first edge closes the loop, the walk 0, 1, 2 meets (0, 2) before (2, 3)
// and ends there. Node 2 then starts the second run and so appears twice.
INSTANTIATE_TEST_SUITE_P(
  Cases, OrderedNodes,
  ::testing::Values(
    // Starts at the smallest node, towards its smaller neighbour, whatever the insertion order.
    OrderCase{"square", {{3, 0}, {2, 3}, {1, 2}, {0, 1}}, {0, 1, 2, 3}, {4}},
    OrderCase{
      "square whose smallest node has the larger neighbour first", {{0, 5}, {5, 2}, {2, 7}, {7, 0}}, {0, 5, 2, 7}, {4}},
    OrderCase{"two loops", {{10, 11}, {11, 12}, {12, 10}, {0, 1}, {1, 2}, {2, 0}}, {0, 1, 2, 10, 11, 12}, {3, 3}},
    // Two triangles touching at node 3: the walk through node 3 goes on along the first edge
    // there, (1, 3), into the other triangle before it comes back.
    OrderCase{"corner shared by two loops", {{0, 3}, {3, 5}, {5, 0}, {1, 3}, {3, 4}, {4, 1}}, {0, 3, 1, 4, 3, 5}, {6}},
    OrderCase{"corner where the first edge closes the loop",
              {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 4}, {4, 2}},
              {0, 1, 2, 2, 3, 4},
              {3, 3}},
    OrderCase{"open chain", {{0, 1}, {1, 2}}, {0, 1, 2}, {3}},
    OrderCase{"a lone node's edge to itself", {{4, 4}}, {4, 4}, {2}}, OrderCase{"no edge", {}, {}, {}}),
  [](const ::testing::TestParamInfo<OrderCase>& info) {
    // Test names may not contain spaces or punctuation, so these become underscores; the results
    // must still differ from one another.
    std::string name = info.param.name;
    for (char& ch : name)
      if (!isalnum(static_cast<unsigned char>(ch)))
        ch = '_';
    return name;
  });

TEST(PiLimitEdgeSet, AppendsAfterWhatTheArraysHold)
{
  PiLimitEdgeSet set;
  for (const auto& e : std::vector<std::array<int, 2>>{{0, 1}, {1, 2}, {2, 0}}) {
    PiEdge edge(e[0], e[1]);
    set.insertEdge(edge);
  }
  // The arrays start with one run of two nodes, which must survive in front of the new run of
  // three.
  PbArrayOfInt nodes = toArray({9, 9}), sizes = toArray({2});
  set.getOrderedNodes(nodes, sizes);
  EXPECT_EQ(toVector(nodes), (std::vector<int>{9, 9, 0, 1, 2}));
  EXPECT_EQ(toVector(sizes), (std::vector<int>{2, 3}));
}

} // namespace
