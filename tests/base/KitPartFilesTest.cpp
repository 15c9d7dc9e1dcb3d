// Kits in scene files, over every kit class of the library: a part that the constructor fills and
// the application emptied reads back empty, a part the application filled with a node of its
// own reads back as that node, and a kit that a field connection reaches before the scene does
// is written whole. In both file forms, the scene read writes the file it was read from.

#include <gtest/gtest.h>

#include "NodeSearch.h"
#include "SceneText.h"
#include "TestNodes.h"
#include "TessaroTest.h"

#include <Tessaro/base/PoBase.h>
#include <Tessaro/charts/PoGeneralizedScatter.h>
#include <Tessaro/legends/PoItemLegend.h>

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/fields/SoSFShort.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec2f.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/lists/SoNodeList.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class KitPartFiles : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

// Reaches the parts that a kit keeps to itself as well.
struct AnyPart : SoBaseKit {
  static SbBool set(SoBaseKit* kit, const SbName& name, SoNode* node)
  {
    return (kit->*&AnyPart::setAnyPart)(name, node, TRUE);
  }
};

SoNode* partOf(SoNode* kit, const SbName& name)
{
  return static_cast<SoSFNode*>(kit->getField(name))->getValue();
}

// The leaf parts that a new kit of the class holds. The callbacks through which a library kit
// rebuilds are its own: every read makes them anew.
std::vector<SbName> filledParts(SoType type)
{
  auto* kit = static_cast<SoBaseKit*>(type.createInstance());
  kit->ref();
  std::vector<SbName> parts;
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  for (int i = 1; i < catalog->getNumEntries(); ++i) {
    const SbName& name = catalog->getName(i);
    const bool rebuildCallback = type.isDerivedFrom(PoBase::getClassTypeId()) &&
                                 (name == "catchActionCallback" || name == "catchActionLevel2Callback");
    if (catalog->isLeaf(i) && partOf(kit, name) && !rebuildCallback)
      parts.push_back(name);
  }
  kit->unref();
  return parts;
}

// The kits build their parts.
void build(SoNode* root)
{
  SoGetBoundingBoxAction box{SbViewportRegion(200, 200)};
  box.apply(root);
}

// Every field of the node that holds no node, as "name value" lines.
std::string fieldValues(SoNode* node)
{
  SoFieldList fields;
  std::string text;
  for (int i = 0; i < node->getFields(fields); ++i) {
    if (fields[i]->isOfType(SoSFNode::getClassTypeId()) || fields[i]->isOfType(SoMFNode::getClassTypeId()))
      continue;
    SbName name;
    SbString value;
    node->getFieldName(fields[i], name);
    fields[i]->get(value);
    text += std::string(name.getString()) + " " + value.getString() + "\n";
  }
  return text;
}

int nodeCount(SoNode* root)
{
  return countOfType(root, SoNode::getClassTypeId());
}

const char* formName(bool binary)
{
  return binary ? ", binary" : ", text";
}

// The file of `root`, after the scene read from it (both built) was compared with `root` by
// `compare`; the read scene is written again with the same bytes, and nothing reads in error.
template <class Compare>
void writeReadCompare(SoNode* root, bool binary, Compare compare)
{
  build(root);
  const std::string file = writtenText(root, binary);
  std::string errors;
  SoSeparator* read = readSceneTextWithErrors(file, errors);
  EXPECT_EQ(errors, "");
  ASSERT_NE(read, nullptr);
  build(read);
  EXPECT_EQ(nodeCount(read), nodeCount(root));
  compare(read);
  EXPECT_EQ(writtenText(read, binary), file);
  read->unref();
}

// A part that the application emptied stays empty: the reader's constructor does not fill it
// again (a legend's black background, a kit's light model). Parts that the kit makes again at
// each build are made again from the file too.
TEST_F(KitPartFiles, EmptiedPartsReadBackEmpty)
{
  const std::vector<SoType> kits = libraryKitClasses();
  ASSERT_GT(kits.size(), 100u);
  int emptied = 0;
  for (const SoType& type : kits) {
    for (const SbName& part : filledParts(type)) {
      for (const bool binary : {false, true}) {
        SCOPED_TRACE(std::string(type.getName().getString()) + "." + part.getString() + formName(binary));
        SoSeparator* root = new SoSeparator;
        root->ref();
        auto* kit = static_cast<SoBaseKit*>(type.createInstance());
        root->addChild(kit);
        ASSERT_TRUE(AnyPart::set(kit, part, nullptr));
        writeReadCompare(root, binary, [&](SoSeparator* read) {
          SoNode* back = read->getChild(0);
          EXPECT_EQ(partOf(back, part) == nullptr, partOf(kit, part) == nullptr);
          EXPECT_EQ(fieldValues(back), fieldValues(kit));
        });
        emptied += partOf(kit, part) == nullptr;
        root->unref();
      }
    }
  }
  // The parts a build does not fill again: a file must keep each of them empty.
  EXPECT_GT(emptied, 2 * 80);
}

// The stand-in of an emptied part stays alive after the read empties the part again: a later USE
// of its name in the file (a crafted one: the library writes none) met freed memory before.
TEST_F(KitPartFiles, AUseOfAnEmptiedPartsStandInFindsIt)
{
  int uses = 0;
  for (const SoType& type : libraryKitClasses()) {
    for (const SbName& part : filledParts(type)) {
      SCOPED_TRACE(std::string(type.getName().getString()) + "." + part.getString());
      SoSeparator* root = new SoSeparator;
      root->ref();
      auto* kit = static_cast<SoBaseKit*>(type.createInstance());
      root->addChild(kit);
      ASSERT_TRUE(AnyPart::set(kit, part, nullptr));
      std::string file = writtenText(root);
      root->unref();
      if (file.find("Tessaro_null_part") == std::string::npos)
        continue;
      const size_t end = file.rfind('}');
      ASSERT_NE(end, std::string::npos);
      file.insert(end, "Separator { USE Tessaro_null_part }\n");
      std::string errors;
      SoSeparator* read = readSceneTextWithErrors(file, errors);
      ASSERT_NE(read, nullptr) << errors;
      EXPECT_EQ(errors, "");
      EXPECT_EQ(partOf(read->getChild(0), part), nullptr);
      auto* used = static_cast<SoSeparator*>(read->getChild(1));
      ASSERT_EQ(used->getNumChildren(), 1);
      EXPECT_EQ(used->getChild(0)->getName(), SbName("Tessaro_null_part"));
      read->unref();
      ++uses;
    }
  }
  EXPECT_GT(uses, 80);
}

// A write applied to a path that passes by a kit counts the kit and never writes it: the emptied
// part holds no stand-in afterwards, its default mark is as it was, and the next write of the
// scene keeps the part empty. A kit made where such a kit was freed writes its own parts.
TEST_F(KitPartFiles, AWriteThatPassesAKitByLeavesItsEmptiedPartEmpty)
{
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    SoSeparator* root = new SoSeparator;
    root->ref();
    auto* legend = new PoItemLegend;
    root->addChild(legend);
    root->addChild(new SoSphere);
    ASSERT_TRUE(legend->setPart("backgroundApp", nullptr));
    SoField* part = legend->getField("backgroundApp");
    const SbBool wasDefault = part->isDefault();

    SoPath* path = new SoPath(root);
    path->ref();
    path->append(1);
    EXPECT_EQ(writtenText(path, binary).find("ItemLegend"), std::string::npos);
    path->unref();
    EXPECT_EQ(legend->getPart("backgroundApp", FALSE), nullptr);
    EXPECT_EQ(part->isDefault(), wasDefault);

    SoSeparator* read = readSceneText(writtenText(root, binary));
    ASSERT_NE(read, nullptr);
    read->ref();
    EXPECT_EQ(static_cast<PoItemLegend*>(read->getChild(0))->getPart("backgroundApp", FALSE), nullptr);
    read->unref();
    EXPECT_EQ(legend->getPart("backgroundApp", FALSE), nullptr);
    root->unref();
  }
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    auto* gone = new PoItemLegend;
    gone->ref();
    gone->setPart("backgroundApp", nullptr);
    SoPath* path = new SoPath(new SoSeparator);
    path->ref();
    static_cast<SoSeparator*>(path->getHead())->addChild(gone);
    static_cast<SoSeparator*>(path->getHead())->addChild(new SoSphere);
    path->append(1);
    writtenText(path);
    path->unref();
    gone->unref();

    auto* next = new PoItemLegend;
    next->ref();
    SoNode* background = next->getPart("backgroundApp", FALSE);
    ASSERT_NE(background, nullptr);
    const std::string file = writtenText(next);
    EXPECT_EQ(next->getPart("backgroundApp", FALSE), background);
    EXPECT_EQ(file.find("Tessaro_null_part"), std::string::npos) << file;
    next->unref();
  }
}

// A part that the application filled with a node of its own, a new one of the part's type, reads
// back as that node rather than the constructor's: a scatter's empty appearance kit has no light
// model after a read, and the next file is the same.
TEST_F(KitPartFiles, PartsTheApplicationFilledReadBackAsItsNodes)
{
  for (const SoType& type : libraryKitClasses()) {
    for (const SbName& part : filledParts(type)) {
      for (const bool binary : {false, true}) {
        SCOPED_TRACE(std::string(type.getName().getString()) + "." + part.getString() + formName(binary));
        SoSeparator* root = new SoSeparator;
        root->ref();
        auto* kit = static_cast<SoBaseKit*>(type.createInstance());
        root->addChild(kit);
        const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
        const SoType partType = catalog->getDefaultType(catalog->getPartNumber(part));
        ASSERT_TRUE(AnyPart::set(kit, part, static_cast<SoNode*>(partType.createInstance())));
        writeReadCompare(root, binary, [&](SoSeparator* read) {
          SoNode* back = read->getChild(0);
          SoNode* backPart = partOf(back, part);
          ASSERT_NE(backPart, nullptr);
          EXPECT_EQ(writtenText(backPart), writtenText(partOf(kit, part)));
          EXPECT_EQ(fieldValues(back), fieldValues(kit));
        });
        root->unref();
      }
    }
  }
}

// A file that the library wrote is written again with the same bytes after a read, the second
// time too: the application's empty appearance kit is neither dropped nor replaced by the
// constructor's.
TEST_F(KitPartFiles, TheApplicationsEmptyAppearanceKitStaysThroughReadsAndWrites)
{
  const std::string file = "#Inventor V2.1 ascii\n\n"
                           "PoGeneralizedScatter { markers [ Sphere { } ] appearance AppearanceKit { } }\n";
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    SoSeparator* read = readSceneText(file);
    ASSERT_NE(read, nullptr);
    read->ref();
    std::string previous = writtenText(read, binary);
    read->unref();
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      read = readSceneText(previous);
      ASSERT_NE(read, nullptr);
      read->ref();
      auto* scatter = dynamic_cast<PoGeneralizedScatter*>(read->getChild(0));
      ASSERT_NE(scatter, nullptr);
      auto* appearance = dynamic_cast<SoAppearanceKit*>(partOf(scatter, "appearance"));
      ASSERT_NE(appearance, nullptr);
      EXPECT_EQ(appearance->getPart("lightModel", FALSE), nullptr);
      EXPECT_EQ(scatter->markers.getNum(), 1);
      const std::string again = writtenText(read, binary);
      EXPECT_EQ(again, previous);
      previous = again;
      read->unref();
    }
  }
}

// The parts for an appearance kit that a new kit of the class leaves empty.
std::vector<SbName> emptyAppearanceParts(SoType type)
{
  auto* kit = static_cast<SoBaseKit*>(type.createInstance());
  kit->ref();
  std::vector<SbName> parts;
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  for (int i = 1; i < catalog->getNumEntries(); ++i)
    if (catalog->isLeaf(i) && catalog->getDefaultType(i).isDerivedFrom(SoAppearanceKit::getClassTypeId()) &&
        !partOf(kit, catalog->getName(i)))
      parts.push_back(catalog->getName(i));
  kit->unref();
  return parts;
}

// An application's empty appearance kit in a part that a new kit leaves empty reads back as that
// node: named, it is found by its name; shared by two kits, both hold it again. Such parts were left
// out of the file, as those holding the appearance kits that the kit's own builds leave empty.
TEST_F(KitPartFiles, AnApplicationsEmptyAppearanceKitKeepsItsNameAndItsSharing)
{
  int classes = 0;
  int sharing = 0;
  for (const SoType& type : libraryKitClasses()) {
    const std::vector<SbName> parts = emptyAppearanceParts(type);
    classes += !parts.empty();
    for (const SbName& part : parts) {
      for (const bool binary : {false, true}) {
        SCOPED_TRACE(std::string(type.getName().getString()) + "." + part.getString() + formName(binary));
        // The first kit holds a named appearance kit, the two others share an unnamed one.
        SoSeparator* root = new SoSeparator;
        root->ref();
        std::vector<SoBaseKit*> kits;
        for (int i = 0; i < 3; ++i) {
          kits.push_back(static_cast<SoBaseKit*>(type.createInstance()));
          root->addChild(kits.back());
        }
        auto* named = new SoAppearanceKit;
        named->setName("myApp");
        auto* shared = new SoAppearanceKit;
        ASSERT_TRUE(AnyPart::set(kits[0], part, named));
        ASSERT_TRUE(AnyPart::set(kits[1], part, shared));
        ASSERT_TRUE(AnyPart::set(kits[2], part, shared));
        build(root);
        ASSERT_EQ(partOf(kits[0], part), named);
        // A kit may take a copy of its own of what it shares (a histogram colouring its bars).
        const bool sharedKept = partOf(kits[1], part) == shared && partOf(kits[2], part) == shared;
        sharing += sharedKept;

        const std::string file = writtenText(root, binary);
        // Only the node read back bears the name now.
        named->setName("");
        SoSeparator* read = readSceneText(file);
        named->setName("myApp");
        ASSERT_NE(read, nullptr);
        read->ref();
        ASSERT_EQ(read->getNumChildren(), 3);
        SoNode* readNamed = partOf(read->getChild(0), part);
        ASSERT_NE(readNamed, nullptr);
        EXPECT_TRUE(readNamed->isOfType(SoAppearanceKit::getClassTypeId()));
        SoNodeList found;
        EXPECT_EQ(SoNode::getByName("myApp", found), 2);
        EXPECT_GE(found.find(readNamed), 0);
        if (sharedKept) {
          SoNode* readShared = partOf(read->getChild(1), part);
          ASSERT_NE(readShared, nullptr);
          EXPECT_EQ(partOf(read->getChild(2), part), readShared);
          EXPECT_NE(readShared, readNamed);
        }
        // Coin names the shared node "_+0" in the first file and "_" in those after: the second
        // file is written again with the same bytes.
        build(read);
        const std::string second = writtenText(read, binary);
        SoSeparator* again = readSceneText(second);
        ASSERT_NE(again, nullptr);
        again->ref();
        build(again);
        EXPECT_EQ(writtenText(again, binary), second);
        again->unref();
        read->unref();
        root->unref();
      }
    }
  }
  EXPECT_GT(classes, 50);
  EXPECT_GT(sharing, 2 * 50);
}

// Gives the kit's fields of the common kinds (numbers, flags, vectors, colours, enumerations, texts
// and lists of numbers and texts) values other than their defaults; the fields changed.
std::vector<SbName> changeValues(SoNode* kit)
{
  SoFieldList fields;
  std::vector<SbName> changed;
  for (int i = 0; i < kit->getFields(fields); ++i) {
    SoField* field = fields[i];
    if (field->isOfType(SoSFFloat::getClassTypeId())) {
      auto* value = static_cast<SoSFFloat*>(field);
      value->setValue(value->getValue() + 0.5f);
    } else if (field->isOfType(SoSFBool::getClassTypeId())) {
      auto* value = static_cast<SoSFBool*>(field);
      value->setValue(!value->getValue());
    } else if (field->isOfType(SoSFVec2f::getClassTypeId())) {
      auto* value = static_cast<SoSFVec2f*>(field);
      value->setValue(value->getValue() + SbVec2f(0.5f, 0.25f));
    } else if (field->isOfType(SoSFVec3f::getClassTypeId())) {
      auto* value = static_cast<SoSFVec3f*>(field);
      value->setValue(value->getValue() + SbVec3f(0.5f, 0.25f, 0.125f));
    } else if (field->isOfType(SoSFColor::getClassTypeId())) {
      static_cast<SoSFColor*>(field)->setValue(0.25f, 0.5f, 0.75f);
    } else if (field->isOfType(SoSFInt32::getClassTypeId())) {
      auto* value = static_cast<SoSFInt32*>(field);
      value->setValue(value->getValue() + 1);
    } else if (field->isOfType(SoSFShort::getClassTypeId())) {
      auto* value = static_cast<SoSFShort*>(field);
      value->setValue(short(value->getValue() + 1));
    } else if (field->isOfType(SoSFString::getClassTypeId())) {
      static_cast<SoSFString*>(field)->setValue("changed");
    } else if (field->getTypeId() == SoSFEnum::getClassTypeId()) {
      auto* value = static_cast<SoSFEnum*>(field);
      SbName name;
      for (int j = 0; j < value->getNumEnums(); ++j)
        if (value->getEnum(j, name) != value->getValue()) {
          value->setValue(value->getEnum(j, name));
          break;
        }
      if (value->isDefault())
        continue;
    } else if (field->isOfType(SoMFFloat::getClassTypeId())) {
      auto* values = static_cast<SoMFFloat*>(field);
      values->set1Value(values->getNum(), 0.75f);
    } else if (field->isOfType(SoMFString::getClassTypeId())) {
      auto* values = static_cast<SoMFString*>(field);
      values->set1Value(values->getNum(), "added");
    } else {
      continue;
    }
    SbName name;
    kit->getFieldName(field, name);
    changed.push_back(name);
  }
  return changed;
}

bool hasValuesToChange(SoType type)
{
  auto* kit = static_cast<SoNode*>(type.createInstance());
  kit->ref();
  const bool changed = !changeValues(kit).empty();
  kit->unref();
  return changed;
}

// A kit that feeds a field of a node the scene writes before it: Coin writes it at the connection,
// where it was written without its fields (its values read back as defaults, and a binary file
// did not read). It is written whole there, and the scene's reference to it is a USE.
TEST_F(KitPartFiles, AKitThatAConnectionReachesFirstIsWrittenWhole)
{
  enum class Order { ConnectionFirst, KitFirst };
  int tested = 0;
  for (const SoType& type : libraryKitClasses()) {
    // A kit of parts alone (the base kits) feeds no field.
    if (!hasValuesToChange(type))
      continue;
    ++tested;
    for (const Order order : {Order::ConnectionFirst, Order::KitFirst}) {
      for (const bool binary : {false, true}) {
        SCOPED_TRACE(std::string(type.getName().getString()) +
                     (order == Order::ConnectionFirst ? ", connection first" : ", kit first") + formName(binary));
        auto* feeding = static_cast<SoBaseKit*>(type.createInstance());
        auto* fed = static_cast<SoBaseKit*>(type.createInstance());
        // Named, so that the file names it as the application does.
        feeding->setName("Feeding");
        const std::vector<SbName> changed = changeValues(feeding);
        ASSERT_FALSE(changed.empty());
        fed->getField(changed.front())->connectFrom(feeding->getField(changed.front()));
        SoSeparator* root = new SoSeparator;
        root->ref();
        root->addChild(order == Order::ConnectionFirst ? fed : feeding);
        root->addChild(order == Order::ConnectionFirst ? feeding : fed);
        const int feedingIndex = order == Order::ConnectionFirst ? 1 : 0;
        writeReadCompare(root, binary, [&](SoSeparator* read) {
          ASSERT_EQ(read->getNumChildren(), 2);
          SoNode* back = read->getChild(feedingIndex);
          EXPECT_EQ(back->getName(), SbName("Feeding"));
          EXPECT_EQ(fieldValues(back), fieldValues(feeding));
          SoField* master = nullptr;
          ASSERT_TRUE(read->getChild(1 - feedingIndex)->getField(changed.front())->getConnectedField(master));
          EXPECT_EQ(master->getContainer(), back);
        });
        root->unref();
      }
    }
  }
  EXPECT_GT(tested, 100);
}

// A part that the application connected, in every kit class: the file holds the node the part
// has, without the connection (a read refuses a connected part). Coin wrote the name of such a
// part alone where the kit leaves the part out, and the file did not read. The application's
// connection is as it was after the write, and the part keeps the kit's own node throughout: a
// connection gives a part nothing.
TEST_F(KitPartFiles, AConnectedPartIsWrittenAsItsNode)
{
  int tested = 0;
  for (const SoType& type : libraryKitClasses()) {
    for (const SbName& part : filledParts(type)) {
      for (const bool binary : {false, true}) {
        SCOPED_TRACE(std::string(type.getName().getString()) + "." + part.getString() + formName(binary));
        auto* kit = static_cast<SoBaseKit*>(type.createInstance());
        SoSeparator* root = new SoSeparator;
        root->ref();
        root->addChild(kit);
        build(root);
        auto* partField = static_cast<SoSFNode*>(kit->getField(part));
        // Fed by a node field that holds the part's own node.
        auto* holder = new PoGeneralizedScatter;
        root->insertChild(holder, 0);
        SoNode* own = partField->getValue();
        own->setName("Given");
        holder->material = own;
        ASSERT_TRUE(partField->connectFrom(&holder->material));
        const FileRoundTrip back = fileRoundTrip(root, binary);
        const std::string& file = back.file;
        SoSeparator* read = back.scene;
        EXPECT_EQ(back.warnings, "");
        EXPECT_EQ(back.errors, "");
        ASSERT_NE(read, nullptr) << (binary ? "" : file);
        ASSERT_EQ(read->getNumChildren(), 2);
        EXPECT_FALSE(read->getChild(1)->getField(part)->isConnected());
        build(read);
        EXPECT_EQ(writtenText(read, binary), file);
        read->unref();
        SoField* master = nullptr;
        EXPECT_TRUE(partField->getConnectedField(master));
        EXPECT_EQ(master, &holder->material);
        EXPECT_EQ(partField->getValue(), own);
        root->unref();
        ++tested;
      }
    }
  }
  EXPECT_GT(tested, 200);
}

// A kit that only a connection reaches is not in the file, as for Coin's own nodes, and its next
// write, in a scene of its own, is as if that write had never been.
TEST_F(KitPartFiles, AKitOnlyAConnectionReachesStaysOutOfTheFile)
{
  for (const SoType& type : libraryKitClasses()) {
    if (!hasValuesToChange(type))
      continue;
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(std::string(type.getName().getString()) + formName(binary));
      auto* feeding = static_cast<SoBaseKit*>(type.createInstance());
      feeding->ref();
      const std::vector<SbName> changed = changeValues(feeding);
      ASSERT_FALSE(changed.empty());
      auto* fed = static_cast<SoBaseKit*>(type.createInstance());
      fed->ref();
      fed->getField(changed.front())->connectFrom(feeding->getField(changed.front()));
      const std::string fedFile = writtenText(fed, binary);
      SoSeparator* read = readSceneText(fedFile);
      ASSERT_NE(read, nullptr);
      read->ref();
      EXPECT_EQ(nodeCount(read), nodeCount(fed) + 1);
      EXPECT_EQ(fieldValues(read->getChild(0)), fieldValues(fed));
      read->unref();

      const std::string alone = writtenText(feeding, binary);
      fed->unref();
      EXPECT_EQ(alone, writtenText(feeding, binary));
      if (!binary) {
        EXPECT_EQ(alone.find("DEF "), std::string::npos) << alone;
      }
      feeding->unref();
    }
  }
}

} // namespace
