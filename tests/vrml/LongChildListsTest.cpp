// The VRML 2 export of long child lists: the second stage hands the scene-graph library's
// converter long runs of separators nested, and puts the result back as the flat list would
// have given it, with the placeholders of empty groups and scene views still found.
#include <gtest/gtest.h>

#include "CpuTime.h"
#include "NodeSearch.h"
#include "SceneText.h"
#include "TessaroTest.h"

#include <Tessaro/legends/PoRectangle.h>
#include <Tessaro/platform/SoConvertGutsVRML2.h>
#include <Tessaro/views/PoSceneView.h>
#include <Tessaro/vrml/PoConvertGuts.h>
#include <Tessaro/vrml/PoToVRML2Action.h>

#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/VRMLnodes/SoVRMLProximitySensor.h>
#include <Inventor/VRMLnodes/SoVRMLShape.h>
#include <Inventor/VRMLnodes/SoVRMLTransform.h>
#include <Inventor/VRMLnodes/SoVRMLViewpoint.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoToVRML2Action.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoBlinker.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Gives access to the first-stage graph and records.
class InspectedAction : public PoToVRML2Action {
public:
  PoConvertGuts* guts() { return static_cast<PoConvertGuts*>(getConvertGuts()); }
  SoNode* firstStage() const { return getVRMLSceneGraph(); }
};

// Records the VRML node the second stage gives for every plain group.
class RecordingConverter : public SoConvertGutsVRML2 {
public:
  std::vector<std::pair<SoGroup*, SoNode*>> seen;

protected:
  SoNode* convertSoGroup(SoGroup* group, SoCallbackAction* action) override
  {
    SoNode* converted = SoConvertGutsVRML2::convertSoGroup(group, action);
    seen.emplace_back(group, converted);
    return converted;
  }
};

// Every node with its name and fields, the nodes in node fields written out in full wherever
// they stand: the scene-graph library's converter shares some equal nodes (an empty normal
// list) or not depending on where earlier nodes were allocated, which a written text shows.
void describe(SoNode* node, std::string& out)
{
  if (!node) {
    out += "NULL";
    return;
  }
  out += node->getTypeId().getName().getString();
  out += " '";
  out += node->getName().getString();
  out += "' {";
  const SoFieldData* fields = node->getFieldData();
  for (int i = 0; fields && i < fields->getNumFields(); ++i) {
    SoField* field = fields->getField(node, i);
    out += ' ';
    out += fields->getFieldName(i).getString();
    out += ' ';
    if (field->isOfType(SoSFNode::getClassTypeId())) {
      describe(static_cast<SoSFNode*>(field)->getValue(), out);
    } else if (field->isOfType(SoMFNode::getClassTypeId())) {
      const auto* nodes = static_cast<SoMFNode*>(field);
      out += "[\n";
      for (int k = 0; k < nodes->getNum(); ++k) {
        describe((*nodes)[k], out);
        out += '\n';
      }
      out += ']';
    } else {
      SbString value;
      field->get(value);
      out += value.getString();
    }
  }
  out += " }";
}

std::string expandedText(SoNode* node)
{
  std::string out;
  describe(node, out);
  return out;
}

// The same for the scene-graph library's own conversion of `graph`.
std::string coinConversionText(SoNode* graph, SbBool conditional = FALSE)
{
  SoToVRML2Action converter;
  converter.conditionalConversion(conditional);
  converter.apply(graph);
  SoVRMLGroup* result = converter.getVRML2SceneGraph();
  return result ? expandedText(result) : std::string();
}

SoSeparator* shapeSeparator(float x, SoNode* shape)
{
  auto* separator = new SoSeparator;
  auto* translation = new SoTranslation;
  translation->translation.setValue(x, 0.0f, 0.0f);
  separator->addChild(translation);
  separator->addChild(shape);
  return separator;
}

SoMaterial* material(float red)
{
  auto* node = new SoMaterial;
  node->diffuseColor.setValue(red, 0.5f, 0.5f);
  return node;
}

// Scenes whose child lists hold runs of separators of many lengths, some broken by nodes that
// change the state, under separators, plain groups and switches.
struct SceneCase {
  const char* name;
  std::function<void(SoSeparator*)> build;
};

const SceneCase kScenes[] = {
  {"sibling kits",
   [](SoSeparator* root) {
     for (int i = 0; i < 300; ++i)
       root->addChild(shapeSeparator(float(i), new PoRectangle));
   }},
  {"runs of every length broken by materials",
   [](SoSeparator* root) {
     float x = 0.0f;
     for (int length : {1, 2, 7, 8, 9, 15, 16, 17, 33, 65, 130, 300}) {
       root->addChild(material(float(length) / 300.0f));
       for (int i = 0; i < length; ++i)
         root->addChild(shapeSeparator(x++, i % 2 ? static_cast<SoNode*>(new SoCube) : new SoSphere));
     }
   }},
  {"runs in plain groups and in separators below them",
   [](SoSeparator* root) {
     for (int g = 0; g < 4; ++g) {
       auto* group = new SoGroup;
       group->addChild(material(float(g) / 4.0f));
       for (int s = 0; s < 20; ++s) {
         auto* inner = new SoSeparator;
         for (int i = 0; i < 20; ++i)
           inner->addChild(shapeSeparator(float(i), new SoCube));
         group->addChild(inner);
       }
       root->addChild(group);
     }
   }},
  {"plain groups around separators, one changing the material",
   [](SoSeparator* root) {
     for (int i = 0; i < 70; ++i) {
       auto* group = new SoGroup;
       if (i == 33)
         group->addChild(material(0.9f));
       group->addChild(shapeSeparator(float(i), new SoCube));
       if (i % 4 == 0) {
         auto* deeper = new SoGroup;
         deeper->addChild(shapeSeparator(float(i), new SoSphere));
         group->addChild(deeper);
       }
       root->addChild(group);
     }
   }},
  {"switches choose by index",
   [](SoSeparator* root) {
     for (int which : {37, SO_SWITCH_NONE, SO_SWITCH_ALL, 0, 59}) {
       auto* choice = new SoSwitch;
       for (int i = 0; i < 60; ++i)
         choice->addChild(shapeSeparator(float(i), i % 7 ? static_cast<SoNode*>(new SoCube) : new SoSphere));
       choice->whichChild = which;
       root->addChild(choice);
     }
     // A switch that takes the choice of the one around it.
     auto* outer = new SoSwitch;
     auto* inner = new SoSwitch;
     for (int i = 0; i < 40; ++i)
       inner->addChild(shapeSeparator(float(i), i == 21 ? static_cast<SoNode*>(new SoSphere) : new SoCube));
     inner->whichChild = SO_SWITCH_INHERIT;
     outer->addChild(inner);
     outer->whichChild = 21;
     root->addChild(outer);
     // Animation frames: plain groups around separators of their own.
     auto* frames = new SoBlinker;
     frames->on = FALSE;
     for (int i = 0; i < 50; ++i) {
       auto* frame = new SoGroup;
       frame->addChild(shapeSeparator(float(i), new SoCube));
       if (i % 5 == 0)
         frame->addChild(shapeSeparator(float(i), new SoSphere));
       frames->addChild(frame);
     }
     root->addChild(frames);
   }},
};

class LongChildListsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

TEST_F(LongChildListsTest, TheExportIsTheFlatListsConversion)
{
  for (const SceneCase& scene : kScenes) {
    for (SbBool conditional : {FALSE, TRUE}) {
      SCOPED_TRACE(scene.name);
      SCOPED_TRACE(conditional ? "conditional conversion" : "");
      auto* root = new SoSeparator;
      root->ref();
      scene.build(root);

      // The second stage on the scene itself gives the library's converter's result, and
      // leaves the scene as it was (a blinker's first write connects its engines anew).
      writtenText(root);
      const std::string before = writtenText(root);
      const std::string flat = coinConversionText(root, conditional);
      SoConvertGutsVRML2 secondStage;
      secondStage.setConditionalConversion(conditional);
      SoVRMLGroup* direct = secondStage.convertInventorToVRML2(root);
      ASSERT_NE(direct, nullptr);
      direct->ref();
      EXPECT_EQ(expandedText(direct), flat);
      EXPECT_EQ(writtenText(root), before);
      direct->unref();

      // The action's export is the library's converter on the first-stage graph (there are no
      // empty groups or scene views), which the second stage leaves as it was.
      InspectedAction action;
      action.conditionalConversion(conditional);
      action.apply(root);
      SoVRMLGroup* result = action.getVRML2SceneGraph();
      ASSERT_NE(result, nullptr);
      ASSERT_EQ(result->getNumChildren(), 1);
      const std::string exported = expandedText(result->getChild(0));
      EXPECT_EQ(exported, coinConversionText(action.firstStage(), conditional));
      EXPECT_EQ(exported.find("PlConvertGuts"), std::string::npos);
      EXPECT_GT(countOfType(result, SoVRMLShape::getClassTypeId()), 0);
      root->unref();
    }
  }
}

// The children of a switch: runs of separators long enough to be nested among nodes that change
// the state (a material or a transform, so that the state a chosen one leaves shows), and a short
// list, which the first stage alone copies.
struct ChoiceLayout {
  const char* name;
  std::function<void(SoGroup*)> fill;
  std::vector<int> stateNodes; ///< the indices of the children that change the state
};

SoTransform* transform(float angle)
{
  auto* node = new SoTransform;
  node->translation.setValue(0.0f, 3.0f, 0.0f);
  node->rotation.setValue(SbVec3f(0.0f, 0.0f, 1.0f), angle);
  return node;
}

void addSeparators(SoGroup* group, int count)
{
  for (int i = 0; i < count; ++i)
    group->addChild(shapeSeparator(float(i), new SoCube));
}

const ChoiceLayout kChoiceLayouts[] = {
  {"a material after a long run",
   [](SoGroup* g) {
     addSeparators(g, 40);
     g->addChild(material(1.0f));
   },
   {40}},
  {"a material first, a transform and a material between runs",
   [](SoGroup* g) {
     g->addChild(material(0.2f));
     addSeparators(g, 17);
     g->addChild(transform(0.3f));
     addSeparators(g, 17);
     g->addChild(material(0.8f));
     addSeparators(g, 17);
   },
   {0, 18, 36}},
  {"separators only", [](SoGroup* g) { addSeparators(g, 17); }, {}},
  {"animation frames, one setting a material",
   [](SoGroup* g) {
     for (int i = 0; i < 17; ++i) {
       auto* frame = new SoGroup;
       if (i == 12)
         frame->addChild(material(0.7f));
       frame->addChild(shapeSeparator(float(i), new SoCube));
       g->addChild(frame);
     }
   },
   {12}},
  {"a short list",
   [](SoGroup* g) {
     addSeparators(g, 3);
     g->addChild(material(1.0f));
   },
   {3}},
};

// A switch or a blinker of the layout, a shape, a transform and another shape after it: what the
// chosen child leaves shows on both shapes. An inherited choice comes from a switch around it
// choosing `which`.
SoSeparator* choiceScene(const ChoiceLayout& layout, bool blinker, int which, bool inherited)
{
  auto* root = new SoSeparator;
  root->ref();
  SoSwitch* choice = nullptr;
  if (blinker) {
    auto* frames = new SoBlinker;
    frames->on = FALSE;
    choice = frames;
  } else {
    choice = new SoSwitch;
  }
  layout.fill(choice);
  choice->whichChild = inherited ? SO_SWITCH_INHERIT : which;
  if (inherited) {
    auto* outer = new SoSwitch;
    outer->addChild(choice);
    outer->whichChild = which;
    root->addChild(outer);
  } else {
    root->addChild(choice);
  }
  root->addChild(new SoSphere);
  root->addChild(transform(-0.2f));
  root->addChild(new SoCone);
  return root;
}

// The converter takes the chosen child of a switch without keeping the state it leaves; the
// export, which nests long runs, takes the same child. The results are compared as written (the
// shapes here are ones the converter never shares nodes between). One action serves every case,
// as making one costs more than these conversions.
TEST_F(LongChildListsTest, ASwitchChoosesTheChildItChoseInTheFlatList)
{
  PoToVRML2Action action;
  for (const ChoiceLayout& layout : kChoiceLayouts) {
    auto* probe = new SoGroup;
    probe->ref();
    layout.fill(probe);
    const int count = probe->getNumChildren();
    probe->unref();
    // None, all, the first, some where the nested list has fewer children, the middle, the last,
    // past the end, and every state node; the choices an enclosing switch hands down: the state
    // nodes, a child where runs are nested, and past the end.
    std::set<int> whiches = {SO_SWITCH_NONE, SO_SWITCH_ALL, 0, 2, 3, count / 2, count - 1, count};
    std::set<int> inheritedWhiches = {2, count};
    whiches.insert(layout.stateNodes.begin(), layout.stateNodes.end());
    inheritedWhiches.insert(layout.stateNodes.begin(), layout.stateNodes.end());
    for (bool blinker : {false, true}) {
      for (bool inherited : {false, true}) {
        if (blinker && inherited)
          continue;
        for (int which : inherited ? inheritedWhiches : whiches) {
          std::ostringstream trace;
          trace << layout.name << (blinker ? ", blinker" : ", switch") << (inherited ? " inheriting " : " choosing ")
                << which;
          SCOPED_TRACE(trace.str());
          SoSeparator* root = choiceScene(layout, blinker, which, inherited);
          std::string coin;
          {
            SoToVRML2Action converter;
            converter.apply(root);
            ASSERT_NE(converter.getVRML2SceneGraph(), nullptr);
            coin = writtenText(converter.getVRML2SceneGraph());
          }
          action.apply(root);
          SoVRMLGroup* result = action.getVRML2SceneGraph();
          ASSERT_NE(result, nullptr);
          ASSERT_EQ(result->getNumChildren(), 1);
          EXPECT_EQ(writtenText(result->getChild(0)), coin);
          root->unref();
        }
      }
    }
  }
}

// The scene of a view placed first, with the action set to make it a viewpoint: the content
// below the placing transform.
SoNode* firstViewsContent(PoToVRML2Action& action, SoNode* root)
{
  action.setFirstSceneViewSensitive(TRUE);
  action.apply(root);
  SoVRMLGroup* result = action.getVRML2SceneGraph();
  const std::vector<SoVRMLTransform*> placing = allOfType<SoVRMLTransform>(result);
  if (placing.empty() || placing.front()->getNumChildren() != 1)
    return nullptr;
  return placing.front()->getChild(0);
}

SoSeparator* inSceneView(SoNode* scene)
{
  auto* view = new PoSceneView;
  view->setPart("cameraKit.camera", new SoPerspectiveCamera);
  view->setPart("scene", scene);
  auto* root = new SoSeparator;
  root->ref();
  root->addChild(view);
  return root;
}

// A view's scene is converted as the same scene is outside any view: the library's kits handed
// over as their faces, long runs nested, a switch's choice kept, empty groups kept in place.
TEST_F(LongChildListsTest, AViewsSceneIsConvertedAsTheSceneOutsideAView)
{
  auto* scene = new SoSeparator;
  scene->ref();
  for (int i = 0; i < 40; ++i)
    scene->addChild(shapeSeparator(float(i), new PoRectangle));
  scene->addChild(new SoGroup);
  auto* choice = new SoSwitch;
  addSeparators(choice, 40);
  choice->addChild(material(1.0f));
  choice->whichChild = 40;
  scene->addChild(choice);
  scene->addChild(new SoSphere);

  PoToVRML2Action alone;
  alone.apply(scene);
  ASSERT_EQ(alone.getVRML2SceneGraph()->getNumChildren(), 1);
  const std::string expected = expandedText(alone.getVRML2SceneGraph()->getChild(0));

  SoSeparator* root = inSceneView(scene);
  PoToVRML2Action action;
  SoNode* content = firstViewsContent(action, root);
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(expandedText(content), expected);
  root->unref();
  scene->unref();
}

// A scene view inside a view's scene is converted like any other kit, as the scene-graph
// library's converter takes it: only the views of the graph itself are placed.
TEST_F(LongChildListsTest, AViewInsideAViewsSceneIsConvertedLikeAnyKit)
{
  auto* inner = new SoSeparator;
  inner->addChild(new SoCube);
  SoSeparator* nested = inSceneView(inner);
  auto* scene = new SoSeparator;
  scene->ref();
  scene->addChild(nested->getChild(0));
  nested->unref();
  scene->addChild(new SoSphere);

  SoSeparator* root = inSceneView(scene);
  PoToVRML2Action action;
  SoNode* content = firstViewsContent(action, root);
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(expandedText(content), coinConversionText(scene));
  EXPECT_EQ(countOfType(action.getVRML2SceneGraph(), SoVRMLViewpoint::getClassTypeId()), 1);
  EXPECT_EQ(countOfType(action.getVRML2SceneGraph(), SoVRMLProximitySensor::getClassTypeId()), 0);
  root->unref();
  scene->unref();
}

// Many sibling separators inside a view's scene cost in proportion to their number: four times
// as many take about four times as long, not sixteen times. An export of the longer one first
// takes the fresh memory's cost; then the shortest of two exports of each counts, and the limit
// leaves room for a loaded machine.
TEST_F(LongChildListsTest, AViewsLongSceneCostsInProportionToItsLength)
{
  auto sceneOf = [](int count) {
    auto* scene = new SoSeparator;
    addSeparators(scene, count);
    return inSceneView(scene);
  };
  auto exportSeconds = [](SoNode* root) {
    CpuStopwatch watch;
    PoToVRML2Action action;
    action.apply(root);
    return watch.seconds();
  };
  SoSeparator* shortScene = sceneOf(1000);
  SoSeparator* longScene = sceneOf(4000);
  exportSeconds(longScene);
  double shorter = 1e9, longer = 1e9;
  for (int round = 0; round < 2; ++round) {
    shorter = std::min(shorter, exportSeconds(shortScene));
    longer = std::min(longer, exportSeconds(longScene));
  }
  EXPECT_LT(longer, 10.0 * shorter) << shorter << " s for 1,000, " << longer << " s for 4,000";
  shortScene->unref();
  longScene->unref();
}

// Nodes of several kinds, each drawing or placing a shape, that a file may name as the export
// names the separators it adds for a while (the placeholders of empty groups and scene views,
// the wrappers of long runs).
struct NamedNodeCase {
  const char* kind;
  std::function<SoNode*()> make;
};

const NamedNodeCase kNamedNodes[] = {
  {"a separator drawing a blue sphere",
   [] {
     auto* separator = new SoSeparator;
     auto* blue = new SoMaterial;
     blue->diffuseColor.setValue(0.0f, 0.0f, 1.0f);
     separator->addChild(blue);
     separator->addChild(new SoSphere);
     return static_cast<SoNode*>(separator);
   }},
  {"a switch choosing one of two shapes",
   [] {
     auto* choice = new SoSwitch;
     choice->addChild(shapeSeparator(1.0f, new SoCube));
     choice->addChild(shapeSeparator(2.0f, new SoSphere));
     choice->whichChild = 1;
     return static_cast<SoNode*>(choice);
   }},
  {"a transform moving the cone after it", [] { return static_cast<SoNode*>(transform(0.4f)); }},
};

// The named node and a cone, a scene view, an empty group and a run of separators, so that the
// export adds two placeholders and two wrappers.
SoSeparator* namedNodeScene(const NamedNodeCase& row, const char* name)
{
  auto* root = new SoSeparator;
  root->ref();
  SoNode* named = row.make();
  named->setName(name);
  root->addChild(named);
  root->addChild(new SoCone);
  auto* scene = new SoSeparator;
  scene->addChild(new SoCube);
  auto* view = new PoSceneView;
  view->setPart("cameraKit.camera", new SoPerspectiveCamera);
  view->setPart("scene", scene);
  root->addChild(view);
  root->addChild(new SoGroup);
  addSeparators(root, 20);
  return root;
}

TEST_F(LongChildListsTest, NoNameOfTheSceneActsAsOneTheExportAdds)
{
  for (const NamedNodeCase& row : kNamedNodes) {
    SoSeparator* plain = namedNodeScene(row, "Mine");
    PoToVRML2Action plainAction;
    plainAction.apply(plain);
    const std::string plainText = expandedText(plainAction.getVRML2SceneGraph());
    plain->unref();
    for (const char* name :
         {"PlConvertGutsGroup_0", "PlConvertGutsGroup_1", "PlConvertGutsNesting_0", "PlConvertGutsNesting_1"}) {
      SCOPED_TRACE(std::string(row.kind) + " named " + name);
      std::string expected = plainText;
      const std::string mine = "'Mine'";
      for (size_t at = expected.find(mine); at != std::string::npos; at = expected.find(mine, at))
        expected.replace(at, mine.size(), std::string("'") + name + "'");
      SoSeparator* root = namedNodeScene(row, name);
      PoToVRML2Action action;
      action.apply(root);
      EXPECT_EQ(expandedText(action.getVRML2SceneGraph()), expected);
      root->unref();
    }
  }
}

// A copy of the graph's groups with every empty plain group made an empty separator, which is
// what the second stage converts it as; other nodes are shared.
SoNode* withEmptyGroupsAsSeparators(SoNode* node)
{
  if (!node->isOfType(SoGroup::getClassTypeId()))
    return node;
  auto* group = static_cast<SoGroup*>(node);
  if (group->getTypeId() == SoGroup::getClassTypeId() && group->getNumChildren() == 0)
    return new SoSeparator;
  auto* copy = static_cast<SoGroup*>(group->getTypeId().createInstance());
  copy->copyFieldValues(group);
  for (int i = 0; i < group->getNumChildren(); ++i)
    copy->addChild(withEmptyGroupsAsSeparators(group->getChild(i)));
  return copy;
}

TEST_F(LongChildListsTest, EmptyGroupsInLongRunsAreFoundWhereTheyStand)
{
  // Runs of separators and empty groups, the groups becoming separators themselves for the
  // conversion (a material breaks one run); a plain group of empty groups; animation frames,
  // each a plain group around an empty group or a shape, as a stream motion draws them.
  auto* root = new SoSeparator;
  root->ref();
  for (int i = 0; i < 120; ++i) {
    if (i == 50)
      root->addChild(material(1.0f));
    root->addChild(i % 3 == 0 ? static_cast<SoNode*>(new SoGroup) : shapeSeparator(float(i), new SoCube));
  }
  auto* inner = new SoGroup;
  for (int i = 0; i < 20; ++i)
    inner->addChild(new SoGroup);
  root->addChild(inner);
  auto* frames = new SoBlinker;
  frames->on = FALSE;
  for (int i = 0; i < 300; ++i) {
    auto* frame = new SoGroup;
    frame->addChild(i % 50 == 0 ? static_cast<SoNode*>(shapeSeparator(float(i), new SoSphere)) : new SoGroup);
    frames->addChild(frame);
  }
  root->addChild(frames);
  // A blinker's first write connects its engines anew.
  writtenText(root);
  const std::string before = writtenText(root);
  std::vector<SoNode*> children;
  for (int i = 0; i < root->getNumChildren(); ++i)
    children.push_back(root->getChild(i));

  RecordingConverter converter;
  SoVRMLGroup* result = converter.convertInventorToVRML2(root);
  ASSERT_NE(result, nullptr);
  result->ref();

  // The graph given is left as it was.
  EXPECT_EQ(writtenText(root), before);
  ASSERT_EQ(root->getNumChildren(), int(children.size()));
  for (int i = 0; i < root->getNumChildren(); ++i)
    EXPECT_EQ(root->getChild(i), children[i]) << i;

  // Each empty group stands for the empty VRML group at its place, in traversal order.
  std::vector<SoNode*> emptyVrmlGroups;
  std::function<void(SoNode*)> walk = [&](SoNode* node) {
    const SoChildList* kids = node->getChildren();
    if (node->isOfType(SoVRMLGroup::getClassTypeId()) && kids && kids->getLength() == 0)
      emptyVrmlGroups.push_back(node);
    for (int i = 0; kids && i < kids->getLength(); ++i)
      walk((*kids)[i]);
  };
  walk(result);
  std::vector<SoNode*> found;
  for (const auto& entry : converter.seen)
    if (entry.first->getNumChildren() == 0)
      found.push_back(entry.second);
  EXPECT_EQ(found.size(), size_t(40 + 20 + 294));
  EXPECT_EQ(found, emptyVrmlGroups);
  EXPECT_EQ(std::set<SoNode*>(found.begin(), found.end()).size(), found.size());
  for (SoNode* node : found)
    ASSERT_NE(node, nullptr);

  // The same as the graph converted whole with the empty groups made empty separators.
  SoNode* flat = withEmptyGroupsAsSeparators(root);
  flat->ref();
  EXPECT_EQ(expandedText(result), coinConversionText(flat));
  EXPECT_EQ(expandedText(result).find("PlConvertGuts"), std::string::npos);
  flat->unref();
  result->unref();
  root->unref();
}

TEST_F(LongChildListsTest, ManySiblingSceneViewsArePlaced)
{
  constexpr int kViews = 40;
  auto* root = new SoSeparator;
  root->ref();
  for (int i = 0; i < kViews; ++i) {
    auto* view = new PoSceneView;
    view->viewportOrigin.setValue(float(i) / kViews, 0.0f);
    view->viewportSize.setValue(1.0f / kViews, 1.0f);
    view->setPart("cameraKit.camera", new SoPerspectiveCamera);
    auto* scene = new SoGroup;
    scene->addChild(new SoCube);
    view->setPart("scene", scene);
    root->addChild(view);
  }
  InspectedAction action;
  action.apply(root);
  ASSERT_EQ(action.guts()->getSceneViewInfoNum(), kViews);
  std::set<SoNode*> groups;
  for (int i = 0; i < kViews; ++i) {
    SoNode* node = action.guts()->getSceneViewInfo(i)->node;
    ASSERT_NE(node, nullptr) << i;
    ASSERT_TRUE(node->isOfType(SoGroup::getClassTypeId())) << i;
    EXPECT_EQ(static_cast<SoGroup*>(node)->getNumChildren(), 2) << i;
    groups.insert(node);
  }
  EXPECT_EQ(int(groups.size()), kViews);
  SoVRMLGroup* result = action.getVRML2SceneGraph();
  EXPECT_EQ(countOfType(result, SoVRMLProximitySensor::getClassTypeId()), kViews);
  EXPECT_EQ(countOfType(result, SoVRMLShape::getClassTypeId()), kViews);
  // The views stand side by side in one group, in their order, as the flat list gives them.
  SoGroup* top = static_cast<SoGroup*>(result->getChild(0));
  ASSERT_EQ(top->getNumChildren(), 1);
  SoGroup* parent = static_cast<SoGroup*>(top->getChild(0));
  ASSERT_EQ(parent->getNumChildren(), kViews);
  for (int i = 0; i < kViews; ++i)
    EXPECT_EQ(parent->getChild(i), action.guts()->getSceneViewInfo(i)->node) << i;
  root->unref();
}

} // namespace
