// The node lists of the generalized charts (scatter markers, bars) in files: nulls beside
// nodes, lists of nulls only, empty lists and nodes listed more than once read back in both
// file forms, entry for entry, and the write leaves the kit as it was. Entries that look like
// the stand-ins read back as themselves, and no file, however made, leaves a list with freed
// nodes.

#include <gtest/gtest.h>

#include "SceneText.h"
#include "TessaroTest.h"

#include <Tessaro/charts/PoGeneralizedBar.h>
#include <Tessaro/charts/PoGeneralizedScatter.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSubNode.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace nodelistfiles {

// A node that Coin writes under the scatter's name with its list as it holds it: the binary form
// of a hand-made file holding what no write of the library's puts in a list (a bare group of
// the entry mark, a named stand-in).
class RawScatterList : public SoNode {
  SO_NODE_HEADER(RawScatterList);

public:
  static void initClass() { SO_NODE_INIT_CLASS(RawScatterList, SoNode, "Node"); }
  RawScatterList()
  {
    SO_NODE_CONSTRUCTOR(RawScatterList);
    SO_NODE_ADD_FIELD(markers, (nullptr));
    markers.setNum(0);
    markers.setDefault(TRUE);
  }
  SoMFNode markers;

protected:
  const char* getFileFormatName() const override { return "PoGeneralizedScatter"; }
};

SO_NODE_SOURCE(RawScatterList);

} // namespace nodelistfiles

namespace {

using nodelistfiles::RawScatterList;

class NodeListFiles : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    tessaroTestInit();
    if (RawScatterList::getClassTypeId() == SoType::badType())
      RawScatterList::initClass();
  }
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
      SoSeparator* read = readSceneTextWithErrors(file, errors);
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
    SoSeparator* read = readSceneTextWithErrors(file, errors);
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
        SoSeparator* read = readSceneTextWithErrors(file, errors);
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
  SoSeparator* read = readSceneTextWithErrors(file, errors);
  const SoMFNode* back = readList(read);
  ASSERT_NE(back, nullptr) << errors;
  EXPECT_EQ(pattern(*back), "NCNCNNNN?");
  EXPECT_EQ((*back)[3], (*back)[1]);
  for (const char* entry : {"entry 0 ", "entry 4 ", "entry 5 ", "entry 6 ", "entry 7 "})
    EXPECT_NE(errors.find(entry), std::string::npos) << entry << " in:\n" << errors;
  EXPECT_NE(errors.find("entry 0 of markers stands for entry \"0\""), std::string::npos) << errors;
  read->unref();
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A text file with the names that Coin makes up for unnamed shared nodes ("_+0", "_+1", ...)
// made alike: a read names such a node "_", which the next write numbers or not depending on the
// other nodes so named.
std::string withMadeUpNamesAlike(const std::string& file)
{
  return std::regex_replace(file, std::regex("_\\+[0-9]+"), "_");
}

// A hand-made text file, as it is or in the binary form Coin gives it.
std::string handMadeFile(const std::string& text, bool binary)
{
  if (!binary)
    return text;
  SoSeparator* raw = readSceneText(replaceAll(text, "PoGeneralizedScatter", "RawScatterList"));
  if (!raw)
    return "";
  raw->ref();
  const std::string file = writtenText(raw, true);
  raw->unref();
  return file;
}

// The node as a short text: its type, an Info node's string, a plain group's children.
std::string describe(const SoNode* node)
{
  if (!node)
    return "null";
  if (node->getTypeId() == SoInfo::getClassTypeId())
    return "Info \"" + std::string(static_cast<const SoInfo*>(node)->string.getValue().getString()) + "\"";
  if (node->isOfType(SoCube::getClassTypeId()))
    return "Cube " + std::to_string(int(static_cast<const SoCube*>(node)->width.getValue()));
  std::string text = node->getTypeId().getName().getString();
  if (node->getTypeId() == SoGroup::getClassTypeId()) {
    const auto* group = static_cast<const SoGroup*>(node);
    text += "(";
    for (int i = 0; i < group->getNumChildren(); ++i)
      text += (i ? ", " : "") + describe(group->getChild(i));
    text += ")";
  }
  return text;
}

// The list's entries described, one a line.
std::string describeList(const SoMFNode& nodes)
{
  std::string text;
  for (int i = 0; i < nodes.getNum(); ++i)
    text += describe(nodes[i]) + "\n";
  return text;
}

// The first node below `root` of the type (or of any type, with a name), outside the kits' lists.
SoNode* findInScene(SoNode* root, SoType type, const char* name = nullptr)
{
  SoSearchAction search;
  if (name)
    search.setName(name);
  else
    search.setType(type);
  search.setSearchingAll(TRUE);
  search.apply(root);
  return search.getPath() ? search.getPath()->getTail() : nullptr;
}

// Every scatter below `root`, in file order.
std::vector<PoGeneralizedScatter*> scattersIn(SoNode* root)
{
  SoSearchAction search;
  search.setType(PoGeneralizedScatter::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  search.apply(root);
  std::vector<PoGeneralizedScatter*> scatters;
  for (int i = 0; i < search.getPaths().getLength(); ++i)
    scatters.push_back(static_cast<PoGeneralizedScatter*>(search.getPaths()[i]->getTail()));
  return scatters;
}

// Hand-made files, from the library's own older builds or not: each reads in both forms without a
// read error, with every entry live and shared where the file shares it, and a write of what it
// read reads back the same, entry for entry.
TEST_F(NodeListFiles, HandMadeFilesReadWithLiveEntries)
{
  const char* mark = "Info { string \"@Tessaro entry\" }";
  struct Case {
    std::string name;
    std::string scene; // what the file's top separator holds
    std::string lists; // the entries of each scatter's list described, one a line, scatters in order
    std::vector<std::pair<int, int>> repeats = {};               // entries (of the first list) that are one node
    std::vector<std::pair<int, std::string>> inScene = {};       // an entry of the first list that the scene names
    std::vector<std::pair<std::string, std::string>> named = {}; // a node of the scene and what it is
  };
  const std::string cube = "Cube { width 5 }";
  const std::vector<Case> cases = {
    {"a wrapper's entry that nothing else holds",
     "PoGeneralizedScatter { markers Group { " + std::string(mark) + " " + cube + " } }", "Cube 5\n"},
    {"a wrapper's entry named and used after the kit",
     "PoGeneralizedScatter { markers Group { " + std::string(mark) + " DEF C " + cube + " } } USE C",
     "Cube 5\n",
     {},
     {{0, "C"}}},
    {"a wrapper inside a wrapper, read as the inner group",
     "PoGeneralizedScatter { markers Group { " + std::string(mark) + " Group { " + mark + " " + cube + " } } }",
     "Group(Info \"@Tessaro entry\", Cube 5)\n"},
    {"a repeat naming a wrapped entry",
     "PoGeneralizedScatter { markers [ Group { " + std::string(mark) + " " + cube +
       " }, Info { string \"@Tessaro repeats 0\" } ] }",
     "Cube 5\nCube 5\n",
     {{1, 0}}},
    {"a wrapper named and used after the kit, which keeps its entry",
     "PoGeneralizedScatter { markers DEF W Group { " + std::string(mark) + " " + cube + " } } USE W",
     "Cube 5\n",
     {},
     {},
     {{"W", "Group(Info \"@Tessaro entry\", Cube 5)"}}},
    {"a wrapper's mark named and used after the kit",
     "PoGeneralizedScatter { markers Group { DEF M " + std::string(mark) + " " + cube + " } } USE M",
     "Cube 5\n",
     {},
     {},
     {{"M", "Info \"@Tessaro entry\""}}},
    {"a wrapper listed twice",
     "PoGeneralizedScatter { markers [ DEF W Group { " + std::string(mark) + " " + cube + " }, USE W ] }",
     "Cube 5\nCube 5\n",
     {{1, 0}}},
    {"a wrapper that the scene holds before the list",
     "DEF W Group { " + std::string(mark) + " " + cube + " } PoGeneralizedScatter { markers USE W }",
     "Group(Info \"@Tessaro entry\", Cube 5)\n",
     {},
     {{0, "W"}}},
    {"a null stand-in named and used after the kit",
     "PoGeneralizedScatter { markers DEF N Info { string \"@Tessaro null\" } } USE N",
     "null\n",
     {},
     {},
     {{"N", "Info \"@Tessaro null\""}}},
    {"a null stand-in under a name that Coin leaves out",
     "PoGeneralizedScatter { markers DEF +0 Info { string \"@Tessaro null\" } } USE +0", "null\n"},
    {"a repeat named and used after the kit",
     "PoGeneralizedScatter { markers [ " + cube + ", DEF R Info { string \"@Tessaro repeats 0\" } ] } USE R",
     "Cube 5\nCube 5\n",
     {{1, 0}},
     {},
     {{"R", "Info \"@Tessaro repeats 0\""}}},
    {"groups unlike a wrapper",
     "PoGeneralizedScatter { markers [ Group { " + std::string(mark) + " }, Group { " + mark + " " + cube +
       " Sphere { } }, Group { " + cube + " " + mark + " }, Separator { " + mark + " " + cube + " } ] }",
     "Group(Info \"@Tessaro entry\")\nGroup(Info \"@Tessaro entry\", Cube 5, Sphere)\n"
     "Group(Cube 5, Info \"@Tessaro entry\")\nSeparator\n"},
    {"a wrapper holding a null stand-in, read as it is",
     "PoGeneralizedScatter { markers Group { " + std::string(mark) + " Info { string \"@Tessaro null\" } } }",
     "Info \"@Tessaro null\"\n"},
    {"the null stand-ins of older and newer files, and a repeat",
     "PoGeneralizedScatter { markers [ Info { string \"NULL\" }, Info { string \"@Tessaro null\" }, " + cube +
       ", Info { string \"@Tessaro repeats 2\" } ] }",
     "null\nnull\nCube 5\nCube 5\n",
     {{3, 2}}},
    {"an escaped Info node of an older file",
     "PoGeneralizedScatter { markers [ Info { string \"@Tessaro text NULL\" }, Info { string \"@Tessaro text "
     "@Tessaro null\" } ] }",
     "Info \"NULL\"\nInfo \"@Tessaro null\"\n"},
    {"an escaped Info node listed twice, unescaped once",
     "PoGeneralizedScatter { markers [ DEF I Info { string \"@Tessaro text @Tessaro text x\" }, USE I ] }",
     "Info \"@Tessaro text x\"\nInfo \"@Tessaro text x\"\n",
     {{1, 0}}},
    {"an escaped Info node that two lists hold, unescaped once",
     "PoGeneralizedScatter { markers DEF I Info { string \"@Tessaro text @Tessaro text x\" } } "
     "PoGeneralizedScatter { markers USE I }",
     "Info \"@Tessaro text x\"\nInfo \"@Tessaro text x\"\n"},
    {"an escaped Info node of an older file beside the application's own",
     "Separator { DEF I Info { string \"NULL\" } } PoGeneralizedScatter { markers DEF I Info { string \"@Tessaro "
     "text NULL\" } }",
     "Info \"NULL\"\n"},
    {"an older file's wrapper of a node the scene holds before the list",
     "Separator { DEF C " + cube + " } PoGeneralizedScatter { markers Group { " + std::string(mark) + " USE C } }",
     "Cube 5\n",
     {},
     {{0, "C"}}},
  };
  for (const Case& c : cases) {
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(c.name + (binary ? " (binary)" : " (text)"));
      const std::string file = handMadeFile("#Inventor V2.1 ascii\nSeparator { " + c.scene + " }\n", binary);
      ASSERT_NE(file, "");
      std::string errors;
      SoSeparator* read = readSceneTextWithErrors(file, errors);
      ASSERT_NE(read, nullptr) << errors;
      EXPECT_EQ(errors, "");
      std::vector<PoGeneralizedScatter*> scatters = scattersIn(read);
      ASSERT_FALSE(scatters.empty());
      std::string lists;
      for (PoGeneralizedScatter* scatter : scatters)
        lists += describeList(scatter->markers);
      EXPECT_EQ(lists, c.lists);
      const SoMFNode& first = scatters.front()->markers;
      for (const auto& [i, j] : c.repeats) {
        ASSERT_LT(i, first.getNum());
        EXPECT_EQ(first[i], first[j]) << "entries " << j << ", " << i;
      }
      for (const auto& [i, name] : c.inScene) {
        ASSERT_LT(i, first.getNum());
        EXPECT_EQ(first[i], findInScene(read, SoNode::getClassTypeId(), name.c_str())) << name;
      }
      for (const auto& [name, what] : c.named)
        EXPECT_EQ(describe(findInScene(read, SoNode::getClassTypeId(), name.c_str())), what);
      if (scatters.size() == 2) {
        EXPECT_EQ(scatters[0]->markers[0], scatters[1]->markers[0]);
      }

      // What the read gave is written and read again, in both forms, as it is, and the text
      // written again is the same.
      for (const bool binaryAgain : {false, true}) {
        const std::string again = writtenText(read, binaryAgain);
        SoSeparator* back = readSceneTextWithErrors(again, errors);
        ASSERT_NE(back, nullptr) << errors;
        std::string backLists;
        for (PoGeneralizedScatter* scatter : scattersIn(back))
          backLists += describeList(scatter->markers);
        EXPECT_EQ(backLists, c.lists) << (binaryAgain ? "binary" : again);
        const SoMFNode& backFirst = scattersIn(back).front()->markers;
        for (const auto& [i, j] : c.repeats)
          EXPECT_EQ(backFirst[i], backFirst[j]);
        if (!binaryAgain) {
          EXPECT_EQ(withMadeUpNamesAlike(writtenText(back)), withMadeUpNamesAlike(again));
        }
        back->unref();
      }
      read->unref();
    }
  }
}

// A named group in a list that looks like the wrapper of an entry, used again in the scene after
// the list, before it or inside another wrapper, keeps its children, so that the scene draws
// them where it uses the group (the read took the cube out of WW, which then drew nothing), in
// both forms. The list holds the cube where the group was read as a wrapper, or the group
// itself where the scene held it already.
TEST_F(NodeListFiles, NamedGroupsLikeWrappersKeepTheirChildren)
{
  const std::string group = "Group { Info { string \"@Tessaro entry\" } Cube { width 5 } }";
  const std::string whole = "Group(Info \"@Tessaro entry\", Cube 5)";
  const struct {
    const char* name;
    std::string scene;
    std::string list;
    const char* used; // the name of the group the scene uses, empty for the last child of the scene
  } cases[] = {
    {"the file of the report", "PoGeneralizedScatter { markers [ DEF WW " + group + " ] } USE WW", "Cube 5\n", "WW"},
    {"used before the list", "DEF WW " + group + " PoGeneralizedScatter { markers [ USE WW ] }", whole + "\n", "WW"},
    {"used before and after the list", "DEF WW " + group + " PoGeneralizedScatter { markers [ USE WW ] } USE WW",
     whole + "\n", "WW"},
    {"inside a wrapper",
     "PoGeneralizedScatter { markers [ Group { Info { string \"@Tessaro entry\" } DEF WW " + group + " } ] } USE WW",
     whole + "\n", "WW"},
    {"under a name that Coin leaves out", "PoGeneralizedScatter { markers [ DEF +0 " + group + " ] } USE +0",
     "Cube 5\n", ""},
    {"listed twice", "PoGeneralizedScatter { markers [ DEF WW " + group + ", USE WW ] } USE WW", "Cube 5\nCube 5\n",
     "WW"},
  };
  for (const auto& c : cases) {
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (binary ? " (binary)" : " (text)"));
      const std::string file = handMadeFile("#Inventor V2.1 ascii\nSeparator { " + c.scene + " }\n", binary);
      ASSERT_NE(file, "");
      std::string errors;
      SoSeparator* read = readSceneTextWithErrors(file, errors);
      ASSERT_NE(read, nullptr) << errors;
      EXPECT_EQ(errors, "");
      std::vector<PoGeneralizedScatter*> scatters = scattersIn(read);
      ASSERT_EQ(scatters.size(), 1u);
      EXPECT_EQ(describeList(scatters[0]->markers), c.list);
      auto* top = static_cast<SoGroup*>(read->getNumChildren() == 1 ? read->getChild(0) : read);
      SoNode* used =
        *c.used ? findInScene(read, SoNode::getClassTypeId(), c.used) : top->getChild(top->getNumChildren() - 1);
      ASSERT_NE(used, nullptr);
      EXPECT_EQ(describe(used), whole);
      // The scene draws the cube where it uses the group.
      SoGetBoundingBoxAction bounds(SbViewportRegion(100, 100));
      bounds.apply(used);
      EXPECT_FALSE(bounds.getBoundingBox().isEmpty());
      read->unref();
    }
  }
}

// An entry of the application's that a read would take for a stand-in, a group like the
// library's wrapper or an Info node with a marked text, reads back as the one node it is
// wherever the scene holds it (before or after the list, in two kits' lists, twice in one list),
// with its name once and its children or text as the application made them, in both forms.
TEST_F(NodeListFiles, EntriesLikeStandInsReadBackAsThemselves)
{
  const auto info = [](const char* text) {
    return [text]() -> SoNode* {
      auto* node = new SoInfo;
      node->string = text;
      return node;
    };
  };
  const auto lookAlike = []() -> SoGroup* {
    auto* group = new SoGroup;
    auto* mark = new SoInfo;
    mark->string = "@Tessaro entry";
    group->addChild(mark);
    group->addChild(new SoCone);
    return group;
  };
  const std::vector<std::pair<const char*, std::function<SoNode*()>>> nodes = {
    {"group like a wrapper", lookAlike},
    {"group holding a group like a wrapper",
     [lookAlike]() -> SoNode* {
       SoGroup* outer = lookAlike();
       outer->replaceChild(1, lookAlike());
       return outer;
     }},
    {"Info NULL", info("NULL")},
    {"Info @Tessaro null", info("@Tessaro null")},
    {"Info @Tessaro text x", info("@Tessaro text x")},
    {"Info @Tessaro text @Tessaro text x", info("@Tessaro text @Tessaro text x")},
    {"Info @Tessaro repeats 0", info("@Tessaro repeats 0")},
    {"Info @Tessaro entry", info("@Tessaro entry")},
  };
  // Where the scene holds the node: S a separator, K a scatter's markers [cube, node, null,
  // node], B a bar's bars [node].
  const char* arrangements[] = {"K", "B", "SK", "KS", "KB", "SKBS"};
  for (const auto& [nodeName, make] : nodes) {
    for (const char* arrangement : arrangements) {
      for (const char* name : {"", "L"}) {
        for (const bool binary : {false, true}) {
          SCOPED_TRACE(std::string(nodeName) + " in " + arrangement + (*name ? " named" : "") +
                       (binary ? " (binary)" : " (text)"));
          SoNode* node = make();
          node->setName(name);
          const std::string what = describe(node);
          SoSeparator* root = new SoSeparator;
          root->ref();
          SoCube* cube = new SoCube;
          cube->ref();
          for (const char* place = arrangement; *place; ++place) {
            if (*place == 'S') {
              auto* holder = new SoSeparator;
              holder->addChild(node);
              root->addChild(holder);
            } else if (*place == 'K') {
              auto* scatter = new PoGeneralizedScatter;
              scatter->markers.setNum(0);
              for (SoNode* entry : {static_cast<SoNode*>(cube), node, static_cast<SoNode*>(nullptr), node})
                scatter->markers.set1Value(scatter->markers.getNum(), entry);
              root->addChild(scatter);
            } else {
              auto* bar = new PoGeneralizedBar;
              bar->bars.setValue(node);
              root->addChild(bar);
            }
          }
          std::string warnings;
          const std::string file = writtenText(root, binary, warnings);
          EXPECT_EQ(warnings, "");
          EXPECT_EQ(describe(node), what);
          if (*name && !binary) {
            const size_t first = file.find("DEF L ");
            EXPECT_NE(first, std::string::npos);
            EXPECT_EQ(file.find("DEF L ", first + 1), std::string::npos) << file;
          }

          std::string errors;
          SoSeparator* read = readSceneTextWithErrors(file, errors);
          ASSERT_NE(read, nullptr) << errors << (binary ? "" : file);
          EXPECT_EQ(errors, "");
          ASSERT_EQ(read->getNumChildren(), int(std::string(arrangement).size()));
          std::vector<SoNode*> held;
          for (int i = 0; i < read->getNumChildren(); ++i) {
            SoNode* child = read->getChild(i);
            if (child->getTypeId() == SoSeparator::getClassTypeId()) {
              held.push_back(static_cast<SoSeparator*>(child)->getChild(0));
            } else if (child->isOfType(PoGeneralizedScatter::getClassTypeId())) {
              const SoMFNode& markers = static_cast<PoGeneralizedScatter*>(child)->markers;
              ASSERT_EQ(markers.getNum(), 4);
              EXPECT_EQ(describe(markers[0]), "Cube 2");
              EXPECT_EQ(markers[2], nullptr);
              held.push_back(markers[1]);
              held.push_back(markers[3]);
            } else {
              const SoMFNode& bars = static_cast<PoGeneralizedBar*>(child)->bars;
              ASSERT_EQ(bars.getNum(), 1);
              held.push_back(bars[0]);
            }
          }
          // Coin names "_" an unnamed node that the file holds in two places.
          const char* nameBack = *name || std::string(arrangement).size() == 1 ? name : "_";
          for (SoNode* back : held) {
            EXPECT_EQ(back, held.front());
            EXPECT_EQ(describe(back), what);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->getName(), SbName(nameBack));
          }
          // What the read gave writes the same text again.
          if (!binary) {
            EXPECT_EQ(withMadeUpNamesAlike(writtenText(read)), withMadeUpNamesAlike(file));
          }
          read->unref();
          root->unref();
          cube->unref();
        }
      }
    }
  }
}

// A write action applied to a path that passes by a kit counts the kit but never writes it: its
// lists hold the application's entries afterwards, untouched as far as sensors can tell, and
// the next writes of the scene read back as the lists are, in both forms.
TEST_F(NodeListFiles, WritesThatPassTheKitByLeaveItsListsAsTheyWere)
{
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    SoSeparator* root = new SoSeparator;
    root->ref();
    SoCube* shared = new SoCube;
    auto* before = new SoSeparator;
    before->addChild(shared);
    root->addChild(before);
    auto* scatter = new PoGeneralizedScatter;
    auto* info = new SoInfo;
    info->string = "NULL";
    SoCube* cube = new SoCube;
    const std::vector<SoNode*> entries = {nullptr, cube, cube, shared, info};
    scatter->markers.setNum(0);
    for (SoNode* entry : entries)
      scatter->markers.set1Value(scatter->markers.getNum(), entry);
    root->addChild(scatter);
    auto* sibling = new SoSphere;
    root->addChild(sibling);

    int changes = 0;
    SoFieldSensor sensor(&sensed, &changes);
    sensor.setPriority(0);
    sensor.attach(&scatter->markers);
    SoPath* path = new SoPath(root);
    path->ref();
    path->append(2);
    EXPECT_EQ(writtenText(path, binary).find("GeneralizedScatter {"), std::string::npos);
    path->unref();
    sensor.detach();
    EXPECT_EQ(changes, 0);
    ASSERT_EQ(scatter->markers.getNum(), int(entries.size()));
    for (int i = 0; i < scatter->markers.getNum(); ++i)
      EXPECT_EQ(scatter->markers[i], entries[size_t(i)]) << "entry " << i;

    // Coin counts the fields of a kit once until it writes the kit, so that the first write
    // after such a path counts none of them (it warns of nodes written but not counted, and a
    // node of the list that the scene holds too is written twice); the next write is whole.
    for (const bool first : {true, false}) {
      const bool binaryAgain = first ? binary : !binary;
      std::string warnings, errors;
      SoSeparator* read = readSceneTextWithErrors(writtenText(root, binaryAgain, warnings), errors);
      ASSERT_NE(read, nullptr) << errors;
      const std::vector<PoGeneralizedScatter*> back = scattersIn(read);
      ASSERT_EQ(back.size(), 1u);
      EXPECT_EQ(describeList(back.front()->markers), "null\nCube 2\nCube 2\nCube 2\nInfo \"NULL\"\n");
      EXPECT_EQ(back.front()->markers[1], back.front()->markers[2]);
      if (!first) {
        EXPECT_EQ(warnings, "");
        EXPECT_EQ(back.front()->markers[3], findInScene(read, SoCube::getClassTypeId()));
      }
      read->unref();
    }
    root->unref();
  }
  // A kit made afterwards, perhaps where a freed one stood, writes and reads as any other.
  SoMFNode* nodes = nullptr;
  SoSeparator* root = kitWithList("PoGeneralizedScatter", nodes);
  nodes->set1Value(0, nullptr);
  nodes->set1Value(1, new SoCube);
  SoSeparator* read = readSceneText(writtenText(root));
  ASSERT_NE(read, nullptr);
  read->ref();
  EXPECT_EQ(describeList(*readList(read)), "null\nCube 2\n");
  read->unref();
  root->unref();
}

} // namespace
