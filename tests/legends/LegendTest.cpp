/*
 * Checks the legends' layout and the nodes they build, without rendering a picture. A test sets
 * fields on a legend, calls build to run a bounding box traversal, then searches the named parts
 * for coordinates, materials, meshes or texts and compares them with the expected ones. The margin
 * and grid tests skip that path and call the base class's layout steps directly through
 * LegendProbe. Value legends also get a mapping, and in one test an isovalues list, that lives on
 * the test's stack; these are detached before the legend is released. After a change the legend
 * has to be built again, and its parts fetched anew, before the next comparison.
 */
#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "NodeSearch.h"
#include "TessaroTest.h"

#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/attributes/PbNonLinearDataMapping2.h>
#include <Tessaro/legends/PoItemLegend.h>
#include <Tessaro/legends/PoLinearValueLegend.h>
#include <Tessaro/legends/PoNonLinearValueLegend1.h>
#include <Tessaro/legends/PoNonLinearValueLegend2.h>
#include <Tessaro/legends/PoNonLinearValueLegend3.h>

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoAsciiText.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoText2.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Reaches the layout steps of the legend base.
struct LegendProbe : PoItemLegend {
  using PoLegend::computeMarginA;
  using PoLegend::entryIndex;
  using PoLegend::gridSize;
};

class LegendTest : public MessageCapture {
protected:
  static void SetUpTestSuite()
  {
    // Set ahead of the init call, so that start-up code reading the environment already finds it;
    // the last argument replaces any value set outside.
    setenv("COIN_FORCE_FREETYPE_OFF", "1", 1);
    tessaroTestInit();
  }

  static void build(SoNode* node)
  {
    // A bounding box action traverses the node without needing a GL context, and the legend brings
    // its parts up to date on the way. Callers hold their own reference on the node.
    SoGetBoundingBoxAction action{SbViewportRegion()};
    action.apply(node);
  }
};

// ---------------------------------------------------------------------------------------------
// Layout base

TEST_F(LegendTest, MarginsFollowTheirType)
{
  // One set of margins with the inner rectangle expected from it: its lower left corner, then its
  // width and height.
  struct Case {
    const char* name;
    PoLegend::MarginType type;
    float left, right, bottom, top;
    SbVec2f origin;
    float width, height;
  };
  // The outer rectangle is 1 x 1 except in oneNegative. Margins of 0.05 leave 1 - 0.1 = 0.9. Sides
  // of 0.6 + 0.5 exceed the width, so both are dropped while the vertical ones still apply. A
  // single negative margin puts 0.05 on all four sides, the valid 0.2 values included. Fixed sides
  // of 0.5 + 0.5 leave no width at all and are dropped too, while 0.1 above and below gives a
  // height of 0.8.
  const Case cases[] = {
    {"defaults", PoLegend::REL_MARGIN, 0.05f, 0.05f, 0.05f, 0.05f, {0.05f, 0.05f}, 0.9f, 0.9f},
    {"sidesTooWide", PoLegend::REL_MARGIN, 0.6f, 0.5f, 0.05f, 0.05f, {0, 0.05f}, 1.0f, 0.9f},
    {"oneNegative", PoLegend::REL_MARGIN, -1, 0.2f, 0.2f, 0.2f, {0.05f, 0.05f}, 1.9f, 0.9f},
    {"fixedFillingTheWidth", PoLegend::FIXED_MARGIN, 0.5f, 0.5f, 0.1f, 0.1f, {0, 0.1f}, 1.0f, 0.8f},
  };
  // One legend serves all the cases, so each round has to set the margin type and all four
  // margins; a field left out would keep the previous case's value.
  auto* legend = new LegendProbe;
  legend->ref();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    legend->marginType = c.type;
    legend->marginLeft = c.left;
    legend->marginRight = c.right;
    legend->marginBottom = c.bottom;
    legend->marginTop = c.top;
    // The wider rectangle shows that a relative margin doesn't simply grow with the width: at 2 x
    // 1 the side margins are still 0.05, which gives 2 - 0.1 = 1.9 and not 1.8.
    const float width = std::string(c.name) == "oneNegative" ? 2.0f : 1.0f;
    SbVec2f inner;
    float w = 0, h = 0;
    legend->computeMarginA(SbVec2f(0, 0), width, 1.0f, inner, w, h);
    EXPECT_NEAR(inner[0], c.origin[0], 1e-6f);
    EXPECT_NEAR(inner[1], c.origin[1], 1e-6f);
    EXPECT_NEAR(w, c.width, 1e-6f);
    EXPECT_NEAR(h, c.height, 1e-6f);
  }
  legend->unref();
}

// Checks both halves of the cell layout: gridSize turns an entry count into rows and columns, and
// entryIndex turns a cell into the entry it shows.
TEST_F(LegendTest, GridFillsByIncrementType)
{
  auto* legend = new LegendProbe;
  legend->ref();
  int rows = 0, cols = 0;
  // Five columns are more than three entries can fill, so the grid shrinks to one row of three.
  legend->numColumns = 5;
  legend->gridSize(3, rows, cols);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(cols, 3);
  legend->numColumns = 0; // a file can say 0: one column
  legend->gridSize(3, rows, cols);
  EXPECT_EQ(cols, 1);
  EXPECT_EQ(rows, 3);
  legend->numColumns = 2;
  // Five entries in two columns need 5 / 2 rounded up, three rows, which leaves one of the six
  // cells empty. The index checks below depend on this shape, hence the ASSERT.
  legend->gridSize(5, rows, cols);
  ASSERT_EQ(rows, 3);
  legend->incrementType = PoLegend::HORIZONTAL_INCREMENT;
  // Filling row by row, the index is row * cols + column: 2 * 2 + 0 = 4, the last entry. The cell
  // beside it gives 5, past the end, which is how an empty cell is recognised.
  EXPECT_EQ(legend->entryIndex(2, 0, rows, cols), 4);
  EXPECT_EQ(legend->entryIndex(2, 1, rows, cols), 5) << "an empty cell";
  legend->incrementType = PoLegend::VERTICAL_INCREMENT;
  // Filling column by column, the index is column * rows + row: 1 * 3 + 0 = 3 for the top of the
  // second column, and 0 * 3 + 2 = 2 for the bottom of the first.
  EXPECT_EQ(legend->entryIndex(0, 1, rows, cols), 3);
  EXPECT_EQ(legend->entryIndex(2, 0, rows, cols), 2);
  legend->unref();
}

// ---------------------------------------------------------------------------------------------
// Item legend

PoItemLegend* itemLegend(std::vector<const char*> items)
{
  // The legend comes back holding one reference, which the caller has to release with unref.
  auto* legend = new PoItemLegend;
  legend->ref();
  legend->item.setValues(0, int(items.size()), items.data());
  // setValues can lengthen the field but doesn't shorten it, so setNum cuts off any default
  // entries; for an empty list it is what empties the field.
  legend->item.setNum(int(items.size()));
  return legend;
}

TEST_F(LegendTest, FirstItemOnTopWithTheDefaultCorners)
{
  PoItemLegend* legend = itemLegend({"first", "second", "third"});
  build(legend);
  // Passing FALSE makes getPart return null for a part that doesn't exist rather than create it,
  // so the lookup doesn't alter what is being tested.
  std::vector<SoCoordinate3*> boxes = allOfType<SoCoordinate3>(legend->getPart("box", FALSE));
  ASSERT_EQ(boxes.size(), 3u);
  // Compares the y of each box's first corner; the boxes are found in item order, so falling
  // values mean the first item is on top.
  EXPECT_GT(boxes[0]->point[0][1], boxes[1]->point[0][1]);
  EXPECT_GT(boxes[1]->point[0][1], boxes[2]->point[0][1]);
  EXPECT_EQ(textsBelow(legend->getPart("valueText", FALSE)), (std::vector<std::string>{"first", "second", "third"}));
  // start above end: the first item goes to the bottom
  legend->start = SbVec2f(0, 1);
  legend->end = SbVec2f(1, 0);
  build(legend);
  // The boxes are searched for again because the rebuild may have replaced the nodes found
  // earlier.
  boxes = allOfType<SoCoordinate3>(legend->getPart("box", FALSE));
  EXPECT_LT(boxes[0]->point[0][1], boxes[1]->point[0][1]);
  // Every box lies inside the legend.
  for (SoCoordinate3* c : boxes)
    for (int i = 0; i < c->point.getNum(); ++i) {
      // The corners (0, 1) and (1, 0) span the unit square, so these limits hold with start above
      // end as well.
      EXPECT_GE(c->point[i][0], 0.0f);
      EXPECT_LE(c->point[i][0], 1.0f);
      EXPECT_GE(c->point[i][1], 0.0f);
      EXPECT_LE(c->point[i][1], 1.0f);
    }
  legend->unref();
}

TEST_F(LegendTest, PerItemFieldsApplyOnlyWhenEveryItemHasAValue)
{
  PoItemLegend* legend = itemLegend({"a", "b", "c"});
  // Two colours for three items: the field is ignored as a whole, so not even the first two boxes
  // get a material.
  legend->boxColor.setValues(0, 2, std::vector<SbColor>{SbColor(1, 0, 0), SbColor(0, 1, 0)}.data());
  build(legend);
  EXPECT_TRUE(allOfType<SoMaterial>(legend->getPart("box", FALSE)).empty());
  // The third colour completes the list, and the next build gives each box its own material.
  legend->boxColor.set1Value(2, SbColor(0, 0, 1));
  legend->markerVisibility = TRUE;
  // A marker string is cut to its first character, so "xyz" is drawn as "x". The "." becomes a
  // point instead of a text, with its size of 5 going to a draw style; that is why two texts and
  // one style are expected.
  const char* markers[] = {"x", "xyz", "."};
  legend->markerString.setValues(0, 3, markers);
  legend->markerSize.setValues(0, 3, std::vector<float>{12, 12, 5}.data());
  build(legend);
  EXPECT_EQ(allOfType<SoMaterial>(legend->getPart("box", FALSE)).size(), 3u);
  std::vector<std::string> characters;
  for (SoText2* t : allOfType<SoText2>(legend->getPart("marker", FALSE)))
    characters.push_back(t->string[0].getString());
  EXPECT_EQ(characters, (std::vector<std::string>{"x", "x"}));
  std::vector<SoDrawStyle*> styles = allOfType<SoDrawStyle>(legend->getPart("marker", FALSE));
  ASSERT_EQ(styles.size(), 1u);
  EXPECT_EQ(styles[0]->pointSize.getValue(), 5.0f);
  legend->unref();
}

TEST_F(LegendTest, NoItemsDrawOnlyBackgroundAndDegenerateRectanglesDrawNothingMirrored)
{
  // With no items the box and text parts stay null, not merely empty, while the background is
  // still built.
  PoItemLegend* legend = itemLegend({});
  build(legend);
  EXPECT_NE(legend->getPart("background", FALSE), nullptr);
  EXPECT_EQ(legend->getPart("box", FALSE), nullptr);
  EXPECT_EQ(legend->getPart("valueText", FALSE), nullptr);
  legend->item.setValue("one");
  // Moves only the end corner, to squeeze the legend's rectangle while an item and a title still
  // ask for room.
  legend->end = SbVec2f(0, 0);
  legend->titleVisibility = PoLegend::VISIBILITY_ON;
  legend->titleString = "Title";
  legend->titleFontSize = 1;
  build(legend);
  // Looks at the coordinates under the whole representation, since a division by a zero extent
  // would show up there as infinity or NaN.
  for (SoCoordinate3* c : allOfType<SoCoordinate3>(legend->getPart("alternateRep", FALSE)))
    for (int i = 0; i < c->point.getNum(); ++i)
      ASSERT_TRUE(std::isfinite(c->point[i][0]) && std::isfinite(c->point[i][1]));
  legend->unref();
}

// ---------------------------------------------------------------------------------------------
// Value legends

struct ScaleFixture {
  // Legends get the address of this mapping, so the fixture has to outlive their use of it.
  PbNonLinearDataMapping2 mapping;
  ScaleFixture(std::vector<float> values)
  {
    // All levels share one grey, because the tests using this fixture look at texts and box sizes,
    // not at colours.
    std::vector<SbColor> colors(values.size(), SbColor(0.5f, 0.5f, 0.5f));
    mapping.setValues(PbNonLinearDataMapping2::LINEAR_PER_LEVEL, int(values.size()), values.data(), colors.data());
  }
};

TEST_F(LegendTest, IntervalLegendBoxesAroundTheValues)
{
  // Three values bound four intervals: below 0, 0 to 10, 10 to 20, and above 20. The outer two are
  // labelled with "<" and ">", the inner ones with both bounds around " _ ".
  ScaleFixture scale({0, 10, 20});
  auto* legend = new PoNonLinearValueLegend1;
  legend->ref();
  legend->setDataMapping(&scale.mapping);
  build(legend);
  const std::vector<std::string> t = textsBelow(legend->getPart("valueText", FALSE));
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].substr(0, 1), "<");
  EXPECT_NE(t[1].find(" _ "), std::string::npos);
  EXPECT_EQ(t[3].substr(0, 1), ">");

  scale.mapping.setMinThreshold(-5, SbColor(1, 0, 0), 0);
  // The flags are for the minimum and the maximum, so just one undefined box is added, in front of
  // the other four.
  scale.mapping.enableThresholds(TRUE, FALSE);
  build(legend);
  const std::vector<std::string> withUndef = textsBelow(legend->getPart("valueText", FALSE));
  ASSERT_EQ(withUndef.size(), 5u);
  EXPECT_EQ(withUndef[0], "UNDEF<");
  legend->setDataMapping(nullptr);
  legend->unref();
}

TEST_F(LegendTest, SelectedValuesAndIsovalueFiltering)
{
  ScaleFixture scale({1, 2, 3, 4, 5});
  auto* legend = new PoNonLinearValueLegend2;
  legend->ref();
  legend->setDataMapping(&scale.mapping);
  // Positions count from 1: starting at 2, ending at 4 and stepping by 2 picks the values 2 and 4
  // out of five.
  legend->firstValue = 2;
  legend->lastValue = 4;
  legend->periodValue = 2;
  build(legend);
  EXPECT_EQ(textsBelow(legend->getPart("valueText", FALSE)).size(), 2u) << "the second and the fourth value";

  // An isovalues list wins over the mapping's values: below an enabled minimum and repeats go.
  PbIsovaluesList list;
  // With the minimum at 1.5 the level 1 drops out and the repeated 2 counts once. That leaves 2
  // and 3, and the enabled minimum adds its own text, three in all.
  const float levels[] = {1, 2, 2, 3};
  list.setIrregularIsoList(4, levels);
  scale.mapping.setMinThreshold(1.5f);
  scale.mapping.enableThresholds(TRUE, FALSE);
  legend->setIsovaluesList(&list);
  // Opens the selection from the first value in steps of one again; lastValue stays at 4, which
  // still covers what is left of the list.
  legend->firstValue = 1;
  legend->periodValue = 1;
  build(legend);
  EXPECT_EQ(textsBelow(legend->getPart("valueText", FALSE)).size(), 3u) << "UNDEF< then 2 and 3";
  // List and mapping are both locals of this test, so the legend has to let go of both.
  legend->setIsovaluesList(nullptr);
  legend->setDataMapping(nullptr);
  legend->unref();
}

// The README's recipe for the colour below the lowest level of a per-level mapping: the box of
// one value per level has none for it until the minimum threshold, set below the lowest level in
// that colour, adds the lower undefined box.
TEST_F(LegendTest, LowestPerLevelColourGetsItsBoxFromTheMinimumThreshold)
{
  // Three levels take four colours: the first is for values below 300, and each later one starts
  // at its level, so 300 itself already has the second colour.
  const SbColor colours[] = {{0.1f, 0.1f, 0.4f}, {0.2f, 0.4f, 0.8f}, {0.9f, 0.9f, 0.6f}, {0.8f, 0.3f, 0.1f}};
  const float levels[] = {300, 500, 700};
  PbNonLinearDataMapping2 mapping;
  mapping.setValues(PbNonLinearDataMapping2::NON_LINEAR_PER_LEVEL, 3, levels, colours);
  auto* legend = new PoNonLinearValueLegend2;
  legend->ref();
  legend->setDataMapping(&mapping);
  legend->lowerUndefString = "< 300";
  // Gathers the colours from the current box part at each call, so it has to run after build to
  // see the latest state.
  auto boxColours = [&] {
    std::vector<SbColor> out;
    for (SoMaterial* material : allOfType<SoMaterial>(legend->getPart("box", FALSE)))
      for (int i = 0; i < material->diffuseColor.getNum(); ++i)
        out.push_back(material->diffuseColor[i]);
    return out;
  };
  // Compares with a tolerance, as the colours are floats.
  auto shows = [](const std::vector<SbColor>& shown, const SbColor& colour) {
    for (const SbColor& c : shown)
      if (c.equals(colour, 1e-5f))
        return true;
    return false;
  };

  build(legend);
  std::vector<SbColor> shown = boxColours();
  EXPECT_EQ(textsBelow(legend->getPart("valueText", FALSE)), (std::vector<std::string>{"300", "500", "700"}));
  EXPECT_FALSE(shows(shown, colours[0]));
  for (int k = 1; k < 4; ++k)
    EXPECT_TRUE(shows(shown, colours[k])) << k;

  // 299 lies just under the lowest level and carries the colour that already applied there, so the
  // legend gains a box while the mapping's colours stay as they were.
  mapping.setMinThreshold(299, colours[0], 0);
  mapping.enableThresholds(TRUE, FALSE);
  // The map keeps its colours: below, at and just under the lowest level.
  for (float value : {200.0f, 299.0f, 299.5f})
    EXPECT_TRUE(mapping.getRGBColor(value) && mapping.getRGBColor(value)->equals(colours[0], 1e-5f)) << value;
  EXPECT_TRUE(mapping.getRGBColor(300) && mapping.getRGBColor(300)->equals(colours[1], 1e-5f));
  build(legend);
  shown = boxColours();
  EXPECT_EQ(textsBelow(legend->getPart("valueText", FALSE)), (std::vector<std::string>{"< 300", "300", "500", "700"}));
  for (int k = 0; k < 4; ++k)
    EXPECT_TRUE(shows(shown, colours[k])) << k;
  legend->setDataMapping(nullptr);
  legend->unref();
}

TEST_F(LegendTest, OneBoxSubBoxesFollowTheValueDifferences)
{
  // The steps are 10, 10 and 20, so a legend true to scale has to draw the last sub-box twice as
  // wide as the others.
  ScaleFixture scale({0, 10, 20, 40});
  for (bool proportional : {true, false}) {
    SCOPED_TRACE(proportional ? "linear" : "equal");
    PoAutoValueLegend* legend =
      proportional ? static_cast<PoAutoValueLegend*>(new PoLinearValueLegend(SbVec2f(0, 0), SbVec2f(10, 1)))
                   : new PoNonLinearValueLegend3(SbVec2f(0, 0), SbVec2f(10, 1));
    legend->ref();
    legend->setDataMapping(&scale.mapping);
    // Without the outer boxes the three intervals alone remain, which makes four vertices per mesh
    // row.
    if (proportional)
      static_cast<PoLinearValueLegend*>(legend)->lowerUpperBoxes = FALSE;
    else
      static_cast<PoNonLinearValueLegend3*>(legend)->lowerUpperBoxes = FALSE;
    build(legend);
    std::vector<SoQuadMesh*> meshes = allOfType<SoQuadMesh>(legend->getPart("box", FALSE));
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]->verticesPerRow.getValue(), 4);
    SoCoordinate3* coords = allOfType<SoCoordinate3>(legend->getPart("box", FALSE)).front();
    // The first four points are one row of the mesh, so neighbouring x values give the sub-box
    // widths. Only ratios are compared, which keeps margins and the legend's size out of the
    // result.
    const float a = coords->point[1][0] - coords->point[0][0];
    const float b = coords->point[2][0] - coords->point[1][0];
    const float c = coords->point[3][0] - coords->point[2][0];
    if (proportional) {
      EXPECT_NEAR(b / a, 1.0f, 1e-4f);
      EXPECT_NEAR(c / a, 2.0f, 1e-4f);
    } else {
      EXPECT_NEAR(c / a, 1.0f, 1e-4f);
    }
    legend->setDataMapping(nullptr);
    legend->unref();
  }
}

} // namespace
