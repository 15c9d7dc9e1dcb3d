/*
 * Checks the behaviour that property nodes share through PoNode, and the type registration of the
 * whole family. The fixture builds a small scene with a counting PoTestProperty in front of a
 * cube, and the tests apply actions to it and read the count. Two tests switch the global node
 * write format and look at the text or binary output. The registration test needs no scene: it
 * looks up types by name and compares parent, order and creator with a table.
 */
#include <gtest/gtest.h>

#include "SceneText.h"
#include "TestNodes.h"

#include <Tessaro/base/PoBase.h>
#include <Tessaro/properties/PoNode.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoGetPrimitiveCountAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Holds a separator with the property node as child 0 and a cube as child 1. The separator owns
// both, so node is valid only until TearDown releases root. The types are initialised once for the
// suite, before SetUp creates the first node.
class PoNodeTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tessaroTestNodesInit(); }
  void SetUp() override
  {
    root = new SoSeparator;
    root->ref();
    node = new PoTestProperty;
    node->value = 7;
    root->addChild(node);
    root->addChild(new SoCube);
  }
  void TearDown() override
  {
    root->unref();
    // The write format is a static setting that outlives the test. Without this reset, a test that
    // switched to PARTS_WRITE_FORMAT would change what later tests write.
    PoBase::setNodeWriteFormat(PoBase::FIELDS_WRITE_FORMAT);
  }

  SoSeparator* root = nullptr;
  PoTestProperty* node = nullptr;
};

// Every action runs doAction, so the elements are set in all of them.
TEST_F(PoNodeTest, EveryActionRunsDoActionOnce)
{
  const SbViewportRegion viewport(64, 64);
  SoLocation2Event event;
  struct Apply {
    const char* action;
    std::function<void(SoSeparator*)> apply;
  };
  const Apply actions[] = {
    {"callback",
     [](SoSeparator* r) {
       SoCallbackAction a;
       a.apply(r);
     }},
    {"bounding box",
     [&](SoSeparator* r) {
       SoGetBoundingBoxAction a(viewport);
       a.apply(r);
     }},
    {"get matrix",
     [&](SoSeparator* r) {
       // The path runs from the separator to child 1, the cube. The property node is therefore not
       // on the path but to the left of it, and must be reached all the same.
       SoPath* path = new SoPath(r);
       path->ref();
       path->append(1);
       SoGetMatrixAction a(viewport);
       a.apply(path);
       path->unref();
     }},
    {"handle event",
     [&](SoSeparator* r) {
       SoHandleEventAction a(viewport);
       a.setEvent(&event);
       a.apply(r);
     }},
    {"pick",
     [&](SoSeparator* r) {
       SoRayPickAction a(viewport);
       // The centre of the 64 by 64 viewport.
       a.setPoint(SbVec2s(32, 32));
       a.apply(r);
     }},
    {"search",
     [](SoSeparator* r) {
       SoSearchAction a;
       // No node in the scene has this name, so the search is not ended early by a match.
       a.setName("nothing");
       a.apply(r);
     }},
    {"primitive count",
     [](SoSeparator* r) {
       SoGetPrimitiveCountAction a;
       a.apply(r);
     }},
    {"write", [](SoSeparator* r) { writtenText(r, false); }},
  };
  for (const Apply& a : actions) {
    SCOPED_TRACE(a.action);
    // Each action is counted from zero, so a second run within one action shows up as 2 and is not
    // hidden by earlier actions.
    node->doActionCount = 0;
    a.apply(root);
    EXPECT_EQ(node->doActionCount, 1);
  }
}

TEST_F(PoNodeTest, SearchByTypeFindsThePropertyNode)
{
  SoSearchAction search;
  search.setType(PoTestProperty::getClassTypeId());
  search.apply(root);
  ASSERT_NE(search.getPath(), nullptr);
  EXPECT_EQ(search.getPath()->getTail(), node);
  // Being the node searched for does not replace doAction: the node is both reported as the path's
  // tail and run once.
  EXPECT_EQ(node->doActionCount, 1);
}

TEST_F(PoNodeTest, PartsWriteFormatLeavesPropertyNodesOut)
{
  // The same scene is first written with the default format, which shows that the two strings
  // looked for really occur when property nodes are written.
  const std::string fields = writtenText(root, false);
  EXPECT_NE(fields.find("PoTestProperty"), std::string::npos) << fields;
  EXPECT_NE(fields.find("value 7"), std::string::npos) << fields;

  PoBase::setNodeWriteFormat(PoBase::PARTS_WRITE_FORMAT);
  node->doActionCount = 0;
  const std::string parts = writtenText(root, false);
  EXPECT_EQ(parts.find("PoTestProperty"), std::string::npos) << parts;
  EXPECT_EQ(parts.find("value 7"), std::string::npos) << parts;
  // Leaving the node out of the output must not leave it out of the traversal. Only a lower bound
  // is checked here, not an exact number of runs.
  EXPECT_GT(node->doActionCount, 0) << "doAction still runs";
}

// The parent's child count must still match in a binary file, which otherwise cannot be read.
TEST_F(PoNodeTest, BinaryFileWithoutPropertyNodesReadsBack)
{
  // With a second property node after the cube, the children are property, cube, property, so
  // nodes are left out on both sides of one that is written.
  root->addChild(new PoTestProperty);
  PoBase::setNodeWriteFormat(PoBase::PARTS_WRITE_FORMAT);
  const std::string binary = writtenText(root, true);
  SoInput in;
  // SoInput reads straight from this memory, so the string has to outlive the reading.
  in.setBuffer(binary.data(), binary.size());
  SoSeparator* back = SoDB::readAll(&in);
  ASSERT_NE(back, nullptr);
  back->ref();
  // Each property node is replaced by an SoInfo in the same place: the count stays 3 and the cube
  // keeps index 1.
  ASSERT_EQ(back->getNumChildren(), 3);
  EXPECT_TRUE(back->getChild(0)->isOfType(SoInfo::getClassTypeId()));
  EXPECT_TRUE(back->getChild(1)->isOfType(SoCube::getClassTypeId()));
  EXPECT_TRUE(back->getChild(2)->isOfType(SoInfo::getClassTypeId()));
  back->unref();
}

// The forty-one registrations of PoNode::initClasses, in order, each under its parent; the
// abstract bases have no creator.
TEST(PoNodeRegistration, FortyOneClassesInOrderUnderTheirParents)
{
  tessaroTestNodesInit();
  const char* const abstracts[] = {"PoNode",         "PoDataMapping", "PoMeshProperty",
                                   "PoMesh1DFilter", "PoProfile",     "PoCellFilter"};
  // Each parent stands above its children, since a type can only be registered under a parent that
  // already exists. SoNode is registered without its prefix, hence "Node" in the first row.
  const struct {
    const char* name;
    const char* parent;
  } rows[] = {
    {"PoNode", "Node"},
    {"PoDomain", "PoNode"},
    {"PoNumericDisplayFormat", "PoNode"},
    {"PoIsovaluesList", "PoNode"},
    {"PoDateFormatMapping", "PoNode"},
    {"PoMiscTextAttr", "PoNode"},
    {"PoDataMapping", "PoNode"},
    {"PoLinearDataMapping", "PoDataMapping"},
    {"PoNonLinearDataMapping", "PoDataMapping"},
    {"PoNonLinearDataMapping2", "PoDataMapping"},
    {"PoMeshProperty", "PoNode"},
    {"PoCartesianGrid3D", "PoMeshProperty"},
    {"PoParalCartesianGrid3D", "PoMeshProperty"},
    {"PoRegularCartesianGrid3D", "PoMeshProperty"},
    {"PoIndexedMesh3D", "PoMeshProperty"},
    {"PoHexahedronMesh3D", "PoMeshProperty"},
    {"PoTetrahedronMesh3D", "PoMeshProperty"},
    {"PoCartesianGrid2D", "PoMeshProperty"},
    {"PoParalCartesianGrid2D", "PoMeshProperty"},
    {"PoRegularCartesianGrid2D", "PoMeshProperty"},
    {"PoPolarGrid2D", "PoMeshProperty"},
    {"PoIndexedMesh2D", "PoMeshProperty"},
    {"PoTriangleMesh2D", "PoMeshProperty"},
    {"PoQuadrangleMesh2D", "PoMeshProperty"},
    {"PoIrregularMesh1D", "PoMeshProperty"},
    {"PoRegularMesh1D", "PoMeshProperty"},
    {"PoBevelEdge", "PoNode"},
    {"PoMesh1DFilter", "PoNode"},
    {"PoPeriodIndexFilter", "PoMesh1DFilter"},
    {"PoIndexListFilter", "PoMesh1DFilter"},
    {"PoPeriodFilter", "PoMesh1DFilter"},
    {"PoCoordinateListFilter", "PoMesh1DFilter"},
    {"PoMesh1DHints", "PoNode"},
    {"PoProfile", "PoNode"},
    {"PoCircularProfile", "PoProfile"},
    {"PoEllipticProfile", "PoProfile"},
    {"PoSquareProfile", "PoProfile"},
    {"PoProfileCoordinate2", "PoProfile"},
    {"PoLabelHints", "PoNode"},
    {"PoCellFilter", "PoNode"},
    {"PoIntervalCellFilter", "PoCellFilter"},
  };
  // Guards the table itself: a row lost in an edit would otherwise just go unchecked.
  ASSERT_EQ(sizeof(rows) / sizeof(rows[0]), 41u);
  SoType previous = SoType::badType();
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const SoType type = SoType::fromName(r.name);
    // An unknown name gives the bad type, and the checks below would mean nothing for it.
    ASSERT_FALSE(type.isBad());
    EXPECT_EQ(type.getParent(), SoType::fromName(r.parent));
    bool abstract = false;
    for (const char* a : abstracts)
      abstract = abstract || std::string(a) == r.name;
    // For example, PoProfile is in the list and must have no creator, while PoCircularProfile is
    // not and must have one.
    EXPECT_EQ(bool(type.canCreateInstance()), !abstract);
    // Keys are handed out in order of registration, so a growing key from row to row proves the
    // order. The first row has no predecessor and is skipped.
    if (!previous.isBad()) {
      EXPECT_LT(previous.getKey(), type.getKey()) << "registered after " << previous.getName().getString();
    }
    previous = type;
    if (!abstract) {
      // Created by type, the node reports the class type.
      SoNode* node = static_cast<SoNode*>(type.createInstance());
      ASSERT_NE(node, nullptr);
      // A new node starts with a count of zero; the ref and unref pair deletes it after the check.
      node->ref();
      EXPECT_EQ(node->getTypeId(), type);
      node->unref();
    }
  }
}

} // namespace
