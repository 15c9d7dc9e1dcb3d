// Part edits on every kit class of the library. A part that holds others, emptied or given
// another node, takes the parts below it along, so that a later setPart or getPart of one of them
// finds the kit whole (Coin left their fields naming nodes the kit no longer held, and the next
// edit crashed). Part fields follow no connection, so that a kit connected field by field from a
// twin copies and draws. The part from which a kit's rebuilds start cannot be emptied.

#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "RenderHelper.h"
#include "SceneText.h"
#include "TestNodes.h"

#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/base/PoBase.h>
#include <Tessaro/charts/PoErrorCurve.h>
#include <Tessaro/views/PoSceneView.h>

#include <Inventor/SbBox3f.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class PartEdits : public MessageCapture {};

SoSFNode* partField(SoBaseKit* kit, int part)
{
  return static_cast<SoSFNode*>(kit->getField(kit->getNodekitCatalog()->getName(part)));
}

// The node of a part, holders included (getPart gives leaf parts only).
SoNode* partNode(SoBaseKit* kit, const char* name)
{
  return static_cast<SoSFNode*>(kit->getField(name))->getValue();
}

std::string partName(const SoNodekitCatalog* catalog, int part)
{
  return catalog->getName(part).getString();
}

// Where the kit's part fields and the nodes it holds disagree: a part whose node its parent
// part's node does not hold, a child of a holder that is no part (but `own`, the application's).
// Empty when they agree.
std::string partsOutOfStep(SoBaseKit* kit, const SoNode* own = nullptr)
{
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  const int count = catalog->getNumEntries();
  std::vector<SoNode*> nodes(size_t(count), nullptr);
  std::vector<int> parents(size_t(count), -1);
  nodes[0] = kit;
  for (int i = 1; i < count; ++i) {
    nodes[size_t(i)] = partField(kit, i)->getValue();
    parents[size_t(i)] = catalog->getPartNumber(catalog->getParentName(i));
  }
  const auto childrenOf = [&](int part) -> SoChildList* {
    SoNode* node = nodes[size_t(part)];
    return !node ? nullptr : part == 0 ? kit->getChildren() : node->getChildren();
  };
  std::string out;
  for (int i = 1; i < count; ++i) {
    SoChildList* siblings = childrenOf(parents[size_t(i)]);
    if (nodes[size_t(i)] && (!siblings || siblings->find(nodes[size_t(i)]) < 0))
      out += " " + partName(catalog, i) + " is not held where the catalog puts it;";
  }
  for (int holder = 0; holder < count; ++holder) {
    SoChildList* children = catalog->isLeaf(holder) ? nullptr : childrenOf(holder);
    for (int j = 0; children && j < children->getLength(); ++j) {
      bool isPart = (*children)[j] == own;
      for (int i = 1; i < count && !isPart; ++i)
        isPart = parents[size_t(i)] == holder && nodes[size_t(i)] == (*children)[j];
      if (!isPart)
        out += " child " + std::to_string(j) + " of " + partName(catalog, holder) + " is no part;";
    }
  }
  return out;
}

bool isBelow(const SoNodekitCatalog* catalog, int part, int holder)
{
  for (int parent = catalog->getPartNumber(catalog->getParentName(part)); parent > 0;
       parent = catalog->getPartNumber(catalog->getParentName(parent)))
    if (parent == holder)
      return true;
  return false;
}

// The bounds of the scene, which the kits build on the way.
SbBox3f boxOf(SoNode* root)
{
  SoGetBoundingBoxAction action{SbViewportRegion(200, 200)};
  action.apply(root);
  return action.getBoundingBox();
}

std::string boundsOf(SoNode* root)
{
  const SbBox3f box = boxOf(root);
  if (box.isEmpty())
    return "empty";
  const SbVec3f& min = box.getMin();
  const SbVec3f& max = box.getMax();
  char text[200];
  std::snprintf(text, sizeof(text), "(%g %g %g)-(%g %g %g)", double(min[0]), double(min[1]), double(min[2]),
                double(max[0]), double(max[1]), double(max[2]));
  return text;
}

SoNode* newNodeOfPart(const SoNodekitCatalog* catalog, int part)
{
  const SoType type = catalog->getDefaultType(part);
  return type.canCreateInstance() ? static_cast<SoNode*>(type.createInstance()) : nullptr;
}

// Every public part that holds others, emptied or given a new node of its type, then every public
// part below it set or made in turn, in a built kit of every class: the kit stays whole after each
// edit, draws, and once it has built again draws what its fields say (parts below set after the
// holder was given another node wait for the kit's next change, as any generated part the
// application sets).
TEST_F(PartEdits, EveryPartBelowAnEmptiedOrReplacedHolderCanBeSetOrMade)
{
  const struct {
    const char* name;
    bool replaceHolder;
    bool setBelow;
  } sequences[] = {{"holder emptied, parts below set", false, true},
                   {"holder emptied, parts below made", false, false},
                   {"holder replaced, parts below set", true, true},
                   {"holder replaced, parts below made", true, false}};
  SoSeparator* drawn = new SoSeparator;
  drawn->ref();
  int classes = 0;
  int edits = 0;
  for (const SoType& type : libraryKitClasses()) {
    SoSeparator* untouched = new SoSeparator;
    untouched->ref();
    auto* fresh = static_cast<SoBaseKit*>(type.createInstance());
    untouched->addChild(fresh);
    const std::string bounds = boundsOf(untouched);
    const SoNodekitCatalog* catalog = fresh->getNodekitCatalog();
    untouched->unref();
    bool hasHolder = false;
    for (int holder = 1; holder < catalog->getNumEntries(); ++holder) {
      if (catalog->isLeaf(holder) || !catalog->isPublic(holder))
        continue;
      hasHolder = true;
      for (const auto& sequence : sequences) {
        SCOPED_TRACE(std::string(type.getName().getString()) + ": " + partName(catalog, holder) + ", " + sequence.name);
        SoSeparator* root = new SoSeparator;
        root->ref();
        auto* kit = static_cast<SoBaseKit*>(type.createInstance());
        root->addChild(kit);
        boundsOf(root);
        EXPECT_TRUE(
          kit->setPart(catalog->getName(holder), sequence.replaceHolder ? newNodeOfPart(catalog, holder) : nullptr));
        for (int part = 1; part < catalog->getNumEntries(); ++part) {
          if (!catalog->isPublic(part) || !isBelow(catalog, part, holder))
            continue;
          SCOPED_TRACE(partName(catalog, part));
          if (sequence.setBelow)
            EXPECT_TRUE(kit->setPart(catalog->getName(part), newNodeOfPart(catalog, part)));
          else if (catalog->isLeaf(part))
            EXPECT_NE(kit->getPart(catalog->getName(part), TRUE), nullptr);
          EXPECT_EQ(partsOutOfStep(kit), "");
          ++edits;
        }
        const std::string after = boundsOf(root);
        EXPECT_EQ(partsOutOfStep(kit), "");
        if (type.isDerivedFrom(PoBase::getClassTypeId()))
          EXPECT_NE(kit->getPart("catchActionCallback", FALSE), nullptr);
        if (!sequence.replaceHolder || !sequence.setBelow)
          EXPECT_EQ(after, bounds);
        // The last edited kit of each class is drawn at the end.
        if (drawn->getNumChildren() == classes)
          drawn->addChild(kit);
        else
          drawn->replaceChild(classes, kit);
        root->unref();
      }
    }
    classes += hasHolder;
  }
  EXPECT_GE(classes, 106);
  EXPECT_GT(edits, 1000);
  EXPECT_FALSE(tessaroRenderRGBA(drawn, 64, 64).empty());
  drawn->unref();
}

// Given another node, a holder keeps what the application put in it and takes in the parts below
// it, once each and in catalog order; the old node gives them up. The kit draws as before.
TEST_F(PartEdits, AReplacedHolderTakesThePartsBelowIntoIt)
{
  SoSeparator* root = new SoSeparator;
  root->ref();
  auto* axis = new PoLinearAxis;
  root->addChild(axis);
  SoNode* appearance = axis->getPart("appearance", TRUE);
  const std::string bounds = boundsOf(root);
  auto* old = static_cast<SoSeparator*>(partNode(axis, "alternateRep"));
  old->ref();

  auto* holder = new SoSeparator;
  holder->renderCaching = SoSeparator::OFF;
  auto* own = new SoInfo;
  holder->addChild(own);
  // The application has put one of the parts there already.
  holder->addChild(appearance);
  ASSERT_TRUE(axis->setPart("alternateRep", holder));

  EXPECT_EQ(partNode(axis, "alternateRep"), holder);
  EXPECT_EQ(axis->getPart("appearance", FALSE), appearance);
  ASSERT_GT(holder->getNumChildren(), 3);
  EXPECT_EQ(holder->getChild(0), own);
  EXPECT_EQ(holder->getChild(1), axis->getPart("catchActionLevel2Callback", FALSE));
  EXPECT_EQ(holder->getChild(2), appearance);
  int appearances = 0;
  for (int i = 0; i < holder->getNumChildren(); ++i)
    appearances += holder->getChild(i) == appearance;
  EXPECT_EQ(appearances, 1);
  EXPECT_EQ(old->getNumChildren(), 0);
  EXPECT_EQ(partsOutOfStep(axis, own), "");
  EXPECT_EQ(boundsOf(root), bounds);
  old->unref();
  root->unref();
}

// Emptied, a holder leaves the kit with the parts below it, which it keeps; the kit makes its own
// callback and its generated parts again, the application's parts below stay empty. A view's
// holder does the same, with nothing to make again.
TEST_F(PartEdits, AnEmptiedHolderTakesThePartsBelowWithIt)
{
  SoSeparator* root = new SoSeparator;
  root->ref();
  auto* axis = new PoLinearAxis;
  root->addChild(axis);
  SoNode* appearance = axis->getPart("appearance", TRUE);
  const std::string bounds = boundsOf(root);
  SoNode* old = partNode(axis, "alternateRep");
  old->ref();
  const int held = old->getChildren()->getLength();

  ASSERT_TRUE(axis->setPart("alternateRep", nullptr));
  EXPECT_EQ(old->getChildren()->getLength(), held);
  EXPECT_GE(old->getChildren()->find(appearance), 0);
  EXPECT_EQ(axis->getPart("appearance", FALSE), nullptr);
  EXPECT_NE(axis->getPart("catchActionLevel2Callback", FALSE), nullptr);
  EXPECT_EQ(partsOutOfStep(axis), "");
  EXPECT_EQ(boundsOf(root), bounds);
  EXPECT_NE(axis->getPart("transform", FALSE), nullptr);
  EXPECT_EQ(partsOutOfStep(axis), "");
  old->unref();

  auto* view = new PoSceneView;
  root->addChild(view);
  SoNode* scene = view->getPart("scene", TRUE);
  SoNode* top = partNode(view, "topSep");
  top->ref();
  ASSERT_TRUE(view->setPart("topSep", nullptr));
  EXPECT_EQ(view->getPart("scene", FALSE), nullptr);
  EXPECT_EQ(view->getPart("catchActionCallback", FALSE), nullptr);
  EXPECT_EQ(partsOutOfStep(view), "");
  EXPECT_NE(view->getPart("scene", TRUE), scene);
  EXPECT_EQ(partsOutOfStep(view), "");
  boundsOf(root);
  top->unref();
  root->unref();
}

// A holder given a node that is already a part below it would hold itself: refused, with a
// message, and the kit stays as it was.
TEST_F(PartEdits, AHolderRefusesANodeThatIsAPartBelowIt)
{
  auto* curve = new PoErrorCurve;
  curve->ref();
  ASSERT_NE(curve->getPart("errorCurve1", TRUE), nullptr);
  SoNode* below = partNode(curve, "errorCurve1Sep");
  SoNode* holder = partNode(curve, "alternateRep");
  EXPECT_FALSE(curve->setPart("alternateRep", below));
  EXPECT_TRUE(contains("\"alternateRep\"")) << (messages.empty() ? "" : messages.front().text);
  EXPECT_EQ(partNode(curve, "alternateRep"), holder);
  EXPECT_EQ(partNode(curve, "errorCurve1Sep"), below);
  EXPECT_EQ(partsOutOfStep(curve), "");
  curve->unref();
}

// An application that connects every field of a kit from a twin's: the parts keep the kit's own
// nodes, and the kit draws, copies with and without its connections, and the copies draw. Coin
// put the twin's nodes in the part fields while the kit held its own, and the copy crashed.
TEST_F(PartEdits, AKitWithEveryFieldConnectedFromATwinCopiesAndDraws)
{
  SoSeparator* root = new SoSeparator;
  root->ref();
  int kits = 0;
  for (const SoType& type : libraryKitClasses()) {
    SCOPED_TRACE(type.getName().getString());
    auto* twin = static_cast<SoBaseKit*>(type.createInstance());
    auto* kit = static_cast<SoBaseKit*>(type.createInstance());
    root->addChild(twin);
    root->addChild(kit);
    const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
    std::vector<SoNode*> parts;
    for (int i = 1; i < catalog->getNumEntries(); ++i)
      parts.push_back(partField(kit, i)->getValue());
    SoFieldList fields;
    for (int i = 0; i < kit->getFields(fields); ++i) {
      SbName name;
      kit->getFieldName(fields[i], name);
      ASSERT_TRUE(fields[i]->connectFrom(twin->getField(name))) << name.getString();
    }
    for (int i = 1; i < catalog->getNumEntries(); ++i)
      EXPECT_EQ(partField(kit, i)->getValue(), parts[size_t(i - 1)]) << partName(catalog, i);

    auto* connected = static_cast<SoBaseKit*>(kit->copy(TRUE));
    root->addChild(connected);
    auto* unconnected = static_cast<SoBaseKit*>(kit->copy(FALSE));
    root->addChild(unconnected);
    // The copies keep the connections of the other fields, or have none.
    SbName value;
    for (int i = 0; i < fields.getLength() && value == SbName::empty(); ++i)
      if (!fields[i]->isOfType(SoSFNode::getClassTypeId()))
        kit->getFieldName(fields[i], value);
    if (value != SbName::empty()) {
      EXPECT_TRUE(connected->getField(value)->isConnected()) << value.getString();
      EXPECT_FALSE(unconnected->getField(value)->isConnected()) << value.getString();
    }
    boundsOf(root);
    for (SoBaseKit* each : {twin, kit, connected, unconnected})
      EXPECT_EQ(partsOutOfStep(each), "") << each->getTypeId().getName().getString();
    ++kits;
  }
  EXPECT_GE(kits, 108);
  EXPECT_FALSE(tessaroRenderRGBA(root, 64, 64).empty());
  root->unref();
}

// Emptied by the application, the part from which a kit's rebuilds start is made again, so that
// the kit goes on drawing what its fields say: an axis shortened afterwards draws to its new end,
// as its file does. Every kit class rebuilds after it.
TEST_F(PartEdits, AnEmptiedCatchActionCallbackIsMadeAgain)
{
  SoSeparator* root = new SoSeparator;
  root->ref();
  auto* axis = new PoLinearAxis;
  axis->start.setValue(0.0f, 0.0f, 0.0f);
  axis->end = 10.0f;
  root->addChild(axis);
  boundsOf(root);
  SoNode* callback = axis->getPart("catchActionCallback", FALSE);
  ASSERT_TRUE(axis->setPart("catchActionCallback", nullptr));
  EXPECT_NE(axis->getPart("catchActionCallback", FALSE), nullptr);
  EXPECT_NE(axis->getPart("catchActionCallback", FALSE), callback);
  axis->end = 5.0f;
  const std::string drawn = boundsOf(root);
  SoSeparator* read = readSceneText(writtenText(root));
  ASSERT_NE(read, nullptr);
  read->ref();
  EXPECT_EQ(drawn, boundsOf(read));
  EXPECT_LT(boxOf(root).getMax()[0], 6.0f);
  read->unref();
  root->unref();

  for (const SoType& type : libraryKitClasses()) {
    if (!type.isDerivedFrom(PoBase::getClassTypeId()))
      continue;
    SCOPED_TRACE(type.getName().getString());
    SoSeparator* scene = new SoSeparator;
    scene->ref();
    auto* kit = static_cast<PoBase*>(type.createInstance());
    scene->addChild(kit);
    boundsOf(scene);
    EXPECT_TRUE(kit->setPart("catchActionCallback", nullptr));
    EXPECT_NE(kit->getPart("catchActionCallback", FALSE), nullptr);
    kit->touchKit();
    boundsOf(scene);
    EXPECT_FALSE(kit->isModified());
    EXPECT_EQ(partsOutOfStep(kit), "");
    scene->unref();
  }
}

// A file cannot hold the function of a callback: the part from which a kit's or a view's actions
// are caught, given a node by a hand-made file, is made again after the read, so that the kit
// builds and draws what its fields say once they change (it never built at all).
TEST_F(PartEdits, ACatchActionCallbackFromAFileIsMadeAgain)
{
  for (const char* part : {"Callback { }", "DEF C Callback { }", "DEF Tessaro_null_part Callback { }"}) {
    SCOPED_TRACE(part);
    std::string errors;
    SoSeparator* root =
      readSceneTextWithErrors(std::string("#Inventor V2.1 ascii\nSeparator {\n  PoLinearAxis { catchActionCallback ") +
                                part + " start 0 0 0 end 10 }\n  PoSceneView { catchActionCallback " + part + " }\n}\n",
                              errors);
    ASSERT_NE(root, nullptr) << errors;
    ASSERT_EQ(root->getNumChildren(), 2);
    ASSERT_EQ(root->getChild(0)->getTypeId(), PoLinearAxis::getClassTypeId());
    auto* axis = static_cast<PoLinearAxis*>(root->getChild(0));
    auto* view = static_cast<PoSceneView*>(root->getChild(1));
    // A view's part emptied through its stand-in stays empty, as one the application empties does.
    const bool emptied = std::string(part).find("Tessaro_null_part") != std::string::npos;
    for (SoBaseKit* kit : {static_cast<SoBaseKit*>(axis), static_cast<SoBaseKit*>(view)}) {
      if (emptied && kit == view) {
        EXPECT_EQ(kit->getPart("catchActionCallback", FALSE), nullptr);
        continue;
      }
      SoNode* catcher = kit->getPart("catchActionCallback", FALSE);
      EXPECT_NE(catcher, nullptr);
      EXPECT_NE(catcher, SoNode::getByName("C"));
    }
    EXPECT_GT(boxOf(root).getMax()[0], 9.0f);
    axis->end = 5.0f;
    EXPECT_LT(boxOf(root).getMax()[0], 6.0f);
    root->unref();
  }

  // Every kit class rebuilds after such a read.
  for (const SoType& type : libraryKitClasses()) {
    if (!type.isDerivedFrom(PoBase::getClassTypeId()))
      continue;
    SCOPED_TRACE(type.getName().getString());
    std::string errors;
    SoSeparator* root =
      readSceneTextWithErrors(std::string("#Inventor V2.1 ascii\nSeparator { ") + type.getName().getString() +
                                " { catchActionCallback Callback { } } }\n",
                              errors);
    ASSERT_NE(root, nullptr) << errors;
    auto* kit = static_cast<PoBase*>(root->getChild(0));
    boundsOf(root);
    kit->touchKit();
    boundsOf(root);
    EXPECT_FALSE(kit->isModified());
    root->unref();
  }
}

// A callback part that counts the instances alive, made by type as Coin's kits make parts.
class CountedCallback : public SoCallback {
public:
  static int alive;
  CountedCallback() { ++alive; }
  static void* make() { return new CountedCallback; }

protected:
  ~CountedCallback() override { --alive; }
};
int CountedCallback::alive = 0;

// Coin's kit makes a part before it sets the node it was given there, and hands the kit's setPart
// a node nothing holds: a catcher part that refused it left it behind, at every kit's
// construction and copy. No kit leaves a callback node of Coin's making alive.
TEST_F(PartEdits, NoCallbackNodeThatCoinMadeForAPartOutlivesTheKit)
{
  const SoType callback = SoCallback::getClassTypeId();
  const SoType::instantiationMethod coins = callback.getInstantiationMethod();
  SoType::overrideType(callback, &CountedCallback::make);
  int classes = 0;
  for (const SoType& type : libraryKitClasses()) {
    SCOPED_TRACE(type.getName().getString());
    // The first kit of a class may leave what the class keeps for good.
    SoNode* first = static_cast<SoNode*>(type.createInstance());
    first->ref();
    first->unref();
    const int before = CountedCallback::alive;
    auto* kit = static_cast<SoBaseKit*>(type.createInstance());
    kit->ref();
    kit->setPart("catchActionCallback", nullptr);
    SoNode* copy = kit->copy();
    copy->ref();
    copy->unref();
    kit->unref();
    std::string errors;
    SoSeparator* read =
      readSceneTextWithErrors(std::string("#Inventor V2.1 ascii\n") + type.getName().getString() + " { }\n", errors);
    if (read)
      read->unref();
    EXPECT_EQ(CountedCallback::alive, before);
    ++classes;
  }
  SoType::overrideType(callback, coins);
  EXPECT_GT(classes, 100);
}

} // namespace
