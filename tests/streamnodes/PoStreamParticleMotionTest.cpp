// Animated particles: samples in time, frames under a blinker, what a change redoes, and the
// four looks.

#include <gtest/gtest.h>

#include "../meshnodes/MeshNodesTestSupport.h"
#include "MessageCapture.h"

#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>
#include <Tessaro/streamnodes/PoStreamLineMotion.h>
#include <Tessaro/streamnodes/PoStreamPointMotion.h>
#include <Tessaro/streamnodes/PoStreamSphereMotion.h>
#include <Tessaro/streamnodes/PoStreamTadpoleMotion.h>

#include <Inventor/nodes/SoBlinker.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPointSet.h>

#include <cmath>
#include <cstdlib>
#include <functional>

using namespace meshnodes_test;

namespace {

// makeUniform stores its vectors under this index and MotionScene gives the same index to the kit,
// so the two must agree or the kit would not trace the test's field.
const int VECS = 0;

// Builds a box from -2 to 2 in x and y and 0 to 1 in z with the same velocity at every node.
// Stream lines are then straight and a position is simply start + velocity * time, which lets the
// tests compute expected coordinates by hand. The caller owns the returned grid.
PbRegularCartesianGrid3D* makeUniform(const SbVec3f& velocity)
{
  auto* grid = new PbRegularCartesianGrid3D(9, 9, 3, -2.0f, -2.0f, 0.0f, 2.0f, 2.0f, 1.0f, TRUE);
  std::vector<SbVec3f> vectors(size_t(grid->getNumNodes()), velocity);
  grid->addVecsSet(VECS, vectors.data(), "v");
  return grid;
}

// A small scene graph: a node that puts the mesh into the traversal state, followed by the kit
// under test. The mesh is borrowed, so each test declares its unique_ptr before the scene; locals
// are destroyed in reverse order and the mesh goes last.
template <class Kit>
struct MotionScene {
  SoSeparator* root = nullptr;
  PoTestProperty* meshNode = nullptr;
  Kit* kit = nullptr;
  const PbMesh3D* mesh = nullptr;

  explicit MotionScene(const PbMesh3D* m) : mesh(m)
  {
    // The node classes have to be registered before the first of them is created below.
    tessaroTestNodesInit();
    root = new SoSeparator;
    // Inventor nodes start with a reference count of zero. Without this reference, the first
    // action that refs and unrefs the root would delete the whole graph.
    root->ref();
    meshNode = new PoTestProperty;
    // The lambda captures this and reads the mesh member at each traversal, so setMesh can swap
    // the pointer later. It also ties the node to this object's address, so a MotionScene must not
    // be copied or moved.
    meshNode->setter = [this](SoState* state, PoTestProperty* n) { PoMeshElement::set(state, n, mesh); };
    // The mesh node comes before the kit because an element set during traversal reaches only the
    // nodes visited after it.
    root->addChild(meshNode);
    kit = new Kit;
    kit->vecsIndex = VECS;
    // The start lies 0.1 inside the left border and midway in z. At speed 1 along x, the line has
    // 3.9 time units before it leaves at x = 2.
    kit->startPoints.setValue(-1.9f, 0.0f, 0.5f);
    // Without random phases, frame f begins at sample f, which the exact position checks depend
    // on.
    kit->isStartRandomized = FALSE;
    root->addChild(kit);
  }
  ~MotionScene() { root->unref(); }
  void setMesh(const PbMesh3D* m)
  {
    mesh = m;
    // Assigning the plain pointer is invisible to Inventor. Changing a field value sends a
    // notification from the mesh node, while no field of the kit itself is touched.
    meshNode->value = meshNode->value.getValue() + 1;
  }
  // The qualified name is needed: inside the class, plain traverse would find this member and not
  // the helper that takes a root.
  void traverse() { meshnodes_test::traverse(root); }
  // Gives null both when the part holds no blinker and when it holds several, so a non-null result
  // also proves there is exactly one. The FALSE asks getPart not to create a missing part.
  SoBlinker* blinker(const char* part)
  {
    SoGroup* group = static_cast<SoGroup*>(kit->getPart(part, FALSE));
    const auto found = childrenOfType<SoBlinker>(group);
    return found.size() == 1 ? found[0] : nullptr;
  }
};

// The x of the particles of line 0 in every frame of a point look.
std::vector<std::vector<float>> pointFrames(SoBlinker* blinker)
{
  std::vector<std::vector<float>> frames;
  // A null blinker ends the loop at once and yields an empty result.
  for (int f = 0; blinker && f < blinker->getNumChildren(); ++f) {
    SoGroup* frame = static_cast<SoGroup*>(blinker->getChild(f));
    std::vector<float> xs;
    SoGroup* line = static_cast<SoGroup*>(frame->getChild(0));
    for (SoCoordinate3* coords : childrenOfType<SoCoordinate3>(line))
      for (int k = 0; k < coords->point.getNum(); ++k)
        xs.push_back(coords->point[k][0]);
    // A frame without particles still adds an empty row, so the index into the result stays the
    // frame number.
    frames.push_back(xs);
  }
  return frames;
}

} // namespace

// Speed 1 along x, samples 0.2 apart in time, P 5: frame f carries samples f, f + 5, f + 10 ...
TEST(PoStreamParticleMotion, FramesCarryEveryPthSample)
{
  // The line lasts 3.9 time units, so steps of 0.2 give samples 0 to 19, four for each of the five
  // frames.
  std::unique_ptr<PbMesh3D> mesh(makeUniform(SbVec3f(1, 0, 0)));
  MotionScene<PoStreamPointMotion> scene(mesh.get());
  scene.kit->timeStep = 0.2f;
  scene.traverse();
  SoBlinker* blinker = scene.blinker("groupStreamPointMotion");
  ASSERT_NE(blinker, nullptr);
  ASSERT_EQ(blinker->getNumChildren(), 5);
  // The test never sets blinkSpeed, so this checks the kit's default.
  EXPECT_FLOAT_EQ(blinker->speed.getValue(), 3.0f);
  const auto frames = pointFrames(blinker);
  for (int f = 0; f < 5; ++f) {
    SCOPED_TRACE(f);
    ASSERT_GE(frames[size_t(f)].size(), 3u);
    for (size_t m = 0; m < frames[size_t(f)].size(); ++m) {
      // For example, particle 1 of frame 2 is sample 2 + 5 * 1 = 7, at x = -1.9 + 0.2 * 7 = -0.5.
      EXPECT_NEAR(frames[size_t(f)][m], -1.9f + 0.2f * float(f + 5 * int(m)), 1e-4f);
    }
  }
}

// Random phases come from the kit's own generator: the same frames at every rebuild, and the
// application's rand() sequence untouched.
TEST(PoStreamParticleMotion, RandomPhasesLeaveTheProcessGeneratorAlone)
{
  std::unique_ptr<PbMesh3D> mesh(makeUniform(SbVec3f(1, 0, 0)));
  MotionScene<PoStreamPointMotion> scene(mesh.get());
  scene.kit->timeStep = 0.2f;
  scene.kit->isStartRandomized = TRUE;
  const SbVec3f starts[] = {{-1.9f, -1, 0.5f}, {-1.9f, 0, 0.5f}, {-1.9f, 1, 0.5f}};
  scene.kit->startPoints.setValues(0, 3, starts);
  // The first value after seed 42 is recorded, then the same seed is set again. If the traversal
  // drew even one number from rand(), the next call would return a later value of the sequence.
  std::srand(42);
  const int expected = std::rand();
  std::srand(42);
  scene.traverse();
  EXPECT_EQ(std::rand(), expected);
  const auto first = pointFrames(scene.blinker("groupStreamPointMotion"));
  // The time step below is set to the value it already has. Inventor fields notify on a set even
  // when the value is equal, so a rebuild is requested with unchanged input and the frames can be
  // compared exactly.
  scene.kit->touchKit();
  scene.kit->timeStep = 0.2f; // a sampling field: the frames are built again
  scene.traverse();
  EXPECT_EQ(pointFrames(scene.blinker("groupStreamPointMotion")), first);
}

// The blinker's address is the probe: the same pointer after a change means it was updated in
// place, a different one means the frames were built anew.
TEST(PoStreamParticleMotion, OnlyTheBlinkerForBlinkerFields)
{
  std::unique_ptr<PbMesh3D> mesh(makeUniform(SbVec3f(1, 0, 0)));
  MotionScene<PoStreamPointMotion> scene(mesh.get());
  scene.kit->timeStep = 0.2f;
  scene.traverse();
  SoBlinker* blinker = scene.blinker("groupStreamPointMotion");
  ASSERT_NE(blinker, nullptr);
  scene.kit->blinkSpeed = 7.0f;
  scene.kit->isBlinking = FALSE;
  scene.traverse();
  EXPECT_EQ(scene.blinker("groupStreamPointMotion"), blinker) << "the frames stay";
  EXPECT_FLOAT_EQ(blinker->speed.getValue(), 7.0f);
  EXPECT_FALSE(blinker->on.getValue());
  scene.kit->timeStep = 0.4f;
  scene.traverse();
  EXPECT_NE(scene.blinker("groupStreamPointMotion"), blinker) << "a sampling field rebuilds the frames";
}

// Another mesh in the state (no watched field changed) traces again: the particles follow it.
TEST(PoStreamParticleMotion, AnotherMeshTracesAgain)
{
  std::unique_ptr<PbMesh3D> alongX(makeUniform(SbVec3f(1, 0, 0)));
  std::unique_ptr<PbMesh3D> alongY(makeUniform(SbVec3f(0, 1, 0)));
  MotionScene<PoStreamPointMotion> scene(alongX.get());
  scene.kit->timeStep = 0.2f;
  // This start leaves room in both directions: 3 units to the border along x and 3.9 along y.
  // Either mesh thus gives frame 0 at least samples 0 and 5, at x = -1 and 0 in the first mesh and
  // x = -1 twice in the second.
  scene.kit->startPoints.setValue(-1.0f, -1.9f, 0.5f);
  scene.traverse();
  auto frames = pointFrames(scene.blinker("groupStreamPointMotion"));
  ASSERT_GE(frames[0].size(), 2u);
  EXPECT_GT(frames[0][1], frames[0][0]);
  scene.setMesh(alongY.get());
  scene.traverse();
  frames = pointFrames(scene.blinker("groupStreamPointMotion"));
  ASSERT_GE(frames[0].size(), 2u);
  EXPECT_FLOAT_EQ(frames[0][1], frames[0][0]) << "the new lines run along y";
}

// One edge case: setup changes a field of the kit, frames is the expected number of blinker
// children, with 0 meaning no blinker at all, and maxSamples is the upper limit for the particles
// of all frames together.
struct EdgeRow {
  const char* name;
  std::function<void(PoStreamParticleMotion*)> setup;
  int frames;
  int maxSamples;
};

// The fixture has no state of its own; it only carries the row to the test body.
class PoStreamParticleMotionEdges : public ::testing::TestWithParam<EdgeRow> {};

// Values that could divide by zero or never end: they end with a bounded result.
TEST_P(PoStreamParticleMotionEdges, End)
{
  std::unique_ptr<PbMesh3D> mesh(makeUniform(SbVec3f(1, 0, 0)));
  MotionScene<PoStreamPointMotion> scene(mesh.get());
  // The row is applied after the MotionScene constructor has set its defaults and before the first
  // traversal, so the kit builds directly from the edge value.
  GetParam().setup(scene.kit);
  scene.traverse();
  SoBlinker* blinker = scene.blinker("groupStreamPointMotion");
  if (GetParam().frames == 0) {
    EXPECT_EQ(blinker, nullptr);
    return;
  }
  ASSERT_NE(blinker, nullptr);
  EXPECT_EQ(blinker->getNumChildren(), GetParam().frames);
  // Each sample belongs to one frame, so the sum over the frames is the number of samples drawn
  // for the line.
  size_t particles = 0;
  for (const auto& frame : pointFrames(blinker))
    particles += frame.size();
  EXPECT_LE(particles, size_t(GetParam().maxSamples));
}

// A step of 1e-9 over 3.9 time units would ask for 3.9 billion samples, hence the cap. A shift of
// 100 lies far beyond the end of the line and leaves nothing to draw. The row names become part of
// the test names, so they may hold only letters, digits and underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(
  Rows, PoStreamParticleMotionEdges,
  ::testing::Values(EdgeRow{"PulseZeroIsOne", [](PoStreamParticleMotion* k) { k->pulseFrequency = 0; }, 1, 10},
                    EdgeRow{"PulseNegativeIsOne", [](PoStreamParticleMotion* k) { k->pulseFrequency = -4; }, 1, 10},
                    EdgeRow{"TinyTimeStepIsCapped", [](PoStreamParticleMotion* k) { k->timeStep = 1e-9f; }, 5,
                            PoStreamParticleMotion::MAX_SAMPLES},
                    EdgeRow{"NoTimeStepNoFrames", [](PoStreamParticleMotion* k) { k->timeStep = 0.0f; }, 0, 0},
                    EdgeRow{"ShiftPastTheLine", [](PoStreamParticleMotion* k) { k->shiftStart = 100.0f; }, 0, 0}),
  [](const ::testing::TestParamInfo<EdgeRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Looks

TEST(PoStreamTadpoleMotion, TadpoleAlongTheVelocity)
{
  // With speed 2 and a start at x = -1, the three points lie at -2.5, -1 and -0.5: 1.5 behind the
  // particle, the particle itself, and 0.5 ahead. They span 2, the length of the velocity. The
  // first point is outside the grid, so it must come from the velocity and not from tracing.
  std::unique_ptr<PbMesh3D> mesh(makeUniform(SbVec3f(2, 0, 0)));
  MotionScene<PoStreamTadpoleMotion> scene(mesh.get());
  scene.kit->startPoints.setValue(-1.0f, 0.0f, 0.5f);
  scene.kit->pulseFrequency = 1;
  scene.traverse();
  SoBlinker* blinker = scene.blinker("groupStreamTadpoleMotion");
  ASSERT_NE(blinker, nullptr);
  SoGroup* line = static_cast<SoGroup*>(static_cast<SoGroup*>(blinker->getChild(0))->getChild(0));
  EXPECT_EQ(childTypes(line), "Material Coordinate3 LineSet");
  SoCoordinate3* coords = childrenOfType<SoCoordinate3>(line)[0];
  ASSERT_GE(coords->point.getNum(), 3);
  EXPECT_TRUE((coords->point[0] - SbVec3f(-2.5f, 0, 0.5f)).length() < 1e-4f);
  EXPECT_TRUE((coords->point[1] - SbVec3f(-1.0f, 0, 0.5f)).length() < 1e-4f);
  EXPECT_TRUE((coords->point[2] - SbVec3f(-0.5f, 0, 0.5f)).length() < 1e-4f);
  SoMaterial* material = childrenOfType<SoMaterial>(line)[0];
  EXPECT_EQ(material->diffuseColor[0], SbColor(0, 0, 0));
  EXPECT_EQ(material->diffuseColor[1], SbColor(0, 0.9f, 0.9f));
}

// The line look colours line j by colors[j] in its own per-sample material, not by a material
// of the last line.
TEST(PoStreamLineMotion, LinesInTheirOwnColours)
{
  std::unique_ptr<PbMesh3D> mesh(makeUniform(SbVec3f(1, 0, 0)));
  MotionScene<PoStreamLineMotion> scene(mesh.get());
  const SbVec3f starts[] = {{-1.9f, -1, 0.5f}, {-1.9f, 1, 0.5f}};
  scene.kit->startPoints.setValues(0, 2, starts);
  const SbColor rg[] = {{1, 0, 0}, {0, 1, 0}};
  scene.kit->colors.setValues(0, 2, rg);
  // Steps of 0.5 over 3.9 time units give 8 samples a line. Frames 3 and 4 then hold just one
  // particle per line, still enough for the counts below.
  scene.kit->timeStep = 0.5f;
  scene.traverse();
  SoGroup* group = static_cast<SoGroup*>(scene.kit->getPart("groupStreamLineMotion", FALSE));
  ASSERT_NE(group, nullptr);
  // The coordinates and the line set stand outside the blinker, so all frames share one geometry
  // and differ in their materials.
  EXPECT_EQ(childTypes(group), "MaterialBinding DrawStyle Coordinate3 Blinker LineSet");
  SoLineSet* lines = childrenOfType<SoLineSet>(group)[0];
  ASSERT_EQ(lines->numVertices.getNum(), 2);
  // The colours of both lines lie in one flat array; this count is where the second line's part
  // begins.
  const int first = lines->numVertices[0];
  SoBlinker* blinker = childrenOfType<SoBlinker>(group)[0];
  for (int f = 0; f < blinker->getNumChildren(); ++f) {
    SoGroup* frame = static_cast<SoGroup*>(blinker->getChild(f));
    EXPECT_TRUE(childrenOfType<SoMaterial>(static_cast<SoGroup*>(frame->getChild(1))).empty())
      << "no one-colour line material";
    SoMaterial* material = childrenOfType<SoMaterial>(frame)[0];
    ASSERT_EQ(material->diffuseColor.getNum(), first + lines->numVertices[1]);
    int red = 0, green = 0;
    for (int k = 0; k < material->diffuseColor.getNum(); ++k) {
      // A colour counts only inside its own line's range, so red on the second line or green on
      // the first adds nothing.
      red += material->diffuseColor[k] == SbColor(1, 0, 0) && k < first;
      green += material->diffuseColor[k] == SbColor(0, 1, 0) && k >= first;
    }
    EXPECT_GT(red, 0) << "frame " << f;
    EXPECT_GT(green, 0) << "frame " << f;
  }
}

// Speed 1 along x, samples 0.2 apart in time, P 5, phases not randomised, two lines: every sample
// of both lines is in the coordinates, and frame f colours the samples f, f + 5 ... of each line
// in particleColor and every other one in lineColor.
TEST(PoStreamLineMotion, EachFrameColoursItsOwnSamples)
{
  std::unique_ptr<PbMesh3D> mesh(makeUniform(SbVec3f(1, 0, 0)));
  MotionScene<PoStreamLineMotion> scene(mesh.get());
  // The different starts give the lines different lengths, 20 samples over 3.9 time units and 18
  // over 3.5, so mixing up the two counts would show.
  const SbVec3f starts[] = {{-1.9f, -1, 0.5f}, {-1.5f, 1, 0.5f}};
  scene.kit->startPoints.setValues(0, 2, starts);
  scene.kit->timeStep = 0.2f;
  scene.traverse();
  SoGroup* group = static_cast<SoGroup*>(scene.kit->getPart("groupStreamLineMotion", FALSE));
  ASSERT_NE(group, nullptr);
  SoLineSet* lines = childrenOfType<SoLineSet>(group)[0];
  ASSERT_EQ(lines->numVertices.getNum(), 2);
  const int counts[2] = {lines->numVertices[0], lines->numVertices[1]};
  ASSERT_GE(counts[1], 5);
  ASSERT_GT(counts[0], counts[1]) << "the first line starts further from the end";
  SoCoordinate3* coords = childrenOfType<SoCoordinate3>(group)[0];
  ASSERT_EQ(coords->point.getNum(), counts[0] + counts[1]);
  // The index at runs on across both lines while k restarts: sample 0 of the second line is at
  // index 20.
  for (int j = 0, at = 0; j < 2; ++j)
    for (int k = 0; k < counts[j]; ++k, ++at) {
      EXPECT_NEAR(coords->point[at][0], starts[j][0] + 0.2f * float(k), 1e-4f) << "line " << j << " sample " << k;
      EXPECT_FLOAT_EQ(coords->point[at][1], starts[j][1]);
    }
  SoBlinker* blinker = scene.blinker("groupStreamLineMotion");
  ASSERT_NE(blinker, nullptr);
  ASSERT_EQ(blinker->getNumChildren(), 5);
  const SbColor line = scene.kit->lineColor.getValue();
  const SbColor particle = scene.kit->particleColor.getValue();
  // Frame 2, for example, has the particle colour at samples 2, 7, 12 and 17 of each line, which
  // are indices 2, 7, 12, 17 and 22, 27, 32, 37 of the array.
  for (int f = 0; f < 5; ++f) {
    SoMaterial* material = childrenOfType<SoMaterial>(static_cast<SoGroup*>(blinker->getChild(f)))[0];
    ASSERT_EQ(material->diffuseColor.getNum(), counts[0] + counts[1]);
    for (int j = 0, at = 0; j < 2; ++j)
      for (int k = 0; k < counts[j]; ++k, ++at)
        EXPECT_EQ(material->diffuseColor[at], k % 5 == f ? particle : line)
          << "frame " << f << ", line " << j << ", sample " << k;
  }
}

// With a shift past the end of the line, the part itself still exists but must be empty, without
// even a blinker.
TEST(PoStreamSphereMotion, NoSampleNoSphere)
{
  std::unique_ptr<PbMesh3D> mesh(makeUniform(SbVec3f(1, 0, 0)));
  MotionScene<PoStreamSphereMotion> scene(mesh.get());
  scene.kit->shiftStart = 50.0f;
  scene.traverse();
  SoGroup* group = static_cast<SoGroup*>(scene.kit->getPart("groupStreamSphereMotion", FALSE));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->getNumChildren(), 0);
}

// A pulse from a file asks for a frame per pulse: frames are bounded by the lines they repeat
// (MAX_FRAME_NODES) and by the samples a look colours in each (MAX_FRAME_SAMPLES), with a
// warning, and every look still cycles through what it drew.
class PoStreamMotionBounds : public MessageCapture {
protected:
  // Traces the given number of lines and compares the frame count and the warning. The ASSERT
  // macros need a void function, and a failing one leaves only this call, so the remaining checks
  // of the test still run.
  template <class Kit>
  void check(const char* part, int pulse, float timeStep, int lines, int expectedFrames)
  {
    SCOPED_TRACE(part);
    // Several checks run in one test and share the capture, so messages of an earlier one must not
    // count here.
    messages.clear();
    std::unique_ptr<PbMesh3D> mesh(makeUniform(SbVec3f(1, 0, 0)));
    MotionScene<Kit> scene(mesh.get());
    // The starts share x and are spread evenly in y from -1 to just below 1, so the lines are
    // distinct and equally long.
    std::vector<SbVec3f> starts;
    for (int i = 0; i < lines; ++i)
      starts.emplace_back(-1.9f, -1.0f + 2.0f * float(i) / float(lines), 0.5f);
    scene.kit->startPoints.setValues(0, lines, starts.data());
    scene.kit->pulseFrequency = pulse;
    scene.kit->timeStep = timeStep;
    scene.kit->viewFrame = 2147483646; // the frame shown wraps without overflow
    scene.traverse();
    SoBlinker* blinker = scene.blinker(part);
    ASSERT_NE(blinker, nullptr);
    ASSERT_EQ(blinker->getNumChildren(), expectedFrames);
    // A pulse that fits is drawn in full and must not warn; the checks below apply only to a
    // reduced count.
    if (expectedFrames == pulse) {
      EXPECT_TRUE(messages.empty());
      return;
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("pulseFrequency " + std::to_string(pulse)), std::string::npos) << messages[0].text;
    EXPECT_NE(messages[0].text.find(std::to_string(expectedFrames) + " frames are drawn"), std::string::npos)
      << messages[0].text;
  }
};

TEST_F(PoStreamMotionBounds, FramesAreBounded)
{
  // Lines from x = -1.9 to the border at 2 last 3.9 time units.
  check<PoStreamPointMotion>("groupStreamPointMotion", 5, 0.2f, 1, 5);
  // The reduced counts of the point and sphere rows all satisfy frames * (lines + 1) = 10000: 5000
  // * 2 here, 100 * 100 for 99 lines and 2500 * 4 for 3 lines. In the line look the samples
  // decide: 10 frames * 100,000 samples = 1,000,000.
  check<PoStreamPointMotion>("groupStreamPointMotion", 1000000, 0.2f, 1, 5000);
  check<PoStreamPointMotion>("groupStreamPointMotion", 1000, 0.2f, 99, 100);
  // The pulse is the largest int, so adding anything to it in int arithmetic would overflow.
  check<PoStreamSphereMotion>("groupStreamSphereMotion", 2147483647, 0.2f, 3, 2500);
  // 100,000 samples a line (the most): every frame colours all of them.
  check<PoStreamLineMotion>("groupStreamLineMotion", 100000, 1e-30f, 1, 10);
}
