// What an application does to a kit, in any order: renders, writes whole and of paths, copies,
// read-backs, part edits, connections from a twin and odd field values, over every kit and view
// class of the library. After each sequence the kit writes the same file twice in both forms, the
// file reads back to a kit that writes it again, and a copy writes it too. The cases below are the
// shortest sequences that once failed; a small slice of the seeded sequences of the sweep tool
// (tools/order-sweep) runs as well.

#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "OrderSequences.h"
#include "SceneText.h"
#include "TestNodes.h"
#include "TessaroTest.h"

#include <Tessaro/base/PoBase.h>

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoSeparator.h>

#include <string>
#include <vector>

namespace {

class OrderSequences : public MessageCapture {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

// The node fields of the kit that are not parts (a chart's material).
std::vector<SbName> nodeValueFields(SoBaseKit* kit)
{
  std::vector<SbName> names;
  SoFieldList fields;
  for (int i = 0; i < kit->getFields(fields); ++i) {
    SbName name;
    if (fields[i]->isOfType(SoSFNode::getClassTypeId()) && kit->getFieldName(fields[i], name) &&
        kit->getNodekitCatalog()->getPartNumber(name) == SO_CATALOG_NAME_NOT_FOUND)
      names.push_back(name);
  }
  return names;
}

// A null node field connected from a twin's: Coin writes no connection from a node that the file
// does not hold, and wrote the field's name alone, which did not read; a binary file held NULL
// before the connection. A twin in a text file keeps the connection.
TEST_F(OrderSequences, ANullNodeFieldConnectedFromATwinReadsBack)
{
  int tried = 0;
  for (const OrderSubject& subject : orderClassSubjects()) {
    auto* probe = static_cast<SoBaseKit*>(subject.type.createInstance());
    probe->ref();
    const std::vector<SbName> names = nodeValueFields(probe);
    probe->unref();
    for (const SbName& name : names) {
      for (const bool twinInTheFile : {false, true}) {
        for (const bool binary : {false, true}) {
          SCOPED_TRACE(subject.name + "." + name.getString() + (twinInTheFile ? ", twin in the file" : "") +
                       (binary ? ", binary" : ", text"));
          ++tried;
          auto* root = new SoSeparator;
          root->ref();
          auto* twin = static_cast<SoBaseKit*>(subject.type.createInstance());
          twin->ref();
          auto* kit = static_cast<SoBaseKit*>(subject.type.createInstance());
          if (twinInTheFile)
            root->addChild(twin);
          root->addChild(kit);
          kit->getField(name)->connectFrom(twin->getField(name));
          const std::string file = writtenText(twinInTheFile ? static_cast<SoNode*>(root) : kit, binary);
          SoSeparator* read = readSceneText(file);
          ASSERT_NE(read, nullptr) << file;
          read->ref();
          if (twinInTheFile && !binary) {
            // The reader's separator holds the file's top nodes: the twin and the kit.
            ASSERT_EQ(read->getNumChildren(), 2) << file;
            EXPECT_TRUE(read->getChild(1)->getField(name)->isConnected()) << file;
          }
          read->unref();
          EXPECT_TRUE(kit->getField(name)->isConnected());
          twin->unref();
          root->unref();
        }
      }
    }
  }
  EXPECT_GT(tried, 0);
}

void build(SoNode* node)
{
  SoGetBoundingBoxAction box{SbViewportRegion(100, 100)};
  box.apply(node);
}

// A node given to the part from which a kit's actions are caught: another kit's catcher ran the
// other kit's rebuild decision on the kit's traversals, so that the kit never rebuilt, and once
// the other kit was gone the traversal would read it freed; an application's callback node left
// the kit never rebuilt. The node gives way to a catcher of the kit's own, as a file's does.
TEST_F(OrderSequences, ANodeGivenToTheCatcherPartGivesWayToTheKitsOwn)
{
  int tried = 0;
  for (const OrderSubject& subject : orderClassSubjects()) {
    if (!subject.type.isDerivedFrom(PoBase::getClassTypeId()))
      continue;
    auto* reference = static_cast<SoBaseKit*>(subject.type.createInstance());
    reference->ref();
    build(reference);
    const std::string expected = writtenText(reference);
    reference->unref();
    for (const bool othersCatcher : {true, false}) {
      SCOPED_TRACE(subject.name + (othersCatcher ? ", another kit's catcher" : ", a new callback node"));
      ++tried;
      auto* kit = static_cast<SoBaseKit*>(subject.type.createInstance());
      kit->ref();
      auto* other = static_cast<SoBaseKit*>(subject.type.createInstance());
      other->ref();
      SoNode* given = othersCatcher ? other->getPart("catchActionCallback", TRUE) : new SoCallback;
      given->ref();
      EXPECT_TRUE(kit->setPart("catchActionCallback", given));
      EXPECT_NE(kit->getPart("catchActionCallback", FALSE), given);
      given->unref();
      other->unref();
      build(kit);
      EXPECT_EQ(writtenText(kit), expected);
      kit->unref();
    }
  }
  EXPECT_GT(tried, 100);
}

// A value legend built under a data mapping and then where there is none: the one-box legends
// kept the label font size of the build with values, where a new legend built without holds its
// font at size 0.
TEST_F(OrderSequences, AValueLegendBuiltWithValuesAndThenWithoutIsANewOne)
{
  int tried = 0;
  for (const OrderSubject& subject : orderClassSubjects()) {
    if (!subject.type.isDerivedFrom(SoType::fromName("PoValueLegend")))
      continue;
    SCOPED_TRACE(subject.name);
    ++tried;
    auto* fresh = static_cast<SoBaseKit*>(subject.type.createInstance());
    fresh->ref();
    build(fresh);
    const std::string expected = writtenText(fresh);
    fresh->unref();
    SoSeparator* scene = readSceneText("#Inventor V2.1 ascii\n"
                                       "PoNonLinearDataMapping2 { type LINEAR_PER_LEVEL value [ 0, 10, 20, 40 ]"
                                       " color [ 0 0 1, 0 1 0, 1 1 0, 1 0 0 ] }\n");
    ASSERT_NE(scene, nullptr);
    scene->ref();
    auto* kit = static_cast<SoBaseKit*>(subject.type.createInstance());
    scene->addChild(kit);
    build(scene);
    build(kit);
    EXPECT_EQ(writtenText(kit), expected);
    scene->unref();
  }
  EXPECT_GE(tried, 5);
}

// A slice of the sweep's seeded sequences over every kit and view class, bounding boxes standing in
// for renders: no sequence crashes, and after each the kit writes the same file twice in both forms
// and the file reads back. (Where a copy or a read-back writes otherwise is the sweep's to list:
// Coin's own kits copied write the parts their files leave out, a camera kit's camera.)
TEST_F(OrderSequences, SeededSequencesLeaveEveryKitWritingFilesThatReadBack)
{
  const std::vector<OrderSubject> subjects = orderClassSubjects();
  ASSERT_GT(subjects.size(), 100u);
  int runs = 0;
  for (uint32_t seed = 0; seed < 3; ++seed) {
    for (const OrderSubject& subject : subjects) {
      std::string trace;
      const std::string failure = runOrderSequence(subject, orderSteps(seed, subject.name), false, &trace);
      ++runs;
      const bool broken = failure.find("does not read back") != std::string::npos ||
                          failure.find("a second") != std::string::npos || failure == "no kit";
      EXPECT_FALSE(broken) << "seed " << seed << ", " << subject.name << ": " << failure << "\n" << trace;
    }
  }
  EXPECT_GT(runs, 300);
}

} // namespace
