/*
 * Declares a small property node and a small nodekit with the library's class macros and checks
 * that the resulting classes behave as Inventor classes should. The fixture registers both once,
 * after the library is set up, and builds a first kit so that the catalog exists. The cases then
 * look at what instances share, which type a created object reports, where the kit's parts sit,
 * and whether an enum field survives writing and reading. Nodes are reference counted, so each
 * case takes a reference and gives it back to free them.
 */
#include <gtest/gtest.h>

#include "SceneText.h"
#include "TessaroTest.h"

#include <Tessaro/base/PoBase.h>
#include <Tessaro/base/PoSubClass.h>
#include <Tessaro/properties/PoNode.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <string>

// A property node and a nodekit declared with the library's class-declaration macros.
class PoPatternNode : public PoNode {
  typedef PoNode inherited;
  PO_NODE_HEADER(PoPatternNode);

public:
  enum Style { PLAIN = 0, FANCY = 1 };
  SoSFFloat width;
  SoSFEnum style;

  static void initClass() { PO_NODE_INIT_CLASS(PoPatternNode, PoNode, "PoNode"); }
  PoPatternNode()
  {
    PO_NODE_CONSTRUCTOR(PoPatternNode);
    PO_ADD_FIELD(width, (2.5f));
    PO_ADD_FIELD(style, (PLAIN));
    // The names are entered in the class's enum table first; PO_SET_ENUM_TYPE then ties the field
    // to that table, so both values must be known by then.
    PO_DEFINE_ENUM_VALUE(Style, PLAIN);
    PO_DEFINE_ENUM_VALUE(Style, FANCY);
    PO_SET_ENUM_TYPE(style, Style);
  }
  virtual void doAction(SoAction*) {}

  // Gives the tests a way to call createInstance with a type of their choice, including null.
  static PoPatternNode* createWithType(SoType* type) { return static_cast<PoPatternNode*>(createInstance(type)); }

protected:
  // Protected, so outside code cannot delete a node or put one on the stack; it goes away when
  // unref drops the last reference.
  virtual ~PoPatternNode() = default;
};

PO_NODE_SOURCE(PoPatternNode);

class PoPatternKit : public PoBase {
  typedef PoBase inherited;
  PO_KIT_HEADER(PoPatternKit);
  PO_KIT_CATALOG_ENTRY_HEADER(lines);

public:
  SoSFFloat size;

  static void initClass() { PO_KIT_INIT_CLASS(PoPatternKit, PoBase, "PoBase"); }
  PoPatternKit()
  {
    PO_KIT_CONSTRUCTOR(PoPatternKit);
    PO_ADD_FIELD(size, (1.0f));
    // The part goes under "alternateRep"; the empty right sibling makes it the last child there,
    // after "domainTransform".
    PO_ADD_PART(lines, SoGroup, "alternateRep", "");
    // Comes after the parts are declared, since it sets up this instance from the finished
    // catalog.
    PO_KIT_INIT_INSTANCE();
  }

  static PoPatternKit* createWithType(SoType* type) { return static_cast<PoPatternKit*>(createInstance(type)); }

protected:
  virtual ~PoPatternKit() = default;
};

PO_KIT_SOURCE(PoPatternKit);

namespace {

class ClassPattern : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    // Has to run first, because the two initClass calls register their types under PoNode and
    // PoBase.
    tessaroTestInit();
    PoPatternNode::initClass();
    PoPatternKit::initClass();
    // The kit's catalog is made by its first instance; a case that runs alone needs it too.
    PoPatternKit* first = new PoPatternKit;
    first->ref();
    first->unref();
  }
};

// Field data and catalog belong to the class and are filled by the first instance. If a later
// constructor filled them again, the field, enum and part counts would grow, so they are compared
// before and after a second instance.
TEST_F(ClassPattern, SecondInstanceSharesFieldDataAndCatalog)
{
  PoPatternNode* first = new PoPatternNode;
  first->ref();
  const SoFieldData* fields = PoPatternNode::fieldData;
  ASSERT_NE(fields, nullptr);
  const int fieldCount = fields->getNumFields();
  // Just width and style, so PoNode adds no fields of its own.
  EXPECT_EQ(fieldCount, 2);
  PoPatternNode* second = new PoPatternNode;
  second->ref();
  EXPECT_EQ(PoPatternNode::firstInstance, 0);
  EXPECT_EQ(PoPatternNode::fieldData, fields);
  EXPECT_EQ(fields->getNumFields(), fieldCount);
  int enumCount = 0;
  const int* values = nullptr;
  const SbName* names = nullptr;
  PoPatternNode::fieldData->getEnumData("Style", enumCount, values, names);
  // Two constructors have run by now; entering the names twice would give 4.
  EXPECT_EQ(enumCount, 2);
  EXPECT_TRUE(second->width.isDefault());
  EXPECT_FLOAT_EQ(second->width.getValue(), 2.5f);
  first->unref();
  second->unref();

  PoPatternKit* kitA = new PoPatternKit;
  kitA->ref();
  const SoNodekitCatalog* catalog = kitA->getNodekitCatalog();
  const int entries = catalog->getNumEntries();
  PoPatternKit* kitB = new PoPatternKit;
  kitB->ref();
  EXPECT_EQ(kitB->getNodekitCatalog(), catalog);
  EXPECT_EQ(catalog->getNumEntries(), entries);
  EXPECT_EQ(entries, PoBase::getClassNodekitCatalog()->getNumEntries() + 1);
  // The two extra fields are size and the one that holds the part "lines".
  EXPECT_EQ(PoPatternKit::fieldData->getNumFields(), PoBase::fieldData->getNumFields() + 2);
  kitA->unref();
  kitB->unref();
}

TEST_F(ClassPattern, CreateInstanceKeepsTheGivenType)
{
  // An unrelated type on purpose: it shows that the given type is stored and reported as it is,
  // while null falls back to the class's own type.
  SoType separator = SoSeparator::getClassTypeId();
  PoPatternNode* withType = PoPatternNode::createWithType(&separator);
  PoPatternNode* plain = PoPatternNode::createWithType(nullptr);
  withType->ref();
  plain->ref();
  EXPECT_EQ(withType->getTypeId(), separator);
  EXPECT_EQ(plain->getTypeId(), PoPatternNode::getClassTypeId());
  withType->unref();
  plain->unref();

  // A kit given a type of its own keeps working as a kit when that type derives from its class.
  SoType alias = SoType::fromName("PoPatternKitAlias");
  // Type names are registered for the whole process, so a repeated run in the same process reuses
  // the alias instead of creating it again.
  if (alias.isBad())
    alias = SoType::createType(PoPatternKit::getClassTypeId(), "PoPatternKitAlias");
  PoPatternKit* kit = PoPatternKit::createWithType(&alias);
  kit->ref();
  EXPECT_EQ(kit->getTypeId(), alias);
  // Parts are null by default, so TRUE asks the kit to build this one; that works only if the kit
  // still finds its catalog under the alias type.
  EXPECT_NE(kit->getPart("appearance", TRUE), nullptr);
  kit->unref();

  // Goes through the type registry, as a file reader does when it meets the class name.
  SoNode* byName = static_cast<SoNode*>(SoType::fromName("PoPatternKit").createInstance());
  ASSERT_NE(byName, nullptr);
  byName->ref();
  EXPECT_EQ(byName->getTypeId(), PoPatternKit::getClassTypeId());
  byName->unref();
}

TEST_F(ClassPattern, KitPartsFollowThePoBaseLayout)
{
  const SoNodekitCatalog* catalog = PoPatternKit::getClassNodekitCatalog();
  struct Entry {
    const char* part;
    const char* parent;
    const char* rightSibling;
  };
  // An empty right sibling means last child. Read in order, "alternateRep" holds
  // catchActionLevel2Callback, appearance, domainTransform and lines.
  const Entry layout[] = {
    {"catchActionCallback", "this", "alternateRep"},
    {"alternateRep", "this", ""},
    {"catchActionLevel2Callback", "alternateRep", "appearance"},
    {"appearance", "alternateRep", "domainTransform"},
    {"domainTransform", "alternateRep", "lines"},
    {"lines", "alternateRep", ""},
  };
  for (const Entry& e : layout) {
    SCOPED_TRACE(e.part);
    const int part = catalog->getPartNumber(e.part);
    // An unknown part has a negative number, so the case stops here before using it as an index.
    ASSERT_GE(part, 0);
    EXPECT_EQ(catalog->getParentName(part), SbName(e.parent));
    EXPECT_EQ(catalog->getRightSiblingName(part), SbName(e.rightSibling));
    EXPECT_TRUE(catalog->isNullByDefault(part));
    EXPECT_TRUE(catalog->isPublic(part));
  }
  // This part comes from Inventor's own SoBaseKit and must still hang directly under the kit.
  EXPECT_EQ(catalog->getParentName(catalog->getPartNumber("callbackList")), SbName("this"));
}

TEST_F(ClassPattern, EnumFieldsWriteAndReadByName)
{
  PoPatternNode* node = new PoPatternNode;
  node->ref();
  // Differs from the default PLAIN, because fields at their default value are not written out.
  node->style = PoPatternNode::FANCY;
  const std::string text = writtenText(node);
  node->unref();
  EXPECT_NE(text.find("style FANCY"), std::string::npos) << text;

  SoInput in;
  in.setBuffer(text.data(), text.size());
  // Returns null on a read error; otherwise a separator holding what was read, here the one node.
  SoSeparator* root = SoDB::readAll(&in);
  ASSERT_NE(root, nullptr);
  root->ref();
  ASSERT_EQ(root->getNumChildren(), 1);
  // Must hold before the cast below: an unknown class name would be read as a different node type.
  ASSERT_EQ(root->getChild(0)->getTypeId(), PoPatternNode::getClassTypeId());
  EXPECT_EQ(static_cast<PoPatternNode*>(root->getChild(0))->style.getValue(), int(PoPatternNode::FANCY));
  root->unref();
}

} // namespace
