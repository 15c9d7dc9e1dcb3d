#include "MessageCapture.h"
#include "PropertyTestSupport.h"

#include <Tessaro/attributes/PbDateFormatMapping.h>
#include <Tessaro/elements/PoDateFormatMappingElement.h>
#include <Tessaro/properties/PoDateFormatMapping.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const PbDateFormatMapping* mappingInState(SoNode* node)
{
  const PbDateFormatMapping* seen = nullptr;
  traverse(node, [&](SoState* state) { seen = PoDateFormatMappingElement::get(state); });
  return seen;
}

float coordinateOf(PoDateFormatMapping& node, const char* text)
{
  float c = -99;
  EXPECT_EQ(node.getCoordinate(text, c), 1) << text;
  return c;
}

using DateMappingNode = MessageCapture;

TEST_F(DateMappingNode, FieldsSetTheMapping)
{
  NodeRef<PoDateFormatMapping> node(new PoDateFormatMapping);
  EXPECT_NE(mappingInState(node.get()), PoDateFormatMappingElement::m_defaultDateFormatMapping);
  EXPECT_FLOAT_EQ(coordinateOf(*node.get(), "2-01-70"), 1);
  node->date2 = "1-01-71";
  node->coord2 = 365;
  EXPECT_FLOAT_EQ(coordinateOf(*node.get(), "1-02-70"), 31);
  const PbDateFormatMapping* m = mappingInState(node.get());
  EXPECT_FLOAT_EQ(m->getCoordinateP(m->getDateP(100)), 100);
}

// Refused settings leave the previous mapping in place, without a hang, and each is said.
TEST_F(DateMappingNode, RefusedFieldsKeepThePreviousMapping)
{
  NodeRef<PoDateFormatMapping> node(new PoDateFormatMapping);
  node->coord1 = 1; // equal coordinates
  EXPECT_FLOAT_EQ(coordinateOf(*node.get(), "2-01-70"), 1);
  EXPECT_TRUE(mappingInState(node.get())->getDateP(5).getYear() == 1970);

  node->coord1 = 0;
  node->format = "d/m/Y"; // separators are not format letters
  EXPECT_STREQ(mappingInState(node.get())->getFormat().getString(), "dmy");

  node->date1 = "32-01-70";
  EXPECT_FLOAT_EQ(coordinateOf(*node.get(), "2-01-70"), 1);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_NE(messages[0].text.find("coord1 1 and coord2 1 must be two different finite numbers"), std::string::npos)
    << messages[0].text;
  EXPECT_NE(messages[1].text.find("the format \"d/m/Y\" is refused at character 2"), std::string::npos)
    << messages[1].text;
  EXPECT_NE(messages[2].text.find("date1 \"32-01-70\" does not read"), std::string::npos) << messages[2].text;
}

// A new format alone does not re-read the dates: they keep their coordinates.
TEST_F(DateMappingNode, FormatChangeAloneKeepsTheDates)
{
  NodeRef<PoDateFormatMapping> node(new PoDateFormatMapping);
  node->format = "Ymd";
  EXPECT_FLOAT_EQ(coordinateOf(*node.get(), "1970 01 02"), 1);
  float c = 0;
  EXPECT_EQ(node->getCoordinate("2-01-70", c), 0);
}

// A date read in part gives the coordinate it gave before; the node warns once until its
// fields change, however many dates it is asked for.
TEST_F(DateMappingNode, DatesReadInPartMapAsBeforeWithOneWarning)
{
  NodeRef<PoDateFormatMapping> node(new PoDateFormatMapping);
  node->date2 = "1-01-71";
  node->coord2 = 365;
  float whole = 0, inPart = 0;
  ASSERT_EQ(node->getCoordinate("1-01-20", whole), 1);
  EXPECT_TRUE(messages.empty());
  for (const char* text : {"1-01-2024", "1-01-2025", "1-01-2026"}) {
    ASSERT_EQ(node->getCoordinate(text, inPart), 1);
    EXPECT_EQ(inPart, whole) << text;
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("the date \"1-01-2024\" reads as 1920-01-01 in the format \"dmy\""),
            std::string::npos)
    << messages[0].text;
  EXPECT_EQ(count("a four-digit year needs Y"), 1);
  // A text that does not read has its own warning: one read in part does not hide it.
  float refused = 7;
  EXPECT_EQ(node->getCoordinate("not a date", refused), 0);
  EXPECT_EQ(refused, 7);
  EXPECT_EQ(messages.size(), 2u);
  node->coord2 = 366;
  ASSERT_EQ(node->getCoordinate("1-01-2024", inPart), 1);
  EXPECT_EQ(messages.size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// Texts asked for one by one, as the rows of a table: every text that gives no coordinate is
// named, once until the fields change, and ISO dates are pointed to the format that reads them.

// Dates one day apart at coordinates 0 and 1, in each format the cases use: 1 January 2008 at 0
// (1908 under "dmy"); under "h'", midnight and one o'clock.
struct FormatDates {
  const char* format;
  const char* first;
  const char* second;
};

const FormatDates kFormatDates[] = {
  {"dMY", "1-JANU-2008", "2-JANU-2008"}, // month names
  {"dmY", "1-01-2008", "2-01-2008"},     // month numbers
  {"Ymd", "2008-01-01", "2008-01-02"},   // ISO
  {"dmy", "1-01-08", "2-01-08"},         // the default
  {"YMd", "2008 JANU 1", "2008 JANU 2"}, // a year first, then a name
  {"h'", "0000", "0100"},                // times alone
};

// The node of `format`, with the dates above.
PoDateFormatMapping* dayNode(const char* format)
{
  for (const FormatDates& f : kFormatDates)
    if (std::string(f.format) == format) {
      auto* node = new PoDateFormatMapping;
      node->format = format;
      node->date1 = f.first;
      node->date2 = f.second;
      return node;
    }
  ADD_FAILURE() << "no dates for " << format;
  return new PoDateFormatMapping;
}

constexpr float kNoCoordinate = -99999;

struct CoordinateCase {
  const char* format;
  const char* text;
  float coordinate;   // kNoCoordinate when the text does not read
  const char* said;   // a fragment of the one warning, or null for none
  const char* unsaid; // a fragment the warning must not hold, or null
};

const char* const kIso = "\"2007-06-19\" reads whole with the format \"Ymd\"";
const char* const kMonthNumbers = "a three-letter name such as MAY reads only at the end of the text; month numbers "
                                  "(m) read anywhere";

const CoordinateCase kCoordinateCases[] = {
  // Month names: four characters, so May reads only where the text ends.
  {"dMY", "1-JUNE-2008", 152, nullptr, nullptr},
  {"dMY", "1-MAY-2008", kNoCoordinate,
   "the date \"1-MAY-2008\" does not read as a date in the format \"dMY\": reading stopped at character 6", nullptr},
  {"dMY", "1-MAY-2008", kNoCoordinate, kMonthNumbers, nullptr},
  {"dMY", "1-May-2008", kNoCoordinate, "it gets no coordinate", nullptr},
  {"dmY", "1-05-2008", 121, nullptr, nullptr},
  // ISO dates: whole under "Ymd"; elsewhere the warning names "Ymd" instead of going from y to Y.
  {"Ymd", "2008-05-01", 121, nullptr, nullptr},
  {"Ymd", "20080501", 121, nullptr, nullptr},
  {"dmY", "2008-05-01", kNoCoordinate,
   "reading stopped at character 8 (Y reads a year of four digits); the text opens with a four-digit year", nullptr},
  {"dmY", "2008-05-01", kNoCoordinate, kIso, nullptr},
  {"dmy", "2008-05-01", -864, "the date \"2008-05-01\" reads as 1905-08-20 in the format \"dmy\"", nullptr},
  {"dmy", "2008-05-01", -864, kIso, "a four-digit year needs Y"},
  {"dmy", "2013-05-01", kNoCoordinate, "(m reads a month number, 1 to 12); the text opens with a four-digit year",
   nullptr},
  {"dMY", "2008-05-01", kNoCoordinate, kIso, nullptr},
  // A four-digit year not at the start, a format that reads one there, or times alone: no word
  // of ISO dates.
  {"dmY", "1-05-2008 10:30", 121, "\"10:30\" from character 11 is not read", "Ymd"},
  {"YMd", "2008-05-01", kNoCoordinate, "reading stopped at character 9 (M compares", "Ymd"},
  {"dmy", "1-05-2008", 4504, "a four-digit year needs Y", "Ymd"},
  {"h'", "0930 2008-05-01", 9.5f, "\"2008-05-01\" from character 6 is not read", "Ymd"},
};

std::ostream& operator<<(std::ostream& os, const CoordinateCase& c)
{
  return os << '"' << c.text << "\" in \"" << c.format << '"';
}

class DateCoordinates : public MessageCapture, public ::testing::WithParamInterface<CoordinateCase> {};

TEST_P(DateCoordinates, TextGivesItsCoordinateOrIsNamed)
{
  const CoordinateCase& c = GetParam();
  NodeRef<PoDateFormatMapping> node(dayNode(c.format));
  float coord = kNoCoordinate;
  EXPECT_EQ(node->getCoordinate(c.text, coord), c.coordinate == kNoCoordinate ? 0 : 1);
  EXPECT_NEAR(coord, c.coordinate, 1e-3);
  if (!c.said) {
    EXPECT_TRUE(messages.empty()) << messages[0].text;
    return;
  }
  ASSERT_EQ(messages.size(), 1u);
  const std::string& text = messages[0].text;
  EXPECT_EQ(messages[0].severity, PoDebugError::SEVERITY_WARNING);
  EXPECT_NE(text.find(c.said), std::string::npos) << text;
  if (c.unsaid) {
    EXPECT_EQ(text.find(c.unsaid), std::string::npos) << text;
  }
  // The same text again, or another like it, adds nothing until the fields change.
  node->getCoordinate(c.text, coord);
  node->getCoordinate(c.text, coord);
  EXPECT_EQ(messages.size(), 1u);
  node->coord2 = 1;
  node->getCoordinate(c.text, coord);
  EXPECT_EQ(messages.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(FormatsAndTexts, DateCoordinates, ::testing::ValuesIn(kCoordinateCases));

// A year of daily prices, its dates written as a table holds them. No row is lost without a
// word: each text that gives no coordinate is named when it is the first since the fields
// changed, and the node names the first one of the table.
TEST_F(DateMappingNode, YearOfDailyPricesLosesNoRowInSilence)
{
  static const char* const kMonthNames[13] = {"",     "JANU", "FEBR", "MARC", "APRI", "MAY", "JUNE",
                                              "JULY", "AUGU", "SEPT", "OCTO", "NOVE", "DECE"};
  struct Form {
    const char* name;
    const char* format;
    const char* first;  // date1, at coordinate 0
    const char* second; // date2, at coordinate 1
    int dropped;        // rows that give no coordinate
    bool exact;         // the others give their day
    const char* said;   // a fragment of the warning naming the first of them, or of the one read in part
  };
  const Form forms[] = {
    {"month names", "dMY", "1-JANU-2007", "2-JANU-2007", 31, true, kMonthNumbers},
    {"month numbers", "dmY", "1-01-2007", "2-01-2007", 0, true, nullptr},
    {"ISO", "Ymd", "2007-01-01", "2007-01-02", 0, true, nullptr},
    {"ISO under dmY", "dmY", "1-01-2007", "2-01-2007", 365, false, kIso},
    {"ISO under dmy", "dmy", "1-01-07", "2-01-07", 0, false, kIso},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    messages.clear();
    NodeRef<PoDateFormatMapping> node(new PoDateFormatMapping);
    node->format = form.format;
    node->date1 = form.first;
    node->date2 = form.second;
    PiDate day;
    day.setDateString("2007-01-01", "Ymd");
    std::vector<std::string> dropped;
    for (int row = 0; row < 365; ++row, day.incDateStep(1, PiDate::STEP_DAY)) {
      char text[32];
      if (form.format == std::string("dMY"))
        std::snprintf(text, sizeof text, "%d-%s-%04d", day.getDay(), kMonthNames[day.getMonth()], day.getYear());
      else if (form.name == std::string("month numbers"))
        std::snprintf(text, sizeof text, "%d-%02d-%04d", day.getDay(), day.getMonth(), day.getYear());
      else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.getYear(), day.getMonth(), day.getDay());
      float coord = -1;
      if (!node->getCoordinate(text, coord)) {
        dropped.push_back(text);
      } else if (form.exact) {
        EXPECT_FLOAT_EQ(coord, float(row)) << text;
      }
    }
    EXPECT_EQ(int(dropped.size()), form.dropped);
    if (!form.said) {
      EXPECT_TRUE(messages.empty()) << messages[0].text;
      continue;
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find(form.said), std::string::npos) << messages[0].text;
    if (dropped.empty())
      continue;
    EXPECT_NE(messages[0].text.find("\"" + dropped[0] + "\" does not read"), std::string::npos) << messages[0].text;
    for (const std::string& text : dropped) {
      node->date1.touch();
      const size_t before = messages.size();
      float coord = 0;
      EXPECT_EQ(node->getCoordinate(text.c_str(), coord), 0);
      ASSERT_EQ(messages.size(), before + 1) << text;
      EXPECT_NE(messages.back().text.find("the date \"" + text + "\" does not read"), std::string::npos)
        << messages.back().text;
    }
  }
}

// A format the mapping refuses is named with its first offending character; the mapping keeps
// its format, which the warning names as later warnings do.
TEST_F(DateMappingNode, RefusedFormatsAreNamed)
{
  struct Row {
    const char* format;
    const char* said;
  };
  const Row rows[] = {
    {"d/m/Y", "the format \"d/m/Y\" is refused at character 2: \"/\" is not a format letter"},
    {"Y-m-d", "the format \"Y-m-d\" is refused at character 2: \"-\" is not a format letter"},
    {"Y m d", "the format \"Y m d\" is refused at character 2: \" \" is not a format letter"},
    {"dmyd", "the format \"dmyd\" is refused at character 4: d reads the day, which the format reads already"},
    {"dMYm", "the format \"dMYm\" is refused at character 4: m reads the month, which the format reads already"},
    {"dmyY", "the format \"dmyY\" is refused at character 4: Y reads the year, which the format reads already"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.format);
    messages.clear();
    NodeRef<PoDateFormatMapping> node(new PoDateFormatMapping);
    node->format = "dmY";
    mappingInState(node.get());
    node->format = row.format;
    EXPECT_STREQ(mappingInState(node.get())->getFormat().getString(), "dmY");
    mappingInState(node.get()); // no new reading, no new word
    ASSERT_EQ(messages.size(), 1u);
    const std::string& text = messages[0].text;
    EXPECT_NE(text.find(row.said), std::string::npos) << text;
    EXPECT_NE(text.find("the mapping keeps the format \"dmY\""), std::string::npos) << text;
  }
}

// Dates that read as one date are refused by the mapping: the warning names both and the date.
TEST_F(DateMappingNode, EqualDatesAreNamed)
{
  struct Row {
    const char* format;
    const char* first;
    const char* second;
    const char* said;
  };
  const Row rows[] = {
    {"dmy", "1-01-70", "01-01-70", "date1 \"1-01-70\" and date2 \"01-01-70\" read as the same date, 1970-01-01"},
    // Read in part, both four-digit years are 1920.
    {"dmy", "1-01-2024", "1-01-2025", "read as the same date, 1920-01-01, in the format \"dmy\""},
    {"dmYh'", "1-01-2024 10:30", "1-01-2024 10:30", "read as the same date, 2024-01-01 10:30:00"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.first);
    messages.clear();
    NodeRef<PoDateFormatMapping> node(new PoDateFormatMapping);
    node->format = row.format;
    node->date1 = row.first;
    node->date2 = row.second;
    const PbDateFormatMapping* mapping = mappingInState(node.get());
    SbString first, second;
    float c1 = 0, c2 = 0;
    mapping->getDateMapping(first, second, c1, c2);
    EXPECT_STREQ(first.getString(), "1-01-70");
    ASSERT_EQ(messages.size(), 1u);
    const std::string& text = messages[0].text;
    EXPECT_NE(text.find(row.said), std::string::npos) << text;
    EXPECT_NE(text.find("the mapping keeps its previous dates"), std::string::npos) << text;
  }
}

TEST_F(DateMappingNode, SceneFile)
{
  NodeRef<PoDateFormatMapping> node(readNode<PoDateFormatMapping>(
    "PoDateFormatMapping { date1 \"2000 01 01\" date2 \"2000 01 11\" coord2 10 format \"Ymd\" }"));
  ASSERT_TRUE(node);
  // The format is taken before the dates are read.
  EXPECT_FLOAT_EQ(coordinateOf(*node.get(), "2000 01 06"), 5);
  const std::string text = writtenText(node.get());
  EXPECT_NE(text.find("format \"Ymd\""), std::string::npos) << text;
}

} // namespace
