// The label field: texts composed of strings and numbers at points in current units or in the
// domain, the number format and its power of ten.
#include "OwnFieldKitSupport.h"
#include "SceneText.h"

#include <Tessaro/attributes/PbDomain.h>
#include <Tessaro/attributes/PbNumericDisplayFormat.h>
#include <Tessaro/charts/PoLabelField.h>

#include <Inventor/nodes/SoAsciiText.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/actions/SoSearchAction.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

using namespace ownkit;

namespace {

// Drives a label field kit by setting its fields, traversing the scene and reading back the
// generated nodes. The texts, the placement matrix of a text, the font size and the optional scale
// are the results compared, through texts(), origin() and fontSize(). A rebuild happens during
// traverse(), so the reading helpers give the result of the last traversal and not of the last
// field change. Formats and domains are handed to the kit by pointer, which ties their lifetime to
// the order of calls in a test.
class LabelFieldTest : public KitFixture<PoLabelField> {
protected:
  static void SetUpTestSuite()
  {
    // Set ahead of the base set-up, so that whatever it starts in Coin already finds the variable;
    // the last argument overwrites a value inherited from the shell.
    setenv("COIN_FORCE_FREETYPE_OFF", "1", 1);
    KitFixture<PoLabelField>::SetUpTestSuite();
  }

  // The texts in order, lines joined by "\n".
  std::vector<std::string> texts()
  {
    std::vector<std::string> out;
    // A missing part gives an empty list, so a test can compare sizes without looking for the part
    // first.
    SoGroup* group = part("labelField");
    if (!group)
      return out;
    SoSearchAction search;
    search.setType(SoAsciiText::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.apply(group);
    for (int i = 0; i < search.getPaths().getLength(); ++i) {
      // The cast holds because the search matches SoAsciiText and types derived from it, and the
      // tail of each path is the node matched.
      auto* text = static_cast<SoAsciiText*>(search.getPaths()[i]->getTail());
      std::string joined;
      for (int k = 0; k < text->string.getNum(); ++k)
        joined += (k ? "\n" : "") + std::string(text->string[k].getString());
      out.push_back(joined);
    }
    return out;
  }

  // Where text i is placed: the translation of its matrix.
  SbVec3f origin(int i)
  {
    // Child i of the part is taken to be the separator of text i. The part must exist and i must
    // be in range, as neither is checked here.
    SoGroup* group = part("labelField");
    auto* sep = static_cast<SoGroup*>(group->getChild(i));
    auto* matrix = childOf<SoMatrixTransform>(sep);
    // Inventor matrices act on row vectors, so the translation stands in the fourth row.
    const SbMatrix m = matrix->matrix.getValue();
    return SbVec3f(m[3][0], m[3][1], m[3][2]);
  }

  // Valid once a traversal has made the font part: FALSE asks for the part without creating it.
  float fontSize() { return static_cast<SoFont*>(kit->getPart("appearance.font", FALSE))->size.getValue(); }

  // Ten power 0 and one decimal, so 1 is written "1.0". As a member it outlives the test body, and
  // the kit may keep its address until then.
  PbNumericDisplayFormat oneDecimal{PbNumericDisplayFormat::FLOAT_FORMAT, 0, 1};
};

TEST_F(LabelFieldTest, DefaultKitWritesItsValueAtTheOrigin)
{
  traverse();
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_EQ(texts()[0], "0") << "one empty string: no string part, no separator";
  EXPECT_NEAR(origin(0).length(), 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(fontSize(), 1.0f);
  EXPECT_EQ(kit->getPart("transform", FALSE), nullptr);
  EXPECT_EQ(postRebuilds, 1);
}

// One row for three points. Strings and values may be fewer than the points; expected holds one
// entry per point, with "\n" between the lines of a text.
struct ComposeCase {
  const char* name;
  std::vector<std::string> strings;
  std::vector<float> values;
  PoLabelField::ConcatType concat;
  std::vector<std::string> expected;
};

class Compose : public LabelFieldTest, public ::testing::WithParamInterface<ComposeCase> {};

TEST_P(Compose, JoinsStringAndNumber)
{
  const ComposeCase& c = GetParam();
  kit->setFormat(&oneDecimal);
  kit->point.setValues(0, 3, std::vector<SbVec2f>{{0, 0}, {1, 0}, {2, 0}}.data());
  // These pointers borrow the characters of the parameter's strings, which stay alive for the
  // whole test.
  std::vector<const char*> strings;
  for (const std::string& s : c.strings)
    strings.push_back(s.c_str());
  kit->string.setValues(0, int(strings.size()), strings.data());
  // setValues() can lengthen a field but never shortens it. Without setNum() an empty list would
  // leave the default entry in place, and the cases without values would not test an empty field.
  kit->string.setNum(int(strings.size()));
  kit->value.setValues(0, int(c.values.size()), c.values.data());
  kit->value.setNum(int(c.values.size()));
  kit->concatType = c.concat;
  traverse();
  EXPECT_EQ(texts(), c.expected);
}

// Two strings for three points are ignored altogether, even for the first two. An empty string
// drops its separator too, so the middle text is "2.0" and not " 2.0"; the same holds for a
// missing value.
INSTANTIATE_TEST_SUITE_P(
  Cases, Compose,
  ::testing::Values(
    ComposeCase{
      "TwoStringsForThreePoints", {"a", "b"}, {1, 2, 3}, PoLabelField::STRING_BEFORE_VALUE, {"1.0", "2.0", "3.0"}},
    ComposeCase{"StringsWithoutValues", {"a", "", "c"}, {}, PoLabelField::STRING_BEFORE_VALUE, {"a", "", "c"}},
    ComposeCase{
      "StringBeforeValue", {"a", "", "c"}, {1, 2, 3}, PoLabelField::STRING_BEFORE_VALUE, {"a 1.0", "2.0", "c 3.0"}},
    ComposeCase{"StringAboveValue",
                {"a", "b", "c"},
                {2.5f, 2.5f, 2.5f},
                PoLabelField::STRING_ABOVE_VALUE,
                {"a\n2.5", "b\n2.5", "c\n2.5"}},
    ComposeCase{"ValueBeforeString",
                {"a", "", "c"},
                {2.5f, 2.5f, 2.5f},
                PoLabelField::VALUE_BEFORE_STRING,
                {"2.5 a", "2.5", "2.5 c"}},
    ComposeCase{
      "ValueAboveStringWithoutValues", {"a", "b", "c"}, {}, PoLabelField::VALUE_ABOVE_STRING, {"a", "b", "c"}}),
  [](const ::testing::TestParamInfo<ComposeCase>& info) { return std::string(info.param.name); });

TEST_F(LabelFieldTest, TenPowerFollowsEveryNumber)
{
  // With ten power 3 and one decimal, 2500 becomes 2500 / 1000 = 2.5 with the suffix "E3" and a
  // line break. The space that joins value and string still follows, hence "2.5E3\n a".
  PbNumericDisplayFormat thousands(PbNumericDisplayFormat::FLOAT_FORMAT, 3, 1);
  kit->setFormat(&thousands);
  kit->string.setValue("a");
  kit->value.setValue(2500.0f);
  kit->concatType = PoLabelField::VALUE_BEFORE_STRING;
  traverse();
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_EQ(texts()[0], "2.5E3\n a");
  // The format is a local that dies before the kit, so the kit must let go of it first.
  kit->setFormat(nullptr);
}

TEST_F(LabelFieldTest, NoPointsNullsThePartAndStillEndsTheRebuild)
{
  // Builds the default label first, so that the null part below is the effect of removing the
  // points.
  traverse();
  kit->point.setNum(0);
  traverse();
  EXPECT_EQ(part("labelField"), nullptr);
  EXPECT_EQ(postRebuilds, 2);
}

TEST_F(LabelFieldTest, DomainCoordinatesKeepTheTextShape)
{
  // The domain is 10 wide and 1 high, so the kit scales y by 1/10 and its contents make up for it:
  // the point's y becomes 0.5 * 10 = 5 and the font size 0.05 * 10 = 0.5.
  PbDomain domain(0, 0, 10, 1);
  kit->setDomain(&domain);
  kit->coordinateType = PoLabelField::COORDINATE_IN_DOMAIN;
  kit->fontSize = 0.05f;
  kit->point.setValue(5, 0.5f);
  traverse();
  auto* transform = static_cast<SoMatrixTransform*>(kit->getPart("transform", FALSE));
  ASSERT_NE(transform, nullptr);
  SbVec3f t, s;
  SbRotation r, so;
  transform->matrix.getValue().getTransform(t, r, s, so);
  EXPECT_NEAR((s - SbVec3f(1, 0.1f, 1)).length(), 0.0f, 1e-6f);
  EXPECT_NEAR((origin(0) - SbVec3f(5, 5, 0)).length(), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(fontSize(), 0.5f);

  // Back to current units: the kit's scale goes, an application's transform stays.
  kit->coordinateType = PoLabelField::COORDINATE_IN_CURRENT_UNIT;
  traverse();
  EXPECT_EQ(kit->getPart("transform", FALSE), nullptr);
  EXPECT_NEAR((origin(0) - SbVec3f(5, 0.5f, 0)).length(), 0.0f, 1e-4f);
  auto* own = new SoMatrixTransform;
  kit->setPart("transform", own);
  // Changing a field makes the kit rebuild once more, which shows that a rebuild leaves the
  // application's own node alone.
  kit->fontSize = 0.1f;
  traverse();
  EXPECT_EQ(kit->getPart("transform", FALSE), own);
  kit->setDomain(nullptr);
}

TEST_F(LabelFieldTest, DestroyedFormatFallsBackToTheState)
{
  auto* format = new PbNumericDisplayFormat(PbNumericDisplayFormat::FLOAT_FORMAT, 0, 3);
  kit->setFormat(format);
  kit->value.setValue(2.0f);
  traverse();
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_EQ(texts()[0], "2.000");
  const int before = postRebuilds;
  // Deleted while the kit still uses it and without a call of setFormat(), so the one further
  // rebuild has to come from the deletion itself.
  delete format;
  EXPECT_EQ(kit->getFormat() == nullptr, false);
  traverse();
  EXPECT_EQ(postRebuilds, before + 1);
  EXPECT_NE(texts()[0], "2.000");
}

TEST_F(LabelFieldTest, EnumerationsReadAndWriteByName)
{
  SoSeparator* read = readSceneText("#Inventor V2.1 ascii\n"
                                    "PoLabelField { point [ 1 2, 3 4 ] string [ \"a\", \"b\" ] value [ 1, 2 ]"
                                    " concatType VALUE_ABOVE_STRING justification CENTER"
                                    " verticalJustification TOP coordinateType COORDINATE_IN_DOMAIN }\n");
  ASSERT_NE(read, nullptr);
  // Nodes start with a reference count of zero; this reference keeps the scene alive until the
  // unref() at the end.
  read->ref();
  auto* copy = static_cast<PoLabelField*>(read->getChild(0));
  EXPECT_EQ(copy->concatType.getValue(), PoLabelField::VALUE_ABOVE_STRING);
  EXPECT_EQ(copy->coordinateType.getValue(), PoLabelField::COORDINATE_IN_DOMAIN);
  SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
  action.apply(read);
  EXPECT_NE(copy->getPart("labelField", FALSE), nullptr);
  const std::string text = writtenText(copy);
  EXPECT_NE(text.find("verticalJustification TOP"), std::string::npos) << text;
  // The lower-case j matters: the search cannot match inside "verticalJustification", so each of
  // the two fields is checked on its own.
  EXPECT_NE(text.find("justification CENTER"), std::string::npos) << text;
  EXPECT_FALSE(mentions(text, "AsciiText")) << text;
  read->unref();
}

// A scene file cannot hold such numbers (the reader refuses them), but a program can set them.
TEST_F(LabelFieldTest, UnknownEnumerationNumbersFallBack)
{
  // Numbers outside the enumerations are reported, yet the label is still built, unlike a value
  // that is not finite.
  kit->justification.setValue(7);
  kit->concatType.setValue(9);
  traverse();
  EXPECT_NE(part("labelField"), nullptr);
  EXPECT_TRUE(contains("justification 7 is not in [0, 2]"));
  EXPECT_TRUE(contains("concatType 9 is not in [0, 3]"));
}

TEST_F(LabelFieldTest, NonFiniteValuesAreReported)
{
  // One NaN is enough to leave the whole part null; the message names the field.
  kit->value.setValue(std::numeric_limits<float>::quiet_NaN());
  traverse();
  EXPECT_EQ(part("labelField"), nullptr);
  EXPECT_TRUE(contains("value is not finite"));
}

} // namespace
