// Writes, writes applied to paths and copies of kits in any order, over every kit and view class of
// the library, in both file forms: a copy is the kit it was made from whatever was written before,
// and a save of the scene gives the file it gives without the path writes before it. Coin's kit
// marks what a file leaves out of a kit, and of the kits its parts hold, when it counts the kit, and
// nothing put the marks back: a copy after a write left out the parts so marked, or ended in a null
// read in Coin's copy of the parts (a view, an axis group). Coin also keeps what it counted of a kit
// until it writes the kit: after a write applied to a path that passes a kit by, the next save left
// out the kit's marks and the references of its fields (a shared node written twice, "writeref <
// 0", a crash).

#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "SceneText.h"
#include "TestNodes.h"
#include "TessaroTest.h"

#include <Tessaro/charts/PoGeneralizedBar.h>
#include <Tessaro/charts/PoGeneralizedScatter.h>

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodekits/SoSeparatorKit.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class KitWriteSequences : public MessageCapture {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

void build(SoNode* root)
{
  SoGetBoundingBoxAction box{SbViewportRegion(200, 200)};
  box.apply(root);
}

bool hasPart(SoBaseKit* kit, const char* name)
{
  return kit->getNodekitCatalog()->getPartNumber(name) != SO_CATALOG_NAME_NOT_FOUND;
}

// A kit of the class as an application fills it: a draw style of its own in the appearance kit, a
// camera and a scene in a view, the scene holding kits of Coin's (a separator kit holding another:
// Coin's copy of it, once written, ended in a null read).
SoBaseKit* applicationKit(SoType type)
{
  auto* kit = static_cast<SoBaseKit*>(type.createInstance());
  if (hasPart(kit, "appearance")) {
    auto* style = new SoDrawStyle;
    style->lineWidth = 2.0f;
    kit->setPart("appearance.drawStyle", style);
  }
  if (hasPart(kit, "cameraKit"))
    kit->setPart("cameraKit.camera", new SoOrthographicCamera);
  if (hasPart(kit, "scene")) {
    auto* scene = new SoGroup;
    scene->addChild(new SoCube);
    auto* inner = new SoSeparatorKit;
    inner->setPart("appearance.material", new SoMaterial);
    auto* separatorKit = new SoSeparatorKit;
    separatorKit->setPart("childList[0]", inner);
    scene->addChild(separatorKit);
    kit->setPart("scene", scene);
  }
  return kit;
}

// How a kit comes to hold its parts.
enum class Filled { ByTheApplication, ByAFile };

// A kit of the class, filled so, and built; referenced, for the caller to unref.
SoBaseKit* filledKit(SoType type, Filled filled)
{
  SoBaseKit* kit = applicationKit(type);
  kit->ref();
  if (filled == Filled::ByAFile) {
    SoSeparator* read = readSceneText(writtenText(kit));
    kit->unref();
    if (!read)
      return nullptr;
    read->ref();
    kit = static_cast<SoBaseKit*>(read->getChild(0));
    kit->ref();
    read->unref();
  }
  build(kit);
  return kit;
}

// What a kit holds: its file once built, and the type of the node in each of its parts.
std::string contents(SoBaseKit* kit)
{
  build(kit);
  std::string text = writtenText(kit);
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  for (int i = 1; i < catalog->getNumEntries(); ++i) {
    SoNode* node = static_cast<SoSFNode*>(kit->getField(catalog->getName(i)))->getValue();
    text += std::string(catalog->getName(i).getString()) + " " + (node ? node->getTypeId().getName().getString() : "-");
    text += "\n";
  }
  return text;
}

// The writes made of a scene { Cube, kit } before the kit is copied or the scene saved.
enum class Write { Whole, PathThroughTheKit, PathPassingTheKitBy };

struct WriteStep {
  Write write;
  bool binary;
};

struct Sequence {
  const char* name;
  std::vector<WriteStep> steps;
};

// Before a copy: writes of the kit, and writes that count it and do not write it.
const Sequence copySequences[] = {
  {"a text write", {{Write::Whole, false}}},
  {"a binary write", {{Write::Whole, true}}},
  {"a binary write of a path through the kit", {{Write::PathThroughTheKit, true}}},
  {"a text write of a path passing the kit by", {{Write::PathPassingTheKitBy, false}}},
  {"writes of paths passing the kit by, text then binary then text",
   {{Write::PathPassingTheKitBy, false}, {Write::PathPassingTheKitBy, true}, {Write::PathPassingTheKitBy, false}}},
};

// Before a save: writes of paths, before which the scene was not saved.
const Sequence saveSequences[] = {
  {"a text write of a path through the kit", {{Write::PathThroughTheKit, false}}},
  {"a binary write of a path passing the kit by", {{Write::PathPassingTheKitBy, true}}},
  {"writes of paths passing the kit by, text then binary then text",
   {{Write::PathPassingTheKitBy, false}, {Write::PathPassingTheKitBy, true}, {Write::PathPassingTheKitBy, false}}},
};

// The debug messages of the writes (Coin's "writeref < 0" among them).
std::string applyWrites(SoSeparator* root, const Sequence& sequence)
{
  std::string warnings;
  for (const WriteStep& step : sequence.steps) {
    std::string given;
    if (step.write == Write::Whole) {
      writtenText(root, step.binary, given);
    } else {
      SoPath* path = new SoPath(root);
      path->ref();
      if (step.write == Write::PathPassingTheKitBy) {
        path->append(0);
      } else {
        path->append(1);
        // Into the kit's first part, when it holds any (a base view holds none).
        SoChildList* children = root->getChild(1)->getChildren();
        if (children && children->getLength() > 0)
          path->append(0);
      }
      const CoinDebugMessages messages;
      writtenText(path, step.binary);
      given = messages.text();
      path->unref();
    }
    warnings += given;
  }
  return warnings;
}

// The scene { Cube, kit }, referenced.
SoSeparator* sceneAround(SoBaseKit* kit)
{
  auto* root = new SoSeparator;
  root->ref();
  root->addChild(new SoCube);
  root->addChild(kit);
  return root;
}

std::string caseName(SoType type, Filled filled, const char* what)
{
  return std::string(type.getName().getString()) +
         (filled == Filled::ByAFile ? ", filled by a file, " : ", filled by the application, ") + what;
}

// A copy made after writes of the kit, or of paths through it or passing it by, is the kit: the
// same fields, a node in the same parts, the same file. The kit itself is as it was.
TEST_F(KitWriteSequences, ACopyMadeAfterWritesIsTheKit)
{
  const std::vector<SoType> kits = libraryKitClasses();
  ASSERT_GT(kits.size(), 100u);
  for (const SoType& type : kits) {
    for (const Filled filled : {Filled::ByTheApplication, Filled::ByAFile}) {
      SoBaseKit* reference = filledKit(type, filled);
      ASSERT_NE(reference, nullptr) << type.getName().getString();
      const std::string expected = contents(reference);
      reference->unref();
      for (const Sequence& sequence : copySequences) {
        SCOPED_TRACE(caseName(type, filled, sequence.name));
        SoBaseKit* kit = filledKit(type, filled);
        ASSERT_NE(kit, nullptr);
        SoSeparator* root = sceneAround(kit);
        kit->unref();
        EXPECT_EQ(applyWrites(root, sequence), "");
        auto* copy = static_cast<SoBaseKit*>(kit->copy());
        copy->ref();
        EXPECT_EQ(contents(copy), expected);
        copy->unref();
        EXPECT_EQ(contents(kit), expected);
        root->unref();
      }
    }
  }
}

// What a kit read back from the file holds.
std::string readContents(const std::string& file)
{
  SoSeparator* read = readSceneText(file);
  if (!read)
    return "(no scene read back)";
  read->ref();
  std::string text = contents(static_cast<SoBaseKit*>(read->getChild(0)));
  read->unref();
  return text;
}

// A copy of the kit written and read back is the kit written and read back, in both forms: the
// copy's file is the kit's. (A list of nodes at its default was set in the copy, and written.)
TEST_F(KitWriteSequences, ACopyWrittenAndReadBackIsTheKit)
{
  for (const SoType& type : libraryKitClasses()) {
    for (const Filled filled : {Filled::ByTheApplication, Filled::ByAFile}) {
      for (const bool binary : {false, true}) {
        SCOPED_TRACE(caseName(type, filled, binary ? "binary" : "text"));
        SoBaseKit* kit = filledKit(type, filled);
        ASSERT_NE(kit, nullptr);
        auto* copy = static_cast<SoBaseKit*>(kit->copy());
        copy->ref();
        build(copy);
        std::string warnings;
        const std::string file = writtenText(copy, binary, warnings);
        EXPECT_EQ(warnings, "");
        const std::string kitFile = writtenText(kit, binary);
        EXPECT_EQ(file, kitFile);
        EXPECT_EQ(readContents(file), readContents(kitFile));
        copy->unref();
        kit->unref();
      }
    }
  }
}

// A save of the scene after writes of paths through the kit or passing it by is the save of the
// same scene without them, in both forms, with no warning.
TEST_F(KitWriteSequences, ASaveAfterPathWritesIsTheSaveWithoutThem)
{
  for (const SoType& type : libraryKitClasses()) {
    for (const Filled filled : {Filled::ByTheApplication, Filled::ByAFile}) {
      SoBaseKit* reference = filledKit(type, filled);
      ASSERT_NE(reference, nullptr) << type.getName().getString();
      SoSeparator* referenceRoot = sceneAround(reference);
      reference->unref();
      const std::string expectedText = writtenText(referenceRoot, false);
      const std::string expectedBinary = writtenText(referenceRoot, true);
      referenceRoot->unref();
      for (const Sequence& sequence : saveSequences) {
        SCOPED_TRACE(caseName(type, filled, sequence.name));
        SoBaseKit* kit = filledKit(type, filled);
        ASSERT_NE(kit, nullptr);
        SoSeparator* root = sceneAround(kit);
        kit->unref();
        EXPECT_EQ(applyWrites(root, sequence), "");
        std::string warnings;
        EXPECT_EQ(writtenText(root, false, warnings), expectedText);
        EXPECT_EQ(warnings, "");
        // The text save is a whole write: the binary one after it shows what the paths left too.
        applyWrites(root, sequence);
        EXPECT_EQ(writtenText(root, true, warnings), expectedBinary);
        EXPECT_EQ(warnings, "");
        root->unref();
      }
    }
  }
}

// Scenes whose kits share nodes, hold themselves, have a connected part or ignored fields, saved
// after writes of a path that passes them by: the save is the one without them. The scatter shared
// through a bar's list was written twice, its second DEF empty, and a scatter among its own markers
// crashed.
TEST_F(KitWriteSequences, SharedConnectedAndIgnoredFieldsAreSavedAsWithoutAPathWrite)
{
  struct Case {
    const char* name;
    std::function<SoSeparator*()> make;
  };
  const Case cases[] = {
    {"a scatter in a bar's list and in a group",
     [] {
       return readSceneText("#Inventor V2.1 ascii\n"
                            "Separator { Cube { } PoGeneralizedBar { bars [ DEF S PoGeneralizedScatter {"
                            " yValuesIndex 3 } ] } Group { USE S } }");
     }},
    {"a scatter among its own markers",
     [] {
       auto* root = new SoSeparator;
       root->addChild(new SoCube);
       auto* scatter = new PoGeneralizedScatter;
       scatter->setName("K");
       scatter->markers.set1Value(0, new SoCube);
       scatter->markers.set1Value(1, scatter);
       scatter->markers.set1Value(2, new SoCube);
       root->addChild(scatter);
       return root;
     }},
    {"a kit whose part the application connected",
     [] {
       auto* root = new SoSeparator;
       root->addChild(new SoCube);
       auto* holder = new PoGeneralizedScatter;
       // A node of the part's type, as the part holds it.
       auto* given = new SoAppearanceKit;
       given->setName("Given");
       holder->material = given;
       root->addChild(holder);
       auto* bar = new PoGeneralizedBar;
       bar->getField("appearance")->connectFrom(&holder->material);
       root->addChild(bar);
       return root;
     }},
    {"an axis with ignored fields, its own and its title appearance's",
     [] {
       return readSceneText("#Inventor V2.1 ascii\n"
                            "Separator { Cube { } PoLinearAxis { end 3 ~ titleVisibility VISIBILITY_ON"
                            " titleApp AppearanceKit { material Material { shininess 0.5 ~ } } } }");
     }},
  };
  for (const Case& c : cases) {
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (binary ? ", binary" : ", text"));
      SoSeparator* reference = c.make();
      ASSERT_NE(reference, nullptr);
      reference->ref();
      build(reference);
      const std::string expected = writtenText(reference, binary);
      reference->unref();

      SoSeparator* root = c.make();
      root->ref();
      build(root);
      SoPath* path = new SoPath(root);
      path->ref();
      path->append(0);
      writtenText(path, binary);
      writtenText(path, !binary);
      path->unref();
      std::string warnings;
      EXPECT_EQ(writtenText(root, binary, warnings), expected);
      EXPECT_EQ(warnings, "");
      root->unref();
    }
  }
}

} // namespace
