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
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <string>
#include <vector>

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

void gatherReadError(const SoError* error, void* data)
{
  *static_cast<std::string*>(data) += std::string(error->getDebugString().getString()) + "\n";
}

// The scene read from the text (referenced; null when it does not read), with its read errors.
SoSeparator* readWithErrors(const std::string& text, std::string& errors)
{
  SoErrorCB* previous = SoReadError::getHandlerCallback();
  void* previousData = SoReadError::getHandlerData();
  SoReadError::setHandlerCallback(&gatherReadError, &errors);
  SoInput in;
  in.setBuffer(text.data(), text.size());
  SoSeparator* read = SoDB::readAll(&in);
  SoReadError::setHandlerCallback(previous, previousData);
  if (read)
    read->ref();
  return read;
}

// A new kit of the type, under a new referenced separator, with its node list.
SoSeparator* kitWithList(const char* kitType, SoMFNode*& nodes)
{
  auto* kit = static_cast<SoNode*>(SoType::fromName(kitType).createInstance());
  SoSeparator* root = new SoSeparator;
  root->ref();
  root->addChild(kit);
  nodes = static_cast<SoMFNode*>(kit->getField(kit->isOfType(PoGeneralizedBar::getClassTypeId()) ? "bars" : "markers"));
  nodes->setNum(0);
  return root;
}

// The node list of the kit read back as the only child of `read`.
const SoMFNode* readList(SoSeparator* read)
{
  if (!read || read->getNumChildren() != 1)
    return nullptr;
  SoNode* kit = read->getChild(0);
  return static_cast<const SoMFNode*>(
    kit->getField(kit->isOfType(PoGeneralizedBar::getClassTypeId()) ? "bars" : "markers"));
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
        // A node listed more than once comes back as one node, shared by its entries.
        for (int i = 0; i < backNodes->getNum() && backNodes->getNum() == nodes->getNum(); ++i)
          for (int j = 0; j < i; ++j) {
            if ((*nodes)[i]) {
              EXPECT_EQ((*backNodes)[i] == (*backNodes)[j], (*nodes)[i] == (*nodes)[j]) << "entries " << j << ", " << i;
            }
          }
        read->unref();
        root->unref();
      }
    }
  }
  sphere->unref();
  cube->unref();
}

// An Info node of the application's own stays in a list; a file from before reads as it did,
// with its Info nodes holding "NULL" alone, which stood for nulls, read as nulls.
TEST_F(NodeListFiles, OtherInfoNodesAndOlderFilesReadAsTheyDid)
{
  const std::string older = "#Inventor V2.1 ascii\n"
                            "PoGeneralizedScatter { markers [ Cube {}, Info { string \"label\" }, Sphere {},\n"
                            "                                 Info { string \"NULL\" } ] }\n";
  SoSeparator* read = readSceneText(older);
  ASSERT_NE(read, nullptr);
  read->ref();
  auto* scatter = static_cast<PoGeneralizedScatter*>(read->getChild(0));
  ASSERT_TRUE(scatter->isOfType(PoGeneralizedScatter::getClassTypeId()));
  ASSERT_EQ(scatter->markers.getNum(), 4);
  EXPECT_EQ(pattern(scatter->markers), "C?SN");
  ASSERT_TRUE(scatter->markers[1]->isOfType(SoInfo::getClassTypeId()));
  SoSeparator* again = readSceneText(writtenText(read));
  ASSERT_NE(again, nullptr);
  again->ref();
  EXPECT_EQ(pattern(static_cast<PoGeneralizedScatter*>(again->getChild(0))->markers), "C?SN");
  again->unref();
  read->unref();
}

// One marker of 5,000 points listed 200 times: the file holds it once and each repeat in a few
// bytes, and the read list holds that one node in every entry.
TEST_F(NodeListFiles, RepeatedEntriesStaySharedAndSmall)
{
  SoSeparator* marker = new SoSeparator;
  marker->ref();
  auto* points = new SoCoordinate3;
  std::vector<SbVec3f> values;
  for (int i = 0; i < 5000; ++i)
    values.emplace_back(float(i) * 0.25f, float(i % 7), -float(i % 11));
  points->point.setValues(0, int(values.size()), values.data());
  marker->addChild(points);
  marker->addChild(new SoPointSet);
  for (const char* kitType : {"PoGeneralizedScatter", "PoGeneralizedBar"}) {
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(std::string(kitType) + (binary ? " binary" : " text"));
      SoMFNode* nodes = nullptr;
      SoSeparator* root = kitWithList(kitType, nodes);
      nodes->set1Value(0, marker);
      const size_t once = writtenText(root, binary).size();
      for (int i = 1; i < 200; ++i)
        nodes->set1Value(i, marker);
      const std::string file = writtenText(root, binary);
      EXPECT_LT(file.size(), once + 199 * 80) << "one entry: " << once << " bytes";

      std::string errors;
      SoSeparator* read = readWithErrors(file, errors);
      EXPECT_EQ(errors, "");
      const SoMFNode* back = readList(read);
      ASSERT_NE(back, nullptr);
      ASSERT_EQ(back->getNum(), 200);
      ASSERT_NE((*back)[0], nullptr);
      ASSERT_TRUE((*back)[0]->isOfType(SoSeparator::getClassTypeId()));
      auto* backPoints = static_cast<SoCoordinate3*>(static_cast<SoSeparator*>((*back)[0])->getChild(0));
      EXPECT_EQ(backPoints->point.getNum(), 5000);
      int shared = 0;
      for (int i = 0; i < back->getNum(); ++i)
        shared += (*back)[i] == (*back)[0];
      EXPECT_EQ(shared, 200);
      read->unref();
      root->unref();
    }
  }
  marker->unref();
}

// A listed node that the scene holds elsewhere too, before the list or after it, in another list
// or in the same one, reads back as the one node it is, in both forms.
TEST_F(NodeListFiles, NodesSharedWithTheRestOfTheSceneReadBackShared)
{
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    SoSeparator* root = new SoSeparator;
    root->ref();
    SoCube* cube = new SoCube;
    SoSphere* sphere = new SoSphere;
    SoSeparator* before = new SoSeparator;
    before->addChild(cube);
    root->addChild(before);
    auto* first = new PoGeneralizedScatter;
    first->markers.setNum(0);
    for (SoNode* node : {static_cast<SoNode*>(cube), static_cast<SoNode*>(sphere), static_cast<SoNode*>(cube)})
      first->markers.set1Value(first->markers.getNum(), node);
    root->addChild(first);
    auto* second = new PoGeneralizedBar;
    second->bars.setNum(0);
    second->bars.set1Value(0, sphere);
    second->bars.set1Value(1, cube);
    root->addChild(second);
    SoSeparator* after = new SoSeparator;
    after->addChild(sphere);
    root->addChild(after);

    std::string warnings;
    const std::string file = writtenText(root, binary, warnings);
    EXPECT_EQ(warnings, "");
    EXPECT_EQ(first->markers[0], cube);
    EXPECT_EQ(second->bars[0], sphere);
    std::string errors;
    SoSeparator* read = readWithErrors(file, errors);
    ASSERT_NE(read, nullptr) << errors << (binary ? "" : file);
    EXPECT_EQ(errors, "");
    // The file's one top separator is what the read gives.
    SoSeparator* back = read;
    ASSERT_EQ(back->getNumChildren(), 4);
    SoNode* backCube = static_cast<SoSeparator*>(back->getChild(0))->getChild(0);
    SoNode* backSphere = static_cast<SoSeparator*>(back->getChild(3))->getChild(0);
    const SoMFNode& markers = static_cast<PoGeneralizedScatter*>(back->getChild(1))->markers;
    const SoMFNode& bars = static_cast<PoGeneralizedBar*>(back->getChild(2))->bars;
    EXPECT_EQ(pattern(markers), "CSC");
    EXPECT_EQ(pattern(bars), "SC");
    EXPECT_EQ(markers[0], backCube);
    EXPECT_EQ(markers[2], backCube);
    EXPECT_EQ(bars[1], backCube);
    EXPECT_EQ(markers[1], backSphere);
    EXPECT_EQ(bars[0], backSphere);
    EXPECT_EQ(writtenText(root, binary), file);
    read->unref();
    root->unref();
  }
}

// An Info node of the application's own in a list reads back as itself whatever its text, even
// one that the stand-ins of nulls and repeats use, and stays one node where it repeats.
TEST_F(NodeListFiles, InfoNodesOfTheApplicationReadBackAsThemselves)
{
  const char* texts[] = {
    "NULL", "@Tessaro null", "@Tessaro repeats 0", "@Tessaro text NULL", "@Tessaro ", "@Tessaro", "null", "label", ""};
  SoCube* cube = new SoCube;
  cube->ref();
  for (const char* kitType : {"PoGeneralizedScatter", "PoGeneralizedBar"}) {
    for (const char* text : texts) {
      for (const bool binary : {false, true}) {
        SCOPED_TRACE(std::string(kitType) + " \"" + text + "\"" + (binary ? " binary" : " text"));
        SoMFNode* nodes = nullptr;
        SoSeparator* root = kitWithList(kitType, nodes);
        auto* info = new SoInfo;
        info->string = text;
        // cube, info, null, info again, cube again
        const std::vector<SoNode*> entries = {cube, info, nullptr, info, cube};
        for (SoNode* entry : entries)
          nodes->set1Value(nodes->getNum(), entry);
        const std::string file = writtenText(root, binary);
        EXPECT_EQ(info->string.getValue(), text);
        EXPECT_EQ((*nodes)[1], info);

        std::string errors;
        SoSeparator* read = readWithErrors(file, errors);
        EXPECT_EQ(errors, "");
        const SoMFNode* back = readList(read);
        ASSERT_NE(back, nullptr) << (binary ? "" : file);
        ASSERT_EQ(back->getNum(), 5);
        EXPECT_EQ(pattern(*back), "C?N?C");
        ASSERT_NE((*back)[1], nullptr);
        ASSERT_EQ((*back)[1]->getTypeId(), SoInfo::getClassTypeId());
        EXPECT_EQ(static_cast<SoInfo*>((*back)[1])->string.getValue(), text);
        EXPECT_EQ((*back)[3], (*back)[1]);
        EXPECT_EQ((*back)[4], (*back)[0]);
        read->unref();
        root->unref();
      }
    }
  }
  cube->unref();
}

// A hand-written repeat that names no earlier node of its list is read as null with a read
// error naming the entry; the rest of the file reads, and a marked text the reader does not know
// stays an Info node.
TEST_F(NodeListFiles, RepeatsNamingNoEarlierNodeReadAsNulls)
{
  const std::string file = "#Inventor V2.1 ascii\n"
                           "PoGeneralizedScatter { markers [ Info { string \"@Tessaro repeats 0\" },\n"
                           "  Cube {}, Info { string \"@Tessaro null\" }, Info { string \"@Tessaro repeats 1\" },\n"
                           "  Info { string \"@Tessaro repeats 2\" }, Info { string \"@Tessaro repeats 9\" },\n"
                           "  Info { string \"@Tessaro repeats -1\" }, Info { string \"@Tessaro repeats 1x\" },\n"
                           "  Info { string \"@Tessaro repeats\" } ] }\n";
  std::string errors;
  SoSeparator* read = readWithErrors(file, errors);
  const SoMFNode* back = readList(read);
  ASSERT_NE(back, nullptr) << errors;
  EXPECT_EQ(pattern(*back), "NCNCNNNN?");
  EXPECT_EQ((*back)[3], (*back)[1]);
  for (const char* entry : {"entry 0 ", "entry 4 ", "entry 5 ", "entry 6 ", "entry 7 "})
    EXPECT_NE(errors.find(entry), std::string::npos) << entry << " in:\n" << errors;
  EXPECT_NE(errors.find("entry 0 of markers stands for entry \"0\""), std::string::npos) << errors;
  read->unref();
}

} // namespace
