// PoLabel: values and names at the kept points, positions, label lines, the ten-power suffix,
// the domain correction, empty and missing data.
#include "MeshChartFixture.h"

#include <Tessaro/charts/PoLabel.h>
#include <Tessaro/properties/PoDomain.h>
#include <Tessaro/properties/PoLabelHints.h>
#include <Tessaro/properties/PoNumericDisplayFormat.h>

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/nodes/SoAsciiText.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoText3.h>

#include <gtest/gtest.h>

using namespace charttest;

namespace {

// Builds labels over a small mesh and compares the generated texts, label lines, font and
// transform with the expected ones. A test fills the mesh, adds the property nodes it needs, then
// adds the label, sets its fields and traverses; the properties reach the label through the
// traversal state. Texts are read with texts(), while the attachment points are read from the
// label lines, where they are directly visible as coordinates. The parameterised tests reuse the
// same fixture for a table of positions and axes.
class LabelTest : public MeshChartFixture {
protected:
  // Holds only after a test has added a PoLabel, since the inherited pointer is cast without a
  // check.
  PoLabel* labels() { return static_cast<PoLabel*>(kit); }

  // The lines of every text below the label part, in order, joined by "|", one text per entry.
  std::vector<std::string> texts()
  {
    std::vector<std::string> out;
    SoGroup* group = part("label");
    // A null part ends the loop at once. Children without a text, such as a transform, add no
    // entry, so an index in the result is not a child index.
    for (int i = 0; group && i < group->getNumChildren(); ++i) {
      SoSearchAction search;
      search.setInterest(SoSearchAction::FIRST);
      search.setType(SoAsciiText::getClassTypeId());
      search.apply(group->getChild(i));
      // The text may be a node of either type. The first search found nothing, so the same action
      // is simply applied again with the other type.
      if (!search.getPath()) {
        search.setType(SoText3::getClassTypeId());
        search.apply(group->getChild(i));
      }
      if (!search.getPath())
        continue;
      // SoAsciiText and SoText3 have no common base class that holds the string, so the field is
      // fetched by name.
      auto* strings = static_cast<SoMFString*>(search.getPath()->getTail()->getField("string"));
      std::string text;
      for (int k = 0; strings && k < strings->getNum(); ++k)
        text += (k ? "|" : "") + std::string((*strings)[k].getString());
      out.push_back(text);
    }
    return out;
  }
};

TEST_F(LabelTest, DefaultLabelsShowTheOrdinates)
{
  setValues({{0, 1}, {1, 2}, {2, 4}});
  add(new PoLabel);
  traverse();
  ASSERT_NE(nullptr, part("label"));
  // The expected lists end in a space because listText() puts one after each entry.
  EXPECT_EQ("1.0 2.0 4.0 ", listText(texts()));
  EXPECT_EQ(nullptr, part("labelLine"));
  auto* font = static_cast<SoFont*>(kit->getPart("appearance.font", FALSE));
  ASSERT_NE(nullptr, font);
  EXPECT_GT(font->size.getValue(), 0.0f);
  EXPECT_EQ(1, postRebuilds);
}

// Names of the nearest bracketing node; the first name for a point no interval holds.
TEST_F(LabelTest, NamesComeFromTheStringsSet)
{
  setValues({{0, 1}, {1, 2}, {2, 4}});
  const SbString names[3] = {"a", "b", "c"};
  // One name per node, in node order. The set is added before the first traversal, so the label
  // finds it at its first build.
  mesh.addStringsSet(0, names, "names");
  add(new PoLabel)->valueType = PoLabel::NAME;
  traverse();
  EXPECT_EQ("a b c ", listText(texts()));
}

TEST_F(LabelTest, NamesWithoutAStringsSetLeaveTheLabelsNull)
{
  setValues({{0, 1}, {1, 2}});
  add(new PoLabel)->valueType = PoLabel::NAME;
  traverse();
  EXPECT_EQ(nullptr, part("label"));
  // A label that has nothing to write does not count as rebuilt.
  EXPECT_EQ(0, postRebuilds);
}

TEST_F(LabelTest, ThresholdLabelsWithLinesTowardsTheLine)
{
  setValues({{0, 1}, {1, 2}});
  auto* hints = new PoLabelHints;
  hints->isLabelLineVisible = TRUE;
  addProperty(hints);
  add(new PoLabel)->position = PoLabel::THRESHOLD_POS;
  // setValue() leaves a single offset for the two labels; it moves the text up by 1 and leaves the
  // anchor where it is.
  labels()->offset.setValue(SbVec3f(0, 1, 0));
  traverse();
  SoGroup* lines = part("labelLine");
  ASSERT_NE(nullptr, lines);
  // Each line has three points, running from the text to the anchor, so two labels give 2 * 3 = 6
  // coordinates with the anchors at indices 2 and 5.
  EXPECT_EQ("3 3 ", fieldText(childOf<SoLineSet>(lines)->numVertices));
  SoCoordinate3* coords = childOf<SoCoordinate3>(lines);
  ASSERT_EQ(6, coords->point.getNum());
  // The threshold keeps its default 0 here, so the anchors lie at y = 0 and not at the values 1
  // and 2.
  EXPECT_EQ(vecText(SbVec3f(0, 0, 0)), vecText(coords->point[2])) << "the anchor on the threshold";
  EXPECT_EQ(vecText(SbVec3f(1, 0, 0)), vecText(coords->point[5]));
  // The text sits above its anchor: the line leaves from the bottom of its box, downwards.
  EXPECT_GT(coords->point[0][1], coords->point[1][1]);
  EXPECT_GT(coords->point[1][1], coords->point[2][1]);
}

TEST_F(LabelTest, TenPowerSuffixAndAdditionalString)
{
  setValues({{0, 1000}, {1, 2000}, {2, 3000}});
  auto* format = new PoNumericDisplayFormat;
  format->formatType = PoNumericDisplayFormat::INTEGER_FORMAT;
  // The value is divided by 10^3 before it is written: 1000 gives "1" with the suffix "E3", a line
  // break and then the added string.
  format->tenPower = 3;
  addProperty(format);
  auto* hints = new PoLabelHints;
  hints->addString = "kg";
  addProperty(hints);
  add(new PoLabel);
  traverse();
  // The line break splits the text where the text attributes wrap at it; here it stays in the
  // string.
  EXPECT_EQ("1E3\nkg 2E3\nkg 3E3\nkg ", listText(texts()));
}

// A domain twice as wide as high: the group halves y and the texts' y is doubled.
TEST_F(LabelTest, TextsKeepTheirProportionsInAWideDomain)
{
  setValues({{0, 1}, {1, 2}});
  auto* domain = new PoDomain;
  domain->min.setValue(0, 0, 0);
  domain->max.setValue(20, 10, 1);
  addProperty(domain);
  // The size is a fraction of the domain's width: 0.05 * 20 = 1. The group's y scale is 10 / 20 =
  // 0.5.
  add(new PoLabel)->fontSize = 0.05f;
  traverse();
  ASSERT_NE(nullptr, part("label"));
  auto* transform = childOf<SoMatrixTransform>(part("label"));
  ASSERT_NE(nullptr, transform);
  const SbMatrix m = transform->matrix.getValue();
  EXPECT_FLOAT_EQ(1.0f, m[0][0]);
  EXPECT_FLOAT_EQ(0.5f, m[1][1]);
  EXPECT_FLOAT_EQ(1.0f, static_cast<SoFont*>(kit->getPart("appearance.font", FALSE))->size.getValue());
}

// Where each label is attached (the third point of its line), by position and described axis.
struct AnchorRow {
  const char* name;
  PoLabel::Position position;
  // 0 moves the anchor along y and 1 along x; another number acts like 0.
  int axis;
  SbVec3f first, second;
};

class LabelAnchorTest : public LabelTest, public ::testing::WithParamInterface<AnchorRow> {};

TEST_P(LabelAnchorTest, AnchorsFollowThePositionAlongTheDescribedAxis)
{
  const AnchorRow& row = GetParam();
  setValues({{0, 1}, {1, 2}});
  auto* hints = new PoLabelHints;
  // The lines are switched on because their third points show where the labels are attached.
  hints->isLabelLineVisible = TRUE;
  addProperty(hints);
  PoLabel* label = add(new PoLabel);
  label->position = row.position;
  label->axis.setValue(row.axis);
  // The middle position averages the described coordinate with this threshold: for values 1 and 2
  // in y, (1 + 3) / 2 = 2 and (2 + 3) / 2 = 2.5.
  label->threshold = 3.0f;
  traverse();
  SoGroup* lines = part("labelLine");
  ASSERT_NE(nullptr, lines);
  SoCoordinate3* coords = childOf<SoCoordinate3>(lines);
  ASSERT_EQ(6, coords->point.getNum());
  EXPECT_EQ(vecText(row.first), vecText(coords->point[2]));
  EXPECT_EQ(vecText(row.second), vecText(coords->point[5]));
}

// With axis 1 it is x that moves while y keeps the value: the point (0, 1) goes to x = (0 + 3) / 2
// = 1.5 for the middle and to x = 3 on the threshold.
INSTANTIATE_TEST_SUITE_P(
  Rows, LabelAnchorTest,
  ::testing::Values(
    AnchorRow{"AtTheValue", PoLabel::VALUE_POS, 0, SbVec3f(0, 1, 0), SbVec3f(1, 2, 0)},
    AnchorRow{"HalfwayToTheThresholdInY", PoLabel::MIDDLE_POS, 0, SbVec3f(0, 2, 0), SbVec3f(1, 2.5f, 0)},
    AnchorRow{"HalfwayToTheThresholdInX", PoLabel::MIDDLE_POS, 1, SbVec3f(1.5f, 1, 0), SbVec3f(2, 2, 0)},
    AnchorRow{"OnTheThresholdInY", PoLabel::THRESHOLD_POS, 0, SbVec3f(0, 3, 0), SbVec3f(1, 3, 0)},
    AnchorRow{"OnTheThresholdInX", PoLabel::THRESHOLD_POS, 1, SbVec3f(3, 1, 0), SbVec3f(3, 2, 0)},
    AnchorRow{"AnOtherAxisDescribesY", PoLabel::MIDDLE_POS, 7, SbVec3f(0, 2, 0), SbVec3f(1, 2.5f, 0)}),
  [](const ::testing::TestParamInfo<AnchorRow>& info) { return std::string(info.param.name); });

TEST_F(LabelTest, EmptyOffsetsShiftNothing)
{
  setValues({{0, 1}});
  // With no offset at all the label must still be made, as if the offset were zero.
  add(new PoLabel)->offset.setNum(0);
  traverse();
  EXPECT_EQ("1 ", listText(texts()));
}

TEST_F(LabelTest, MeshWithoutNodesGivesAnEmptyGroup)
{
  mesh.setGeometry(0, nullptr);
  mesh.addValuesSet(0, nullptr, "y");
  mesh.addStringsSet(0, nullptr, "names");
  // The mesh was edited directly and not through setValues(), so the change has to be announced by
  // hand.
  changed();
  add(new PoLabel)->valueType = PoLabel::NAME;
  traverse();
  EXPECT_TRUE(texts().empty());
}

TEST_F(LabelTest, AxisOtherThanZeroOrOneIsReported)
{
  setValues({{0, 1}});
  // The axis is reported but the label is still drawn, so a wrong number costs no output.
  add(new PoLabel)->axis.setValue(4);
  traverse();
  EXPECT_TRUE(contains("axis 4 is not 0 or 1"));
  EXPECT_EQ("1 ", listText(texts()));
}

} // namespace
