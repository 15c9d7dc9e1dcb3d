/*
 * Checks that the fields of a PoNumericDisplayFormat node arrive in the PbNumericDisplayFormat
 * object that its element holds in the state. The tests set fields directly or through scene text,
 * traverse the node, and query the object found there. Field changes take effect at the next
 * traversal.
 */
#include "PropertyTestSupport.h"

#include <Tessaro/attributes/PbNumericDisplayFormat.h>
#include <Tessaro/elements/PoNumericDisplayFormatElement.h>
#include <Tessaro/properties/PoNumericDisplayFormat.h>

namespace {

const PbNumericDisplayFormat* formatInState(SoNode* node)
{
  // Filled in by the callback; null if the traversal does not reach it.
  const PbNumericDisplayFormat* seen = nullptr;
  traverse(node, [&](SoState* state) { seen = PoNumericDisplayFormatElement::get(state); });
  return seen;
}

using NumericFormatNode = PropertyTest;

// numDecimal is declared before tenPower, but the object takes the power of ten first.
TEST_F(NumericFormatNode, FieldsReachTheObjectInItsOrder)
{
  NodeRef<PoNumericDisplayFormat> node(new PoNumericDisplayFormat);
  const PbNumericDisplayFormat* f = formatInState(node.get());
  ASSERT_NE(f, PoNumericDisplayFormatElement::m_defaultNumericDisplayFormat);
  EXPECT_EQ(f->getFormatType(), PbNumericDisplayFormat::AUTO_FORMAT);
  node->formatType = PoNumericDisplayFormat::FLOAT_FORMAT;
  // The two numbers differ on purpose: if they were passed on in field order, getNumDecimals would
  // give 3 and getTenPower 2.
  node->numDecimal = 2;
  node->tenPower = 3;
  // Traversed again, because the three assignments above reach the object only then.
  f = formatInState(node.get());
  EXPECT_EQ(f->getFormatType(), PbNumericDisplayFormat::FLOAT_FORMAT);
  EXPECT_EQ(f->getNumDecimals(), 2);
  EXPECT_EQ(f->getTenPower(), 3);
}

TEST_F(NumericFormatNode, SceneFile)
{
  NodeRef<PoNumericDisplayFormat> node(
    readNode<PoNumericDisplayFormat>("PoNumericDisplayFormat { formatType INTEGER_FORMAT tenPower -3 }"));
  ASSERT_TRUE(node);
  const PbNumericDisplayFormat* f = formatInState(node.get());
  EXPECT_EQ(f->getFormatType(), PbNumericDisplayFormat::INTEGER_FORMAT);
  EXPECT_EQ(f->getTenPower(), -3);
  const std::string text = writtenText(node.get());
  EXPECT_NE(text.find("formatType INTEGER_FORMAT"), std::string::npos) << text;
  // HEX_FORMAT is not a value of the enum field, so the whole read must fail rather than fall back
  // to a default format.
  EXPECT_FALSE(readNode<PoNumericDisplayFormat>("PoNumericDisplayFormat { formatType HEX_FORMAT }"));
}

} // namespace
