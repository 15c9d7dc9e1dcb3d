#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "UnstructuredTestMeshes.h"

#include <Tessaro/mesh/PbDefinedValue.h>
#include <Tessaro/mesh/PbQuadrangleMesh2D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>
#include <Tessaro/mesh/PbTriangleMesh2D.h>

#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

namespace {

// Every value usable, or none; the default of set s is 99 + s. Records what it was asked.
class DefinedValues : public PbDefinedValue {
public:
  explicit DefinedValues(bool usable) : m_usable(usable) {}
  int isDefined(float value, int nodeIndex, int third) override
  {
    calls.push_back({value, nodeIndex, third});
    return m_usable ? 1 : 0;
  }
  float getDefaultValue(int setIndex) override { return 99.0f + float(setIndex); }

  struct Call {
    float value;
    int node;
    int third;
  };
  std::vector<Call> calls;

private:
  bool m_usable;
};

using Polyline = std::vector<SbVec3f>;

std::unique_ptr<PbMesh2D> faultMesh(const PbMesh2D& mesh, const std::vector<Polyline>& lines,
                                    PbMesh2D::ExtrapolationMethod method, PbDefinedValue& defined)
{
  std::vector<int> counts;
  std::vector<SbVec3f> points;
  for (const Polyline& line : lines) {
    counts.push_back(int(line.size()));
    points.insert(points.end(), line.begin(), line.end());
  }
  return std::unique_ptr<PbMesh2D>(mesh.getFaultMesh(int(counts.size()), counts.empty() ? nullptr : counts.data(),
                                                     points.empty() ? nullptr : points.data(), method, defined));
}

// A uniform grid over [0, xmax] x [0, ymax] whose values set 0 is x (and set 1, 10 x).
std::unique_ptr<PbRegularCartesianGrid2D> grid(int numX, int numY, float xmax, float ymax, int numSets = 1)
{
  auto mesh = std::make_unique<PbRegularCartesianGrid2D>(numX, numY, 0.0f, 0.0f, xmax, ymax, TRUE);
  for (int s = 0; s < numSets; ++s) {
    std::vector<float> values(size_t(mesh->getNumNodes()));
    for (int n = 0; n < mesh->getNumNodes(); ++n)
      values[size_t(n)] = (s == 0 ? 1.0f : 10.0f) * mesh->getNodeCoord(n)[0];
    mesh->addValuesSet(s, values.data(), "");
  }
  return mesh;
}

// The triangles of a result, three node indices each.
std::vector<int> triangles(const PbMesh2D& mesh)
{
  const auto* result = dynamic_cast<const PbTriangleMesh2D*>(&mesh);
  if (!result)
    return {};
  int numNodes, numCells;
  const float *x, *y;
  const int* index;
  result->getGeometry(numNodes, x, y, numCells, index);
  return std::vector<int>(index, index + 3 * numCells);
}

SbVec2f at(const PbMesh2D& mesh, int node)
{
  const SbVec3f p = mesh.getNodeCoord(node);
  return SbVec2f(p[0], p[1]);
}

double area(const PbMesh2D& mesh)
{
  const std::vector<int> t = triangles(mesh);
  double sum = 0.0;
  for (size_t i = 0; i < t.size(); i += 3) {
    const SbVec2f a = at(mesh, t[i]), b = at(mesh, t[i + 1]), c = at(mesh, t[i + 2]);
    sum += 0.5 * ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
  }
  return sum;
}

SbVec2f centroid(const PbMesh2D& mesh, const std::vector<int>& t, size_t i)
{
  return (at(mesh, t[i]) + at(mesh, t[i + 1]) + at(mesh, t[i + 2])) / 3.0f;
}

// How many nodes of the result lie at each position that is no node of the source.
std::map<std::pair<float, float>, int> faultNodeCounts(const PbMesh2D& source, const PbMesh2D& result)
{
  std::set<std::pair<float, float>> sourceNodes;
  for (int n = 0; n < source.getNumNodes(); ++n)
    sourceNodes.insert({at(source, n)[0], at(source, n)[1]});
  std::map<std::pair<float, float>, int> counts;
  for (int n = 0; n < result.getNumNodes(); ++n) {
    const std::pair<float, float> p(at(result, n)[0], at(result, n)[1]);
    if (!sourceNodes.count(p))
      ++counts[p];
  }
  return counts;
}

// The nodes used by the triangles left and right of the vertical line x = c.
void sides(const PbMesh2D& mesh, float c, std::set<int>& left, std::set<int>& right)
{
  const std::vector<int> t = triangles(mesh);
  for (size_t i = 0; i < t.size(); i += 3)
    (centroid(mesh, t, i)[0] < c ? left : right).insert({t[i], t[i + 1], t[i + 2]});
}

TEST(PbMesh2DFault, WithoutFaultsTheMeshIsTriangulatedWithItsSets)
{
  auto mesh = grid(3, 3, 2.0f, 2.0f);
  std::vector<float> other(9), perCell(4, 5.0f);
  for (int n = 0; n < 9; ++n)
    other[size_t(n)] = float(n * n);
  // Sets are taken by their own indices; a set bound per cell has no value for the new nodes.
  mesh->addValuesSet(4, other.data(), "other");
  mesh->addValuesSet(2, perCell.data(), PbMesh::PER_CELL, "cells");
  DefinedValues defined(true);
  auto result = faultMesh(*mesh, {}, PbMesh2D::INVERSE_DISTANCE, defined);
  ASSERT_NE(result, nullptr);
  ASSERT_NE(dynamic_cast<PbTriangleMesh2D*>(result.get()), nullptr);
  ASSERT_EQ(result->getNumNodes(), 9);
  EXPECT_EQ(result->getNumCells(), 8);
  EXPECT_NEAR(area(*result), 4.0, 1e-6);
  EXPECT_EQ(result->getZcoord(), nullptr);
  for (int n = 0; n < 9; ++n)
    EXPECT_EQ(at(*result, n), at(*mesh, n)) << "node " << n;

  PbArrayOfInt indices;
  result->getValuesSetIndices(indices);
  EXPECT_EQ(toVector(indices), (std::vector<int>{0, 4}));
  for (int index : {0, 4}) {
    ASSERT_NE(result->getValuesSet(index), nullptr);
    EXPECT_EQ(*result->getValuesSetName(index), SbString(""));
    EXPECT_EQ(result->getValuesBinding(index), PbMesh::PER_NODE);
    for (int n = 0; n < 9; ++n)
      EXPECT_EQ(result->getValuesSet(index)[n], mesh->getValuesSet(index)[n]) << "set " << index << " node " << n;
  }
  EXPECT_EQ(result->getNumStringsSet(), 0);
  EXPECT_EQ(result->getNumVecsSet(), 0);
  EXPECT_EQ(mesh->getNumValuesSet(), 3);
}

TEST(PbMesh2DFault, MeshWithoutSetsGivesResultWithoutSets)
{
  auto mesh = grid(3, 3, 2.0f, 2.0f, 0);
  DefinedValues defined(true);
  auto result = faultMesh(*mesh, {{{0.5f, 0, 0}, {0.5f, 2, 0}}}, PbMesh2D::EXTRAPOLATE_WITH_DERIVS, defined);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->getNumValuesSet(), 0);
  EXPECT_TRUE(defined.calls.empty());
  EXPECT_NEAR(area(*result), 4.0, 1e-6);
}

// Fault shapes on the 4 x 4 square of unit cells, values x.
struct ShapeRow {
  const char* name;
  std::vector<Polyline> lines;
  std::map<std::pair<float, float>, int> counts; // nodes at fault positions; 2 for any other
};

std::ostream& operator<<(std::ostream& out, const ShapeRow& row)
{
  return out << row.name;
}

class FaultShapes : public ::testing::TestWithParam<ShapeRow> {};

TEST_P(FaultShapes, FaultNodesAreSplitOncePerFurtherSide)
{
  const ShapeRow& row = GetParam();
  auto mesh = grid(5, 5, 4.0f, 4.0f);
  DefinedValues defined(true);
  auto result = faultMesh(*mesh, row.lines, PbMesh2D::INVERSE_DISTANCE, defined);
  ASSERT_NE(result, nullptr);
  EXPECT_NEAR(area(*result), 16.0, 1e-4);
  EXPECT_EQ(
    result->getNumNodes(), mesh->getNumNodes() + [&] {
      int sum = 0;
      for (const auto& c : faultNodeCounts(*mesh, *result))
        sum += c.second;
      return sum;
    }());
  for (const auto& c : faultNodeCounts(*mesh, *result)) {
    const auto expected = row.counts.find(c.first);
    EXPECT_EQ(c.second, expected == row.counts.end() ? 2 : expected->second)
      << "nodes at (" << c.first.first << ", " << c.first.second << ")";
  }
  for (const auto& c : row.counts)
    EXPECT_TRUE(faultNodeCounts(*mesh, *result).count(c.first))
      << "no node at (" << c.first.first << ", " << c.first.second << ")";
  const float* values = result->getValuesSet(0);
  ASSERT_NE(values, nullptr);
  for (int n = 0; n < result->getNumNodes(); ++n)
    EXPECT_TRUE(std::isfinite(values[n])) << "node " << n;
  for (const DefinedValues::Call& call : defined.calls) {
    EXPECT_EQ(call.third, -1);
    EXPECT_EQ(call.value, values[call.node]);
  }
}

INSTANTIATE_TEST_SUITE_P(
  Rows, FaultShapes,
  ::testing::Values(
    ShapeRow{"across the mesh", {{{1.5f, 0, 0}, {1.5f, 2.2f, 0}, {1.5f, 4, 0}}}, {}},
    ShapeRow{"ending inside", {{{1.5f, 0, 0}, {1.5f, 2.5f, 0}}}, {{{1.5f, 2.5f}, 1}}},
    ShapeRow{"three meeting inside",
             {{{2.5f, 2.5f, 0}, {2.5f, 4, 0}}, {{2.5f, 2.5f, 0}, {0, 1.25f, 0}}, {{2.5f, 2.5f, 0}, {4, 1.25f, 0}}},
             {{{2.5f, 2.5f}, 3}}},
    ShapeRow{"inside the mesh", {{{1.5f, 1.5f, 0}, {1.5f, 2.5f, 0}}}, {{{1.5f, 1.5f}, 1}, {{1.5f, 2.5f}, 1}}},
    // Points outside the mesh are left in no triangle.
    ShapeRow{"outside the mesh", {{{5, 1, 0}, {5, 3, 0}}}, {{{5, 1}, 1}, {{5, 3}, 1}}},
    ShapeRow{"beyond both sides", {{{1.5f, -1, 0}, {1.5f, 5, 0}}}, {{{1.5f, -1}, 1}, {{1.5f, 5}, 1}}}),
  [](const ::testing::TestParamInfo<ShapeRow>& info) {
    std::string name = info.param.name;
    for (char& c : name)
      if (c == ' ')
        c = '_';
    return name;
  });

// A fault from side to side cuts the mesh in two that share no node; each side's fault nodes
// take their values from that side only.
TEST(PbMesh2DFault, SidesOfAFaultShareNoNode)
{
  auto mesh = grid(5, 5, 4.0f, 4.0f);
  for (auto method : {PbMesh2D::INVERSE_DISTANCE, PbMesh2D::EXTRAPOLATE_WITH_DERIVS}) {
    SCOPED_TRACE(method == PbMesh2D::INVERSE_DISTANCE ? "inverse distance" : "with derivatives");
    DefinedValues defined(true);
    auto result = faultMesh(*mesh, {{{1.5f, 0, 0}, {1.5f, 2.2f, 0}, {1.5f, 4, 0}}}, method, defined);
    ASSERT_NE(result, nullptr);
    std::set<int> left, right;
    sides(*result, 1.5f, left, right);
    for (int n : left)
      EXPECT_EQ(right.count(n), 0u) << "node " << n << " at (" << at(*result, n)[0] << ", " << at(*result, n)[1] << ")";
    const float* values = result->getValuesSet(0);
    for (int n = 0; n < result->getNumNodes(); ++n) {
      if (at(*result, n)[0] != 1.5f)
        continue;
      if (method == PbMesh2D::INVERSE_DISTANCE) {
        // Averages of the nodes at x <= 1 or x >= 2.
        EXPECT_TRUE(left.count(n) ? values[n] <= 1.0f : values[n] >= 2.0f)
          << "node " << n << " (" << at(*result, n)[1] << ") = " << values[n];
      } else if (at(*result, n)[1] == 2.2f) {
        // Linear data are extrapolated exactly where every probe falls into known triangles.
        EXPECT_NEAR(values[n], 1.5f, 1e-4) << "node " << n;
      }
    }
  }
}

// Nothing usable: every new node takes the default; those on a limit with known nodes are then
// interpolated along it. The interior tips of a short fault, first in the list, have no limit:
// the boundary nodes after them are still interpolated.
TEST(PbMesh2DFault, UnusableNeighboursGiveDefaultsThenLimitValues)
{
  auto mesh = grid(9, 3, 8.0f, 2.0f, 2);
  // The short fault's segment is longer than each piece of the long one, so its points come first.
  Polyline across;
  for (int k = 0; k <= 8; ++k)
    across.push_back(SbVec3f(4.5f, 0.25f * float(k), 0));
  DefinedValues defined(false);
  auto result = faultMesh(*mesh, {across, {{0.3f, 0.5f, 0}, {0.7f, 0.5f, 0}}}, PbMesh2D::INVERSE_DISTANCE, defined);
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(defined.calls.empty());
  std::set<int> left, right;
  sides(*result, 4.5f, left, right);
  int checked = 0;
  for (int n = 0; n < result->getNumNodes(); ++n) {
    const SbVec2f p = at(*result, n);
    float expected = -1.0f;
    if (p == SbVec2f(0.3f, 0.5f) || p == SbVec2f(0.7f, 0.5f))
      expected = 0.0f; // the defaults 99 and 100
    else if (p[0] == 4.5f)
      expected = left.count(n) ? 4.0f : 5.0f;
    else
      continue;
    ++checked;
    const float set0 = expected == 0.0f ? 99.0f : expected;
    const float set1 = expected == 0.0f ? 100.0f : 10.0f * expected;
    EXPECT_NEAR(result->getValuesSet(0)[n], set0, 1e-4) << "node " << n << " at (" << p[0] << ", " << p[1] << ")";
    EXPECT_NEAR(result->getValuesSet(1)[n], set1, 1e-3) << "node " << n << " at (" << p[0] << ", " << p[1] << ")";
  }
  EXPECT_EQ(checked, 2 + 2 * 9);
}

// Holes of the source stay holes, with or without faults, through them or beside them.
TEST(PbMesh2DFault, HolesStayHoles)
{
  SquareWithHole square;
  PbQuadrangleMesh2D mesh(square.numNodes(), square.x.data(), square.y.data(), square.numCells(),
                          square.quadrangles.data(), TRUE);
  mesh.addValuesSet(0, square.x.data(), "x");
  const std::vector<std::pair<const char*, std::vector<Polyline>>> rows = {
    {"no fault", {}},
    {"fault beside the hole", {{{0.5f, 0, 0}, {0.5f, 3, 0}}}},
    {"fault through the hole", {{{1.5f, 0, 0}, {1.5f, 3, 0}}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.first);
    DefinedValues defined(true);
    auto result = faultMesh(mesh, row.second, PbMesh2D::EXTRAPOLATE_WITH_DERIVS, defined);
    ASSERT_NE(result, nullptr);
    EXPECT_NEAR(area(*result), 8.0, 1e-4);
    const std::vector<int> t = triangles(*result);
    for (size_t i = 0; i < t.size(); i += 3) {
      const SbVec2f c = centroid(*result, t, i);
      EXPECT_FALSE(c[0] > 1 && c[0] < 2 && c[1] > 1 && c[1] < 2) << "triangle in the hole at " << c[0] << ", " << c[1];
    }
    for (int n = 0; n < result->getNumNodes(); ++n)
      EXPECT_TRUE(std::isfinite(result->getValuesSet(0)[n])) << "node " << n;
  }
}

class PbMesh2DFaultFailure : public MessageCapture {};

// A failure inside Triangle (fewer than three points), points it cannot take or refused counts
// give no mesh and a message; the process goes on and the next re-triangulation works.
TEST_F(PbMesh2DFaultFailure, FailuresGiveNoMeshAndLaterCallsWork)
{
  const float x[2] = {0, 1}, y[2] = {0, 0};
  PbTriangleMesh2D empty(TRUE);
  PbTriangleMesh2D twoNodes(2, x, y, 0, nullptr, TRUE);
  auto square = grid(3, 3, 2.0f, 2.0f);
  const float nan = std::nanf("");
  struct Row {
    const char* name;
    const PbMesh2D* mesh;
    std::vector<int> counts;
    std::vector<SbVec3f> points;
    const char* message;
  };
  const std::vector<Row> rows = {
    {"no node", &empty, {}, {}, "Triangle status"},
    {"two nodes", &twoNodes, {}, {}, "Triangle status"},
    {"two nodes and a one-point fault", &twoNodes, {1}, {{0.5f, 1, 0}}, "Triangle status"},
    {"a fault point not a number", square.get(), {2}, {{0.5f, 0, 0}, {nan, 1, 0}}, "Triangle status"},
    {"a line without points", square.get(), {2, 0}, {{0.5f, 0, 0}, {0.5f, 2, 0}}, "fault line 1 has 0 points"},
    {"a negative count", square.get(), {-3}, {{0.5f, 0, 0}}, "fault line 0 has -3 points"},
    {"counts without points", square.get(), {2}, {}, "no point counts or points"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    messages.clear();
    DefinedValues defined(true);
    PbMesh2D* result =
      row.mesh->getFaultMesh(int(row.counts.size()), row.counts.data(),
                             row.points.empty() ? nullptr : row.points.data(), PbMesh2D::INVERSE_DISTANCE, defined);
    EXPECT_EQ(result, nullptr);
    delete result;
    EXPECT_TRUE(contains(row.message)) << (messages.empty() ? "no message" : messages.front().text);

    auto after = faultMesh(*square, {{{0.5f, 0, 0}, {0.5f, 2, 0}}}, PbMesh2D::INVERSE_DISTANCE, defined);
    ASSERT_NE(after, nullptr);
    EXPECT_NEAR(area(*after), 4.0, 1e-6);
  }
}

// The fault-node evaluation on a 3 x 3 grid of unit squares, values 2x + 3y + 1 (and their
// opposites in a second set). Node 9 is the node evaluated; node 10 may sit on node 3.
struct EvaluationRow {
  const char* name;
  bool withDerivs;
  SbVec2f node;
  std::vector<int> neighbours;
  int numMeshPoints;
  bool flatTriangleAtNeighbour;
  float expected;
};

std::ostream& operator<<(std::ostream& out, const EvaluationRow& row)
{
  return out << row.name;
}

class FaultNodeEvaluation : public ::testing::TestWithParam<EvaluationRow> {};

TEST_P(FaultNodeEvaluation, WeighsTheNeighbours)
{
  const EvaluationRow& row = GetParam();
  std::vector<float> x, y;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      x.push_back(float(i));
      y.push_back(float(j));
    }
  x.push_back(row.node[0]);
  y.push_back(row.node[1]);
  x.push_back(0.0f);
  y.push_back(1.0f);
  std::vector<int> cells;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const int a = 3 * j + i;
      cells.insert(cells.end(), {a, a + 1, a + 4, a, a + 4, a + 3});
    }
  if (row.flatTriangleAtNeighbour)
    cells.insert(cells.end(), {3, 10, 0});
  PbTriangleMesh2D mesh(11, x.data(), y.data(), int(cells.size() / 3), cells.data(), TRUE);

  std::vector<float> set0(11, 0.0f), set1(11, 0.0f);
  for (int n = 0; n < 11; ++n)
    if (n != 9) {
      set0[size_t(n)] = 2 * x[size_t(n)] + 3 * y[size_t(n)] + 1;
      set1[size_t(n)] = -set0[size_t(n)];
    }
  float* values[2] = {set0.data(), set1.data()};
  const PbArrayOfInt neighbours = toArray(row.neighbours);
  if (row.withDerivs)
    mesh.evaluateFaultNodeWithDerivs(9, neighbours, row.numMeshPoints, 2, values);
  else
    mesh.evaluateFaultNode(9, neighbours, row.numMeshPoints, 2, values);
  EXPECT_NEAR(set0[9], row.expected, 1e-5);
  EXPECT_NEAR(set1[9], -row.expected, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
  Rows, FaultNodeEvaluation,
  ::testing::Values(
    // Weights 1 and 1/2 on the values 4 and 1.
    EvaluationRow{"inverse distance", false, {-1, 1}, {3, 0}, 9, false, 3.0f},
    EvaluationRow{"inverse distance with a neighbour on the node", false, {0, 0}, {3, 0}, 9, false, 1.0f},
    // The probe (0.5, 1) lies in known triangles: the linear data are extrapolated exactly.
    EvaluationRow{"extrapolated", true, {-1, 1}, {3}, 9, false, 2.0f},
    EvaluationRow{"probe triangle with an unknown node", true, {-1, 1}, {3}, 4, false, 4.0f},
    EvaluationRow{"probe of no extent", true, {-1, 1}, {3}, 9, true, 4.0f},
    EvaluationRow{"extrapolated with a neighbour on the node", true, {0, 1}, {3, 0}, 9, false, 4.0f}),
  [](const ::testing::TestParamInfo<EvaluationRow>& info) {
    std::string name = info.param.name;
    for (char& c : name)
      if (c == ' ')
        c = '_';
    return name;
  });

} // namespace
