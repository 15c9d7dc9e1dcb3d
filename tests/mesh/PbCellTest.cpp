// Properties every cell type must have, checked over all eight cell classes (the 2D cells both
// in the plane z = 0 and in a tilted plane): weights, point location, interpolation, topology,
// measures, refusal of flat cells, copies.
#include <gtest/gtest.h>

#include "CellTestShapes.h"
#include "PrintedText.h"

#include <Tessaro/base/PbArrayOfFloat.h>

#include <Inventor/SbPlane.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace cell_shapes;

namespace {

// Holds no state: what differs between cell types comes from the static members of Shape. These
// give the cell class, its dimension, the expected local coordinates, tables and measures, sample
// points inside and outside, and a set function that fills a cell with a known geometry. A new
// cell type is covered by writing such a Shape and adding it to Shapes.
template <class Shape>
class CellProperties : public testing::Test {
};

using Shapes = testing::Types<TriangleXY, Triangle3D, QuadrangleXY, Quadrangle3D, Pixel, Tetrahedron, Pyramid, Wedge,
                              Hexahedron, Voxel>;

// Googletest calls GetName for each listed type and puts the result in the test names, so a
// failure shows the shape rather than its position in the list.
class ShapeNames {
public:
  // The last return has no check of its own, so a shape added to the list without a branch here
  // would be reported as Voxel.
  template <class T>
  static std::string GetName(int)
  {
    if (std::is_same<T, TriangleXY>())
      return "TriangleXY";
    if (std::is_same<T, Triangle3D>())
      return "Triangle3D";
    if (std::is_same<T, QuadrangleXY>())
      return "QuadrangleXY";
    if (std::is_same<T, Quadrangle3D>())
      return "Quadrangle3D";
    if (std::is_same<T, Pixel>())
      return "Pixel";
    if (std::is_same<T, Tetrahedron>())
      return "Tetrahedron";
    if (std::is_same<T, Pyramid>())
      return "Pyramid";
    if (std::is_same<T, Wedge>())
      return "Wedge";
    if (std::is_same<T, Hexahedron>())
      return "Hexahedron";
    return "Voxel";
  }
};
TYPED_TEST_SUITE(CellProperties, Shapes, ShapeNames);

// The world point of local coordinates: the weighted sum of the node coordinates.
SbVec3f worldPoint(const PbCell& cell, const SbVec3f& pcoord)
{
  // Eight entries are enough for the largest cells, the hexahedron and the voxel. Local
  // coordinates outside the cell work too: the weights then extrapolate, which the tolerance test
  // relies on.
  float w[8];
  cell.getWeight(pcoord, w);
  SbVec3f p(0, 0, 0);
  for (int k = 0; k < cell.getNumNodes(); ++k)
    p += cell.getNodeCoord(k) * w[k];
  return p;
}

std::string str(const SbVec3f& v)
{
  char text[96];
  snprintf(text, sizeof(text), "(%g, %g, %g)", v[0], v[1], v[2]);
  return text;
}

bool finite(const SbVec3f& v)
{
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

TYPED_TEST(CellProperties, NeverSetCellDescribesItsReferenceShape)
{
  // A cell without a mesh and without a set call must still answer: index and node numbers are -1,
  // and the coordinates are those of the reference shape, so world and local coordinates coincide.
  typename TypeParam::Cell cell(nullptr);
  const std::vector<SbVec3f> local = TypeParam::local();
  ASSERT_EQ(cell.getNumNodes(), int(local.size()));
  EXPECT_EQ(cell.getIndex(), -1);
  for (int k = 0; k < cell.getNumNodes(); ++k) {
    EXPECT_EQ(cell.getNodeIndex(k), -1) << "node " << k;
    EXPECT_EQ(cell.getNodeCoord(k), local[k]) << "node " << k;
  }
  EXPECT_EQ(cell.getOrdering(), 1);
  EXPECT_NEAR(TypeParam::dim == 3 ? cell.getVolume() : cell.getArea(), TypeParam::referenceMeasure(), 1e-6);
  // The measure of the other dimension is 0: a solid cell reports no area and a flat one no
  // volume.
  EXPECT_EQ(TypeParam::dim == 3 ? cell.getArea() : cell.getVolume(), 0.0f);
}

TYPED_TEST(CellProperties, WeightsAreOneAtTheirNodeZeroAtTheOthersAndSumToOne)
{
  typename TypeParam::Cell cell(nullptr);
  const std::vector<SbVec3f> local = TypeParam::local();
  // One at its own node and zero at the others means interpolation returns the exact node value
  // there; a sum of one means a constant field stays constant inside the cell.
  for (int k = 0; k < int(local.size()); ++k) {
    float w[8];
    cell.getWeight(local[k], w);
    for (int i = 0; i < int(local.size()); ++i)
      EXPECT_NEAR(w[i], i == k ? 1.0f : 0.0f, 1e-6) << "weight " << i << " at node " << k;
  }
  for (const SbVec3f& p : TypeParam::inside()) {
    float w[8];
    cell.getWeight(p, w);
    float sum = 0;
    for (int i = 0; i < int(local.size()); ++i)
      sum += w[i];
    EXPECT_NEAR(sum, 1.0f, 1e-6) << "at " << str(p);
  }
}

TYPED_TEST(CellProperties, DerivativesMatchDifferencesOfTheWeights)
{
  typename TypeParam::Cell cell(nullptr);
  const int n = cell.getNumNodes();
  // Step of the central difference (w(p + h) - w(p - h)) / 2h. A larger step adds truncation
  // error, a much smaller one lets float rounding in the difference dominate; both have to stay
  // below the 1e-3 allowed here.
  const float h = 1e-2f;
  for (const SbVec3f& p : TypeParam::inside()) {
    // Room for 3 axes times 8 nodes. Derivatives are grouped by axis: with 8 nodes, d[10] is the
    // derivative of weight 2 along axis 1.
    float d[24];
    if (!TypeParam::derivs(cell, p, d))
      return; // this cell type has no derivatives
    for (int axis = 0; axis < TypeParam::dim; ++axis) {
      SbVec3f lo = p, hi = p;
      lo[axis] -= h;
      hi[axis] += h;
      float wl[8], wh[8];
      cell.getWeight(lo, wl);
      cell.getWeight(hi, wh);
      for (int i = 0; i < n; ++i)
        EXPECT_NEAR(d[axis * n + i], (wh[i] - wl[i]) / (2 * h), 1e-3)
          << "d w" << i << "/d axis " << axis << " at " << str(p);
    }
  }
}

TYPED_TEST(CellProperties, LocatesItsInteriorPointsBackToTheirLocalCoordinates)
{
  typename TypeParam::Cell cell(nullptr);
  ASSERT_EQ(TypeParam::set(cell), 1);
  EXPECT_EQ(cell.getIndex(), TypeParam::index());
  for (const SbVec3f& p : TypeParam::inside()) {
    const SbVec3f world = worldPoint(cell, p);
    // The start value 9 lies far from the expected coordinates, so a locatePoint that returns 1
    // without writing pcoord fails. Only the first dim axes are compared, since a 2D cell has no
    // meaningful third one.
    SbVec3f pcoord(9, 9, 9);
    ASSERT_EQ(cell.locatePoint(world, 1e-4f, pcoord), 1) << "local " << str(p) << " world " << str(world);
    for (int axis = 0; axis < TypeParam::dim; ++axis)
      EXPECT_NEAR(pcoord[axis], p[axis], 2e-4) << "local " << str(p) << " found " << str(pcoord);
  }
}

TYPED_TEST(CellProperties, ToleranceWidensTheLocalBounds)
{
  typename TypeParam::Cell cell(nullptr);
  ASSERT_EQ(TypeParam::set(cell), 1);
  // Each of these lies 0.05 beyond one bound of the cell.
  for (const SbVec3f& p : TypeParam::outside()) {
    // The tolerance counts in local coordinates, not world lengths: a point 0.05 past a bound is
    // refused with 0.01 and accepted with 0.1, however large the cell is.
    const SbVec3f world = worldPoint(cell, p);
    SbVec3f pcoord;
    EXPECT_EQ(cell.locatePoint(world, 0.01f, pcoord), 0) << "local " << str(p);
    EXPECT_EQ(cell.locatePoint(world, 0.1f, pcoord), 1) << "local " << str(p);
  }
}

TYPED_TEST(CellProperties, InterpolatesWithItsWeightsByGlobalNodeIndex)
{
  typename TypeParam::Cell cell(nullptr);
  ASSERT_EQ(TypeParam::set(cell), 1);
  // Values are looked up by mesh node number, not by position in the cell, so the numbers in
  // globalIds must stay below the 64 entries filled here.
  const std::vector<int> ids = TypeParam::globalIds();
  for (int k = 0; k < int(ids.size()); ++k)
    ASSERT_EQ(cell.getNodeIndex(k), ids[k]) << "node " << k;

  float values[64];
  SbVec3f vectors[64];
  for (int g = 0; g < 64; ++g) {
    // Scattered values make a mixed-up node visible: nodes 0, 1 and 2 get -5.5, 8.5 and -0.5. The
    // vectors' third component differs for each node.
    values[g] = float((g * 37) % 23) - 5.5f;
    vectors[g].setValue(float(g % 7), -float(g % 5), 0.25f * g);
  }
  for (const SbVec3f& p : TypeParam::inside()) {
    float w[8];
    cell.getWeight(p, w);
    float value = 0;
    SbVec3f vector(0, 0, 0);
    for (int k = 0; k < int(ids.size()); ++k) {
      value += w[k] * values[ids[k]];
      vector += vectors[ids[k]] * w[k];
    }
    // The two overloads, one taking local coordinates and the other weights already computed, must
    // both match the sum made by hand.
    EXPECT_NEAR(cell.getValue(p, values), value, 1e-4) << "at " << str(p);
    EXPECT_NEAR(cell.getValue(w, values), value, 1e-4) << "at " << str(p);
    const SbVec3f v = cell.getValue(p, vectors);
    const SbVec3f vw = cell.getValue(w, vectors);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(v[axis], vector[axis], 1e-4) << "at " << str(p);
      EXPECT_NEAR(vw[axis], vector[axis], 1e-4) << "at " << str(p);
    }
  }
}

TYPED_TEST(CellProperties, EdgesAndFacetsFollowTheTopologyTables)
{
  typename TypeParam::Cell cell(nullptr);
  ASSERT_EQ(TypeParam::set(cell), 1);
  const Table edges = TypeParam::edges();
  const Table facets = TypeParam::facets();
  ASSERT_EQ(cell.getNumEdges(), int(edges.size()));
  ASSERT_EQ(cell.getNumFacets(), int(facets.size()));

  PbArrayOfInt nodes;
  for (int e = 0; e < int(edges.size()); ++e) {
    // An edge can be read as a pointer to two local numbers, as a local list or as a list of mesh
    // node numbers. The comparison is exact, so the direction of the edge counts as well.
    const int* pair = cell.getNodesLocalIndexOfEdge(e);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(std::vector<int>(pair, pair + 2), edges[e]) << "edge " << e;
    cell.getNodesLocalIndexOfEdge(e, nodes);
    EXPECT_EQ(toVector(nodes), edges[e]) << "edge " << e;
    cell.getNodesIndexOfEdge(e, nodes);
    EXPECT_EQ(toVector(nodes), (std::vector<int>{cell.getNodeIndex(edges[e][0]), cell.getNodeIndex(edges[e][1])}))
      << "edge " << e;
  }
  for (int f = 0; f < int(facets.size()); ++f) {
    cell.getNodesLocalIndexOfFacet(f, nodes);
    EXPECT_EQ(toVector(nodes), facets[f]) << "facet " << f;
    // The same array serves every call without being emptied here, so each getter has to replace
    // the old content rather than append to it.
    cell.getNodesIndexOfFacet(f, nodes);
    std::vector<int> global;
    for (int k : facets[f])
      global.push_back(cell.getNodeIndex(k));
    EXPECT_EQ(toVector(nodes), global) << "facet " << f;
  }

  // Out of range: empty lists (the arrays are emptied first), a null pair.
  for (int bad : {-1, int(edges.size())}) {
    // The planted 99 shows whether the list is really emptied; a getter that merely returned early
    // would leave it there. The tested indices are the ones just below and just past the valid
    // range.
    nodes.add(99);
    cell.getNodesIndexOfEdge(bad, nodes);
    EXPECT_EQ(nodes.getNum(), 0) << "edge " << bad;
    nodes.add(99);
    cell.getNodesLocalIndexOfEdge(bad, nodes);
    EXPECT_EQ(nodes.getNum(), 0) << "edge " << bad;
    EXPECT_EQ(cell.getNodesLocalIndexOfEdge(bad), nullptr) << "edge " << bad;
  }
  for (int bad : {-1, int(facets.size())}) {
    nodes.add(99);
    cell.getNodesIndexOfFacet(bad, nodes);
    EXPECT_EQ(nodes.getNum(), 0) << "facet " << bad;
    nodes.add(99);
    cell.getNodesLocalIndexOfFacet(bad, nodes);
    EXPECT_EQ(nodes.getNum(), 0) << "facet " << bad;
  }

  cell.getNodesIndex(nodes);
  EXPECT_EQ(toVector(nodes), TypeParam::globalIds());
}

TYPED_TEST(CellProperties, FacetsOfTheReferenceShapeTurnInwards)
{
  // Inward and outward only make sense for solid cells; the 2D types pass without checking
  // anything.
  if (TypeParam::dim != 3)
    return;
  typename TypeParam::Cell cell(nullptr);
  const SbVec3f centre = cell.getCenter();
  for (int f = 0; f < cell.getNumFacets(); ++f) {
    PbArrayOfInt facet;
    cell.getNodesLocalIndexOfFacet(f, facet);
    // Newell's normal of the facet polygon.
    SbVec3f normal(0, 0, 0), middle(0, 0, 0);
    for (int i = 0; i < facet.getNum(); ++i) {
      const SbVec3f a = cell.getNodeCoord(facet[i]);
      const SbVec3f b = cell.getNodeCoord(facet[(i + 1) % facet.getNum()]);
      // The sum of cross products around the closed polygon is twice its area vector, wherever the
      // origin lies. Nodes (0,0,0), (1,0,0), (0,1,0) give (0,0,1), which points towards a centre
      // with positive z, so the dot product below is positive for an inward facet.
      normal += a.cross(b);
      middle += a;
    }
    middle /= float(facet.getNum());
    EXPECT_GT(normal.dot(centre - middle), 0.0f) << "facet " << f;
    // Every side of a facet is an edge of the cell.
    for (int i = 0; i < facet.getNum(); ++i) {
      // The modulo closes the polygon: with four nodes, side 3 joins the last node to the first.
      // Either direction is accepted, because an edge is stored once but is shared by facets that
      // may run along it in opposite ways.
      const int a = facet[i], b = facet[(i + 1) % facet.getNum()];
      bool found = false;
      for (int e = 0; e < cell.getNumEdges(); ++e) {
        const int* pair = cell.getNodesLocalIndexOfEdge(e);
        found = found || (pair[0] == a && pair[1] == b) || (pair[0] == b && pair[1] == a);
      }
      EXPECT_TRUE(found) << "facet " << f << " side " << a << "-" << b;
    }
  }
}

TYPED_TEST(CellProperties, MeasuresScaleWithTheCell)
{
  typename TypeParam::Cell reference(nullptr);
  typename TypeParam::Cell cell(nullptr);
  ASSERT_EQ(TypeParam::set(cell), 1);
  // The measure of a set cell is the sum of positive pieces and at least the longest edge is
  // positive; its bounding box holds every node and its centre is the mean of the nodes.
  const float measure = TypeParam::dim == 3 ? cell.getVolume() : cell.getArea();
  EXPECT_GT(measure, 0.0f);
  EXPECT_GT(cell.getLongestEdgeLength(), 0.0f);
  SbVec3f mean(0, 0, 0);
  for (int k = 0; k < cell.getNumNodes(); ++k) {
    // Nodes lie on the faces of the box, so this relies on SbBox3f counting its boundary as
    // inside.
    EXPECT_TRUE(cell.getBoundingBox().intersect(cell.getNodeCoord(k))) << "node " << k;
    mean += cell.getNodeCoord(k);
  }
  mean /= float(cell.getNumNodes());
  const SbVec3f centre = cell.getCenter();
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_NEAR(centre[axis], mean[axis], 1e-5);
  EXPECT_FLOAT_EQ(reference.getLongestEdgeLength(), TypeParam::referenceLongestEdge());
}

TYPED_TEST(CellProperties, FlatCellContainsNoPointAndGivesNoNaN)
{
  typename TypeParam::Cell cell(nullptr);
  ASSERT_EQ(TypeParam::set(cell), 1);
  // Taken while the cell still has its full thickness. If the flat setting is then refused, the
  // cell keeps these nodes, yet it must no longer locate even its own former centre.
  const SbVec3f inside = cell.getCenter();
  const int previousFirstNode = cell.getNodeIndex(0);

  // Flat in a tilted plane (or on a tilted line): rounding leaves the nodes a little off it.
  const int setResult = TypeParam::set(cell, 0.0f);
  SbVec3f pcoord(7, 7, 7);
  EXPECT_EQ(cell.locatePoint(inside, 0.1f, pcoord), 0);
  for (const SbVec3f& p : TypeParam::inside()) {
    // Built from whatever nodes the cell now holds: the flat ones if set accepted them, the
    // previous ones if it did not. The point has to be refused either way.
    const SbVec3f onFlat = worldPoint(cell, p);
    EXPECT_EQ(cell.locatePoint(onFlat, 0.1f, pcoord), 0) << "local " << str(p) << "; set answered " << setResult;
  }
  // Grid cells divide by their zero width; the others never leave NaN behind.
  if (!TypeParam::axisAligned) {
    EXPECT_TRUE(finite(pcoord)) << "pcoord " << str(pcoord);
  }
  if (!setResult) {
    // A refused cell keeps the nodes of its previous setting and leaves pcoord untouched.
    EXPECT_EQ(cell.getNodeIndex(0), previousFirstNode);
    EXPECT_EQ(pcoord, SbVec3f(7, 7, 7));
  }
}

TYPED_TEST(CellProperties, ThinCellIsStillLocated)
{
  // A thousandth of the thickness: thin, but far from flat to within rounding.
  typename TypeParam::Cell cell(nullptr);
  // The second argument scales the thickness, so 1e-3 must be accepted where the test above passes
  // 0.
  ASSERT_EQ(TypeParam::set(cell, 1e-3f), 1);
  for (const SbVec3f& p : TypeParam::inside()) {
    const SbVec3f world = worldPoint(cell, p);
    SbVec3f pcoord(9, 9, 9);
    ASSERT_EQ(cell.locatePoint(world, 2e-3f, pcoord), 1) << "local " << str(p) << " world " << str(world);
    // The bound is ten times looser than for the full cell: a rounding error of 1e-7 in a world
    // coordinate, divided by a thickness of 1e-3, becomes 1e-4 in local coordinates.
    for (int axis = 0; axis < TypeParam::dim; ++axis)
      EXPECT_NEAR(pcoord[axis], p[axis], 2e-3) << "local " << str(p) << " found " << str(pcoord);
  }
}

TYPED_TEST(CellProperties, CopyKeepsTheWholeCell)
{
  typename TypeParam::Cell cell(nullptr);
  ASSERT_EQ(TypeParam::set(cell), 1);
  // Both ways of copying are tried: construction from the cell, and assignment over a cell that
  // already holds its reference state.
  typename TypeParam::Cell copy(cell);
  typename TypeParam::Cell assigned(nullptr);
  assigned = cell;
  // Moving the original elsewhere must not move the copies (the tetrahedron owns its matrix).
  typename TypeParam::Cell other(nullptr);
  cell = other;

  for (const typename TypeParam::Cell* c : {&copy, &assigned}) {
    EXPECT_EQ(c->getIndex(), copy.getIndex());
    for (const SbVec3f& p : TypeParam::inside()) {
      SbVec3f pcoord;
      // The point comes from the copy's nodes and is located through the copy's own map, so a map
      // still shared with the overwritten original would give other local coordinates.
      const SbVec3f world = worldPoint(*c, p);
      ASSERT_EQ(c->locatePoint(world, 1e-4f, pcoord), 1) << "local " << str(p);
      for (int axis = 0; axis < TypeParam::dim; ++axis)
        EXPECT_NEAR(pcoord[axis], p[axis], 2e-4) << "local " << str(p);
    }
  }
  EXPECT_EQ(cell.getIndex(), -1);
}

// Crossing a plane: the edges whose ends lie strictly on opposite sides, with the crossing's
// position from the edge's first node; nodes exactly on the plane are reported as nodes.
TEST(PbCell, EdgesCrossingAPlane)
{
  // The params run parallel to the edges. For x = 0.25, edge 0 runs from x = 0 to 1 and is crossed
  // at 0.25, while edge 2 runs back from 1 to 0 and is crossed at 0.75. Edges that merely touch
  // the plane with an end, such as those rising from the facet z = 0, are not listed.
  struct Row {
    const char* name;
    SbPlane plane;
    std::vector<int> nodesOnPlane;
    std::vector<int> edges;
    std::vector<float> params;
  };
  // Reference hexahedron: x = 0.25 crosses the four edges along x.
  const Row rows[] = {
    {"x = 0.25", SbPlane(SbVec3f(1, 0, 0), 0.25f), {}, {0, 2, 4, 6}, {0.25f, 0.75f, 0.25f, 0.75f}},
    {"z = 0 (a facet)", SbPlane(SbVec3f(0, 0, 1), 0.0f), {0, 1, 2, 3}, {}, {}},
    {"through node 0 only", SbPlane(SbVec3f(1, 1, 1), 0.0f), {0}, {}, {}},
  };
  for (const Row& row : rows) {
    PbHexahedronCell cell(nullptr);
    PbArrayOfInt nodesOnPlane, edges;
    PbArrayOfFloat params;
    SbPlane plane = row.plane;
    cell.getEdgesCrossingPlane(plane, nodesOnPlane, edges, &params);
    EXPECT_EQ(toVector(nodesOnPlane), row.nodesOnPlane) << row.name;
    EXPECT_EQ(toVector(edges), row.edges) << row.name;
    for (int i = 0; i < int(row.params.size()); ++i)
      EXPECT_FLOAT_EQ(params[i], row.params[i]) << row.name << " edge " << row.edges[i];
  }

  // Distances -1 and 3 along an edge put the crossing at a quarter of it; the arrays are
  // appended to, never emptied.
  const float xs[4] = {-1, 3, 3, -1}, ys[4] = {0, 0, 1, 1};
  PbQuadrangleCell quad(nullptr);
  quad.set(0, xs, ys, 0, 1, 2, 3);
  PbArrayOfInt nodesOnPlane, edges;
  PbArrayOfFloat params;
  // Entries placed beforehand prove the appending, so the results start at position 1. Edge 0 goes
  // from x = -1 to 3 and is crossed at 1 / 4; edge 2 goes from 3 to -1 and is crossed at 3 / 4.
  // Edges 1 and 3 stay on one side.
  edges.add(42);
  params.add(42.0f);
  SbPlane plane(SbVec3f(1, 0, 0), 0.0f);
  quad.getEdgesCrossingPlane(plane, nodesOnPlane, edges, &params);
  EXPECT_EQ(toVector(edges), (std::vector<int>{42, 0, 2}));
  EXPECT_FLOAT_EQ(params[1], 0.25f);
  EXPECT_FLOAT_EQ(params[2], 0.75f);
  EXPECT_EQ(nodesOnPlane.getNum(), 0);
}

// The dump of a never-set triangle: the cell lines, then the triangle's affine map.
TEST(PbCell, PrintWritesCountsIndexAndNodes)
{
  PbTriangleCell cell(nullptr);
  // The whole text is compared, including the space before the first line break. The map is the
  // identity with no shift, because the reference triangle's world coordinates equal its local
  // ones.
  const std::string expected = "=====================print cell informations ==================== \n"
                               "PbCell:: m_numFaces = 1\n"
                               "PbCell:: m_numEdges = 3\n"
                               "PbCell:: m_numNodes = 3\n"
                               "PbCell:: m_index = -1\n"
                               "PbCell:: node -1 : 0.000000 0.000000 0.000000\n"
                               "PbCell:: node -1 : 1.000000 0.000000 0.000000\n"
                               "PbCell:: node -1 : 0.000000 1.000000 0.000000\n"
                               "m_coordToPcoordMatrix a,b,c,d 1.000000 0.000000 0.000000 1.000000\n"
                               "m_translatePcoord x,y 0.000000 0.000000\n";
  EXPECT_EQ(printedText(cell), expected);
}

} // namespace
