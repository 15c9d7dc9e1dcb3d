// The tables that share the points of mesh edges between cells: a point keeps one number however
// the table grows or is emptied, and the table filled by several threads keeps the lowest part
// that met an edge.

#include <gtest/gtest.h>

#include "SplitThreads.h"
#include "internal/EdgeTable.h"
#include "internal/Parallel.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <vector>

namespace {

struct Edge {
  int lo, hi;
};

// The edges of a strip of quads along a row of nodes: neighbouring edges differ in a few low bits,
// as the edges of neighbouring cells do.
std::vector<Edge> stripEdges(int count, int first = 0)
{
  std::vector<Edge> edges;
  for (int n = first; int(edges.size()) < count; ++n) {
    edges.push_back({n, n + 1});
    edges.push_back({n, n + 1000});
    edges.push_back({n, n});
  }
  edges.resize(std::size_t(count));
  return edges;
}

} // namespace

TEST(EdgeTable, EveryEdgeKeepsTheNumberItWasFirstGiven)
{
  // Counts below, at and far beyond the first size, so that the table grows several times.
  for (int count : {1, 511, 512, 513, 70000}) {
    SCOPED_TRACE(count);
    tessaro::edgetable::EdgeTable table;
    table.reset(0);
    const std::vector<Edge> edges = stripEdges(count);
    for (int pass = 0; pass < 2; ++pass)
      for (int e = 0; e < count; ++e) {
        bool made = false;
        const int number = table.findOrAdd(edges[std::size_t(e)].lo, edges[std::size_t(e)].hi, e, made);
        ASSERT_EQ(number, e);
        ASSERT_EQ(made, pass == 0);
      }
    EXPECT_EQ(table.size(), std::size_t(count));
    EXPECT_EQ(table.find(edges.back().lo, edges.back().hi), count - 1);
    EXPECT_EQ(table.find(-5, 7), -1);
    EXPECT_EQ(table.find(edges.front().hi, edges.front().lo), -1) << "(lo, hi) and (hi, lo) are two keys";
  }
}

TEST(EdgeTable, AnEmptiedTableHoldsNoneOfItsEdges)
{
  // A table grown by a larger use, then smaller uses in a row, each emptied by its own edges alone
  // (a sixteenth of the table or less), enough of them to share probe chains: every edge of a use
  // must be gone after it.
  tessaro::edgetable::EdgeTable table;
  table.reset(0);
  std::vector<Edge> edges = stripEdges(5000);
  bool made = false;
  for (std::size_t e = 0; e < edges.size(); ++e)
    table.findOrAdd(edges[e].lo, edges[e].hi, int(e), made);
  table.clear(edges);
  for (const Edge& edge : edges)
    ASSERT_EQ(table.find(edge.lo, edge.hi), -1);
  for (int use = 0; use < 4; ++use) {
    SCOPED_TRACE(use);
    edges = stripEdges(800 + 7 * use, 1000 * use);
    for (std::size_t e = 0; e < edges.size(); ++e)
      ASSERT_EQ(table.findOrAdd(edges[e].lo, edges[e].hi, int(e), made), int(e));
    table.clear(edges);
    EXPECT_EQ(table.size(), 0u);
    for (const Edge& edge : edges)
      ASSERT_EQ(table.find(edge.lo, edge.hi), -1);
  }
  // Given again, every edge is new: no number of an earlier use comes back.
  for (std::size_t e = 0; e < edges.size(); ++e) {
    ASSERT_EQ(table.findOrAdd(edges[e].lo, edges[e].hi, int(1000 + e), made), int(1000 + e));
    ASSERT_TRUE(made);
  }
}

TEST(SharedEdgeTable, EachEdgeKeepsTheLowestPartThatMetIt)
{
  // Parts meeting overlapping runs of edges, inserted on one and on several threads: the slot of
  // an edge is one, and its first part the lowest whatever the threads' order.
  const int numParts = 24, perPart = 3000, step = 500;
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    SplitThreads split(threads);
    tessaro::edgetable::SharedEdgeTable table;
    table.reset(std::size_t(numParts) * perPart);
    std::vector<std::vector<std::size_t>> slots(numParts);
    tessaro::parallel::forEach(std::size_t(numParts), [&](std::size_t part) {
      const std::vector<Edge> edges = stripEdges(perPart, int(part) * step);
      for (const Edge& edge : edges)
        slots[part].push_back(table.insert(edge.lo, edge.hi, int(part)));
    });
    for (int part = 0; part < numParts; ++part) {
      const std::vector<Edge> edges = stripEdges(perPart, part * step);
      for (std::size_t e = 0; e < edges.size(); ++e) {
        // The runs of three edges a node overlap the run of the part before from its start on.
        int lowest = part;
        while (lowest > 0 && edges[e].lo < (lowest - 1) * step + perPart / 3)
          --lowest;
        ASSERT_EQ(table.firstPart(slots[std::size_t(part)][e]), lowest) << "part " << part << ", edge " << e;
        if (lowest < part) {
          ASSERT_EQ(slots[std::size_t(part)][e], table.insert(edges[e].lo, edges[e].hi, part));
        }
      }
    }
  }
}
