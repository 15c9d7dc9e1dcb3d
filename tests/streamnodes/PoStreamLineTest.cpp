// Stream lines: the integrator (steps, stop rules, termination), the stream-line and stream-
// surface kits and their colours.

#include <gtest/gtest.h>

#include "../meshnodes/MeshNodesTestSupport.h"
#include "MessageCapture.h"
#include "SplitThreads.h"

#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/mesh/PbCartesianGrid3D.h>
#include <Tessaro/mesh/PbParalCartesianGrid3D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>
#include <Tessaro/meshalgo/PiStreamPath.h>
#include <Tessaro/streamnodes/PoStreamLine.h>
#include <Tessaro/streamnodes/PoStreamSurface.h>

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoQuadMesh.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace meshnodes_test;

namespace {

// Tests stream lines at two levels. The trace function runs the integrator on its own and returns
// the points, length and time of one line, while StreamScene hangs a kit behind a mesh, and if
// asked a data mapping, so that a traversal builds the parts the tests read back. The vector
// fields are simple formulas sampled at the grid nodes, which lets the expected paths, speeds and
// colours be worked out by hand. The set index declared here ties the two sides together: the
// meshes store their vectors under it and the kits are told to read it.
const int VECS = 0;

// 9 x 9 x 3 nodes over [-2, 2] x [-2, 2] x [0, 1] carrying the vectors field(node position).
PbRegularCartesianGrid3D* makeField(const std::function<SbVec3f(const SbVec3f&)>& field)
{
  // The node spacing is 0.5 along each axis. The caller owns the grid and puts it in a unique_ptr.
  auto* grid = new PbRegularCartesianGrid3D(9, 9, 3, -2.0f, -2.0f, 0.0f, 2.0f, 2.0f, 1.0f, TRUE);
  std::vector<SbVec3f> vectors;
  for (int n = 0; n < grid->getNumNodes(); ++n)
    vectors.push_back(field(grid->getNodeCoord(n)));
  grid->addVecsSet(VECS, vectors.data(), "v");
  return grid;
}

// Speed 1 everywhere, so time and length along a line are the same number, and the lifetime and
// length limits can be checked against x.
SbVec3f uniformX(const SbVec3f&)
{
  return SbVec3f(1.0f, 0.0f, 0.0f);
}

// Opens the integrator's inputs to the tests.
class Integrator : public PoBaseStreamLine {
public:
  Integrator() { vecsIndex = VECS; }
  using PoBase::isFieldHasChanged;
};

std::vector<SbVec3f> pointsOf(const PiStreamPath& path)
{
  std::vector<SbVec3f> points;
  for (int k = 0; k < path.getNumPoints(); ++k)
    points.emplace_back(path.getPoints()[k][0], path.getPoints()[k][1], path.getPoints()[k][2]);
  return points;
}

// The -1 values are marks that no real line gives: they survive only when the integrator returns
// without writing its outputs.
struct Trace {
  std::vector<SbVec3f> points;
  float length = -1.0f;
  float time = -1.0f;
};

// Traces one line on a kit outside any scene, giving it the mesh directly. The setup runs after
// the mesh and the vector set are in place and just before the integration, so it can override any
// field, even vecsIndex.
Trace trace(PbMesh* mesh, const SbVec3f& start, const std::function<void(Integrator&)>& setup = {})
{
  // Inventor node classes must be initialised before the first node of their type is created.
  tessaroTestNodesInit();
  Integrator* kit = new Integrator;
  // A new node has a reference count of zero; this reference keeps the kit alive until the unref
  // below deletes it.
  kit->ref();
  kit->setMesh(mesh);
  if (setup)
    setup(*kit);
  PiStreamPath path;
  Trace result;
  kit->integrateStreamLine(start, path, result.length, result.time);
  result.points = pointsOf(path);
  kit->unref();
  return result;
}

} // namespace

TEST(PoBaseStreamLine, UniformFieldRunsToTheBorder)
{
  std::unique_ptr<PbMesh> mesh(makeField(uniformX));
  const Trace line = trace(mesh.get(), SbVec3f(-1.5f, 0.2f, 0.5f));
  ASSERT_GT(line.points.size(), 3u);
  for (size_t k = 1; k < line.points.size(); ++k) {
    // Strictly growing x: a repeated point would mean a step that did not advance.
    EXPECT_GT(line.points[k][0], line.points[k - 1][0]);
    EXPECT_FLOAT_EQ(line.points[k][1], 0.2f);
  }
  EXPECT_LE(line.points.back()[0], 2.0f) << "the last point lies inside";
  // The line must use up most of the way from -1.5 to the border at 2 and not stop some steps
  // early.
  EXPECT_GT(line.points.back()[0], 1.0f);
  EXPECT_NEAR(line.time, line.length, 1e-4f) << "speed 1";
}

// One limit to test: the setup changes the integrator's fields, and the check judges the line that
// results from the shared start and uniform field.
struct LimitRow {
  const char* name;
  std::function<void(Integrator&)> setup;
  std::function<void(const Trace&)> check;
};

class PoBaseStreamLineLimits : public ::testing::TestWithParam<LimitRow> {};

TEST_P(PoBaseStreamLineLimits, StopsWhereAsked)
{
  std::unique_ptr<PbMesh> mesh(makeField(uniformX));
  GetParam().check(trace(mesh.get(), SbVec3f(-1.5f, 0.2f, 0.5f), GetParam().setup));
}

// The step limit counts points with the start included, so a limit of 1 leaves one point. In the
// minSpeed row the limit equals the field's speed, and that is already enough to give no point at
// all. The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
  Rows, PoBaseStreamLineLimits,
  ::testing::Values(LimitRow{"OneStep", [](Integrator& k) { k.integrationMaxStepNumber = 1; },
                             [](const Trace& t) { EXPECT_EQ(t.points.size(), 1u); }},
                    LimitRow{"MaxLength",
                             [](Integrator& k) {
                               k.maxLength = 0.5f;
                               // Shorter steps, so that several points fit before the limit of 0.5
                               // and the check has more than the start to look at.
                               k.integrationStepLengthFactor = 0.1f;
                             },
                             [](const Trace& t) {
                               ASSERT_GT(t.points.size(), 1u);
                               for (const SbVec3f& p : t.points) {
                                 EXPECT_LT((p - t.points[0]).length(), 0.5f);
                               }
                               // The reported length includes the step that reached the limit,
                               // although that step's point is not kept: the points stay below 0.5
                               // while the length does not.
                               EXPECT_GE(t.length, 0.5f);
                             }},
                    LimitRow{"MaxLifetime", [](Integrator& k) { k.maxLifetime = 1.0f; },
                             [](const Trace& t) {
                               ASSERT_GT(t.points.size(), 1u);
                               // At speed 1 a lifetime of 1 is a distance of 1; the small margin
                               // allows for float rounding.
                               EXPECT_LT(t.points.back()[0] - t.points[0][0], 1.0f + 1e-5f);
                               EXPECT_GE(t.time, 1.0f);
                             }},
                    LimitRow{"Backward", [](Integrator& k) { k.integrationDirection = PoBaseStreamLine::BACKWARD; },
                             [](const Trace& t) {
                               ASSERT_GT(t.points.size(), 1u);
                               EXPECT_LT(t.points.back()[0], t.points[0][0]);
                               // Backward lines move against the field, but their time still
                               // counts upwards.
                               EXPECT_GT(t.time, 0.0f);
                             }},
                    LimitRow{"MinSpeedAboveTheField", [](Integrator& k) { k.minSpeed = 1.0f; },
                             [](const Trace& t) { EXPECT_TRUE(t.points.empty()); }},
                    // A zero step cannot advance: the line ends after its first point, with no step limit.
                    LimitRow{"ZeroStepFactor", [](Integrator& k) { k.integrationStepLengthFactor = 0.0f; },
                             [](const Trace& t) { EXPECT_EQ(t.points.size(), 1u); }}),
  [](const ::testing::TestParamInfo<LimitRow>& info) { return std::string(info.param.name); });

TEST(PoBaseStreamLine, ZeroVelocityGivesNoPointWhateverMinSpeed)
{
  std::unique_ptr<PbMesh> mesh(makeField([](const SbVec3f&) { return SbVec3f(0, 0, 0); }));
  // Speed 0 is not below a limit of -1, so the minSpeed comparison alone would let this line
  // start; a zero velocity has to end it by itself.
  for (float limit : {0.0f, -1.0f}) {
    const Trace line = trace(mesh.get(), SbVec3f(0.1f, 0.1f, 0.5f), [&](Integrator& k) { k.minSpeed = limit; });
    EXPECT_TRUE(line.points.empty()) << "minSpeed " << limit;
  }
}

// A closed stream line with every limit at its default ends: at the internal cap, or where the
// two-stage step's slow outward drift takes it out of the mesh; its first turns stay on their
// circle.
TEST(PoBaseStreamLine, ClosedLineEnds)
{
  // A rotation about the z axis: the speed equals the radius, and exact lines are circles. The
  // field is linear, so interpolation between nodes adds no error of its own and any drift comes
  // from the steps.
  std::unique_ptr<PbMesh> mesh(makeField([](const SbVec3f& p) { return SbVec3f(-p[1], p[0], 0.0f); }));
  const Trace line = trace(mesh.get(), SbVec3f(1.0f, 0.0f, 0.5f));
  ASSERT_LE(int(line.points.size()), PoBaseStreamLine::MAX_POINTS);
  ASSERT_GT(line.points.size(), 10000u) << "many turns";
  // Eleven samples, points 0 to 370, all taken early, before the drift can add up. The size check
  // above makes these indices valid.
  for (size_t k = 0; k < 400; k += 37) {
    const float r = std::hypot(line.points[k][0], line.points[k][1]);
    EXPECT_NEAR(r, 1.0f, 0.05f) << "point " << k;
  }
  // With steps this short the drift stays too small to reach the border, which leaves the cap as
  // the only way for the line to end.
  const Trace capped =
    trace(mesh.get(), SbVec3f(1.0f, 0.0f, 0.5f), [](Integrator& k) { k.integrationStepLengthFactor = 0.01f; });
  EXPECT_EQ(int(capped.points.size()), PoBaseStreamLine::MAX_POINTS) << "short steps stay inside: the cap ends it";
}

TEST(PoBaseStreamLine, StartOutsideOrNoVectorsLeavesOutputsAlone)
{
  std::unique_ptr<PbMesh> mesh(makeField(uniformX));
  const Trace outside = trace(mesh.get(), SbVec3f(5.0f, 0.0f, 0.5f));
  EXPECT_TRUE(outside.points.empty());
  EXPECT_EQ(outside.length, -1.0f);
  // Only set 0 exists on the mesh, so index 3 finds no vectors even though the start lies inside.
  const Trace noVectors = trace(mesh.get(), SbVec3f(0.0f, 0.0f, 0.5f), [](Integrator& k) { k.vecsIndex = 3; });
  EXPECT_TRUE(noVectors.points.empty());
  EXPECT_EQ(noVectors.time, -1.0f);
}

// ---------------------------------------------------------------------------------------------
// PoStreamLine

namespace {

// A scene of mesh, optional mapping and kit, in that order: a node sees only the state set by
// those before it, so the kit has to come last. The root owns the nodes, and the other node
// pointers are valid as long as it lives. The mesh is not owned and must outlive the scene.
template <class Kit>
struct StreamScene {
  SoSeparator* root = nullptr;
  PoLinearDataMapping* mapping = nullptr;
  Kit* kit = nullptr;
  const PbMesh3D* mesh = nullptr;

  explicit StreamScene(const PbMesh3D* m, bool withMapping) : mesh(m)
  {
    tessaroTestNodesInit();
    root = new SoSeparator;
    root->ref();
    PoTestProperty* node = new PoTestProperty;
    // The setter captures this object, so a StreamScene must stay where it was built and must not
    // be copied. It reads the mesh member when it is called, not when it is created.
    node->setter = [this](SoState* state, PoTestProperty* n) { PoMeshElement::set(state, n, mesh); };
    root->addChild(node);
    if (withMapping) {
      // Blue at 0 to red at 2, so the red part of a colour is half the mapped number.
      mapping = meshnodes_test::blueToRed(2.0f);
      root->addChild(mapping);
    }
    kit = new Kit;
    kit->vecsIndex = VECS;
    root->addChild(kit);
  }
  ~StreamScene() { root->unref(); }
  void traverse() { meshnodes_test::traverse(root); }
};

SoGroup* part(PoBase* kit, const char* name)
{
  // FALSE asks for the part without creating it, which lets the tests tell a null part from an
  // empty group.
  return static_cast<SoGroup*>(kit->getPart(name, FALSE));
}

} // namespace

TEST(PoStreamLine, LinesColouredFromColorsByStartPoint)
{
  std::unique_ptr<PbMesh3D> mesh(makeField(uniformX));
  StreamScene<PoStreamLine> scene(mesh.get(), false);
  // The middle start lies outside the mesh and gives no line. Two lines remain, and the second
  // must take the third colour: colours go by the rank of the start point, not of the line drawn.
  const SbVec3f starts[] = {{-1.5f, -1, 0.5f}, {9, 9, 9}, {-1.5f, 1, 0.5f}};
  scene.kit->startPoints.setValues(0, 3, starts);
  const SbColor rgb[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  scene.kit->colors.setValues(0, 3, rgb);
  scene.traverse();
  SoGroup* group = part(scene.kit, "groupStreamLine");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(childTypes(group), "MaterialBinding DrawStyle Material Coordinate3 LineSet");
  // For a line set, PER_FACE means one material for each polyline.
  EXPECT_EQ(childrenOfType<SoMaterialBinding>(group)[0]->value.getValue(), SoMaterialBinding::PER_FACE);
  EXPECT_EQ(childrenOfType<SoLineSet>(group)[0]->numVertices.getNum(), 2);
  SoMaterial* material = childrenOfType<SoMaterial>(group)[0];
  ASSERT_EQ(material->diffuseColor.getNum(), 2);
  EXPECT_EQ(material->diffuseColor[0], SbColor(1, 0, 0));
  EXPECT_EQ(material->diffuseColor[1], SbColor(0, 0, 1)) << "the third start point keeps its colour";
}

// Through the data mapping with no values set: one colour per point, by speed (1 maps to the
// middle of the ramp 0..2).
TEST(PoStreamLine, ColouredBySpeedWithoutAValuesSet)
{
  std::unique_ptr<PbMesh3D> mesh(makeField(uniformX));
  StreamScene<PoStreamLine> scene(mesh.get(), true);
  // The values index is left at its default and the mesh has no values set, so speed is all there
  // is to map.
  scene.kit->startPoints.setValue(-1.5f, 0.0f, 0.5f);
  scene.kit->coloringType = PoMesh::COLOR_MAPPING;
  scene.traverse();
  SoGroup* group = part(scene.kit, "groupStreamLine");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(childrenOfType<SoMaterialBinding>(group)[0]->value.getValue(), SoMaterialBinding::PER_VERTEX);
  SoMaterial* material = childrenOfType<SoMaterial>(group)[0];
  const int points = childrenOfType<SoCoordinate3>(group)[0]->point.getNum();
  // One colour for each point of the line, as the PER_VERTEX binding requires.
  ASSERT_EQ(material->diffuseColor.getNum(), points);
  EXPECT_NEAR(material->diffuseColor[0][0], 0.5f, 1e-5f);
  // No mapping in the state and no colors: no binding, the inherited material.
  StreamScene<PoStreamLine> plain(mesh.get(), false);
  plain.kit->startPoints.setValue(-1.5f, 0.0f, 0.5f);
  plain.kit->coloringType = PoMesh::COLOR_MAPPING;
  plain.traverse();
  EXPECT_EQ(childTypes(part(plain.kit, "groupStreamLine")), "DrawStyle Material Coordinate3 LineSet");
}

TEST(PoStreamLine, NoLineOrNoVectorsGivesANullPart)
{
  std::unique_ptr<PbMesh3D> mesh(makeField(uniformX));
  StreamScene<PoStreamLine> scene(mesh.get(), false);
  scene.kit->startPoints.setValue(9.0f, 9.0f, 9.0f);
  scene.traverse();
  EXPECT_EQ(part(scene.kit, "groupStreamLine"), nullptr);
  // Every comparison with NaN is false, so a test written as "outside if below or above" would
  // take this start for an inside one.
  scene.kit->startPoints.setValue(NAN, 0.0f, 0.5f);
  scene.traverse();
  EXPECT_EQ(part(scene.kit, "groupStreamLine"), nullptr) << "a start that is no number lies in no cell";
  // Back to a start inside the mesh, so that the missing vector set is the only reason left for a
  // null part.
  scene.kit->startPoints.setValue(0.0f, 0.0f, 0.5f);
  scene.kit->vecsIndex = 4;
  scene.traverse();
  EXPECT_EQ(part(scene.kit, "groupStreamLine"), nullptr);
}

namespace {

// Makes the change query callable from the test; everything else is the plain kit.
class ChangeProbe : public PoStreamLine {
public:
  using PoBase::isFieldHasChanged;
};

} // namespace

TEST(PoStreamLine, ChangedFieldsAreForgottenByTheRebuild)
{
  std::unique_ptr<PbMesh3D> mesh(makeField(uniformX));
  StreamScene<ChangeProbe> scene(mesh.get(), false);
  // The first build comes before the change, so the query below reports this one change and not
  // the state of a kit that was never built.
  scene.traverse();
  scene.kit->minSpeed = 0.5f;
  // The query is answered before the traversal; the rebuild that follows clears the mark.
  EXPECT_TRUE(scene.kit->isFieldHasChanged(&scene.kit->minSpeed));
  scene.traverse();
  EXPECT_FALSE(scene.kit->isFieldHasChanged(&scene.kit->minSpeed));
}

class PoStreamLineErrors : public MessageCapture {};

TEST_F(PoStreamLineErrors, BadLineWidthIsReported)
{
  std::unique_ptr<PbMesh3D> mesh(makeField(uniformX));
  StreamScene<PoStreamLine> scene(mesh.get(), false);
  scene.kit->startPoints.setValue(-1.5f, 0.0f, 0.5f);
  scene.kit->lineWidth = NAN;
  scene.traverse();
  // A bad width is reported but does not cost the drawing: the lines are still built.
  ASSERT_NE(part(scene.kit, "groupStreamLine"), nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("lineWidth nan"), std::string::npos) << messages[0].text;
}

// A step count from a file cannot make a closed line run for billions of points: counts above
// the cap are refused with one warning, those below it are kept.
TEST_F(PoStreamLineErrors, StepCountsAboveTheCapAreRefused)
{
  std::unique_ptr<PbMesh3D> mesh(makeField([](const SbVec3f& p) { return SbVec3f(-p[1], p[0], 0.0f); }));
  // The cap itself is accepted without a warning and one more is refused, which pins the limit to
  // the exact number. The largest int stands for any count far beyond it.
  const struct {
    int asked;
    int points;
    bool warned;
  } cases[] = {{500, 500, false},
               {PoBaseStreamLine::MAX_POINTS, PoBaseStreamLine::MAX_POINTS, false},
               {PoBaseStreamLine::MAX_POINTS + 1, PoBaseStreamLine::MAX_POINTS, true},
               {2147483647, PoBaseStreamLine::MAX_POINTS, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    const Trace line = trace(mesh.get(), SbVec3f(1.0f, 0.0f, 0.5f), [&](Integrator& k) {
      // Short steps keep the circle inside the mesh, so the point count shows the step limit and
      // not an exit at the border.
      k.integrationStepLengthFactor = 0.01f;
      k.integrationMaxStepNumber = c.asked;
    });
    EXPECT_EQ(int(line.points.size()), c.points);

    // The trace above may have left messages; from here on only those of the kit's traversal
    // count.
    messages.clear();
    StreamScene<PoStreamLine> scene(mesh.get(), false);
    scene.kit->startPoints.setValue(1.0f, 0.0f, 0.5f);
    scene.kit->integrationMaxStepNumber = c.asked;
    scene.traverse();
    // One warning for the traversal, naming the number asked for and not the cap that replaces it.
    ASSERT_EQ(messages.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_NE(messages[0].text.find("integrationMaxStepNumber is " + std::to_string(c.asked)), std::string::npos)
        << messages[0].text;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// PoStreamSurface

TEST(PoStreamSurface, RakeOfThreeLinesJoinedByRank)
{
  std::unique_ptr<PbMesh3D> mesh(makeField([](const SbVec3f&) { return SbVec3f(0.0f, 1.0f, 0.0f); }));
  StreamScene<PoStreamSurface> scene(mesh.get(), false);
  // Two starts but a single orientation: only the first start gets a rake. The temporary vector
  // lives until the end of the statement, and setValues copies the points before that.
  scene.kit->startPoints.setValues(0, 2, std::vector<SbVec3f>{{0, -1.5f, 0.5f}, {1, -1.5f, 0.5f}}.data());
  // Only the direction counts: the orientation has length 2, yet the rake's points lie 0.5 apart,
  // at x -0.5, 0 and 0.5 around the start.
  scene.kit->rakeOrientation.setValue(2.0f, 0.0f, 0.0f);
  scene.traverse();
  SoGroup* group = part(scene.kit, "groupStreamSurface");
  ASSERT_NE(group, nullptr);
  const auto meshes = childrenOfType<SoQuadMesh>(group);
  ASSERT_EQ(meshes.size(), 1u) << "two start points, one orientation: one rake";
  // A row of the quad mesh joins the points of the same rank on the three lines, and the columns
  // run along the lines. The first three coordinates are therefore the starting points of the
  // rake.
  EXPECT_EQ(meshes[0]->verticesPerRow.getValue(), 3);
  const int rows = meshes[0]->verticesPerColumn.getValue();
  EXPECT_GT(rows, 2);
  SoCoordinate3* coords = childrenOfType<SoCoordinate3>(group)[0];
  ASSERT_EQ(coords->point.getNum(), 3 * rows);
  EXPECT_FLOAT_EQ(coords->point[0][0], -0.5f);
  EXPECT_FLOAT_EQ(coords->point[1][0], 0.0f);
  EXPECT_FLOAT_EQ(coords->point[2][0], 0.5f);
  SoNormal* normal = childrenOfType<SoNormal>(group)[0];
  ASSERT_EQ(normal->vector.getNum(), 3 * rows);
  for (int k = 0; k < normal->vector.getNum(); ++k) {
    // The absolute value is taken because the side the normal points to does not matter here. The
    // rake runs along x and the flow along y, so the surface stays at z = 0.5.
    EXPECT_NEAR(std::fabs(normal->vector[k][2]), 1.0f, 1e-5f) << "the surface lies in a plane z = const";
  }
}

TEST(PoStreamSurface, RakesOutsideTheMeshOrOutOfRangeLeaveOnlyTheHints)
{
  std::unique_ptr<PbMesh3D> mesh(makeField(uniformX));
  StreamScene<PoStreamSurface> scene(mesh.get(), false);
  scene.kit->startPoints.setValue(9.0f, 9.0f, 9.0f);
  scene.traverse();
  // Unlike the stream-line kit, this one keeps its group when there is nothing to draw, with only
  // the hint and binding nodes in it.
  EXPECT_EQ(childTypes(part(scene.kit, "groupStreamSurface")), "ShapeHints NormalBinding");
  scene.kit->startPoints.setValue(0.0f, 0.0f, 0.5f);
  // A surface needs at least two lines to span a strip, so 1 is as empty as 0 or a negative count.
  for (int lines : {-3, 0, 1}) {
    scene.kit->numLinesPerRake = lines;
    scene.traverse();
    EXPECT_EQ(childTypes(part(scene.kit, "groupStreamSurface")), "ShapeHints NormalBinding") << lines << " lines";
  }
  // A usable count again, so that the NaN length is what is tested next.
  scene.kit->numLinesPerRake = 3;
  scene.kit->rakeLength = NAN;
  scene.traverse();
  EXPECT_EQ(childTypes(part(scene.kit, "groupStreamSurface")), "ShapeHints NormalBinding");
}

// numLinesPerRake from a file once traced and stored lines without end: more than the most lines
// of a rake are taken as that many, with a warning.
TEST_F(PoStreamLineErrors, LinesPerRakeAreCapped)
{
  std::unique_ptr<PbMesh3D> mesh(makeField([](const SbVec3f&) { return SbVec3f(0.0f, 1.0f, 0.0f); }));
  StreamScene<PoStreamSurface> scene(mesh.get(), false);
  scene.kit->startPoints.setValue(0.0f, -1.5f, 0.5f);
  scene.kit->rakeOrientation.setValue(1.0f, 0.0f, 0.0f);
  for (int asked : {PoStreamSurface::MAX_LINES_PER_RAKE, PoStreamSurface::MAX_LINES_PER_RAKE + 1, 2147483647}) {
    SCOPED_TRACE(asked);
    // The scene is kept from pass to pass, so the messages of the previous count have to go before
    // the next traversal.
    messages.clear();
    scene.kit->numLinesPerRake = asked;
    scene.traverse();
    const auto meshes = childrenOfType<SoQuadMesh>(part(scene.kit, "groupStreamSurface"));
    ASSERT_EQ(meshes.size(), 1u);
    // The cap shows in the width of the mesh: each line traced adds one vertex to a row.
    EXPECT_EQ(meshes[0]->verticesPerRow.getValue(), PoStreamSurface::MAX_LINES_PER_RAKE);
    if (asked == PoStreamSurface::MAX_LINES_PER_RAKE) {
      EXPECT_TRUE(messages.empty());
      continue;
    }
    ASSERT_EQ(messages.size(), 1u);
    // The text spells out the cap as 1000, so a change of MAX_LINES_PER_RAKE needs a change here
    // too.
    EXPECT_NE(messages[0].text.find("numLinesPerRake is " + std::to_string(asked) + "; 1000 lines are traced"),
              std::string::npos)
      << messages[0].text;
  }
}

// Many lines traced on several threads are the one-thread lines, point for point and colour for
// colour, in start order: on both grids whose copies trace in parallel (lines crossing cells,
// leaving the grid, starting outside it, coloured by a values set, by speed and one colour per
// line), and on a grid that stays on one thread.
TEST(PoStreamLine, LinesTracedOnSeveralThreadsAreTheOneThreadLines)
{
  // A rotation that also drifts with height and moves in z, so lines cross cells along all three
  // axes and some leave the grid.
  const auto swirl = [](const SbVec3f& p) { return SbVec3f(-p[1] + 0.1f * p[2], p[0], 0.2f - 0.05f * p[0]); };
  std::vector<std::unique_ptr<PbMesh3D>> meshes;
  // This mesh has no values set, so colour mapping falls back to speed here.
  meshes.emplace_back(makeField(swirl));
  {
    // Uneven steps over the same box as the regular grid, so the cells differ in size.
    const float x[] = {-2.0f, -1.5f, -0.7f, 0.0f, 0.4f, 1.1f, 2.0f}, y[] = {-2.0f, -1.0f, 0.0f, 0.5f, 2.0f},
                z[] = {0.0f, 0.3f, 1.0f};
    auto* paral = new PbParalCartesianGrid3D(7, 5, 3, x, y, z, TRUE);
    std::vector<SbVec3f> vectors;
    std::vector<float> values;
    for (int n = 0; n < paral->getNumNodes(); ++n) {
      vectors.push_back(swirl(paral->getNodeCoord(n)));
      // The values run from -1 to 3 and so pass both ends of the 0 to 2 ramp.
      values.push_back(paral->getNodeCoord(n)[0] + 1.0f);
    }
    paral->addVecsSet(VECS, vectors.data(), "v");
    paral->addValuesSet(0, values.data(), "x");
    meshes.emplace_back(paral);
  }
  {
    std::vector<float> x, y, z;
    std::vector<SbVec3f> vectors;
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j)
        for (int k = 0; k < 3; ++k) {
          x.push_back(-2.0f + 0.8f * float(i));
          // The shift by i shears the grid, so the cells are no longer boxes aligned with the
          // axes. Each vector is computed from the position just pushed, which keeps the vectors
          // in the same order as the coordinates.
          y.push_back(-2.0f + 0.8f * float(j) + 0.05f * float(i));
          z.push_back(0.5f * float(k));
          vectors.push_back(swirl(SbVec3f(x.back(), y.back(), z.back())));
        }
    auto* curved = new PbCartesianGrid3D(6, 6, 3, x.data(), y.data(), z.data(), TRUE);
    curved->addVecsSet(VECS, vectors.data(), "v");
    meshes.emplace_back(curved);
  }
  std::vector<SbVec3f> starts;
  // The starts run along a diagonal from (-2.3, 1.9, 0.1) to about (2.32, -2.12, 0.85). Both ends
  // lie outside the regular grid in x, so starts that give no line are mixed in with those that
  // do.
  for (int s = 0; s < 150; ++s)
    starts.emplace_back(-2.3f + 0.031f * float(s), 1.9f - 0.027f * float(s), 0.1f + 0.005f * float(s));
  for (size_t m = 0; m < meshes.size(); ++m)
    // -1: inherited colouring with a colour per line.
    for (int coloring : {int(PoMesh::COLOR_INHERITED), int(PoMesh::COLOR_MAPPING), -1})
      for (int direction : {PoBaseStreamLine::FORWARD, PoBaseStreamLine::BACKWARD}) {
        SCOPED_TRACE(::testing::Message() << "mesh " << m << " colouring " << coloring << " direction " << direction);
        // Builds a new scene for the given thread count and flattens its points, vertex counts and
        // colours into one list, so a single comparison covers positions, line order and
        // colouring.
        const auto lines = [&](int threads) {
          // Set up before the scene and destroyed after it, so it is in place for the whole
          // traversal.
          SplitThreads split(threads, 4);
          StreamScene<PoStreamLine> scene(meshes[m].get(), true);
          scene.kit->startPoints.setValues(0, int(starts.size()), starts.data());
          if (coloring < 0) {
            const SbColor lineColors[] = {SbColor(1, 0, 0), SbColor(0, 1, 0), SbColor(0, 0, 1), SbColor(1, 1, 0)};
            scene.kit->colors.setValues(0, 4, lineColors);
          }
          // Turns the marker -1 into 0; the case differs from inherited colouring only by the
          // colours set above.
          scene.kit->coloringType = std::max(coloring, 0);
          scene.kit->valuesIndex = 0;
          scene.kit->integrationDirection = direction;
          // Bounds the lines that circle inside the grid, which would otherwise run on and make
          // the test slow.
          scene.kit->maxLength = 20.0f;
          scene.traverse();
          SoGroup* group = part(scene.kit, "groupStreamLine");
          std::vector<float> out;
          if (!group)
            return out;
          const SoMFVec3f& points = childrenOfType<SoCoordinate3>(group)[0]->point;
          for (int k = 0; k < points.getNum(); ++k)
            out.insert(out.end(), points[k].getValue(), points[k].getValue() + 3);
          const SoMFInt32& counts = childrenOfType<SoLineSet>(group)[0]->numVertices;
          // The counts tell where one line ends and the next begins; without them, the same points
          // split differently would compare equal.
          for (int k = 0; k < counts.getNum(); ++k)
            out.push_back(float(counts[k]));
          const SoMFColor& colors = childrenOfType<SoMaterial>(group)[0]->diffuseColor;
          for (int k = 0; k < colors.getNum(); ++k)
            out.insert(out.end(), colors[k].getValue(), colors[k].getValue() + 3);
          return out;
        };
        const std::vector<float> one = lines(1);
        // Guards against an empty success: if no line were drawn, all thread counts would agree on
        // an empty list.
        EXPECT_GT(one.size(), size_t(1000));
        // The floats are compared exactly, with no tolerance: the split may change who traces a
        // line, but not a single step of it.
        for (int threads : {3, 8})
          EXPECT_EQ(lines(threads), one) << threads << " threads";
      }
}
