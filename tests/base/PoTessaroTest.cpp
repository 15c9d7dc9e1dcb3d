/*
 * Checks the state the library is in once started: its registered types, the node class locks, the
 * class names a scene file may use, and how each node class survives being written and read. The
 * fixture's SetUp starts the library before each test, so no type is looked up earlier. One table
 * of registrations serves two tests, the one for parents and creators and the one for order, so
 * the place of a row counts as much as its contents. The round trip reads a node back from text
 * and from binary and compares the two results as text, under each write format in turn.
 */
#include <gtest/gtest.h>

#include "TestNodes.h"
#include "SceneText.h"
#include "TessaroTest.h"

#include <Tessaro/axes/PoBaseAxis.h>
#include <Tessaro/axes/PoPloxan.h>
#include <Tessaro/base/PoBase.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/base/PoTessaro.h>
#include <Tessaro/elements/PoBevelEdgeElement.h>
#include <Tessaro/elements/PoCellFilterElement.h>
#include <Tessaro/elements/PoDataMappingElement.h>
#include <Tessaro/elements/PoDateFormatMappingElement.h>
#include <Tessaro/elements/PoDomainElement.h>
#include <Tessaro/elements/PoIsovaluesListElement.h>
#include <Tessaro/elements/PoLabelHintsElement.h>
#include <Tessaro/elements/PoMesh1DFilterElement.h>
#include <Tessaro/elements/PoMesh1DHintsElement.h>
#include <Tessaro/elements/PoMeshElement.h>
#include <Tessaro/elements/PoMiscTextAttrElement.h>
#include <Tessaro/elements/PoNumericDisplayFormatElement.h>
#include <Tessaro/elements/PoProfileElement.h>
#include <Tessaro/meshfields/PoSFMesh.h>
#include <Tessaro/meshnodes/PoVolmira.h>
#include <Tessaro/platform/SoAnnoText3.h>
#include <Tessaro/properties/PoNode.h>
#include <Tessaro/views/PoBaseView.h>
#include <Tessaro/views/PoSceneView.h>
#include <Tessaro/views/PoView.h>
#include <Tessaro/vrml/PoToVRML2Action.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoLists.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoToVRML2Action.h>
#include <Inventor/elements/SoReplacedElement.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSField.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

// One expected row of the type table. The type and its parent are functions, not SoType values, so
// they are looked up when a test calls them and not when the table is filled.
struct Registration {
  const char* name;
  SoType (*type)();
  SoType (*parent)();
  // Whether the type can make an instance by itself. PoVolmira and PoNode are registered without a
  // creator, so their rows hold false.
  bool hasCreator;
};

SoType named(const char* name)
{
  // A name that is not registered gives the bad type, so a misspelt parent shows up as a failed
  // comparison in the test.
  return SoType::fromName(name);
}

// In the order of the start-up: each type is registered after the one before it.
const std::vector<Registration>& registrations()
{
  // Filled once, on the first call, and shared by the tests after that. A new row has to go where
  // its class is registered, not at the end, because ClassesRegisterInStartupOrder compares
  // neighbouring rows. The lambdas capture nothing, which is what lets them convert to the plain
  // function pointers of Registration.
  static const std::vector<Registration> rows = {
    {"SoAnnoText3", &SoAnnoText3::getClassTypeId, [] { return named("AsciiText"); }, true},
    {"DebugError", &PoDebugError::getClassTypeId, &SoError::getClassTypeId, false},
    {"PoBase", &PoBase::getClassTypeId, [] { return named("BaseKit"); }, true},
    {"PoPloxan", &PoPloxan::getClassTypeId, &PoBase::getClassTypeId, true},
    {"PoBaseAxis", &PoBaseAxis::getClassTypeId, &PoPloxan::getClassTypeId, true},
    {"PoVolmira", &PoVolmira::getClassTypeId, &PoBase::getClassTypeId, false},
    {"PoBaseView", &PoBaseView::getClassTypeId, [] { return named("BaseKit"); }, true},
    {"PoView", &PoView::getClassTypeId, &PoBaseView::getClassTypeId, true},
    {"PoSceneView", &PoSceneView::getClassTypeId, &PoBaseView::getClassTypeId, true},
    {"PoDomainElement", &PoDomainElement::getClassTypeId, &SoReplacedElement::getClassTypeId, true},
    {"PoNumericDisplayFormatElement", &PoNumericDisplayFormatElement::getClassTypeId,
     &SoReplacedElement::getClassTypeId, true},
    {"PoIsovaluesListElement", &PoIsovaluesListElement::getClassTypeId, &SoReplacedElement::getClassTypeId, true},
    {"PoDateFormatMappingElement", &PoDateFormatMappingElement::getClassTypeId, &SoReplacedElement::getClassTypeId,
     true},
    {"PoMiscTextAttrElement", &PoMiscTextAttrElement::getClassTypeId, &SoReplacedElement::getClassTypeId, true},
    {"PoDataMappingElement", &PoDataMappingElement::getClassTypeId, &SoReplacedElement::getClassTypeId, true},
    {"PoCellFilterElement", &PoCellFilterElement::getClassTypeId, &SoReplacedElement::getClassTypeId, true},
    {"PoMeshElement", &PoMeshElement::getClassTypeId, &SoReplacedElement::getClassTypeId, true},
    {"PoBevelEdgeElement", &PoBevelEdgeElement::getClassTypeId, &SoReplacedElement::getClassTypeId, true},
    {"PoMesh1DFilterElement", &PoMesh1DFilterElement::getClassTypeId, &SoReplacedElement::getClassTypeId, true},
    {"PoMesh1DHintsElement", &PoMesh1DHintsElement::getClassTypeId, &SoReplacedElement::getClassTypeId, true},
    {"PoProfileElement", &PoProfileElement::getClassTypeId, &SoReplacedElement::getClassTypeId, true},
    {"PoLabelHintsElement", &PoLabelHintsElement::getClassTypeId, &SoReplacedElement::getClassTypeId, true},
    {"PoNode", &PoNode::getClassTypeId, [] { return named("Node"); }, false},
    {"PoSFMesh", &PoSFMesh::getClassTypeId, &SoSField::getClassTypeId, false},
    {"PoToVRML2Action", &PoToVRML2Action::getClassTypeId, &SoToVRML2Action::getClassTypeId, false},
  };
  return rows;
}

class PoTessaroStartup : public ::testing::Test {
protected:
  // Runs before each test, not once for the whole suite, so a test picked alone by a filter still
  // finds the library started.
  void SetUp() override { tessaroTestInit(); }
};

TEST_F(PoTessaroStartup, ProductNameAndVersion)
{
  EXPECT_STREQ(PoTessaro::getProductName(), "Tessaro");
  // Compared character by character, so this literal has to change together with the version the
  // library reports.
  EXPECT_STREQ(PoTessaro::getVersion(), "5.0.5");
}

TEST_F(PoTessaroStartup, EveryTypeHasItsParentAndCreator)
{
  for (const Registration& row : registrations()) {
    SCOPED_TRACE(row.name);
    const SoType type = row.type();
    // Ends the test at the first unregistered type, since asking a bad type for its parent would
    // tell nothing.
    ASSERT_FALSE(type.isBad());
    EXPECT_EQ(type.getParent(), row.parent());
    // canCreateInstance returns an SbBool, which is an integer; the conversion to bool makes it
    // comparable with hasCreator.
    EXPECT_EQ(bool(type.canCreateInstance()), row.hasCreator);
    // Only rows whose label starts with "Po" have the registered name checked too. "SoAnnoText3"
    // fails on its first letter and "DebugError" as well, so for these two the label serves just
    // the trace.
    if (row.name[0] == 'P' && row.name[1] == 'o') {
      EXPECT_EQ(SbName(row.name), type.getName());
    }
  }
}

// Coin numbers types in the order they are created.
TEST_F(PoTessaroStartup, ClassesRegisterInStartupOrder)
{
  const auto& rows = registrations();
  // Starts at 1 because each row is compared with the one before it: SoAnnoText3 with DebugError,
  // then DebugError with PoBase, and so on. As "less than" carries over from pair to pair, this
  // fixes the order of the whole table, while types that have no row may lie in between.
  for (size_t i = 1; i < rows.size(); ++i) {
    SCOPED_TRACE(std::string(rows[i - 1].name) + " before " + rows[i].name);
    // Strictly less, so two rows that resolve to the same type fail as well.
    EXPECT_LT(rows[i - 1].type().getKey(), rows[i].type().getKey());
  }
}

TEST_F(PoTessaroStartup, LaterCallsChangeNothing)
{
  // These values are taken before the further init calls and compared after them. A class
  // registered a second time would raise the type count, and a lock or default domain made anew
  // would have another address.
  const int typeCount = SoType::getNumTypes();
  SbThreadRWMutex* baseLock = PoBase::classMutex;
  const PbDomain* defaultDomain = PoDomainElement::m_defaultDomain;
  // Elements are found in a traversal state by their stack index, so an index that moved would
  // make its users look in another slot. This element is the last one in the registration table.
  const int stackIndex = PoLabelHintsElement::getClassStackIndex();
  PoTessaro::init();
  PoTessaro::init();
  EXPECT_EQ(SoType::getNumTypes(), typeCount);
  EXPECT_EQ(PoBase::classMutex, baseLock);
  EXPECT_EQ(PoDomainElement::m_defaultDomain, defaultDomain);
  EXPECT_EQ(PoLabelHintsElement::getClassStackIndex(), stackIndex);
}

TEST_F(PoTessaroStartup, EveryNodeClassHasItsLock)
{
  // The locks are static members, so no instance is needed, and the classes without a creator,
  // PoVolmira and PoNode, can be checked like the others. EXPECT rather than ASSERT reports each
  // missing lock in one run.
  EXPECT_NE(PoBase::classMutex, nullptr);
  EXPECT_NE(PoPloxan::classMutex, nullptr);
  EXPECT_NE(PoBaseAxis::classMutex, nullptr);
  EXPECT_NE(PoVolmira::classMutex, nullptr);
  EXPECT_NE(PoBaseView::classMutex, nullptr);
  EXPECT_NE(PoView::classMutex, nullptr);
  EXPECT_NE(PoSceneView::classMutex, nullptr);
  EXPECT_NE(PoNode::classMutex, nullptr);
}

// A scene file body without its header line, and the type its only node must have.
struct SceneCase {
  const char* text;
  const char* expectedType; // null: the file must not read
};

TEST_F(PoTessaroStartup, SceneFilesNameLibraryClasses)
{
  // The last two name classes registered without a creator: the reader knows the name but cannot
  // make the node, so the whole read has to fail.
  const SceneCase cases[] = {
    {"PoBaseAxis {}", "PoBaseAxis"}, {"PoPloxan {}", "PoPloxan"},
    {"PoBase {}", "PoBase"},         {"SoAnnoText3 { string \"x\" justification RIGHT }", "SoAnnoText3"},
    {"PoVolmira {}", nullptr},       {"PoNode {}", nullptr},
  };
  for (const SceneCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The header has to be the first line, as the reader takes the file's format from it. The
    // first case thus reads "#Inventor V2.1 ascii", then "PoBaseAxis {}".
    SoSeparator* root = readSceneText(std::string("#Inventor V2.1 ascii\n") + c.text + "\n");
    if (!c.expectedType) {
      EXPECT_EQ(root, nullptr);
      if (root)
        root->unref();
      continue;
    }
    ASSERT_NE(root, nullptr);
    root->ref();
    // The reader wraps what it finds in a separator, so the node named in the text is child 0 and
    // must be the only one.
    ASSERT_EQ(root->getNumChildren(), 1);
    EXPECT_EQ(root->getChild(0)->getTypeId(), SoType::fromName(c.expectedType));
    root->unref();
  }
}

// An enumeration field without value names: Coin writes its value to a binary file as a number
// and reads it back as a name, so that such a file cannot be read.
bool hasNoValueNames(const SoField* field)
{
  // isOfType accepts derived classes too, and the static_cast below holds only for SoSFEnum and
  // what derives from it.
  if (!field->isOfType(SoSFEnum::getClassTypeId()))
    return false;
  return static_cast<const SoSFEnum*>(field)->getNumEnums() == 0;
}

// Every field that is not a part is marked as set, so that a file holds all of them (but an
// enumeration without value names; see above).
void markFieldsSet(SoNode* node)
{
  // Only kits have a catalog; for a plain node the pointer stays null and each field counts as an
  // ordinary one.
  const SoNodekitCatalog* catalog =
    node->isOfType(SoBaseKit::getClassTypeId()) ? static_cast<SoBaseKit*>(node)->getNodekitCatalog() : nullptr;
  const SoFieldData* fields = node->getFieldData();
  // A node without fields may have no field data at all, hence the null test in the condition.
  for (int i = 0; fields && i < fields->getNumFields(); ++i) {
    SoField* field = fields->getField(node, i);
    // A kit holds its parts in fields named after them, so a field name that the catalog knows is
    // a part. Its default flag stays as the kit left it.
    if ((catalog && catalog->getPartNumber(fields->getFieldName(i)) != SO_CATALOG_NAME_NOT_FOUND) ||
        hasNoValueNames(field))
      continue;
    // Changes the flag and not the value. The writer leaves out fields marked as default, so
    // without this most untouched fields would not reach the file.
    field->setDefault(FALSE);
  }
}

// markFieldsSet for the node and every node below it, hidden parts of kits included.
void markFieldsSetBelow(SoNode* node)
{
  markFieldsSet(node);
  // Null for a node that cannot have children, which ends the recursion there. A node reached
  // through two parents is visited twice, which only sets the same flags again.
  const SoChildList* children = node->getChildren();
  for (int i = 0; children && i < children->getLength(); ++i)
    markFieldsSetBelow((*children)[i]);
}

// Every node class of the library, with every field it has written, goes through a binary file
// and back in both node write formats (the parts format after a traversal has built the parts):
// the file is written without a warning and gives back what the text form gives back.
TEST_F(PoTessaroStartup, EveryNodeClassReadsBackFromBinaryFiles)
{
  const std::vector<SoType> classes = libraryNodeClasses();
  std::set<std::string> names;
  for (const SoType& type : classes)
    names.insert(type.getName().getString());
  // Guards the loop below, which would pass without checking anything if the list came back empty.
  // Each known name must be in it.
  for (const char* known : {"PoBaseView", "PoView", "PoSceneView", "PoLinearAxis", "PoMeshFilled", "PoHistogram",
                            "PoNonLinearDataMapping2", "SoAnnoText3"})
    EXPECT_EQ(names.count(known), 1u) << known;

  // The write format is a setting of the class and not of one node, so it would carry over into
  // later tests; it is put back after the loops.
  const PoBase::NodeWriteFormat format = PoBase::getNodeWriteFormat();
  for (const auto written : {PoBase::FIELDS_WRITE_FORMAT, PoBase::PARTS_WRITE_FORMAT}) {
    PoBase::setNodeWriteFormat(written);
    for (const SoType& type : classes) {
      SCOPED_TRACE(std::string(type.getName().getString()) +
                   (written == PoBase::FIELDS_WRITE_FORMAT ? " fields format" : " parts format"));
      auto* node = static_cast<SoNode*>(type.createInstance());
      ASSERT_NE(node, nullptr);
      SoSeparator* root = new SoSeparator;
      // The root holds the node through addChild, so this one reference keeps both alive and the
      // unref at the end releases both.
      root->ref();
      root->addChild(node);
      markFieldsSet(node);
      if (written == PoBase::PARTS_WRITE_FORMAT) {
        SoGetBoundingBoxAction bbox(SbViewportRegion(200, 200));
        bbox.apply(root);
      }
      // The text form is read back first and serves as the reference for the binary form.
      SoSeparator* fromText = readSceneText(writtenText(root));
      ASSERT_NE(fromText, nullptr);
      fromText->ref();
      std::string warnings;
      const std::string binary = writtenText(root, true, warnings);
      EXPECT_EQ(warnings, "");
      SoSeparator* read = readSceneText(binary);
      ASSERT_NE(read, nullptr);
      read->ref();
      // Asked of the fields format only; for the parts format the text comparison below decides
      // alone.
      if (written == PoBase::FIELDS_WRITE_FORMAT) {
        ASSERT_EQ(read->getNumChildren(), 1);
        EXPECT_EQ(read->getChild(0)->getTypeId(), type);
      }
      // Compared after a read each (a node written twice is named anew by the reader), with
      // every field written: a binary file marks a field read with its default value as default.
      markFieldsSetBelow(read);
      // Both trees need the same marking: a field marked as default in one of them only would be
      // missing from one text and make equal trees look different.
      markFieldsSetBelow(fromText);
      EXPECT_EQ(writtenText(read), writtenText(fromText));
      fromText->unref();
      read->unref();
      root->unref();
    }
  }
  PoBase::setNodeWriteFormat(format);
}

TEST_F(PoTessaroStartup, ChartNodeCreatedByNameHasOnlyThePoBaseParts)
{
  // Made through the type's creator, the way the reader makes a node from its name, and not with
  // new.
  SoNode* node = static_cast<SoNode*>(PoBaseAxis::getClassTypeId().createInstance());
  ASSERT_NE(node, nullptr);
  node->ref();
  const SoNodekitCatalog* catalog = static_cast<PoBaseAxis*>(node)->getNodekitCatalog();
  // Equal counts mean that PoBaseAxis adds no part of its own to those of PoBase. The next check
  // shows that it still has a catalog object of its own and does not share that of PoBase.
  EXPECT_EQ(catalog->getNumEntries(), PoBase::getClassNodekitCatalog()->getNumEntries());
  EXPECT_NE(catalog, PoBase::getClassNodekitCatalog());
  node->unref();
}

} // namespace
