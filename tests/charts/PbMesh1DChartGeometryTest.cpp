// Chart geometry of 1D meshes: the polyline of every geometric interpretation, its colours, the
// filtered and threshold-cut variants, and degenerate input (empty meshes, missing or per-cell
// sets, colourless thresholds, bad filter periods).
#include "ChartTestSupport.h"
#include "MessageCapture.h"

#include <Tessaro/charts/PoCurveLine.h>
#include <Tessaro/properties/PoCoordinateListFilter.h>
#include <Tessaro/properties/PoIndexListFilter.h>
#include <Tessaro/properties/PoPeriodFilter.h>
#include <Tessaro/properties/PoPeriodIndexFilter.h>

#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoMaterial.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace charttest;

namespace {

// The outputs of one geometry call, copied out of the arrays it returned (which are freed).
struct Geometry {
  Points points;
  // Holds one entry per mesh node: the index in points of the vertex that stands for that node. It
  // stays empty when the call was asked for no node vertices, and in the results of filtered().
  std::vector<int> nodeVertex;
  // Extra values that run parallel to points, not to the mesh nodes; only filtered() fills them.
  std::vector<float> z, w;
  // Indices in points of the vertices that a threshold cut inserted; only thresholdCut() fills
  // them.
  std::vector<int> crossings;
  SoMaterial* material = nullptr; // referenced while the Geometry lives

  Geometry() = default;
  // The destructor gives back one reference on the material, so a plain copy of the pointer would
  // give back the same reference twice.
  Geometry(const Geometry&) = delete;
  Geometry& operator=(const Geometry&) = delete;
  // The members start with their default values and are then swapped, so the source is left with a
  // null material and its destructor releases nothing.
  Geometry(Geometry&& other) noexcept { *this = std::move(other); }
  // Swapping moves the reference on the material without touching its count. Whatever this object
  // held before passes to the other one, which releases it when it is destroyed.
  Geometry& operator=(Geometry&& other) noexcept
  {
    std::swap(points, other.points);
    std::swap(nodeVertex, other.nodeVertex);
    std::swap(z, other.z);
    std::swap(w, other.w);
    std::swap(crossings, other.crossings);
    std::swap(material, other.material);
    return *this;
  }
  ~Geometry()
  {
    if (material)
      material->unref();
  }

  // Takes the arrays of a call.
  void take(int numPoints, float* x, float* y, SoMaterial* m)
  {
    // The callers start their count at -1, so a call that never sets it is caught here, and the
    // loop below then copies nothing.
    EXPECT_GE(numPoints, 0);
    for (int i = 0; i < numPoints; ++i)
      points.emplace_back(x[i], y[i]);
    // The arrays belong to the caller of the geometry method and come from new[]. Deleting a null
    // pointer does nothing, so a result without points may leave both null.
    delete[] x;
    delete[] y;
    // The old pointer is overwritten without an unref, so call this once, on a Geometry that holds
    // no material yet. The reference taken next is the one the destructor gives back.
    material = m;
    if (material)
      material->ref();
  }
};

// What the state holds for a call.
struct StateSetUp {
  Interpretation interpretation = PoMesh1DHints::AS_IS;
  // Null leaves the element unset, so the call sees no mapping from this set-up. The pointer is
  // only borrowed: the mapping and the filter must live until the call has returned.
  const PbDataMapping* mapping = nullptr;
  const PoMesh1DFilter* filter = nullptr;
};

// Given to withState as its first function, so that these elements are in the state which the
// second function hands to the mesh.
void setElements(const StateSetUp& setUp, SoState* state, SoNode* node)
{
  PoMesh1DHintsElement::set(state, node, setUp.interpretation);
  if (setUp.mapping)
    PoDataMappingElement::set(state, node, setUp.mapping);
  if (setUp.filter)
    PoMesh1DFilterElement::set(state, node, setUp.filter);
}

// Public, so that the case tables can arrange the fixture.
class ChartGeometryTest : public MessageCapture {
public:
  // Runs once before the first test of the suite, because Inventor node classes must be
  // initialised before any instance of them is made.
  static void SetUpTestSuite() { tessaroTestNodesInit(); }

  void SetUp() override
  {
    // The base is set up before the chart exists and torn down after the chart is released, so the
    // whole life of the chart lies inside that of the capture.
    MessageCapture::SetUp();
    chart = new PoCurveLine;
    // A new Inventor node has a reference count of zero. This reference keeps the chart alive
    // through the calls, and the unref in TearDown gives it back.
    chart->ref();
    // The tests rely on this mapping running linearly from blue at 0 to red at 1: the value 0.25,
    // for example, must give (0.25, 0, 0.75).
    setBlueToRed(blueToRed);
  }
  void TearDown() override
  {
    chart->unref();
    MessageCapture::TearDown();
  }

  // Runs getXYGeometry inside a prepared state and moves its outputs into a Geometry. The chart's
  // own fields are read as the test left them, so set the binding, material and value index before
  // calling.
  Geometry xyGeometry(const PbMesh1D& m, const StateSetUp& setUp = StateSetUp(), bool withNodeVertices = true)
  {
    Geometry g;
    withState([&](SoState* s, SoNode* n) { setElements(setUp, s, n); },
              [&](SoState* s) {
                // These starting values can be told from real results: a count of -1 fails in
                // take(), and a pointer that stays null shows that no array was made.
                int numPoints = -1, *nodeVertex = nullptr;
                float *x = nullptr, *y = nullptr;
                SoMaterial* material = nullptr;
                m.getXYGeometry(chart, s, numPoints, x, y, material, withNodeVertices, nodeVertex);
                // The array must exist exactly when it was asked for; this holds for an empty mesh
                // too, where it has no entry to read.
                EXPECT_EQ(withNodeVertices, nodeVertex != nullptr);
                // The length is the number of mesh nodes, not numPoints: a curve of 4 nodes drawn
                // with 31 vertices still has 4 entries here.
                if (nodeVertex)
                  g.nodeVertex.assign(nodeVertex, nodeVertex + m.getNumNodes());
                delete[] nodeVertex;
                g.take(numPoints, x, y, material);
              });
    return g;
  }

  // Runs getFilteredXYGeometry, whose z and w arguments work both ways: they go in as one value
  // per mesh node and come back as one value per resulting point. A null input must stay null.
  Geometry filtered(const PbMesh1D& m, const StateSetUp& setUp, const float* zNodes = nullptr,
                    const float* wNodes = nullptr)
  {
    Geometry g;
    withState([&](SoState* s, SoNode* n) { setElements(setUp, s, n); },
              [&](SoState* s) {
                int numPoints = -1;
                float *x = nullptr, *y = nullptr;
                // The parameter is a pointer the callee may replace, so it cannot be const. The
                // arrays behind it are locals of the tests, which is why the call has to hand back
                // new ones instead of releasing or reusing them.
                float* z = const_cast<float*>(zNodes);
                float* w = const_cast<float*>(wNodes);
                SoMaterial* material = nullptr;
                m.getFilteredXYGeometry(chart, s, numPoints, x, y, material, z, w);
                EXPECT_EQ(zNodes != nullptr, z != nullptr);
                EXPECT_EQ(wNodes != nullptr, w != nullptr);
                if (zNodes) {
                  EXPECT_NE(z, zNodes) << "z must be replaced by a new array";
                  // The count is that of the filtered points. Selecting 2 of 4 nodes turns 4 input
                  // values into 2, and the new array is freed here once it is copied.
                  g.z.assign(z, z + numPoints);
                  delete[] z;
                }
                if (wNodes) {
                  g.w.assign(w, w + numPoints);
                  delete[] w;
                }
                g.take(numPoints, x, y, material);
              });
    return g;
  }

  // Cuts the curve with a straight line and returns the polyline with its crossings. Orientation 1
  // means the horizontal line y = threshold, and orientation 0 the vertical line x = threshold.
  Geometry thresholdCut(const PbMesh1D& m, int orientation, float threshold, const StateSetUp& setUp = StateSetUp())
  {
    Geometry g;
    withState([&](SoState* s, SoNode* n) { setElements(setUp, s, n); },
              [&](SoState* s) {
                int numPoints = -1, numCrossings = -1;
                int *nodeVertex = nullptr, *crossings = nullptr;
                float *x = nullptr, *y = nullptr;
                SoMaterial* material = nullptr;
                // TRUE always asks for the node vertices, so the copy below needs no null check
                // like the one for the crossings.
                m.getGeometryInterThreshold(chart, s, orientation, threshold, numPoints, x, y, material, TRUE,
                                            nodeVertex, numCrossings, crossings);
                g.nodeVertex.assign(nodeVertex, nodeVertex + m.getNumNodes());
                // A curve without a crossing may come back with a null array, but then the count
                // must have been set to 0; its starting value of -1 would fail.
                if (crossings)
                  g.crossings.assign(crossings, crossings + numCrossings);
                else
                  EXPECT_EQ(0, numCrossings);
                delete[] nodeVertex;
                delete[] crossings;
                g.take(numPoints, x, y, material);
              });
    return g;
  }

  // Colours taken from values set 1 through the blue-to-red mapping.
  void colorByValues(PbIrregularMesh1D& m, const std::vector<float>& values, PoChart::ColorBinding binding)
  {
    // Set 0 holds the ordinates, so the colour values go into set 1 and the index below points
    // there. The mapping is not put into the state here: a test that wants colours must also set
    // StateSetUp::mapping.
    m.addValuesSet(1, values.data(), "colour");
    chart->colorBinding = binding;
    chart->colorValuesIndex = 1;
  }

  // The fixture owns one reference. A test that swaps the chart must unref the old one and ref the
  // new one, since TearDown releases whichever is stored here.
  PoCurveLine* chart = nullptr;
  PbIrregularMesh1D mesh;
  PbLinearDataMapping blueToRed;
};

// A size mismatch ends only this helper, not the calling test. It keeps the loop from indexing
// past the shorter list; the coordinates are then compared with a tolerance.
void expectPoints(const Points& expected, const Points& actual, const std::string& what)
{
  ASSERT_EQ(expected.size(), actual.size()) << what << ": got " << toString(actual);
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_TRUE(actual[i].equals(expected[i], 1e-5f))
      << what << ": vertex " << i << " expected " << toString(Points{expected[i]}) << " got " << toString(actual);
}

void expectColor(const SbColor& expected, const SbColor& actual, const std::string& what)
{
  EXPECT_TRUE(actual.equals(expected, 1e-5f))
    << what << ": expected " << toString(expected) << " got " << toString(actual);
}

// ---------------------------------------------------------------------------------------------
// Polyline by interpretation

TEST_F(ChartGeometryTest, EachInterpretationGivesItsVerticesAndNodeVertices)
{
  // Each case gets a mesh of its own, so no values set is left over from the case before.
  for (const InterpretationCase& c : interpretationCases()) {
    SCOPED_TRACE(c.name);
    PbIrregularMesh1D m;
    setPoints(m, c.nodes);
    StateSetUp setUp;
    setUp.interpretation = c.interpretation;
    Geometry g = xyGeometry(m, setUp);
    expectPoints(c.vertices, g.points, c.name);
    EXPECT_EQ(c.nodeVertex, g.nodeVertex) << c.name << ": got " << toString(g.nodeVertex);
    // No binding was chosen on the chart, and in that state the call must leave the material null
    // rather than return a default one.
    EXPECT_EQ(nullptr, g.material) << "default colour binding is inherited";
  }
}

TEST_F(ChartGeometryTest, SmoothPutsTenPointsPerIntervalWithNodesOnEveryTenth)
{
  // Four nodes make three intervals, so the curve has 3 x 10 + 1 = 31 vertices and node i sits at
  // vertex 10 * i. Only the vertices on the nodes are compared; the shape between them is left
  // open.
  const Points nodes = {{0, 0}, {1, 3}, {2, -1}, {3, 2}};
  setPoints(mesh, nodes);
  StateSetUp setUp;
  setUp.interpretation = PoMesh1DHints::SMOOTH;
  Geometry g = xyGeometry(mesh, setUp);
  ASSERT_EQ(31u, g.points.size());
  EXPECT_EQ((std::vector<int>{0, 10, 20, 30}), g.nodeVertex);
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(g.points[size_t(10 * i)].equals(nodes[size_t(i)], 1e-5f)) << "node " << i;
}

TEST_F(ChartGeometryTest, WithoutNodeVerticesNoArrayIsMade)
{
  setPoints(mesh, {{0, 0}, {1, 1}});
  // The check on the pointer is inside xyGeometry, which expects it to stay null here; this test
  // adds that the points do not depend on it.
  Geometry g = xyGeometry(mesh, StateSetUp(), false);
  EXPECT_EQ(2u, g.points.size());
}

TEST_F(ChartGeometryTest, OneNodeGivesOneVertexUnderEveryInterpretation)
{
  // With a single node there is no interval to step through or smooth, so all interpretations must
  // agree on the node itself as vertex 0.
  setPoints(mesh, {{4, 5}});
  for (Interpretation interpretation : allInterpretations()) {
    StateSetUp setUp;
    setUp.interpretation = interpretation;
    Geometry g = xyGeometry(mesh, setUp);
    expectPoints({{4, 5}}, g.points, "interpretation " + std::to_string(interpretation));
    EXPECT_EQ(std::vector<int>{0}, g.nodeVertex) << "interpretation " << interpretation;
  }
}

// An empty mesh can carry a values set of no value; capacities such as 2n - 1 would be negative.
TEST_F(ChartGeometryTest, EmptyMeshGivesNoVertexUnderEveryInterpretation)
{
  // Gives the calls a valid address to pass along with a count of zero.
  const float none = 0.0f;
  mesh.setGeometry(0, &none);
  mesh.addValuesSet(0, &none, "y");
  // Makes sure that the set exists, so the loop tests a mesh with zero nodes and not the different
  // case of a missing set 0.
  ASSERT_NE(nullptr, mesh.getValuesSet(0));
  // Binding, colour set and mapping are all supplied, so the null material expected below comes
  // from having no vertex and not from a missing colour source.
  chart->colorBinding = PoChart::PER_VERTEX;
  mesh.addValuesSet(1, &none, "colour");
  for (Interpretation interpretation : allInterpretations()) {
    StateSetUp setUp;
    setUp.interpretation = interpretation;
    setUp.mapping = &blueToRed;
    Geometry g = xyGeometry(mesh, setUp);
    EXPECT_TRUE(g.points.empty()) << "interpretation " << interpretation;
    EXPECT_EQ(nullptr, g.material) << "interpretation " << interpretation;
  }
}

// A set bound per cell holds no value on a 1D mesh; reading it per node would run past its end.
TEST_F(ChartGeometryTest, MissingOrPerCellOrdinatesGiveNoVertex)
{
  const std::vector<float> x = {0, 1, 2};
  mesh.setGeometry(3, x.data());
  EXPECT_TRUE(xyGeometry(mesh).points.empty()) << "no set 0";
  mesh.addValuesSet(0, x.data(), PbMesh::PER_CELL, "cells");
  // The set is registered although it has no usable ordinates, which separates this case from the
  // one above, where set 0 does not exist at all.
  ASSERT_NE(nullptr, mesh.getValuesSet(0));
  EXPECT_TRUE(xyGeometry(mesh).points.empty()) << "per-cell set 0";
}

// ---------------------------------------------------------------------------------------------
// Colours

TEST_F(ChartGeometryTest, PerVertexColoursInterpolateByArcLengthWithinAStep)
{
  // STAIRS_X moves along x first, so the vertices are (0,0), (1,0), (1,2), (2,2). The second step
  // is flat and adds no vertex of its own, which gives 4 vertices for 3 nodes.
  setPoints(mesh, {{0, 0}, {1, 2}, {2, 2}});
  colorByValues(mesh, {0.0f, 1.0f, 0.5f}, PoChart::PER_VERTEX);
  StateSetUp setUp;
  setUp.interpretation = PoMesh1DHints::STAIRS_X;
  setUp.mapping = &blueToRed;
  Geometry g = xyGeometry(mesh, setUp);
  ASSERT_NE(nullptr, g.material);
  const SoMFColor& d = g.material->diffuseColor;
  ASSERT_EQ(4, d.getNum());
  expectColor(SbColor(0, 0, 1), d[0], "node 0");
  // Vertex (1, 0) lies a third of the way along the step (lengths 1 and 2).
  expectColor(SbColor(1.0f / 3, 0, 2.0f / 3), d[1], "vertex inside the step");
  // From here on the indices are shifted by the one extra vertex: node 1 is vertex 2 and node 2 is
  // vertex 3.
  expectColor(SbColor(1, 0, 0), d[2], "node 1");
  expectColor(SbColor(0.5f, 0, 0.5f), d[3], "node 2");
}

TEST_F(ChartGeometryTest, PerPartColoursRepeatTheEarlierNode)
{
  setPoints(mesh, {{0, 0}, {1, 2}, {2, 2}});
  // Same curve and values as in the per-vertex test, so only the binding differs: vertex (1, 0)
  // must now take the plain blue of node 0 instead of a third of the way to red.
  colorByValues(mesh, {0.0f, 1.0f, 0.5f}, PoChart::PER_PART);
  StateSetUp setUp;
  setUp.interpretation = PoMesh1DHints::STAIRS_X;
  setUp.mapping = &blueToRed;
  Geometry g = xyGeometry(mesh, setUp);
  ASSERT_NE(nullptr, g.material);
  ASSERT_EQ(4, g.material->diffuseColor.getNum());
  expectColor(SbColor(0, 0, 1), g.material->diffuseColor[1], "vertex inside the step");
}

TEST_F(ChartGeometryTest, SmoothColoursEveryTenthVertexByItsNode)
{
  setPoints(mesh, {{0, 0}, {1, 1}, {2, 0}});
  // Two intervals give 21 vertices, with the nodes at 0, 10 and 20. The values rise and fall
  // again, so a colour taken from the wrong node shows up at vertex 10 or 20.
  colorByValues(mesh, {0.0f, 1.0f, 0.0f}, PoChart::PER_VERTEX);
  StateSetUp setUp;
  setUp.interpretation = PoMesh1DHints::SMOOTH;
  setUp.mapping = &blueToRed;
  Geometry g = xyGeometry(mesh, setUp);
  ASSERT_NE(nullptr, g.material);
  const SoMFColor& d = g.material->diffuseColor;
  ASSERT_EQ(21, d.getNum());
  expectColor(SbColor(0, 0, 1), d[0], "node 0");
  expectColor(SbColor(1, 0, 0), d[10], "node 1");
  expectColor(SbColor(0, 0, 1), d[20], "node 2");
  // Strictly between the two ends on the way up.
  EXPECT_GT(d[5][0], 0.0f);
  EXPECT_LT(d[5][0], 1.0f);
}

TEST_F(ChartGeometryTest, ChartMaterialValuesCycleOverTheNodes)
{
  // Five nodes against three colours: node i takes colour i modulo 3, so nodes 3 and 4 start over
  // with red and green.
  setPoints(mesh, {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}});
  SoMaterial* m = new SoMaterial;
  const SbColor colours[3] = {SbColor(1, 0, 0), SbColor(0, 1, 0), SbColor(0, 0, 1)};
  m->diffuseColor.setValues(0, 3, colours);
  m->ambientColor.setValue(0.1f, 0.2f, 0.3f);
  chart->material = m;
  chart->colorBinding = PoChart::PER_VERTEX;
  // No mapping is in the state: a material on the chart is a colour source of its own and needs
  // none.
  Geometry g = xyGeometry(mesh);
  ASSERT_NE(nullptr, g.material);
  ASSERT_EQ(5, g.material->diffuseColor.getNum());
  const int expected[5] = {0, 1, 2, 0, 1};
  for (int i = 0; i < 5; ++i)
    expectColor(colours[expected[i]], g.material->diffuseColor[i], "vertex " + std::to_string(i));
  // Fields with a single value are not spread over the vertices. Only the diffuse colour, which
  // has several values, grows to one per vertex.
  ASSERT_EQ(1, g.material->ambientColor.getNum());
  expectColor(SbColor(0.1f, 0.2f, 0.3f), g.material->ambientColor[0], "ambient");
  EXPECT_EQ(1, g.material->transparency.getNum());
}

// An empty field of the chart's material has no first value: it keeps the default.
TEST_F(ChartGeometryTest, EmptyChartMaterialFieldKeepsTheDefault)
{
  setPoints(mesh, {{0, 0}, {1, 1}});
  SoMaterial* m = new SoMaterial;
  // Removes the default value the field is created with, so its length is really zero; taking an
  // index modulo that length would divide by zero.
  m->diffuseColor.setNum(0);
  m->emissiveColor.setValues(0, 2, std::vector<SbColor>{SbColor(1, 0, 0), SbColor(0, 1, 0)}.data());
  chart->material = m;
  chart->colorBinding = PoChart::PER_PART;
  Geometry g = xyGeometry(mesh);
  ASSERT_NE(nullptr, g.material);
  ASSERT_EQ(1, g.material->diffuseColor.getNum());
  expectColor(SbColor(0.8f, 0.8f, 0.8f), g.material->diffuseColor[0], "diffuse (the default)");
  // The two emissive values still reach their vertices, so an empty field affects only itself and
  // not the other fields of the material.
  ASSERT_EQ(2, g.material->emissiveColor.getNum());
  expectColor(SbColor(0, 1, 0), g.material->emissiveColor[1], "emissive of vertex 1");
}

TEST_F(ChartGeometryTest, NoChartColoursWhenASourceIsMissing)
{
  setPoints(mesh, {{0, 0}, {1, 1}, {2, 0}});
  // The function receives the fixture and a fresh state set-up and changes both; the rows can do
  // this because the members of the fixture are public.
  struct Row {
    const char* name;
    std::function<void(ChartGeometryTest&, StateSetUp&)> arrange;
  };
  // The rows share one mesh, and sets added by one row stay for the next. They therefore pick
  // their colour index with care: 7 is never added, and 2 is used only for the per-cell set.
  const std::vector<Row> rows = {
    {"values without a mapping",
     [](ChartGeometryTest& t, StateSetUp&) {
       t.colorByValues(t.mesh, {0, 1, 0}, PoChart::PER_VERTEX);
     }},
    {"values without the colour set",
     [](ChartGeometryTest& t, StateSetUp& s) {
       t.chart->colorBinding = PoChart::PER_VERTEX;
       t.chart->colorValuesIndex = 7;
       s.mapping = &t.blueToRed;
     }},
    {"colour set bound per cell",
     [](ChartGeometryTest& t, StateSetUp& s) {
       const float v[3] = {0, 1, 0};
       t.mesh.addValuesSet(2, v, PbMesh::PER_CELL, "cells");
       t.chart->colorBinding = PoChart::PER_VERTEX;
       t.chart->colorValuesIndex = 2;
       s.mapping = &t.blueToRed;
     }},
    {"material field holding another node",
     [](ChartGeometryTest& t, StateSetUp&) {
       t.chart->colorBinding = PoChart::PER_VERTEX;
       // The field accepts any node, so the call has to check the type before it reads the node as
       // a material.
       t.chart->material = new SoCube;
     }},
    {"inherited binding with everything else given",
     [](ChartGeometryTest& t, StateSetUp& s) {
       t.colorByValues(t.mesh, {0, 1, 0}, PoChart::INHERITED);
       s.mapping = &t.blueToRed;
     }},
  };
  for (const Row& row : rows) {
    // Starts each row from a chart with default fields; otherwise the binding, index or material
    // of the row before would remain. The fixture's reference moves to the new chart.
    chart->unref();
    chart = new PoCurveLine;
    chart->ref();
    StateSetUp setUp;
    row.arrange(*this, setUp);
    Geometry g = xyGeometry(mesh, setUp);
    // A missing colour source must cost only the colours: the polyline of three points is still
    // returned.
    EXPECT_EQ(3u, g.points.size()) << row.name;
    EXPECT_EQ(nullptr, g.material) << row.name;
  }
}

// An enabled threshold without a colour gives no colour: the vertex keeps the colour it has.
TEST_F(ChartGeometryTest, ColourlessThresholdLeavesTheVertexColour)
{
  setPoints(mesh, {{0, 0}, {1, 1}, {2, 0}});
  // The end values of -5 lie below the minimum threshold of -1, and only node 1 has a value that
  // the mapping can colour.
  colorByValues(mesh, {-5.0f, 1.0f, -5.0f}, PoChart::PER_VERTEX);
  blueToRed.setMinThreshold(-1.0f);
  // Enables the minimum threshold alone, and no colour is set for it, so the mapping has nothing
  // to give for the value -5.
  blueToRed.enableThresholds(TRUE, FALSE);
  StateSetUp setUp;
  setUp.interpretation = PoMesh1DHints::STAIRS_X;
  setUp.mapping = &blueToRed;
  Geometry g = xyGeometry(mesh, setUp);
  ASSERT_NE(nullptr, g.material);
  ASSERT_EQ(int(g.points.size()), g.material->diffuseColor.getNum());
  // The colours at the outer nodes are not pinned to a value. The range check catches components
  // that were never written and so hold arbitrary numbers, including those blended into the
  // vertices inside the steps.
  for (int i = 0; i < g.material->diffuseColor.getNum(); ++i) {
    const SbColor& c = g.material->diffuseColor[i];
    for (int k = 0; k < 3; ++k)
      EXPECT_TRUE(c[k] >= 0.0f && c[k] <= 1.0f) << "vertex " << i << " " << toString(c);
  }
  // The stairs run (0,0), (1,0), (1,1), (2,1), (2,0), so node 1 is vertex 2; its value 1 maps to
  // red.
  expectColor(SbColor(1, 0, 0), g.material->diffuseColor[2], "node 1");
}

TEST_F(ChartGeometryTest, MappingTransparencyIsSetPerVertex)
{
  setPoints(mesh, {{0, 0}, {1, 1}});
  colorByValues(mesh, {0.0f, 1.0f}, PoChart::PER_VERTEX);
  PbLinearDataMapping fading;
  // Each end takes a value, a colour and a transparency: opaque blue at 0 and half transparent red
  // at 1. The two nodes have exactly these values, so no interpolation enters the result.
  fading.setValues(0.0f, SbColor(0, 0, 1), 0.0f, 1.0f, SbColor(1, 0, 0), 0.5f);
  fading.enableTransparency(TRUE);
  StateSetUp setUp;
  setUp.mapping = &fading;
  Geometry g = xyGeometry(mesh, setUp);
  ASSERT_NE(nullptr, g.material);
  ASSERT_EQ(2, g.material->transparency.getNum());
  EXPECT_FLOAT_EQ(0.0f, g.material->transparency[0]);
  EXPECT_FLOAT_EQ(0.5f, g.material->transparency[1]);
}

// ---------------------------------------------------------------------------------------------
// Filtered geometry

struct FilterCase {
  const char* name;
  // Builds a fresh filter with a reference count of zero, or returns null for the case without
  // one. The loop takes the reference and gives it back.
  std::function<PoMesh1DFilter*()> make;
  Points nodes;
  Points expected;
};

TEST_F(ChartGeometryTest, FiltersSelectNodesOrSampleTheCurve)
{
  // Node i lies at (i, i * i), so every expected pair names its node without doubt: (6, 36) can
  // only be node 6.
  Points ten;
  for (int i = 0; i < 10; ++i)
    ten.emplace_back(float(i), float(i * i));
  // Returns a factory that holds the period by value, so it still works after this outer call has
  // ended. Period 3 picks nodes 0, 3, 6 and 9; period 5 picks 0 and 5, as 10 is past the end.
  auto periodIndex = [](int p) {
    return [p]() {
      auto* f = new PoPeriodIndexFilter;
      f->period = p;
      return static_cast<PoMesh1DFilter*>(f);
    };
  };
  const std::vector<FilterCase> cases = {
    {"no filter", [] { return static_cast<PoMesh1DFilter*>(nullptr); }, {{0, 1}, {2, 3}}, {{0, 1}, {2, 3}}},
    {"period index 3", periodIndex(3), ten, {{0, 0}, {3, 9}, {6, 36}, {9, 81}}},
    {"period index 5", periodIndex(5), ten, {{0, 0}, {5, 25}}},
    {"index list 7 2 99 2",
     [] {
       auto* f = new PoIndexListFilter;
       // The result follows the list and not the curve: 7 comes before 2, the repeated 2 gives its
       // node twice, and 99, which is no node, is dropped.
       const int32_t list[4] = {7, 2, 99, 2};
       f->index.setValues(0, 4, list);
       return static_cast<PoMesh1DFilter*>(f);
     },
     ten,
     {{7, 49}, {2, 4}, {2, 4}}},
    // The line x = 2 through the last vertex alone gives no point.
    {"period 1 along x",
     [] {
       auto* f = new PoPeriodFilter;
       // The lines are x = 0 and x = 1. The first meets the curve at node 0, and the second
       // halfway along the segment, at y = 2.
       f->period = 1.0f;
       return static_cast<PoMesh1DFilter*>(f);
     },
     {{0, 0}, {2, 4}},
     {{0, 0}, {1, 2}}},
    {"coordinate 0.5 along y",
     [] {
       auto* f = new PoCoordinateListFilter;
       // The line y = 0.5 meets the curve twice, once on the way up and once on the way down, and
       // both points are expected from the one coordinate.
       f->coord = 0.5f;
       f->axis = PoCoordinateListFilter::Y;
       return static_cast<PoMesh1DFilter*>(f);
     },
     {{0, 0}, {1, 1}, {2, 0}},
     {{0.5f, 0.5f}, {1.5f, 0.5f}}},
    {"coordinates outside the curve",
     [] {
       auto* f = new PoCoordinateListFilter;
       // Both coordinates lie outside the range 0 to 1 that the curve covers in x and in y, so
       // nothing is found and the result is empty.
       const float list[2] = {-1.0f, 5.0f};
       f->coord.setValues(0, 2, list);
       return static_cast<PoMesh1DFilter*>(f);
     },
     {{0, 0}, {1, 1}},
     {}},
  };
  for (const FilterCase& c : cases) {
    PbIrregularMesh1D m;
    setPoints(m, c.nodes);
    PoMesh1DFilter* filter = c.make();
    if (filter)
      filter->ref();
    StateSetUp setUp;
    setUp.filter = filter;
    Geometry g = filtered(m, setUp);
    expectPoints(c.expected, g.points, c.name);
    if (filter)
      filter->unref();
  }
}

TEST_F(ChartGeometryTest, SamplingInterpolatesTheExtraValuesAlongTheSegment)
{
  setPoints(mesh, {{0, 0}, {2, 4}});
  PoPeriodFilter* filter = new PoPeriodFilter;
  filter->ref();
  filter->period = 1.0f;
  StateSetUp setUp;
  setUp.filter = filter;
  // The sample x = 1 lies halfway along the segment, so z is 10 + 0.5 * 20 = 20 and w is 1 - 0.5 *
  // 2 = 0.
  const float z[2] = {10.0f, 30.0f};
  const float w[2] = {1.0f, -1.0f};
  Geometry g = filtered(mesh, setUp, z, w);
  expectPoints({{0, 0}, {1, 2}}, g.points, "samples");
  EXPECT_EQ((std::vector<float>{10.0f, 20.0f}), g.z);
  EXPECT_EQ((std::vector<float>{1.0f, 0.0f}), g.w);
  filter->unref();

  // Past the first node the values come from the node interval that holds the segment.
  setPoints(mesh, {{0, 0}, {1, 1}, {2, 2}});
  PoCoordinateListFilter* list = new PoCoordinateListFilter;
  list->ref();
  // The larger coordinate comes first on purpose: the samples keep the order of the list, so the
  // first one lies in the second interval.
  const float at[2] = {1.5f, 0.5f};
  list->coord.setValues(0, 2, at);
  setUp.filter = list;
  // The intervals have different slopes. At 1.5 the value is halfway from 20 to 40, which is 30,
  // and at 0.5 halfway from 10 to 20, which is 15; using the wrong interval would change both.
  const float z3[3] = {10.0f, 20.0f, 40.0f};
  Geometry second = filtered(mesh, setUp, z3);
  expectPoints({{1.5f, 1.5f}, {0.5f, 0.5f}}, second.points, "list order");
  EXPECT_EQ((std::vector<float>{30.0f, 15.0f}), second.z);
  list->unref();
}

TEST_F(ChartGeometryTest, SelectionCarriesTheNodesExtraValuesAndColours)
{
  setPoints(mesh, {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  colorByValues(mesh, {0.0f, 0.25f, 0.5f, 1.0f}, PoChart::PER_VERTEX);
  PoIndexListFilter* filter = new PoIndexListFilter;
  filter->ref();
  // Reversed and with gaps, so points, z and colours must all be looked up by the node index and
  // not by the position in the result.
  const int32_t list[2] = {3, 1};
  filter->index.setValues(0, 2, list);
  StateSetUp setUp;
  setUp.filter = filter;
  setUp.mapping = &blueToRed;
  const float z[4] = {10, 11, 12, 13};
  Geometry g = filtered(mesh, setUp, z);
  expectPoints({{3, 3}, {1, 1}}, g.points, "selection");
  EXPECT_EQ((std::vector<float>{13, 11}), g.z);
  ASSERT_NE(nullptr, g.material);
  ASSERT_EQ(2, g.material->diffuseColor.getNum());
  expectColor(SbColor(1, 0, 0), g.material->diffuseColor[0], "node 3");
  expectColor(SbColor(0.25f, 0, 0.75f), g.material->diffuseColor[1], "node 1");
  filter->unref();
}

TEST_F(ChartGeometryTest, SampleColourFollowsTheBinding)
{
  setPoints(mesh, {{0, 0}, {2, 0}});
  PoPeriodFilter* filter = new PoPeriodFilter;
  filter->ref();
  // Samples fall at x = 0, 0.5, 1 and 1.5. The line x = 2 touches only the last vertex and adds
  // none, hence four points, with x = 1 at index 2.
  filter->period = 0.5f;
  StateSetUp setUp;
  setUp.filter = filter;
  setUp.mapping = &blueToRed;
  for (PoChart::ColorBinding binding : {PoChart::PER_VERTEX, PoChart::PER_PART}) {
    // Writes set 1 again with the same values, so the two passes differ only in the binding.
    colorByValues(mesh, {0.0f, 1.0f}, binding);
    Geometry g = filtered(mesh, setUp);
    ASSERT_EQ(4u, g.points.size()) << "binding " << binding;
    ASSERT_NE(nullptr, g.material);
    ASSERT_EQ(4, g.material->diffuseColor.getNum());
    // x = 1: halfway (per vertex) or the colour of the segment's first vertex (per part).
    const SbColor expected = binding == PoChart::PER_PART ? SbColor(0, 0, 1) : SbColor(0.5f, 0, 0.5f);
    expectColor(expected, g.material->diffuseColor[2], "binding " + std::to_string(binding));
  }
  filter->unref();
}

// A period with no meaning must neither loop nor divide: no point, and a message.
TEST_F(ChartGeometryTest, MeaninglessPeriodsSelectNothingAndSayWhy)
{
  Points ten;
  for (int i = 0; i < 10; ++i)
    ten.emplace_back(float(i), 1.0f);
  setPoints(mesh, ten);
  struct Row {
    const char* name;
    std::function<PoMesh1DFilter*()> make;
    // Text that the message must contain: the word period and the rejected value as it is printed.
    const char* message;
  };
  const std::vector<Row> rows = {
    {"index period 0",
     [] {
       auto* f = new PoPeriodIndexFilter;
       f->period = 0;
       return static_cast<PoMesh1DFilter*>(f);
     },
     "period 0"},
    {"index period -3",
     [] {
       auto* f = new PoPeriodIndexFilter;
       f->period = -3;
       return static_cast<PoMesh1DFilter*>(f);
     },
     "period -3"},
    {"period 0",
     [] {
       auto* f = new PoPeriodFilter;
       f->period = 0.0f;
       return static_cast<PoMesh1DFilter*>(f);
     },
     "period 0"},
    {"period -1",
     [] {
       auto* f = new PoPeriodFilter;
       f->period = -1.0f;
       return static_cast<PoMesh1DFilter*>(f);
     },
     "period -1"},
    {"period NaN",
     [] {
       auto* f = new PoPeriodFilter;
       // NaN compares false with everything, so a plain check for period <= 0 would let it
       // through.
       f->period = std::numeric_limits<float>::quiet_NaN();
       return static_cast<PoMesh1DFilter*>(f);
     },
     "period nan"},
  };
  for (const Row& row : rows) {
    // Two rows expect the same text, \"period 0\"; without clearing, the message of the earlier
    // row would satisfy the later one.
    messages.clear();
    PoMesh1DFilter* filter = row.make();
    filter->ref();
    StateSetUp setUp;
    setUp.filter = filter;
    Geometry g = filtered(mesh, setUp);
    EXPECT_TRUE(g.points.empty()) << row.name;
    EXPECT_TRUE(contains(row.message)) << row.name << ": no message naming the " << row.message;
    filter->unref();
  }
}

// A period too small to move a float, or one that makes a huge number of lines, ends.
TEST_F(ChartGeometryTest, TinyPeriodsEnd)
{
  // Near one million neighbouring floats are 0.0625 apart, so adding 0.001 rounds back to the same
  // number. The position can never advance, and only the first sample is kept.
  setPoints(mesh, {{1.0e6f, 0}, {1.0e6f + 1.0f, 1}});
  PoPeriodFilter* filter = new PoPeriodFilter;
  filter->ref();
  filter->period = 1.0e-3f;
  StateSetUp setUp;
  setUp.filter = filter;
  Geometry stuck = filtered(mesh, setUp);
  EXPECT_EQ(1u, stuck.points.size());
  EXPECT_TRUE(contains("too small"));

  setPoints(mesh, {{0, 0}, {1, 1}});
  // The unit interval would take about ten million lines at this period. The result is capped at
  // 100000 points, and the message names that limit.
  filter->period = 1.0e-7f;
  Geometry many = filtered(mesh, setUp);
  EXPECT_EQ(100000u, many.points.size());
  EXPECT_TRUE(contains("more than 100000 lines"));
  filter->unref();
}

// ---------------------------------------------------------------------------------------------
// Threshold cut

TEST_F(ChartGeometryTest, ThresholdCutInsertsACrossingWhereTheSignChanges)
{
  // The first segment climbs from y = -1 to 1 and meets y = 0 at half its length, so (0.5, 0) goes
  // in as vertex 1. The nodes after it move up by one, which gives the node vertices 0, 2, 3.
  setPoints(mesh, {{0, -1}, {1, 1}, {2, 0}});
  Geometry g = thresholdCut(mesh, 1, 0.0f);
  // The last vertex lies on the line and adds no crossing.
  expectPoints({{0, -1}, {0.5f, 0}, {1, 1}, {2, 0}}, g.points, "cut");
  EXPECT_EQ(std::vector<int>{1}, g.crossings);
  EXPECT_EQ((std::vector<int>{0, 2, 3}), g.nodeVertex);

  // The line x = 0.5 meets the same segment at the same point, so both orientations must give the
  // same polyline; only the coordinate that is compared differs.
  Geometry vertical = thresholdCut(mesh, 0, 0.5f);
  expectPoints({{0, -1}, {0.5f, 0}, {1, 1}, {2, 0}}, vertical.points, "vertical line");
  EXPECT_EQ(std::vector<int>{1}, vertical.crossings);
}

TEST_F(ChartGeometryTest, ThresholdMissingTheCurveLeavesItUnchanged)
{
  setPoints(mesh, {{0, -1}, {1, 1}, {2, 0}});
  // A threshold of 5 misses the curve, while 1 and -1 only touch it at a node. Touching is no
  // change of sign, so no vertex is inserted and the node vertices stay 0, 1, 2.
  for (float threshold : {5.0f, 1.0f, -1.0f}) {
    Geometry g = thresholdCut(mesh, 1, threshold);
    expectPoints({{0, -1}, {1, 1}, {2, 0}}, g.points, "threshold " + std::to_string(threshold));
    EXPECT_TRUE(g.crossings.empty());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), g.nodeVertex);
  }
  const float none = 0.0f;
  // Reuses the mesh with no nodes at all: the cut must cope with a curve that has no segment to
  // test.
  mesh.setGeometry(0, &none);
  mesh.addValuesSet(0, &none, "y");
  EXPECT_TRUE(thresholdCut(mesh, 1, 0.0f).points.empty());
}

TEST_F(ChartGeometryTest, ThresholdCrossingColourFollowsTheBinding)
{
  setPoints(mesh, {{0, -1}, {1, 1}});
  StateSetUp setUp;
  setUp.mapping = &blueToRed;
  for (PoChart::ColorBinding binding : {PoChart::PER_VERTEX, PoChart::PER_PART}) {
    // The crossing of y = 0 lies halfway between a blue node and a red one, so blending gives
    // (0.5, 0, 0.5) and copying the next vertex gives red.
    colorByValues(mesh, {0.0f, 1.0f}, binding);
    Geometry g = thresholdCut(mesh, 1, 0.0f, setUp);
    ASSERT_EQ(3u, g.points.size());
    ASSERT_NE(nullptr, g.material);
    ASSERT_EQ(3, g.material->diffuseColor.getNum());
    // Per part the crossing copies the vertex after it, unlike the sampling.
    const SbColor expected = binding == PoChart::PER_PART ? SbColor(1, 0, 0) : SbColor(0.5f, 0, 0.5f);
    expectColor(expected, g.material->diffuseColor[1], "binding " + std::to_string(binding));
    expectColor(SbColor(1, 0, 0), g.material->diffuseColor[2], "last vertex");
  }
}

} // namespace
