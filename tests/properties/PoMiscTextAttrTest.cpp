/*
 * Checks how a PoMiscTextAttr node hands its field values to the attribute object that
 * PoMiscTextAttrElement keeps in the traversal state. Each test sets fields or reads a node from
 * text, traverses it, and compares the object found in the state with the fields. A changed field
 * shows in the object only after another traversal, so the tests fetch the object again after each
 * change.
 */
#include "PropertyTestSupport.h"
#include "../attributes/NotificationRecorder.h"

#include <Tessaro/attributes/PbMiscTextAttr.h>
#include <Tessaro/elements/PoMiscTextAttrElement.h>
#include <Tessaro/properties/PoMiscTextAttr.h>

namespace {

PbMiscTextAttr* attrInState(SoNode* node)
{
  // Stays null if the traversal does not run the callback. The pointer is used after the traversal
  // has ended, so the callers keep the node referenced meanwhile.
  const PbMiscTextAttr* seen = nullptr;
  traverse(node, [&](SoState* state) { seen = PoMiscTextAttrElement::get(state); });
  return const_cast<PbMiscTextAttr*>(seen);
}

using TextAttrNode = PropertyTest;

TEST_F(TextAttrNode, DefaultNodeSetsDefaultAttributes)
{
  NodeRef<PoMiscTextAttr> node(new PoMiscTextAttr);
  const PbMiscTextAttr* a = attrInState(node.get());
  // The pointer must differ from the element's default object, which shows that the node set one
  // of its own.
  ASSERT_NE(a, PoMiscTextAttrElement::m_defaultMiscTextAttr);
  char c = 0;
  int length = -1;
  a->getLineLength(c, length);
  EXPECT_EQ(c, ' ');
  EXPECT_EQ(length, 0);
  EXPECT_STREQ(a->getFontName().getString(), "defaultFont");
  EXPECT_FALSE(a->isProfileEnabled());
  EXPECT_TRUE(a->isPredefinedProfileEnabled());
  EXPECT_TRUE(a->isOutliningEnabled());
}

TEST_F(TextAttrNode, EndOfLineCharacterKeepsItsLowByte)
{
  // 288 is 256 + 32, so its low byte is 32, the space; 10 and 65 fit in one byte and pass
  // unchanged.
  const struct {
    short field;
    char want;
  } rows[] = {{10, '\n'}, {288, ' '}, {65, 'A'}};
  for (const auto& r : rows) {
    NodeRef<PoMiscTextAttr> node(new PoMiscTextAttr);
    node->endLineChar = r.field;
    node->lineLength = 12;
    char c = 0;
    int length = 0;
    attrInState(node.get())->getLineLength(c, length);
    EXPECT_EQ(c, r.want) << r.field;
    EXPECT_EQ(length, 12) << r.field;
  }
}

// The font name is its own group: changing it alone copies nothing else.
TEST_F(TextAttrNode, FontNameAndOtherFieldsAreCopiedApart)
{
  NodeRef<PoMiscTextAttr> node(new PoMiscTextAttr);
  Connected kit(*attrInState(node.get()));
  node->fontName = "Courier";
  // Setting the field notifies nobody yet; the copy is made by the traversal inside the next
  // attrInState call.
  EXPECT_TRUE(kit.types().empty());
  EXPECT_STREQ(attrInState(node.get())->getFontName().getString(), "Courier");
  EXPECT_EQ(kit.types().size(), 1u);
  // Cleared so that the count below covers the second change alone.
  kit.clear();
  node->outliningEnabled = FALSE;
  EXPECT_FALSE(attrInState(node.get())->isOutliningEnabled());
  EXPECT_EQ(kit.types().size(), 4u);
}

TEST_F(TextAttrNode, SceneFile)
{
  NodeRef<PoMiscTextAttr> node(readNode<PoMiscTextAttr>("PoMiscTextAttr { fontName \"Times\" profileEnabled TRUE }"));
  ASSERT_TRUE(node);
  const PbMiscTextAttr* a = attrInState(node.get());
  EXPECT_STREQ(a->getFontName().getString(), "Times");
  EXPECT_TRUE(a->isProfileEnabled());
  const std::string text = writtenText(node.get());
  EXPECT_NE(text.find("fontName \"Times\""), std::string::npos) << text;
}

} // namespace
