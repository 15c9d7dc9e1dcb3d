// The two date-graduation languages: accepted texts and their records, refused texts and their
// error positions, hostile input.
#include <Tessaro/axes/PoTimeAxis.h>
#include <Tessaro/axes/PoTimeAxisLanguages.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Rep {
  PoTimeAxis::Tdate_axis_rep rep{0, nullptr};
  ~Rep() { PoTimeAxis::freeDateAxisRep(&rep); }
};
struct List {
  PoTimeAxis::Tdate_list list{0, nullptr};
  ~List() { PoTimeAxis::freeDateList(&list); }
};

std::string str(const char* s)
{
  return s ? s : "(none)";
}

TEST(TimeAxisLanguages, RepresentationRecords)
{
  Rep r;
  ASSERT_EQ(PoTimeAxis::parseAxisRep("MON 'x' 3M ' ' 4Y", ' ', &r.rep), 0);
  ASSERT_EQ(r.rep.numLevels, 1);
  const PoTimeAxis::Tdate_axis_level_rep& l = r.rep.levels[0];
  EXPECT_EQ(l.unit, PoTimeAxis::DATE_MON);
  EXPECT_EQ(l.step, 0.0f);
  EXPECT_EQ(str(l.prefix), "x");
  ASSERT_EQ(l.numElems, 2);
  EXPECT_EQ(l.elems[0].width, 3);
  EXPECT_EQ(l.elems[0].form, PoTimeAxis::ELEM_MONTH);
  EXPECT_EQ(str(l.elems[0].text), " ");
  EXPECT_EQ(l.elems[1].width, 4);
  EXPECT_EQ(l.elems[1].form, PoTimeAxis::ELEM_YEAR);
  EXPECT_EQ(str(l.elems[1].text), "(none)");

  Rep quoted;
  ASSERT_EQ(PoTimeAxis::parseAxisRep("'It''s' D", ' ', &quoted.rep), 0);
  EXPECT_EQ(str(quoted.rep.levels[0].prefix), "It's");
  EXPECT_EQ(quoted.rep.levels[0].elems[0].form, PoTimeAxis::ELEM_DAY);

  Rep levels;
  ASSERT_EQ(PoTimeAxis::parseAxisRep("DAY D;2.5 MON M;YEA Y", ';', &levels.rep), 0);
  ASSERT_EQ(levels.rep.numLevels, 3);
  EXPECT_EQ(levels.rep.levels[1].unit, PoTimeAxis::DATE_MON);
  EXPECT_FLOAT_EQ(levels.rep.levels[1].step, 2.5f);
  EXPECT_EQ(levels.rep.levels[2].elems[0].form, PoTimeAxis::ELEM_YEAR);

  Rep empty;
  ASSERT_EQ(PoTimeAxis::parseAxisRep("", ' ', &empty.rep), 0);
  ASSERT_EQ(empty.rep.numLevels, 1);
  EXPECT_EQ(empty.rep.levels[0].unit, 0);
  EXPECT_EQ(empty.rep.levels[0].numElems, 0);
  Rep two;
  ASSERT_EQ(PoTimeAxis::parseAxisRep(";;", ';', &two.rep), 0);
  EXPECT_EQ(two.rep.numLevels, 3);
}

// Error positions count the characters read, pushed-back look-ahead included.
TEST(TimeAxisLanguages, RefusedRepresentations)
{
  struct Row {
    const char* text;
    char separator;
    int minPos, maxPos;
  } rows[] = {
    {"2D", ' ', 2, 4},          // the integer is a step count: a unit must follow
    {"D -2M", ' ', 4, 6},       // negative width
    {"1.5", ' ', 3, 4},         // no unit
    {"DAY D;MON M", ' ', 6, 7}, // ";" is no separator here
    {"'a' 'b'", ' ', 7, 8},     // two texts in a row
    {"D MON", ' ', 5, 6},       // a unit after an element
    {"'open", ' ', 5, 6},       // unterminated text
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    Rep r;
    const int pos = PoTimeAxis::parseAxisRep(row.text, row.separator, &r.rep);
    EXPECT_GE(pos, row.minPos);
    EXPECT_LE(pos, row.maxPos);
  }
  // A newline outside a text is skipped.
  Rep newline;
  EXPECT_EQ(PoTimeAxis::parseAxisRep("DAY\nD", ' ', &newline.rep), 0);
  EXPECT_EQ(newline.rep.levels[0].numElems, 1);
}

TEST(TimeAxisLanguages, DurationLists)
{
  for (const char* text : {"2 DAY 3 MON", "2DAY3MON", " 2 DAY 3 MON", "2 DAY 3 MON ", "2  DAY 3 MON", "+2 DAY 3MON"}) {
    SCOPED_TRACE(text);
    List l;
    ASSERT_EQ(PoTimeAxis::parseDateList(text, &l.list), 0);
    ASSERT_EQ(l.list.num, 2);
    EXPECT_FLOAT_EQ(l.list.dates[0].value, 2.0f);
    EXPECT_EQ(l.list.dates[0].unit, PoTimeAxis::DATE_DAY);
    EXPECT_FLOAT_EQ(l.list.dates[1].value, 3.0f);
    EXPECT_EQ(l.list.dates[1].unit, PoTimeAxis::DATE_MON);
  }
  List one;
  ASSERT_EQ(PoTimeAxis::parseDateList("DAY", &one.list), 0);
  ASSERT_EQ(one.list.num, 1);
  EXPECT_FLOAT_EQ(one.list.dates[0].value, 1.0f);
  List frac;
  ASSERT_EQ(PoTimeAxis::parseDateList("1.5e1 MIN .5 HOU", &frac.list), 0);
  EXPECT_FLOAT_EQ(frac.list.dates[0].value, 15.0f);
  EXPECT_FLOAT_EQ(frac.list.dates[1].value, 0.5f);

  struct Row {
    const char* text;
    int minPos, maxPos;
  } bad[] = {{"2 DAY, 3 MON", 6, 8}, {"-2 DAY", 1, 2}, {"", 1, 1}, {"3", 1, 2}};
  for (const Row& row : bad) {
    SCOPED_TRACE(row.text);
    List l;
    const int pos = PoTimeAxis::parseDateList(row.text, &l.list);
    EXPECT_GE(pos, row.minPos);
    EXPECT_LE(pos, row.maxPos);
  }
}

// Long, unterminated and binary texts end with an error position: no exit, no overflow.
TEST(TimeAxisLanguages, HostileTexts)
{
  const std::string longText = "'" + std::string(600, 'a') + "'";
  Rep r1;
  const int pos = PoTimeAxis::parseAxisRep(longText.c_str(), ' ', &r1.rep);
  EXPECT_GE(pos, 1);
  EXPECT_LE(pos, 513);
  // A text that fits the token but not the value (more than 255 characters).
  const std::string mid = "'" + std::string(300, 'b') + "' D";
  Rep r2;
  EXPECT_GT(PoTimeAxis::parseAxisRep(mid.c_str(), ' ', &r2.rep), 0);
  const std::string digits(2000, '7');
  List l1;
  EXPECT_GT(PoTimeAxis::parseDateList((digits + " DAY").c_str(), &l1.list), 0);
  Rep r3;
  EXPECT_GT(PoTimeAxis::parseAxisRep("'never closed, no matter how", ' ', &r3.rep), 0);
  std::string binary;
  for (int i = 1; i < 256; ++i)
    binary.push_back(char(i));
  Rep r4;
  EXPECT_GT(PoTimeAxis::parseAxisRep(binary.c_str(), ' ', &r4.rep), 0);
  List l2;
  EXPECT_GT(PoTimeAxis::parseDateList(binary.c_str(), &l2.list), 0);
  // Each parse starts afresh: nothing pushed back earlier is read again.
  Rep ok;
  EXPECT_EQ(PoTimeAxis::parseAxisRep("HOU 2H", ' ', &ok.rep), 0);
  EXPECT_EQ(ok.rep.levels[0].elems[0].width, 2);
  // A level of many elements is stored whole.
  std::string many = "DAY";
  for (int i = 0; i < 150; ++i)
    many += " D','";
  Rep big;
  ASSERT_EQ(PoTimeAxis::parseAxisRep(many.c_str(), ' ', &big.rep), 0);
  EXPECT_EQ(big.rep.levels[0].numElems, 150);
}

TEST(TimeAxisLanguages, ScannerInterface)
{
  int list[] = {3, 7, 0};
  EXPECT_EQ(tpaxback(list, 7), 1);
  EXPECT_EQ(tpdlback(list, 4), 0);
}

} // namespace
