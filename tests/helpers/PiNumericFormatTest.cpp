/*
 * Checks how PiNumericFormat chooses a power of ten and a number of decimals and writes a value
 * with them, and checks the numeric helper functions that come with it. A value is divided by 10
 * to the chosen power before it is printed, so most tests look at both getTenPower and the text.
 * The format is chosen automatically from a range and a step, set as integer, or taken from a
 * display format. The helpers for rounding, powers of two, searching and interpolation are tested
 * from tables with their edge values.
 */
#include <Tessaro/attributes/PbNumericDisplayFormat.h>
#include <Tessaro/helpers/PiNumericFormat.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {
// Formats into a buffer of the documented size filled with 'x', so a terminating zero found in it
// must have been written by getString. The tests use this helper so that the check is made for
// each text.
std::string text(const PiNumericFormat& format, float value)
{
  char buffer[PiNumericFormat::MAX_STRING_SIZE];
  std::memset(buffer, 'x', sizeof(buffer));
  format.getString(value, buffer);
  EXPECT_TRUE(std::memchr(buffer, 0, sizeof(buffer))) << "text not terminated inside the buffer";
  return buffer;
}

// The first four numbers go to setFormatAuto; tenPower is the power it must choose, and expected
// is the text of value under that format.
struct AutoRow {
  const char* name;
  float min, max, step;
  int round;
  int tenPower;
  float value;
  const char* expected;
};

// For the range 0 to 5000 with step 500 the power is 3, the step becomes 0.5 and needs one
// decimal, so 500 prints as "0.5" and 0 as "0.0". A step of 0.123 needs three decimals, or two
// when it is rounded to 0.12 first.
const AutoRow c_autoRows[] = {
  {"all zero: integer", 0, 0, 0, 0, 0, 2.5f, "3"},
  {"all zero: negative half away from zero", 0, 0, 0, 0, 0, -2.5f, "-3"},
  {"decades of ten: integer", 0, 100, 10, 0, 0, 50, "50"},
  {"tenths", 0, 1, 0.1f, 0, 0, 0.5f, "0.5"},
  {"thousands shown as x10^3", 0, 5000, 500, 0, 3, 500, "0.5"},
  {"thousands, zero", 0, 5000, 500, 0, 3, 0, "0.0"},
  {"thousandths shown as x10^-3", 0.001f, 0.002f, 0.0001f, 0, -3, 0.0015f, "1.5"},
  {"quarter steps", 0, 10, 2.5f, 0, 0, 5, "5.0"},
  {"negative minimum", -2000, 1000, 500, 0, 3, -1500, "-1.5"},
  {"below one keeps power 0", 0, 0.5f, 0.05f, 0, 0, 0.05f, "0.05"},
  {"hundredths become integers of 10^-3", 0, 0.05f, 0.01f, 0, -3, 0.02f, "20"},
  {"trailing nines carry: 0.1999", 0, 0.5f, 0.1999f, 0, 0, 0.2f, "0.2"},
  {"a nine before a zero stays: 0.1990", 0, 0.5f, 0.199f, 0, 0, 0.2f, "0.200"},
  {"the digit that takes the carry stays: 0.0999", 0, 0.5f, 0.0999f, 0, 0, 0.1f, "0.1"},
  {"rounded to two significant digits", 0, 1, 0.123f, 1, 0, 0.5f, "0.50"},
  {"not rounded", 0, 1, 0.123f, 0, 0, 0.5f, "0.500"},
  {"exact decade 1000", 0, 1000, 100, 0, 3, 1000, "1.0"},
  {"just below 1000", 0, 999, 100, 0, 0, 999, "999"},
  {"exact tenth", 0, 0.1f, 0.01f, 0, 0, 0.1f, "0.10"},
  {"huge step: no decimals", 0, 1, 1e5f, 0, 0, 0.4f, "0"},
  {"the minimum needs decimals", 1.25f, 3, 1, 0, 0, 2, "2.00"},
  {"largest float", -FLT_MAX, FLT_MAX, FLT_MAX, 0, 36, FLT_MAX, "340.28"},
  {"smallest float", 0, FLT_MIN, FLT_MIN, 0, -39, FLT_MIN, "11.755"},
};

// Carries one table row per test, so a failing row is reported under its own name and the others
// still run.
class AutoFormat : public ::testing::TestWithParam<AutoRow> {};
} // namespace

TEST_P(AutoFormat, ChoosesPowerAndDecimals)
{
  const AutoRow& row = GetParam();
  PiNumericFormat format;
  format.setFormatAuto(row.min, row.max, row.step, row.round);
  EXPECT_EQ(format.getTenPower(), row.tenPower);
  EXPECT_EQ(text(format, row.value), row.expected);
}

INSTANTIATE_TEST_SUITE_P(PiNumericFormat, AutoFormat, ::testing::ValuesIn(c_autoRows),
                         [](const ::testing::TestParamInfo<AutoRow>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, and the
                           // names must be unique. Two rows whose names differ only in punctuation
                           // would therefore clash.
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum((unsigned char)c))
                               c = '_';
                           return name;
                         });

TEST(PiNumericFormat, DefaultAndIntegerFormats)
{
  PiNumericFormat format;
  EXPECT_EQ(format.getTenPower(), 0);
  EXPECT_EQ(text(format, 1.5f), "2");
  // Halves go away from zero, so -0.5 becomes "-1" and not "0" or "-0".
  EXPECT_EQ(text(format, -0.5f), "-1");
  EXPECT_EQ(text(format, 0.49f), "0");
  format.setFormatInteger(2);
  EXPECT_EQ(format.getTenPower(), 2);
  // 12345 / 10^2 = 123.45, which prints as 123.
  EXPECT_EQ(text(format, 12345), "123");
}

TEST(PiNumericFormat, NoValueOverflowsTheBuffer)
{
  PiNumericFormat format;
  const float extremes[] = {FLT_MAX,
                            -FLT_MAX,
                            3e9f,
                            -3e9f,
                            FLT_MIN,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
  // A power of -30 multiplies the value by 10^30, which takes FLT_MAX far beyond the float range;
  // 30 makes small values vanish. Neither may write past the buffer.
  for (int tenPower : {0, -30, 30}) {
    format.setFormatInteger(tenPower);
    for (float v : extremes) {
      SCOPED_TRACE(v);
      const std::string s = text(format, v);
      EXPECT_LT(s.size(), (size_t)PiNumericFormat::MAX_STRING_SIZE);
    }
  }
  // Integers beyond the int range are printed in full rather than wrapped.
  format.setFormatInteger(0);
  EXPECT_EQ(text(format, 3e9f), "3000000000");
  EXPECT_EQ(text(format, -3e9f), "-3000000000");
  // FLT_MAX is about 3.4 * 10^38, so it has 39 digits before the decimal point.
  EXPECT_EQ(text(format, FLT_MAX).size(), 39u);
  // The widest fixed-point text: the largest float with four decimals.
  format.setFormatAuto(0, 0.5f, 0.0001f, 0);
  EXPECT_EQ(text(format, 0.5f), "0.5000");
  // A sign, 39 digits, a point and four decimals make 45 characters, which must fit in the buffer
  // together with the terminating zero.
  EXPECT_EQ(text(format, -FLT_MAX).size(), 1u + 39u + 1u + 4u);
}

TEST(PiNumericFormat, RoundingFunctions)
{
  // Nearest takes halves towards zero, 2.5 to 2 and -2.5 to -2, unlike the integer text format
  // above. Values outside the int range stop at its limits, and NaN gives 0 in all three
  // functions.
  struct Row {
    float x;
    int lower, upper, nearest;
  } rows[] = {
    {1.5f, 1, 2, 1},
    {-1.5f, -2, -1, -1},
    {2.0f, 2, 2, 2},
    {-2.0f, -2, -2, -2},
    {-0.7f, -1, 0, -1},
    {0.5f, 0, 1, 0},
    {1.51f, 1, 2, 2},
    {2.5f, 2, 3, 2},
    {-2.5f, -3, -2, -2},
    {0.0f, 0, 0, 0},
    {-0.2f, -1, 0, 0},
    {3e9f, INT_MAX, INT_MAX, INT_MAX},
    {-3e9f, INT_MIN, INT_MIN, INT_MIN},
    {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.x);
    EXPECT_EQ(plowerInteger(row.x), row.lower);
    EXPECT_EQ(pupperInteger(row.x), row.upper);
    EXPECT_EQ(pnearestInteger(row.x), row.nearest);
  }
}

TEST(PiNumericFormat, UpperPowerOf2)
{
  // The result is the smallest exponent whose power of two is not below n: 5 lies between 4 and 8
  // and gives 3. Values below 1 give 0. Above 2^30 the answer is 31, although 2^31 itself does not
  // fit in an int.
  const int rows[][2] = {{1, 0},       {2, 1}, {3, 2},  {4, 2},       {5, 3},        {16, 4},
                         {17, 5},      {0, 0}, {-5, 0}, {INT_MIN, 0}, {1 << 30, 30}, {(1 << 30) + 1, 31},
                         {INT_MAX, 31}};
  for (const auto& row : rows)
    EXPECT_EQ(pupperPowerOf2(row[0]), row[1]) << "n = " << row[0];
}

TEST(PiNumericFormat, PositionInSortedArray)
{
  // The result is the index of the last value that x has strictly passed, in either sort
  // direction. In the rising array 3 equals values[2], so the answer is 1; 9 has passed all four
  // and gives 3. With nothing passed, or no array, it is -1.
  const float up[] = {1, 2, 3, 4}, down[] = {4, 3, 2, 1}, one[] = {5};
  struct Row {
    const char* name;
    float x;
    int n;
    const float* values;
    int expected;
  } rows[] = {
    {"between", 2.5f, 4, up, 1},
    {"equal to a value", 3, 4, up, 1},
    {"before the first", 0, 4, up, -1},
    {"equal to the first", 1, 4, up, -1},
    {"after the last", 9, 4, up, 3},
    {"descending", 2.5f, 4, down, 1},
    {"descending, before the first", 7, 4, down, -1},
    {"one value, below", 4, 1, one, -1},
    {"one value, equal", 5, 1, one, -1},
    {"one value, above", 6, 1, one, 0},
    {"empty", 1, 0, up, -1},
    {"no array", 1, 3, nullptr, -1},
  };
  for (const Row& row : rows)
    EXPECT_EQ(getPositionInSortedArray(row.x, row.n, row.values), row.expected) << row.name;
}

TEST(PiNumericFormat, Interpolation)
{
  // A quarter of the way from 0 to 1 is 0.25, and from 1 to 0 it is 0.75.
  const SbColor c = pinterpolateColors(SbColor(0, 0.5f, 1), SbColor(1, 0.5f, 0), 0.25f);
  EXPECT_FLOAT_EQ(c[0], 0.25f);
  EXPECT_FLOAT_EQ(c[1], 0.5f);
  EXPECT_FLOAT_EQ(c[2], 0.75f);
  EXPECT_FLOAT_EQ(pinterpolateColors(SbColor(0, 0, 0), SbColor(1, 1, 1), 2)[0], 2.0f) << "t not clamped";

  // The value at is used once as a y to find x and once as an x to find y. On the line from (0, 0)
  // to (2, 4), y = 1 gives x = 0.5 and x = 1 gives y = 2. The other rows would divide by zero in
  // one direction.
  struct Row {
    const char* name;
    float x1, y1, x2, y2, at, x, y;
  } rows[] = {
    {"sloped", 0, 0, 2, 4, 1, 0.5f, 2},
    {"horizontal", 1, 3, 5, 3, 3, 3, 3},
    {"vertical", 2, 5, 2, 1, 2, 2, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    float x = -99, y = -99;
    pcalculateXInterpolation(row.x1, row.y1, row.x2, row.y2, row.at, x);
    pcalculateYInterpolation(row.x1, row.y1, row.x2, row.y2, row.at, y);
    EXPECT_FLOAT_EQ(x, row.x);
    EXPECT_FLOAT_EQ(y, row.y);
  }
}

TEST(PiNumericFormat, FromADisplayFormat)
{
  // Auto ignores the power and decimals of the display format and uses the range. Float takes
  // both, with decimals held between 0 and 20. Integer takes only the power: 125 / 10 = 12.5
  // prints as "13".
  struct Row {
    const char* name;
    PbNumericDisplayFormat::FormatType type;
    int tenPower, decimals;
    float value;
    int expectedTenPower;
    const char* expected;
  } rows[] = {
    {"auto", PbNumericDisplayFormat::AUTO_FORMAT, 7, 7, 2500, 3, "2.5"},
    {"float", PbNumericDisplayFormat::FLOAT_FORMAT, 3, 2, 2500, 3, "2.50"},
    {"float without decimals", PbNumericDisplayFormat::FLOAT_FORMAT, 0, 0, 2.5f, 0, "2"},
    {"float, negative decimals", PbNumericDisplayFormat::FLOAT_FORMAT, 0, -3, 2.5f, 0, "2"},
    {"float, too many decimals", PbNumericDisplayFormat::FLOAT_FORMAT, 0, 100000, 0.5f, 0, "0.50000000000000000000"},
    {"integer", PbNumericDisplayFormat::INTEGER_FORMAT, 1, 4, 125, 1, "13"},
    {"unknown type keeps the format", (PbNumericDisplayFormat::FormatType)9, 5, 5, 1234, -3, "1234000.0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PiNumericFormat format;
    // Sets a state that the other rows do not expect, so the unknown type can show that it was
    // left alone: 1234 / 10^-3 with one decimal is "1234000.0".
    format.setFormatAuto(0, 0.005f, 0.0005f, 0); // power -3, one decimal
    PbNumericDisplayFormat display(row.type, row.tenPower, row.decimals);
    format.setFormat(&display, 0, 5000, 500, 0);
    EXPECT_EQ(format.getTenPower(), row.expectedTenPower);
    EXPECT_EQ(text(format, row.value), row.expected);
  }
  PiNumericFormat format;
  format.setFormat(nullptr, 0, 5000, 500, 0);
  EXPECT_EQ(format.getTenPower(), 3) << "no display format: automatic";
}

TEST(PiNumericFormat, FromAListOfValues)
{
  PbNumericDisplayFormat display(PbNumericDisplayFormat::AUTO_FORMAT, 0, 0);
  const float values[] = {1000, 3000, 5000, 0, 2000};
  PiNumericFormat format;
  // The step is the range divided by the count less one: 5000 / 4 = 1250. Scaled by 10^3 that is
  // 1.25, hence two decimals.
  format.setFormat(&display, 5, values, 0); // min 0, max 5000, step 1250
  EXPECT_EQ(format.getTenPower(), 3);
  EXPECT_EQ(text(format, 1250), "1.25");

  const float single[] = {0.05f}; // min, max and step all 0.05
  format.setFormat(&display, 1, single, 0);
  EXPECT_EQ(format.getTenPower(), -3);
  EXPECT_EQ(text(format, 0.05f), "50");

  // The format still has power -3 from the single value; reading the array would have given 3
  // again.
  format.setFormat(&display, 0, values, 0);
  EXPECT_EQ(format.getTenPower(), -3) << "count 0 changes nothing";
}
