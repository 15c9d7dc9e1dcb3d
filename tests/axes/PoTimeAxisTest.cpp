// Time axis kit: automatic and given representations, thresholds, steps, first graduations,
// bounded work on hostile steps and spans.
#include <Tessaro/attributes/PbDateFormatMapping.h>
#include <Tessaro/axes/PoTimeAxis.h>
#include <Tessaro/properties/PoDateFormatMapping.h>
#include <Tessaro/properties/PoDomain.h>

#include "AxisTestSupport.h"
#include "MessageCapture.h"
#include "SceneText.h"

#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace axistest;

namespace {

class TimeAxisTest : public AxisScene {
protected:
  PoTimeAxis* addAxis(const char* start, const char* end)
  {
    auto* axis = new PoTimeAxis;
    axis->startDate = start;
    axis->endDate = end;
    root->addChild(axis);
    return axis;
  }
  void traverse() { rebuildAll(root); }
  static int ticks(PoTimeAxis* axis) { return int(allPoints(group(axis, "mainGradTick")).size() / 2); }
  static std::vector<std::string> labels(PoTimeAxis* axis) { return texts(group(axis, "mainGradText")); }
  static bool has(const std::vector<std::string>& v, const std::string& s)
  {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
};

TEST_F(TimeAxisTest, DefaultSpanOfOneDay)
{
  PoTimeAxis* axis = addAxis("1-01-70", "2-01-70");
  traverse();
  ASSERT_TRUE(axis->isBuilt());
  EXPECT_EQ(ticks(axis), 13); // every 2 hours, both ends included
  const std::vector<std::string> t = labels(axis);
  EXPECT_TRUE(has(t, "2h"));
  EXPECT_TRUE(has(t, "22h"));
  EXPECT_TRUE(has(t, "JAN 1 70"));
  axis->language = PoTimeAxis::FRANCAIS;
  traverse();
  EXPECT_TRUE(has(labels(axis), "1 JAN 70"));
  const float* coords = nullptr;
  EXPECT_EQ(axis->getMainGradCoords(coords), 0);
}

TEST_F(TimeAxisTest, FortyDays)
{
  PoTimeAxis* axis = addAxis("1-01-70", "10-02-70");
  traverse();
  const std::vector<std::string> t = labels(axis);
  ASSERT_GE(t.size(), 3u);
  EXPECT_EQ(t[0], "1");
  EXPECT_EQ(t[1], "4");
  EXPECT_TRUE(has(t, "FEB 1970"));
}

TEST_F(TimeAxisTest, SecondsBecomeMinutesBeyondTheirBound)
{
  PbDateFormatMapping mapping;
  ASSERT_EQ(mapping.setFormat("dmyh'\""), 0);
  PoTimeAxis* longer = addAxis("1-1-70 0 0 0", "1-1-70 0 7 31");
  PoTimeAxis* shorter = addAxis("1-1-70 0 0 0", "1-1-70 0 7 29");
  for (PoTimeAxis* a : {longer, shorter}) {
    a->setDateFormatMapping(&mapping);
    a->gradRep = "SEC s";
  }
  traverse();
  EXPECT_EQ(ticks(longer), 8);   // minutes 0 to 7
  EXPECT_EQ(ticks(shorter), 15); // every 30 s, 0 to 420
  longer->setDateFormatMapping(nullptr);
  shorter->setDateFormatMapping(nullptr);
}

// Three seconds: the linear step with its decimals, each text followed by a double quote.
TEST_F(TimeAxisTest, SpanOfAFewSeconds)
{
  PbDateFormatMapping mapping;
  ASSERT_EQ(mapping.setFormat("dmyh'\""), 0);
  PoTimeAxis* axis = addAxis("1-1-70 0 0 0", "1-1-70 0 0 3");
  axis->setDateFormatMapping(&mapping);
  traverse();
  const std::vector<std::string> t = labels(axis);
  ASSERT_GE(t.size(), 3u);
  EXPECT_EQ(t[0], "0.0\"");
  EXPECT_EQ(t[1], "0.4\"");
  EXPECT_TRUE(has(t, "0h 0'"));
  axis->setDateFormatMapping(nullptr);
}

TEST_F(TimeAxisTest, GivenRepresentations)
{
  PoTimeAxis* axis = addAxis("1-01-70", "10-01-70");
  axis->gradRep = "DAY 2D";
  traverse();
  EXPECT_EQ(labels(axis)[0], "TH"); // 1 January 1970 was a Thursday
  // A text that does not parse keeps the representation in force, without a message.
  axis->gradRep = "2D";
  traverse();
  EXPECT_EQ(labels(axis)[0], "TH");
  EXPECT_TRUE(messages.empty());
  // A negative step is refused the same way, with a message.
  axis->gradRep = "-2 DAY D";
  traverse();
  EXPECT_EQ(labels(axis)[0], "TH");
  EXPECT_TRUE(contains("has step -2; must be 0 or more"));
  // Months after 31 January start on 1 February.
  PoTimeAxis* months = addAxis("31-01-70", "31-05-70");
  months->gradRep = "MON M";
  traverse();
  EXPECT_EQ(labels(months), strs({"2", "3", "4", "5"}));
}

TEST_F(TimeAxisTest, ThresholdsChooseTheRepresentation)
{
  PoTimeAxis* shortSpan = addAxis("1-01-70", "10-02-70"); // 40 days
  PoTimeAxis* longSpan = addAxis("1-01-70", "11-04-70");  // 100 days
  for (PoTimeAxis* a : {shortSpan, longSpan}) {
    a->gradRep.set1Value(0, "DAY 'd' D");
    a->gradRep.set1Value(1, "MON 'm' M");
    a->timesPeriod = "2 MON";
  }
  traverse();
  EXPECT_EQ(labels(shortSpan)[0].substr(0, 1), "d");
  EXPECT_EQ(labels(longSpan)[0].substr(0, 1), "m");
  // Two durations for two representations: refused, the thresholds in force stay.
  longSpan->timesPeriod = "2 MON 1 DAY";
  traverse();
  EXPECT_EQ(labels(longSpan)[0].substr(0, 1), "m");
}

// 90 minutes lie above 1 h 10 min: spans and thresholds compare in total seconds.
TEST_F(TimeAxisTest, ThresholdsCompareTotalSeconds)
{
  PbDateFormatMapping mapping;
  ASSERT_EQ(mapping.setFormat("dmyh'\""), 0);
  PoTimeAxis* axis = addAxis("1-1-70 0 0 0", "1-1-70 1 10 0");
  axis->setDateFormatMapping(&mapping);
  axis->gradRep.set1Value(0, "MIN 'a' m");
  axis->gradRep.set1Value(1, "HOU 'b' H");
  axis->timesPeriod = "90 MIN";
  traverse();
  EXPECT_EQ(labels(axis)[0].substr(0, 1), "a");
  axis->setDateFormatMapping(nullptr);
}

// Steps that would never end or never stop counting: bounded.
TEST_F(TimeAxisTest, HostileStepsEnd)
{
  PoTimeAxis* half = addAxis("1-01-70", "10-01-70");
  half->gradRep = "0.5 DAY D";
  PoTimeAxis* century = addAxis("1-01-1970", "1-01-2070");
  PbDateFormatMapping years;
  ASSERT_EQ(years.setFormat("dmY"), 0);
  century->setDateFormatMapping(&years);
  century->gradRep = "1 SEC s";
  traverse();
  EXPECT_EQ(ticks(half), 10); // whole days
  EXPECT_GT(ticks(century), 0);
  EXPECT_LE(ticks(century), 10000);
  century->setDateFormatMapping(nullptr);
}

// A century: years every 8, and the text of each.
TEST_F(TimeAxisTest, LongSpansUseWideArithmetic)
{
  PbDateFormatMapping years;
  ASSERT_EQ(years.setFormat("dmY"), 0);
  PoTimeAxis* axis = addAxis("1-01-1970", "1-01-2070");
  axis->setDateFormatMapping(&years);
  traverse();
  const std::vector<std::string> t = labels(axis);
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t[0], "1970");
  EXPECT_TRUE(has(t, "1978"));
  EXPECT_EQ(ticks(axis), 13); // 1970 to 2066 every 8 years
  axis->setDateFormatMapping(nullptr);
}

// A level of more elements than the element rule was written for, without a unit (chosen by a
// threshold, so that it is completed from the span): completed whole.
TEST_F(TimeAxisTest, LongLevelsAreKeptWhole)
{
  std::string rep = "'x'";
  for (int i = 0; i < 150; ++i)
    rep += " D','";
  PoTimeAxis* axis = addAxis("1-01-70", "10-01-70");
  axis->gradRep.set1Value(0, rep.c_str());
  axis->gradRep.set1Value(1, "MON M");
  axis->timesPeriod = "2 MON";
  traverse();
  ASSERT_TRUE(axis->isBuilt());
  const std::vector<std::string> t = labels(axis);
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t[0].substr(0, 4), "x1,1"); // cut to a pool buffer further on
}

TEST_F(TimeAxisTest, VerticalAxisPlacement)
{
  auto* domain = new PoDomain;
  domain->min.setValue(0, 0, 0);
  domain->max.setValue(10, 2, 1);
  root->addChild(domain);
  PoTimeAxis* axis = addAxis("1-01-70", "2-01-70");
  axis->type = PoTimeAxis::Y;
  axis->coord = 3;
  traverse();
  auto* t = dynamic_cast<SoMatrixTransform*>(axis->getPart("transform", FALSE));
  ASSERT_NE(t, nullptr);
  SbVec3f p;
  t->matrix.getValue().multVecMatrix(SbVec3f(1, 0, 0), p);
  EXPECT_NEAR(p[0], 3, 1e-5);
  EXPECT_NEAR(p[1], 1, 1e-5);
  t->matrix.getValue().multVecMatrix(SbVec3f(0, 1, 0), p);
  EXPECT_NEAR(p[0], 3 - 5, 1e-5);
  EXPECT_NEAR(p[1], 0, 1e-5);
}

// ---------------------------------------------------------------------------------------------
// Date texts the format does not read whole: the axis and the date format mapping node say so
// once per reading, and read them as before.

enum class Reading { WHOLE, REFUSED, TEXT_LEFT };

struct DateTextCase {
  const char* format;
  const char* text;
  const char* other; // a text the format reads whole
  Reading reading;
  int position;               // where reading stopped, or the first character left; 0 for WHOLE
  const char* detail;         // the rule of the field that failed, or the text left
  const char* hint = nullptr; // what else the warning says; without it, no word of ISO dates
};

const char* const kIsoHint = "as an ISO date does: \"2007-06-19\" reads whole with the format \"Ymd\"";

const DateTextCase kDateTexts[] = {
  // A four-digit year under "dmy": read as 1920, the "24" left.
  {"dmy", "1-01-2024", "1-01-99", Reading::TEXT_LEFT, 8, "24"},
  {"dmy", "19-08-2004", "1-01-99", Reading::TEXT_LEFT, 9, "04"},
  {"dmY", "1-01-2024", "1-01-2030", Reading::WHOLE, 0, nullptr},
  {"dmy", "19-08-04", "1-01-99", Reading::WHOLE, 0, nullptr},
  {"dmy", "  1-01-70 .", "1-01-99", Reading::WHOLE, 0, nullptr}, // separators around the fields
  // A time the format has no field for; no word of Y when the format has no y.
  {"dmY", "1-01-2024 10:30", "1-01-2030", Reading::TEXT_LEFT, 11, "10:30"},
  // Month names: upper case over four characters; a failing name is reported at its last one.
  {"dMy", "19-Jun-03", "1-JANU-99", Reading::REFUSED, 7, "upper-case month names, as JUNE or SEPT"},
  {"dMY", "19-June-2003", "1-JANU-2030", Reading::REFUSED, 7, "Jun and June do not match"},
  {"dMY", "1-Sep-2003", "1-JANU-2030", Reading::REFUSED, 6, "M compares the next four characters"},
  {"dMY", "19-JUNE-2003", "1-JANU-2030", Reading::WHOLE, 0, nullptr},
  {"dMY", "1-SEPT-2003", "1-JANU-2030", Reading::WHOLE, 0, nullptr},
  {"YM", "2003 MAY", "2030 JANU", Reading::WHOLE, 0, nullptr},
  {"dMY", "1-MAY-2008", "1-JANU-2030", Reading::REFUSED, 6, "M compares the next four characters",
   "a three-letter name such as MAY reads only at the end of the text; month numbers (m) read anywhere"},
  {"dmY", "1-05-2008", "1-01-2030", Reading::WHOLE, 0, nullptr},
  // ISO dates read whole with "Ymd"; under another format the warning says so, whether the text
  // is read in part or not at all.
  {"Ymd", "2007-06-19", "2030-01-01", Reading::WHOLE, 0, nullptr},
  {"dmy", "2007-06-19", "1-01-99", Reading::TEXT_LEFT, 9, "19", kIsoHint},
  {"dmY", "2007-06-19", "1-01-2030", Reading::REFUSED, 8, "Y reads a year of four digits", kIsoHint},
  {"dmy", "2013-06-19", "1-01-99", Reading::REFUSED, 4, "m reads a month number", kIsoHint},
  {"YMd", "2007-06-19", "2030 JANU 1", Reading::REFUSED, 9, "M compares the next four characters"},
  // Numbers out of range, a year too short, a day name too long, nothing at all.
  {"dmy", "32-01-70", "1-01-99", Reading::REFUSED, 2, "d reads a day number, 1 to 31"},
  {"dmY", "1-01-70", "1-01-2030", Reading::REFUSED, 8, "Y reads a year of four digits"},
  {"DmY", "MONDAY 03 1997", "MON 01 2030", Reading::REFUSED, 4, "m reads a month number"},
  {"dmy", "", "1-01-99", Reading::REFUSED, 1, "d reads a day number"},
};

std::ostream& operator<<(std::ostream& os, const DateTextCase& c)
{
  return os << '"' << c.text << "\" in \"" << c.format << '"';
}

// The one message about `field` holding the case's text, or "" when there is none (and a
// failure when there are more).
std::string messageOn(const std::vector<CapturedMessage>& messages, const std::string& field, const DateTextCase& c)
{
  const std::string named = field + " \"" + c.text + "\"";
  std::string found;
  int count = 0;
  for (const CapturedMessage& m : messages)
    if (m.text.find(named) != std::string::npos) {
      found = m.text;
      ++count;
      EXPECT_EQ(m.severity, PoDebugError::SEVERITY_WARNING) << m.text;
    }
  EXPECT_LE(count, 1) << c;
  return found;
}

void expectReported(const std::string& message, const std::string& field, const DateTextCase& c)
{
  SCOPED_TRACE(::testing::PrintToString(c) + " in " + field);
  if (c.reading == Reading::WHOLE) {
    EXPECT_EQ(message, "");
    return;
  }
  EXPECT_NE(message.find("format \"" + std::string(c.format) + "\""), std::string::npos) << message;
  const std::string at = std::to_string(c.position);
  if (c.reading == Reading::REFUSED) {
    EXPECT_NE(message.find("reading stopped at character " + at + " ("), std::string::npos) << message;
    EXPECT_NE(message.find(c.detail), std::string::npos) << message;
  } else {
    EXPECT_NE(message.find("\"" + std::string(c.detail) + "\" from character " + at + " is not read"),
              std::string::npos)
      << message;
    // An ISO date is pointed to "Ymd", not to Y, whose format would refuse it.
    const bool twoDigitYear = std::strchr(c.format, 'y') != nullptr && c.hint != kIsoHint;
    EXPECT_EQ(message.find("a four-digit year needs Y") != std::string::npos, twoDigitYear) << message;
  }
  if (c.hint)
    EXPECT_NE(message.find(c.hint), std::string::npos) << message;
  else
    EXPECT_EQ(message.find("ISO"), std::string::npos) << message;
}

class DateTexts : public axistest::AxisScene, public ::testing::WithParamInterface<DateTextCase> {};

TEST_P(DateTexts, TheAxisSaysOncePerBuildWhatItDidNotRead)
{
  const DateTextCase& c = GetParam();
  PbDateFormatMapping mapping;
  ASSERT_EQ(mapping.setFormat(c.format), 0);
  auto* axis = new PoTimeAxis;
  axis->setDateFormatMapping(&mapping);
  axis->startDate = c.text;
  axis->endDate = c.other;
  root->addChild(axis);
  rebuildAll(root);
  rebuildAll(root); // no rebuild, no word
  expectReported(messageOn(messages, "startDate", c), "startDate", c);
  const size_t before = messages.size();
  axis->endDate = c.text; // a rebuild says it again
  rebuildAll(root);
  EXPECT_EQ(messages.size() - before, c.reading == Reading::WHOLE ? 0u : 1u);
  root->removeAllChildren();
}

TEST_P(DateTexts, TheMappingNodeSaysOncePerReadingWhatItDidNotRead)
{
  const DateTextCase& c = GetParam();
  auto* node = new PoDateFormatMapping;
  root->addChild(node);
  node->format = c.format;
  node->date1 = c.text;
  node->date2 = c.other;
  rebuildAll(root);
  rebuildAll(root);
  float coord = 0;
  EXPECT_EQ(node->getCoordinate(c.other, coord), 1);
  expectReported(messageOn(messages, "date1", c), "date1", c);
}

INSTANTIATE_TEST_SUITE_P(FormatsAndTexts, DateTexts, ::testing::ValuesIn(kDateTexts));

// Four-digit years under "dmy" all read as 1920: an axis from 2004 to 2007 has one date at both
// ends and nothing to draw. Dates that do not read at all leave the axis without parts. Each
// axis names both its texts in one warning.
TEST_F(TimeAxisTest, DatesReadInPartOrNotAtAllAreNamed)
{
  PoTimeAxis* inPart = addAxis("19-08-2004", "19-08-2007");
  PoTimeAxis* notRead = addAxis("19-Jun-03", "19-Jul-03");
  traverse();
  for (PoTimeAxis* axis : {inPart, notRead}) {
    EXPECT_FALSE(axis->isBuilt());
    EXPECT_EQ(axis->getPart("body", FALSE), nullptr);
  }
  ASSERT_EQ(messages.size(), 2u);
  const std::string& first = messages[0].text;
  EXPECT_NE(first.find("startDate \"19-08-2004\" reads as 1920-08-19"), std::string::npos) << first;
  EXPECT_NE(first.find("endDate \"19-08-2007\" reads as 1920-08-19"), std::string::npos) << first;
  EXPECT_EQ(first.find("not rebuilt"), std::string::npos) << first;
  const std::string& second = messages[1].text;
  EXPECT_NE(second.find("startDate \"19-Jun-03\""), std::string::npos) << second;
  EXPECT_NE(second.find("endDate \"19-Jul-03\""), std::string::npos) << second;
  EXPECT_NE(second.find("reading stopped at character 4 (m reads a month number"), std::string::npos) << second;
  EXPECT_NE(second.find("the axis is not rebuilt"), std::string::npos) << second;
}

// The README's line for ISO dates, as it stands there: the axis shows the months of 2007, and
// nothing is said.
TEST_F(TimeAxisTest, ReadmeIsoDatesBuildInSilence)
{
  SoSeparator* scene = readSceneText("#Inventor V2.1 ascii\n"
                                     "PoDomain { min 0 0 0  max 365 100 1 }\n"
                                     "PoDateFormatMapping { date1 \"2007-01-01\"  date2 \"2008-01-01\"  coord1 0  "
                                     "coord2 365  format \"Ymd\" }\n"
                                     "PoTimeAxis { startDate \"2007-01-01\"  endDate \"2007-12-31\" }\n");
  ASSERT_TRUE(scene);
  root->addChild(scene);
  traverse();
  ASSERT_EQ(scene->getNumChildren(), 3);
  auto* axis = static_cast<PoTimeAxis*>(scene->getChild(2));
  ASSERT_TRUE(axis->isBuilt());
  const std::vector<std::string> t = labels(axis);
  for (const char* label : {"JAN", "JUN", "DEC", "2007"})
    EXPECT_TRUE(has(t, label)) << label;
  EXPECT_TRUE(messages.empty()) << messages[0].text;
}

TEST_F(TimeAxisTest, DatesThatDoNotParseKeepTheParts)
{
  PoTimeAxis* axis = addAxis("1-01-70", "2-01-70");
  traverse();
  SoNode* body = axis->getPart("body", FALSE);
  axis->endDate = "not a date";
  traverse();
  EXPECT_EQ(axis->getPart("body", FALSE), body);
  axis->endDate = "1-01-70"; // same date: nothing to graduate
  traverse();
  EXPECT_EQ(axis->getPart("body", FALSE), body);
}

} // namespace
