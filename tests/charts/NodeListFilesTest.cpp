// The node lists of the generalized charts (scatter markers, bars) in files: nulls beside
// nodes, lists of nulls only, empty lists and nodes listed more than once read back in both
// file forms, entry for entry, and the write leaves the kit as it was.

#include <gtest/gtest.h>

#include "SceneText.h"
#include "TessaroTest.h"

#include <Tessaro/charts/PoGeneralizedBar.h>
#include <Tessaro/charts/PoGeneralizedScatter.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <string>

namespace {

class NodeListFiles : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

void countReadError(const SoError*, void* data)
{
  ++*static_cast<int*>(data);
}

// The list as letters: N null, C the cube, S the sphere, ? anything else.
std::string pattern(const SoMFNode& nodes)
{
  std::string text;
  for (int i = 0; i < nodes.getNum(); ++i) {
    const SoNode* node = nodes[i];
    text += !node                                        ? 'N'
            : node->isOfType(SoCube::getClassTypeId())   ? 'C'
            : node->isOfType(SoSphere::getClassTypeId()) ? 'S'
                                                         : '?';
  }
  return text;
}

void sensed(void* count, SoSensor*)
{
  ++*static_cast<int*>(count);
}

TEST_F(NodeListFiles, NullsAndRepeatedNodesReadBackInPlace)
{
  // Lists as letters (see pattern); the same cube and sphere wherever they repeat.
  const char* lists[] = {"NCN", "CN", "NNC", "NNN", "N", "", "CS", "CCSC", "NCNC", "SNNS"};
  SoCube* cube = new SoCube;
  SoSphere* sphere = new SoSphere;
  cube->ref();
  sphere->ref();
  for (const char* kitType : {"PoGeneralizedScatter", "PoGeneralizedBar"}) {
    for (const std::string list : lists) {
      for (const bool binary : {false, true}) {
        SCOPED_TRACE(std::string(kitType) + " [" + list + "]" + (binary ? " binary" : " text"));
        auto* kit = static_cast<PoBase*>(SoType::fromName(kitType).createInstance());
        SoSeparator* root = new SoSeparator;
        root->ref();
        root->addChild(kit);
        const char* fieldName = kit->isOfType(PoGeneralizedBar::getClassTypeId()) ? "bars" : "markers";
        auto* nodes = static_cast<SoMFNode*>(kit->getField(fieldName));
        nodes->setNum(0);
        for (const char letter : list)
          nodes->set1Value(nodes->getNum(), letter == 'C'   ? cube
                                            : letter == 'S' ? static_cast<SoNode*>(sphere)
                                                            : nullptr);
        ASSERT_EQ(pattern(*nodes), list);

        int changes = 0;
        SoFieldSensor sensor(&sensed, &changes);
        sensor.setPriority(0);
        sensor.attach(nodes);
        std::string warnings;
        const std::string file = writtenText(root, binary, warnings);
        EXPECT_EQ(warnings, "");
        // The kit holds what it held, unchanged as far as its sensors can tell.
        EXPECT_EQ(changes, 0);
        sensor.detach();
        EXPECT_EQ(pattern(*nodes), list);
        for (int i = 0; i < nodes->getNum(); ++i)
          EXPECT_TRUE((*nodes)[i] == nullptr || (*nodes)[i] == cube || (*nodes)[i] == sphere);
        EXPECT_FALSE(nodes->isDefault());
        EXPECT_EQ(writtenText(root, binary), file);

        int errors = 0;
        SoErrorCB* previous = SoReadError::getHandlerCallback();
        void* previousData = SoReadError::getHandlerData();
        SoReadError::setHandlerCallback(&countReadError, &errors);
        SoInput in;
        in.setBuffer(file.data(), file.size());
        SoSeparator* read = SoDB::readAll(&in);
        SoReadError::setHandlerCallback(previous, previousData);
        EXPECT_EQ(errors, 0);
        ASSERT_NE(read, nullptr) << (binary ? "" : file);
        read->ref();
        ASSERT_EQ(read->getNumChildren(), 1);
        SoNode* back = read->getChild(0);
        ASSERT_EQ(back->getTypeId(), kit->getTypeId());
        const auto* backNodes = static_cast<const SoMFNode*>(back->getField(fieldName));
        ASSERT_NE(backNodes, nullptr);
        EXPECT_EQ(pattern(*backNodes), list);
        read->unref();
        root->unref();
      }
    }
  }
  sphere->unref();
  cube->unref();
}

// An Info node of the application's own stays in a list; a file from before, which held no
// null, reads as it did.
TEST_F(NodeListFiles, OtherInfoNodesAndOlderFilesReadAsTheyDid)
{
  const std::string older = "#Inventor V2.1 ascii\n"
                            "PoGeneralizedScatter { markers [ Cube {}, Info { string \"label\" }, Sphere {} ] }\n";
  SoSeparator* read = readSceneText(older);
  ASSERT_NE(read, nullptr);
  read->ref();
  auto* scatter = static_cast<PoGeneralizedScatter*>(read->getChild(0));
  ASSERT_TRUE(scatter->isOfType(PoGeneralizedScatter::getClassTypeId()));
  ASSERT_EQ(scatter->markers.getNum(), 3);
  EXPECT_EQ(pattern(scatter->markers), "C?S");
  ASSERT_TRUE(scatter->markers[1]->isOfType(SoInfo::getClassTypeId()));
  SoSeparator* again = readSceneText(writtenText(read));
  ASSERT_NE(again, nullptr);
  again->ref();
  EXPECT_EQ(pattern(static_cast<PoGeneralizedScatter*>(again->getChild(0))->markers), "C?S");
  again->unref();
  read->unref();
}

} // namespace
