/*
 * Tests what the mesh property nodes share: their place in the type system, the mesh they put into
 * PoMeshElement, and the identity by which caches notice a change. The helpers work in two ways:
 * recordInto captures the mesh pointers of a state, while matchInfoAfter and stillMatches compare
 * the element of one traversal with that of a later one. The remaining tests cover data sets added
 * per node or per cell, scene files, and a PoMeshFilled that rebuilds after a change. Nodes whose
 * meshes are examined after a probe are referenced first.
 */
#include "PropertyNodeTestSupport.h"

#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/meshnodes/PoMeshFilled.h>
#include <Tessaro/mesh/PbMesh1D.h>
#include <Tessaro/mesh/PbMesh2D.h>
#include <Tessaro/mesh/PbMesh3D.h>
#include <Tessaro/meshfields/PoSFMesh.h>
#include <Tessaro/properties/PoIrregularMesh1D.h>
#include <Tessaro/properties/PoMeshProperty.h>
#include <Tessaro/properties/PoQuadrangleMesh2D.h>
#include <Tessaro/properties/PoRegularMesh1D.h>

#include <Inventor/misc/SoState.h>

#include <memory>

namespace {

// The mesh property node classes with the dimension each puts into the element (0 for 1D,
// 1 for 2D, 2 for 3D).
struct NodeKind {
  // Looked up with SoType::fromName, so it must be spelled exactly as the class is registered.
  const char* name;
  int dimension;
};

// In the order of their registration.
const NodeKind c_nodeKinds[] = {
  {"PoCartesianGrid3D", 2},  {"PoParalCartesianGrid3D", 2}, {"PoRegularCartesianGrid3D", 2},
  {"PoIndexedMesh3D", 2},    {"PoHexahedronMesh3D", 2},     {"PoTetrahedronMesh3D", 2},
  {"PoCartesianGrid2D", 1},  {"PoParalCartesianGrid2D", 1}, {"PoRegularCartesianGrid2D", 1},
  {"PoPolarGrid2D", 1},      {"PoIndexedMesh2D", 1},        {"PoTriangleMesh2D", 1},
  {"PoQuadrangleMesh2D", 1}, {"PoIrregularMesh1D", 0},      {"PoRegularMesh1D", 0},
};

// A type that cannot be created is reported here and gives null, so callers check the result
// before using it. The node is returned without a reference.
PoMeshProperty* newNode(const char* name)
{
  tessaroTestInit();
  const SoType type = SoType::fromName(name);
  EXPECT_TRUE(type.canCreateInstance()) << name;
  return type.canCreateInstance() ? static_cast<PoMeshProperty*>(type.createInstance()) : nullptr;
}

// The general pointer is set for a mesh of any dimension; of the other three, only the one
// matching the dimension should be.
struct SeenMesh {
  const PbMesh* mesh = nullptr;
  const PbMesh1D* mesh1D = nullptr;
  const PbMesh2D* mesh2D = nullptr;
  const PbMesh3D* mesh3D = nullptr;
};

// The reader keeps a reference to the given struct, which therefore has to outlive the probe. Each
// run overwrites all four pointers, so a struct can be reused without clearing it.
StateReader recordInto(SeenMesh& seen)
{
  return [&seen](SoState* state) {
    seen.mesh = PoMeshElement::getMesh(state);
    seen.mesh1D = PoMeshElement::getMesh1D(state);
    seen.mesh2D = PoMeshElement::getMesh2D(state);
    seen.mesh3D = PoMeshElement::getMesh3D(state);
  };
}

// Match information of PoMeshElement as a cache records it, taken in a callback traversal.
std::unique_ptr<SoElement> matchInfoAfter(SoNode* node)
{
  std::unique_ptr<SoElement> info;
  probeState(ProbeAction::CALLBACK, {node}, [&](SoState* state) {
    // The element itself belongs to the state, so only a copy can be kept for comparison after the
    // traversal. The copy is owned by the caller through the unique_ptr.
    info.reset(state->getConstElement(PoMeshElement::getClassStackIndex())->copyMatchInfo());
  });
  return info;
}

// Runs a fresh traversal, because the element takes up the node's present identity only when the
// node is traversed. The recorded copy is only read and can be compared again.
bool stillMatches(SoNode* node, const SoElement* recorded)
{
  bool matches = false;
  probeState(ProbeAction::CALLBACK, {node}, [&](SoState* state) {
    matches = state->getConstElement(PoMeshElement::getClassStackIndex())->matches(recorded);
  });
  return matches;
}

} // namespace

TEST(PoMeshProperty, IsAbstractAndParentOfEveryMeshNodeRegisteredInOrder)
{
  tessaroTestInit();
  const SoType base = SoType::fromName("PoMeshProperty");
  ASSERT_FALSE(base.isBad());
  EXPECT_EQ(base.getParent(), PoNode::getClassTypeId());
  EXPECT_FALSE(base.canCreateInstance());
  // The chain starts at the base class, so the first table entry must itself be registered after
  // its parent.
  SoType previous = base;
  for (const NodeKind& kind : c_nodeKinds) {
    SCOPED_TRACE(kind.name);
    const SoType type = SoType::fromName(kind.name);
    ASSERT_FALSE(type.isBad());
    EXPECT_EQ(type.getParent(), base);
    // Inventor hands out type keys in rising order, so comparing neighbours checks the whole
    // table. Moving an entry without changing the registration makes this fail.
    EXPECT_LT(previous.getKey(), type.getKey()) << "registered after " << previous.getName().getString();
    previous = type;
    PoMeshProperty* node = newNode(kind.name);
    ASSERT_TRUE(node);
    node->ref();
    // Fetching the field by name spares a cast to each concrete class, and also fixes the name
    // that scene files use.
    SoField* field = node->getField("mesh");
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isOfType(PoSFMesh::getClassTypeId()));
    node->unref();
  }
}

TEST(PoMeshProperty, NewNodePutsItsEmptyMeshWithItsDimensionInEveryAction)
{
  for (const NodeKind& kind : c_nodeKinds) {
    for (ProbeAction action : c_probeActions) {
      SCOPED_TRACE(std::string(kind.name) + ", " + probeActionName(action));
      PoMeshProperty* node = newNode(kind.name);
      ASSERT_TRUE(node);
      node->ref();
      SeenMesh seen;
      probeState(action, {node}, recordInto(seen));
      EXPECT_EQ(seen.mesh, node->getMesh());
      ASSERT_TRUE(seen.mesh);
      // A node that was given no geometry still supplies a mesh object, only one with no nodes and
      // no data sets.
      EXPECT_EQ(seen.mesh->getNumNodes(), 0);
      EXPECT_EQ(seen.mesh->getNumValuesSet(), 0);
      // Each line tests presence and absence at once: for a 2D node, dimension 1, the 1D and 3D
      // pointers must be null and the 2D pointer set.
      EXPECT_EQ(seen.mesh1D != nullptr, kind.dimension == 0);
      EXPECT_EQ(seen.mesh2D != nullptr, kind.dimension == 1);
      EXPECT_EQ(seen.mesh3D != nullptr, kind.dimension == 2);
      node->unref();
    }
  }
}

TEST(PoMeshProperty, LastNodeWinsAndSeparatorRestoresTheMeshAbove)
{
  tessaroTestInit();
  PoIrregularMesh1D* outer = new PoIrregularMesh1D;
  PoRegularMesh1D* first = new PoRegularMesh1D;
  PoIrregularMesh1D* second = new PoIrregularMesh1D;
  // The meshes of these two nodes are compared after the probe, so both are kept alive until then.
  // The first inner node is never looked at again and needs no reference.
  outer->ref();
  second->ref();
  SoSeparator* inner = new SoSeparator;
  inner->addChild(first);
  inner->addChild(second);
  SeenMesh insideInner, afterInner;
  SoCallback* probeInside = new SoCallback;
  // Inventor takes a plain function pointer here, so the lambda captures nothing and receives the
  // address of the result through the data argument.
  probeInside->setCallback(
    [](void* data, SoAction* action) {
      *static_cast<const PbMesh**>(data) = PoMeshElement::getMesh(action->getState());
    },
    &insideInner.mesh);
  // The callback has to come after both inner meshes; placed between them it would see the first.
  inner->addChild(probeInside);
  // The reader runs after the separator has been left, when its state has been popped and the
  // outer mesh is current again.
  probeState(ProbeAction::CALLBACK, {outer, inner}, recordInto(afterInner));
  EXPECT_EQ(insideInner.mesh, second->getMesh());
  EXPECT_EQ(afterInner.mesh, outer->getMesh());
  second->unref();
  outer->unref();
}

TEST(PoMeshProperty, IgnoredFieldLeavesTheMeshAbove)
{
  tessaroTestInit();
  PoRegularMesh1D* above = new PoRegularMesh1D;
  above->ref();
  PoIrregularMesh1D* ignored = new PoIrregularMesh1D;
  ignored->mesh.setIgnored(TRUE);
  SeenMesh seen;
  probeState(ProbeAction::CALLBACK, {above, ignored}, recordInto(seen));
  EXPECT_EQ(seen.mesh, above->getMesh());
  above->unref();

  PoIrregularMesh1D* alone = new PoIrregularMesh1D;
  alone->mesh.setIgnored(TRUE);
  // The struct still holds the mesh of the first probe, so the null expected next proves that the
  // element was read again and found empty.
  probeState(ProbeAction::CALLBACK, {alone}, recordInto(seen));
  EXPECT_EQ(seen.mesh, nullptr);
}

// The element records the node's identity: an unchanged node matches what a cache recorded, a
// node changed through its field or its adders no longer does.
TEST(PoMeshProperty, ChangedFieldGivesTheElementANewIdentity)
{
  tessaroTestInit();
  // An empty function marks the control case, in which nothing is done to the node and the
  // recorded element must still match.
  struct Change {
    const char* name;
    std::function<void(PoIrregularMesh1D*)> apply;
  };
  const float values[] = {1, 2, 3, 4};
  const SbString strings[] = {"a", "b", "c", "d"};
  const SbVec3f vectors[4];
  // The setGeometry entry passes the same coordinates the node already has: setting a field counts
  // as a change even when the values are equal.
  const Change changes[] = {
    {"nothing", nullptr},
    {"setGeometry", [&](PoIrregularMesh1D* n) { n->mesh.setGeometry(4, values); }},
    {"addValuesSet", [&](PoIrregularMesh1D* n) { n->addValuesSet(2, values, "v"); }},
    {"addStringsSet", [&](PoIrregularMesh1D* n) { n->addStringsSet(0, strings, "s"); }},
    {"addVecsSet", [&](PoIrregularMesh1D* n) { n->addVecsSet(0, vectors, "w"); }},
    {"scene-file value", [&](PoIrregularMesh1D* n) { n->mesh.set("1 0 0 # number of string data-set\n0 # n\n0 # n"); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    PoIrregularMesh1D* node = new PoIrregularMesh1D;
    node->ref();
    // The geometry is set before the recording, so the adders have four nodes to fill and the
    // entry's own change is the only one that follows.
    node->mesh.setGeometry(4, values);
    std::unique_ptr<SoElement> recorded = matchInfoAfter(node);
    ASSERT_TRUE(recorded);
    if (change.apply)
      change.apply(node);
    // A match is expected for the control entry alone; all others must make the recorded element
    // stale.
    EXPECT_EQ(stillMatches(node, recorded.get()), change.apply == nullptr);
    node->unref();
  }
}

TEST(PoMeshProperty, AddersCopyOneValuePerNodeOrPerCell)
{
  tessaroTestInit();
  PoQuadrangleMesh2D* quad = new PoQuadrangleMesh2D;
  quad->ref();
  const float x[] = {0, 1, 1, 0}, y[] = {0, 0, 1, 1};
  // The four indices join the four corners into a single quadrangle, so the mesh has four nodes
  // but one cell.
  const int index[] = {0, 1, 2, 3};
  quad->mesh.setGeometry(4, x, y, 1, index);
  // Only the first value is smaller than 10: the per-cell set takes that one alone.
  const float values[] = {1, 20, 30, 40};
  // The same array serves both sets. Per node, four values are copied and the maximum is 40; per
  // cell, one value is copied and the maximum is 1.
  quad->addValuesSet(0, values, "per node");
  quad->addValuesSet(1, values, PoMeshProperty::PER_CELL, "per cell");
  float max = 0;
  ASSERT_TRUE(quad->getMesh()->getMaxValuesSet(0, max));
  EXPECT_EQ(max, 40.0f);
  ASSERT_TRUE(quad->getMesh()->getMaxValuesSet(1, max));
  EXPECT_EQ(max, 1.0f);
  quad->unref();
}

TEST(PoMeshProperty, OneDimensionalMeshHasNoCellValues)
{
  tessaroTestInit();
  PoIrregularMesh1D* node = new PoIrregularMesh1D;
  node->ref();
  const float x[] = {0, 1, 2, 3};
  node->mesh.setGeometry(4, x);
  const float values[] = {5, 6, 7, 8};
  // Without a binding argument the set is bound to the nodes, as the check of set 0 below
  // confirms.
  node->addValuesSet(0, values, "per node");
  // A 1D mesh has no cells: a per-cell set holds no value.
  node->addValuesSet(1, values, PoMeshProperty::PER_CELL, "per cell");
  const PbMesh* mesh = node->getMesh();
  EXPECT_EQ(mesh->getValuesBinding(0), PbMesh::PER_NODE);
  EXPECT_EQ(mesh->getValuesBinding(1), PbMesh::PER_CELL);
  float max = 0;
  ASSERT_TRUE(mesh->getMaxValuesSet(0, max));
  EXPECT_EQ(max, 8.0f);
  // The set exists with its binding and name but holds nothing, so no maximum can be given and the
  // call reports failure.
  EXPECT_FALSE(mesh->getMaxValuesSet(1, max)) << "no value in a per-cell set of a 1D mesh";
  EXPECT_STREQ(mesh->getValuesSetName(1)->getString(), "per cell");
  node->unref();
}

TEST(PoMeshProperty, SceneFileCarriesTheMeshField)
{
  // The field starts with the node count and the two ends, here 3 nodes from 0 to 2, followed by
  // the counts of string, scalar and vector sets. Only the one scalar set has data: its name and
  // then one value per node.
  SoSeparator* root = readScene("#Inventor V2.1 ascii\n"
                                "PoRegularMesh1D { mesh 3 0 2\n"
                                "  0 # number of string data-set\n"
                                "  1 # number of scalar data-set\n"
                                "  0 # number of vector data-set\n"
                                "  # set of scalars, index 0, binding per node\n"
                                "  \"t\" # set name\n"
                                "  1 2 3 }\n");
  ASSERT_TRUE(root);
  PoRegularMesh1D* node = firstOfType<PoRegularMesh1D>(root);
  ASSERT_TRUE(node);
  SeenMesh seen;
  probeState(ProbeAction::CALLBACK, {node}, recordInto(seen));
  ASSERT_TRUE(seen.mesh1D);
  EXPECT_EQ(seen.mesh1D->getNumNodes(), 3);
  // Three evenly spaced nodes from 0 to 2 lie at 0, 1 and 2, so the last, index 2, is at 2.
  EXPECT_EQ(seen.mesh1D->getNodeCoord(2)[0], 2.0f);
  EXPECT_EQ(seen.mesh1D->getValuesSet(0)[2], 3.0f);
  const std::string written = writtenText(root);
  EXPECT_NE(written.find("# xmin and xmax coordinates of mesh nodes"), std::string::npos) << written;
  root->unref();

  // A negative node count is refused, and the whole scene fails to read.
  EXPECT_EQ(readScene("#Inventor V2.1 ascii\nPoRegularMesh1D { mesh -3 0 2 }"), nullptr);
}

// A representation after the node rebuilds at the next traversal once the node's mesh changes,
// and only then.
TEST(PoMeshProperty, ChangedMeshRebuildsTheRepresentationAfterIt)
{
  tessaroTestInit();
  SoSeparator* root = new SoSeparator;
  // Applying an action references and then releases its root, which would delete a root that
  // nobody else holds.
  root->ref();
  PoQuadrangleMesh2D* node = new PoQuadrangleMesh2D;
  const float x[] = {0, 1, 1, 0}, y[] = {0, 0, 1, 1};
  const int index[] = {0, 1, 2, 3};
  node->mesh.setGeometry(4, x, y, 1, index);
  root->addChild(node);
  PoMeshFilled* filled = new PoMeshFilled;
  int rebuilds = 0;
  // The counter is passed by address, so it has to stay valid for as long as the representation
  // can rebuild.
  filled->addPostRebuildCallback([](void* data, PoBase*) { ++*static_cast<int*>(data); }, &rebuilds);
  root->addChild(filled);

  // Computing a bounding box needs the geometry, so this action is enough to trigger a rebuild
  // without drawing anything. One action serves all three passes.
  SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
  box.apply(root);
  EXPECT_EQ(rebuilds, 1);
  box.apply(root);
  EXPECT_EQ(rebuilds, 1) << "nothing changed";
  const float values[] = {1, 2, 3, 4};
  // Adding a values set leaves the coordinates untouched, yet it must still raise the count from 1
  // to 2.
  node->addValuesSet(0, values, "v");
  box.apply(root);
  EXPECT_EQ(rebuilds, 2) << "the node's new identity";
  root->unref();
}
