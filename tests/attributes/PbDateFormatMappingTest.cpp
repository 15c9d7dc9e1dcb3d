/*
 * Checks the mapping between dates and axis coordinates: two dates paired with two coordinates
 * define a straight line, which is read in both directions and extended beyond its ends. The dates
 * are given as texts and read by the mapping's format, so the tests also cover which formats and
 * mappings are refused and with what result code. A refused call must leave the earlier mapping
 * working and notify nobody, while an accepted format and an assignment notify once. The helper
 * parse builds the PiDate values that results are compared with.
 */
#include <gtest/gtest.h>
#include <Tessaro/attributes/PbDateFormatMapping.h>
#include "NotificationRecorder.h"

#include <limits>

namespace {

// A text that doesn't parse is reported as a failure but doesn't end the test, and the date is
// returned anyway.
PiDate parse(const char* text, const char* format = "dmy")
{
  PiDate d;
  EXPECT_EQ(d.setDateString(text, format), 0) << text;
  return d;
}

TEST(PbDateFormatMapping, DefaultMapsBothWays)
{
  // The default is one unit per day, with 1-01-70 at 0 and 2-01-70 at 1.
  const PbDateFormatMapping m;
  EXPECT_STREQ(m.getFormat().getString(), "dmy");
  float c = -1;
  EXPECT_EQ(m.getCoordinate("1-01-70", c), 1);
  EXPECT_FLOAT_EQ(c, 0.f);
  EXPECT_EQ(m.getCoordinate("2-01-70", c), 1);
  EXPECT_FLOAT_EQ(c, 1.f);

  PiDate noon = parse("1-01-70");
  // Twelve hours are half of the one-day unit, hence the coordinate 0.5. The time of day counts,
  // not just the date.
  noon.setHour(12);
  EXPECT_FLOAT_EQ(m.getCoordinateP(noon), 0.5f);
  EXPECT_TRUE(m.getDateP(0.5f) == noon);

  SbString d1, d2;
  float c1 = 0, c2 = 0;
  m.getDateMapping(d1, d2, c1, c2);
  EXPECT_STREQ(d1.getString(), "1-01-70");
  EXPECT_STREQ(d2.getString(), "2-01-70");
  EXPECT_FLOAT_EQ(c1, 0.f);
  EXPECT_FLOAT_EQ(c2, 1.f);
}

// The mapping always increases; the stored texts are kept earliest first.
TEST(PbDateFormatMapping, MappingIncreasesWhateverTheOrderGiven)
{
  struct Row {
    const char* name;
    const char *date1, *date2;
    float coord1, coord2;
  };
  // The three rows must end in the same mapping: the earlier date gets the smaller coordinate,
  // whichever way round they were passed.
  const Row rows[] = {
    {"coordinates reversed", "1-01-70", "2-01-70", 1, 0},
    {"dates reversed", "2-01-70", "1-01-70", 0, 1},
    {"both reversed", "2-01-70", "1-01-70", 1, 0},
  };
  for (const Row& r : rows) {
    PbDateFormatMapping m;
    ASSERT_EQ(m.setDateMapping(r.date1, r.date2, r.coord1, r.coord2), 0) << r.name;
    EXPECT_FLOAT_EQ(m.getCoordinateP(parse("1-01-70")), 0.f) << r.name;
    EXPECT_FLOAT_EQ(m.getCoordinateP(parse("2-01-70")), 1.f) << r.name;
    // One day before the first date continues the line below its start, to -1.
    EXPECT_FLOAT_EQ(m.getCoordinateP(parse("31-12-69")), -1.f) << r.name;
    SbString d1, d2;
    float c1 = 0, c2 = 0;
    m.getDateMapping(d1, d2, c1, c2);
    EXPECT_STREQ(d1.getString(), "1-01-70") << r.name;
    EXPECT_STREQ(d2.getString(), "2-01-70") << r.name;
    EXPECT_LT(c1, c2) << r.name;
  }
}

TEST(PbDateFormatMapping, YearMappedOnDays)
{
  PbDateFormatMapping m;
  // 1970 has 365 days, so a unit is again one day, and 1 February lies 31 days after 1 January.
  ASSERT_EQ(m.setDateMapping("1-01-70", "1-01-71", 0, 365), 0);
  float c = 0;
  EXPECT_EQ(m.getCoordinate("1-02-70", c), 1);
  EXPECT_FLOAT_EQ(c, 31.f);
  EXPECT_TRUE(m.getDateP(31.f) == parse("1-02-70"));
}

// Forty years on a 0..1 axis: the date at the far end comes back exactly, at once.
TEST(PbDateFormatMapping, LongSpansMapBackExactly)
{
  PbDateFormatMapping m("1-01-1970", "1-01-2010", 0, 1, "dmY");
  EXPECT_STREQ(m.getFormat().getString(), "dmY");
  EXPECT_TRUE(m.getDateP(1.f) == parse("1-01-2010", "dmY"));
  EXPECT_TRUE(m.getDateP(0.f) == parse("1-01-1970", "dmY"));
  for (const char* text : {"29-02-1972", "31-12-1999", "1-07-2005"}) {
    // Forty years are 14610 days or about 1.26e9 seconds on an axis of length 1. Neighbouring
    // floats just below 1 are 2^-24 apart, which is some 75 seconds here, so a date in between
    // can't be expected to come back exactly.
    const PiDate d = parse(text, "dmY");
    const PiDate back = m.getDateP(m.getCoordinateP(d));
    const double error = (back - d).getTotalSeconds();
    EXPECT_LT(std::abs(error), 128.0) << text; // one single-precision coordinate step
  }
}

TEST(PbDateFormatMapping, FormatCheck)
{
  struct Row {
    const char* format;
    int result;
  };
  // The result is 0 for an accepted format, and the other codes tell the reasons for refusal
  // apart. The empty format is accepted, a null pointer gives 1.
  const Row rows[] = {{"d/m/Y", 2}, {"dmyd", 4}, {"Ymd", 0}, {"", 0},    {"Dd\"'Hmy", 0},
                      {"mM", 2},    {"hH", 2},   {"yY", 2},  {"dmx", 3}, {nullptr, 1}};
  for (const Row& r : rows) {
    PbDateFormatMapping m;
    Connected kit(m);
    EXPECT_EQ(m.setFormat(r.format), r.result) << (r.format ? r.format : "(null)");
    // An accepted format is stored as written and notified once. A refused one leaves the default
    // in force, without a notification.
    if (r.result == 0) {
      EXPECT_STREQ(m.getFormat().getString(), r.format);
      EXPECT_EQ(kit.types().size(), 1u);
    } else {
      EXPECT_STREQ(m.getFormat().getString(), "dmy") << r.format;
      EXPECT_TRUE(kit.types().empty());
    }
  }
}

TEST(PbDateFormatMapping, RefusedMappingsChangeNothing)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    const char* name;
    const char *date1, *date2;
    float coord1, coord2;
    int result;
  };
  // The result tells what was refused: 1 for the first text, 2 for the second, 3 for equal dates,
  // 4 for coordinates that are equal or not finite. 3-01-70 and 03-1-70 are different texts for
  // one day, so the dates themselves have to be compared.
  const Row rows[] = {
    {"first text bad", "x", "2-01-70", 0, 1, 1},
    {"second text bad", "1-01-70", "2-13-70", 0, 1, 2},
    {"null text", nullptr, "2-01-70", 0, 1, 1},
    {"same date", "3-01-70", "03-1-70", 0, 1, 3},
    {"equal coordinates", "3-01-70", "4-01-70", 2, 2, 4},
    {"NaN coordinate", "3-01-70", "4-01-70", nan, 2, 4},
    {"infinite coordinate", "3-01-70", "4-01-70", 0, std::numeric_limits<float>::infinity(), 4},
  };
  for (const Row& r : rows) {
    PbDateFormatMapping m;
    Connected kit(m);
    EXPECT_EQ(m.setDateMapping(r.date1, r.date2, r.coord1, r.coord2), r.result) << r.name;
    EXPECT_TRUE(kit.types().empty()) << r.name;
    // The default mapping must still answer in both directions after the refusal.
    float c = -1;
    m.getCoordinate("2-01-70", c);
    EXPECT_FLOAT_EQ(c, 1.f) << r.name;
    EXPECT_TRUE(m.getDateP(1.f) == parse("2-01-70")) << r.name;
  }
}

TEST(PbDateFormatMapping, UnparsableTextLeavesCoordinate)
{
  const PbDateFormatMapping m;
  // An arbitrary start value that must survive the failed call.
  float c = 42;
  EXPECT_EQ(m.getCoordinate("not a date", c), 0);
  EXPECT_FLOAT_EQ(c, 42.f);
}

// A format change does not re-map: the dates set earlier keep their coordinates.
TEST(PbDateFormatMapping, FormatChangeKeepsMapping)
{
  PbDateFormatMapping m;
  ASSERT_EQ(m.setFormat("Ymd"), 0);
  float c = -1;
  EXPECT_EQ(m.getCoordinate("1970 01 02", c), 1);
  EXPECT_FLOAT_EQ(c, 1.f);
}

TEST(PbDateFormatMapping, ConstructorFallsBackOnDefaults)
{
  // The bad format is replaced by "dmy", which can't read these texts with the year first. Had
  // their range of two days been used, 2-01-70 would lie at 0.5 and not at 1.
  const PbDateFormatMapping badFormat("1970 01 01", "1970 01 03", 0, 1, "Y-m-d");
  EXPECT_STREQ(badFormat.getFormat().getString(), "dmy");
  float c = -1;
  badFormat.getCoordinate("2-01-70", c);
  EXPECT_FLOAT_EQ(c, 1.f); // the dates did not parse with "dmy": default mapping kept

  // A null format also falls back to "dmy", but these texts fit it, so the given mapping is used:
  // 2 January is halfway between 1 and 3 January.
  const PbDateFormatMapping nullFormat("1-01-70", "3-01-70", 0, 1, nullptr);
  EXPECT_STREQ(nullFormat.getFormat().getString(), "dmy");
  nullFormat.getCoordinate("2-01-70", c);
  EXPECT_FLOAT_EQ(c, 0.5f);
}

TEST(PbDateFormatMapping, CopyAndAssignment)
{
  PbDateFormatMapping source("1-01-70", "11-01-70", 0, 10, "dmy");
  // Changed after construction, so the copy has to carry a format other than the default along
  // with the mapping.
  source.setFormat("dmY");
  const PbDateFormatMapping copy(source);
  EXPECT_STREQ(copy.getFormat().getString(), "dmY");
  EXPECT_FLOAT_EQ(copy.getCoordinateP(parse("6-01-70")), 5.f);

  PbDateFormatMapping target;
  Connected kit(target);
  float seen = 0;
  // Reads the mapping from inside the notification. 6 January is five days after the first date,
  // and ten days cover ten units, so 5 is expected.
  kit->onChange = [&](PbBase* obj) { seen = static_cast<PbDateFormatMapping*>(obj)->getCoordinateP(parse("6-01-70")); };
  target = source;
  EXPECT_EQ(kit.types(), std::vector<PbBase::ChangeType>{PbBase::ATTRIBUTE_CHANGED});
  EXPECT_FLOAT_EQ(seen, 5.f);
}

} // namespace
