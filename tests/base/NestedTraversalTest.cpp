// An action that reaches a kit while another action is inside the kit's parts: a search applied to
// the current path from a callback (what Coin's VRML 2 converter does at every shape), or an
// application's action over the whole scene run from a callback. The mesh comes through a File
// node, which a search does not enter, so a nested search sees the mesh kit without its mesh; and
// the application changes the kit's input mid-traversal. Rebuilding then would free the parts the
// outer action is inside: the kit must keep them, and rebuild at the next traversal.
#include "MessageCapture.h"
#include "SceneText.h"
#include "TessaroTest.h"

#include <Tessaro/base/PoBase.h>

#include <Inventor/SoPath.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetPrimitiveCountAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Where the application's code runs while the outer action is inside the kit.
enum class Outer {
  // A callback action of the application, at every shape it meets (as Coin's converter).
  SHAPE_CALLBACK_OF_A_CALLBACK_ACTION,
  // A callback node of the application in the kit's own appearance, under a primitive-count
  // action (which keeps no cache that would skip the kit).
  CALLBACK_NODE_IN_THE_KIT
};

// What the application's code applies.
enum class Nested { SEARCH_ON_THE_CURRENT_PATH, BOUNDING_BOX_OF_THE_WHOLE_SCENE, CALLBACK_ACTION_OF_THE_WHOLE_SCENE };

const char* const filledMesh = "File { name \"../../examples/meshnodes/two_hills.iv.inc\" }\n"
                               "PoMeshFilled { valuesIndex 0 }\n";
// The box replaces its grid lines at every rebuild made with a view (a callback action has one).
const char* const axisBox =
  "PoAutoCubeAxis { isGridLinesXVisible TRUE isGridLinesYVisible TRUE isGridLinesZVisible TRUE }\n";

struct Case {
  const char* name;
  const char* scene;
  Outer outer;
  Nested nested;
};

const Case cases[] = {
  {"mesh: search from a shape callback", filledMesh, Outer::SHAPE_CALLBACK_OF_A_CALLBACK_ACTION,
   Nested::SEARCH_ON_THE_CURRENT_PATH},
  {"mesh: bounding box from a shape callback", filledMesh, Outer::SHAPE_CALLBACK_OF_A_CALLBACK_ACTION,
   Nested::BOUNDING_BOX_OF_THE_WHOLE_SCENE},
  {"mesh: search from a callback node", filledMesh, Outer::CALLBACK_NODE_IN_THE_KIT,
   Nested::SEARCH_ON_THE_CURRENT_PATH},
  {"mesh: bounding box from a callback node", filledMesh, Outer::CALLBACK_NODE_IN_THE_KIT,
   Nested::BOUNDING_BOX_OF_THE_WHOLE_SCENE},
  {"axis box: search from a shape callback", axisBox, Outer::SHAPE_CALLBACK_OF_A_CALLBACK_ACTION,
   Nested::SEARCH_ON_THE_CURRENT_PATH},
  {"axis box: callback action from a shape callback", axisBox, Outer::SHAPE_CALLBACK_OF_A_CALLBACK_ACTION,
   Nested::CALLBACK_ACTION_OF_THE_WHOLE_SCENE},
};

// Every node of type T below `root` (`root` included) in traversal order, inside kits and
// switches too. A walk rather than an action: no kit rebuilds for it.
template <class T>
std::vector<SoNode*> nodesBelow(SoNode* root)
{
  std::vector<SoNode*> nodes;
  if (root->isOfType(T::getClassTypeId()))
    nodes.push_back(root);
  if (SoChildList* children = root->getChildren())
    for (int i = 0; i < children->getLength(); ++i) {
      const std::vector<SoNode*> below = nodesBelow<T>((*children)[i]);
      nodes.insert(nodes.end(), below.begin(), below.end());
    }
  return nodes;
}

class NestedTraversal : public MessageCapture {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }

  void TearDown() override
  {
    if (scene)
      scene->unref();
    MessageCapture::TearDown();
  }

  static void countRebuild(void* data, PoBase*) { ++*static_cast<int*>(data); }

  void plainTraversal()
  {
    SoCallbackAction action;
    action.apply(scene);
  }

  // The application's work inside the outer traversal: it changes the kit's input, then applies
  // the nested action.
  void insideTheKit(SoAction* action)
  {
    ++calls;
    kit->touchKit();
    switch (nested) {
    case Nested::SEARCH_ON_THE_CURRENT_PATH: {
      // Into the kits, as Coin's converter searches.
      const SbBool searchedChildren = SoBaseKit::isSearchingChildren();
      SoBaseKit::setSearchingChildren(TRUE);
      SoSearchAction search;
      search.setType(SoCoordinate3::getClassTypeId());
      search.setInterest(SoSearchAction::LAST);
      // The path the outer action is on, as it stands.
      search.apply(const_cast<SoPath*>(action->getCurPath()));
      SoBaseKit::setSearchingChildren(searchedChildren);
      break;
    }
    case Nested::BOUNDING_BOX_OF_THE_WHOLE_SCENE: {
      SoGetBoundingBoxAction box{SbViewportRegion()};
      box.apply(scene);
      break;
    }
    case Nested::CALLBACK_ACTION_OF_THE_WHOLE_SCENE: plainTraversal(); break;
    }
  }

  static SoCallbackAction::Response atShape(void* data, SoCallbackAction* action, const SoNode*)
  {
    static_cast<NestedTraversal*>(data)->insideTheKit(action);
    return SoCallbackAction::CONTINUE;
  }

  static void atCallbackNode(void* data, SoAction* action)
  {
    auto* self = static_cast<NestedTraversal*>(data);
    // Only the outer action: the nested one meets the node too.
    if (action == self->outerAction)
      self->insideTheKit(action);
  }

  SoSeparator* scene = nullptr;
  PoBase* kit = nullptr;
  Nested nested = Nested::SEARCH_ON_THE_CURRENT_PATH;
  SoAction* outerAction = nullptr;
  int calls = 0;
};

TEST_F(NestedTraversal, KitKeepsItsPartsWhileAnActionIsInsideThemAndRebuildsAfter)
{
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (scene)
      scene->unref();
    scene = readSceneText(c.scene);
    ASSERT_NE(scene, nullptr);
    scene->ref();
    const std::vector<SoNode*> kits = nodesBelow<PoBase>(scene);
    ASSERT_FALSE(kits.empty());
    kit = static_cast<PoBase*>(kits.front());
    nested = c.nested;
    calls = 0;
    int rebuilds = 0;
    kit->addPostRebuildCallback(&NestedTraversal::countRebuild, &rebuilds);
    if (c.outer == Outer::CALLBACK_NODE_IN_THE_KIT) {
      SoCallback* node = new SoCallback;
      node->setCallback(&NestedTraversal::atCallbackNode, this);
      ASSERT_TRUE(kit->setPart("appearance.callbackList[0]", node));
    }

    // Built once in the plain scene, with shapes.
    plainTraversal();
    ASSERT_EQ(rebuilds, 1);
    const std::vector<SoNode*> built = nodesBelow<SoNode>(kit);
    ASSERT_FALSE(nodesBelow<SoShape>(kit).empty());

    if (c.outer == Outer::SHAPE_CALLBACK_OF_A_CALLBACK_ACTION) {
      SoCallbackAction action;
      action.addPreCallback(SoShape::getClassTypeId(), &NestedTraversal::atShape, this);
      outerAction = &action;
      action.apply(scene);
    } else {
      SoGetPrimitiveCountAction action;
      outerAction = &action;
      action.apply(scene);
    }
    outerAction = nullptr;
    EXPECT_GT(calls, 0);
    // The outer action went through the parts it found: none was replaced behind it.
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(nodesBelow<SoNode>(kit) == built);
    EXPECT_TRUE(kit->isModified());

    // The next plain traversal makes the rebuild that was due.
    plainTraversal();
    EXPECT_EQ(rebuilds, 2);
    EXPECT_FALSE(kit->isModified());
    EXPECT_FALSE(nodesBelow<SoShape>(kit).empty());
  }
}

} // namespace
