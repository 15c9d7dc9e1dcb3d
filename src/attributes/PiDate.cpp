#include <Tessaro/attributes/PiDate.h>

#include "internal/DateTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

const char* const kDaysEnglish[8] = {" ", "MONDAY", "TUESDAY", "WENESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};
const char* const kDaysFrench[8] = {" ", "LUNDI", "MARDI", "MERCREDI", "JEUDI", "VENDREDI", "SAMEDI", "DIMANCHE"};
const char* const kDaysGerman[8] = {" ",          "MONTAG",  "DIENSTAG", "MITTWOCH",
                                    "DONNERSTAG", "FREITAG", "SAMSTAG",  "SONNTAG"};
const char* const kDaysSpanish[8] = {" ", "LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"};

const char* const kMonthsEnglish[13] = {" ",    "JANUARY", "FEBRUARY",  "MARCH",   "APRIL",    "MAY",     "JUNE",
                                        "JULY", "AUGUST",  "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* const kMonthsFrench[13] = {" ",       "JANVIER", "FEVRIER",   "MARS",    "AVRIL",    "MAI",     "JUIN",
                                       "JUILLET", "AOUT",    "SEPTEMBRE", "OCTOBRE", "NOVEMBRE", "DECEMBRE"};
const char* const kMonthsGerman[13] = {" ",    "JANUAR", "FEBRUAR",   "MARZ",    "APRIL",    "MAI",     "JUNI",
                                       "JULI", "AUGUST", "SEPTEMBER", "OKTOBER", "NOVEMBER", "DEZEMBER"};
const char* const kMonthsSpanish[13] = {" ",     "ENERO",  "FEBRERO",    "MARZO",   "ABRIL",     "MAYO",     "JUNIO",
                                        "JULIO", "AGOSTO", "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};

const int kDaysPerMonth[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const int kDaysPerMonthLeap[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Years a date can reach; steps that would go further stop here (the year is an int).
const int64_t kYearLimit = 2000000000;

bool isLeap(int64_t year)
{
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int64_t year, int month)
{
  if (month < 1 || month > 12)
    return 31;
  return isLeap(year) ? kDaysPerMonthLeap[month] : kDaysPerMonth[month];
}

int64_t floorDiv(int64_t a, int64_t b)
{
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0)))
    --q;
  return q;
}

// Day number of a date (0 is 1 January 1970), proleptic Gregorian; days beyond the month's
// length run on into the next month, as the calendar carries do.
int64_t dayNumber(int64_t year, int month, int day)
{
  year -= month <= 2;
  const int64_t era = floorDiv(year, 400);
  const int64_t yoe = year - era * 400;
  const int64_t mp = month > 2 ? month - 3 : month + 9;
  const int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDayNumber(int64_t z, int64_t& year, int& month, int& day)
{
  z += 719468;
  const int64_t era = floorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = yoe + era * 400 + (month <= 2);
}

int64_t clampToInt64(double value, double limit)
{
  if (value > limit)
    return int64_t(limit);
  if (value < -limit)
    return -int64_t(limit);
  return int64_t(value);
}

int clampYear(int64_t year)
{
  return int(std::max(-kYearLimit, std::min(kYearLimit, year)));
}

bool isAsciiDigit(char c)
{
  return c >= '0' && c <= '9';
}

bool isAsciiLetterOrDigit(char c)
{
  return isAsciiDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Reads the fields of a date text; positions reported are counted from 1.
class DateScanner {
public:
  explicit DateScanner(const char* text) : m_text(text), m_len(std::strlen(text)), m_pos(0) {}

  bool atEnd() const { return m_pos >= m_len; }
  int position() const { return int(m_pos); }

  void skipSeparators()
  {
    while (m_pos < m_len && !isAsciiLetterOrDigit(m_text[m_pos]))
      ++m_pos;
  }

  // Exactly `count` digits; 0, or the failing position.
  int readFixedDigits(int count, int& value)
  {
    value = 0;
    for (int k = 0; k < count; ++k) {
      if (m_pos >= m_len || !isAsciiDigit(m_text[m_pos]))
        return int(m_pos) + 1;
      value = value * 10 + (m_text[m_pos++] - '0');
    }
    return 0;
  }

  // One digit and a second if it follows, in [lo, hi]; 0, or the failing position.
  int readShortNumber(int lo, int hi, int& value)
  {
    if (m_pos >= m_len || !isAsciiDigit(m_text[m_pos]))
      return int(m_pos) + 1;
    value = m_text[m_pos++] - '0';
    if (m_pos < m_len && isAsciiDigit(m_text[m_pos]))
      value = value * 10 + (m_text[m_pos++] - '0');
    return value < lo || value > hi ? int(m_pos) : 0;
  }

  // Seconds: one or two digits, then an optional decimal fraction; below 60.
  int readSeconds(float& value)
  {
    int whole = 0;
    if (m_pos >= m_len || !isAsciiDigit(m_text[m_pos]))
      return int(m_pos) + 1;
    whole = m_text[m_pos++] - '0';
    if (m_pos < m_len && isAsciiDigit(m_text[m_pos]))
      whole = whole * 10 + (m_text[m_pos++] - '0');
    double seconds = whole;
    if (m_pos < m_len && m_text[m_pos] == '.') {
      ++m_pos;
      double scale = 0.1;
      while (m_pos < m_len && isAsciiDigit(m_text[m_pos])) {
        seconds += (m_text[m_pos++] - '0') * scale;
        scale *= 0.1;
      }
    }
    value = float(seconds);
    return value < 60.f ? 0 : int(m_pos);
  }

  // Compares the next `width` characters (fewer at the end of the text, the end itself taking
  // part, so a three-letter name matches right before the end) with the names 1..count of each
  // table; consumes them whether or not a name matches, but never goes past the end.
  int readName(int width, const char* const* const tables[4], int count, int& value)
  {
    const size_t start = m_pos;
    const size_t consumed = std::min(size_t(width), m_len - m_pos);
    value = 0;
    for (int t = 0; t < 4 && !value; ++t)
      for (int i = 1; i <= count; ++i)
        if (std::strncmp(m_text + start, tables[t][i], size_t(width)) == 0) {
          value = i;
          break;
        }
    m_pos += consumed;
    if (value)
      return 0;
    return int(start + std::max<size_t>(consumed, 1));
  }

private:
  const char* m_text;
  size_t m_len;
  size_t m_pos;
};

// The fields a date text gives, 0 where it gives none.
struct DateFields {
  int year = 0;
  int month = 0;
  int day = 0;
  int dayWeek = 0;
  int hour = 0;
  int minute = 0;
  float second = 0.f;
};

// Reads the fields of `date` by the letters of `format` (null counts as ""), stopping at the
// first field that fails.
tessaro::datetexts::Reading scanDate(const char* date, const char* format, DateFields& out)
{
  if (!date)
    date = "";
  if (!format)
    format = "";

  static const char* const* const dayTables[4] = {kDaysEnglish, kDaysFrench, kDaysGerman, kDaysSpanish};
  static const char* const* const monthTables[4] = {kMonthsEnglish, kMonthsFrench, kMonthsGerman, kMonthsSpanish};
  tessaro::datetexts::Reading reading;
  DateScanner scan(date);
  for (const char* f = format; *f; ++f) {
    scan.skipSeparators();
    int failed = 0;
    int value = 0;
    switch (*f) {
    case 'Y':
      failed = scan.readFixedDigits(4, value);
      if (!failed)
        out.year = value;
      break;
    case 'y':
      failed = scan.readFixedDigits(2, value);
      if (!failed)
        out.year = 1900 + value;
      break;
    case 'm':
      failed = scan.readShortNumber(1, 12, value);
      if (!failed)
        out.month = value;
      break;
    case 'M':
      failed = scan.readName(4, monthTables, 12, value);
      if (!failed)
        out.month = value;
      break;
    case 'd':
      failed = scan.readShortNumber(1, 31, value);
      if (!failed)
        out.day = value;
      break;
    case 'D':
      failed = scan.readName(3, dayTables, 7, value);
      if (!failed)
        out.dayWeek = value;
      break;
    case 'h':
    case 'H':
      failed = scan.readShortNumber(0, 23, value);
      if (!failed)
        out.hour = value;
      break;
    case '\'':
      failed = scan.readShortNumber(0, 59, value);
      if (!failed)
        out.minute = value;
      break;
    case '"':
      failed = scan.readSeconds(out.second);
      if (failed)
        out.second = 0.f;
      break;
    default: break;
    }
    if (failed) {
      reading.failedAt = failed;
      reading.failedField = *f;
      return reading;
    }
  }
  // Separators after the last field are harmless; a letter or digit means the text says more
  // than the format reads.
  scan.skipSeparators();
  reading.leftAt = scan.atEnd() ? 0 : scan.position() + 1;
  return reading;
}

} // namespace

namespace tessaro::datetexts {

Reading read(const char* text, const char* format)
{
  DateFields ignored;
  return scanDate(text, format, ignored);
}

} // namespace tessaro::datetexts

PiDate::PiDate() : m_year(1970), m_month(1), m_day(1), m_dayWeek(4), m_hour(0), m_minute(0), m_second(0.f) {}

const char* const* PiDate::getDays(Language language)
{
  switch (language) {
  case ENGLISH: return kDaysEnglish;
  case FRANCAIS: return kDaysFrench;
  case DEUTSCH: return kDaysGerman;
  case ESPANOL: return kDaysSpanish;
  }
  return nullptr;
}

const char* const* PiDate::getMonths(Language language)
{
  switch (language) {
  case ENGLISH: return kMonthsEnglish;
  case FRANCAIS: return kMonthsFrench;
  case DEUTSCH: return kMonthsGerman;
  case ESPANOL: return kMonthsSpanish;
  }
  return nullptr;
}

const int* PiDate::getNumDaysPerMonth()
{
  return kDaysPerMonth;
}

const int* PiDate::getNumDaysParMonthBissex()
{
  return kDaysPerMonthLeap;
}

int PiDate::getDayWeek(const PiDate& date)
{
  // Counted from Monday 21 September 1992.
  const int64_t n = dayNumber(date.m_year, date.m_month, date.m_day) - dayNumber(1992, 9, 21);
  if (n > 0)
    return int(n % 7) + 1;
  const int64_t r = (-n) % 7;
  return r == 0 ? 1 : int(8 - r);
}

int PiDate::getDayWeek() const
{
  return getDayWeek(*this);
}

int PiDate::setDateString(const char* date, const char* format)
{
  DateFields fields;
  const int failed = scanDate(date, format, fields).failedAt;
  m_year = fields.year;
  m_month = fields.month;
  m_day = fields.day;
  m_dayWeek = fields.dayWeek;
  m_hour = fields.hour;
  m_minute = fields.minute;
  m_second = fields.second;
  if (failed)
    return failed;

  if (m_year == 0)
    m_year = 1993;
  if (m_month == 0)
    m_month = 1;
  if (m_day != 0) {
    m_day = std::min(m_day, daysInMonth(m_year, m_month));
  } else if (m_dayWeek != 0) {
    // The first day of the month that falls on the given day of the week.
    PiDate first(*this);
    first.m_day = 1;
    m_day = 1 + (m_dayWeek - first.getDayWeek() + 7) % 7;
  } else {
    m_day = 1;
  }
  m_dayWeek = getDayWeek();
  return 0;
}

namespace {

// Moves a date by whole days; the day may be beyond its month's length on entry.
void addDays(int& year, int& month, int& day, int64_t days)
{
  const int64_t lo = dayNumber(-kYearLimit, 1, 1);
  const int64_t hi = dayNumber(kYearLimit, 12, 31);
  int64_t z = dayNumber(year, month, day);
  // Saturating, so that an absurd step stops at the representable limit instead of wrapping.
  z = days > 0 ? (z > hi - days ? hi : z + days) : (z < lo - days ? lo : z + days);
  z = std::max(lo, std::min(hi, z));
  int64_t y = 0;
  civilFromDayNumber(z, y, month, day);
  year = clampYear(y);
}

} // namespace

void PiDate::incSeconds(double seconds)
{
  if (!std::isfinite(seconds))
    return;
  // Split into whole days and the time of day at once: carrying 60 seconds at a time in
  // single precision never ends for large steps and drifts for moderate ones.
  const double total = m_hour * 3600.0 + m_minute * 60.0 + double(m_second) + seconds;
  double days = std::floor(total / 86400.0);
  double rest = total - days * 86400.0;
  if (rest < 0.0) {
    rest += 86400.0;
    days -= 1.0;
  } else if (rest >= 86400.0) {
    rest -= 86400.0;
    days += 1.0;
  }
  if (!(rest >= 0.0 && rest < 86400.0)) // steps so large that the time of day is lost
    rest = 0.0;
  int whole = int(rest);
  int hour = whole / 3600;
  int minute = (whole % 3600) / 60;
  float second = float(rest - hour * 3600.0 - minute * 60.0);
  if (second >= 60.f) { // rounded up to a full minute in single precision
    second = 0.f;
    if (++minute == 60) {
      minute = 0;
      if (++hour == 24) {
        hour = 0;
        days += 1.0;
      }
    }
  }
  m_hour = hour;
  m_minute = minute;
  m_second = second;
  addDays(m_year, m_month, m_day, clampToInt64(days, 1e15));
  m_day = std::min(m_day, daysInMonth(m_year, m_month));
  m_dayWeek = getDayWeek();
}

void PiDate::incDateStep(float step, StepType unit, PiDate& date)
{
  if (unit == STEP_NONE || !std::isfinite(step))
    return;
  if (unit == STEP_SECOND) {
    date.incSeconds(step);
    return;
  }
  const int64_t n = clampToInt64(std::trunc(double(step)), 1e15);
  switch (unit) {
  case STEP_MINUTE:
  case STEP_HOUR: {
    int64_t hours = date.m_hour;
    if (unit == STEP_MINUTE) {
      const int64_t minutes = date.m_minute + n;
      hours += floorDiv(minutes, 60);
      date.m_minute = int(minutes - floorDiv(minutes, 60) * 60);
    } else {
      hours += n;
    }
    const int64_t days = floorDiv(hours, 24);
    date.m_hour = int(hours - days * 24);
    addDays(date.m_year, date.m_month, date.m_day, days);
    break;
  }
  case STEP_DAY: addDays(date.m_year, date.m_month, date.m_day, n); break;
  case STEP_MONTH: {
    const int64_t months = int64_t(date.m_month) - 1 + n;
    date.m_year = clampYear(date.m_year + floorDiv(months, 12));
    date.m_month = int(months - floorDiv(months, 12) * 12) + 1;
    break;
  }
  case STEP_YEAR: date.m_year = clampYear(date.m_year + n); break;
  default: break;
  }
  date.m_day = std::min(date.m_day, daysInMonth(date.m_year, date.m_month));
  date.m_dayWeek = date.getDayWeek();
}

double PiDate::getTotalSeconds() const
{
  return m_day * 86400.0 + m_hour * 3600.0 + m_minute * 60.0 + double(m_second);
}

PiDate operator-(const PiDate& a, const PiDate& b)
{
  PiDate d;
  const int64_t days = dayNumber(a.m_year, a.m_month, a.m_day) - dayNumber(b.m_year, b.m_month, b.m_day);
  d.m_year = 0;
  d.m_month = 0;
  d.m_day = int(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, days)));
  d.m_dayWeek = 4;
  d.m_hour = a.m_hour - b.m_hour;
  d.m_minute = a.m_minute - b.m_minute;
  d.m_second = a.m_second - b.m_second;
  // Each borrow keeps the total; a unit borrows only from a non-zero larger one.
  if (d.m_hour < 0 && d.m_day != 0) {
    d.m_day -= 1;
    d.m_hour += 24;
  }
  if (d.m_minute < 0 && d.m_hour != 0) {
    d.m_hour -= 1;
    d.m_minute += 60;
  }
  if (d.m_second < 0.f && d.m_minute != 0) {
    d.m_minute -= 1;
    d.m_second += 60.f;
  }
  return d;
}

bool operator==(const PiDate& a, const PiDate& b)
{
  return a.m_year == b.m_year && a.m_month == b.m_month && a.m_day == b.m_day && a.m_dayWeek == b.m_dayWeek &&
         a.m_hour == b.m_hour && a.m_minute == b.m_minute && a.m_second == b.m_second;
}

bool operator<(const PiDate& a, const PiDate& b)
{
  if (a.m_year != b.m_year)
    return a.m_year < b.m_year;
  if (a.m_month != b.m_month)
    return a.m_month < b.m_month;
  if (a.m_day != b.m_day)
    return a.m_day < b.m_day;
  if (a.m_hour != b.m_hour)
    return a.m_hour < b.m_hour;
  if (a.m_minute != b.m_minute)
    return a.m_minute < b.m_minute;
  return a.m_second < b.m_second;
}

bool operator<=(const PiDate& a, const PiDate& b)
{
  return a < b || a == b;
}
