#include "MessageCapture.h"
#include "PropertyTestSupport.h"

#include <Tessaro/attributes/PbDateFormatMapping.h>
#include <Tessaro/elements/PoDateFormatMappingElement.h>
#include <Tessaro/properties/PoDateFormatMapping.h>

namespace {

const PbDateFormatMapping* mappingInState(SoNode* node)
{
  const PbDateFormatMapping* seen = nullptr;
  traverse(node, [&](SoState* state) { seen = PoDateFormatMappingElement::get(state); });
  return seen;
}

float coordinateOf(PoDateFormatMapping& node, const char* text)
{
  float c = -99;
  EXPECT_EQ(node.getCoordinate(text, c), 1) << text;
  return c;
}

using DateMappingNode = MessageCapture;

TEST_F(DateMappingNode, FieldsSetTheMapping)
{
  NodeRef<PoDateFormatMapping> node(new PoDateFormatMapping);
  EXPECT_NE(mappingInState(node.get()), PoDateFormatMappingElement::m_defaultDateFormatMapping);
  EXPECT_FLOAT_EQ(coordinateOf(*node.get(), "2-01-70"), 1);
  node->date2 = "1-01-71";
  node->coord2 = 365;
  EXPECT_FLOAT_EQ(coordinateOf(*node.get(), "1-02-70"), 31);
  const PbDateFormatMapping* m = mappingInState(node.get());
  EXPECT_FLOAT_EQ(m->getCoordinateP(m->getDateP(100)), 100);
}

// Refused settings leave the previous mapping in place, without a hang.
TEST_F(DateMappingNode, RefusedFieldsKeepThePreviousMapping)
{
  NodeRef<PoDateFormatMapping> node(new PoDateFormatMapping);
  node->coord1 = 1; // equal coordinates
  EXPECT_FLOAT_EQ(coordinateOf(*node.get(), "2-01-70"), 1);
  EXPECT_TRUE(mappingInState(node.get())->getDateP(5).getYear() == 1970);

  node->coord1 = 0;
  node->format = "d/m/Y"; // separators are not format letters
  EXPECT_STREQ(mappingInState(node.get())->getFormat().getString(), "dmy");

  node->date1 = "32-01-70";
  EXPECT_FLOAT_EQ(coordinateOf(*node.get(), "2-01-70"), 1);
  ASSERT_EQ(messages.size(), 1u); // the date alone: a refused format or coordinates are results
  EXPECT_NE(messages[0].text.find("date1 \"32-01-70\" does not read"), std::string::npos) << messages[0].text;
}

// A new format alone does not re-read the dates: they keep their coordinates.
TEST_F(DateMappingNode, FormatChangeAloneKeepsTheDates)
{
  NodeRef<PoDateFormatMapping> node(new PoDateFormatMapping);
  node->format = "Ymd";
  EXPECT_FLOAT_EQ(coordinateOf(*node.get(), "1970 01 02"), 1);
  float c = 0;
  EXPECT_EQ(node->getCoordinate("2-01-70", c), 0);
}

// A date read in part gives the coordinate it gave before; the node warns once until its
// fields change, however many dates it is asked for.
TEST_F(DateMappingNode, DatesReadInPartMapAsBeforeWithOneWarning)
{
  NodeRef<PoDateFormatMapping> node(new PoDateFormatMapping);
  node->date2 = "1-01-71";
  node->coord2 = 365;
  float whole = 0, inPart = 0;
  ASSERT_EQ(node->getCoordinate("1-01-20", whole), 1);
  EXPECT_TRUE(messages.empty());
  for (const char* text : {"1-01-2024", "1-01-2025", "1-01-2026"}) {
    ASSERT_EQ(node->getCoordinate(text, inPart), 1);
    EXPECT_EQ(inPart, whole) << text;
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("the date \"1-01-2024\" reads as 1920-01-01 in the format \"dmy\""),
            std::string::npos)
    << messages[0].text;
  EXPECT_EQ(count("a four-digit year needs Y"), 1);
  float refused = 7;
  EXPECT_EQ(node->getCoordinate("not a date", refused), 0); // a result, not a message
  EXPECT_EQ(refused, 7);
  node->coord2 = 366;
  ASSERT_EQ(node->getCoordinate("1-01-2024", inPart), 1);
  EXPECT_EQ(messages.size(), 2u);
}

TEST_F(DateMappingNode, SceneFile)
{
  NodeRef<PoDateFormatMapping> node(readNode<PoDateFormatMapping>(
    "PoDateFormatMapping { date1 \"2000 01 01\" date2 \"2000 01 11\" coord2 10 format \"Ymd\" }"));
  ASSERT_TRUE(node);
  // The format is taken before the dates are read.
  EXPECT_FLOAT_EQ(coordinateOf(*node.get(), "2000 01 06"), 5);
  const std::string text = writtenText(node.get());
  EXPECT_NE(text.find("format \"Ymd\""), std::string::npos) << text;
}

} // namespace
