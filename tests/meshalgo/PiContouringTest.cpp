/*
 * Checks the tracing engine from geometry to linked crossings. A test supplies a mesh through
 * setMesh, or polygons through initGeometry, addElems and setElementPoints, then sets the
 * isovalues, calls traceContours and reads the engine's tables. Those tables refer to each other
 * by index: elements name their crossed sides, sides name their first crossing, and crossings name
 * their point and their partners. Entry 0 of the side and crossing tables is reserved, so index 0
 * can mean "none" and a table without results has size 1. Removing elements by threshold has to
 * come before tracing.
 */
#include "ContouringTestSupport.h"

#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/meshalgo/PiIsovalueMove.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Engine = Probe<PiContouring>;

class PiContouringTest : public ContouringFixture {};

// A smooth field with hills and saddles over the node positions.
float wavy(const SbVec3f& p)
{
  return 10.0f * std::sin(0.9f * p[0]) * std::cos(0.7f * p[1]) + 0.5f * p[0];
}

// Must be called before traceContours, which appends the contour points to points(); afterwards
// the vector would hold more entries than there are mesh nodes.
std::vector<float> valuesAt(const Engine& e, float (*f)(const SbVec3f&))
{
  std::vector<float> v;
  for (const SbVec3f& p : e.points())
    v.push_back(f(p));
  return v;
}

// Every side carries exactly the isovalues that the crossing rule gives it.
void expectCrossingRule(const Engine& e, const std::vector<float>& values)
{
  // Only sides recorded in the table are visited, so a crossed side missing from it goes unnoticed
  // here and has to be caught by a separate count.
  for (int k = 1; k < int(e.edges().size()); ++k) {
    const auto& edge = e.edges()[k];
    const float a = values[edge.lo], b = values[edge.hi];
    // Multisets of isovalue indices, so that a crossing stored twice on a side shows up as a
    // difference.
    std::multiset<int> expected, found;
    for (int i = 0; i < int(e.adjusted().size()); ++i) {
      const float v = e.adjusted()[i];
      // The range is half-open: the lower end counts and the upper one does not. With isovalue 5,
      // a side 5-10 is crossed but its neighbour 0-5 is not, so a contour through the shared node
      // is counted once. A side with equal ends has an empty range.
      if (std::min(a, b) <= v && v < std::max(a, b))
        expected.insert(i);
    }
    // The crossings of one side are stored one after another, starting at firstNode.
    for (int c = 0; c < edge.numCrossings; ++c)
      found.insert(e.nodes()[edge.firstNode + c].isoIndex);
    EXPECT_EQ(found, expected) << "side " << edge.lo << "-" << edge.hi;
  }
}

TEST_F(PiContouringTest, GridsBecomeQuadranglesInCellOrder)
{
  for (const GridKind& kind : gridKinds()) {
    SCOPED_TRACE(kind.name);
    auto grid = kind.make(3, 4);
    std::vector<float> z(12);
    for (int n = 0; n < 12; ++n)
      z[n] = 0.5f * float(n);
    Engine e;
    e.setMesh(grid.get(), z.data());
    EXPECT_EQ(e.meshKind(), kind.kind);
    ASSERT_EQ(e.elements().size(), 6u);
    const auto cell4 = e.elements()[4]; // cell (1, 1)
    EXPECT_EQ(cell4.state, 4);
    // Node (i, j) has number 4i + j and cell (i, j) has number 3i + j. Cell (1, 1) is therefore
    // number 4, and its walk steps along i first: (1,1), (2,1), (2,2), (1,2), which are nodes 5,
    // 9, 10, 6.
    EXPECT_EQ(std::vector<int>(cell4.nodes, cell4.nodes + 4), (std::vector<int>{5, 9, 10, 6}));
    ASSERT_EQ(e.points().size(), 12u);
    for (int n = 0; n < 12; ++n) {
      const SbVec3f expected = grid->getNodeCoord(n);
      EXPECT_NEAR(e.points()[n][0], expected[0], 1e-6f) << "node " << n;
      EXPECT_NEAR(e.points()[n][1], expected[1], 1e-6f) << "node " << n;
      // Heights are taken from z without any arithmetic, so they are compared exactly, unlike the
      // positions above.
      EXPECT_EQ(e.points()[n][2], z[n]) << "node " << n;
    }
  }
}

TEST_F(PiContouringTest, GridsWithFewerThanTwoNodesInADirectionHaveNoElements)
{
  for (const GridKind& kind : gridKinds()) {
    SCOPED_TRACE(kind.name);
    auto grid = kind.make(1, 5);
    Engine e;
    e.setMesh(grid.get(), nullptr);
    EXPECT_TRUE(e.elements().empty());
    const PbIsovaluesList list = isoList({2.5f});
    e.setIsovaluesList(&list);
    const std::vector<float> values = {0, 1, 2, 3, 4};
    e.traceContours(values.data(), nullptr);
    // The values 2 and 3 enclose 2.5, but without a cell no side is recorded and only the reserved
    // entry remains.
    EXPECT_EQ(e.edges().size(), 1u);
  }
}

// The 2 x 2 grid with 0, 10 along i at both j and the isovalue 5: one contour across the cell,
// its two ends in the middle of the two sides along i, both on the border.
TEST_F(PiContouringTest, TwoByTwoGridGivesOneContourAcrossTheCell)
{
  for (const GridKind& kind : gridKinds()) {
    SCOPED_TRACE(kind.name);
    auto grid = kind.make(2, 2);
    Engine e;
    e.setMesh(grid.get(), nullptr);
    const PbIsovaluesList list = isoList({5.0f});
    e.setIsovaluesList(&list);
    const std::vector<float> values = {0, 0, 10, 10}; // (0,0), (0,1), (1,0), (1,1)
    e.traceContours(values.data(), nullptr);
    // The two sides along i run from 0 to 10 and are crossed; the two along j have equal ends and
    // are not. With the reserved entry that makes three.
    ASSERT_EQ(e.edges().size(), 3u);
    EXPECT_EQ(e.edges()[1].lo, 0);
    EXPECT_EQ(e.edges()[1].hi, 2);
    EXPECT_EQ(e.edges()[2].lo, 1);
    EXPECT_EQ(e.edges()[2].hi, 3);
    ASSERT_EQ(e.nodes().size(), 3u);
    EXPECT_EQ(e.boundary(), (std::vector<int>{1, 2}));
    // The cell lies above the side at j = 0 and below the side at j = 1, so the first crossing
    // holds its link in slot 1 and the second in slot 0. The other slot of each has no cell, which
    // puts both crossings on the boundary.
    EXPECT_EQ(e.nodes()[1].partners[1], 2);
    EXPECT_EQ(e.nodes()[2].partners[0], 1);
    for (int n = 1; n <= 2; ++n) {
      const SbVec3f a = grid->getNodeCoord(e.edges()[n].lo);
      const SbVec3f b = grid->getNodeCoord(e.edges()[n].hi);
      const SbVec3f p = e.nodePoint(n);
      EXPECT_NEAR(p[0], 0.5f * (a[0] + b[0]), 1e-6f) << "crossing " << n;
      EXPECT_NEAR(p[1], 0.5f * (a[1] + b[1]), 1e-6f) << "crossing " << n;
      EXPECT_EQ(p[2], 0.0f);
    }
    expectConsistentLinks(e);
  }
}

// Grid sides are numbered along i first (i outside, j inside), then along j (j outside, i
// inside); every cell knows each crossed side under its own side number.
TEST_F(PiContouringTest, GridSidesAreNumberedInTraceOrder)
{
  auto grid = gridKinds()[0].make(3, 3);
  Engine e;
  e.setMesh(grid.get(), nullptr);
  const PbIsovaluesList list = isoList({5.0f});
  e.setIsovaluesList(&list);
  std::vector<float> values;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      values.push_back((i + j) % 2 ? 10.0f : 0.0f); // every side crossed
  e.traceContours(values.data(), nullptr);
  const std::vector<std::pair<int, int>> expected = {{0, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 7}, {5, 8},
                                                     {0, 1}, {3, 4}, {6, 7}, {1, 2}, {4, 5}, {7, 8}};
  ASSERT_EQ(e.edges().size(), expected.size() + 1);
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const auto& edge = e.edges()[k + 1];
    EXPECT_EQ(std::make_pair(edge.lo, edge.hi), expected[k]) << "edge " << k + 1;
    EXPECT_EQ(e.nodes()[k + 1].edge, int(k + 1));
    // Each side has one crossing here, so crossing k + 1 lies on side k + 1. Contour points follow
    // the nine mesh nodes, which gives the first crossing point number 9.
    EXPECT_EQ(e.nodes()[k + 1].point, int(9 + k));
    for (int slot = 0; slot < 2; ++slot) {
      const int elem = edge.elems[slot];
      // A side on the border belongs to one cell only; its other slot is negative.
      if (elem < 0)
        continue;
      const auto el = e.elements()[elem];
      const int side = int(std::find(el.edges, el.edges + 4, int(k + 1)) - el.edges);
      ASSERT_LT(side, 4) << "edge " << k + 1 << " missing from cell " << elem;
      // Side s of a cell joins its nodes s and s + 1, wrapping round after the last. The pair is
      // sorted because a cell may walk a side against its stored direction: cell 0 walks 0, 3, 4,
      // 1 and passes from 4 to 1, while the side is stored as 1-4.
      EXPECT_EQ(std::minmax(el.nodes[side], el.nodes[(side + 1) % 4]), std::minmax(edge.lo, edge.hi));
    }
  }
  for (const auto& el : e.elements())
    EXPECT_EQ(el.numCrossed, 4);
  expectConsistentLinks(e);
}

namespace {
// Makes the base's adjustment callable from the test and its result readable, so that the expected
// isovalues come from the base itself rather than from numbers written out here.
class Adjuster : public PiVolmira {
public:
  using PiVolmira::adjustIsovalList;
  const std::vector<float>& adjusted() const { return m_adjustedIsovalues; }
};
} // namespace

// The engine moves exactly the isovalues the adjustment of its base moves.
TEST_F(PiContouringTest, IsovaluesMoveAsTheBaseAdjustmentSays)
{
  auto grid = gridKinds()[2].make(9, 9);
  Engine e;
  e.setMesh(grid.get(), nullptr);
  std::vector<float> values;
  // 7 and 11 have no common factor, so every integer from 0 to 10 occurs among the 81 nodes.
  for (int n = 0; n < 81; ++n)
    values.push_back(float((n * 7) % 11)); // integers 0 .. 10, with repeats
  // 0, 2, 3, 7 and 10 equal node values and have to move. 2.5 lies between node values, and -1 and
  // 12 lie outside their range.
  const PbIsovaluesList list = isoList({-1, 0, 2, 2.5f, 3, 7, 10, 12});
  e.setIsovaluesList(&list);
  e.traceContours(values.data(), nullptr);
  Adjuster reference;
  reference.setIsovaluesList(&list);
  reference.adjustIsovalList(81, values.data(), 0, nullptr, 0, nullptr);
  EXPECT_EQ(e.adjusted(), reference.adjusted());
  expectCrossingRule(e, values);
}

// The engine settles all tied isovalues from one pass over its node bands; each must come out
// exactly as moving it alone against every node value gives, whatever the ties look like.
TEST_F(PiContouringTest, TiedIsovaluesMoveAsWhenMovedOneByOne)
{
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float big = 1e8f; // floats 8 apart
  struct Row {
    const char* name;
    std::vector<float> field; // repeated over the 81 nodes
    std::vector<float> isovalues;
  };
  // The rows near 1e8 have node values as little as one float step of 8 apart. A hundredth of that
  // gap is 0.08, which a float of this size cannot represent, so rounding decides the result and
  // both ways of moving must round alike.
  const Row rows[] = {
    {"integers, neighbouring levels both tied",
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
     {-1, 0, 1, 2, 2.5f, 3, 7, 8, 10, 12}},
    {"equal isovalues", {1, 2, 2, 3, 5}, {2, 2, 3, 3, 5}},
    {"levels at the extremes, none beyond", {1, 1, 4, 9, 9}, {1, 9}},
    {"a few float steps apart", {big, big + 8, big + 24, big - 8, big + 64}, {big - 8, big, big + 8, big + 24}},
    {"NaN and infinities", {nan, 2, -inf, 2, 5, inf, 3}, {-inf, 2, 3, 5, inf}},
    {"tied level with values only beyond other levels", {0, 0, 10, 10, 5}, {0, 1, 2, 5, 8, 9, 10}},
    {"every value equal", {4}, {3, 4, 5}},
    {"one tied level", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {2}},
    {"one level a few float steps from its neighbours", {big, big + 8, big - 8, big + 16}, {big}},
    {"one level beside NaN and infinities", {nan, 2, inf, 2, -inf}, {2}},
    {"one level with values above only", {2, 2, 5}, {2}},
    {"one level with values below only", {2, 1, 2, 0}, {2}},
    {"one level with only an infinity above", {2, 1, inf, 2}, {2}},
    {"one level with only an infinity below", {2, -inf, 2, 5}, {2}},
    {"levels with values below only", {2, 1, 2, 0, 3}, {0.5f, 2, 3}},
    {"one level equal to every value", {2}, {2}},
  };
  auto grid = gridKinds()[2].make(9, 9);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<float> values;
    for (int n = 0; n < 81; ++n)
      values.push_back(row.field[std::size_t((n * 7) % int(row.field.size()))]);
    const PbIsovaluesList list = isoList(row.isovalues);
    Engine e;
    e.setMesh(grid.get(), nullptr);
    e.setIsovaluesList(&list);
    e.traceContours(values.data(), nullptr);

    int count = 0;
    float min, max, step;
    int regular;
    // The levels are read back from the list, so that index k means the same isovalue here and in
    // adjusted().
    const float* levels = list.getIsoList(count, min, max, step, regular);
    ASSERT_EQ(e.adjusted().size(), std::size_t(count));
    const PiIsovalueMove::Values data[1] = {{81, values.data()}};
    for (int k = 0; k < count; ++k) {
      // A fresh copy of the original level, which moveIsovalue changes in place. Each level is
      // thus moved without any influence from the others.
      float alone = levels[k];
      PiIsovalueMove::moveIsovalue(alone, data, 1, PiIsovalueMove::AllEqualRule::FIRST_ARRAY_SIZE);
      // NaN compares unequal even to itself, so EXPECT_EQ would fail where both results are NaN.
      if (std::isnan(alone))
        EXPECT_TRUE(std::isnan(e.adjusted()[k])) << "isovalue " << k;
      else
        EXPECT_EQ(e.adjusted()[k], alone) << "isovalue " << k << " (" << levels[k] << ")";
    }
    // The bands after the move: every side crossed by exactly the moved isovalues it spans
    // (a NaN end has no span to check).
    if (std::none_of(values.begin(), values.end(), [](float v) { return std::isnan(v); })) {
      expectCrossingRule(e, values);
      // Counts the crossed sides independently of the engine, because the check above sees only
      // the sides the engine recorded. Looking only at the next node along i and along j visits
      // each of the 144 sides once; -1 marks a neighbour beyond the border.
      int crossedSides = 0;
      for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j)
          for (int other : {i + 1 < 9 ? (i + 1) * 9 + j : -1, j + 1 < 9 ? i * 9 + j + 1 : -1}) {
            if (other < 0)
              continue;
            const float a = values[std::size_t(i * 9 + j)], b = values[std::size_t(other)];
            // any_of counts a side once however many isovalues cross it, just as the engine's
            // table holds one entry per side.
            crossedSides += std::any_of(e.adjusted().begin(), e.adjusted().end(),
                                        [&](float v) { return std::min(a, b) <= v && v < std::max(a, b); });
          }
      EXPECT_EQ(int(e.edges().size()) - 1, crossedSides) << "sides with crossings";
    }
  }
}

TEST_F(PiContouringTest, ContourPointsTakeTheirHeightFromTheZArray)
{
  struct Row {
    const char* name;
    bool grid;
  };
  for (const Row& row : {Row{"grid", true}, Row{"elements", false}}) {
    SCOPED_TRACE(row.name);
    Engine e;
    auto grid = gridKinds()[0].make(2, 2);
    const std::vector<float> z = {1, 1, 3, 3};
    if (row.grid) {
      e.setMesh(grid.get(), z.data());
    } else {
      e.initGeometry();
      // The same walk as the grid's cell over nodes numbered alike, so both rows share the values
      // and the expected result.
      const int quad[4] = {0, 2, 3, 1};
      e.addElems(4, quad);
      setElementPoints(e, {SbVec3f(0, 0, 1), SbVec3f(0, 1, 1), SbVec3f(1, 0, 3), SbVec3f(1, 1, 3)});
    }
    const PbIsovaluesList list = isoList({5.0f});
    e.setIsovaluesList(&list);
    const std::vector<float> values = {0, 0, 10, 10};
    e.traceContours(values.data(), z.data());
    ASSERT_EQ(e.nodes().size(), 3u);
    // The isovalue 5 lies halfway between 0 and 10, so the height is halfway between 1 and 3.
    EXPECT_FLOAT_EQ(e.nodePoint(1)[2], 2.0f);
    // Without a z array the contour points lie at 0, whatever the heights of the points.
    e.traceContours(values.data(), nullptr);
    EXPECT_EQ(e.nodePoint(1)[2], 0.0f);
  }
}

TEST_F(PiContouringTest, IsovaluesEqualToNodeValuesAreMovedAndContoursRemain)
{
  struct Row {
    const char* name;
    std::vector<float> values; // (0,0), (0,1), (1,0), (1,1)
    float isovalue;
    float adjusted;
    int numCrossings;
  };
  // A tied isovalue moves by a hundredth of the gap to a neighbouring value: 10 + 0.01 * (11 - 10)
  // = 10.01, or downwards, when nothing lies above, 10 - 0.01 * (10 - 9) = 9.99. In the corner row
  // 5 + 0.01 * (10 - 5) = 5.05, which takes the crossing off the node. A constant field offers no
  // gap, so the isovalue stays and no side encloses it.
  const Row rows[] = {
    {"values above: moved up", {10, 10, 11, 11}, 10.0f, 10.01f, 2},
    {"none above: moved down", {9, 9, 10, 10}, 10.0f, 9.99f, 2},
    {"corner at the isovalue", {0, 5, 10, 10}, 5.0f, 5.05f, 2},
    {"field equal to the isovalue: kept, no contour", {10, 10, 10, 10}, 10.0f, 10.0f, 0},
    {"isovalue away from the data: kept", {0, 0, 10, 10}, 3.0f, 3.0f, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto grid = gridKinds()[2].make(2, 2);
    Engine e;
    e.setMesh(grid.get(), nullptr);
    const PbIsovaluesList list = isoList({row.isovalue});
    e.setIsovaluesList(&list);
    e.traceContours(row.values.data(), nullptr);
    ASSERT_EQ(e.adjusted().size(), 1u);
    EXPECT_FLOAT_EQ(e.adjusted()[0], row.adjusted);
    EXPECT_EQ(int(e.nodes().size()) - 1, row.numCrossings);
    // With a single cell every side is on the border, so every crossing is a boundary crossing.
    EXPECT_EQ(int(e.boundary().size()), row.numCrossings);
    expectCrossingRule(e, row.values);
  }
}

// Saddle on the unit square: 10, 0, 10, 0 at (0,0), (1,0), (1,1), (0,1).
TEST_F(PiContouringTest, SaddleCellsPairTheShortestCornerCuts)
{
  struct Row {
    const char* name;
    float isovalue;
    float cutValue; // value of the corners the two segments cut off
  };
  const Row rows[] = {{"isovalue 2 cuts the corners of 0", 2.0f, 0.0f},
                      {"isovalue 8 cuts the corners of 10", 8.0f, 10.0f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto grid = gridKinds()[0].make(2, 2);
    Engine e;
    e.setMesh(grid.get(), nullptr);
    const PbIsovaluesList list = isoList({row.isovalue});
    e.setIsovaluesList(&list);
    const std::vector<float> values = {10, 0, 0, 10};
    e.traceContours(values.data(), nullptr);
    // All four sides run between 0 and 10, which gives four crossings besides the reserved entry.
    ASSERT_EQ(e.nodes().size(), 5u);
    expectConsistentLinks(e);
    for (int n = 1; n <= 4; ++n) {
      // A crossing in a lone cell has a partner in one slot only, and 0 in the other means no
      // partner.
      const int partner = e.nodes()[n].partners[0] ? e.nodes()[n].partners[0] : e.nodes()[n].partners[1];
      const SbVec3f mid = 0.5f * (e.nodePoint(n) + e.nodePoint(partner));
      // The corner nearest the segment's middle is the one cut off.
      int nearest = 0;
      for (int c = 1; c < 4; ++c)
        if ((grid->getNodeCoord(c) - mid).length() < (grid->getNodeCoord(nearest) - mid).length())
          nearest = c;
      EXPECT_EQ(values[nearest], row.cutValue) << "crossing " << n;
      // At isovalue 2 the crossings lie 0.2 from the corners of 0, so a segment cutting such a
      // corner is 0.2 * sqrt(2), about 0.283, long. The other pairing, round the corners of 10,
      // would give segments of about 1.13. Isovalue 8 mirrors this.
      EXPECT_LT((e.nodePoint(n) - e.nodePoint(partner)).length(), 0.3f) << "crossing " << n;
    }
  }
}

// A symmetric saddle ties the candidate segments; the cell still forms two pairs whatever the
// orientation and whichever crossing is linked first.
TEST_F(PiContouringTest, SymmetricSaddlesStillPairUp)
{
  // The second field swaps high and low corners. At isovalue 5 all crossings are side middles, so
  // neither pairing is shorter than the other.
  const std::vector<std::vector<float>> rotations = {{10, 0, 0, 10}, {0, 10, 10, 0}};
  for (const auto& values : rotations) {
    for (const GridKind& kind : gridKinds()) {
      SCOPED_TRACE(std::string(kind.name) + (values[0] == 10 ? " 10 at (0,0)" : " 0 at (0,0)"));
      auto grid = kind.make(2, 2);
      Engine e;
      e.setMesh(grid.get(), nullptr);
      const PbIsovaluesList list = isoList({5.0f});
      e.setIsovaluesList(&list);
      e.traceContours(values.data(), nullptr);
      ASSERT_EQ(e.nodes().size(), 5u);
      expectConsistentLinks(e);
    }
  }

  // A checkerboard: every cell a tied saddle, every crossing shared by two cells.
  auto grid = gridKinds()[1].make(7, 6);
  Engine e;
  e.setMesh(grid.get(), nullptr);
  std::vector<float> values;
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 6; ++j)
      values.push_back((i + j) % 2 ? 0.0f : 10.0f);
  // Every side runs between 0 and 10 and so carries three crossings. A cell has to pair twelve of
  // them, four for each isovalue, without mixing isovalues.
  const PbIsovaluesList list = isoList({2.5f, 5.0f, 7.5f});
  e.setIsovaluesList(&list);
  e.traceContours(values.data(), nullptr);
  expectConsistentLinks(e);
}

TEST_F(PiContouringTest, TrianglesSharingACrossedSideLinkThroughIt)
{
  Engine e;
  e.initGeometry();
  const int t0[3] = {0, 1, 2}, t1[3] = {0, 2, 3};
  e.addElems(3, t0);
  e.addElems(3, t1);
  setElementPoints(e, {SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(1, 1, 0), SbVec3f(0, 1, 0)});
  const PbIsovaluesList list = isoList({5.0f});
  e.setIsovaluesList(&list);
  const std::vector<float> values = {0, 10, 10, 0};
  e.traceContours(values.data(), nullptr);
  // Sides 0-1, 0-2 and 2-3 join a 0 to a 10 and are numbered in the order the triangles meet them;
  // 1-2 and 3-0 have equal ends. The shared side is entered once, as number 2.
  ASSERT_EQ(e.edges().size(), 4u);
  const auto& shared = e.edges()[2];
  EXPECT_EQ(shared.lo, 0);
  EXPECT_EQ(shared.hi, 2);
  EXPECT_EQ(shared.elems[0], 0);
  EXPECT_EQ(shared.elems[1], 1);
  // Partner slots follow the element slots of the side: slot 0 leads through triangle 0 to
  // crossing 1, and slot 1 through triangle 1 to crossing 3.
  EXPECT_EQ(e.nodes()[2].partners[0], 1);
  EXPECT_EQ(e.nodes()[2].partners[1], 3);
  EXPECT_EQ(e.boundary(), (std::vector<int>{1, 3}));
  expectConsistentLinks(e);
}

TEST_F(PiContouringTest, PolygonsBecomeFansAndStripsTheirOutline)
{
  struct Row {
    const char* name;
    std::vector<int> polygon;
    bool strip;
    std::vector<std::vector<int>> elements;
  };
  // Polygons are cut into quadrangles fanning out from the first node, with a triangle at the end
  // when the node count is odd. A strip is first turned into its outline, up the odd nodes and
  // back down the even ones: five nodes give 1, 3, 4, 2, 0, which the fan splits into {1, 3, 4, 2}
  // and {1, 2, 0}.
  const Row rows[] = {
    {"two nodes: nothing", {0, 1}, false, {}},
    {"triangle", {0, 1, 2}, false, {{0, 1, 2}}},
    {"quadrangle", {0, 1, 2, 3}, false, {{0, 1, 2, 3}}},
    {"pentagon: quadrangle and triangle", {0, 1, 2, 3, 4}, false, {{0, 1, 2, 3}, {0, 3, 4}}},
    {"hexagon: two quadrangles", {0, 1, 2, 3, 4, 5}, false, {{0, 1, 2, 3}, {0, 3, 4, 5}}},
    {"120-gon", {}, false, {}},
    {"strip of four", {0, 1, 2, 3}, true, {{1, 3, 2, 0}}},
    {"strip of five", {0, 1, 2, 3, 4}, true, {{1, 3, 4, 2}, {1, 2, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<int> polygon = row.polygon;
    std::vector<std::vector<int>> expected = row.elements;
    if (std::string(row.name) == "120-gon") {
      for (int k = 0; k < 120; ++k)
        polygon.push_back(k);
      // Each step takes two fan triangles as one quadrangle, so 120 nodes give 59 quadrangles, the
      // last being {0, 117, 118, 119}.
      for (int k = 1; k + 1 < 120; k += 2)
        expected.push_back(k + 2 <= 119 ? std::vector<int>{0, k, k + 1, k + 2} : std::vector<int>{0, k, k + 1});
    }
    Engine e;
    e.initGeometry();
    if (row.strip)
      e.addStripElems(int(polygon.size()), polygon.data());
    else
      e.addElems(int(polygon.size()), polygon.data());
    std::vector<std::vector<int>> found;
    // The state of an element doubles as its node count, so only that many entries of nodes are
    // read.
    for (const auto& el : e.elements())
      found.emplace_back(el.nodes, el.nodes + el.state);
    EXPECT_EQ(found, expected);
  }
}

// A large polygon is contoured like any other: its fan pieces link into one contour.
TEST_F(PiContouringTest, LargePolygonsAreContoured)
{
  const int n = 150;
  std::vector<SbVec3f> points;
  std::vector<float> values;
  std::vector<int> polygon;
  for (int k = 0; k < n; ++k) {
    const float a = 6.2831853f * float(k) / float(n);
    points.emplace_back(std::cos(a), std::sin(a), 0.0f);
    values.push_back(std::cos(a)); // a ramp along x
    polygon.push_back(k);
  }
  Engine e;
  e.initGeometry();
  e.addElems(n, polygon.data());
  setElementPoints(e, points);
  const PbIsovaluesList list = isoList({0.3f});
  e.setIsovaluesList(&list);
  e.traceContours(values.data(), nullptr);
  expectConsistentLinks(e);
  // The outline is convex and the field is a ramp, so the contour is one chord that meets the
  // outline twice. The crossings on the fan's inner sides are shared by two pieces and must not
  // count as boundary.
  EXPECT_EQ(e.boundary().size(), 2u);
  for (int node = 1; node < int(e.nodes().size()); ++node)
    EXPECT_NEAR(e.nodePoint(node)[0], 0.3f, 1e-3f) << "crossing " << node;
}

// Square (0,0) (1,0) (1,1) (0,1) and (2,0) (2,1) beside it; the second cells run clockwise.
std::unique_ptr<PbMesh2D> orientedMesh(const std::string& kind, bool orient)
{
  // These arrays end with the function while the mesh lives on, so the mesh must not depend on
  // them afterwards.
  const float x[6] = {0, 1, 1, 0, 2, 2}, y[6] = {0, 0, 1, 1, 0, 1};
  PbIndexedMesh2D* mesh = nullptr;
  if (kind == "triangle") {
    const int t[6] = {0, 1, 2, 0, 3, 2};
    mesh = new PbTriangleMesh2D(6, x, y, 2, t, TRUE);
  } else if (kind == "quadrangle") {
    const int q[8] = {0, 1, 2, 3, 1, 2, 5, 4};
    mesh = new PbQuadrangleMesh2D(6, x, y, 2, q, TRUE);
  } else {
    const int nodes[8] = {0, 1, 2, 3, 1, 2, 5, 4}, sizes[2] = {4, 4};
    mesh = new PbIndexedMesh2D(6, x, y, 2, nodes, sizes, TRUE);
  }
  // Without this request the clockwise cells keep the order they are given in.
  if (orient)
    mesh->setElemOrientation(PbIndexedMesh2D::COUNTER_CLOCKWISE);
  return std::unique_ptr<PbMesh2D>(mesh);
}

TEST_F(PiContouringTest, UnstructuredCellsAreTurnedRoundWhenTheyRunClockwise)
{
  struct Row {
    const char* kind;
    bool orient;
    std::vector<std::vector<int>> elements;
  };
  // All kinds keep the counter-clockwise first cell as it is. When turned round, a triangle or
  // quadrangle keeps its first node, {1, 2, 5, 4} becoming {1, 4, 5, 2}, whereas an indexed cell
  // is reversed from end to end into {4, 5, 2, 1}.
  const Row rows[] = {
    {"triangle", false, {{0, 1, 2}, {0, 3, 2}}},         {"triangle", true, {{0, 1, 2}, {0, 2, 3}}},
    {"quadrangle", false, {{0, 1, 2, 3}, {1, 2, 5, 4}}}, {"quadrangle", true, {{0, 1, 2, 3}, {1, 4, 5, 2}}},
    {"indexed", false, {{0, 1, 2, 3}, {1, 2, 5, 4}}},    {"indexed", true, {{0, 1, 2, 3}, {4, 5, 2, 1}}},
  };
  const PbIsovaluesList list = isoList({0.5f, 1.5f});
  const std::vector<float> values = {0, 1, 1, 0, 2, 2}; // a ramp along x
  // Holds the points of the rows without orientation. Each such row must come directly before its
  // oriented twin, which compares itself with the last entry.
  std::vector<std::vector<float>> pointsWithout;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.kind) + (row.orient ? ", oriented" : ""));
    auto mesh = orientedMesh(row.kind, row.orient);
    Engine e;
    e.setMesh(mesh.get(), nullptr);
    EXPECT_EQ(e.meshKind(), PiContouring::INDEXED_ELEMENTS);
    std::vector<std::vector<int>> found;
    for (const auto& el : e.elements())
      found.emplace_back(el.nodes, el.nodes + el.state);
    EXPECT_EQ(found, row.elements);
    // The same contour points either way.
    e.setIsovaluesList(&list);
    e.traceContours(values.data(), nullptr);
    expectConsistentLinks(e);
    // Folds x and y into one number per point. With y between 0 and 1, the factor 10 keeps points
    // of different contours apart: x = 0.5 gives 5 to 6 and x = 1.5 gives 15 to 16.
    std::vector<float> xs;
    for (int n = 1; n < int(e.nodes().size()); ++n)
      xs.push_back(e.nodePoint(n)[0] * 10.0f + e.nodePoint(n)[1]);
    // Turning a cell round can change the order in which sides are met and crossings numbered, so
    // the points are compared as sorted sets.
    std::sort(xs.begin(), xs.end());
    if (!row.orient)
      pointsWithout.push_back(xs);
    else
      EXPECT_EQ(xs, pointsWithout.back());
  }
}

// A turned-round indexed cell may have any number of nodes.
TEST_F(PiContouringTest, LargeClockwiseIndexedCellsAreTurnedRound)
{
  const int n = 150;
  std::vector<float> x, y, values;
  std::vector<int> nodes;
  for (int k = 0; k < n; ++k) {
    const float a = -6.2831853f * float(k) / float(n); // clockwise
    x.push_back(std::cos(a));
    y.push_back(std::sin(a));
    values.push_back(std::cos(a));
    nodes.push_back(k);
  }
  PbIndexedMesh2D mesh(n, x.data(), y.data(), 1, nodes.data(), &n, TRUE);
  mesh.setElemOrientation(PbIndexedMesh2D::COUNTER_CLOCKWISE);
  Engine e;
  e.setMesh(&mesh, nullptr);
  // A fan of n nodes has n - 2 triangles, taken in pairs and rounded up: 148 triangles make 74
  // elements.
  ASSERT_EQ(e.elements().size(), std::size_t((n - 2 + 1) / 2));
  const auto first = e.elements()[0];
  // The list is reversed as a whole, so the fan now starts from the last node, 149, followed by
  // 148, 147 and 146.
  EXPECT_EQ(std::vector<int>(first.nodes, first.nodes + 4), (std::vector<int>{n - 1, n - 2, n - 3, n - 4}));
  const PbIsovaluesList list = isoList({0.3f});
  e.setIsovaluesList(&list);
  e.traceContours(values.data(), nullptr);
  expectConsistentLinks(e);
  EXPECT_EQ(e.boundary().size(), 2u);
}

TEST_F(PiContouringTest, ThresholdsRemoveOrTrimElements)
{
  struct Row {
    const char* name;
    bool transparencyOn;
    float thresholdTransparency;
    std::vector<float> values; // (0,0), (0,1), (1,0), (1,1)
    PiContouring::MeshKind kind;
    int state;
    std::vector<int> nodes;
  };
  // The minimum threshold is 5, and a value equal to it is already outside. The cell walks nodes
  // 0, 2, 3, 1, so dropping node 2 leaves the triangle {0, 3, 1}; with fewer than three nodes
  // inside, the element goes. Removal applies only when transparency is on and the threshold is
  // fully transparent. The geometry then counts as indexed elements, even if no node is dropped.
  const Row rows[] = {
    {"four inside: kept", true, 1.0f, {8, 9, 6, 7}, PiContouring::INDEXED_ELEMENTS, 4, {0, 2, 3, 1}},
    {"three inside: their triangle", true, 1.0f, {8, 9, 1, 7}, PiContouring::INDEXED_ELEMENTS, 3, {0, 3, 1}},
    {"node on the threshold is outside", true, 1.0f, {8, 9, 5, 7}, PiContouring::INDEXED_ELEMENTS, 3, {0, 3, 1}},
    {"two inside: removed", true, 1.0f, {8, 1, 1, 7}, PiContouring::INDEXED_ELEMENTS, 0, {}},
    {"threshold kept visible: untouched", true, 0.5f, {8, 1, 1, 7}, PiContouring::CARTESIAN_GRID, 4, {0, 2, 3, 1}},
    {"transparency off: untouched", false, 1.0f, {8, 1, 1, 7}, PiContouring::CARTESIAN_GRID, 4, {0, 2, 3, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PbLinearDataMapping mapping = blueToRed();
    mapping.setMinThreshold(5.0f, SbColor(0, 1, 0), row.thresholdTransparency);
    mapping.enableThresholds(TRUE, FALSE);
    mapping.enableTransparency(row.transparencyOn);
    auto grid = gridKinds()[0].make(2, 2);
    Engine e;
    e.setMesh(grid.get(), nullptr);
    e.setDataMapping(&mapping);
    e.removeThresholdElements(row.values.data());
    EXPECT_EQ(e.meshKind(), row.kind);
    // A removed element keeps its place in the table with state 0, so the indices of the others
    // stay valid.
    ASSERT_EQ(e.elements().size(), 1u);
    EXPECT_EQ(e.elements()[0].state, row.state);
    if (row.state) {
      const auto first = e.elements()[0];
      EXPECT_EQ(std::vector<int>(first.nodes, first.nodes + row.state), row.nodes);
    }
  }
}

// Removed elements make no crossings: the contour stops at the deleted zone.
TEST_F(PiContouringTest, ContoursStopAtRemovedElements)
{
  PbLinearDataMapping mapping = blueToRed();
  mapping.setMaxThreshold(8.0f, SbColor(0, 1, 0), 1.0f);
  mapping.enableThresholds(FALSE, TRUE);
  mapping.enableTransparency(TRUE);
  auto grid = gridKinds()[0].make(3, 2);
  Engine e;
  e.setMesh(grid.get(), nullptr);
  e.setDataMapping(&mapping);
  // Along i: 0, 5, 10. The second cell has two nodes at 10, beyond the max threshold.
  const std::vector<float> values = {0, 0, 5, 5, 10, 10};
  const PbIsovaluesList list = isoList({2.5f, 7.5f});
  e.setIsovaluesList(&list);
  // Has to run before the trace, which works on the elements that are left. 7.5 is enclosed only
  // by the sides from 5 to 10 in the second cell, so with that cell gone only the two crossings of
  // 2.5 remain.
  e.removeThresholdElements(values.data());
  e.traceContours(values.data(), nullptr);
  for (int n = 1; n < int(e.nodes().size()); ++n)
    EXPECT_FLOAT_EQ(e.adjusted()[e.nodes()[n].isoIndex], 2.5f) << "crossing " << n;
  EXPECT_EQ(e.nodes().size(), 3u);
  expectConsistentLinks(e);
}

TEST_F(PiContouringTest, PolarCrossingsOnConstantRadiusSidesLieOnTheCircle)
{
  const float r[2] = {1.0f, 2.0f};
  const float t[3] = {0.0f, 0.7853982f, 1.5707964f};
  PbPolarGrid2D grid(2, 3, r, t, TRUE);
  Engine e;
  e.setMesh(&grid, nullptr);
  // The value grows with the angle only, so only the sides of constant radius are crossed.
  const std::vector<float> values = {0, 10, 20, 0, 10, 20};
  const PbIsovaluesList list = isoList({5.0f, 15.0f});
  e.setIsovaluesList(&list);
  e.traceContours(values.data(), nullptr);
  // Each of the two circles is crossed by 5 in its first angle step and by 15 in its second, which
  // makes four crossings besides the reserved entry.
  ASSERT_EQ(e.nodes().size(), 5u);
  for (int n = 1; n <= 4; ++n) {
    const auto& edge = e.edges()[e.nodes()[n].edge];
    // Nodes are numbered 3i + j with i along the radius, so lo / 3 is the radius index; both ends
    // of a crossed side share it.
    const float radius = r[edge.lo / 3];
    const SbVec3f p = e.nodePoint(n);
    // Interpolating along the straight chord would place these points at about 0.924 of the
    // radius, cos(pi/8), so this check requires interpolation in the angle.
    EXPECT_NEAR(std::hypot(p[0], p[1]), radius, 1e-5f) << "crossing " << n;
    // 5 lies halfway between the values at 0 and pi/4, which gives pi/8; 15 lies halfway between
    // those at pi/4 and pi/2, which gives 3 pi/8.
    const float expectedAngle = e.adjusted()[e.nodes()[n].isoIndex] < 10.0f ? 0.3926991f : 1.1780972f;
    EXPECT_NEAR(std::atan2(p[1], p[0]), expectedAngle, 1e-5f) << "crossing " << n;
  }
  expectConsistentLinks(e);
}

// Every geometry, traced with many isovalues on a field with hills and saddles, follows the
// crossing rule and links every crossing consistently.
TEST_F(PiContouringTest, EveryMeshKindLinksEveryCrossing)
{
  std::vector<float> iso;
  for (int k = -10; k <= 14; ++k)
    iso.push_back(float(k) * 0.9f);
  const PbIsovaluesList list = isoList(iso);
  for (const MeshKind& kind : meshKinds()) {
    SCOPED_TRACE(kind.name);
    auto mesh = kind.make(17, 13);
    Engine e;
    e.setMesh(mesh.get(), nullptr);
    EXPECT_EQ(e.meshKind(), kind.kind);
    e.setIsovaluesList(&list);
    const std::vector<float> values = valuesAt(e, wavy);
    e.traceContours(values.data(), nullptr);
    // The two checks below loop over what was found and would pass on empty tables, so a
    // substantial number of crossings is required first.
    EXPECT_GT(e.nodes().size(), 100u);
    expectConsistentLinks(e);
    expectCrossingRule(e, values);
  }
  {
    SCOPED_TRACE("polygons given one by one");
    Engine e;
    e.initGeometry();
    std::vector<SbVec3f> points;
    const int nx = 15, ny = 11;
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < ny; ++j)
        points.emplace_back(float(i) + 0.3f * float(j % 2), float(j), 0.0f);
    for (int i = 0; i + 1 < nx; ++i)
      for (int j = 0; j + 1 < ny; ++j) {
        const int n = i * ny + j;
        // About every third cell is split along the diagonal from n to n + ny + 1, so triangles
        // and quadrangles lie side by side and must share the crossings on their common sides.
        if ((i + j) % 3 == 0) {
          const int a[3] = {n, n + ny, n + ny + 1}, b[3] = {n, n + ny + 1, n + 1};
          e.addElems(3, a);
          e.addElems(3, b);
        } else {
          const int q[4] = {n, n + ny, n + ny + 1, n + 1};
          e.addElems(4, q);
        }
      }
    setElementPoints(e, points);
    e.setIsovaluesList(&list);
    const std::vector<float> values = valuesAt(e, wavy);
    e.traceContours(values.data(), nullptr);
    EXPECT_GT(e.nodes().size(), 100u);
    expectConsistentLinks(e);
    expectCrossingRule(e, values);
  }
}

// Moving an isovalue off a node value can carry it past its neighbour in the list; crossings
// still follow the rule and stay in ascending order along each side.
TEST_F(PiContouringTest, IsovaluesReorderedByTheMoveStillFollowTheRule)
{
  auto grid = gridKinds()[0].make(3, 2);
  Engine e;
  e.setMesh(grid.get(), nullptr);
  const std::vector<float> values = {10, 10, 11, 11, 9, 9};
  const PbIsovaluesList list = isoList({10.0f, 10.005f});
  e.setIsovaluesList(&list);
  e.traceContours(values.data(), nullptr);
  ASSERT_EQ(e.adjusted().size(), 2u);
  // 10 equals a node value and moves to 10 + 0.01 * (11 - 10) = 10.01, past 10.005, which is tied
  // to nothing and stays. The adjusted list is therefore no longer ascending.
  EXPECT_GT(e.adjusted()[0], e.adjusted()[1]);
  expectCrossingRule(e, values);
  expectConsistentLinks(e);
  // Crossings along a side are ordered by isovalue, not by index in the list: on the side from 10
  // to 11, index 1 at 10.005 comes before index 0 at 10.01.
  for (int k = 1; k < int(e.edges().size()); ++k) {
    const auto& edge = e.edges()[k];
    for (int c = 1; c < edge.numCrossings; ++c)
      EXPECT_LT(e.adjusted()[e.nodes()[edge.firstNode + c - 1].isoIndex],
                e.adjusted()[e.nodes()[edge.firstNode + c].isoIndex]);
  }
}

// A second trace of the same geometry, without a new setMesh, starts again from the geometry's
// own points and gives the same result.
TEST_F(PiContouringTest, RepeatedTracesReplaceTheContourPoints)
{
  auto grid = gridKinds()[0].make(5, 5);
  Engine e;
  e.setMesh(grid.get(), nullptr);
  const PbIsovaluesList list = isoList({1.0f, 2.5f});
  e.setIsovaluesList(&list);
  // Taken before the first trace, while points() still holds just the 25 mesh nodes.
  const std::vector<float> values = valuesAt(e, wavy);
  e.traceContours(values.data(), nullptr);
  const std::size_t numPoints = e.points().size();
  const std::size_t numNodes = e.nodes().size();
  EXPECT_EQ(numPoints, 25 + numNodes - 1);
  e.traceContours(values.data(), nullptr);
  // Had the second trace kept the contour points of the first, the table would grow by another
  // numNodes - 1 entries.
  EXPECT_EQ(e.points().size(), numPoints);
  EXPECT_EQ(e.nodes().size(), numNodes);
  expectConsistentLinks(e);
}

TEST_F(PiContouringTest, EmptyListOrMissingValuesLeaveTheTablesEmpty)
{
  auto grid = gridKinds()[0].make(3, 3);
  Engine e;
  e.setMesh(grid.get(), nullptr);
  const std::vector<float> values = valuesAt(e, wavy);
  PbIsovaluesList empty;
  empty.setIrregularIsoList(0, nullptr);
  e.setIsovaluesList(&empty);
  e.traceContours(values.data(), nullptr);
  EXPECT_EQ(e.edges().size(), 1u);
  EXPECT_EQ(e.nodes().size(), 1u);
  EXPECT_TRUE(e.boundary().empty());
  e.setIsovaluesList(nullptr);
  e.traceContours(values.data(), nullptr);
  EXPECT_EQ(e.nodes().size(), 1u);
  e.traceContours(nullptr, nullptr);
  EXPECT_EQ(e.nodes().size(), 1u);
}

// Elements naming points the geometry does not have are left out instead of read past the end.
TEST_F(PiContouringTest, ElementsOutsideThePointsAreSkipped)
{
  Engine e;
  e.initGeometry();
  // Node 7 lies beyond both the three points and the three values.
  const int good[3] = {0, 1, 2}, bad[3] = {0, 2, 7};
  e.addElems(3, good);
  e.addElems(3, bad);
  setElementPoints(e, {SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(0, 1, 0)});
  const PbIsovaluesList list = isoList({5.0f});
  e.setIsovaluesList(&list);
  const std::vector<float> values = {0, 10, 10};
  e.traceContours(values.data(), nullptr);
  // The element stays in the table with state 0, and the good triangle is still traced: its sides
  // 0-1 and 2-0 give the two crossings counted below.
  EXPECT_EQ(e.elements()[1].state, 0);
  EXPECT_EQ(e.nodes().size(), 3u);
  expectConsistentLinks(e);
}

} // namespace
