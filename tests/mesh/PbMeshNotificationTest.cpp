/*
 * Checks which change notifications a mesh sends to its connected kits, in which order, and what
 * it reports on bad input. A table of changes is run on fresh square meshes, with a recorder
 * connected after the data sets are in place. Sets that no longer fit a new geometry are dropped
 * and told before the geometry change itself. Further cases cover destruction, one-dimensional
 * meshes, the state a kit sees while it is being told, and diagnostic messages.
 */
#include <gtest/gtest.h>

#include "MeshTestMeshes.h"
#include "MessageCapture.h"

#include <Tessaro/mesh/PbIrregularMesh1D.h>
#include <Tessaro/mesh/PbRegularMesh1D.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Short names keep the table rows readable. The enum is unscoped so that its values convert to the
// int lists the recorder is compared with.
enum {
  VALUES = PbBase::VALUES_SET_CHANGED,
  STRINGS = PbBase::STRINGS_SET_CHANGED,
  VECS = PbBase::VECS_SET_CHANGED,
  GEOMETRY = PbBase::MESH_GEOMETRY_CHANGED,
  ATTRIBUTE = PbBase::ATTRIBUTE_CHANGED
};

// The array lengths follow square(): four entries for its nodes, two for its cells.
const float values4[4] = {1, 2, 3, 4};
const float values2[2] = {5, 6};
const SbString strings4[4];
const SbVec3f vectors4[4];
const SbVec2f flat4[4];

TestTriangleMesh square()
{
  return TestTriangleMesh({0, 1, 1, 0}, {0, 0, 1, 1}, {{0, 1, 2}, {0, 2, 3}});
}

void fill(PbMesh& mesh)
{
  mesh.addValuesSet(0, values4, "v");
  // Index 1 is bound per cell, so a change of the cell count alone has one set to drop while index
  // 0 stays.
  mesh.addValuesSet(1, values2, PbMesh::PER_CELL, "c");
  mesh.addStringsSet(0, strings4, "s");
  mesh.addVecsSet(0, vectors4, "w");
}

// Each row changes a mesh holding one set of each kind (two values sets, one per cell) and
// lists the change types its connected kits are told, in order.
struct Row {
  const char* name;
  std::function<void(TestTriangleMesh&)> change;
  std::vector<int> types;
};

TEST(PbMeshNotification, EachChangeTellsItsKind)
{
  const Row rows[] = {
    {"add a values set", [](TestTriangleMesh& m) { m.addValuesSet(7, values4, "x"); }, {VALUES}},
    {"replace a values set", [](TestTriangleMesh& m) { m.addValuesSet(0, values4, "x"); }, {VALUES}},
    {"add a strings set", [](TestTriangleMesh& m) { m.addStringsSet(3, strings4, "x"); }, {STRINGS}},
    {"add a vectors set", [](TestTriangleMesh& m) { m.addVecsSet(3, vectors4, "x"); }, {VECS}},
    {"add 2D vectors", [](TestTriangleMesh& m) { m.addVecsSet(3, flat4, "x"); }, {VECS}},
    {"remove a present set", [](TestTriangleMesh& m) { m.removeStringsSet(0); }, {STRINGS}},
    {"remove an absent set", [](TestTriangleMesh& m) { m.removeVecsSet(9); }, {}},
    {"remove all of an empty list",
     [](TestTriangleMesh& m) {
       m.removeAllVecsSet();
       // The first call has already emptied the list, so this one shows that removing all notifies
       // even with nothing left.
       m.removeAllVecsSet();
     },
     {VECS, VECS}},
    {"same counts keep every set",
     [](TestTriangleMesh& m) {
       m.setGeometry({0, 2, 2, 0}, {0, 0, 2, 2}, {{0, 1, 2}, {0, 2, 3}});
     },
     {GEOMETRY}},
    {"a new cell count drops the per-cell set",
     [](TestTriangleMesh& m) {
       // There are still four nodes but one triangle instead of two, so only the per-cell values
       // set goes.
       m.setGeometry({0, 1, 1, 0}, {0, 0, 1, 1}, {{0, 1, 2}});
     },
     {VALUES, GEOMETRY}},
    {"a new node count drops every set",
     [](TestTriangleMesh& m) {
       // Three nodes instead of four drop both values sets, yet VALUES is told once for the list,
       // not once per set.
       m.setGeometry({0, 1, 0}, {0, 0, 1}, {{0, 1, 2}});
     },
     {VALUES, STRINGS, VECS, GEOMETRY}},
    {"assignment empties the lists, then notifies as an attribute",
     [](TestTriangleMesh& m) { m = square(); },
     {VALUES, STRINGS, VECS, ATTRIBUTE}},
    {"pushing and popping z is silent",
     [](TestTriangleMesh& m) {
       m.pushZCoord(0);
       m.popZCoord();
     },
     {}},
    {"setting z is silent until the geometry setter notifies",
     [](TestTriangleMesh& m) { m.setZCoord(4, values4); },
     {}},
  };
  for (const Row& row : rows) {
    TestTriangleMesh mesh = square();
    fill(mesh);
    // The recorder is connected after fill(), otherwise the additions made there would come before
    // the types listed in the row.
    ChangeRecorder recorder(mesh);
    row.change(mesh);
    EXPECT_EQ(recorder.types(), row.types) << row.name;
  }
}

TEST(PbMeshNotification, DestructionIsTheOnlyReportOfTheSetsGoing)
{
  // The mesh is on the heap so that it can be destroyed while the recorder is still there to be
  // read.
  auto mesh = std::make_unique<TestTriangleMesh>(square());
  fill(*mesh);
  ChangeRecorder recorder(*mesh);
  recorder.release();
  mesh.reset();
  EXPECT_EQ(recorder.types(), (std::vector<int>{PbBase::OBJECT_DESTROYED}));
}

TEST(PbMeshNotification, OneDimensionalGeometryOfAnotherSizeDropsTheSetsFirst)
{
  PbRegularMesh1D regular(4, 0, 1);
  fill(regular);
  ChangeRecorder r(regular);
  // The node count stays at 4 and only the extent changes, so the sets survive and the geometry is
  // the single change told.
  regular.setGeometry(4, 0, 2);
  EXPECT_EQ(r.types(), (std::vector<int>{GEOMETRY}));
  r.clear();
  regular.setGeometry(5, 0, 2);
  EXPECT_EQ(r.types(), (std::vector<int>{VALUES, STRINGS, VECS, GEOMETRY}));

  const float x[4] = {0, 1, 2, 3};
  PbIrregularMesh1D irregular(4, x);
  fill(irregular);
  ChangeRecorder i(irregular);
  // Going from 4 nodes to 2 drops the sets; only the first two entries of x are needed.
  irregular.setGeometry(2, x);
  EXPECT_EQ(i.types(), (std::vector<int>{VALUES, STRINGS, VECS, GEOMETRY}));
}

TEST(PbMeshNotification, KitsSeeTheNewSetWhenTold)
{
  TestTriangleMesh mesh = square();
  // Looks up the set from inside the notification, so seen turns true only if the set is already
  // stored when the kits are told. The cast relies on the kit being connected to meshes alone.
  struct Reader : PoBase {
    void basicObjectChange(PbBase* object) override { seen = static_cast<PbMesh*>(object)->getValuesSet(2) != nullptr; }
    bool seen = false;
  };
  tessaroTestInit();
  Reader* kit = new Reader;
  kit->ref();
  mesh.addConnection(kit);
  mesh.addValuesSet(2, values4, "late");
  EXPECT_TRUE(kit->seen);
  // The mesh outlives this block of calls and tells its connected kits when it is destroyed, so
  // the kit is disconnected before the test gives up its reference.
  mesh.removeConnection(kit);
  kit->unref();
}

class PbMeshDiagnostics : public MessageCapture {};

TEST_F(PbMeshDiagnostics, BadInputIsReported)
{
  TestTriangleMesh mesh = square();
  mesh.addValuesSet(0, nullptr, "none");
  EXPECT_TRUE(contains("PbMesh::addValuesSet")) << "copy mode needs an array to copy";
  // The set is added in spite of the missing array and reads as zero, up to the last of its four
  // values.
  EXPECT_EQ(mesh.getValuesSet(0)[3], 0.0f);
  // The cast selects the 2D overload; a bare nullptr would not say which vector type is meant.
  mesh.addVecsSet(0, static_cast<const SbVec2f*>(nullptr), "none");
  EXPECT_TRUE(contains("PbMesh2D::addVecsSet"));

  PbRegularMesh1D regular(-3, 0, 1);
  EXPECT_TRUE(contains("size -3 is negative"));
  // A negative size leaves a mesh without nodes.
  EXPECT_EQ(regular.getNumNodes(), 0);
  PbIrregularMesh1D irregular(3, nullptr);
  EXPECT_TRUE(contains("PbIrregularMesh1D::setGeometry"));
  EXPECT_TRUE(irregular.isEmpty());

  PbArrayOfInt a;
  a[-1] = 2;
  EXPECT_TRUE(contains("index -1 is negative"));
}

} // namespace
