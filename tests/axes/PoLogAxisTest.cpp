// Logarithmic axis kit: decades and their texts, decade texts, multiplication factor, decade
// lists from the application or a file, bounded texts and counts.
#include <Tessaro/axes/PiAxisGraduation.h>
#include <Tessaro/axes/PiLogGraduation.h>
#include <Tessaro/axes/PoLogAxis.h>

#include "AxisTestSupport.h"
#include "MessageCapture.h"
#include "SceneText.h"
#include "TessaroTest.h"

#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace axistest;

namespace {

// Logarithmic axes are built under the fixture's root, rebuilt by a traversal, and checked through
// what they generate: texts and points of named parts, graduation coordinates and captured
// messages. Start and end are exponents of ten, so a range of 0 to 3 covers the values 1 to 1000,
// and coordinates are exponents too. A test sets fields first, then calls traverse(), and only
// then reads parts; after changing a field it has to traverse again before the parts follow.
// Messages gather across the rebuilds of a test, so a check for silence covers everything since
// the last clear.
class LogAxisTest : public AxisScene {
protected:
  PoLogAxis* addAxis(float start, float end)
  {
    auto* axis = new PoLogAxis;
    // Only the x component carries the start exponent; y and z stay 0, so the axis lies along x
    // from the origin line.
    axis->start.setValue(start, 0, 0);
    axis->end = end;
    // The root's reference keeps the new axis alive. After removeAllChildren() the returned
    // pointer, and any part taken from it without a ref(), must no longer be used.
    root->addChild(axis);
    return axis;
  }
  void traverse() { rebuildAll(root); }
};

// "10" and the exponent per decade, as two texts.
std::vector<std::string> tenPowers(int from, int to)
{
  std::vector<std::string> out;
  // Both ends are included: tenPowers(0, 3) gives eight strings, "10", "0", "10", "1" and so on up
  // to "10", "3". A from above to gives an empty list.
  for (int k = from; k <= to; ++k) {
    out.push_back("10");
    out.push_back(std::to_string(k));
  }
  return out;
}

TEST_F(LogAxisTest, DecadesAsTenPowersByDefault)
{
  PoLogAxis* axis = addAxis(0, 3);
  traverse();
  ASSERT_TRUE(axis->isBuilt());
  EXPECT_EQ(texts(group(axis, "mainGradText")), tenPowers(0, 3));
  EXPECT_TRUE(texts(group(axis, "decadeText")).empty());
  const float* coords = nullptr;
  ASSERT_EQ(axis->getMainGradCoords(coords), 4);
  EXPECT_FLOAT_EQ(coords[3], 3.0f);
  // Each of the three decades gets the multipliers 2, 4, 6 and 8, hence 12 coordinates. The first
  // is log10(2), about 0.301, and the last is the value 800 at 2 + log10(8), about 2.903.
  ASSERT_EQ(axis->getSubGradCoords(coords), 12);
  EXPECT_NEAR(coords[0], std::log10(2.0), 1e-6);
  EXPECT_NEAR(coords[11], 2 + std::log10(8.0), 1e-6);
  // Ticks for the decades and the sub-graduations, both fonts set.
  EXPECT_EQ(allPoints(group(axis, "mainGradTick")).size(), 8u);
  // A tick takes two points, so 4 decades give 8 points and 12 sub-graduations give 24.
  EXPECT_EQ(allPoints(group(axis, "subGradTick")).size(), 24u);
  EXPECT_NE(axis->getPart("mainGradTextApp.font", FALSE), nullptr);
  EXPECT_NE(axis->getPart("decadeTextApp.font", FALSE), nullptr);
  EXPECT_TRUE(messages.empty());
}

TEST_F(LogAxisTest, RepresentationsOfDecadesAndSubGraduations)
{
  // The resolved columns hold what getLogGrad() reports after the rebuild, when AUTO has been
  // replaced by a concrete choice: -2..3 becomes decimal while 0..6 becomes ten powers, and decade
  // texts become decimal over 0..2 but single digits over 0..5. In the DECADE_AUTO rows the empty
  // decadeTexts is a placeholder, not an expectation.
  struct Row {
    const char* name;
    float start, end;
    PoLogAxis::TenPowGradRep tenPower;
    PoLogAxis::DecadeRep decade;
    std::vector<std::string> mainTexts, decadeTexts;
    PoLogAxis::TenPowGradRep resolvedTenPower;
    PoLogAxis::DecadeRep resolvedDecade;
  } rows[] = {
    {"auto near one",
     -2,
     3,
     PoLogAxis::TEN_POWER_AUTO,
     PoLogAxis::DECADE_NONE,
     strs({"0.01", "0.1", "1", "10", "100", "1000"}),
     {},
     PoLogAxis::TEN_POWER_DECIMAL,
     PoLogAxis::DECADE_NONE},
    {"auto far",
     0,
     6,
     PoLogAxis::TEN_POWER_AUTO,
     PoLogAxis::DECADE_NONE,
     tenPowers(0, 6),
     {},
     PoLogAxis::TEN_POWER_POW10,
     PoLogAxis::DECADE_NONE},
    {"digits", 0, 3, PoLogAxis::TEN_POWER_POW10, PoLogAxis::DECADE_DIGIT, tenPowers(0, 3),
     strs({"2", "4", "6", "8", "2", "4", "6", "8", "2", "4", "6", "8"}), PoLogAxis::TEN_POWER_POW10,
     PoLogAxis::DECADE_DIGIT},
    {"decimals", 0, 3, PoLogAxis::TEN_POWER_DECIMAL, PoLogAxis::DECADE_DECIMAL, strs({"1", "10", "100", "1000"}),
     strs({"2", "4", "6", "8", "20", "40", "60", "80", "200", "400", "600", "800"}), PoLogAxis::TEN_POWER_DECIMAL,
     PoLogAxis::DECADE_DECIMAL},
    {"auto decades, few",
     0,
     2,
     PoLogAxis::TEN_POWER_DECIMAL,
     PoLogAxis::DECADE_AUTO,
     strs({"1", "10", "100"}),
     {},
     PoLogAxis::TEN_POWER_DECIMAL,
     PoLogAxis::DECADE_DECIMAL},
    {"auto decades, many",
     0,
     5,
     PoLogAxis::TEN_POWER_DECIMAL,
     PoLogAxis::DECADE_AUTO,
     strs({"1", "10", "100", "1000", "10000", "100000"}),
     {},
     PoLogAxis::TEN_POWER_DECIMAL,
     PoLogAxis::DECADE_DIGIT},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    root->removeAllChildren();
    PoLogAxis* axis = addAxis(row.start, row.end);
    axis->tenPowerRep = row.tenPower;
    axis->decadeRep = row.decade;
    traverse();
    EXPECT_EQ(texts(group(axis, "mainGradText")), row.mainTexts);
    // Automatic decade texts are drawn only when they are large enough; the texts of the
    // chosen representation are checked where the choice is fixed.
    if (row.decade != PoLogAxis::DECADE_AUTO) {
      EXPECT_EQ(texts(group(axis, "decadeText")), row.decadeTexts);
    }
    // Eight entries are enough for the longest list, the multipliers 2 to 9.
    unsigned short num = 0, list[8];
    PoLogAxis::TenPowGradRep tenPower;
    PoLogAxis::DecadeRep decade;
    SbString font;
    float size = 0;
    axis->getLogGrad(num, list, tenPower, decade, font, size);
    EXPECT_EQ(tenPower, row.resolvedTenPower);
    EXPECT_EQ(decade, row.resolvedDecade);
  }
}

// Sub-graduations written like the decades: "m.10" and the exponent, in the decade group.
TEST_F(LogAxisTest, SubGraduationsAsTenPowers)
{
  PoLogAxis* axis = addAxis(0, 1);
  axis->decadeRep = PoLogAxis::DECADE_AS_TEN_POWER;
  axis->gradFontSize = 0.02f;
  traverse();
  const std::vector<std::string> subs = texts(group(axis, "decadeText"));
  // Over this single decade all eight multipliers 2 to 9 are graduated, and each makes two texts,
  // mantissa and exponent. Multiplier m therefore starts at index 2 * (m - 2): 2 at index 0 and 9
  // at index 14.
  ASSERT_EQ(subs.size(), 16u);
  EXPECT_EQ(subs[0], "2.10");
  EXPECT_EQ(subs[1], "0");
  EXPECT_EQ(subs[14], "9.10");
  // Sub-ticks as long as the main ones.
  PoAxis::Visibility vis;
  PoAxis::TickPosition pos;
  float mainLength = 0, subLength = 0;
  PoAxis::TickSubDef def;
  unsigned short k, f, l;
  axis->getTick(vis, pos, mainLength, subLength, def, k, f, l);
  EXPECT_FLOAT_EQ(subLength, mainLength);
}

TEST_F(LogAxisTest, MultiplicationFactorOfADecadeLessRange)
{
  // The decade of 0.2..0.8 is 10^0: nothing to show.
  PoLogAxis* low = addAxis(0.2f, 0.8f);
  // The range runs from about 158 to 631 and contains no whole exponent, so no main graduation
  // tells the decade. The factor has to supply it, here 10 to the power 2.
  PoLogAxis* high = addAxis(2.2f, 2.8f);
  PoLogAxis* grad = addAxis(2.2f, 2.8f);
  grad->multFactorPosition = PoLogAxis::MULT_FACTOR_GRAD;
  traverse();
  const float* coords = nullptr;
  EXPECT_EQ(low->getMainGradCoords(coords), 0);
  // 10^0.2 is about 1.58 and 10^0.8 about 6.31, which leaves the multipliers 2, 3, 4, 5 and 6.
  EXPECT_EQ(low->getSubGradCoords(coords), 5);
  EXPECT_TRUE(texts(group(low, "multFactor")).empty());
  EXPECT_EQ(texts(group(high, "multFactor")), strs({"x 10", "2"}));
  EXPECT_NE(high->getPart("multFactorApp.font", FALSE), nullptr);
  EXPECT_TRUE(texts(group(grad, "multFactor")).empty());
  // Decimal sub-graduation texts tell the decade: no factor.
  high->decadeRep = PoLogAxis::DECADE_DECIMAL;
  traverse();
  EXPECT_TRUE(texts(group(high, "multFactor")).empty());
  // The first sub-graduation is 2 times 10^2, written out in full.
  EXPECT_EQ(texts(group(high, "decadeText"))[0], "200");
}

TEST_F(LogAxisTest, DecadeListsGivenByTheApplication)
{
  const unsigned short two[] = {2, 5};
  auto* axis = new PoLogAxis(SbVec3f(0, 0, 0), 2, PoCartesianAxis::XY, PoLogAxis::DECADE_LIST_NON_AUTO, two, 2);
  root->addChild(axis);
  unsigned short num = 0, list[8] = {};
  PoLogAxis::TenPowGradRep tenPower;
  PoLogAxis::DecadeRep decade;
  SbString font;
  float size = 0;
  // Called before any traversal: the list passed to the constructor and a font name are already
  // available without a rebuild.
  axis->getLogGrad(num, list, tenPower, decade, font, size);
  EXPECT_EQ(num, 2);
  EXPECT_EQ(list[1], 5);
  EXPECT_GT(font.getLength(), 0);
  traverse();
  const float* coords = nullptr;
  // Two multipliers in each of the two decades.
  EXPECT_EQ(axis->getSubGradCoords(coords), 4);

  // Ten multipliers: the first eight are used.
  const unsigned short ten[] = {2, 3, 4, 5, 6, 7, 8, 9, 9, 9};
  axis->decadeList.setValues(0, 10, ten);
  // The field now holds ten entries while the local array has room for eight, so the limit must
  // already apply here, ahead of the rebuild.
  axis->getLogGrad(num, list, tenPower, decade, font, size);
  traverse();
  axis->getLogGrad(num, list, tenPower, decade, font, size);
  EXPECT_EQ(num, 8);
  // Eight multipliers over two decades.
  EXPECT_EQ(axis->getSubGradCoords(coords), 16);
  EXPECT_TRUE(messages.empty());
}

// Multipliers outside 2..9 (here from a scene file) are reported and ignored: no infinite
// coordinate from log10(0), no duplicate decade from 1.
TEST_F(LogAxisTest, DecadeListEntriesOutsideTwoToNineAreIgnored)
{
  SoSeparator* scene = readSceneText("#Inventor V2.1 ascii\n"
                                     "PoLogAxis { end 2 decadeListDef DECADE_LIST_NON_AUTO "
                                     "decadeList [ 0, 1, 3, 12 ] decadeRep DECADE_DIGIT }\n");
  ASSERT_NE(scene, nullptr);
  // The reference is taken before the traversal, because an action refs and unrefs the node it is
  // applied to and would destroy one whose count was still zero.
  scene->ref();
  rebuildAll(scene);
  auto* axis = static_cast<PoLogAxis*>(scene->getChild(0));
  const float* coords = nullptr;
  // Of the four entries only 3 is used, once per decade, at about 0.477 and 1.477.
  ASSERT_EQ(axis->getSubGradCoords(coords), 2);
  EXPECT_NEAR(coords[0], std::log10(3.0), 1e-6);
  EXPECT_TRUE(allFinite(allPoints(axis)));
  EXPECT_EQ(texts(group(axis, "decadeText")), strs({"3", "3"}));
  // Messages give the zero-based index in the list as written, not the position among the accepted
  // entries, so 12 is reported as entry 3.
  EXPECT_TRUE(contains("decadeList entry 0 is 0; must be in 2..9"));
  EXPECT_TRUE(contains("decadeList entry 3 is 12; must be in 2..9"));
  scene->unref();
}

// 1e9 decades end with the graduations capped, reported once.
TEST_F(LogAxisTest, HugeRangeIsCapped)
{
  PoLogAxis* axis = addAxis(0, 1e9f);
  axis->gradFontSize = 0.01f;
  traverse();
  ASSERT_TRUE(axis->isBuilt());
  const float* coords = nullptr;
  EXPECT_EQ(axis->getMainGradCoords(coords), PiLogGraduation::MAX_DECADES);
  // At the cap the axis keeps main graduations only; no sub-graduation is made for any decade.
  EXPECT_EQ(axis->getSubGradCoords(coords), 0);
  EXPECT_TRUE(contains("more than 10000 decades"));
}

// Far decades in decimal and a long add string stay within a pool buffer.
TEST_F(LogAxisTest, LongTextsAreCut)
{
  struct Row {
    const char* name;
    // 10^100 takes 101 digits in decimal and 10^-150 needs 150 places after the point. Both
    // exponents lie outside the range of a float, although the axis ends themselves are ordinary
    // numbers.
    float start, end;
  } rows[] = {{"far up", 98, 100}, {"far down", -150, -148}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    root->removeAllChildren();
    PoLogAxis* axis = addAxis(row.start, row.end);
    axis->tenPowerRep = PoLogAxis::TEN_POWER_DECIMAL;
    axis->decadeRep = PoLogAxis::DECADE_DECIMAL;
    axis->gradAddStringVisibility = TRUE;
    axis->gradAddString = std::string(300, 'u').c_str();
    axis->gradFontSize = 0.01f;
    axis->decadeFontSize = 0.01f;
    traverse();
    std::vector<std::string> all = texts(group(axis, "mainGradText"));
    const std::vector<std::string> decades = texts(group(axis, "decadeText"));
    all.insert(all.end(), decades.begin(), decades.end());
    // Without this check the loop below would pass on an empty list and prove nothing about the
    // length.
    EXPECT_FALSE(all.empty());
    for (const std::string& s : all)
      EXPECT_LE(s.size(), size_t(PiAxisGraduation::TEXT_SIZE - 1));
  }
  // In ten-power form the add string is a text of its own, cut the same way.
  root->removeAllChildren();
  PoLogAxis* axis = addAxis(0, 1);
  axis->gradAddStringVisibility = TRUE;
  axis->gradAddString = " Hz";
  traverse();
  // Three texts per decade, in the order base, exponent, add string.
  EXPECT_EQ(texts(group(axis, "mainGradText")), strs({"10", "0", " Hz", "10", "1", " Hz"}));
}

TEST_F(LogAxisTest, NonFiniteEndsAreReportedAndKeepTheParts)
{
  PoLogAxis* axis = addAxis(0, 3);
  traverse();
  SoNode* body = axis->getPart("body", FALSE);
  ASSERT_NE(body, nullptr);
  axis->end = std::numeric_limits<float>::quiet_NaN();
  traverse();
  // Comparing the node pointers shows that the part was neither replaced nor removed; an
  // equal-looking new body would fail.
  EXPECT_EQ(axis->getPart("body", FALSE), body);
  EXPECT_TRUE(contains("PoLogAxis: end is not finite; the axis keeps its parts"));
  // Start equal to end: nothing drawn, nothing reported.
  messages.clear();
  root->removeAllChildren();
  axis = addAxis(1, 1);
  traverse();
  EXPECT_EQ(axis->getPart("body", FALSE), nullptr);
  // Holds only because the messages were cleared after the NaN case, whose report would otherwise
  // still be in the list.
  EXPECT_TRUE(messages.empty());
}

TEST_F(LogAxisTest, WriteFormatsAndReadBack)
{
  PoLogAxis* axis = addAxis(0, 3);
  axis->decadeRep = PoLogAxis::DECADE_DIGIT;
  traverse();
  std::string s = writtenText(axis);
  EXPECT_NE(s.find("decadeRep DECADE_DIGIT"), std::string::npos);
  // The generated groups stay out (the appearance kits holding the fonts are written).
  EXPECT_FALSE(mentions(s, "decadeText "));
  EXPECT_FALSE(mentions(s, "multFactor "));
  SoSeparator* back = readSceneText(s);
  ASSERT_NE(back, nullptr);
  back->ref();
  // The text read back carries the fields without the generated groups, so the decade texts exist
  // only after this rebuild.
  rebuildAll(back);
  auto* read = dynamic_cast<PoLogAxis*>(back->getChild(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(texts(group(read, "decadeText")), texts(group(axis, "decadeText")));
  back->unref();

  PoBase::setNodeWriteFormat(PoBase::PARTS_WRITE_FORMAT);
  s = writtenText(axis);
  // The write format is shared by all nodes, not set per axis. It is put back before the checks so
  // that later writes use fields again.
  PoBase::setNodeWriteFormat(PoBase::FIELDS_WRITE_FORMAT);
  EXPECT_EQ(s.find("decadeRep DECADE_DIGIT"), std::string::npos);
  EXPECT_TRUE(mentions(s, "decadeText "));
}

} // namespace
