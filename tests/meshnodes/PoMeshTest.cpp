// The mesh representation base: inputs resolved from setters or the traversal state, the
// effective colouring, the rebuild rules, the isovalue adjustment. PoMeshFilled serves as the
// concrete kit.

#include <gtest/gtest.h>

#include "MeshNodesTestSupport.h"

#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/meshalgo/PiVolmira.h>
#include <Tessaro/meshnodes/PoMesh3D.h>
#include <Tessaro/meshnodes/PoMeshFilled.h>

#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoMaterial.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

using namespace meshnodes_test;

namespace {

// Opens the protected helpers of PoMesh to the tests.
class PoMeshProbe : public PoMeshFilled {
public:
  using PoMesh::adjustIsoval;
  using PoMesh::adjustIsovalList;
  using PoMesh::newSbVec3f;
  // The node made by makeSoCoordinate3, or null if none has been made. The kit holds it, so a
  // caller compares or reads it without releasing it.
  SoCoordinate3* coordinate() const { return m_coordinate; }
  int isAdjusted() const { return m_isIsovalueAdjusted; }
  std::vector<float> adjustedIsovalues() const
  {
    // Copies the kit's array, so the result stays valid after the kit is gone. A count of zero
    // gives an empty vector.
    return std::vector<float>(m_adjustedIsovalues, m_adjustedIsovalues + m_numAdjustedIsovalues);
  }
  // Puts a list where a traversal would have left the resolved one, so that adjustIsovalList can
  // run on a kit without a scene. The list belongs to the caller and has to live until the
  // adjustment is done.
  void setResolvedIsovaluesList(const PbIsovaluesList* list) { m_resolvedIsovaluesList = list; }
};

// Opens the list adjustment of the contouring engines' base.
class EngineAdjuster : public PiVolmira {
public:
  using PiVolmira::adjustIsovalList;
  // A reference into the engine, to be read while the engine lives and before its next adjustment.
  const std::vector<float>& adjusted() const { return m_adjustedIsovalues; }
  int isAdjusted() const { return m_isAdjusted; }
};

// Rebuild callback that adds one to the int whose address was registered with it. That counter has
// to outlive the last traversal that can rebuild the kit.
void countRebuild(void* data, PoBase*)
{
  ++*static_cast<int*>(data);
}

// FALSE asks for the part without creating it, so a kit that has built no geometry gives null
// instead of an empty group that would look like a result.
SoGroup* groupOf(PoMeshFilled* kit)
{
  return static_cast<SoGroup*>(kit->getPart("groupFilled", FALSE));
}

SoMaterial* materialOf(PoMeshFilled* kit)
{
  return static_cast<SoMaterial*>(kit->getPart("appearance.material", FALSE));
}

// The caller owns the mesh. The tests wrap it in a unique_ptr or delete it themselves, as the kits
// and scenes do not free it.
PbMesh2D* regularWithSets()
{
  PbMesh2D* mesh = makeRegular();
  addSets(mesh);
  return mesh;
}

// Everything a mapping can give maps to this colour.
PbLinearDataMapping* uniformMapping(const SbColor& color)
{
  // The caller owns the mapping here too; the tests that destroy it early rely on that.
  auto* mapping = new PbLinearDataMapping;
  // Both ends of the range 0 to 2 carry the same colour, so interpolating between them gives that
  // colour for whatever node value is looked up. A test can then tell by diffuseColor[0] alone
  // which mapping was used.
  mapping->setValues(0.0f, color, 2.0f, color);
  return mapping;
}

} // namespace

// makeSoCoordinate3 as an application calls it between traversals: the mesh of the last
// traversal's state may be gone by then, so only the kit's own mesh is read.
TEST(PoMesh2DCoordinates, OutOfATraversalTheOwnMeshOnly)
{
  // One z for each of the six nodes. The last node lies at x 2, y 1, so with these values its
  // point becomes (2, 1, 6), and without them (2, 1, 0).
  const float z[] = {1, 2, 3, 4, 5, 6};
  const struct {
    const char* name;
    bool ownMesh;
    const float* z;
    int points;
    SbVec3f last;
  } cases[] = {
    {"own mesh, its z", true, nullptr, 6, SbVec3f(2, 1, 0)},
    {"own mesh, given z", true, z, 6, SbVec3f(2, 1, 6)},
    // The node keeps its default point.
    {"state mesh deleted since", false, z, 1, SbVec3f(0, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A raw pointer, because this mesh is deleted in the middle of the test while the scene lives
    // on.
    PbMesh2D* stateMesh = regularWithSets();
    std::unique_ptr<PbMesh2D> ownMesh(regularWithSets());
    KitScene<PoMeshProbe> scene(stateMesh);
    if (c.ownMesh)
      scene.kit->setMesh(ownMesh.get());
    scene.traverse();
    // The state lets go of the mesh before it is deleted, so that the mesh node is not left with a
    // dangling pointer.
    scene.setStateMesh(nullptr);
    delete stateMesh;
    // In the last case the kit has no mesh of its own. The given z values alone make no points, so
    // the new node still has its single default point at the origin.
    scene.kit->makeSoCoordinate3(c.z);
    SoCoordinate3* made = scene.kit->coordinate();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->point.getNum(), c.points);
    EXPECT_EQ(made->point[c.points - 1], c.last);
    // A second call releases the first node.
    scene.kit->makeSoCoordinate3(c.z);
    EXPECT_NE(scene.kit->coordinate(), made);
  }
}

TEST(PoMeshClasses, RegisteredUnderTheirParents)
{
  // Registers the classes. Before this call the lookups by name below would give bad types.
  tessaroTestNodesInit();
  // In start-up order.
  const struct {
    // Parents stand before their children in this table, and the loop at the end relies on that
    // order, so a new class has to be inserted at its place in the start-up order.
    const char* name;
    const char* parent;
    bool creatable;
  } rows[] = {
    {"PoVolmira", "PoBase", false},
    {"PoMesh", "PoVolmira", false},
    {"PoMeshProbePoint", "PoMesh", true},
    {"PoCellShape", "PoMesh", true},
    {"PoCellEdges", "PoCellShape", true},
    {"PoCellFacets", "PoCellShape", true},
    {"PoCellIndices", "PoCellShape", true},
    {"PoBaseStreamLine", "PoMesh", true},
    {"PoStreamLine", "PoBaseStreamLine", true},
    {"PoStreamSurface", "PoBaseStreamLine", true},
    {"PoStreamParticleMotion", "PoBaseStreamLine", true},
    {"PoStreamPointMotion", "PoStreamParticleMotion", true},
    {"PoStreamSphereMotion", "PoStreamParticleMotion", true},
    {"PoStreamLineMotion", "PoStreamParticleMotion", true},
    {"PoStreamTadpoleMotion", "PoStreamParticleMotion", true},
    {"PoMesh2D", "PoMesh", false},
    {"PoMesh2DVec", "PoMesh2D", true},
    {"PoMeshLines", "PoMesh2D", true},
    {"PoMeshFilled", "PoMesh2D", true},
    {"PoMeshSides", "PoMesh2D", true},
    {"PoMeshLimit", "PoMesh2D", true},
    {"PoMeshContouring", "PoMesh2D", true},
    {"PoMesh3D", "PoMesh", true},
    {"PoMesh3DVec", "PoMesh3D", true},
    {"PoMeshSkin", "PoMesh3D", true},
    {"PoMeshLevelSurf", "PoMesh3D", true},
    {"PoMeshCrossSection", "PoMesh3D", true},
    {"PoMeshCrossContour", "PoMesh3D", true},
    {"PoMeshSkeleton", "PoMesh3D", true},
    {"PoMesh3DVecCrossSection", "PoMesh3DVec", true},
    {"PoMesh3DVecGridCrossSection", "PoMesh3DVecCrossSection", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const SoType type = SoType::fromName(row.name);
    // An unknown name gives the bad type. Stopping here keeps the parent check from comparing two
    // bad types and passing, which would happen if both names were unregistered.
    ASSERT_FALSE(type.isBad());
    EXPECT_EQ(type.getParent(), SoType::fromName(row.parent));
    EXPECT_EQ(bool(type.canCreateInstance()), row.creatable);
  }
  // The start-up order of the table: a class always after its parent.
  for (size_t k = 1; k < sizeof(rows) / sizeof(rows[0]); ++k) {
    // Type keys grow in the order of registration, so comparing neighbouring rows is enough to
    // prove the order of the whole table.
    EXPECT_LT(SoType::fromName(rows[k - 1].name).getKey(), SoType::fromName(rows[k].name).getKey()) << rows[k].name;
  }
}

TEST(PoMeshFields, DefaultsAndColoringNames)
{
  tessaroTestNodesInit();
  PoMeshFilled* kit = new PoMeshFilled;
  // A new node has a reference count of zero. Holding one reference keeps it alive through the
  // checks, and the unref at the end deletes it.
  kit->ref();
  EXPECT_EQ(kit->valuesIndex.getValue(), -1);
  EXPECT_EQ(kit->valuesIndexForCellFilter.getValue(), -1);
  EXPECT_EQ(kit->vecsIndex.getValue(), -1);
  EXPECT_EQ(kit->zValuesIndex.getValue(), -1);
  EXPECT_EQ(kit->coloringType.getValue(), PoMesh::COLOR_INHERITED);
  const char* names[] = {"COLOR_INHERITED", "COLOR_AVERAGE", "COLOR_MAPPING", "COLOR_CONTOURING",
                         "COLOR_TEXTURE_CONTOURING"};
  ASSERT_EQ(kit->coloringType.getNumEnums(), 5);
  for (int i = 0; i < 5; ++i) {
    SbName name;
    // getEnum returns the value of the i-th entry and fills in its name. The names are looked up
    // by value and not by i, so the test does not depend on the order in which the field lists
    // them.
    const int value = kit->coloringType.getEnum(i, name);
    // Keeps the value inside the names array before it is used as an index.
    ASSERT_TRUE(value >= 0 && value < 5);
    EXPECT_STREQ(name.getString(), names[value]);
  }
  EXPECT_TRUE(kit->isModified()) << "a new kit waits for its first traversal";
  kit->unref();
}

// ---------------------------------------------------------------------------------------------
// Effective colouring

struct ColoringRow {
  const char* name;
  // The colouring written to the field, which may be a number outside the enum, as in the row that
  // asks for 9. The field `expected` holds what the kit should make of it.
  int requested;
  bool withMapping;
  bool withIsovalues;
  int valuesIndex;
  int expected;
  // Expected quality of the complexity part: 0.1 when the band texture is really in effect and 0.5
  // in the other rows, including the one where a texture was requested but lowered to a mapping.
  float textureQuality;
};

class PoMeshColoring : public ::testing::TestWithParam<ColoringRow> {};

// Builds one scene per row, takes away the inputs the row lacks and compares the colouring the kit
// settled on with the one requested.
TEST_P(PoMeshColoring, LowersTheRequestToWhatTheInputsAllow)
{
  const ColoringRow& row = GetParam();
  std::unique_ptr<PbMesh2D> mesh(regularWithSets());
  std::vector<float> farSet(size_t(mesh->getNumNodes()), 1.0f);
  // A real set at 32767, the largest signed 16-bit index, so that the row using this index fails
  // if the limit is drawn one too low.
  mesh->addValuesSet(32767, farSet.data(), "last reachable index");
  KitScene<PoMeshFilled> scene(mesh.get(), row.withIsovalues);
  if (!row.withMapping)
    scene.root->removeChild(scene.mapping);
  scene.kit->valuesIndex = row.valuesIndex;
  scene.kit->coloringType = row.requested;
  scene.traverse();
  EXPECT_EQ(scene.kit->getEffectiveColoring(), row.expected);
  SoComplexity* complexity = static_cast<SoComplexity*>(scene.kit->getPart("appearance.complexity", FALSE));
  ASSERT_NE(complexity, nullptr);
  EXPECT_FLOAT_EQ(complexity->textureQuality.getValue(), row.textureQuality);
}

// The rows show a chain of fallbacks. Without a usable values set or without a mapping the
// colouring drops to inherited, whatever was asked for. With both but no isovalues, the two
// contouring requests drop only to COLOR_MAPPING, since the node values can still be coloured.
INSTANTIATE_TEST_SUITE_P(
  Rows, PoMeshColoring,
  ::testing::Values(
    ColoringRow{"MappingKept", PoMesh::COLOR_MAPPING, true, true, NODE_SET, PoMesh::COLOR_MAPPING, 0.5f},
    ColoringRow{"AverageKept", PoMesh::COLOR_AVERAGE, true, true, NODE_SET, PoMesh::COLOR_AVERAGE, 0.5f},
    ColoringRow{"NoValuesIndex", PoMesh::COLOR_MAPPING, true, true, -1, PoMesh::COLOR_INHERITED, 0.5f},
    ColoringRow{"IndexNamingNoSet", PoMesh::COLOR_MAPPING, true, true, 7, PoMesh::COLOR_INHERITED, 0.5f},
    ColoringRow{"NoMapping", PoMesh::COLOR_AVERAGE, false, true, NODE_SET, PoMesh::COLOR_INHERITED, 0.5f},
    ColoringRow{"NoMappingForBands", PoMesh::COLOR_CONTOURING, false, true, NODE_SET, PoMesh::COLOR_INHERITED, 0.5f},
    ColoringRow{"BandsWithoutIsovalues", PoMesh::COLOR_CONTOURING, true, false, NODE_SET, PoMesh::COLOR_MAPPING, 0.5f},
    ColoringRow{"TextureWithoutIsovalues", PoMesh::COLOR_TEXTURE_CONTOURING, true, false, NODE_SET,
                PoMesh::COLOR_MAPPING, 0.5f},
    ColoringRow{"BandsKept", PoMesh::COLOR_CONTOURING, true, true, NODE_SET, PoMesh::COLOR_CONTOURING, 0.5f},
    ColoringRow{"TextureKept", PoMesh::COLOR_TEXTURE_CONTOURING, true, true, NODE_SET, PoMesh::COLOR_TEXTURE_CONTOURING,
                0.1f},
    ColoringRow{"LastSetIndex", PoMesh::COLOR_MAPPING, true, true, 32767, PoMesh::COLOR_MAPPING, 0.5f},
    // Beyond the 16-bit set indices: no set, rather than the set its low bits would name.
    ColoringRow{"IndexBeyond16Bits", PoMesh::COLOR_MAPPING, true, true, 65536 + NODE_SET, PoMesh::COLOR_INHERITED,
                0.5f},
    ColoringRow{"UnknownColoring", 9, true, true, NODE_SET, PoMesh::COLOR_INHERITED, 0.5f}),
  [](const ::testing::TestParamInfo<ColoringRow>& info) { return std::string(info.param.name); });

TEST(PoMeshColoringRules, BandTextureWithoutMaterialGetsWhite)
{
  std::unique_ptr<PbMesh2D> mesh(regularWithSets());
  KitScene<PoMeshFilled> scene(mesh.get());
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->coloringType = PoMesh::COLOR_TEXTURE_CONTOURING;
  scene.traverse();
  SoMaterial* material = materialOf(scene.kit);
  ASSERT_NE(material, nullptr);
  // One colour for the whole surface, where the mapped colouring would have six, one for each
  // node.
  ASSERT_EQ(material->diffuseColor.getNum(), 1);
  EXPECT_EQ(material->diffuseColor[0], SbColor(1, 1, 1));
}

TEST(PoMeshColoringRules, OwnMeshDecidesWithoutMeshInTheState)
{
  std::unique_ptr<PbMesh2D> mesh(regularWithSets());
  // The state offers a mapping but no mesh, so the values set can only be found in the mesh given
  // to the kit.
  KitScene<PoMeshFilled> scene(static_cast<const PbMesh2D*>(nullptr));
  scene.kit->setMesh(mesh.get());
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->coloringType = PoMesh::COLOR_MAPPING;
  scene.traverse();
  EXPECT_EQ(scene.kit->getEffectiveColoring(), PoMesh::COLOR_MAPPING);
  ASSERT_NE(materialOf(scene.kit), nullptr);
  // One colour for each of the six nodes, which shows that the values were taken from the own
  // mesh.
  EXPECT_EQ(materialOf(scene.kit)->diffuseColor.getNum(), 6);
}

TEST(PoMeshColoringRules, OwnMeshDecidesBeforeAnotherMeshOfTheState)
{
  std::unique_ptr<PbMesh2D> own(regularWithSets());
  // The two meshes differ in both things checked below. Had this one decided, NODE_SET would name
  // no set and the colouring would drop to inherited, and four points would be drawn instead of
  // six.
  std::unique_ptr<PbMesh2D> inState(makeTriangles()); // no values sets at all
  KitScene<PoMeshFilled> scene(inState.get());
  scene.kit->setMesh(own.get());
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->coloringType = PoMesh::COLOR_MAPPING;
  scene.traverse();
  EXPECT_EQ(scene.kit->getEffectiveColoring(), PoMesh::COLOR_MAPPING);
  SoCoordinate3* coords = childrenOfType<SoCoordinate3>(groupOf(scene.kit)).at(0);
  EXPECT_EQ(coords->point.getNum(), 6) << "the own mesh is drawn";
}

TEST(PoMeshColoringRules, GettersFallBackToTheStateOnlyDuringARebuild)
{
  std::unique_ptr<PbMesh2D> mesh(regularWithSets());
  KitScene<PoMeshFilled> scene(mesh.get());
  const PbMesh* seenMesh = nullptr;
  const PbDataMapping* seenMapping = nullptr;
  const PbDataMapping* seenModule = nullptr;
  const PbIsovaluesList* seenIsovalues = nullptr;
  // The callback takes only a void pointer and its lambda captures nothing, so the kit and the
  // addresses of the results travel through this struct. It has to stay alive until the traversal
  // has run.
  struct Seen {
    PoMeshFilled* kit;
    const PbMesh** mesh;
    const PbDataMapping** mapping;
    const PbDataMapping** module;
    const PbIsovaluesList** isovalues;
  } seen{scene.kit, &seenMesh, &seenMapping, &seenModule, &seenIsovalues};
  // The callback runs inside the rebuild, before the geometry is made, at a point where the inputs
  // of the state are already resolved. That makes it the place to see the fallback of the getters.
  scene.kit->addPreRebuildCallback(
    [](void* data, PoBase*) {
      Seen* s = static_cast<Seen*>(data);
      *s->mesh = s->kit->getMesh();
      *s->mapping = s->kit->getDataMapping();
      *s->module = s->kit->getModuleDataMapping();
      *s->isovalues = s->kit->getIsovaluesList();
    },
    &seen);
  scene.traverse();
  EXPECT_EQ(seenMesh, mesh.get());
  EXPECT_NE(seenMapping, nullptr);
  EXPECT_EQ(seenModule, seenMapping) << "the module mapping falls back to the current mapping";
  EXPECT_NE(seenIsovalues, nullptr);
  // Outside a traversal only own objects are seen.
  EXPECT_EQ(scene.kit->getMesh(), nullptr);
  EXPECT_EQ(scene.kit->getDataMapping(), nullptr);
  EXPECT_EQ(scene.kit->getIsovaluesList(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Rebuilds

struct ChangeRow {
  const char* name;
  int coloring;
  // When true the mesh is also set on the kit itself, so that a change inside the mesh reaches the
  // kit directly and not through the mesh node.
  bool ownMesh;
  // The change to make between traversals. It gets the scene and the mesh, and uses whichever of
  // them the row is about.
  std::function<void(KitScene<PoMeshFilled>&, PbMesh2D*)> change;
  // Rebuilds expected after the change, on top of the first one: 1 if the change matters to the
  // current colouring, 0 if not.
  int rebuilds;
};

class PoMeshChanges : public ::testing::TestWithParam<ChangeRow> {};

// Traverses twice before and twice after the change. The second traversal of each pair shows that
// the first one used up the reason to rebuild, so a kit that stays modified fails here.
TEST_P(PoMeshChanges, RebuildOnceAtTheNextTraversal)
{
  const ChangeRow& row = GetParam();
  std::unique_ptr<PbMesh2D> mesh(regularWithSets());
  KitScene<PoMeshFilled> scene(mesh.get());
  if (row.ownMesh)
    scene.kit->setMesh(mesh.get());
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->coloringType = row.coloring;
  int rebuilds = 0;
  scene.kit->addPostRebuildCallback(&countRebuild, &rebuilds);
  scene.traverse();
  scene.traverse();
  ASSERT_EQ(rebuilds, 1) << "an unchanged scene does not rebuild";

  row.change(scene, mesh.get());
  EXPECT_EQ(rebuilds, 1) << "nothing is built before the traversal";
  scene.traverse();
  scene.traverse();
  EXPECT_EQ(rebuilds, 1 + row.rebuilds);
}

// Which inputs count depends on the colouring: a new mapping is ignored while the colour is
// inherited, and new isovalues are ignored by node colours. The MeshNode row sets the same mesh
// again, and that alone has to rebuild, as the pointer cannot tell whether the contents changed.
INSTANTIATE_TEST_SUITE_P(
  Rows, PoMeshChanges,
  ::testing::Values(
    ChangeRow{"ValuesSetOfOwnMesh", PoMesh::COLOR_MAPPING, true,
              [](KitScene<PoMeshFilled>&, PbMesh2D* mesh) {
                std::vector<float> values(size_t(mesh->getNumNodes()), 1.0f);
                // Replaces the set at the index the kit is already using. No field of the kit and
                // no node of the scene changes, so only the connection between mesh and kit can
                // report it.
                mesh->addValuesSet(NODE_SET, values.data(), "new");
              },
              1},
    ChangeRow{"MeshNode", PoMesh::COLOR_MAPPING, false,
              [](KitScene<PoMeshFilled>& scene, PbMesh2D* mesh) { scene.setStateMesh(mesh); }, 1},
    ChangeRow{"DataMappingNode", PoMesh::COLOR_MAPPING, false,
              [](KitScene<PoMeshFilled>& scene, PbMesh2D*) { scene.mapping->value2 = 3.0f; }, 1},
    ChangeRow{"DataMappingNodeWhileInherited", PoMesh::COLOR_INHERITED, false,
              [](KitScene<PoMeshFilled>& scene, PbMesh2D*) { scene.mapping->value2 = 3.0f; }, 0},
    ChangeRow{"IsovaluesNodeForBands", PoMesh::COLOR_CONTOURING, false,
              [](KitScene<PoMeshFilled>& scene, PbMesh2D*) { scene.isovalues->isovaluesList.set1Value(0, 0.25f); }, 1},
    ChangeRow{"IsovaluesNodeForNodeColours", PoMesh::COLOR_MAPPING, false,
              [](KitScene<PoMeshFilled>& scene, PbMesh2D*) { scene.isovalues->isovaluesList.set1Value(0, 0.25f); }, 0},
    ChangeRow{"WatchedField", PoMesh::COLOR_MAPPING, false,
              [](KitScene<PoMeshFilled>& scene, PbMesh2D*) { scene.kit->zValuesIndex = NODE_SET; }, 1},
    ChangeRow{"TouchKit", PoMesh::COLOR_MAPPING, false,
              [](KitScene<PoMeshFilled>& scene, PbMesh2D*) { scene.kit->touchKit(); }, 1}),
  [](const ::testing::TestParamInfo<ChangeRow>& info) { return std::string(info.param.name); });

TEST(PoMeshRebuild, OwnDataMappingChangeRebuildsOnce)
{
  std::unique_ptr<PbMesh2D> mesh(regularWithSets());
  std::unique_ptr<PbLinearDataMapping> mapping(uniformMapping(SbColor(0, 1, 0)));
  KitScene<PoMeshFilled> scene(mesh.get());
  scene.kit->setDataMapping(mapping.get());
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->coloringType = PoMesh::COLOR_MAPPING;
  int rebuilds = 0;
  scene.kit->addPostRebuildCallback(&countRebuild, &rebuilds);
  scene.traverse();
  // Changes the mapping object behind the kit's back. The kit is marked modified at once through
  // its connection to the mapping, but builds only at the next traversal.
  mapping->setValues(0.0f, SbColor(1, 1, 0), 2.0f, SbColor(1, 1, 0));
  EXPECT_TRUE(scene.kit->isModified());
  scene.traverse();
  scene.traverse();
  // The first build and one after the change; the last traversal adds none.
  EXPECT_EQ(rebuilds, 2);
  EXPECT_EQ(materialOf(scene.kit)->diffuseColor[0], SbColor(1, 1, 0));
}

TEST(PoMeshRebuild, ImmediateSetterDrawsTheNewMappingAtOnce)
{
  std::unique_ptr<PbMesh2D> mesh(regularWithSets());
  std::unique_ptr<PbLinearDataMapping> green(uniformMapping(SbColor(0, 1, 0)));
  KitScene<PoMeshFilled> scene(static_cast<const PbMesh2D*>(nullptr));
  // The mesh has to be the kit's own here, since the setter below rebuilds outside a traversal,
  // where a mesh of the state could not be seen.
  scene.kit->setMesh(mesh.get());
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->coloringType = PoMesh::COLOR_MAPPING;
  scene.traverse();
  // Makes sure the first node is not green already under the state's mapping, as the final check
  // would then prove nothing.
  ASSERT_NE(materialOf(scene.kit)->diffuseColor[0], SbColor(0, 1, 0));

  // Switched on only after the first build and before the counter is registered, so that the
  // single rebuild counted is the one made by setDataMapping.
  scene.kit->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  int rebuilds = 0;
  scene.kit->addPostRebuildCallback(&countRebuild, &rebuilds);
  scene.kit->setDataMapping(green.get());
  EXPECT_EQ(rebuilds, 1);
  // The rebuild in the setter clears the modified mark, so the next traversal has nothing left to
  // do.
  EXPECT_FALSE(scene.kit->isModified());
  ASSERT_NE(materialOf(scene.kit), nullptr);
  EXPECT_EQ(materialOf(scene.kit)->diffuseColor[0], SbColor(0, 1, 0));
}

// An immediate rebuild outside a traversal cannot see the mesh of the state: the kit keeps what
// it drew and rebuilds with the state at the next traversal.
TEST(PoMeshRebuild, ImmediateRebuildWithoutStateKeepsTheGeometry)
{
  std::unique_ptr<PbMesh2D> mesh(regularWithSets());
  KitScene<PoMeshFilled> scene(mesh.get());
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->coloringType = PoMesh::COLOR_MAPPING;
  scene.traverse();
  SoGroup* before = groupOf(scene.kit);
  ASSERT_NE(before, nullptr);

  scene.kit->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  // Under immediate updates this field change asks for a rebuild right away, without a state and
  // so without a mesh. The kit has to keep the old group and still remember that a rebuild is due.
  scene.kit->coloringType = PoMesh::COLOR_AVERAGE;
  EXPECT_EQ(groupOf(scene.kit), before) << "the kit is not emptied";
  ASSERT_NE(materialOf(scene.kit), nullptr);

  scene.traverse();
  ASSERT_NE(groupOf(scene.kit), nullptr);
  EXPECT_NE(groupOf(scene.kit), before) << "the next traversal rebuilds";
  // The mesh has two cells. Six colours here would mean that the colouring by node was still in
  // place.
  EXPECT_EQ(materialOf(scene.kit)->diffuseColor.getNum(), 2) << "one colour per cell";
}

TEST(PoMeshRebuild, DestroyedMappingFallsBackToTheState)
{
  std::unique_ptr<PbMesh2D> mesh(regularWithSets());
  auto* green = uniformMapping(SbColor(0, 1, 0));
  KitScene<PoMeshFilled> scene(mesh.get());
  scene.kit->setDataMapping(green);
  scene.kit->valuesIndex = NODE_SET;
  scene.kit->coloringType = PoMesh::COLOR_MAPPING;
  scene.traverse();
  // Repeated traversals without a change must not lose the own mapping in favour of the one in the
  // state.
  scene.traverse();
  scene.traverse();
  EXPECT_EQ(materialOf(scene.kit)->diffuseColor[0], SbColor(0, 1, 0));

  // The destruction reaches the kit through its connection: it forgets the pointer and is marked
  // modified, so the next build looks for a mapping in the state.
  delete green;
  EXPECT_TRUE(scene.kit->isModified());
  scene.traverse();
  EXPECT_EQ(materialOf(scene.kit)->diffuseColor[0], SbColor(0, 0, 1)) << "node 0 at value 0 of the state's mapping";
}

TEST(PoMeshRebuild, DestroyedOwnMeshFallsBackToTheState)
{
  std::unique_ptr<PbMesh2D> inState(makeTriangles());
  KitScene<PoMeshFilled> scene(inState.get());
  auto* own = makeRegular();
  scene.kit->setMesh(own);
  scene.traverse();
  EXPECT_EQ(childrenOfType<SoCoordinate3>(groupOf(scene.kit)).at(0)->point.getNum(), 6);

  // With immediate updates the kit may react to the deletion itself, outside a traversal, and must
  // not read the dying mesh while doing so.
  scene.kit->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  delete own; // the kit drops it before anything reads it again
  scene.traverse();
  // Four points belong to the triangle mesh of the state, six to the deleted one, so the count
  // tells which mesh was drawn.
  EXPECT_EQ(childrenOfType<SoCoordinate3>(groupOf(scene.kit)).at(0)->point.getNum(), 4);
}

TEST(PoMeshRebuild, DestroyedKitLeavesItsObjectsUsable)
{
  std::unique_ptr<PbMesh2D> mesh(regularWithSets());
  std::unique_ptr<PbLinearDataMapping> mapping(uniformMapping(SbColor(0, 1, 0)));
  std::unique_ptr<PbIsovaluesList> isovalues(new PbIsovaluesList);
  // Only the address is kept, as a key for removeConnection once the kit is gone. It must not be
  // dereferenced after the inner block.
  const PoBase* gone = nullptr;
  {
    // The inner block destroys the scene and its kit while the mesh, the mapping and the
    // isovalues, declared outside, live on.
    KitScene<PoMeshFilled> scene(static_cast<const PbMesh2D*>(nullptr));
    scene.kit->setMesh(mesh.get());
    scene.kit->setDataMapping(mapping.get());
    scene.kit->setModuleDataMapping(mapping.get());
    scene.kit->setIsovaluesList(isovalues.get());
    scene.traverse();
    gone = scene.kit;
  }
  // No object still holds the kit (the mapping held it twice, as data and module mapping), so
  // changes notify nobody.
  EXPECT_EQ(mesh->removeConnection(gone), 0);
  EXPECT_EQ(mapping->removeConnection(gone), 0);
  EXPECT_EQ(isovalues->removeConnection(gone), 0);
  // These changes notify whatever is still connected. A connection left behind would call into the
  // destroyed kit.
  mapping->setValues(0.0f, SbColor(1, 0, 0), 1.0f, SbColor(1, 0, 0));
  isovalues->setRegularIsoList(3, 0.0f, 1.0f);
  std::vector<float> values(size_t(mesh->getNumNodes()), 0.0f);
  mesh->addValuesSet(5, values.data(), "after");
  EXPECT_NE(mesh->getValuesSet(5), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Helpers of the builders

struct IsovalRow {
  const char* name;
  std::vector<float> values;
  // The isovalue before the adjustment. adjustIsoval changes it in place, so the test passes a
  // copy.
  float iso;
  float expected;
  int adjusted;
};

class PoMeshIsoval : public ::testing::TestWithParam<IsovalRow> {};

TEST_P(PoMeshIsoval, MovesTheIsovalueOffEqualValues)
{
  tessaroTestNodesInit();
  const IsovalRow& row = GetParam();
  PoMeshProbe* kit = new PoMeshProbe;
  kit->ref();
  float iso = row.iso;
  kit->adjustIsoval(int(row.values.size()), row.values.data(), iso);
  EXPECT_FLOAT_EQ(iso, row.expected);
  EXPECT_EQ(kit->isAdjusted(), row.adjusted);
  kit->unref();
}

// An isovalue equal to a data value moves by one percent of the gap to the nearest other value,
// upward if there is one above. For {1, 2, 2, 3} the gap from 2 to 3 is 1, giving 2.01. For {5, 5,
// 1} nothing lies above 5 and the gap down to 1 is 4, giving 4.96. With no equal value, or no
// different one, it stays.
INSTANTIATE_TEST_SUITE_P(
  Rows, PoMeshIsoval,
  ::testing::Values(IsovalRow{"UpwardWhenValuesAbove", {1, 2, 2, 3}, 2.0f, 2.01f, TRUE},
                    IsovalRow{"DownwardWhenNoneAbove", {5, 5, 1}, 5.0f, 4.96f, TRUE},
                    IsovalRow{"AllEqual", {2, 2}, 2.0f, 2.0f, FALSE}, IsovalRow{"NoneEqual", {1, 3}, 2.0f, 2.0f, FALSE},
                    IsovalRow{"NoValues", {}, 2.0f, 2.0f, FALSE},
                    // One percent of a gap of two float steps is lost in rounding: one step.
                    IsovalRow{"GapOfFewFloatSteps", {1e8f, 1e8f, 1e8f + 16.0f}, 1e8f, 1e8f + 8.0f, TRUE}),
  [](const ::testing::TestParamInfo<IsovalRow>& info) { return std::string(info.param.name); });

TEST(PoMeshHelpers, IsovalueListAdjustedAgainstThreeArrays)
{
  std::unique_ptr<PbMesh2D> mesh(regularWithSets());
  KitScene<PoMeshProbe> scene(mesh.get());
  scene.kit->coloringType = PoMesh::COLOR_CONTOURING;
  scene.kit->valuesIndex = NODE_SET;
  scene.traverse(); // resolves the list 0.5, 1, 1.5
  const float a[] = {1.0f, 2.0f};
  const float b[] = {1.5f};
  // The three arrays count as one pool of values. The isovalue 1 equals a value of the first
  // array, but its nearest neighbour, 1.5, comes from the second, so it moves by one percent of
  // 0.5. The third array is absent: count zero and a null pointer.
  scene.kit->adjustIsovalList(2, a, 1, b, 0, nullptr);
  EXPECT_TRUE(scene.kit->isAdjusted());
  const std::vector<float> adjusted = scene.kit->adjustedIsovalues();
  ASSERT_EQ(adjusted.size(), 3u);
  // No data value equals 0.5, so it is copied unchanged; the adjusted list keeps a place for
  // isovalues that did not move.
  EXPECT_FLOAT_EQ(adjusted[0], 0.5f);
  EXPECT_FLOAT_EQ(adjusted[1], 1.005f) << "half a percent: the nearest other value is 1.5";
  // The reverse case: the equal value is in the second array and the neighbour above, 2, in the
  // first.
  EXPECT_FLOAT_EQ(adjusted[2], 1.505f);
}

// The level-surface builders and the contouring engines move a list the same way, bit for bit,
// wherever their rules for a field all equal to an isovalue agree (one data array, or not all
// of the first array equal).
TEST(PoMeshHelpers, IsovalueListMovesLikeTheContouringEngines)
{
  tessaroTestNodesInit();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float big = 1e8f;
  struct Row {
    const char* name;
    std::vector<float> isovalues;
    std::vector<float> first, second, third;
    // Whether at least one isovalue of the row has to move, which is what both adjustment flags
    // report.
    bool anyMoved;
  };
  // In the three-array row 2 moves to 2.05, as the next value above is 7, and 7 moves down to
  // 6.95. Minus zero equals zero in a comparison, so it counts as a tie. NaN equals nothing and is
  // no neighbour to measure a gap to. An infinite gap moves nothing.
  const Row rows[] = {
    {"ties in the list and in the data", {2, 2, 1, 2, 3}, {1, 2, 2, 3}, {}, {}, true},
    {"equal to no value", {0.5f, 1.5f}, {1, 2}, {}, {}, false},
    {"every value equal", {4, 4}, {4, 4, 4}, {}, {}, false},
    {"minus zero against zero", {-0.0f, 0.0f, 1.0f}, {0.0f, 1.0f}, {}, {}, true},
    {"zero against minus zero", {0.0f, -0.0f}, {-0.0f, -1.0f}, {}, {}, true},
    {"NaN in the list and the data", {nan, 3, 5}, {3, nan, 5, 3}, {}, {}, true},
    {"NaN data only beside the equal values", {3}, {3, nan, 3}, {}, {}, false},
    {"infinite isovalue and data", {inf, -inf, 3}, {inf, 3, -inf}, {}, {}, false},
    {"gap of a few float steps", {big, big}, {big, big, big + 16.0f}, {}, {}, true},
    {"three arrays", {1, 1.5f, 2, 7}, {1, 2, 0}, {1.5f, 1.5f}, {7, nan}, true},
    {"empty list", {}, {1, 2}, {}, {}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PbIsovaluesList list;
    list.setIrregularIsoList(int(row.isovalues.size()), row.isovalues.data());
    // Passes null for an empty array, since data() of an empty vector may or may not be null.
    const auto arrayOf = [](const std::vector<float>& a) { return a.empty() ? nullptr : a.data(); };

    PoMeshProbe* kit = new PoMeshProbe;
    kit->ref();
    kit->setResolvedIsovaluesList(&list);
    kit->adjustIsovalList(int(row.first.size()), arrayOf(row.first), int(row.second.size()), arrayOf(row.second),
                          int(row.third.size()), arrayOf(row.third));
    // Copied before the unref below, which destroys the kit together with its array.
    const std::vector<float> byKit = kit->adjustedIsovalues();
    const int kitMoved = kit->isAdjusted();
    kit->unref();

    EngineAdjuster engine;
    engine.setIsovaluesList(&list);
    engine.adjustIsovalList(int(row.first.size()), arrayOf(row.first), int(row.second.size()), arrayOf(row.second),
                            int(row.third.size()), arrayOf(row.third));

    // The list keeps its values in its own order.
    int count = 0;
    float min, max, step;
    int regular;
    // Read back from the list instead of from the row, because the list may order its values
    // differently. Only the count and the values are used here.
    const float* listed = list.getIsoList(count, min, max, step, regular);
    // These size checks stop the test before the loop could index past the end of the shorter
    // result.
    ASSERT_EQ(size_t(count), row.isovalues.size());
    ASSERT_EQ(byKit.size(), row.isovalues.size());
    ASSERT_EQ(engine.adjusted().size(), row.isovalues.size());
    for (size_t i = 0; i < byKit.size(); ++i) {
      SCOPED_TRACE(i);
      // Compares the bits, because a float comparison would reject two equal NaNs and accept zero
      // against minus zero.
      EXPECT_EQ(std::memcmp(&byKit[i], &engine.adjusted()[i], sizeof(float)), 0)
        << byKit[i] << " against " << engine.adjusted()[i];
      // Looks only at isovalues that moved. NaN differs from itself and would look moved, so it is
      // left out. A moved value must not land on a value of the three arrays, or the tie would
      // only have been shifted.
      if (!(listed[i] == byKit[i]) && !std::isnan(listed[i])) {
        for (const std::vector<float>* a : {&row.first, &row.second, &row.third}) {
          for (float x : *a) {
            EXPECT_NE(byKit[i], x) << "moved onto a data value";
          }
        }
      }
    }
    EXPECT_EQ(kitMoved, row.anyMoved ? TRUE : FALSE);
    EXPECT_EQ(engine.isAdjusted(), row.anyMoved ? 1 : 0);
  }
}

TEST(PoMeshHelpers, VectorScratchGrowsAndNeverShrinks)
{
  tessaroTestNodesInit();
  PoMeshProbe* kit = new PoMeshProbe;
  kit->ref();
  SbVec3f* ten = kit->newSbVec3f(10);
  EXPECT_EQ(kit->newSbVec3f(4), ten);
  // Asking for ten again after a request for four shows that the smaller request did not lower the
  // remembered capacity.
  EXPECT_EQ(kit->newSbVec3f(10), ten);
  // Growing may move the buffer, so the earlier pointer is not used after this call.
  SbVec3f* twenty = kit->newSbVec3f(20);
  ASSERT_NE(twenty, nullptr);
  twenty[19].setValue(1, 2, 3); // all twenty usable
  EXPECT_EQ(kit->newSbVec3f(15), twenty);
  kit->unref();
}
