/*
 * Builds single and multiple histogram kits in small scenes and checks the geometry, texts,
 * materials and messages they generate. A test sets fields, applies a bounding box action so that
 * the kits rebuild, and then reads the generated parts; parts read before that action still show
 * the old fields. Bars are compared as text extents, and materials as a text dump of their fields
 * plus the binding. The longer tests colour the bars, take the colours away again and compare the
 * kit with a fresh one that was never coloured, by dump and, where rendering works, by pixels.
 * Non-finite input is checked last, with a fixture that captures messages.
 */
#include <gtest/gtest.h>

#include "ChartTestSupport.h"
#include "MessageCapture.h"
#include "NodeSearch.h"
#include "RenderHelper.h"
#include "SceneText.h"
#include "TessaroTest.h"

#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/attributes/PbMiscTextAttr.h>
#include <Tessaro/charts/PoMultipleHistogram.h>
#include <Tessaro/charts/PoSingleHistogram.h>
#include <Tessaro/helpers/PiText.h>
#include <Tessaro/properties/PoLinearDataMapping.h>

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoAsciiText.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using charttest::Points;
using charttest::toString;

// Reaches the protected static text placement of the histograms.
struct HistogramStatics : PoHistogram {
  using PoHistogram::computeTextAlignPath;
  using PoHistogram::computeTextPos;
};

// Gives each test its own referenced root. Kits added to it belong to the scene and go away with
// it in TearDown(), so a test must not keep pointers to them.
class HistogramTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    // The variable has to be in the environment before the initialization below runs. The last
    // argument replaces a value that is already set.
    setenv("COIN_FORCE_FREETYPE_OFF", "1", 1);
    tessaroTestInit();
  }

  void SetUp() override
  {
    root = new SoSeparator;
    // Without this reference, the first action applied to the root would drop its count back to
    // zero and delete the scene.
    root->ref();
  }
  void TearDown() override { root->unref(); }

  // Returns the kit with its own type, so that a test can create, add and keep it in one
  // statement. The root's reference owns it from here on.
  template <class Kit>
  Kit* add(Kit* kit)
  {
    root->addChild(kit);
    return kit;
  }

  // A bounding box action traverses the kits and makes the modified ones rebuild, with no need for
  // a render context. It has to follow every change of a field before parts are read.
  void build()
  {
    SoGetBoundingBoxAction action{SbViewportRegion()};
    action.apply(root);
  }

  // FALSE keeps getPart() from creating a missing part, so a null result means that the kit
  // generated none.
  static SoNode* part(PoBase* kit, const char* name) { return kit->getPart(name, FALSE); }

  // The four corners of every bar, in face order (x, y of the bar frame).
  static std::vector<Points> bars(PoBase* kit)
  {
    std::vector<Points> out;
    auto* coords = firstOfType<SoCoordinate3>(part(kit, "bar"));
    auto* faces = firstOfType<SoFaceSet>(part(kit, "bar"));
    // An absent part gives an empty list, which extents() turns into an empty string.
    if (!coords || !faces)
      return out;
    // A function that returns a value cannot use the ASSERT macros, so the checks here are
    // EXPECTs. Each face must own four points, since face f is read from index 4 * f onwards.
    EXPECT_EQ(coords->point.getNum(), 4 * faces->numVertices.getNum());
    for (int f = 0; f < faces->numVertices.getNum(); ++f) {
      EXPECT_EQ(faces->numVertices[f], 4);
      Points quad;
      for (int v = 0; v < 4; ++v)
        quad.emplace_back(coords->point[4 * f + v][0], coords->point[4 * f + v][1]);
      out.push_back(quad);
    }
    return out;
  }

  // Bars as their extents: x0 x1 y0 y1 (smallest first).
  static std::string extents(PoBase* kit)
  {
    std::string out;
    for (const Points& quad : bars(kit)) {
      // Starting from the first corner and taking minima and maxima makes the result independent
      // of the corner order, so a bar that grows downwards or backwards also prints its smaller
      // end first.
      float x0 = quad[0][0], x1 = x0, y0 = quad[0][1], y1 = y0;
      for (const SbVec2f& p : quad) {
        x0 = std::min(x0, p[0]);
        x1 = std::max(x1, p[0]);
        y0 = std::min(y0, p[1]);
        y1 = std::max(y1, p[1]);
      }
      char text[96];
      // The %g format keeps six significant digits, which hides the last-bit rounding of floats
      // and lets the expected strings be written by hand.
      std::snprintf(text, sizeof text, "[%g %g %g %g]", x0, x1, y0, y1);
      out += text;
    }
    return out;
  }

  // Turns a braced list into a vector, because a bare braced list with commas cannot be passed to
  // the EXPECT macros.
  static std::vector<std::string> strs(std::initializer_list<const char*> list)
  {
    return std::vector<std::string>(list.begin(), list.end());
  }

  SoSeparator* root = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Text placement

struct AnchorCase {
  PoHistogram::Position position;
  SbVec2f expected;
};

TEST_F(HistogramTest, TextAnchorsAroundABox)
{
  // The box is 2 wide and 4 high. Each edge anchor sits at the middle of its edge, moved 0.325
  // outwards or inwards: the top edge has its middle at (1, 4), which gives 4.325 and 3.675.
  const SbVec2f corners[4] = {{0, 0}, {2, 0}, {2, 4}, {0, 4}};
  const AnchorCase cases[] = {
    {PoHistogram::POS_TOP_OUT, {1, 4.325f}},     {PoHistogram::POS_TOP_IN, {1, 3.675f}},
    {PoHistogram::POS_BOTTOM_OUT, {1, -0.325f}}, {PoHistogram::POS_BOTTOM_IN, {1, 0.325f}},
    {PoHistogram::POS_RIGHT_OUT, {2.325f, 2}},   {PoHistogram::POS_RIGHT_IN, {1.675f, 2}},
    {PoHistogram::POS_LEFT_OUT, {-0.325f, 2}},   {PoHistogram::POS_LEFT_IN, {0.325f, 2}},
    {PoHistogram::POS_CENTER, {1, 2}},           {PoHistogram::POS_DEPEND, {7, 7}},
  };
  for (const AnchorCase& c : cases) {
    // No other case yields (7, 7), so finding it again after POS_DEPEND shows that this position
    // leaves the anchor untouched.
    SbVec2f anchor(7, 7);
    HistogramStatics::computeTextPos(corners, c.position, 1.0f, anchor);
    EXPECT_NEAR(anchor[0], c.expected[0], 1e-5f) << "position " << c.position;
    EXPECT_NEAR(anchor[1], c.expected[1], 1e-5f) << "position " << c.position;
  }
}

// ---------------------------------------------------------------------------------------------
// Single histogram

TEST_F(HistogramTest, DefaultSingleHistogramIsOneFlatBarWithItsTexts)
{
  auto* kit = add(new PoSingleHistogram);
  build();
  // The slot is 1 wide and the default spacing leaves 0.125 free on each side; the value 0 makes
  // the bar flat.
  EXPECT_EQ(extents(kit), "[0.125 0.875 0 0]");
  auto* binding = firstOfType<SoMaterialBinding>(part(kit, "bar"));
  ASSERT_NE(binding, nullptr);
  // One colour for one value is a complete list, so even the default kit is coloured per face.
  EXPECT_EQ(binding->value.getValue(), SoMaterialBinding::PER_FACE);
  auto* material = static_cast<SoMaterial*>(kit->getPart("barApp.material", FALSE));
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->diffuseColor[0], SbColor(0, 0, 0));
  EXPECT_EQ(textsBelow(part(kit, "valueText")), strs({"0"}));
  ASSERT_NE(part(kit, "nameText"), nullptr);
  ASSERT_NE(part(kit, "transform"), nullptr);
}

// A value list with its axis end and spacing; `expected` is the string that extents() gives for
// the bars.
struct SingleCase {
  const char* name;
  std::vector<float> values;
  float end;
  PoHistogram::BarSpaceType spaceType;
  float space;
  const char* expected;
};

class SingleLayout : public HistogramTest, public ::testing::WithParamInterface<SingleCase> {};

TEST_P(SingleLayout, BarsFillTheirSlots)
{
  const SingleCase& c = GetParam();
  auto* kit = add(new PoSingleHistogram);
  kit->value.setValues(0, int(c.values.size()), c.values.data());
  // setValues() can enlarge the field but does not shrink it, so the count is set separately to
  // match the list exactly.
  kit->value.setNum(int(c.values.size()));
  kit->end = c.end;
  kit->barSpaceType = c.spaceType;
  kit->barSpaceValue = c.space;
  build();
  EXPECT_EQ(extents(kit), c.expected);
}

// The slot is the axis length divided by the number of values, and the space is split between both
// sides of the bar. FixedSpace has slots of 3 / 3 = 1 and a space of 0.5, so the first bar runs
// from 0.25 to 0.75. With two values on an axis of length 1 the slot is 0.5; a space of 2 does not
// fit, and the bars shrink to zero width at the slot centres 0.25 and 0.75 instead of turning
// inside out. REL_SPACE takes the space as a fraction of the slot.
INSTANTIATE_TEST_SUITE_P(
  Cases, SingleLayout,
  ::testing::Values(
    SingleCase{
      "FixedSpace", {1, 2, 3}, 3, PoHistogram::FIXED_SPACE, 0.5f, "[0.25 0.75 0 1][1.25 1.75 0 2][2.25 2.75 0 3]"},
    SingleCase{
      "FixedSpaceWiderThanTheSlot", {1, 2}, 1, PoHistogram::FIXED_SPACE, 2.0f, "[0.25 0.25 0 1][0.75 0.75 0 2]"},
    SingleCase{"NoSpaceFillsTheSlots", {1, 2}, 2, PoHistogram::FIXED_SPACE, 0.0f, "[0 1 0 1][1 2 0 2]"},
    // The axis runs backwards: bar 0 stands next to the axis start.
    SingleCase{"EndBeforeStart", {1, 2}, -2, PoHistogram::REL_SPACE, 0.5f, "[-0.75 -0.25 0 1][-1.75 -1.25 0 2]"},
    SingleCase{"ValueBelowTheBaseLine", {-1}, 1, PoHistogram::REL_SPACE, 0.5f, "[0.25 0.75 -1 0]"}),
  [](const ::testing::TestParamInfo<SingleCase>& info) { return std::string(info.param.name); });

TEST_F(HistogramTest, BarsAlongYGrowInXFromTheStart)
{
  const float values[] = {3, 4};
  // Values are positions, not lengths: with the base line at x 1, the value 3 ends the bar at x 3,
  // two units away. The slots now divide the y axis from 0 to 2.
  auto* kit = add(new PoSingleHistogram(SbVec2f(1, 0), 2, PoHistogram::Y, 2, values, nullptr));
  build();
  EXPECT_EQ(extents(kit), "[1 3 0.125 0.875][1 4 1.125 1.875]");
}

TEST_F(HistogramTest, ListColoursOnlyWithOneColourPerValueAndNamesOnlyWithOneNamePerValue)
{
  const float values[] = {1, 2, 3};
  const char* names[] = {"a", "b"};
  auto* kit = add(new PoSingleHistogram(SbVec2f(0, 0), 1, PoHistogram::X, 3, values, nullptr));
  // Two names and two colours for three values are both incomplete. The bars then get no material
  // binding, and the name part exists but holds no text, rather than labelling just the first two
  // bars.
  kit->name.setValues(0, 2, names);
  kit->color.setValues(0, 2, std::vector<SbColor>{SbColor(1, 0, 0), SbColor(0, 1, 0)}.data());
  build();
  EXPECT_EQ(firstOfType<SoMaterialBinding>(part(kit, "bar")), nullptr);
  EXPECT_EQ(textsBelow(part(kit, "valueText")), strs({"1", "2", "3"}));
  ASSERT_NE(part(kit, "nameText"), nullptr);
  EXPECT_TRUE(textsBelow(part(kit, "nameText")).empty());

  // Writing index 2 extends the list to three colours, one for each value, which switches the list
  // colouring on.
  kit->color.set1Value(2, SbColor(0, 0, 1));
  const char* three[] = {"a", "b", "c"};
  kit->name.setValues(0, 3, three);
  build();
  ASSERT_NE(firstOfType<SoMaterialBinding>(part(kit, "bar")), nullptr);
  auto* material = static_cast<SoMaterial*>(kit->getPart("barApp.material", FALSE));
  EXPECT_EQ(material->diffuseColor[2], SbColor(0, 0, 1));
  EXPECT_EQ(textsBelow(part(kit, "nameText")), strs({"a", "b", "c"}));
}

TEST_F(HistogramTest, NoValueEmptiesTheBarsAndTexts)
{
  auto* kit = add(new PoSingleHistogram);
  // With no value at all the three parts are absent, unlike the name part above, which is present
  // but empty.
  kit->value.setNum(0);
  build();
  EXPECT_EQ(part(kit, "bar"), nullptr);
  EXPECT_EQ(part(kit, "valueText"), nullptr);
  EXPECT_EQ(part(kit, "nameText"), nullptr);
}

TEST_F(HistogramTest, FontSizesAreFractionsOfTheDomainWidthAndNamesComeFromTheTextAttributes)
{
  auto* kit = add(new PoSingleHistogram);
  // The domain is 10 wide and 5 high, so sizes are multiples of 10, and the ratio 5 / 10 shows up
  // in the bar frame.
  PbDomain domain(0, 0, 10, 5);
  kit->setDomain(&domain);
  PbMiscTextAttr attr;
  attr.setFontName("Courier");
  kit->setMiscTextAttr(&attr);
  struct Case {
    float field;
    float expected;
  };
  // Zero and negative sizes fall back to 0.04 of the width, 0.04 * 10 = 0.4, while 0.1 gives 0.1 *
  // 10 = 1.
  for (const Case& c : {Case{0, 0.4f}, Case{-1, 0.4f}, Case{0.1f, 1.0f}}) {
    kit->valueFontSize = c.field;
    build();
    auto* font = static_cast<SoFont*>(kit->getPart("valueTextApp.font", FALSE));
    ASSERT_NE(font, nullptr);
    EXPECT_NEAR(font->size.getValue(), c.expected, 1e-6f) << "valueFontSize " << c.field;
    EXPECT_STREQ(font->name.getValue().getString(), "Courier");
  }
  // The kit's own font name takes precedence over the one from the text attributes.
  kit->valueFontName = "Times";
  build();
  EXPECT_STREQ(static_cast<SoFont*>(kit->getPart("valueTextApp.font", FALSE))->name.getValue().getString(), "Times");
  // The bar frame maps the frame's y back to the domain: scale deltaY / deltaX, then the base line.
  auto* frame = static_cast<SoMatrixTransform*>(part(kit, "transform"));
  SbVec3f world;
  // The scale is 5 / 10 = 0.5 and the base line is 0, so y 2 in the frame becomes y 1 in the
  // domain.
  frame->matrix.getValue().multVecMatrix(SbVec3f(1, 2, 0), world);
  EXPECT_NEAR(world[1], 1.0f, 1e-6f);
  // The domain and the attributes are locals that are destroyed before TearDown() releases the
  // kit, so the kit is detached from both here.
  kit->setDomain(nullptr);
  kit->setMiscTextAttr(nullptr);
}

TEST_F(HistogramTest, DataMappingColoursAndTheStateMappingRebuildsTheKit)
{
  PbLinearDataMapping mapping;
  // The value 5 lies halfway between 0 (black) and 10 (white), so the second bar must be mid grey.
  mapping.setValues(0, SbColor(0, 0, 0), 10, SbColor(1, 1, 1));
  const float values[] = {0, 5, 10};
  auto* kit = add(new PoSingleHistogram(SbVec2f(0, 0), 1, PoHistogram::X, 3, values, nullptr));
  kit->setDataMapping(&mapping);
  build();
  EXPECT_EQ(firstOfType<SoMaterialBinding>(part(kit, "bar")), nullptr) << "COLOR_LIST with one colour for three bars";
  EXPECT_FALSE(kit->isModified()) << "setting a mapping does not touch a list-coloured kit";
  kit->coloring = PoHistogram::DATA_MAPPING;
  EXPECT_TRUE(kit->isModified());
  build();
  auto* material = static_cast<SoMaterial*>(kit->getPart("barApp.material", FALSE));
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(toString(material->diffuseColor[1]), toString(SbColor(0.5f, 0.5f, 0.5f)));
  kit->setDataMapping(nullptr);

  // A mapping node in the state: its change rebuilds the histogram even with the list colouring.
  kit->coloring = PoHistogram::COLOR_LIST;
  auto* node = new PoLinearDataMapping;
  // The node goes in front of the kit, because a property only affects what is traversed after it.
  root->insertChild(node, 0);
  build();
  ASSERT_FALSE(kit->isModified());
  // Only the address is kept, for comparison. A rebuild replaces the part, so this pointer must
  // not be dereferenced after the next build().
  void* bar = part(kit, "bar");
  node->value2 = 20.0f;
  build();
  EXPECT_NE(part(kit, "bar"), bar);
}

// ---------------------------------------------------------------------------------------------
// Multiple histogram

PoMultipleHistogram* table(int rows, int columns, std::vector<float> values)
{
  // Makes a kit whose values are listed row by row, without checking that their number is rows
  // times columns; one test relies on a mismatch. The kit comes back unreferenced, and add() hands
  // it to the scene.
  auto* kit = new PoMultipleHistogram;
  kit->numRows = uint16_t(rows);
  kit->numColumns = uint16_t(columns);
  kit->value.setValues(0, int(values.size()), values.data());
  kit->value.setNum(int(values.size()));
  return kit;
}

TEST_F(HistogramTest, DefaultMultipleHistogram)
{
  auto* kit = add(new PoMultipleHistogram);
  build();
  EXPECT_EQ(extents(kit), "[0.125 0.875 0 0]");
  EXPECT_EQ(textsBelow(part(kit, "valueText")), strs({"0"}));
  EXPECT_EQ(textsBelow(part(kit, "sumText")), strs({"0"}));
}

TEST_F(HistogramTest, FacesRunSlotBySlotThenGroupByGroup)
{
  // Values 10 x row + column, so a bar's height names its cell.
  auto* kit = add(table(2, 3, {0, 1, 2, 10, 11, 12}));
  // Without spacing and with an axis of 2, each of the two groups is one unit wide.
  kit->barSpaceValue = 0;
  kit->end = 2;
  build();
  std::string heights;
  for (const Points& quad : bars(kit))
    heights += std::to_string(int(quad[2][1])) + " ";
  // Groups are rows here and slots are columns: the first slot is drawn for both rows (0, 10),
  // then the second (1, 11), then the third (2, 12). Anything given per face, such as colours, has
  // to follow this order.
  EXPECT_EQ(heights, "0 10 1 11 2 12 ");
  // Now the columns are the groups and the rows the slots, so row 0 is drawn for all three columns
  // before row 1.
  kit->histogPath = PoMultipleHistogram::COLUMN_ROW;
  build();
  heights.clear();
  for (const Points& quad : bars(kit))
    heights += std::to_string(int(quad[2][1])) + " ";
  EXPECT_EQ(heights, "0 1 2 10 11 12 ");
}

TEST_F(HistogramTest, TableOfTheWrongSizeOrEmptyDrawsNothing)
{
  // Five values cannot fill a table of 2 by 2, and the kit draws nothing rather than a part of it.
  auto* kit = add(table(2, 2, {1, 2, 3, 4, 5}));
  build();
  EXPECT_EQ(part(kit, "bar"), nullptr);
  EXPECT_EQ(part(kit, "sumText"), nullptr);
  kit->numColumns = 3;
  // Writing index 5 makes the sixth value, so the table of 2 by 3 is complete and the bars appear.
  kit->value.set1Value(5, 6);
  build();
  EXPECT_EQ(bars(kit).size(), 6u);
  // Zero rows and zero values do agree in number, yet there is still nothing to draw.
  kit->numRows = 0;
  kit->value.setNum(0);
  build();
  EXPECT_EQ(part(kit, "bar"), nullptr);
}

// One row of values, which forms a single group; `start` holds the axis start in x and the base
// line in y.
struct MultipleCase {
  const char* name;
  PoMultipleHistogram::Representation representation;
  SbVec2f start;
  float end;
  std::vector<float> values; // one row
  const char* bars;
  std::vector<std::string> valueTexts;
  std::vector<std::string> sumTexts;
};

class MultipleLayout : public HistogramTest, public ::testing::WithParamInterface<MultipleCase> {};

TEST_P(MultipleLayout, OneGroup)
{
  const MultipleCase& c = GetParam();
  auto* kit = add(table(1, int(c.values.size()), c.values));
  kit->representation = c.representation;
  kit->start = c.start;
  kit->end = c.end;
  kit->barSpaceValue = 0.5f;
  build();
  EXPECT_EQ(extents(kit), c.bars);
  EXPECT_EQ(textsBelow(part(kit, "valueText")), c.valueTexts);
  EXPECT_EQ(textsBelow(part(kit, "sumText")), c.sumTexts);
}

// Half of the group's slot is left free, a quarter on each side. Juxtaposed has a slot of 2, so
// its two bars share the range from 0.5 to 1.5. Accumulated stacks 1, 2 and 3 at the running sums
// 1, 3 and 6, while the value texts keep the single values. Percentage divides by the sum: 1 / 4
// ends at 0.25 and reads 25%, but the sum text stays 4. With a sum of zero there is no share to
// compute, so the bars are flat and their texts are empty.
INSTANTIATE_TEST_SUITE_P(
  Cases, MultipleLayout,
  ::testing::Values(
    MultipleCase{
      "Juxtaposed", PoMultipleHistogram::JUXTAPOSED, {0, 0}, 2, {1, 2}, "[0.5 1 0 1][1 1.5 0 2]", {"1", "2"}, {"3"}},
    MultipleCase{"Accumulated",
                 PoMultipleHistogram::ACCUMULATED,
                 {0, 0},
                 1,
                 {1, 2, 3},
                 "[0.25 0.75 0 1][0.25 0.75 1 3][0.25 0.75 3 6]",
                 {"1", "2", "3"},
                 {"6"}},
    // In the bar frame the base line is y 0: the first segment goes down from 5 to 1, the next
    // starts at the running sum 1.
    MultipleCase{"AccumulatedAboveZero",
                 PoMultipleHistogram::ACCUMULATED,
                 {0, 5},
                 1,
                 {1, 2},
                 "[0.25 0.75 -4 0][0.25 0.75 -4 -2]",
                 {"1", "2"},
                 {"3"}},
    MultipleCase{"AccumulatedFromAnOffsetAxis",
                 PoMultipleHistogram::ACCUMULATED,
                 {2, 0},
                 3,
                 {1, 2},
                 "[2.25 2.75 0 1][2.25 2.75 1 3]",
                 {"1", "2"},
                 {"3"}},
    MultipleCase{"Percentage",
                 PoMultipleHistogram::PERCENTAGE,
                 {0, 0},
                 1,
                 {1, 3},
                 "[0.25 0.75 0 0.25][0.25 0.75 0.25 1]",
                 {"25%", "75%"},
                 {"4"}},
    MultipleCase{"PercentageOfNothing",
                 PoMultipleHistogram::PERCENTAGE,
                 {0, 0},
                 1,
                 {0, 0},
                 "[0.25 0.75 0 0][0.25 0.75 0 0]",
                 {"", ""},
                 {"0"}}),
  [](const ::testing::TestParamInfo<MultipleCase>& info) { return std::string(info.param.name); });

TEST_F(HistogramTest, GroupsWithoutANameGetNoText)
{
  auto* kit = add(table(3, 1, {1, 2, 3}));
  const char* names[] = {"first"};
  kit->rowName.setValues(0, 1, names);
  // One name for three groups labels the first group only. This differs from the single histogram,
  // which shows no names until there is one for each value.
  kit->rowName.setNum(1);
  build();
  EXPECT_EQ(textsBelow(part(kit, "nameText")), strs({"first"}));
}

TEST_F(HistogramTest, ListColoursMarkTheSlotInEveryGroup)
{
  auto* kit = add(table(2, 2, {1, 2, 3, 4}));
  // Two slots need two colours, and the third is not used. Faces run slot by slot, so faces 0 and
  // 1 are the first slot in both groups and take red, and faces 2 and 3 take green.
  kit->color.setValues(0, 3, std::vector<SbColor>{SbColor(1, 0, 0), SbColor(0, 1, 0), SbColor(0, 0, 1)}.data());
  build();
  auto* material = static_cast<SoMaterial*>(kit->getPart("barApp.material", FALSE));
  ASSERT_NE(material, nullptr);
  const SbColor expected[] = {SbColor(1, 0, 0), SbColor(1, 0, 0), SbColor(0, 1, 0), SbColor(0, 1, 0)};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(toString(material->diffuseColor[i]), toString(expected[i])) << "face " << i;

  // The default list has a single colour, which is too short for two slots, so the bars stay
  // uncoloured.
  auto* plain = add(table(2, 2, {1, 2, 3, 4}));
  build();
  EXPECT_EQ(firstOfType<SoMaterialBinding>(part(plain, "bar")), nullptr) << "one colour for two slots";
}

// ---------------------------------------------------------------------------------------------
// The bar material: the kit's colours against the application's values

// Everything the bars are drawn with: each field of the bar material (a star marks one holding
// its default), and whether each bar takes its own values.
std::string materialLook(SoNode* material)
{
  std::string out;
  if (!material)
    out = "no material\n";
  // With no material there is no field data either, and the loop condition then skips the loop.
  const SoFieldData* fields = material ? static_cast<SoFieldContainer*>(material)->getFieldData() : nullptr;
  for (int i = 0; fields && i < fields->getNumFields(); ++i) {
    SoField* field = fields->getField(material, i);
    SbString value;
    field->get(value);
    out +=
      std::string(fields->getFieldName(i).getString()) + (field->isDefault() ? "* " : " ") + value.getString() + "\n";
  }
  return out;
}

std::string barMaterialLook(PoHistogram* kit)
{
  // The presence of a binding node tells whether the bars are coloured one by one. The word is
  // added as the last line, without a newline, and the test of older files splits the text there.
  const bool perFace = firstOfType<SoMaterialBinding>(kit->getPart("bar", FALSE)) != nullptr;
  return materialLook(kit->getPart("barApp.material", FALSE)) + (perFace ? "per face" : "overall");
}

// Three bars with names (one group of three bars for the multiple histogram), coloured by the
// list only when `colours` are given; texts drawn.
PoHistogram* threeBars(bool multiple, const std::vector<SbColor>& colours)
{
  // Both kinds draw the values 1, 3 and 2. With no colours given, the default list of one colour
  // is too short for three bars, which leaves them uncoloured. The kit is returned unreferenced,
  // so the caller has to put it into a scene.
  PoHistogram* kit;
  if (multiple) {
    auto* table = new PoMultipleHistogram;
    table->numColumns = 3;
    table->value.setValues(0, 3, std::vector<float>{1, 3, 2}.data());
    table->rowName.setValue("abc");
    kit = table;
  } else {
    const float values[] = {1, 3, 2};
    const char* names[] = {"a", "b", "c"};
    kit = new PoSingleHistogram(SbVec2f(0, 0), 3, PoHistogram::X, 3, values, names);
  }
  if (!colours.empty())
    kit->color.setValues(0, int(colours.size()), colours.data());
  return kit;
}

// A kit coloured by its list that gets the default list back (one colour for three bars, so
// the bars are left uncoloured) after a copy, a write and read, or an edit of the bar material
// by the application, draws what a kit that never coloured its bars draws with the same fields
// and the same material of the application's: the kit's colours are not taken for the
// application's, and the application's values are not overwritten by what the kit gives back.
TEST_F(HistogramTest, BarsLeftUncolouredShowTheApplicationsMaterialAfterACopyAFileOrAnEdit)
{
  // EDIT takes the colours away right after the edit has been traversed. EDIT_RECOLOURED also
  // changes the bar spacing, so the kit rebuilds, still coloured, on top of the edited material
  // first.
  enum Way { COPY, ASCII_FILE, BINARY_FILE, EDIT, EDIT_RECOLOURED };
  struct Case {
    const char* name;
    Way way;
  };
  const Case cases[] = {{"copy", COPY},
                        {"text file", ASCII_FILE},
                        {"binary file", BINARY_FILE},
                        {"edit", EDIT},
                        {"edit, then coloured again", EDIT_RECOLOURED}};
  // What the application put into the bar material before the kit coloured the bars.
  const char* ownMaterials[] = {"", "diffuseColor [1 0.5 0, 0 0.5 1] transparency 0.25"};
  // The application's edit after the colouring: a value the kit wrote and a field it does not write.
  auto edit = [](PoHistogram* kit) {
    // TRUE creates the material if the kit has none yet, which a kit that was never coloured may
    // need.
    auto* material = static_cast<SoMaterial*>(kit->getPart("barApp.material", TRUE));
    material->diffuseColor.set1Value(1, SbColor(0, 1, 1));
    material->emissiveColor.setValue(SbColor(0.25f, 0, 0));
  };
  auto giveOwnMaterial = [](PoHistogram* kit, const char* own) {
    // set() returns false when the text cannot be read, and the callers assert on the result.
    return !*own || static_cast<SoMaterial*>(kit->getPart("barApp.material", TRUE))->set(own);
  };
  const std::vector<SbColor> colours = {SbColor(1, 0, 0), SbColor(0, 1, 0), SbColor(0, 0, 1)};
  const int size = 48;
  // Turns false once a render returns no pixels; the remaining cases then compare only the
  // material dumps.
  bool rendered = true;
  for (const bool multiple : {false, true})
    for (const char* own : ownMaterials)
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(multiple ? "multiple" : "single") + ", " + c.name + (*own ? ", own material" : ""));
        auto* painted = threeBars(multiple, colours);
        auto* paintedRoot = new SoSeparator;
        paintedRoot->ref();
        paintedRoot->addChild(painted);
        // The application's values must be in place before the first traversal, since that is when
        // the kit colours the bars.
        ASSERT_TRUE(giveOwnMaterial(painted, own));
        SoGetBoundingBoxAction action{SbViewportRegion()};
        action.apply(paintedRoot);
        const std::string paintedLook = barMaterialLook(painted);
        // If the kit were not coloured here, taking the colours away later would prove nothing.
        ASSERT_NE(paintedLook.find("per face"), std::string::npos);

        SoSeparator* otherRoot = nullptr;
        PoHistogram* other = nullptr;
        if (c.way == COPY) {
          other = static_cast<PoHistogram*>(painted->copy());
          otherRoot = new SoSeparator;
          otherRoot->ref();
          otherRoot->addChild(other);
        } else if (c.way == EDIT || c.way == EDIT_RECOLOURED) {
          other = painted;
          otherRoot = paintedRoot;
          // Both names now point to one root. The second reference balances the two unref() calls
          // at the end of the loop, which are the same for each way.
          otherRoot->ref();
          edit(other);
          // Changing a field marks the kit as modified, so the next action rebuilds it with its
          // colours still on.
          if (c.way == EDIT_RECOLOURED)
            other->barSpaceValue = 0.5f;
        } else {
          const std::string text = writtenText(paintedRoot, c.way == BINARY_FILE);
          // Writing may not disturb the live kit, so its look is compared with the one taken
          // before the write.
          EXPECT_EQ(barMaterialLook(painted), paintedLook) << "the write leaves the kit as it was";
          otherRoot = readSceneText(text);
          ASSERT_NE(otherRoot, nullptr) << text;
          otherRoot->ref();
          other = firstOfType<PoHistogram>(otherRoot);
          ASSERT_NE(other, nullptr);
        }
        action.apply(otherRoot);
        // The edited kits are exempt, as their material has been changed on purpose since the
        // first look was taken.
        if (c.way != EDIT && c.way != EDIT_RECOLOURED) {
          EXPECT_EQ(barMaterialLook(other), paintedLook) << "coloured again as before";
        }
        // A single value replaces the whole list. One colour for three bars means uncoloured, and
        // the next action has to bring back the application's material.
        other->color.setValue(SbColor(0, 0, 0));
        action.apply(otherRoot);

        // The reference kit goes through the same material, edit and spacing but has no colour
        // list at any time, so a difference can only come from colouring and uncolouring.
        auto* fresh = threeBars(multiple, {});
        auto* freshRoot = new SoSeparator;
        freshRoot->ref();
        freshRoot->addChild(fresh);
        ASSERT_TRUE(giveOwnMaterial(fresh, own));
        if (c.way == EDIT || c.way == EDIT_RECOLOURED)
          edit(fresh);
        if (c.way == EDIT_RECOLOURED)
          fresh->barSpaceValue = 0.5f;
        action.apply(freshRoot);
        EXPECT_EQ(barMaterialLook(other), barMaterialLook(fresh));

        // The pictures of one kind only: each render takes a while.
        if (rendered && !multiple) {
          const std::vector<unsigned char> picture = tessaroRenderRGBA(otherRoot, size, size);
          const std::vector<unsigned char> expected = tessaroRenderRGBA(freshRoot, size, size);
          rendered = !expected.empty();
          int differing = 0;
          for (size_t i = 0; rendered && i < picture.size(); i += 4)
            differing += std::memcmp(&picture[i], &expected[i], 3) != 0;
          EXPECT_EQ(differing, 0) << "pixels unlike the fresh kit's";
        }
        freshRoot->unref();
        otherRoot->unref();
        paintedRoot->unref();
      }
}

// Files written before the kit left its colours out of them hold the colours in the bar
// material: they read as the application's material, as they always did.
TEST_F(HistogramTest, AnOlderFileWithTheColoursInTheBarMaterialReadsAsItDid)
{
  const std::string scene = "#Inventor V2.1 ascii\n"
                            "PoSingleHistogram { end 3 color [1 0 0, 0 1 0, 0 0 1] value [1, 3, 2]"
                            " barApp AppearanceKit { material Material {"
                            " diffuseColor [1 0 0, 0 1 0, 0 0 1] transparency [0, 0, 0] } } }";
  SoSeparator* read = readSceneText(scene);
  ASSERT_NE(read, nullptr);
  read->ref();
  auto* kit = firstOfType<PoSingleHistogram>(read);
  ASSERT_NE(kit, nullptr);
  SoGetBoundingBoxAction action{SbViewportRegion()};
  // First traversal with three colours for three bars, so the bars are coloured and the look ends
  // in "per face".
  action.apply(read);
  const std::string coloured = barMaterialLook(kit);
  kit->color.setValue(SbColor(0, 0, 0));
  action.apply(read);
  const std::string uncoloured = barMaterialLook(kit);
  // Only the last line, the binding, may change. The fields before it must stay the same,
  // including the three diffuse colours from the file, because they count as the application's.
  EXPECT_EQ(uncoloured.substr(0, uncoloured.rfind('\n')), coloured.substr(0, coloured.rfind('\n')));
  EXPECT_EQ(uncoloured.substr(uncoloured.rfind('\n') + 1), "overall");
  read->unref();
}

// Histograms sharing one bar material of the application, each coloured by its own list and
// given back the default list in any order: while coloured, each draws its own colours; once
// given back, each draws what a kit that never coloured its bars draws with the application's
// material, and that material holds the application's values again. Steps: P<k> colours kit k
// by its list, U<k> gives it the default list, E<k> edits the material kit k shows through its
// part (as in the test above), J<k> puts the application's material into kit k (kits that no J
// names hold it from the start), and T, B and C replace the scene by its text file read back,
// its binary file read back and its copy. The kits share the material itself, or one appearance
// kit holding it.
TEST_F(HistogramTest, KitsSharingOneBarMaterialGiveBackTheApplicationsValuesInAnyOrder)
{
  // A scenario whose steps are separated by blanks. By the end, each kit that was coloured must
  // have been given back, and each kit named by a J must hold the shared material, because the
  // final checks expect the application's look from all of them.
  struct Case {
    const char* name;
    const char* steps;
    bool oneAppearance;
  };
  const Case cases[] = {{"two, given back in the order coloured", "P0 P1 U0 U1", false},
                        {"two, given back in the other order", "P0 P1 U1 U0", false},
                        {"three, given back in the order coloured", "P0 P1 P2 U0 U1 U2", false},
                        {"three, given back last first", "P2 P0 P1 U1 U2 U0", false},
                        {"three, one never coloured", "P0 P2 U0 U2", false},
                        {"three, interleaved", "P0 P1 U0 P2 P0 U1 P1 U2 U0 U1", false},
                        {"edits while coloured", "P0 P1 E1 E0 U0 U1", false},
                        {"an edit, then coloured again", "P0 E0 P1 P0 U1 U0", false},
                        {"shared after the first colouring", "P0 J1 P1 U0 U1", false},
                        {"shared after the first colouring, given back last first", "P0 J1 P1 U1 U0", false},
                        {"text file", "P0 P1 T U0 U1", false},
                        {"binary file", "P0 P1 B U1 U0", false},
                        {"copy", "P0 P1 C U0 U1", false},
                        {"one appearance, two", "P0 P1 U0 U1", true},
                        {"one appearance, three interleaved", "P0 P1 U0 P2 P0 U1 P1 U2 U0 U1", true},
                        {"one appearance, shared after the first colouring", "P0 J1 P1 U0 U1", true},
                        {"one appearance, text file", "P0 P1 T U1 U0", true}};
  const char* own = "diffuseColor [1 0.5 0, 0 0.5 1] transparency 0.25";
  // The first and last colours differ from list to list, so the check of the drawn colours can
  // tell which kit's list is in the material.
  const std::vector<SbColor> lists[] = {{SbColor(1, 0, 0), SbColor(0, 1, 0), SbColor(0, 0, 1)},
                                        {SbColor(1, 1, 0), SbColor(1, 0, 1), SbColor(0, 1, 1)},
                                        {SbColor(1, 1, 1), SbColor(0.5f, 0.5f, 0.5f), SbColor(0.25f, 0, 0.5f)}};
  auto edit = [](PoHistogram* kit) {
    auto* material = static_cast<SoMaterial*>(kit->getPart("barApp.material", TRUE));
    // The edit touches index 1 of the colours, which is why the check of coloured kits below
    // compares only indices 0 and 2.
    material->diffuseColor.set1Value(1, SbColor(0.5f, 1, 0.75f));
    material->emissiveColor.setValue(SbColor(0.25f, 0, 0));
  };
  const int size = 48;
  SoGetBoundingBoxAction action{SbViewportRegion()};

  // A kit that never coloured its bars, with the application's material, unedited and edited.
  std::string ownLook, freshLook[2];
  std::vector<unsigned char> freshPicture[2];
  for (int edited = 0; edited < 2; ++edited) {
    auto* fresh = threeBars(false, {});
    auto* freshRoot = new SoSeparator;
    freshRoot->ref();
    freshRoot->addChild(fresh);
    ASSERT_TRUE(static_cast<SoMaterial*>(fresh->getPart("barApp.material", TRUE))->set(own));
    if (!edited)
      ownLook = materialLook(fresh->getPart("barApp.material", FALSE));
    else
      edit(fresh);
    action.apply(freshRoot);
    freshLook[edited] = barMaterialLook(fresh);
    freshPicture[edited] = tessaroRenderRGBA(freshRoot, size, size);
    freshRoot->unref();
  }
  const bool rendered = !freshPicture[0].empty();

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.steps);
    std::vector<std::string> steps;
    std::istringstream split(c.steps);
    for (std::string step; split >> step;)
      steps.push_back(step);
    int count = 0;
    // The highest kit number plus one gives the count: "P0 P2 U0 U2" makes three kits, of which
    // kit 1 stays uncoloured throughout. Steps of one letter name no kit.
    for (const std::string& step : steps)
      if (step.size() > 1)
        count = std::max(count, step[1] - '0' + 1);
    const std::string text(c.steps);
    const bool joins = text.find('J') != std::string::npos;

    auto* material = new SoMaterial;
    // The test holds its own references to the material and the appearance kit, so both outlive a
    // scene that is replaced and the material can still be inspected.
    material->ref();
    ASSERT_TRUE(material->set(own));
    auto* appearance = new SoAppearanceKit;
    appearance->ref();
    appearance->setPart("material", material);
    // Puts either the whole appearance kit or just the material into a kit. In both cases the kits
    // end up with the same material node.
    auto share = [&](PoHistogram* kit) {
      if (c.oneAppearance)
        kit->setPart("barApp", appearance);
      else
        kit->setPart("barApp.material", material);
    };
    auto* scene = new SoSeparator;
    scene->ref();
    std::vector<PoHistogram*> kits;
    for (int k = 0; k < count; ++k) {
      kits.push_back(threeBars(false, {}));
      scene->addChild(kits.back());
      if (text.find("J" + std::to_string(k)) == std::string::npos)
        share(kits.back());
    }
    // The kits are built uncoloured once, before the first step, so each P step colours a kit that
    // is already built.
    action.apply(scene);
    // What each kit is expected to show after the steps so far; both lists are indexed by kit
    // number.
    std::vector<bool> coloured(size_t(count), false), edited(size_t(count), false);
    bool replaced = false;
    for (const std::string& step : steps) {
      SCOPED_TRACE("after " + step);
      const size_t k = step.size() > 1 ? size_t(step[1] - '0') : 0;
      switch (step[0]) {
      case 'P':
        kits[k]->color.setValues(0, 3, lists[k].data());
        coloured[k] = true;
        break;
      case 'U':
        kits[k]->color.setValue(SbColor(0, 0, 0));
        coloured[k] = false;
        break;
      case 'E':
        edit(kits[k]);
        // Only this kit is marked. The others share the material but are still expected to show
        // the unedited look, as in "P0 E0 P1 P0 U1 U0", where kit 1 must come back without the
        // edit.
        edited[k] = true;
        break;
      case 'J': share(kits[k]); break;
      default: {
        auto* other =
          step[0] == 'C' ? static_cast<SoSeparator*>(scene->copy()) : readSceneText(writtenText(scene, step[0] == 'B'));
        ASSERT_NE(other, nullptr);
        other->ref();
        // Releasing the old scene destroys its kits, so the list is cleared and filled again from
        // the new one. The kits must be found in scene order, or a number in the steps would name
        // another kit.
        scene->unref();
        scene = other;
        kits.clear();
        for (PoSingleHistogram* kit : allOfType<PoSingleHistogram>(scene))
          kits.push_back(kit);
        ASSERT_EQ(kits.size(), size_t(count));
        replaced = true;
      }
      }
      // After each step all kits are checked, not just the one it names, because a change through
      // one kit could show up in another that shares the material.
      action.apply(scene);
      for (size_t i = 0; i < kits.size(); ++i) {
        if (coloured[i]) {
          auto* shown = static_cast<SoMaterial*>(kits[i]->getPart("barApp.material", FALSE));
          ASSERT_NE(shown, nullptr);
          // Stops the test before index 2 is read from a shorter list.
          ASSERT_EQ(shown->diffuseColor.getNum(), 3) << "kit " << i;
          EXPECT_TRUE(shown->diffuseColor[0] == lists[i][0] && shown->diffuseColor[2] == lists[i][2])
            << "kit " << i << " draws the colours of its own list";
        } else if (!joins) {
          EXPECT_EQ(barMaterialLook(kits[i]), freshLook[edited[i]]) << "kit " << i;
        }
      }
    }

    for (size_t i = 0; i < kits.size(); ++i) {
      EXPECT_EQ(barMaterialLook(kits[i]), freshLook[edited[i]]) << "kit " << i << " given back";
      if (rendered) {
        // Each kit is rendered under a root of its own, so its neighbours do not appear in the
        // picture. The scene still references the kit, which therefore survives the release of
        // this root.
        auto* alone = new SoSeparator;
        alone->ref();
        alone->addChild(kits[i]);
        const std::vector<unsigned char> picture = tessaroRenderRGBA(alone, size, size);
        alone->unref();
        const std::vector<unsigned char>& expected = freshPicture[edited[i]];
        int differing = 0;
        for (size_t p = 0; p < picture.size() && p < expected.size(); p += 4)
          differing += std::memcmp(&picture[p], &expected[p], 3) != 0;
        EXPECT_EQ(differing, 0) << "pixels of kit " << i << " unlike the fresh kit's";
      }
    }
    // An edit through a part may have gone to the application's node; a replaced scene no longer
    // holds it.
    if (!replaced && text.find('E') == std::string::npos) {
      EXPECT_EQ(materialLook(material), ownLook) << "the application's material";
    }
    scene->unref();
    appearance->unref();
    material->unref();
  }
}

TEST_F(HistogramTest, ScenesReadTheEnumerationsByName)
{
  SoInput in;
  const char* scene = "#Inventor V2.1 ascii\n"
                      "PoMultipleHistogram { type Y representation PERCENTAGE histogPath COLUMN_ROW "
                      "sumPosition POS_CENTER numRows 1 numColumns 2 value [1, 1] }";
  in.setBuffer(scene, std::strlen(scene));
  SoSeparator* read = SoDB::readAll(&in);
  ASSERT_NE(read, nullptr);
  read->ref();
  auto* kit = static_cast<PoMultipleHistogram*>(read->getChild(0));
  EXPECT_EQ(kit->type.getValue(), PoHistogram::Y);
  EXPECT_EQ(kit->representation.getValue(), PoMultipleHistogram::PERCENTAGE);
  EXPECT_EQ(kit->histogPath.getValue(), PoMultipleHistogram::COLUMN_ROW);
  EXPECT_EQ(kit->sumPosition.getValue(), PoHistogram::POS_CENTER);
  SoGetBoundingBoxAction action{SbViewportRegion()};
  action.apply(read);
  // In COLUMN_ROW each of the two columns is a group with a single bar, so each bar is 1 / 1 =
  // 100% of its group. Grouped by row, the two bars would share one sum and read 50%.
  EXPECT_EQ(textsBelow(part(kit, "valueText")), strs({"100%", "100%"}));
  read->unref();
}

} // namespace

namespace {

// Stands apart from HistogramTest because it needs the captured messages; it has no root, so the
// test references its kits itself.
class HistogramMessages : public MessageCapture {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

TEST_F(HistogramMessages, NonFiniteInputsDrawNothingAndSaySo)
{
  // `spoil` breaks one input of a kit that is otherwise valid, and `message` is the text expected
  // after the kit's name.
  struct Case {
    const char* name;
    std::function<void(PoMultipleHistogram*)> spoil;
    const char* message;
  };
  const Case cases[] = {
    {"value", [](PoMultipleHistogram* k) { k->value.set1Value(1, NAN); }, "value 1 is not finite"},
    {"end", [](PoMultipleHistogram* k) { k->end = INFINITY; }, "end is not finite"},
    {"barHeight", [](PoMultipleHistogram* k) { k->barHeight = NAN; }, "barHeight is not finite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The three cases run in one test, so messages of the case before would upset the count below.
    messages.clear();
    auto* kit = new PoMultipleHistogram;
    kit->ref();
    // The name appears as a prefix in the message, as in "sales: value 1 is not finite", where 1
    // is the index of the value.
    kit->setName("sales");
    kit->numColumns = 2;
    kit->value.setValues(0, 2, std::vector<float>{1, 2}.data());
    c.spoil(kit);
    SoGetBoundingBoxAction action{SbViewportRegion()};
    action.apply(kit);
    EXPECT_EQ(kit->getPart("bar", FALSE), nullptr);
    // One bad input must give exactly one message, and the assertion also protects the access to
    // messages[0] below.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(contains(std::string("sales: ") + c.message)) << messages[0].text;
    kit->unref();
  }
}

} // namespace
