/*
 * Checks how the data mapping classes turn a value into a colour and a transparency, and when they
 * notify connected kits. The colour rules are table-driven: a row of kRules names a factory and
 * its expected samples, and two parameterized tests run over the table, one through the mapping's
 * getters and one through mappingcolors::Colors, which must agree with them bit for bit. The
 * remaining tests cover sorting and refusal of per-level lists, thresholds, reading values back,
 * copying and destruction, with a Connected guard recording the notifications.
 */
#include <gtest/gtest.h>
#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/attributes/PbNonLinearDataMapping.h>
#include <Tessaro/attributes/PbNonLinearDataMapping2.h>
#include <Tessaro/attributes/PiColorConverter.h>
#include "NotificationRecorder.h"
#include "internal/MappingColors.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>

namespace {

// The rows of kRules copy these colours during static initialization, which runs in order of
// definition within a file, so they have to stay above the table.
const SbColor kBlack(0, 0, 0), kWhite(1, 1, 1), kRed(1, 0, 0), kGreen(0, 1, 0), kBlue(0, 0, 1), kYellow(1, 1, 0);
const float kNaN = std::numeric_limits<float>::quiet_NaN();

SbColor grey(float g)
{
  return SbColor(g, g, g);
}

::testing::AssertionResult colorIs(const SbColor* got, const SbColor* want)
{
  // A null want says that no colour is expected: null then matches and a colour fails.
  if (!want)
    return got ? ::testing::AssertionFailure()
                   << "expected no colour, got " << (*got)[0] << " " << (*got)[1] << " " << (*got)[2]
               : ::testing::AssertionSuccess();
  if (!got)
    return ::testing::AssertionFailure() << "expected a colour, got null";
  // Components may differ by 1e-5, which leaves room for rounding in interpolation and in the
  // conversion between HLS and RGB.
  for (int i = 0; i < 3; ++i)
    if (std::fabs((*got)[i] - (*want)[i]) > 1e-5f)
      return ::testing::AssertionFailure() << "got " << (*got)[0] << " " << (*got)[1] << " " << (*got)[2] << ", want "
                                           << (*want)[0] << " " << (*want)[1] << " " << (*want)[2];
  return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------- colour rules, one table

struct Sample {
  float value;
  // When false, the getters must return null and color is ignored. The transparency is still
  // checked.
  bool hasColor;
  SbColor color;
  // Expected even without a colour: the row "threshold without colour" wants null together with
  // 0.3 at the value 0.
  float transparency;
};

// One row of the rule table: how to build a mapping and what it must answer for some values.
struct RuleCase {
  const char* name;
  // A factory and not a finished mapping, so each test gets a fresh object of its own. The caller
  // owns the result.
  PbDataMapping* (*make)();
  std::vector<Sample> samples;
  // The mapping computes its colours on any thread: none of the application's code is involved.
  bool anyThread = true;
};

// GoogleTest prints a parameter through this operator, so a failing row shows up by its name.
std::ostream& operator<<(std::ostream& os, const RuleCase& c)
{
  return os << c.name;
}

PbDataMapping* linearDefault()
{
  return new PbLinearDataMapping;
}

// The grey rises by 0.2 and the transparency by 0.5 per unit. At 3 that gives grey 0.2 + 3 * 0.2 =
// 0.8 and transparency 0.5 + 3 * 0.5 = 2, clamped to 1. At -2 the results are -0.2 and -0.5, both
// clamped to 0.
PbDataMapping* linearGreys()
{
  auto* m = new PbLinearDataMapping;
  m->setValues(0, grey(0.2f), 0.5f, 1, grey(0.4f), 1.f);
  return m;
}

// The first value is the larger one. At 2.5 the fraction is (2.5 - 10) / (0 - 10) = 0.75 of the
// way from white to black, hence grey 0.25.
PbDataMapping* linearReversed()
{
  auto* m = new PbLinearDataMapping;
  m->setValues(10, kWhite, 0, kBlack);
  return m;
}

// With both values at 2 there is no slope to interpolate on. Values below 2 take the first colour
// and transparency, 2 itself and values above take the second.
PbDataMapping* linearEqualValues()
{
  auto* m = new PbLinearDataMapping;
  m->setValues(2, kRed, 0.f, 2, kBlue, 1.f);
  return m;
}

// The limit itself belongs to the threshold: 0 is red, while 0.0001 is already back on the default
// grey ramp.
PbDataMapping* minThresholdRed()
{
  auto* m = new PbLinearDataMapping;
  m->setMinThreshold(0, kRed, 0.3f);
  m->enableThresholds(1, 0);
  return m;
}

// The second call, with a value alone, takes the colour away again but leaves the transparency of
// 0.3 in place.
PbDataMapping* minThresholdWithoutColor()
{
  auto* m = new PbLinearDataMapping;
  m->setMinThreshold(0, kRed, 0.3f);
  m->setMinThreshold(0);
  m->enableThresholds(1, 0);
  return m;
}

// The minimum lies above the maximum, so 4 satisfies both limits: it is at most 5 and at least 3.
// The minimum is tested first and gives green. At 6 just the maximum applies, which gives blue.
PbDataMapping* crossedThresholds()
{
  auto* m = new PbLinearDataMapping;
  m->setMinThreshold(5, kGreen, 0.1f);
  m->setMaxThreshold(3, kBlue, 0.2f);
  m->enableThresholds(1, 1);
  return m;
}

// The minimum threshold stays off, so -1 falls through to the default ramp and is clamped to
// black.
PbDataMapping* maxThresholdRed()
{
  auto* m = new PbLinearDataMapping;
  m->setMaxThreshold(0.8f, kRed, 0.5f);
  m->enableThresholds(0, 1);
  return m;
}

// Two values split the axis into three bands, so one more colour and transparency is needed than
// values. A value equal to a limit belongs to the band above it: 1 is green and 2 is blue. NaN
// ends up in the first band.
PbDataMapping* perLevelBands()
{
  auto* m = new PbNonLinearDataMapping2;
  const float values[] = {1, 2};
  const SbColor colors[] = {kRed, kGreen, kBlue};
  const float transparencies[] = {0.1f, 0.2f, 0.3f};
  m->setValues(PbNonLinearDataMapping2::NON_LINEAR_PER_LEVEL, 2, values, colors, transparencies);
  return m;
}

// Here there are as many colours as values. 5 is halfway between 0 and 10 and gives grey 0.5 with
// transparency 0.5. Outside the list there is no extrapolation: -5 and 25 take the colours of the
// end levels.
PbDataMapping* perLevelLinear()
{
  auto* m = new PbNonLinearDataMapping2;
  const float values[] = {0, 10, 20};
  const SbColor colors[] = {kBlack, kWhite, kBlack};
  const float transparencies[] = {0, 1, 0};
  m->setValues(PbNonLinearDataMapping2::LINEAR_PER_LEVEL, 3, values, colors, transparencies);
  return m;
}

// A single level leaves nothing to interpolate between, so its colour and transparency hold below,
// at and above it.
PbDataMapping* perLevelOneLinearLevel()
{
  auto* m = new PbNonLinearDataMapping2;
  const float values[] = {0};
  const SbColor colors[] = {kYellow};
  const float transparencies[] = {0.4f};
  m->setValues(PbNonLinearDataMapping2::LINEAR_PER_LEVEL, 1, values, colors, transparencies);
  return m;
}

// Zero levels are accepted here and give a mapping without colours. The cast picks the SbColor
// overload, since a bare nullptr would fit the HLS one equally well.
PbDataMapping* perLevelNoLinearLevel()
{
  auto* m = new PbNonLinearDataMapping2;
  m->setValues(PbNonLinearDataMapping2::LINEAR_PER_LEVEL, 0, nullptr, static_cast<const SbColor*>(nullptr));
  return m;
}

// With no limit there is still one band, which covers the whole axis, so one colour is required.
// The transparencies are left out and come back as 0.
PbDataMapping* perLevelNoBandLevel()
{
  auto* m = new PbNonLinearDataMapping2;
  const SbColor colors[] = {kGreen};
  m->setValues(PbNonLinearDataMapping2::NON_LINEAR_PER_LEVEL, 0, nullptr, colors);
  return m;
}

// The hues 0 and 2/3 are red and blue. The sample at 0.5 expects the RGB mix (0.5, 0, 0.5).
// Interpolating the hue would give 1/3, which is green, so the colours have to be blended in RGB.
PbDataMapping* perLevelHls()
{
  auto* m = new PbNonLinearDataMapping2;
  const float values[] = {0, 1};
  const float hls[][3] = {{0, 0.5f, 1}, {2.f / 3, 0.5f, 1}};
  m->setValues(PbNonLinearDataMapping2::LINEAR_PER_LEVEL, 2, values, hls);
  return m;
}

PbDataMapping* nonLinearDefault()
{
  return new PbNonLinearDataMapping;
}

// A colour function hands back a pointer, so what it points to must outlive the call. The static
// colours take care of that.
const SbColor* redAboveZero(float v)
{
  static const SbColor red(1, 0, 0), blue(0, 0, 1);
  return v > 0 ? &red : &blue;
}

const float* hlsGreen(float)
{
  static const float green[3] = {1.f / 3, 0.5f, 1};
  return green;
}

// Stands for an application function that has no colour for a value. The mapping must pass the
// null on and not fall back to a default colour.
const SbColor* noColour(float)
{
  return nullptr;
}

float halfTransparent(float)
{
  return 0.5f;
}

PbDataMapping* nonLinearRgb()
{
  auto* m = new PbNonLinearDataMapping;
  m->setRGBFunction(redAboveZero);
  m->setTransparencyFunction(halfTransparent);
  return m;
}

// The later setter wins. At 1 redAboveZero would return red, but the sample expects the green of
// the HLS function.
PbDataMapping* nonLinearHlsAfterRgb()
{
  auto* m = new PbNonLinearDataMapping;
  m->setRGBFunction(redAboveZero);
  m->setHLSFunction(hlsGreen);
  return m;
}

// Null function pointers mean the built-in behaviour, so the grey ramp applies and the row keeps
// anyThread at true.
PbDataMapping* nonLinearNullFunctions()
{
  auto* m = new PbNonLinearDataMapping;
  m->setHLSFunction(nullptr);
  m->setTransparencyFunction(nullptr);
  return m;
}

PbDataMapping* nonLinearNullResult()
{
  auto* m = new PbNonLinearDataMapping;
  m->setRGBFunction(noColour);
  return m;
}

// At 1 the threshold supplies both colour and transparency: 0.9, not the 0.5 of halfTransparent.
// At 0.5 the threshold is out of reach, so the default grey comes with the function's
// transparency.
PbDataMapping* nonLinearThreshold()
{
  auto* m = new PbNonLinearDataMapping;
  m->setTransparencyFunction(halfTransparent);
  m->setMaxThreshold(1, kRed, 0.9f);
  m->enableThresholds(0, 1);
  return m;
}

// An application's mapping class, derived from one of the library's: it has colours of its own.
class GreenLinear : public PbLinearDataMapping {
  // Both overloads are overridden, because the tests ask for colours with and without a
  // transparency. Overriding just one would also hide the other in this class. The returned
  // pointer refers to a namespace constant and stays valid.
  const SbColor* computeColor(float, float& transparency) const override
  {
    transparency = 0.25f;
    return &kGreen;
  }
  const SbColor* computeColor(float) const override { return &kGreen; }
};

PbDataMapping* applicationLinear()
{
  return new GreenLinear;
}

// A trailing false marks the rows whose mapping runs code from this test file, either a callback
// or the overrides of GreenLinear. Rows that leave it out keep the default of true.
const RuleCase kRules[] = {
  {"linear defaults",
   linearDefault,
   {{0.5f, true, grey(0.5f), 0}, {-1, true, kBlack, 0}, {2, true, kWhite, 0}, {0.25f, true, grey(0.25f), 0}}},
  {"linear extrapolates and clamps",
   linearGreys,
   {{0, true, grey(0.2f), 0.5f}, {1, true, grey(0.4f), 1}, {3, true, grey(0.8f), 1}, {-2, true, grey(0), 0}}},
  {"linear values need not be ordered", linearReversed, {{2.5f, true, grey(0.25f), 0}}},
  {"linear equal values step at the value",
   linearEqualValues,
   {{1, true, kRed, 0}, {2, true, kBlue, 1}, {3, true, kBlue, 1}}},
  {"linear NaN value gives colour 1", linearDefault, {{kNaN, true, kBlack, 0}}},
  {"minimum threshold inclusive",
   minThresholdRed,
   {{0, true, kRed, 0.3f}, {-5, true, kRed, 0.3f}, {0.0001f, true, grey(0.0001f), 0}}},
  {"threshold without colour", minThresholdWithoutColor, {{0, false, {}, 0.3f}, {0.5f, true, grey(0.5f), 0}}},
  {"crossed thresholds, minimum first",
   crossedThresholds,
   {{4, true, kGreen, 0.1f}, {5, true, kGreen, 0.1f}, {6, true, kBlue, 0.2f}}},
  {"maximum threshold inclusive",
   maxThresholdRed,
   {{0.8f, true, kRed, 0.5f}, {0.79f, true, grey(0.79f), 0}, {-1, true, kBlack, 0}}},
  {"per level bands",
   perLevelBands,
   {{0.5f, true, kRed, 0.1f},
    {1, true, kGreen, 0.2f},
    {1.5f, true, kGreen, 0.2f},
    {2, true, kBlue, 0.3f},
    {10, true, kBlue, 0.3f},
    {kNaN, true, kRed, 0.1f}}},
  {"per level linear",
   perLevelLinear,
   {{5, true, grey(0.5f), 0.5f},
    {15, true, grey(0.5f), 0.5f},
    {25, true, kBlack, 0},
    {-5, true, kBlack, 0},
    {10, true, kWhite, 1}}},
  {"per level linear, one level",
   perLevelOneLinearLevel,
   {{-3, true, kYellow, 0.4f}, {0, true, kYellow, 0.4f}, {7, true, kYellow, 0.4f}}},
  {"per level linear, no level", perLevelNoLinearLevel, {{0, false, {}, 0}, {1, false, {}, 0}}},
  {"per level bands, no level", perLevelNoBandLevel, {{-1, true, kGreen, 0}, {1, true, kGreen, 0}}},
  {"per level HLS colours", perLevelHls, {{0, true, kRed, 0}, {0.5f, true, SbColor(0.5f, 0, 0.5f), 0}}},
  {"non-linear defaults",
   nonLinearDefault,
   {{0.25f, true, grey(0.25f), 0}, {7, true, kWhite, 0}, {-1, true, kBlack, 0}}},
  {"non-linear RGB function", nonLinearRgb, {{1, true, kRed, 0.5f}, {-1, true, kBlue, 0.5f}}, false},
  {"non-linear HLS function clears RGB", nonLinearHlsAfterRgb, {{1, true, kGreen, 0}}, false},
  {"non-linear null functions are the defaults", nonLinearNullFunctions, {{0.75f, true, grey(0.75f), 0}}},
  {"non-linear function without colour", nonLinearNullResult, {{0.5f, false, {}, 0}}, false},
  {"non-linear threshold skips the functions",
   nonLinearThreshold,
   {{1, true, kRed, 0.9f}, {0.5f, true, grey(0.5f), 0.5f}},
   false},
  {"application's class derived from the linear mapping",
   applicationLinear,
   {{-1, true, kGreen, 0.25f}, {0.5f, true, kGreen, 0.25f}},
   false},
};

class ColorRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ColorRules, ColourAndTransparencyPerValue)
{
  // The factory returns a plain new object, and this pointer deletes it at the end of the test.
  std::unique_ptr<PbDataMapping> m(GetParam().make());
  for (const Sample& s : GetParam().samples) {
    SCOPED_TRACE(::testing::Message() << "value " << s.value);
    EXPECT_TRUE(colorIs(m->getRGBColor(s.value), s.hasColor ? &s.color : nullptr));
    // No sample expects -1, so a getter that leaves the transparency unwritten is noticed, also
    // when it returns null.
    float transparency = -1;
    EXPECT_TRUE(colorIs(m->getRGBColor(s.value, transparency), s.hasColor ? &s.color : nullptr));
    EXPECT_NEAR(transparency, s.transparency, 1e-6f);
    // The HLS getters give the same colour, or null with it.
    const float* hls = m->getHLSColor(s.value);
    EXPECT_EQ(hls != nullptr, s.hasColor);
    // The expectation above doesn't stop the test, so a null pointer must be kept away from the
    // conversion.
    if (hls && s.hasColor) {
      SbColor back;
      // Compared in RGB, because different HLS triples can describe the same colour: a grey has no
      // definite hue.
      PiColorConverter::getRGBColor(hls, back);
      EXPECT_TRUE(colorIs(&back, &s.color));
    }
  }
}

// The library's parallel loops take a mapping's colours into buffers of their own: the same bits
// as computeColor, and only for mappings that involve none of the application's code.
TEST_P(ColorRules, ColoursIntoABufferAreTheMappingsOwn)
{
  std::unique_ptr<PbDataMapping> m(GetParam().make());
  // Built from the raw pointer, so the mapping has to outlive it. Declaring it after m ensures
  // that it is destroyed first.
  const tessaro::mappingcolors::Colors colors(m.get());
  EXPECT_EQ(colors.onAnyThread(), GetParam().anyThread);
  for (const Sample& s : GetParam().samples)
    for (bool withTransparency : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "value " << s.value << (withTransparency ? ", with transparency" : ""));
      // Both start at the same value, so in the pass without transparency the last comparison
      // finds two untouched variables that are equal.
      float wantTransparency = -1, gotTransparency = -1;
      const SbColor* want = withTransparency ? m->getRGBColor(s.value, wantTransparency) : m->getRGBColor(s.value);
      // Copied before colors.of runs, so the comparison doesn't depend on how long the mapping
      // keeps the colour that want points to.
      const SbColor wantColor = want ? *want : SbColor(-1, -1, -1);
      // Filled with a colour that differs from the one used for a missing result and from the
      // samples, so a buffer handed back unwritten is noticed.
      SbColor buffer(-2, -2, -2);
      const SbColor* got = colors.of(s.value, &buffer, withTransparency ? &gotTransparency : nullptr);
      ASSERT_EQ(got != nullptr, want != nullptr);
      if (got) {
        // A comparison of bits, stricter than colorIs: even a difference in the last digit of a
        // float fails.
        EXPECT_EQ(std::memcmp(got->getValue(), wantColor.getValue(), sizeof(float) * 3), 0);
      }
      // Compared without a colour too, since a threshold can give a transparency and no colour.
      EXPECT_EQ(std::memcmp(&gotTransparency, &wantTransparency, sizeof(float)), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMapping, ColorRules, ::testing::ValuesIn(kRules));

// ---------------------------------------------------------------- per-level lists

TEST(PbNonLinearDataMapping2, SortKeepsColoursWithTheirValues)
{
  const SbColor a = kRed, b = kGreen, c = kBlue, d = kYellow;
  const float values[] = {3, 1, 2};
  const float transparencies[] = {0.3f, 0.1f, 0.2f, 0.9f};
  struct Row {
    PbNonLinearDataMapping2::Type type;
    std::vector<SbColor> colors, wantColors;
  };
  // Sorting 3, 1, 2 moves the entries at index 1, 2, 0 to the front in that order, so the colours
  // a, b, c become b, c, a. The fourth band colour has no value of its own. It belongs above the
  // largest one and stays last.
  const Row rows[] = {
    {PbNonLinearDataMapping2::LINEAR_PER_LEVEL, {a, b, c}, {b, c, a}},
    {PbNonLinearDataMapping2::NON_LINEAR_PER_LEVEL, {a, b, c, d}, {b, c, a, d}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "type " << r.type);
    PbNonLinearDataMapping2 m;
    m.setValues(r.type, 3, values, r.colors.data(), transparencies);
    int n = 0;
    const float* sorted = m.getValuesList(n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(std::vector<float>(sorted, sorted + n), (std::vector<float>{1, 2, 3}));
    int numColors = 0;
    // The list was set in RGB and is read in HLS, so each entry is converted back before it is
    // compared.
    const float(*hls)[3] = m.getHLSColorsList(numColors);
    ASSERT_EQ(numColors, int(r.wantColors.size()));
    for (int i = 0; i < numColors; ++i) {
      SbColor rgb;
      PiColorConverter::getRGBColor(hls[i], rgb);
      EXPECT_TRUE(colorIs(&rgb, &r.wantColors[size_t(i)])) << "colour " << i;
    }
    // The transparencies travel with the colours.
    float t = -1;
    // Looks where the 0.3 given with the value 3 must end up. In the linear list that is the level
    // 3 itself. In the band list it is the third band, from 2 up to 3, which 2.5 falls into.
    m.getRGBColor(r.type == PbNonLinearDataMapping2::LINEAR_PER_LEVEL ? 3.f : 2.5f, t);
    EXPECT_FLOAT_EQ(t, 0.3f);
  }
}

// Compares addresses, not colours. 0 and -10 share the first band, 1 and 1.9 the second, and equal
// bands must give equal pointers. A single scratch colour overwritten by each call would fail, as
// the first two bands would then have the same address.
TEST(PbNonLinearDataMapping2, BandColoursPointIntoTheList)
{
  std::unique_ptr<PbDataMapping> m(perLevelBands());
  const SbColor* first = m->getRGBColor(0);
  EXPECT_EQ(m->getRGBColor(-10), first);
  EXPECT_NE(m->getRGBColor(1), first);
  EXPECT_EQ(m->getRGBColor(1), m->getRGBColor(1.9f));
}

TEST(PbNonLinearDataMapping2, BadArgumentsKeepTheLists)
{
  PbNonLinearDataMapping2 m;
  Connected kit(m);
  const float values[] = {1, 2};
  m.setValues(PbNonLinearDataMapping2::LINEAR_PER_LEVEL, 2, values, static_cast<const SbColor*>(nullptr));
  // Just one colour stands behind &kRed although the count is 2, so the missing values have to be
  // noticed before the colours are read.
  m.setValues(PbNonLinearDataMapping2::LINEAR_PER_LEVEL, 2, nullptr, &kRed);
  // Zero limits still make one band that needs a colour, so a null colour list is refused here,
  // while the linear type accepts it.
  m.setValues(PbNonLinearDataMapping2::NON_LINEAR_PER_LEVEL, 0, nullptr, static_cast<const SbColor*>(nullptr));
  EXPECT_TRUE(kit.types().empty());
  // The default ramp still answers with grey 0.5, which shows that none of the three calls touched
  // the lists.
  const SbColor midGrey = grey(0.5f);
  EXPECT_TRUE(colorIs(m.getRGBColor(0.5f), &midGrey));
  // A negative count is no value.
  m.setValues(PbNonLinearDataMapping2::LINEAR_PER_LEVEL, -3, values, &kRed);
  // Starts at a wrong count to show that the getter writes 0 when it returns null.
  int n = -1;
  EXPECT_EQ(m.getValuesList(n), nullptr);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(m.getRGBColor(0), nullptr);
}

// ---------------------------------------------------------------- notification and copies

TEST(PbDataMapping, ThresholdSettersNotifyOnlyWhileEnabled)
{
  PbLinearDataMapping m;
  Connected kit(m);
  const float hls[3] = {0, 0.5f, 1};
  // Thresholds and transparency are still off, so none of these settings affects a result and
  // nobody is notified. The values are stored all the same, as the 0.5 read back at the end shows.
  m.setMinThreshold(0.1f);
  m.setMinThreshold(0.1f, kRed, 0);
  m.setMaxThreshold(0.9f, hls, 0);
  m.setTransparencyValueDeletedParts(0.5f);
  EXPECT_TRUE(kit.types().empty());
  // The two enabling calls notify, once each.
  m.enableThresholds(1, 0);
  m.enableTransparency(1);
  EXPECT_EQ(kit.types().size(), 2u);
  kit.clear();
  // Four setters but three notifications: the minimum is enabled, the maximum is not, so the last
  // call stays silent.
  m.setMinThreshold(0.2f);
  m.setMinThreshold(0.2f, kRed, 0);
  m.setMinThreshold(0.2f, hls, 0);
  m.setMaxThreshold(0.8f);
  EXPECT_EQ(kit.types(), std::vector<PbBase::ChangeType>(3, PbBase::ATTRIBUTE_CHANGED));

  // Each starts at the opposite of its expected result, so both must have been written.
  int minOn = 0, maxOn = 1;
  m.thresholdsEnabled(minOn, maxOn);
  EXPECT_EQ(minOn, 1);
  EXPECT_EQ(maxOn, 0);
  EXPECT_TRUE(m.isTransparencyEnabled());
  EXPECT_FLOAT_EQ(m.getTransparencyValueDeletedParts(), 0.5f);
}

TEST(PbDataMapping, ThresholdGettersWriteValuesEvenWithoutColour)
{
  PbLinearDataMapping m;
  const float hls[3] = {2.f / 3, 0.5f, 1};
  m.setMinThreshold(-2.f);
  m.setMaxThreshold(7.f, hls, 0.25f);
  float value = 0, transparency = -1;
  EXPECT_EQ(m.getMinRGBThreshold(value), nullptr);
  EXPECT_FLOAT_EQ(value, -2.f);
  // The transparency goes from -1 to 0: it is written although the returned colour is null.
  EXPECT_EQ(m.getMinHLSThreshold(value, transparency), nullptr);
  EXPECT_FLOAT_EQ(transparency, 0.f);
  EXPECT_TRUE(colorIs(m.getMaxRGBThreshold(value, transparency), &kBlue));
  EXPECT_FLOAT_EQ(value, 7.f);
  EXPECT_FLOAT_EQ(transparency, 0.25f);
  const float* maxHls = m.getMaxHLSThreshold(value);
  ASSERT_NE(maxHls, nullptr);
  EXPECT_NEAR(maxHls[0], 2.f / 3, 1e-6f);
}

TEST(PbDataMapping, ClassTypes)
{
  EXPECT_EQ(PbLinearDataMapping().getClassType(), PbDataMapping::LINEAR_MAPPING);
  EXPECT_EQ(PbNonLinearDataMapping().getClassType(), PbDataMapping::NON_LINEAR_MAPPING);
  EXPECT_EQ(PbNonLinearDataMapping2().getClassType(), PbDataMapping::NON_LINEAR_MAPPING2);
}

TEST(PbLinearDataMapping, GetValuesInEveryShape)
{
  PbLinearDataMapping m;
  const float red[3] = {0, 0.5f, 1}, blue[3] = {2.f / 3, 0.5f, 1};
  // Set in HLS and read in RGB here. Further down it is the other way round, so both conversions
  // are covered.
  m.setValues(-1, red, 0.25f, 4, blue, 0.75f);
  float v1, v2, t1, t2, h1[3], h2[3];
  SbColor c1, c2;
  m.getValues(v1, c1, t1, v2, c2, t2);
  EXPECT_TRUE(colorIs(&c1, &kRed));
  EXPECT_TRUE(colorIs(&c2, &kBlue));
  EXPECT_FLOAT_EQ(v1, -1);
  EXPECT_FLOAT_EQ(t1, 0.25f);
  EXPECT_FLOAT_EQ(v2, 4);
  EXPECT_FLOAT_EQ(t2, 0.75f);
  m.setValues(0, kGreen, 1, kYellow); // leaves the transparencies
  m.getValues(v1, h1, t1, v2, h2, t2);
  // Green has the hue 1/3 and yellow 1/6.
  EXPECT_NEAR(h1[0], 1.f / 3, 1e-6f);
  EXPECT_NEAR(h2[0], 1.f / 6, 1e-6f);
  EXPECT_FLOAT_EQ(t1, 0.25f);
  EXPECT_FLOAT_EQ(t2, 0.75f);
}

// Assignment notifies after the copy, so a kit rebuilt at once sees the new colours.
TEST(PbDataMapping, AssignmentsCopyBeforeTheyNotify)
{
  PbNonLinearDataMapping2 source;
  const float values[] = {0, 1};
  const SbColor colors[] = {kRed, kRed, kBlue};
  source.setValues(PbNonLinearDataMapping2::NON_LINEAR_PER_LEVEL, 2, values, colors);
  source.setMaxThreshold(5, kGreen, 0);
  source.enableThresholds(0, 1);
  source.setTransparencyValueDeletedParts(0.4f);

  PbNonLinearDataMapping2 target;
  Connected kit(target);
  bool sawBlue = false;
  kit->onChange = [&](PbBase* obj) {
    // 2 lies above both values and below the threshold at 5, so the third colour applies. The
    // callback runs inside the assignment and would see the target's old colours if the
    // notification came first.
    const SbColor* c = static_cast<PbDataMapping*>(obj)->getRGBColor(2);
    sawBlue = c && *c == kBlue;
  };
  target = source;
  EXPECT_TRUE(sawBlue);
  EXPECT_EQ(kit.types(), std::vector<PbBase::ChangeType>{PbBase::ATTRIBUTE_CHANGED});
  // 6 is past the maximum threshold of 5, so the threshold and its enabled state were copied along
  // with the lists.
  EXPECT_TRUE(colorIs(target.getRGBColor(6), &kGreen));
  EXPECT_FLOAT_EQ(target.getTransparencyValueDeletedParts(), 0.4f);

  kit.clear();
  PbNonLinearDataMapping2& self = target;
  target = self;
  EXPECT_TRUE(kit.types().empty());

  const PbNonLinearDataMapping2 copy(source);
  // 0.5 lies in the band from 0 up to 1, whose colour is the second one in the list.
  EXPECT_TRUE(colorIs(copy.getRGBColor(0.5f), &kRed));

  PbNonLinearDataMapping functions;
  // The callbacks belong to the copied state as well: a copy that lost this one would answer white
  // at 1, as the default does.
  functions.setRGBFunction(redAboveZero);
  PbNonLinearDataMapping functionsCopy(functions);
  EXPECT_TRUE(colorIs(functionsCopy.getRGBColor(1), &kRed));
  PbLinearDataMapping linear, linearTarget;
  linear.setValues(0, kRed, 1, kRed);
  linearTarget = linear;
  EXPECT_TRUE(colorIs(linearTarget.getRGBColor(0.5f), &kRed));
}

TEST(PbDataMapping, DestructionNotifiesConnectedKits)
{
  auto* m = new PbLinearDataMapping;
  Connected kit(*m);
  kit.release();
  // Silences the ordinary change on the next line, so the record holds the destruction alone.
  m->enableConnection(0);
  m->enableTransparency(1);
  delete m;
  EXPECT_EQ(kit.types(), std::vector<PbBase::ChangeType>{PbBase::OBJECT_DESTROYED});
}

} // namespace
