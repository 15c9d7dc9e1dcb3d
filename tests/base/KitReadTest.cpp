// Coin's kit reader sets up a kit's connections after its read whether or not the read succeeded,
// on parts that it cleared or set half: a view then drew its background into a part of a kit
// being dropped, and crashed. A library kit whose read fails is refused with Coin's read error
// alone, and nothing of the library touches its parts; one whose read succeeds has its
// connections up as a new kit has.

#include <gtest/gtest.h>

#include "RebuildKit.h"
#include "SceneText.h"
#include "TessaroTest.h"
#include "TestNodes.h"

#include <Tessaro/base/PoBase.h>
#include <Tessaro/views/PoSceneView.h>

#include <Inventor/SoType.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/lists/SoTypeList.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

class KitReads : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    tessaroTestInit();
    if (PoRebuildKit::getClassTypeId() == SoType::badType())
      PoRebuildKit::initClass();
  }
};

const std::string c_header = "#Inventor V2.1 ascii\n\n";

// A type that a file can name for a part of type `type`: the type itself, or the first creatable
// type derived from it.
SoType creatable(SoType type)
{
  if (type.canCreateInstance())
    return type;
  SoTypeList derived;
  SoType::getAllDerivedFrom(type, derived);
  for (int i = 0; i < derived.getLength(); ++i)
    if (derived[i].canCreateInstance())
      return derived[i];
  return SoType::badType();
}

// Calls `use(type, catalog)` for each kit class of the library, with a new kit of the class alive
// during the call (the catalog is the class's).
template <class Use>
void forEachKitClass(Use use)
{
  for (const SoType& type : libraryNodeClasses()) {
    if (!type.isDerivedFrom(SoBaseKit::getClassTypeId()))
      continue;
    auto* kit = static_cast<SoBaseKit*>(type.createInstance());
    kit->ref();
    use(type, kit->getNodekitCatalog());
    kit->unref();
  }
}

// What ends a kit's text after one of its parts.
const struct {
  const char* name;
  const char* text;
} c_endings[] = {
  {"a misspelt field", " bogus 1 }\n"},
  {"an unknown USE", " USE nowhere }\n"},
  {"the end of the file", ""},
};

TEST_F(KitReads, EveryPartFollowedByAFaultFailsWithCoinsReadErrorAlone)
{
  // The errors Coin's own shape kit gives for the same text.
  std::vector<std::string> expected;
  for (const auto& ending : c_endings) {
    std::string errors;
    SoSeparator* root = readSceneTextWithErrors(c_header + "ShapeKit { shape Cube { }" + ending.text, errors);
    ASSERT_EQ(root, nullptr) << ending.name;
    expected.push_back(errors);
  }
  ASSERT_NE(expected[0], "");
  ASSERT_NE(expected[1], "");

  int kits = 0;
  int reads = 0;
  forEachKitClass([&](SoType type, const SoNodekitCatalog* catalog) {
    ++kits;
    // Entry 0 is the kit itself.
    for (int i = 1; i < catalog->getNumEntries(); ++i) {
      const SoType partType = creatable(catalog->getDefaultType(i));
      ASSERT_NE(partType, SoType::badType()) << catalog->getName(i).getString();
      const std::string head = c_header + type.getName().getString() + " { " + catalog->getName(i).getString() + " " +
                               partType.getName().getString() + " { }";
      for (size_t e = 0; e < std::size(c_endings); ++e) {
        const std::string file = head + c_endings[e].text;
        std::string errors;
        SoSeparator* root = readSceneTextWithErrors(file, errors);
        ++reads;
        if (root) {
          ADD_FAILURE() << "read: " << file;
          root->unref();
        }
        EXPECT_EQ(errors, expected[e]) << file;
      }
    }
  });
  EXPECT_GT(kits, 100);
  EXPECT_GT(reads, 3000);
}

// The first part of a kit class's catalog that is not a list, or "" when there is none.
std::string firstPartThatIsNoList(SoType kitType)
{
  auto* kit = static_cast<SoBaseKit*>(kitType.createInstance());
  kit->ref();
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  std::string name;
  for (int i = 1; i < catalog->getNumEntries() && name.empty(); ++i)
    if (!catalog->isList(i))
      name = catalog->getName(i).getString();
  kit->unref();
  return name;
}

// A list index on a part that is not a list (a typo such as "material[0]"), or a dot after a part
// that holds no kit ("shape.pp"), made Coin's kit reader take the part for a list or a kit and
// crash. Such a name is left unset, as an unknown part name is, at every level of the name; an
// index on a list part, at the kit's level or at a part's, still sets the list's entry.
TEST_F(KitReads, AnIndexOnNoListOrADotAfterNoKitIsLeftUnset)
{
  int refused = 0;
  int set = 0;
  forEachKitClass([&](SoType type, const SoNodekitCatalog* catalog) {
    // Names found only by a search of the parts below, or not at all, and an index after an entry.
    std::vector<std::string> refusedNames = {
      "material[0]",  "bogus[0]",       "callbackList[0].material[0]", "callbackList.[0]", ".[0]",
      "material.[0]", "appearance.[0]", "appearance.material.[0]"};
    std::vector<std::string> listNames = {"callbackList"};
    for (int i = 1; i < catalog->getNumEntries(); ++i) {
      const std::string part = catalog->getName(i).getString();
      if (catalog->isList(i))
        continue;
      refusedNames.push_back(part + "[0]");
      refusedNames.push_back(part + "[ep");
      const SoType partType = creatable(catalog->getDefaultType(i));
      if (!partType.isDerivedFrom(SoBaseKit::getClassTypeId())) {
        // A part that holds no kit has no parts.
        refusedNames.push_back(part + ".pp");
        continue;
      }
      const std::string inner = firstPartThatIsNoList(partType);
      if (!inner.empty())
        refusedNames.push_back(part + "." + inner + "[0]");
      if (partType.isDerivedFrom(PoBase::getClassTypeId()))
        listNames.push_back(part + ".callbackList");
    }
    for (const std::string& name : refusedNames) {
      const std::string file = c_header + type.getName().getString() + " { " + name + " Material { } }\n";
      std::string errors;
      SoSeparator* root = readSceneTextWithErrors(file, errors);
      ++refused;
      ASSERT_NE(root, nullptr) << file << errors;
      EXPECT_EQ(errors, "") << file;
      root->unref();
    }
    for (const std::string& name : listNames) {
      const std::string file = c_header + type.getName().getString() + " { " + name + "[0] Callback { } }\n";
      std::string errors;
      SoSeparator* root = readSceneTextWithErrors(file, errors);
      ++set;
      ASSERT_NE(root, nullptr) << file << errors;
      ASSERT_EQ(root->getNumChildren(), 1);
      auto* read = static_cast<SoBaseKit*>(root->getChild(0));
      const SbName listName(name.c_str());
      auto* list = static_cast<SoNodeKitListPart*>(read->getPart(listName, FALSE));
      ASSERT_NE(list, nullptr) << file;
      EXPECT_EQ(list->getNumChildren(), 1) << file;
      root->unref();
    }
  });
  EXPECT_GT(refused, 2000);
  EXPECT_GT(set, 108);
}

// The text of a new kit of the class, read from a file that names none of its parts.
std::string newKitText(SoType type)
{
  SoSeparator* root = readSceneText(c_header + type.getName().getString() + " { }");
  if (!root)
    return "";
  std::string text = writtenText(root->getChild(0));
  root->unref();
  return text;
}

// Catalog entry 0, "this", stands for the kit itself: Coin's kits take it for a part before or
// after a dot and crash ("this.appearance", "appearance.this"). A file's part name holding it so
// is left unset, as an unknown part name is, at every level of the name; "this" alone Coin leaves
// unset itself. Binary files hold no such names (Coin's binary reader takes no dot in a field name).
TEST_F(KitReads, ThisBeforeOrAfterADotIsLeftUnset)
{
  int names = 0;
  forEachKitClass([&](SoType type, const SoNodekitCatalog* catalog) {
    const std::string className = type.getName().getString();
    const std::string asNew = newKitText(type);
    ASSERT_NE(asNew, "") << className;
    // Every name in one file of the class, each given a node of the type of the part it names.
    std::string file = c_header + className + " {\n  this Info { }\n  this.this Info { }\n  this[0] Callback { }\n" +
                       "  callbackList[0].this Callback { }\n";
    names += 4;
    for (int i = 1; i < catalog->getNumEntries(); ++i) {
      const std::string part = catalog->getName(i).getString();
      const std::string partType = creatable(catalog->getDefaultType(i)).getName().getString();
      file += "  this." + part + " " + partType + " { }\n";
      ++names;
      if (!creatable(catalog->getDefaultType(i)).isDerivedFrom(SoBaseKit::getClassTypeId()))
        continue;
      file += "  " + part + ".this " + partType + " { }\n";
      ++names;
      const std::string inner = firstPartThatIsNoList(creatable(catalog->getDefaultType(i)));
      if (!inner.empty()) {
        file += "  " + part + ".this." + inner + " Info { }\n";
        ++names;
      }
    }
    file += "}\n";
    std::string errors;
    SoSeparator* root = readSceneTextWithErrors(file, errors);
    ASSERT_NE(root, nullptr) << file << errors;
    EXPECT_EQ(errors, "") << file;
    ASSERT_EQ(root->getNumChildren(), 1);
    EXPECT_EQ(writtenText(root->getChild(0)), asNew) << file;
    root->unref();
  });
  EXPECT_GT(names, 2000);
}

// A type that no part of type `partType` takes, or bad when the part takes any node.
SoType typeThatIsNot(SoType partType)
{
  for (const SoType type : {SoCallback::getClassTypeId(), SoInfo::getClassTypeId()})
    if (!type.isDerivedFrom(partType))
      return type;
  return SoType::badType();
}

// A file that gives a part a node of another type, named "Taken" and used again after the kit.
// Coin's kit reader refuses such a node where the part holds no other parts, and crashed on it
// where it does (a Callback in a legend's "titleSep"); the node it refused went at once, and the
// USE after the kit met freed memory. The kit reads as a new one where the part holds others, the
// part holds no such node, and the node stays for the USE.
TEST_F(KitReads, ANodeOfAnotherTypeThanItsPartIsLeftOut)
{
  const std::string c_binaryParts[] = {"PoLinearValueLegend.titleSep", "PoLinearValueLegend.title",
                                       "PoLinearValueLegend.callbackList", "PoSceneView.background"};
  int parts = 0;
  int holders = 0;
  int binaries = 0;
  forEachKitClass([&](SoType type, const SoNodekitCatalog* catalog) {
    const std::string className = type.getName().getString();
    const std::string asNew = newKitText(type);
    ASSERT_NE(asNew, "") << className;
    for (int i = 1; i < catalog->getNumEntries(); ++i) {
      const SoType wrong = typeThatIsNot(catalog->getType(i));
      if (wrong.isBad())
        continue;
      const std::string partName = catalog->getName(i).getString();
      const bool holder = !catalog->isLeaf(i);
      ++parts;
      holders += holder;

      const std::string text = c_header + "Separator { " + className + " { " + partName + " DEF Taken " +
                               wrong.getName().getString() + " { } } Separator { USE Taken } }";
      // The binary form, for a few: the part's field is given the node directly, as no setPart
      // would, and a write of that kit takes Coin's part search for granted.
      std::vector<std::string> files = {text};
      if (std::find(std::begin(c_binaryParts), std::end(c_binaryParts), className + "." + partName) !=
          std::end(c_binaryParts)) {
        auto* written = static_cast<SoBaseKit*>(type.createInstance());
        auto* taken = static_cast<SoNode*>(wrong.createInstance());
        taken->setName("Taken");
        auto* after = new SoSeparator;
        after->addChild(taken);
        auto* scene = new SoSeparator;
        scene->ref();
        scene->addChild(written);
        scene->addChild(after);
        static_cast<SoSFNode*>(written->getField(partName.c_str()))->setValue(taken);
        files.push_back(writtenText(scene, true));
        scene->unref();
        ++binaries;
      }
      for (const std::string& file : files) {
        const bool isBinary = &file != &files.front();
        SCOPED_TRACE(className + "." + partName + (isBinary ? " (binary)" : " (text)"));
        ASSERT_NE(file.find(wrong.getName().getString()), std::string::npos);
        std::string errors;
        SoSeparator* root = readSceneTextWithErrors(file, errors);
        ASSERT_NE(root, nullptr) << errors;
        EXPECT_EQ(errors, "");
        // A file of one separator reads as that separator.
        ASSERT_EQ(root->getNumChildren(), 2);
        auto* read = static_cast<SoBaseKit*>(root->getChild(0));
        ASSERT_EQ(read->getTypeId(), type);
        const SoNode* held = static_cast<const SoSFNode*>(read->getField(partName.c_str()))->getValue();
        EXPECT_TRUE(!held || held->isOfType(catalog->getType(i)));
        auto* used = static_cast<SoSeparator*>(root->getChild(1));
        ASSERT_EQ(used->getNumChildren(), 1);
        EXPECT_EQ(used->getChild(0)->getTypeId(), wrong);
        EXPECT_EQ(used->getChild(0)->getName(), SbName("Taken"));
        if (holder && !isBinary) {
          EXPECT_EQ(writtenText(read), asNew);
        }
        root->unref();
      }
    }
  });
  EXPECT_GT(parts, 1000);
  EXPECT_GT(holders, 100);

  // A kit used inside itself: the part is left out, and the kit lives on as the file's.
  std::string errors;
  SoSeparator* root = readSceneTextWithErrors(
    c_header + "Separator { DEF K PoLinearValueLegend { callbackList USE K } Separator { USE K } }", errors);
  ASSERT_NE(root, nullptr) << errors;
  ASSERT_EQ(root->getNumChildren(), 2);
  SoNode* kit = root->getChild(0);
  EXPECT_EQ(static_cast<const SoSFNode*>(kit->getField("callbackList"))->getValue(), nullptr);
  EXPECT_EQ(static_cast<SoSeparator*>(root->getChild(1))->getChild(0), kit);
  EXPECT_EQ(kit->getRefCount(), 2);
  root->unref();
  EXPECT_EQ(binaries, int(std::size(c_binaryParts)));
}

// Where the kit is in a file that gives its parts groups holding the kit: in each group itself,
// deeper down, or around the kit as a node still being read when the parts are.
const struct {
  const char* name;
  bool deeper; // in a group in each part's group
  bool around; // K names a separator around the kit
} c_kitInsideItsParts[] = {
  {"in the part's group", false, false},
  {"deeper down", true, false},
  {"around the kit", false, true},
};

// Whether a binary file holds the name, as the binary form writes a name: its length in a word,
// then its characters.
bool holdsBinaryName(const std::string& file, const std::string& name)
{
  std::string written(4, '\0');
  for (int i = 0; i < 4; ++i)
    written[size_t(i)] = char((name.size() >> (8 * (3 - i))) & 0xff);
  return file.find(written + name) != std::string::npos;
}

// The graph of such a file, the kit's parts given their groups straight through their fields (as
// no setPart would): returns the node named K.
SoNode* kitInsideItsParts(bool deeper, bool around, SoBaseKit* kit,
                          const std::vector<std::pair<std::string, SoType>>& groups)
{
  SoNode* named = kit;
  if (around) {
    auto* around = new SoSeparator;
    around->addChild(kit);
    named = around;
  }
  named->setName("K");
  for (const auto& [part, groupType] : groups) {
    auto* group = static_cast<SoGroup*>(groupType.createInstance());
    static_cast<SoSFNode*>(kit->getField(part.c_str()))->setValue(group);
    if (deeper) {
      auto* inner = new SoGroup;
      inner->addChild(kit);
      group->addChild(inner);
    } else {
      group->addChild(named);
    }
  }
  return named;
}

// A kit used inside its own parts, below the groups the file gives them: Coin's kit puts the parts
// below a part that holds others in place of the children the file gave its group, and the
// children it let go took the kit with them, or a node around it that was still being read
// (SIGSEGV in Coin's kit reader). Every kit and view reads such a file, in both forms, every part
// that takes a group given one, and the node named K lives on for a later USE. A part that holds
// no other parts keeps its group, and the kit holds itself.
TEST_F(KitReads, AKitInsideItsOwnPartsReads)
{
  int parts = 0;
  int binaries = 0;
  forEachKitClass([&](SoType type, const SoNodekitCatalog* catalog) {
    const std::string className = type.getName().getString();
    std::vector<std::pair<std::string, SoType>> groups;
    for (int i = 1; i < catalog->getNumEntries(); ++i) {
      const SoType groupType = creatable(catalog->getDefaultType(i));
      if (groupType.isDerivedFrom(SoGroup::getClassTypeId()))
        groups.emplace_back(catalog->getName(i).getString(), groupType);
    }
    if (groups.empty())
      return;
    parts += int(groups.size());
    for (const auto& where : c_kitInsideItsParts) {
      std::string text =
        c_header + "Separator {\n" + (where.around ? "DEF K Separator { " : "DEF K ") + className + " {\n";
      for (const auto& [part, groupType] : groups)
        text += "  " + part + " " + groupType.getName().getString() +
                (where.deeper ? " { Group { USE K } }\n" : " { USE K }\n");
      std::vector<std::string> files = {text + "}" + (where.around ? " }" : "") + "\nSeparator { USE K }\n}\n"};
      // The binary form, where the write holds the parts.
      {
        auto* kit = static_cast<SoBaseKit*>(type.createInstance());
        kit->ref();
        auto* scene = new SoSeparator;
        scene->ref();
        SoNode* named = kitInsideItsParts(where.deeper, where.around, kit, groups);
        scene->addChild(named);
        auto* after = new SoSeparator;
        after->addChild(named);
        scene->addChild(after);
        // The kits leave out the parts that their builds make, unless they write every part.
        const PoBase::NodeWriteFormat format = PoBase::getNodeWriteFormat();
        PoBase::setNodeWriteFormat(PoBase::PARTS_WRITE_FORMAT);
        files.push_back(writtenText(scene, true));
        PoBase::setNodeWriteFormat(format);
        for (const auto& group : groups) {
          binaries += holdsBinaryName(files.back(), group.first);
          // The kit holds itself through the group until the part lets go of it.
          static_cast<SoSFNode*>(kit->getField(group.first.c_str()))->setValue(nullptr);
        }
        scene->unref();
        kit->unref();
      }
      for (const std::string& file : files) {
        const bool isBinary = &file != &files.front();
        SCOPED_TRACE(className + ", " + where.name + (isBinary ? " (binary)" : " (text)"));
        std::string errors;
        SoSeparator* root = readSceneTextWithErrors(file, errors);
        ASSERT_NE(root, nullptr) << errors << (isBinary ? "" : file);
        EXPECT_EQ(errors, "");
        ASSERT_EQ(root->getNumChildren(), 2);
        SoNode* named = root->getChild(0);
        EXPECT_EQ(named->getName(), SbName("K"));
        auto* used = static_cast<SoSeparator*>(root->getChild(1));
        ASSERT_EQ(used->getNumChildren(), 1);
        EXPECT_EQ(used->getChild(0), named);
        auto* kit = static_cast<SoBaseKit*>(where.around ? static_cast<SoGroup*>(named)->getChild(0) : named);
        ASSERT_EQ(kit->getTypeId(), type);
        // A view empties the parts it hides.
        for (const auto& group : groups) {
          const SoNode* part = static_cast<const SoSFNode*>(kit->getField(group.first.c_str()))->getValue();
          EXPECT_TRUE(!part || part->isOfType(catalog->getType(catalog->getPartNumber(group.first.c_str()))))
            << group.first;
        }
        root->unref();
      }
    }
  });
  EXPECT_GT(parts, 600);
  EXPECT_GT(binaries, 1500);
}

// Coin's reader holds no reference to a node it names, while a kit may let go of a node its read
// gave a part before a later USE of its name: for a second value of the part, at its first build,
// or below a part that holds others, whose group's children it replaces by its parts. The kit keeps
// what its read gave its parts; the USE met freed memory before.
TEST_F(KitReads, ANodeThatAReadGaveAPartStaysForALaterUse)
{
  const struct {
    const char* kit;
    const char* used; // the type of the node named A
  } cases[] = {
    {"PoLinearValueLegend { title DEF A Group { } title Group { } }", "Group"},
    {"PoSceneView { background DEF A Separator { } isBackgroundVisible FALSE }", "Separator"},
    {"PoSceneView { background Separator { DEF A Cube { } } isBackgroundVisible FALSE }", "Cube"},
    {"PoLinearValueLegend { titleSep Separator { DEF A Cube { } } }", "Cube"},
    {"PoSceneView { topSep Separator { Group { DEF A Cube { } } } }", "Cube"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kit);
    std::string errors;
    SoSeparator* root = readSceneTextWithErrors(c_header + "Separator { " + c.kit + " Separator { USE A } }", errors);
    ASSERT_NE(root, nullptr) << errors;
    EXPECT_EQ(errors, "");
    ASSERT_EQ(root->getNumChildren(), 2);
    auto* used = static_cast<SoSeparator*>(root->getChild(1));
    ASSERT_EQ(used->getNumChildren(), 1);
    EXPECT_EQ(used->getChild(0)->getTypeId().getName(), SbName(c.used));
    EXPECT_EQ(used->getChild(0)->getName(), SbName("A"));
    root->unref();
  }
}

// A file that connects a part: Coin's kit follows its parts through their fields, so the
// connection changed the part behind the kit's back, and a node of another type from an engine
// crashed the kit's next build. Such a kit is refused with a read error naming the part.
TEST_F(KitReads, AKitWithAConnectedPartIsRefused)
{
  int reads = 0;
  forEachKitClass([&](SoType type, const SoNodekitCatalog* catalog) {
    for (int i = 1; i < catalog->getNumEntries(); ++i) {
      const SoType partType = creatable(catalog->getDefaultType(i));
      ASSERT_NE(partType, SoType::badType());
      const std::string partName = catalog->getName(i).getString();
      const std::string file = c_header + type.getName().getString() + " { " + partName + " " +
                               partType.getName().getString() +
                               " { } = SelectOne { type \"MFNode\" input [ Callback { } ] index 0 } . output }";
      std::string errors;
      SoSeparator* root = readSceneTextWithErrors(file, errors);
      ++reads;
      EXPECT_EQ(root, nullptr) << file;
      if (root)
        root->unref();
      EXPECT_NE(errors.find("the part \"" + partName + "\" of " + type.getName().getString() + " is connected"),
                std::string::npos)
        << errors;
    }
  });
  EXPECT_GT(reads, 1000);
}

// Kits inside kits: a failed read of the inner one fails the outer one too, and an outer one
// failing after a whole inner one leaves both untouched.
TEST_F(KitReads, NestedKitsWhoseReadFailsAreRefused)
{
  const char* const files[] = {
    "PoSceneView { scene Separator { PoSceneView { background Separator { } bogus 1 } } }",
    "PoSceneView { scene Separator { PoSceneView { border Separator { } USE nowhere } } }",
    "PoSceneView { background Separator { } scene Separator { PoSceneView { isBackgroundVisible TRUE } } bogus 1 }",
    "PoSceneView { scene Separator { PoSceneView { background Separator { } } } background Separator { }",
  };
  for (const char* file : files) {
    std::string errors;
    SoSeparator* root = readSceneTextWithErrors(c_header + file, errors);
    EXPECT_EQ(root, nullptr) << file;
    if (root)
      root->unref();
  }
}

// The connections that the read held back are made once it succeeded: the switches of a view
// draw its background and border, and a field change reaches the kit.
TEST_F(KitReads, AKitReadWholeHasItsConnectionsUp)
{
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    auto* written = new PoSceneView;
    written->ref();
    written->isBackgroundVisible = TRUE;
    written->isBorderVisible = TRUE;
    auto* rebuildKit = new PoRebuildKit;
    rebuildKit->size = 2.0f;
    auto* group = new SoSeparator;
    group->ref();
    group->addChild(written);
    group->addChild(rebuildKit);
    const std::string file = writtenText(group, binary);
    group->unref();
    written->unref();

    std::string errors;
    SoSeparator* root = readSceneTextWithErrors(file, errors);
    ASSERT_NE(root, nullptr) << errors;
    EXPECT_EQ(errors, "");
    // A file of one separator reads as that separator.
    ASSERT_EQ(root->getNumChildren(), 2);
    auto* view = static_cast<PoSceneView*>(root->getChild(0));
    ASSERT_EQ(view->getTypeId(), PoSceneView::getClassTypeId());
    EXPECT_NE(view->getPart("background", FALSE), nullptr);
    EXPECT_NE(view->getPart("border", FALSE), nullptr);
    // Already up: asked again, it says so and does nothing.
    EXPECT_TRUE(view->setUpConnections(TRUE));
    view->isBackgroundVisible = FALSE;
    EXPECT_EQ(view->getPart("background", FALSE), nullptr);

    auto* kit = static_cast<PoRebuildKit*>(root->getChild(1));
    ASSERT_EQ(kit->getTypeId(), PoRebuildKit::getClassTypeId());
    EXPECT_EQ(kit->size.getValue(), 2.0f);
    EXPECT_TRUE(kit->setUpConnections(TRUE));
    root->unref();
  }
}

} // namespace
