/*
 * Checks the data sets a mesh carries (values, strings, vectors), each kept in a list sorted by
 * index, and the queries a mesh answers about its cells. The three lists are driven through the
 * same parameterized steps by a table of function pointers, once in copy mode, where the mesh owns
 * its arrays, and once in pointer mode, where it keeps the caller's. Plain cases then cover what
 * is special to values sets, such as per-cell binding, and how sets react to new geometry and
 * assignment. The last ones look at printed output, cell boxes, owner and neighbour cells and
 * empty meshes.
 */
#include <gtest/gtest.h>

#include "IntArrays.h"
#include "MeshTestMeshes.h"

#include <Tessaro/mesh/PbCell.h>

#include <cstdlib>
#include <vector>

namespace {

// Two triangles over four nodes (a unit square cut along its diagonal 0-2), and a third triangle
// beside them sharing node 1 only.
std::unique_ptr<TestTriangleMesh> squareMesh(int isDataDuplicate = TRUE)
{
  // The mesh has four nodes and two cells. It is returned by pointer so that tests can hand it
  // over and destroy it at a chosen moment.
  return std::make_unique<TestTriangleMesh>(std::vector<float>{0, 1, 1, 0}, std::vector<float>{0, 0, 1, 1},
                                            std::vector<std::array<int, 3>>{{0, 1, 2}, {0, 2, 3}}, isDataDuplicate);
}

// The three set lists behave alike: one row per kind, driven through the same steps.
struct SetKind {
  const char* name;
  PbBase::ChangeType changeType;
  // Adds a set with one entry per node, each made from seed, so that first() can tell later which
  // call the data came from.
  void (*add)(PbMesh& mesh, int index, float seed, const char* name);
  // The untyped pointer gives the three element types one signature; it serves for comparing
  // addresses, and only first() casts it back.
  const void* (*get)(const PbMesh& mesh, int index);
  const SbString* (*getName)(const PbMesh& mesh, int index);
  int (*remove)(PbMesh& mesh, int index);
  void (*removeAll)(PbMesh& mesh);
  int (*count)(const PbMesh& mesh);
  void (*listIndices)(const PbMesh& mesh, PbArrayOfInt& indices);
  // Valid until the next add of the same kind, from then on it returns the newer array.
  const void* (*caller)();           // the caller's array of the last add
  float (*first)(const void* array); // the first entry of a set's array, as a number
};

// Arrays that outlive the meshes of a test (pointer mode keeps them).
std::vector<std::vector<float>> g_floats;
// When the outer vector grows, the inner vectors are moved and hand over their buffers, so
// addresses already given to a mesh stay valid. The lists are never cleared for the same reason.
std::vector<std::vector<SbString>> g_strings;
std::vector<std::vector<SbVec3f>> g_vectors;

// The lambdas capture nothing, so that they convert to the plain function pointers of SetKind;
// what they share goes through the global arrays. The position of a row is the first test
// parameter, so a new row also needs its number in the instantiation below.
const SetKind kinds[] = {
  {"values", PbBase::VALUES_SET_CHANGED,
   [](PbMesh& m, int i, float seed, const char* n) {
     // The array is stored globally before the mesh sees it, since pointer mode keeps the address
     // beyond this call.
     g_floats.emplace_back(size_t(m.getNumNodes()), seed);
     m.addValuesSet(i, g_floats.back().data(), n);
   },
   [](const PbMesh& m, int i) -> const void* { return m.getValuesSet(i); },
   [](const PbMesh& m, int i) { return m.getValuesSetName(i); }, [](PbMesh& m, int i) { return m.removeValuesSet(i); },
   [](PbMesh& m) { m.removeAllValuesSet(); }, [](const PbMesh& m) { return m.getNumValuesSet(); },
   [](const PbMesh& m, PbArrayOfInt& a) { m.getValuesSetIndices(a); },
   []() -> const void* { return g_floats.back().data(); },
   [](const void* a) { return static_cast<const float*>(a)[0]; }},
  {"strings", PbBase::STRINGS_SET_CHANGED,
   [](PbMesh& m, int i, float seed, const char* n) {
     // The number is stored as text and first() parses it back: a seed of 5 becomes "5" and
     // returns 5.0. Fractions are cut off, so seeds have to be whole numbers.
     g_strings.emplace_back(size_t(m.getNumNodes()), SbString(int(seed)));
     m.addStringsSet(i, g_strings.back().data(), n);
   },
   [](const PbMesh& m, int i) -> const void* { return m.getStringsSet(i); },
   [](const PbMesh& m, int i) { return m.getStringsSetName(i); },
   [](PbMesh& m, int i) { return m.removeStringsSet(i); }, [](PbMesh& m) { m.removeAllStringsSet(); },
   [](const PbMesh& m) { return m.getNumStringsSet(); },
   [](const PbMesh& m, PbArrayOfInt& a) { m.getStringsSetIndices(a); },
   []() -> const void* { return g_strings.back().data(); },
   [](const void* a) { return float(std::atof(static_cast<const SbString*>(a)[0].getString())); }},
  {"vectors", PbBase::VECS_SET_CHANGED,
   [](PbMesh& m, int i, float seed, const char* n) {
     // The seed goes into the x component, the one first() reads.
     g_vectors.emplace_back(size_t(m.getNumNodes()), SbVec3f(seed, 0, 0));
     m.addVecsSet(i, g_vectors.back().data(), n);
   },
   [](const PbMesh& m, int i) -> const void* { return m.getVecsSet(i); },
   [](const PbMesh& m, int i) { return m.getVecsSetName(i); }, [](PbMesh& m, int i) { return m.removeVecsSet(i); },
   [](PbMesh& m) { m.removeAllVecsSet(); }, [](const PbMesh& m) { return m.getNumVecsSet(); },
   [](const PbMesh& m, PbArrayOfInt& a) { m.getVecsSetIndices(a); },
   []() -> const void* { return g_vectors.back().data(); },
   [](const void* a) { return static_cast<const SbVec3f*>(a)[0][0]; }},
};

// The parameter is a pair: the row in kinds, then the copy flag handed to squareMesh().
class SetLists : public testing::TestWithParam<std::tuple<int, int>> {
protected:
  const SetKind& kind() const { return kinds[std::get<0>(GetParam())]; }
  int copyMode() const { return std::get<1>(GetParam()); }
};

std::string setListsName(const testing::TestParamInfo<std::tuple<int, int>>& info)
{
  // Gives names such as values_copy or vectors_pointer. They have to differ for each pair, as
  // GoogleTest rejects duplicates.
  return std::string(kinds[std::get<0>(info.param)].name) + (std::get<1>(info.param) ? "_copy" : "_pointer");
}

// Three kinds times two modes run every TEST_P below six times.
INSTANTIATE_TEST_SUITE_P(AllKinds, SetLists, testing::Combine(testing::Values(0, 1, 2), testing::Values(1, 0)),
                         setListsName);

TEST_P(SetLists, KeptSortedByIndex)
{
  auto mesh = squareMesh(copyMode());
  // The indices are added as 5, 2, 9, neither ascending nor descending, so the sorted result
  // cannot come from the order of the calls.
  kind().add(*mesh, 5, 1, "five");
  kind().add(*mesh, 2, 2, "two");
  kind().add(*mesh, 9, 3, "nine");
  PbArrayOfInt list;
  kind().listIndices(*mesh, list);
  EXPECT_EQ(toVector(list), (std::vector<int>{2, 5, 9}));
  EXPECT_EQ(kind().count(*mesh), 3);
  EXPECT_STREQ(kind().getName(*mesh, 5)->getString(), "five");
  EXPECT_EQ(kind().get(*mesh, 3), nullptr);
  EXPECT_EQ(kind().getName(*mesh, 3), nullptr);
  EXPECT_EQ(kind().get(*mesh, -1), nullptr);
}

TEST_P(SetLists, ReAddingAnIndexReplacesTheSetAndNotifies)
{
  auto mesh = squareMesh(copyMode());
  kind().add(*mesh, 1, 1, "old");
  const void* before = kind().get(*mesh, 1);
  // touch() sets the last change type to ATTRIBUTE_CHANGED; without it the type left by the first
  // add would already satisfy the check below.
  mesh->touch();
  kind().add(*mesh, 1, 2, "new");
  EXPECT_EQ(mesh->getChangeType(), kind().changeType);
  EXPECT_EQ(kind().count(*mesh), 1);
  EXPECT_STREQ(kind().getName(*mesh, 1)->getString(), "new");
  // The node count is unchanged, so the existing array can be reused in copy mode. In pointer mode
  // both callers' arrays are still alive in the global lists, so their addresses are sure to
  // differ.
  if (copyMode())
    EXPECT_EQ(kind().get(*mesh, 1), before) << "copy mode copies into the existing array";
  else
    EXPECT_NE(kind().get(*mesh, 1), before) << "pointer mode replaces the pointer";
}

TEST_P(SetLists, RemovingNotifiesOnlyWhatWasThere)
{
  auto mesh = squareMesh(copyMode());
  kind().add(*mesh, 4, 1, "a");
  mesh->touch();
  // Index 3 is absent: the call returns 0 and leaves the change type as touch() set it.
  EXPECT_EQ(kind().remove(*mesh, 3), 0);
  EXPECT_EQ(mesh->getChangeType(), PbBase::ATTRIBUTE_CHANGED) << "an absent index sends nothing";
  EXPECT_EQ(kind().remove(*mesh, 4), 1);
  EXPECT_EQ(mesh->getChangeType(), kind().changeType);
  EXPECT_EQ(kind().count(*mesh), 0);
  // Clears the type left by the removal above, which would otherwise hide a missing notification.
  mesh->touch();
  kind().removeAll(*mesh);
  EXPECT_EQ(mesh->getChangeType(), kind().changeType) << "removing all notifies even an empty list";
}

TEST_P(SetLists, CopyRebuildsTheListWithNamesAndTheSourceMode)
{
  auto mesh = squareMesh(copyMode());
  kind().add(*mesh, 0, 1, "a");
  kind().add(*mesh, 7, 2, "b");
  TestTriangleMesh copy(*mesh);
  PbArrayOfInt list;
  kind().listIndices(copy, list);
  EXPECT_EQ(toVector(list), (std::vector<int>{0, 7}));
  EXPECT_STREQ(kind().getName(copy, 0)->getString(), "a");
  EXPECT_STREQ(kind().getName(copy, 7)->getString(), "b");
  if (copyMode())
    EXPECT_NE(kind().get(copy, 7), kind().get(*mesh, 7));
  else
    EXPECT_EQ(kind().get(copy, 7), kind().get(*mesh, 7)) << "a pointer-mode copy shares the caller's arrays";
}

// In copy mode a set's array is the mesh's own and outlives the caller's array and the mesh it
// was copied from; in pointer mode every path keeps the caller's array itself.
TEST_P(SetLists, ArraysFollowTheCopyFlagThroughCopies)
{
  using MeshPtr = std::unique_ptr<TestTriangleMesh>;
  struct Row {
    const char* name;
    // Takes ownership of the source and returns the mesh to examine. Unless it returns the source
    // itself, the source is destroyed before the checks, so an array still borrowed from it would
    // be gone.
    MeshPtr (*from)(MeshPtr source, const SetKind& kind, int mode);
  };
  const Row rows[] = {
    {"the mesh itself", [](MeshPtr source, const SetKind&, int) { return source; }},
    {"copied from a mesh that then goes",
     [](MeshPtr source, const SetKind&, int) { return std::make_unique<TestTriangleMesh>(*source); }},
    {"assigned over sets of its own from a mesh that then goes",
     [](MeshPtr source, const SetKind& kind, int mode) {
       // The target holds indices 1 and 2 while the source holds only 1. Index 1 must take the
       // source's data and index 2 must disappear.
       MeshPtr target = squareMesh(mode);
       kind.add(*target, 1, 8, "replaced");
       kind.add(*target, 2, 9, "dropped");
       *target = *source;
       return target;
     }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MeshPtr source = squareMesh(copyMode());
    kind().add(*source, 1, 5, "set");
    // Read before from() runs, because the assignment row adds sets of the same kind and caller()
    // would then return one of those arrays.
    const void* callers = kind().caller();
    MeshPtr mesh = row.from(std::move(source), kind(), copyMode());
    ASSERT_NE(kind().get(*mesh, 1), nullptr);
    // Both sides are booleans: the addresses must be equal in pointer mode and different in copy
    // mode.
    EXPECT_EQ(kind().get(*mesh, 1) == callers, !copyMode());
    EXPECT_EQ(kind().get(*mesh, 2), nullptr);
    // 5 is the seed of the source's set; 8 here would mean that the target had kept its own data.
    EXPECT_EQ(kind().first(kind().get(*mesh, 1)), 5.0f);
  }
}

TEST(PbMesh, SetsOfTheSameIndexInDifferentListsAreIndependent)
{
  auto mesh = squareMesh();
  const float values[4] = {1, 2, 3, 4};
  const SbVec3f vectors[4];
  mesh->addValuesSet(3, values, "v");
  mesh->addVecsSet(3, vectors, "w");
  // Index 3 exists in both lists, and removing it from one must leave the other alone.
  EXPECT_EQ(mesh->removeValuesSet(3), 1);
  EXPECT_NE(mesh->getVecsSet(3), nullptr);
  EXPECT_EQ(mesh->getValuesSet(3), nullptr);
}

TEST(PbMesh, CopyModeCopiesAndPointerModeKeepsTheCallersArrays)
{
  std::vector<float> values = {1, 2, 3, 4};
  auto copying = squareMesh(TRUE);
  copying->addValuesSet(0, values.data(), "v");
  // Written after the add, so a mesh that only kept the pointer would now show 9.
  values[0] = 9;
  EXPECT_EQ(copying->getValuesSet(0)[0], 1.0f);

  {
    // The inner block ends the life of both pointer-mode meshes before the caller's array is
    // checked. Set 0 goes by removal and set 1 by destruction, the latter in the mesh and in its
    // copy.
    auto pointing = squareMesh(FALSE);
    pointing->addValuesSet(0, values.data(), "v");
    EXPECT_EQ(pointing->getValuesSet(0), values.data());
    pointing->removeValuesSet(0);
    pointing->addValuesSet(1, values.data(), "v");
    TestTriangleMesh copy(*pointing);
  }
  EXPECT_EQ(values, (std::vector<float>{9, 2, 3, 4})) << "removal and destruction leave the caller's array";
}

TEST(PbMesh, BindingDecidesTheLengthOfAValuesSet)
{
  // Four nodes, one cell.
  TestTriangleMesh mesh({0, 1, 1, 0}, {0, 0, 1, 1}, {{0, 1, 2}});
  // There is a single value for the single cell, so reading by node count here would run three
  // entries past the end.
  const float perCell[1] = {7};
  mesh.addValuesSet(2, perCell, PbMesh::PER_CELL, "c");
  EXPECT_EQ(mesh.getValuesBinding(2), PbMesh::PER_CELL);
  EXPECT_EQ(mesh.getValuesBinding(5), PbMesh::PER_NODE) << "absent sets count as per node";
  float min = -1, max = -1;
  EXPECT_EQ(mesh.getMinValuesSet(2, min), 1);
  EXPECT_EQ(mesh.getMaxValuesSet(2, max), 1);
  EXPECT_EQ(min, 7.0f);
  EXPECT_EQ(max, 7.0f);
  const std::string dump = printedText(mesh);
  // The line break right after 7.000000 shows that one value is printed, not four.
  EXPECT_NE(dump.find("index 2, name : c, scalars ...\n7.000000 \n"), std::string::npos) << dump;

  // Re-added per node on the same index: the array must now hold four values.
  const float perNode[4] = {4, 3, 2, 1};
  // The stored array has room for one value and now needs four, so copy mode cannot reuse it as it
  // does when the length stays the same.
  mesh.addValuesSet(2, perNode, PbMesh::PER_NODE, "n");
  EXPECT_EQ(mesh.getValuesBinding(2), PbMesh::PER_NODE);
  EXPECT_EQ(std::vector<float>(mesh.getValuesSet(2), mesh.getValuesSet(2) + 4), (std::vector<float>{4, 3, 2, 1}));
  EXPECT_EQ(mesh.getMinValuesSet(2, min), 1);
  EXPECT_EQ(min, 1.0f);
}

TEST(PbMesh, ReAddingAValuesSetFromItsOwnArrayKeepsItsValues)
{
  struct Row {
    const char* name;
    PbMesh::DataBinding from, to;
    std::vector<float> expected;
  };
  const Row rows[] = {
    {"same binding", PbMesh::PER_NODE, PbMesh::PER_NODE, {4, 3, 2, 1}},
    {"fewer values by the new binding", PbMesh::PER_NODE, PbMesh::PER_CELL, {4}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Four nodes, one cell, copy mode.
    TestTriangleMesh mesh({0, 1, 1, 0}, {0, 0, 1, 1}, {{0, 1, 2}});
    const float values[4] = {4, 3, 2, 1};
    mesh.addValuesSet(0, values, row.from, "v");
    // The source is the mesh's own array. The values have to be read before that array is freed or
    // overwritten, also when the new binding needs only the first of the four.
    mesh.addValuesSet(0, mesh.getValuesSet(0), row.to, "v");
    const float* held = mesh.getValuesSet(0);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(std::vector<float>(held, held + row.expected.size()), row.expected);
  }

  // A copy-mode set of no values still has an array, as every other copy-mode set.
  TestTriangleMesh cellless({0, 1, 0}, {0, 0, 1}, {});
  // With no cells there is nothing to copy, so a null source is passed here.
  cellless.addValuesSet(0, nullptr, PbMesh::PER_CELL, "empty");
  EXPECT_NE(cellless.getValuesSet(0), nullptr);
}

TEST(PbMesh, MinimumAndMaximumOfMissingOrEmptySetsLeaveTheResult)
{
  // No cells: a per-cell set holds no value.
  TestTriangleMesh mesh({0, 1, 0}, {0, 0, 1}, {});
  const float none[1] = {0};
  mesh.addValuesSet(0, none, PbMesh::PER_CELL, "empty");
  // 42 is a marker: the calls below return 0 and must leave it untouched, for a set without values
  // as well as for an absent index.
  float result = 42;
  EXPECT_EQ(mesh.getMinValuesSet(0, result), 0);
  EXPECT_EQ(mesh.getMaxValuesSet(0, result), 0);
  EXPECT_EQ(mesh.getMinValuesSet(8, result), 0);
  EXPECT_EQ(mesh.getMaxVecsSet(8, result), 0);
  EXPECT_EQ(result, 42.0f);

  // Vectors are compared by length. These have lengths 5, 1 and 2, hence the minimum of 1 and the
  // maximum of 5 below.
  const SbVec3f vectors[3] = {SbVec3f(3, 4, 0), SbVec3f(0, 0, 1), SbVec3f(0, 2, 0)};
  mesh.addVecsSet(1, vectors, "v");
  EXPECT_EQ(mesh.getMinVecsSet(1, result), 1);
  EXPECT_FLOAT_EQ(result, 1.0f);
  EXPECT_EQ(mesh.getMaxVecsSet(1, result), 1);
  EXPECT_FLOAT_EQ(result, 5.0f);
}

TEST(PbMesh, ANewNodeCountDropsEverySetAndANewCellCountThePerCellOnes)
{
  TestTriangleMesh mesh({0, 1, 1, 0}, {0, 0, 1, 1}, {{0, 1, 2}});
  const float nodeValues[4] = {1, 2, 3, 4};
  const float cellValues[2] = {5, 6};
  const SbString strings[4];
  const SbVec3f vectors[4];
  mesh.addValuesSet(0, nodeValues, "n");
  mesh.addValuesSet(1, cellValues, PbMesh::PER_CELL, "c");
  mesh.addStringsSet(0, strings, "s");
  mesh.addVecsSet(0, vectors, "v");

  // Same four nodes but two cells instead of one: per-node sets still fit, the per-cell set does
  // not.
  mesh.setGeometry({0, 1, 1, 0}, {0, 0, 1, 1}, {{0, 1, 2}, {0, 2, 3}});
  EXPECT_NE(mesh.getValuesSet(0), nullptr);
  EXPECT_EQ(mesh.getValuesSet(1), nullptr) << "the per-cell set no longer matches the cells";
  EXPECT_NE(mesh.getStringsSet(0), nullptr);
  EXPECT_NE(mesh.getVecsSet(0), nullptr);
  EXPECT_EQ(mesh.getChangeType(), PbBase::MESH_GEOMETRY_CHANGED);

  // A fifth node with unchanged cells is enough to drop the sets of all three lists.
  mesh.setGeometry({0, 1, 1, 0, 2}, {0, 0, 1, 1, 2}, {{0, 1, 2}, {0, 2, 3}});
  EXPECT_EQ(mesh.getNumValuesSet(), 0);
  EXPECT_EQ(mesh.getNumStringsSet(), 0);
  EXPECT_EQ(mesh.getNumVecsSet(), 0);
}

TEST(PbMesh, AssignmentReplacesTheSetsAndTakesTheCopyFlag)
{
  std::vector<float> values = {1, 2, 3, 4};
  // The source is in pointer mode and the target in copy mode, so finding the caller's address in
  // the target shows that the flag was taken over before the sets were copied.
  auto source = squareMesh(FALSE);
  source->addValuesSet(6, values.data(), "kept");
  auto target = squareMesh(TRUE);
  target->addValuesSet(1, values.data(), "dropped");
  *target = *source;
  EXPECT_EQ(target->getValuesSet(1), nullptr);
  EXPECT_EQ(target->getValuesSet(6), values.data());
  EXPECT_EQ(target->getChangeType(), PbBase::ATTRIBUTE_CHANGED) << "the assignment notifies last";
  const std::string dump = printedText(*target);
  EXPECT_NE(dump.find("isDataDuplicate = FALSE"), std::string::npos);
}

TEST(PbMesh, PrintListsTheSetsInIndexOrder)
{
  TestTriangleMesh mesh({0, 1, 0}, {0, 0, 1}, {{0, 1, 2}});
  const float v5[3] = {1, 2, 3};
  const float v2[3] = {4, 5, 6};
  const SbString s[3] = {"a", "b", "c"};
  const SbVec3f w[3] = {SbVec3f(1, 0, 0), SbVec3f(0, 1, 0), SbVec3f(0, 0, 1)};
  // Index 5 is added before index 2. In the text below, the number in brackets is the position in
  // the sorted list and is separate from the index.
  mesh.addValuesSet(5, v5, "five");
  mesh.addValuesSet(2, v2, "two");
  mesh.addStringsSet(0, s, "letters");
  mesh.addVecsSet(3, w, "axes");
  // The whole text is compared, trailing spaces included, so any change to the print format has to
  // be repeated here. The (nil) is how glibc prints a null pointer.
  EXPECT_EQ(printedText(mesh),
            "=====================print mesh informations ==================== \n"
            "PbMesh:: isDataDuplicate = TRUE\n"
            "PbMesh:: numMeshNodes = 3\n"
            "PbMesh:: m_numMeshCells = 1\n"
            "PbMesh:: numMeshValuesSet = 2\n"
            "PbMesh:: scalars data set [0], index 2, name : two, scalars ...\n"
            "4.000000 5.000000 6.000000 \n"
            "PbMesh:: scalars data set [1], index 5, name : five, scalars ...\n"
            "1.000000 2.000000 3.000000 \n"
            "PbMesh:: strings data set [0], index 0, name : letters, strings ...\n"
            "a b c \n"
            "PbMesh:: vectors data set [0], index 3, name : axes, vectors ...\n"
            "(1.000000,0.000000,0.000000) (0.000000,1.000000,0.000000) (0.000000,0.000000,1.000000) \n"
            "PbMesh2D:: m_numZCoord = 0 , m_zCoord (adress (nil)) \n");
}

TEST(PbMesh, CellBoxesKeepTheFirstOfEqualCellsAndSkipMissingCells)
{
  auto mesh = squareMesh();
  // Neither -5 nor any other start value is a possible result, so an index that is not written
  // would show up.
  int smallest = -5, biggest = -5;
  const SbBox3f box = mesh->getSmallestCellBox(smallest);
  mesh->getBiggestCellBox(biggest);
  // Both triangles have the same bounding box, the unit square, so the first cell wins for the
  // smallest and for the biggest.
  EXPECT_EQ(smallest, 0);
  EXPECT_EQ(biggest, 0);
  EXPECT_EQ(box.getMax(), SbVec3f(1, 1, 0));

  TestTriangleMesh refusing({0, 1, 0}, {0, 0, 1}, {{0, 1, 2}});
  // The only cell is made unavailable, so the search ends without a candidate and reports -1, as
  // it does for a mesh without cells.
  refusing.refused = {0};
  refusing.getSmallestCellBox(smallest);
  EXPECT_EQ(smallest, -1);
  TestTriangleMesh empty({0}, {0}, {});
  EXPECT_TRUE(empty.getBiggestCellBox(biggest).isEmpty());
  EXPECT_EQ(biggest, -1);
}

TEST(PbMesh, OwnerAndAdjacentCellsFromTheNodeOwners)
{
  // Three triangles: 0 and 1 share the edge 0-2, 2 touches 0 at node 1 only.
  TestTriangleMesh mesh({0, 1, 1, 0, 2, 2}, {0, 0, 1, 1, 0, -1}, {{0, 1, 2}, {0, 2, 3}, {1, 4, 5}});
  PbArrayOfInt nodes, cells;
  mesh.getNodesOwnerCellsInd(nodes, cells);
  EXPECT_EQ(cells.getNum(), 0) << "no node, no cell";
  nodes.add(0);
  mesh.getNodesOwnerCellsInd(nodes, cells);
  EXPECT_EQ(toVector(cells), (std::vector<int>{0, 1}));
  nodes.add(2);
  // Cells must own all the given nodes: triangles 0 and 1 both contain 0 and 2, and adding node 3
  // below leaves triangle 1 alone.
  mesh.getNodesOwnerCellsInd(nodes, cells);
  EXPECT_EQ(toVector(cells), (std::vector<int>{0, 1}));
  nodes.add(3);
  mesh.getNodesOwnerCellsInd(nodes, cells);
  EXPECT_EQ(toVector(cells), (std::vector<int>{1}));

  mesh.getAdjacentCellsIndByNode(0, cells);
  // One common node is enough: cell 1 shares nodes 0 and 2 with cell 0, cell 2 shares node 1. The
  // cell asked about is not listed.
  EXPECT_EQ(toVector(cells), (std::vector<int>{1, 2}));
  mesh.getAdjacentCellsIndByFacet(0, cells);
  EXPECT_EQ(cells.getNum(), 0) << "the one facet of a triangle is the whole cell";
}

TEST(PbMesh, EmptinessAndLongestEdgeDefaults)
{
  TestTriangleMesh empty({}, {}, {});
  EXPECT_TRUE(empty.isEmpty());
  auto mesh = squareMesh();
  EXPECT_FALSE(mesh->isEmpty());
  EXPECT_EQ(mesh->getLongestEdgeLength(), 0.0f);
  // The square has cells 0 and 1, so 2 is the first index past the end; both out-of-range sides
  // give null.
  EXPECT_EQ(mesh->getCell(2), nullptr);
  EXPECT_EQ(mesh->getCell(-1), nullptr);
}

} // namespace
