// Time axis kit: automatic and given representations, thresholds, steps, first graduations,
// bounded work on hostile steps and spans.
#include <Tessaro/attributes/PbDateFormatMapping.h>
#include <Tessaro/axes/PoTimeAxis.h>
#include <Tessaro/properties/PoDomain.h>

#include "AxisTestSupport.h"
#include "MessageCapture.h"

#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <algorithm>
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
