/*
 * Exercises PbFaultLine, which merges a mesh's limit edges and candidate fault segments into one
 * numbered list of points and edges. A typical test builds a small grid, constructs the line on
 * it, passes candidates to addEdge and calls lastEdge before reading the results. In those results
 * the mesh points precede the fault points and the limit edges precede the fault edges, so the
 * fault part is found by offset. A probe subclass opens the protected geometric helpers, which are
 * checked directly on cases worked out by hand.
 */
#include <gtest/gtest.h>

#include "MeshTestMeshes.h"

#include <Tessaro/mesh/PbFaultLine.h>
#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Opens the protected tests of the fault line.
class FaultLineProbe : public PbFaultLine {
public:
  using PbFaultLine::checkEdgeInters;
  using PbFaultLine::checkEdgeLineInters;
  using PbFaultLine::getDistanceToEdge;
  using PbFaultLine::getMeshNodeIndex;
  using PbFaultLine::intersSegmentRectangle;
  using PbFaultLine::PbFaultLine;
  using PbFaultLine::pintersSegmentLine;
  using PbFaultLine::pintersSegmentSegment;
  using PbFaultLine::pscanLine2D;
};

// Nodes are numbered column by column: node i * numY + j lies in column i and row j. On the 3 x 3
// grid of side 2, node 5 is column 1, row 2, at (1, 2).
std::unique_ptr<PbRegularCartesianGrid2D> grid(int numX, int numY, float xmax, float ymax)
{
  return std::make_unique<PbRegularCartesianGrid2D>(numX, numY, 0.0f, 0.0f, xmax, ymax, TRUE);
}

struct Segment {
  SbVec2f p0, p1;
};

// Has to stay in the namespace of Segment, where argument-dependent lookup finds it for failure
// messages.
std::ostream& operator<<(std::ostream& out, const Segment& s)
{
  return out << "(" << s.p0[0] << ", " << s.p0[1] << ")-(" << s.p1[0] << ", " << s.p1[1] << ")";
}

// The fault segments kept, by their coordinates: the segments after the limit edges.
std::vector<Segment> faultSegments(const PbFaultLine& line, int numLimitEdges)
{
  std::vector<Segment> result;
  // The start offset must equal the number of limit edges: a smaller one would mix limit edges
  // into the result, a larger one would lose fault segments.
  for (int i = numLimitEdges; i < line.getNumEdges(); ++i) {
    const Pair e = line.getEdge(i);
    result.push_back({line.getPoints()[e.i0], line.getPoints()[e.i1]});
  }
  return result;
}

TEST(PbFaultLine, ConstructionTakesNodesLimitsAndTolerance)
{
  auto mesh = grid(3, 3, 2.0f, 2.0f);
  const int counts[2] = {3, 2};
  PbFaultLine line(mesh.get(), 2, counts);
  ASSERT_EQ(line.getNumPoints(), 9);
  EXPECT_EQ(line.getNumMeshPoints(), 9);
  EXPECT_EQ(line.getPoints()[5], SbVec2f(1.0f, 2.0f));
  // The limit 0 1 2 5 8 7 6 3, closed on its first node.
  const int expected[8][2] = {{0, 1}, {1, 2}, {2, 5}, {5, 8}, {8, 7}, {7, 6}, {6, 3}, {3, 0}};
  ASSERT_EQ(line.getNumEdges(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(line.getEdge(i).i0, expected[i][0]) << "edge " << i;
    EXPECT_EQ(line.getEdge(i).i1, expected[i][1]) << "edge " << i;
  }
  // An index outside the list gives a pair starting with 0, which is also a valid node number, so
  // a caller has to check against getNumEdges instead of testing the pair.
  EXPECT_EQ(line.getEdge(8).i0, 0);
  EXPECT_EQ(line.getEdge(-1).i1, 0);
  EXPECT_EQ(line.getNumValuesSet(), 0);
  EXPECT_EQ(line.getValuesSet(0), nullptr);
}

// A mesh with a hole: the outer limit and the hole limit are each closed on their own first
// node, and no segment joins the two.
TEST(PbFaultLine, EachLimitClosesOnItself)
{
  class HoledSquare : public TestTriangleMesh {
  public:
    // The square (0,0)-(3,3) around the hole (1,1)-(2,2), in eight triangles.
    HoledSquare()
      : TestTriangleMesh({0, 3, 3, 0, 1, 2, 2, 1}, {0, 0, 3, 3, 1, 1, 2, 2},
                         {{0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}})
    {
    }
    void getLimitIndices(PbArrayOfInt& nodes, PbArrayOfInt& sizes) const override
    {
      for (int n : {0, 1, 2, 3, 4, 5, 6, 7})
        nodes.add(n);
      // The sizes cut the flat node list into loops, 0 to 3 and 4 to 7. Read as a single loop of
      // eight, the list would give edges 3-4 and 7-0 in place of 3-0 and 7-4.
      sizes.add(4);
      sizes.add(4);
    }
  } mesh;
  PbFaultLine line(&mesh, 0, nullptr);
  const int expected[8][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};
  ASSERT_EQ(line.getNumEdges(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(line.getEdge(i).i0, expected[i][0]) << "edge " << i;
    EXPECT_EQ(line.getEdge(i).i1, expected[i][1]) << "edge " << i;
  }
}

// The candidate tests, on a 10 x 10 square: tolerance 0.00025 x 14.14 = 0.0035355.
struct CandidateRow {
  const char* name;
  int numX; // nodes along x over [0, 10]; 2 along y
  std::vector<Segment> candidates;
  std::vector<Segment> kept;
  // Points beyond the mesh nodes. A shared end counts once, so two segments meeting at A0 give 3.
  int numFaultPoints;
};

std::ostream& operator<<(std::ostream& out, const CandidateRow& row)
{
  return out << row.name;
}

class FaultLineCandidates : public ::testing::TestWithParam<CandidateRow> {};

TEST_P(FaultLineCandidates, KeepsTheCleanSegments)
{
  const CandidateRow& row = GetParam();
  auto mesh = grid(row.numX, 2, 10.0f, 10.0f);
  // With two nodes along y, the whole grid lies on its boundary, and a closed loop has as many
  // edges as nodes: 4 for numX 2, 22 for numX 11.
  const int numLimitEdges = 2 * row.numX;
  std::vector<int> counts(row.candidates.size(), 2);
  PbFaultLine line(mesh.get(), int(counts.size()), counts.data());
  // The ends get z 7 and -7, but the expected results depend on x and y alone. If z entered the
  // length, a candidate would measure at least 14 and the rows that drop short ones would fail.
  for (const Segment& s : row.candidates)
    line.addEdge(SbVec3f(s.p0[0], s.p0[1], 7.0f), SbVec3f(s.p1[0], s.p1[1], -7.0f));
  line.lastEdge();

  const std::vector<Segment> kept = faultSegments(line, numLimitEdges);
  ASSERT_EQ(kept.size(), row.kept.size());
  for (size_t i = 0; i < kept.size(); ++i)
    for (int k = 0; k < 2; ++k) {
      // The margin 1e-4 is far below the tolerance of 0.0035355, so a missing snap of 0.002 still
      // shows as a failure.
      EXPECT_NEAR(kept[i].p0[k], row.kept[i].p0[k], 1e-4) << "segment " << i << ": " << kept[i];
      EXPECT_NEAR(kept[i].p1[k], row.kept[i].p1[k], 1e-4) << "segment " << i << ": " << kept[i];
    }
  EXPECT_EQ(line.getNumPoints() - line.getNumMeshPoints(), row.numFaultPoints);
}

const SbVec2f A0(2, 5), A1(8, 5);
// Tied to the 10 x 10 square by 0.00025 * sqrt(200). Another grid size would change it, and the
// cut positions below with it.
const float tolerance = 0.0035355f;

// A cut end lies where the candidate leaves the band of one tolerance around the longer segment.
// From (5, 5.002) to (3, 5.102) y gains 0.1, so 5.0035355 is reached after 0.0015355 / 0.1 =
// 0.015355 of the way, at x = 5 - 2 * 0.015355 = 4.96929. The candidate dropped after its cut is
// 0.0040 long at first, but only 0.0022 of it lies beyond the band. Snapping goes by distance to a
// held end: (2.002, 5.001) is 0.0022 from A0.
INSTANTIATE_TEST_SUITE_P(
  Rows, FaultLineCandidates,
  ::testing::Values(
    CandidateRow{"shorter than the tolerance", 2, {{{5, 5}, {5.002f, 5}}}, {}, 0},
    CandidateRow{"end snapped onto a held end", 2, {{A0, A1}, {{2.002f, 5.001f}, {2, 8}}}, {{A0, A1}, {A0, {2, 8}}}, 3},
    CandidateRow{"duplicate in reverse", 2, {{A0, A1}, {{8.001f, 5}, {2.002f, 5.001f}}}, {{A0, A1}}, 2},
    CandidateRow{"running along a longer one from a shared end", 2, {{A0, {5, 5.002f}}, {A0, A1}}, {{A0, A1}}, 2},
    CandidateRow{"shallow end inside the band is cut back",
                 2,
                 {{A0, A1}, {{5, 5.002f}, {3, 5.102f}}},
                 {{A0, A1}, {{4.96929f, 5 + tolerance}, {3, 5.102f}}},
                 4},
    CandidateRow{"end on the segment leaving at a clear angle stays",
                 2,
                 {{A0, A1}, {{5, 5.002f}, {5, 8}}},
                 {{A0, A1}, {{5, 5.002f}, {5, 8}}},
                 4},
    CandidateRow{"cut back to less than the tolerance is dropped",
                 2,
                 {{A0, A1}, {{5, 5.0034f}, {5.004f, 5.0037f}}},
                 {{A0, A1}},
                 2},
    CandidateRow{"crossing segments are both kept", 2, {{A0, A1}, {{5, 3}, {5, 6}}}, {{A0, A1}, {{5, 3}, {5, 6}}}, 4},
    // The bottom limit edge is 10 long here: the shorter candidate is cut back from it.
    CandidateRow{"shorter candidate cut by a limit edge",
                 2,
                 {{{0.5f, 0.002f}, {4.5f, 0.202f}}},
                 {{{0.53071f, tolerance}, {4.5f, 0.202f}}},
                 2},
    // The bottom limit edges are 1 long here: the longer candidate is never moved.
    CandidateRow{"longer candidate not moved by limit edges",
                 11,
                 {{{0.5f, 0.002f}, {4.5f, 0.202f}}},
                 {{{0.5f, 0.002f}, {4.5f, 0.202f}}},
                 2}),
  [](const ::testing::TestParamInfo<CandidateRow>& info) {
    // GoogleTest wants parameterised test names that are unique and free of spaces or punctuation,
    // so row names must still differ after the replacement.
    std::string name = info.param.name;
    for (char& c : name)
      if (!isalnum(static_cast<unsigned char>(c)))
        c = '_';
    return name;
  });

// On a 3 x 3 grid of unit cells (node clearance 0.02 x 1.414), a fault passes 0.01 from the
// interior node 4 and ends 0.011 from the boundary node 3: both are removed, the limit edges of
// node 3 now end at the fault's near end, and the points and values are renumbered.
TEST(PbFaultLine, NodesCloseToAFaultAreRemoved)
{
  auto mesh = grid(3, 3, 2.0f, 2.0f);
  std::vector<float> values(9), other(9), perCell(4, 1.0f);
  // The offset of 100 tells the two sets apart, so swapped sets would show in the value checks.
  for (int n = 0; n < 9; ++n) {
    values[n] = float(n);
    other[n] = 100.0f + n;
  }
  // Sets indexed 2 and 5, and a per-cell set that has no value per node.
  mesh->addValuesSet(5, other.data(), "other");
  mesh->addValuesSet(2, values.data(), "values");
  mesh->addValuesSet(3, perCell.data(), PbMesh::PER_CELL, "cells");

  const int count = 2;
  PbFaultLine line(mesh.get(), 1, &count);
  line.addEdge(SbVec3f(1.01f, 0.005f, 0), SbVec3f(1.01f, 1.5f, 0));
  line.lastEdge();

  // Nine nodes less two leave seven; the two fault ends bring the total back to nine.
  EXPECT_EQ(line.getNumMeshPoints(), 7);
  ASSERT_EQ(line.getNumPoints(), 9);
  // Old nodes 0 to 2 keep their numbers, 5 to 8 move down to 3 to 6, and the fault ends follow as
  // 7 and 8.
  const std::vector<SbVec2f> points = {{0, 0}, {0, 1}, {0, 2},          {1, 2},       {2, 0},
                                       {2, 1}, {2, 2}, {1.01f, 0.005f}, {1.01f, 1.5f}};
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(line.getPoints()[i], points[i]) << "point " << i;

  // The old limit edges 6-3 and 3-0 appear as 4-7 and 7-0: fault end 7 takes the place of the
  // removed node, which keeps the limit closed. The last pair is the fault itself.
  const int expected[9][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 6}, {6, 5}, {5, 4}, {4, 7}, {7, 0}, {7, 8}};
  ASSERT_EQ(line.getNumEdges(), 9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(line.getEdge(i).i0, expected[i][0]) << "edge " << i;
    EXPECT_EQ(line.getEdge(i).i1, expected[i][1]) << "edge " << i;
  }

  // The per-cell set is left out. The other two come in order of their index, 2 before 5, although
  // they were added the other way round.
  ASSERT_EQ(line.getNumValuesSet(), 2);
  EXPECT_EQ(line.getValuesSetIndex(0), 2);
  EXPECT_EQ(line.getValuesSetIndex(1), 5);
  EXPECT_EQ(line.getValuesSetIndex(2), -1);
  // Values move with their nodes: position 3 holds the 5 of old node 5. The fault ends have no
  // mesh value and get 0 in both sets.
  const float kept[9] = {0, 1, 2, 5, 6, 7, 8, 0, 0};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(line.getValuesSet(0)[i], kept[i]) << "value " << i;
    EXPECT_EQ(line.getValuesSet(1)[i], i < 7 ? 100.0f + kept[i] : 0.0f) << "value " << i;
  }

  // Final: later candidates are ignored.
  line.addEdge(SbVec3f(0.5f, 0.5f, 0), SbVec3f(0.5f, 1.5f, 0));
  line.lastEdge();
  EXPECT_EQ(line.getNumEdges(), 9);
}

// Point counts below 1 only size the storage: they corrupt nothing.
TEST(PbFaultLine, CountsBelowOneCorruptNothing)
{
  auto mesh = grid(3, 3, 2.0f, 2.0f);
  const int counts[3] = {0, -40, 2};
  PbFaultLine line(mesh.get(), 3, counts);
  // Both segments stay 0.5 away from the nearest nodes, so no node is removed: 9 + 4 points, and 8
  // limit edges + 2.
  line.addEdge(SbVec3f(0.5f, 0.5f, 0), SbVec3f(1.5f, 0.5f, 0));
  line.addEdge(SbVec3f(0.5f, 1.5f, 0), SbVec3f(1.5f, 1.5f, 0));
  line.lastEdge();
  EXPECT_EQ(line.getNumMeshPoints(), 9);
  EXPECT_EQ(line.getNumPoints(), 13);
  EXPECT_EQ(line.getNumEdges(), 10);
}

TEST(PbFaultLine, FindsMeshNodesAtExactPositions)
{
  auto mesh = grid(3, 3, 2.0f, 2.0f);
  FaultLineProbe line(mesh.get(), 0, nullptr);
  EXPECT_EQ(line.getMeshNodeIndex(SbVec2f(1, 1)), 4);
  EXPECT_EQ(line.getMeshNodeIndex(SbVec2f(2, 0)), 6);
  // The match is exact: an offset of 0.0001 already gives -1, just like a position outside the
  // mesh.
  EXPECT_EQ(line.getMeshNodeIndex(SbVec2f(1, 1.0001f)), -1);
  EXPECT_EQ(line.getMeshNodeIndex(SbVec2f(5, 5)), -1);
}

TEST(PbFaultLine, SceneGraphDrawsPointsAndSegments)
{
  tessaroTestInit();
  auto mesh = grid(2, 2, 1.0f, 1.0f);
  const int count = 2;
  PbFaultLine line(mesh.get(), 1, &count);
  line.addEdge(SbVec3f(0.2f, 0.5f, 0), SbVec3f(0.8f, 0.5f, 0));
  line.lastEdge();
  SoSeparator* root = line.getSceneGraph();
  // Inventor deletes a node when its reference count drops back to zero, so the test holds its own
  // reference until the last check.
  root->ref();
  ASSERT_EQ(root->getNumChildren(), 2);
  auto* coords = dynamic_cast<SoCoordinate3*>(root->getChild(0));
  auto* lines = dynamic_cast<SoIndexedLineSet*>(root->getChild(1));
  ASSERT_TRUE(coords && lines);
  ASSERT_EQ(coords->point.getNum(), 6);
  EXPECT_EQ(coords->point[4], SbVec3f(0.2f, 0.5f, 0));
  // Each edge takes three entries, two point numbers and the -1 that ends a polyline, so 5 edges
  // give 15. The four limit edges fill entries 0 to 11 and the fault starts at 12.
  ASSERT_EQ(lines->coordIndex.getNum(), 15);
  EXPECT_EQ(lines->coordIndex[12], 4);
  EXPECT_EQ(lines->coordIndex[13], 5);
  EXPECT_EQ(lines->coordIndex[14], -1);
  EXPECT_EQ(line.getSceneGraph(), root);
  // The second call returned the same root but added another pair of nodes to it, hence 4 children
  // instead of 2.
  EXPECT_EQ(root->getNumChildren(), 4);
  root->unref();
}

TEST(PbFaultLine, GeometryTests)
{
  using P = FaultLineProbe;
  // The first corner is repeated, so five points describe four sides.
  const SbVec2f square[5] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
  // The result counts the sides met by a ray towards +x: an odd count means inside. From (-1, 1)
  // the ray meets both x = 0 and x = 2.
  EXPECT_EQ(P::pscanLine2D(SbVec2f(1, 1), 5, square), 1);
  EXPECT_EQ(P::pscanLine2D(SbVec2f(3, 1), 5, square), 0);
  EXPECT_EQ(P::pscanLine2D(SbVec2f(-1, 1), 5, square), 2);
  // A vertex on the line counts as below it: the ray through the corner height meets one side.
  EXPECT_EQ(P::pscanLine2D(SbVec2f(1, 0), 5, square), 1);

  SbVec2f out(9, 9);
  const SbVec2f up(0, 1);
  // The line is given by a point and its normal. Heights -1 and 3 put the crossing a quarter of
  // the way along, at x = 0.5.
  EXPECT_EQ(P::pintersSegmentLine(SbVec2f(0, -1), SbVec2f(2, 3), SbVec2f(0, 0), up, out), 1);
  EXPECT_EQ(out, SbVec2f(0.5f, 0));
  // A point on the line is grouped with the side the normal points to. Arriving from below counts
  // as a crossing, leaving upwards does not, so a polyline passing through at a vertex is counted
  // once.
  EXPECT_EQ(P::pintersSegmentLine(SbVec2f(0, -1), SbVec2f(2, 0), SbVec2f(0, 0), up, out), 1);
  EXPECT_EQ(out, SbVec2f(2, 0));
  out = SbVec2f(9, 9);
  EXPECT_EQ(P::pintersSegmentLine(SbVec2f(0, 0), SbVec2f(2, 1), SbVec2f(0, 0), up, out), 0);
  EXPECT_EQ(P::pintersSegmentLine(SbVec2f(0, 1), SbVec2f(2, 2), SbVec2f(0, 0), up, out), 0);
  // Without a crossing the output keeps its earlier value, so callers must test the result first.
  EXPECT_EQ(out, SbVec2f(9, 9));

  EXPECT_EQ(P::pintersSegmentSegment(SbVec2f(0, 0), SbVec2f(2, 2), SbVec2f(0, 2), SbVec2f(2, 0), out), 1);
  EXPECT_NEAR(out[0], 1.0f, 1e-6);
  EXPECT_NEAR(out[1], 1.0f, 1e-6);
  EXPECT_EQ(P::pintersSegmentSegment(SbVec2f(0, 0), SbVec2f(0, 0), SbVec2f(0, 2), SbVec2f(2, 0), out), 0);
  // The supporting lines cross at (1, 1), but this segment ends at (0.5, 0.5).
  EXPECT_EQ(P::pintersSegmentSegment(SbVec2f(0, 0), SbVec2f(0.5f, 0.5f), SbVec2f(0, 2), SbVec2f(2, 0), out), 0);

  EXPECT_EQ(P::checkEdgeInters(SbVec2f(0, 0), SbVec2f(2, 2), SbVec2f(0, 2), SbVec2f(2, 0)), 1);
  // Ending exactly on the other segment is not an intersection here.
  EXPECT_EQ(P::checkEdgeInters(SbVec2f(0, 0), SbVec2f(1, 1), SbVec2f(0, 2), SbVec2f(2, 0)), 0);
  EXPECT_EQ(P::checkEdgeInters(SbVec2f(0, 0), SbVec2f(0, 0), SbVec2f(0, 2), SbVec2f(2, 0)), 0);
  EXPECT_EQ(P::checkEdgeLineInters(SbVec2f(0, -1), SbVec2f(0, 1), SbVec2f(5, 0), up), 1);
  EXPECT_EQ(P::checkEdgeLineInters(SbVec2f(0, 0), SbVec2f(0, 1), SbVec2f(5, 0), up), 0);

  // Beyond an end, the distance is taken to that end: offsets 3 and 4 give 5. Between the ends it
  // is the unsigned perpendicular distance, and an edge of zero length acts as a point.
  EXPECT_FLOAT_EQ(P::getDistanceToEdge(SbVec2f(-3, 4), SbVec2f(0, 0), SbVec2f(2, 0)), 5.0f);
  EXPECT_FLOAT_EQ(P::getDistanceToEdge(SbVec2f(5, 4), SbVec2f(0, 0), SbVec2f(2, 0)), 5.0f);
  EXPECT_FLOAT_EQ(P::getDistanceToEdge(SbVec2f(1, -4), SbVec2f(0, 0), SbVec2f(2, 0)), 4.0f);
  EXPECT_FLOAT_EQ(P::getDistanceToEdge(SbVec2f(1, 1), SbVec2f(0, 0), SbVec2f(0, 0)), std::sqrt(2.0f));

  // The band 0.1 around (0,0)-(4,0).
  const SbVec2f a0(0, 0), a1(4, 0), c0(-0.1f, 0.1f), c1(-0.1f, -0.1f), c2(4.1f, -0.1f), c3(4.1f, 0.1f);
  // Result 0 means both ends lie in the band, 1 that nothing is to be cut, 2 that the first end
  // lies inside and 3 that the second does. For 2 and 3 the output is the point on the band's
  // border.
  EXPECT_EQ(P::intersSegmentRectangle({1, 0.05f}, {3, 0.05f}, c0, c1, c2, c3, a0, a1, out), 0);
  EXPECT_EQ(P::intersSegmentRectangle({1, 1}, {3, 1}, c0, c1, c2, c3, a0, a1, out), 1);
  // Starting on the axis a0-a1 itself gives 1, whereas a start 0.05 off the axis gives 2.
  EXPECT_EQ(P::intersSegmentRectangle({1, 0}, {1, 2}, c0, c1, c2, c3, a0, a1, out), 1);
  EXPECT_EQ(P::intersSegmentRectangle({1, 0.05f}, {1, 2}, c0, c1, c2, c3, a0, a1, out), 2);
  EXPECT_NEAR(out[0], 1.0f, 1e-6);
  EXPECT_NEAR(out[1], 0.1f, 1e-6);
  EXPECT_EQ(P::intersSegmentRectangle({5, 0}, {4.05f, 0}, c0, c1, c2, c3, a0, a1, out), 3);
  EXPECT_NEAR(out[0], 4.1f, 1e-6);
}

} // namespace
