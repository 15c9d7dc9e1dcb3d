// The probe point: the order of its callbacks as the position moves, the cell it keeps and
// forgets, and callbacks that move the probe themselves.

#include <gtest/gtest.h>

#include "MeshNodesTestSupport.h"
#include "MessageCapture.h"

#include <Tessaro/mesh/PbCell.h>
#include <Tessaro/meshnodes/PoMeshProbePoint.h>

#include <cmath>

using namespace meshnodes_test;

namespace {

// 4 x 2 nodes over [0, 3] x [0, 1]: cells 0, 1, 2 side by side along x.
PbCartesianGrid2D* makeStrip(float shift = 0.0f)
{
  std::vector<float> x, y;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 2; ++j) {
      x.push_back(float(i) + shift);
      y.push_back(float(j));
    }
  return new PbCartesianGrid2D(4, 2, x.data(), y.data(), TRUE);
}

// The calls made, "change 0 motion 0 enter 0 ...", -1 for a null cell.
struct Recorder {
  std::string calls;
  void add(const char* what, const PbCell* cell)
  {
    if (!calls.empty())
      calls += " ";
    calls += std::string(what) + " " + std::to_string(cell ? cell->getIndex() : -1);
  }
  std::string take()
  {
    std::string all = calls;
    calls.clear();
    return all;
  }
};

void onChange(void* data, PoMeshProbePoint*, const PbCell* cell)
{
  static_cast<Recorder*>(data)->add("change", cell);
}
void onMotion(void* data, PoMeshProbePoint*, const PbCell* cell)
{
  static_cast<Recorder*>(data)->add("motion", cell);
}
void onEnter(void* data, PoMeshProbePoint*, const PbCell* cell)
{
  static_cast<Recorder*>(data)->add("enter", cell);
}
void onLeave(void* data, PoMeshProbePoint*, const PbCell* cell)
{
  static_cast<Recorder*>(data)->add("leave", cell);
}

void listen(PoMeshProbePoint* probe, Recorder& recorder)
{
  probe->setChangeCellCallback(onChange, &recorder);
  probe->setMotionCallback(onMotion, &recorder);
  probe->setEnterMeshCallback(onEnter, &recorder);
  probe->setLeaveMeshCallback(onLeave, &recorder);
}

} // namespace

TEST(PoMeshProbePoint, CallsInOrderAsThePositionMoves)
{
  std::unique_ptr<PbMesh2D> mesh(makeStrip());
  KitScene<PoMeshProbePoint> scene(mesh.get());
  Recorder recorder;
  listen(scene.kit, recorder);
  const struct {
    SbVec3f position;
    const char* calls;
  } moves[] = {
    {SbVec3f(0.5f, 0.5f, 0.0f), "change 0 motion 0 enter 0"},
    {SbVec3f(0.6f, 0.4f, 0.0f), "motion 0"},
    {SbVec3f(1.5f, 0.5f, 0.0f), "change 1 motion 1"},
    {SbVec3f(5.0f, 5.0f, 0.0f), "change -1 motion -1 leave -1"},
    {SbVec3f(6.0f, 5.0f, 0.0f), "change -1 motion -1"},
    {SbVec3f(2.5f, 0.5f, 0.0f), "change 2 motion 2 enter 2"},
  };
  for (const auto& move : moves) {
    SCOPED_TRACE(move.calls);
    scene.kit->position = move.position;
    scene.traverse();
    EXPECT_EQ(recorder.take(), move.calls);
  }
  // Nothing moved: no probe.
  scene.traverse();
  EXPECT_EQ(recorder.take(), "");
}

TEST(PoMeshProbePoint, CallbackSetToNullIsSkipped)
{
  std::unique_ptr<PbMesh2D> mesh(makeStrip());
  KitScene<PoMeshProbePoint> scene(mesh.get());
  Recorder recorder;
  listen(scene.kit, recorder);
  scene.kit->setMotionCallback(nullptr, nullptr);
  scene.kit->position.setValue(1.5f, 0.5f, 0.0f);
  scene.traverse();
  EXPECT_EQ(recorder.take(), "change 1 enter 1");
}

TEST(PoMeshProbePoint, NoMeshCallsNothingAndKeepsTheState)
{
  std::unique_ptr<PbMesh2D> mesh(makeStrip());
  KitScene<PoMeshProbePoint> scene(mesh.get());
  Recorder recorder;
  listen(scene.kit, recorder);
  scene.kit->position.setValue(0.5f, 0.5f, 0.0f);
  scene.traverse();
  recorder.take();
  scene.setStateMesh(nullptr);
  scene.kit->position.setValue(0.6f, 0.5f, 0.0f);
  scene.traverse();
  EXPECT_EQ(recorder.take(), "");
  // The same mesh back under a new identity: the cell is found again, the probe was inside.
  scene.setStateMesh(mesh.get());
  scene.traverse();
  EXPECT_EQ(recorder.take(), "change 0 motion 0");
}

// The kept cell is the mesh's: a replaced, changed or destroyed mesh makes the probe search
// again instead of asking a stale cell object.
TEST(PoMeshProbePoint, ForgetsTheCellOfAReplacedChangedOrDestroyedMesh)
{
  tessaroTestNodesInit();
  PoMeshProbePoint* probe = new PoMeshProbePoint;
  probe->ref();
  probe->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  Recorder recorder;
  listen(probe, recorder);
  probe->position.setValue(1.5f, 0.5f, 0.0f);
  PbCartesianGrid2D* first = makeStrip();
  probe->setMesh(first);
  EXPECT_EQ(recorder.take(), "change 1 motion 1 enter 1");

  // Geometry changed: the strip moved by 1, the position now lies in its cell 0.
  std::vector<float> x, y;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 2; ++j) {
      x.push_back(float(i) + 1.0f);
      y.push_back(float(j));
    }
  first->setGeometry(4, 2, x.data(), y.data());
  EXPECT_EQ(recorder.take(), "change 0 motion 0") << "the change rebuilds at once";

  delete first;
  recorder.take();
  std::unique_ptr<PbCartesianGrid2D> second(makeStrip(-1.0f));
  probe->setMesh(second.get());
  EXPECT_EQ(recorder.take(), "change 2 motion 2") << "the other mesh is searched; the probe stays inside";
  probe->unref();
}

// A callback that snaps the probe to a fixed point at every call, under update method 0: the
// snapped position is probed once more, and nothing recurses.
TEST(PoMeshProbePoint, CallbackMovingTheProbeDoesNotRecurse)
{
  tessaroTestNodesInit();
  std::unique_ptr<PbMesh2D> mesh(makeStrip());
  PoMeshProbePoint* probe = new PoMeshProbePoint;
  probe->ref();
  probe->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  probe->setMesh(static_cast<PbMesh2D*>(mesh.get()));
  struct Snap {
    Recorder recorder;
    int calls = 0;
  } snap;
  probe->setMotionCallback(
    [](void* data, PoMeshProbePoint* p, const PbCell* cell) {
      Snap* s = static_cast<Snap*>(data);
      s->recorder.add("motion", cell);
      if (++s->calls < 1000)
        p->position.setValue(2.5f, 0.5f, 0.0f);
    },
    &snap);
  probe->position.setValue(0.5f, 0.5f, 0.0f);
  EXPECT_EQ(snap.recorder.take(), "motion 0 motion 2");
  EXPECT_EQ(probe->position.getValue(), SbVec3f(2.5f, 0.5f, 0.0f));
  probe->unref();
}

class PoMeshProbePointErrors : public MessageCapture {};

TEST_F(PoMeshProbePointErrors, NonFinitePositionOrBadToleranceProbesNothing)
{
  std::unique_ptr<PbMesh2D> mesh(makeStrip());
  KitScene<PoMeshProbePoint> scene(mesh.get());
  scene.kit->setName("probe");
  Recorder recorder;
  listen(scene.kit, recorder);
  scene.kit->position.setValue(NAN, 0.5f, 0.0f);
  scene.traverse();
  EXPECT_EQ(recorder.take(), "");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("probe: position (nan, 0.5, 0) must be finite"), std::string::npos)
    << messages[0].text;
  scene.kit->position.setValue(0.5f, 0.5f, 0.0f);
  scene.kit->tolerance = -1.0f;
  scene.traverse();
  EXPECT_EQ(recorder.take(), "");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[1].text.find("tolerance -1 must be finite and 0 or more"), std::string::npos) << messages[1].text;
}
