/*
 * Checks date parsing, weekday calculation, stepping, difference and comparison. Expected dates
 * are written as Ymd rows, turned into PiDate objects by makeDate and compared field by field by
 * sameDate. Tables drive the parsing and stepping tests, one test per row, while loops compare
 * step units with one another and add a difference back to its start. The stored day of week is a
 * field of its own and can disagree with the date, so several tests tell it apart from the
 * calculated one.
 */
#include "CpuTime.h"

#include <gtest/gtest.h>
#include <Tessaro/attributes/PiDate.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

// Days of the week run from 1 for Monday to 7 for Sunday. An empty initialiser sets all fields to
// 0.
struct Ymd {
  int year, month, day, dayWeek, hour, minute;
  float second;
};

// Fields are set one by one and stay as given, so a row can hold a day of week that does not fit
// its date, or 90 minutes.
PiDate makeDate(const Ymd& v)
{
  PiDate d;
  d.setYear(v.year);
  d.setMonth(v.month);
  d.setDay(v.day);
  d.setDayOfWeek(v.dayWeek);
  d.setHour(v.hour);
  d.setMinute(v.minute);
  d.setSecond(v.second);
  return d;
}

::testing::AssertionResult sameDate(const PiDate& d, const Ymd& w)
{
  // Seconds are compared exactly, which works because the fractions used in the rows, such as
  // 15.25 and 0.25, have exact binary forms.
  if (d.getYear() == w.year && d.getMonth() == w.month && d.getDay() == w.day && d.getDayOfWeek() == w.dayWeek &&
      d.getHour() == w.hour && d.getMinute() == w.minute && d.getSecond() == w.second)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << d.getYear() << "-" << d.getMonth() << "-" << d.getDay() << " (dow "
                                       << d.getDayOfWeek() << ") " << d.getHour() << ":" << d.getMinute() << ":"
                                       << d.getSecond() << ", want " << w.year << "-" << w.month << "-" << w.day
                                       << " (dow " << w.dayWeek << ") " << w.hour << ":" << w.minute << ":" << w.second;
}

// ---------------------------------------------------------------- parsing

struct ParseCase {
  const char* name;
  const char* text;
  const char* format;
  // 0 means success; otherwise the rows expect a position in the text, counted from 1. A number
  // out of range reports its last digit, so 12:61 gives 5, and text that has run out reports one
  // past its end, so 1999 read as YM gives 5.
  int result;
  Ymd want; // checked only when result is 0
};

std::ostream& operator<<(std::ostream& os, const ParseCase& c)
{
  return os << c.name;
}

// Fields the format does not name come from 1 January 1993, not from the 1970 of a default object,
// which is why WENESDAY alone gives 6 January 1993. A day is clamped only once month and year are
// known: 31 02 2000 becomes the 29th, yet 32 fails at once. A two-digit year counts from 1900.
const ParseCase kParseCases[] = {
  {"dmy 1-01-70", "1-01-70", "dmy", 0, {1970, 1, 1, 4, 0, 0, 0}},
  {"separators in format and text", "12/05/1999", "d/m/Y", 0, {1999, 5, 12, 3, 0, 0, 0}},
  {"day clamped, leap year", "31 02 2000", "d m Y", 0, {2000, 2, 29, 2, 0, 0, 0}},
  {"day clamped, common year", "31 02 2001", "d m Y", 0, {2001, 2, 28, 3, 0, 0, 0}},
  {"day clamped, month of 30 days", "31-04-2008", "dmY", 0, {2008, 4, 30, 3, 0, 0, 0}},
  {"day clamped, century not leap", "29-02-1900", "dmY", 0, {1900, 2, 28, 3, 0, 0, 0}},
  {"day clamped after its month and year", "2001-02-30", "Ymd", 0, {2001, 2, 28, 3, 0, 0, 0}},
  {"day 32 fails whatever the month", "32-01-2000", "dmY", 2, {}},
  {"day 0 fails", "0-01-2000", "dmY", 1, {}},
  {"day name gives first such day", "MON 03 1997", "D m Y", 0, {1997, 3, 3, 1, 0, 0, 0}},
  {"day name takes three letters only", "MONDAY 03 1997", "D m Y", 4, {}},
  {"English Wednesday is WEN", "WENESDAY", "D", 0, {1993, 1, 6, 3, 0, 0, 0}},
  {"WED is no English day", "WED", "D", 3, {}},
  {"two-digit year", "05", "y", 0, {1905, 1, 1, 7, 0, 0, 0}},
  {"four-digit year needs four digits", "99", "Y", 3, {}},
  {"minute out of range", "12:61", "h'", 5, {}},
  {"hour out of range", "24", "H", 2, {}},
  {"month zero", "0", "m", 1, {}},
  {"seconds with fraction", "10:30:15.25", "h'\"", 0, {1993, 1, 1, 5, 10, 30, 15.25f}},
  {"seconds must stay below 60", "10:30:60", "h'\"", 8, {}},
  {"empty format", "whatever", "", 0, {1993, 1, 1, 5, 0, 0, 0}},
  {"null text and format", nullptr, nullptr, 0, {1993, 1, 1, 5, 0, 0, 0}},
  {"letter where a digit is due", "1-X-70", "dmy", 3, {}},
  // Month names over four characters in the four languages.
  {"English month", "AUGU 2001", "MY", 0, {2001, 8, 1, 3, 0, 0, 0}},
  {"French month", "AOUT 2001", "MY", 0, {2001, 8, 1, 3, 0, 0, 0}},
  {"German month", "OKTO 2001", "MY", 0, {2001, 10, 1, 1, 0, 0, 0}},
  {"Spanish month", "DICI 2001", "MY", 0, {2001, 12, 1, 6, 0, 0, 0}},
  {"three-letter month at the end", "1999 MAY", "YM", 0, {1999, 5, 1, 6, 0, 0, 0}},
  {"three-letter month before more text", "12 MAY 1999", "dMY", 7, {}},
  {"month names are upper case", "may", "M", 3, {}},
  // Day names over three characters in the four languages.
  {"French day", "MER 01 2003", "D m Y", 0, {2003, 1, 1, 3, 0, 0, 0}},
  {"German day", "SON 06 2003", "D m Y", 0, {2003, 6, 1, 7, 0, 0, 0}},
  {"Spanish day", "JUE 05 2003", "D m Y", 0, {2003, 5, 1, 4, 0, 0, 0}},
  // The text ends before the format does: stop at the end, never read past it.
  {"month name cut short", "1 MA", "dM", 4, {}},
  {"day name cut short", "WE", "D", 2, {}},
  {"name field at the very end", "1999", "YM", 5, {}},
  {"number field at the very end", "1999", "Yd", 5, {}},
  {"matched month at the end, then a year", "MAY", "MY", 4, {}},
};

class DateParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DateParse, ResultAndDate)
{
  const ParseCase& c = GetParam();
  PiDate d;
  EXPECT_EQ(d.setDateString(c.text, c.format), c.result);
  // After a failed parse only the return value is checked, so the rows promise nothing about what
  // the date then holds.
  if (c.result == 0) {
    EXPECT_TRUE(sameDate(d, c.want));
  }
}

INSTANTIATE_TEST_SUITE_P(FormatLetters, DateParse, ::testing::ValuesIn(kParseCases));

TEST(PiDate, DefaultIsThursdayFirstJanuary1970)
{
  EXPECT_TRUE(sameDate(PiDate(), {1970, 1, 1, 4, 0, 0, 0}));
}

TEST(PiDate, NameTables)
{
  // The tables are indexed by day or month number directly, with entry 0 as filler, so 3 is
  // Wednesday and 7 is Sunday.
  EXPECT_STREQ(PiDate::getDays(PiDate::ENGLISH)[3], "WENESDAY");
  EXPECT_STREQ(PiDate::getDays(PiDate::ESPANOL)[7], "DOMINGO");
  EXPECT_STREQ(PiDate::getMonths(PiDate::DEUTSCH)[3], "MARZ");
  EXPECT_STREQ(PiDate::getMonths(PiDate::FRANCAIS)[0], " ");
  // 4 and -1 lie just outside the four languages, and both lookups answer null.
  EXPECT_EQ(PiDate::getDays(PiDate::Language(4)), nullptr);
  EXPECT_EQ(PiDate::getMonths(PiDate::Language(-1)), nullptr);
  EXPECT_EQ(PiDate::getNumDaysPerMonth()[2], 28);
  EXPECT_EQ(PiDate::getNumDaysParMonthBissex()[2], 29);
  EXPECT_EQ(PiDate::getNumDaysPerMonth()[0], 0);
}

TEST(PiDate, DayOfWeekAcrossCenturies)
{
  struct Row {
    int y, m, d, want;
  };
  // 1900 and 2100 are not leap years but 2000 is. 1600 and 2000 start on the same weekday because
  // 400 Gregorian years are 146097 days, exactly 20871 weeks.
  const Row rows[] = {{1992, 9, 21, 1}, {1992, 9, 20, 7}, {1970, 1, 1, 4}, {2000, 1, 1, 6}, {2000, 2, 29, 2},
                      {1600, 1, 1, 6},  {1900, 3, 1, 4},  {2100, 3, 1, 1}, {1, 1, 1, 1}};
  for (const Row& r : rows) {
    // The stored day of week is 0, so a right answer can only have been calculated from the date.
    const PiDate d = makeDate({r.y, r.m, r.d, 0, 0, 0, 0});
    EXPECT_EQ(d.getDayWeek(), r.want) << r.y << "-" << r.m << "-" << r.d;
    EXPECT_EQ(PiDate::getDayWeek(d), r.want) << r.y << "-" << r.m << "-" << r.d;
  }
}

// ---------------------------------------------------------------- stepping

struct StepCase {
  const char* name;
  Ymd start;
  // A float counts whole numbers without gaps only up to 2^24. The larger second steps in the
  // table are multiples of the float spacing at their size, 128 for 1262304000, so their expected
  // dates are exact.
  float step;
  PiDate::StepType unit;
  Ymd want;
};

std::ostream& operator<<(std::ostream& os, const StepCase& c)
{
  return os << c.name;
}

const StepCase kStepCases[] = {
  {"second carries into a new year", {1999, 12, 31, 5, 23, 59, 59}, 1, PiDate::STEP_SECOND, {2000, 1, 1, 6, 0, 0, 0}},
  {"second borrows into the old year",
   {2000, 1, 1, 6, 0, 0, 0},
   -1,
   PiDate::STEP_SECOND,
   {1999, 12, 31, 5, 23, 59, 59}},
  {"fractional seconds", {2000, 1, 1, 6, 0, 0, 59.5f}, 0.75f, PiDate::STEP_SECOND, {2000, 1, 1, 6, 0, 1, 0.25f}},
  {"minute borrows into the old year", {2000, 1, 1, 6, 0, 0, 0}, -1, PiDate::STEP_MINUTE, {1999, 12, 31, 5, 23, 59, 0}},
  {"hour borrows into the old year", {2000, 1, 1, 6, 0, 0, 0}, -1, PiDate::STEP_HOUR, {1999, 12, 31, 5, 23, 0, 0}},
  {"150 minutes", {2000, 1, 1, 6, 23, 0, 0}, 150, PiDate::STEP_MINUTE, {2000, 1, 2, 7, 1, 30, 0}},
  {"-150 minutes", {2000, 1, 1, 6, 1, 0, 0}, -150, PiDate::STEP_MINUTE, {1999, 12, 31, 5, 22, 30, 0}},
  {"49 hours", {2000, 2, 28, 1, 0, 0, 0}, 49, PiDate::STEP_HOUR, {2000, 3, 1, 3, 1, 0, 0}},
  {"2.9 days adds two", {2000, 1, 1, 6, 0, 0, 0}, 2.9f, PiDate::STEP_DAY, {2000, 1, 3, 1, 0, 0, 0}},
  {"days over a leap day", {2000, 2, 28, 1, 0, 0, 0}, 2, PiDate::STEP_DAY, {2000, 3, 1, 3, 0, 0, 0}},
  {"negative days", {2000, 3, 1, 3, 0, 0, 0}, -366, PiDate::STEP_DAY, {1999, 3, 1, 1, 0, 0, 0}},
  {"a million days", {1970, 1, 1, 4, 0, 0, 0}, 1e6f, PiDate::STEP_DAY, {4707, 11, 29, 5, 0, 0, 0}},
  {"month clamps the day", {2001, 1, 31, 3, 0, 0, 0}, 1, PiDate::STEP_MONTH, {2001, 2, 28, 3, 0, 0, 0}},
  {"-13 months", {2001, 1, 15, 1, 0, 0, 0}, -13, PiDate::STEP_MONTH, {1999, 12, 15, 3, 0, 0, 0}},
  {"-12 months from January", {2001, 1, 15, 1, 0, 0, 0}, -12, PiDate::STEP_MONTH, {2000, 1, 15, 6, 0, 0, 0}},
  {"25 months", {2001, 11, 15, 4, 0, 0, 0}, 25, PiDate::STEP_MONTH, {2003, 12, 15, 1, 0, 0, 0}},
  {"year from a leap day", {2000, 2, 29, 2, 0, 0, 0}, 1, PiDate::STEP_YEAR, {2001, 2, 28, 3, 0, 0, 0}},
  {"no step keeps the stored day of week", {2000, 1, 1, 2, 0, 0, 0}, 5, PiDate::STEP_NONE, {2000, 1, 1, 2, 0, 0, 0}},
  {"other unit only normalises", {2001, 2, 31, 2, 0, 0, 0}, 5, PiDate::StepType(9), {2001, 2, 28, 3, 0, 0, 0}},
  // Large steps in seconds: exact, and done at once rather than 60 seconds at a time.
  {"40 years in seconds", {1970, 1, 1, 4, 0, 0, 0}, 1262304000.f, PiDate::STEP_SECOND, {2010, 1, 1, 5, 0, 0, 0}},
  {"2^30 seconds", {1970, 1, 1, 4, 0, 0, 0}, 1073741824.f, PiDate::STEP_SECOND, {2004, 1, 10, 6, 13, 37, 4}},
  {"4e8 seconds", {1970, 1, 1, 4, 0, 0, 0}, 4e8f, PiDate::STEP_SECOND, {1982, 9, 4, 6, 15, 6, 40}},
  {"-1e9 seconds", {1970, 1, 1, 4, 0, 0, 0}, -1e9f, PiDate::STEP_SECOND, {1938, 4, 24, 7, 22, 13, 20}},
  {"infinite step changes nothing",
   {1970, 1, 1, 4, 0, 0, 0},
   std::numeric_limits<float>::infinity(),
   PiDate::STEP_SECOND,
   {1970, 1, 1, 4, 0, 0, 0}},
  {"NaN step changes nothing",
   {1970, 1, 1, 4, 0, 0, 0},
   std::numeric_limits<float>::quiet_NaN(),
   PiDate::STEP_DAY,
   {1970, 1, 1, 4, 0, 0, 0}},
};

class DateStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(DateStep, Carries)
{
  const StepCase& c = GetParam();
  PiDate d = makeDate(c.start);
  PiDate::incDateStep(c.step, c.unit, d);
  EXPECT_TRUE(sameDate(d, c.want));

  // A second object is needed because the static call has already changed d. The member form has
  // to agree with it in all fields that == compares.
  PiDate member = makeDate(c.start);
  member.incDateStep(c.step, c.unit);
  EXPECT_TRUE(member == d);
}

INSTANTIATE_TEST_SUITE_P(EveryUnit, DateStep, ::testing::ValuesIn(kStepCases));

TEST(PiDate, HugeStepsFinishAtOnceWithinTheYearRange)
{
  // Started before the loops, so the limit at the end applies to the twelve steps together, not to
  // each one.
  const CpuStopwatch watch;
  for (PiDate::StepType unit : {PiDate::STEP_SECOND, PiDate::STEP_MINUTE, PiDate::STEP_HOUR, PiDate::STEP_DAY,
                                PiDate::STEP_MONTH, PiDate::STEP_YEAR}) {
    // Close to the largest float yet finite, so these steps have to move the date, unlike the
    // infinite step in the table.
    for (float step : {3e38f, -3e38f}) {
      PiDate d;
      d.incDateStep(step, unit);
      EXPECT_GE(d.getMonth(), 1) << unit;
      EXPECT_LE(d.getMonth(), 12) << unit;
      EXPECT_GE(d.getDay(), 1) << unit;
      EXPECT_EQ(d.getDayWeek(), d.getDayOfWeek()) << unit;
      // Checks both directions at once: a positive step has to pass the year 1000000 and a
      // negative one must not.
      EXPECT_EQ(step > 0, d.getYear() > 1000000) << unit;
    }
  }
  EXPECT_LT(watch.seconds(), 1.0 * kCpuLimitScale);
}

// Whole days stepped as seconds, minutes or hours land where the day step does.
TEST(PiDate, SecondMinuteHourStepsAgreeWithDaySteps)
{
  PiDate base;
  // The start is the day before a leap day, so even the shortest forward step crosses 29 February
  // 1996.
  base.setDateString("28 02 1996", "d m Y");
  for (int days = -800; days <= 800; days += 7) {
    PiDate byDays = base, bySeconds = base, byMinutes = base, byHours = base;
    byDays.incDateStep(float(days), PiDate::STEP_DAY);
    // The product is exact in float: 86400 is 128 * 675, and 800 * 675 = 540000 fits easily in 24
    // bits.
    bySeconds.incDateStep(days * 86400.f, PiDate::STEP_SECOND);
    byMinutes.incDateStep(days * 1440.f, PiDate::STEP_MINUTE);
    byHours.incDateStep(days * 24.f, PiDate::STEP_HOUR);
    EXPECT_TRUE(bySeconds == byDays) << days << " days";
    EXPECT_TRUE(byMinutes == byDays) << days << " days";
    EXPECT_TRUE(byHours == byDays) << days << " days";
  }
}

// ---------------------------------------------------------------- difference and comparison

TEST(PiDate, DifferenceBorrowsOnlyFromNonZeroUnitsAndKeepsTheTotal)
{
  struct Row {
    const char* name;
    Ymd a, b;
    int day, hour, minute;
    float second;
  };
  // A negative unit borrows only if the next larger one is not zero. One hour less 30 seconds
  // therefore stays 1 hour, 0 minutes, -30 seconds, while 01:00 less 23:00 of the day before turns
  // 1 day and -22 hours into 2 hours. In the last row -732 days and -12 hours become -733 days and
  // 12 hours.
  const Row rows[] = {
    {"same instant", {2000, 1, 1, 6, 0, 0, 0}, {2000, 1, 1, 6, 0, 0, 0}, 0, 0, 0, 0},
    {"hour borrows a day", {1970, 1, 2, 5, 1, 0, 0}, {1970, 1, 1, 4, 23, 0, 0}, 0, 2, 0, 0},
    {"minute borrows an hour", {1970, 1, 1, 4, 2, 10, 0}, {1970, 1, 1, 4, 0, 50, 0}, 0, 1, 20, 0},
    {"second borrows a minute", {1970, 1, 1, 4, 0, 2, 10}, {1970, 1, 1, 4, 0, 0, 50}, 0, 0, 1, 20},
    {"no borrow from zero minutes", {1970, 1, 1, 4, 1, 0, 0}, {1970, 1, 1, 4, 0, 0, 30}, 0, 1, 0, -30},
    {"no borrow from zero hours", {1970, 1, 1, 4, 0, 0, 10}, {1970, 1, 1, 4, 0, 1, 0}, 0, 0, -1, 10},
    {"across years", {2001, 3, 1, 4, 0, 0, 0}, {1999, 2, 28, 7, 0, 0, 0}, 732, 0, 0, 0},
    {"earlier minus later", {1999, 2, 28, 7, 0, 0, 0}, {2001, 3, 1, 4, 12, 0, 0}, -733, 12, 0, 0},
  };
  for (const Row& r : rows) {
    const PiDate a = makeDate(r.a), b = makeDate(r.b);
    const PiDate d = a - b;
    // A difference is itself a PiDate: year and month are 0, the day field holds the number of
    // days, and the day of week is 4, as in a default object.
    EXPECT_TRUE(sameDate(d, {0, 0, r.day, 4, r.hour, r.minute, r.second})) << r.name;
    // Exact elapsed time, from the day numbers of the dates.
    PiDate probe = b;
    // Adding the total back to b has to reach a, which also proves that fields of mixed sign sum
    // correctly, such as 3600 - 30 = 3570 seconds.
    probe.incSeconds(d.getTotalSeconds());
    EXPECT_TRUE(probe == a) << r.name;
  }
}

TEST(PiDate, ComparisonIsLexicographicWithoutCarrying)
{
  const PiDate a = makeDate({2000, 1, 1, 6, 10, 0, 0});
  const PiDate later = makeDate({2000, 1, 1, 6, 10, 0, 0.5f});
  const PiDate otherWeekDay = makeDate({2000, 1, 1, 1, 10, 0, 0});
  EXPECT_TRUE(a < later);
  EXPECT_FALSE(later < a);
  EXPECT_TRUE(a <= later);
  EXPECT_TRUE(a <= a);
  EXPECT_FALSE(a < a);
  // The stored day of week takes part in == but not in <.
  EXPECT_FALSE(a == otherWeekDay);
  // Neither date is less than the other although they are unequal, so code that sorts by < must
  // not take equivalence for ==.
  EXPECT_FALSE(a < otherWeekDay);
  EXPECT_FALSE(otherWeekDay < a);
  // 90 minutes lies below 1 hour 10 minutes: components are compared, not durations.
  const PiDate ninetyMinutes = makeDate({0, 0, 0, 4, 0, 90, 0});
  const PiDate hourTen = makeDate({0, 0, 0, 4, 1, 10, 0});
  // The hours, 0 against 1, decide before the minutes are looked at.
  EXPECT_TRUE(ninetyMinutes < hourTen);
}

} // namespace
