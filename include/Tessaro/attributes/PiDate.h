#ifndef TESSARO_PIDATE_H
#define TESSARO_PIDATE_H

/// A calendar date and time of day (proleptic Gregorian calendar).
///
/// Parses date texts by format letters with day and month names in four languages, computes the
/// day of the week, steps by seconds to years with carries, subtracts and compares. A plain value
/// class: no base, no heap storage, bitwise copies. A difference (operator-) uses the same class
/// with year and month 0 and the day count in the day.
/// Used by PbDateFormatMapping and the time axes.
class PiDate {
public:
  /// Language of the day and month names.
  enum Language : int { ENGLISH = 0, FRANCAIS = 1, DEUTSCH = 2, ESPANOL = 3 };

  /// Unit of a step.
  enum StepType : int {
    STEP_NONE = 0,
    STEP_SECOND = 1,
    STEP_MINUTE = 2,
    STEP_HOUR = 3,
    STEP_DAY = 4,
    STEP_MONTH = 5,
    STEP_YEAR = 6
  };

  /// Thursday 1 January 1970, 00:00:00.
  PiDate();

  /// Parses `date` by the letters of `format`: Y year of exactly four digits, y year of exactly
  /// two digits (1900 + them), m month number, M month name, d day, D day name, h or H hour,
  /// ' minute, " second (with an optional decimal fraction). Other format characters consume
  /// nothing; text characters that are neither digits nor letters are skipped before each field.
  /// Missing parts default to 1993, January, day 1.
  ///
  /// d reads a day from 1 to 31 whatever the month; a day past the end of the month read (in the
  /// year read, so 29 February only in a leap year) becomes that month's last day, and the call
  /// returns 0: "31-04-2008" under "dmY" is 30 April 2008, "29-02-1900" 28 February 1900. A day
  /// of 0 or above 31 fails the field.
  ///
  /// M takes the next four characters of the text, whatever they are, and compares them
  /// case-sensitively with the upper-case month names of the four languages: "JUNE" and "SEPT"
  /// match, "Jun", "June" and "SEP-" do not, and a three-letter name ("MAY", "MAI") matches only
  /// at the very end of the text. D does the same over three characters with the day names
  /// ("MON"; the English Wednesday is "WEN").
  ///
  /// Reading ends with the format's last field: what the text holds after it is not read and is
  /// no error. So "1-01-2024" under "dmy" is 1 January 1920 (y reads "20"; four-digit years need
  /// Y). PoDateFormatMapping and PoTimeAxis warn of such texts; this call posts nothing.
  ///
  /// Returns 0, or the position (from 1) of the last character consumed when a field fails
  /// (one past the end when the text ended before the field). A null text or format counts as "".
  int setDateString(const char* date, const char* format);

  /// The day of the week computed from year, month and day (1 Monday ... 7 Sunday).
  int getDayWeek() const;
  static int getDayWeek(const PiDate& date);

  /// Advances `date` by `step` units, carrying into the larger units. STEP_NONE changes nothing;
  /// minute to year steps are truncated toward zero; then the day is clamped to its month and the
  /// day of the week recomputed. A step that is not finite changes nothing. Years beyond about
  /// two billion are not representable: such steps stop at that limit.
  static void incDateStep(float step, StepType unit, PiDate& date);
  void incDateStep(float step, StepType unit) { incDateStep(step, unit, *this); }

  /// Advances by `seconds` in double precision; what incDateStep(STEP_SECOND) does.
  void incSeconds(double seconds);

  /// Day names (8 entries, entry 0 " ", 1 Monday) or month names (13 entries, entry 0 " "),
  /// upper case; null for another language.
  static const char* const* getDays(Language language);
  static const char* const* getMonths(Language language);
  /// Days per month of a common and of a leap year (13 entries, entry 0 is 0).
  static const int* getNumDaysPerMonth();
  static const int* getNumDaysParMonthBissex();

  int getYear() const { return m_year; }
  int getMonth() const { return m_month; }
  int getDay() const { return m_day; }
  /// The stored day of the week (as parsed or last recomputed; 4 in a difference).
  int getDayOfWeek() const { return m_dayWeek; }
  int getHour() const { return m_hour; }
  int getMinute() const { return m_minute; }
  float getSecond() const { return m_second; }

  /// Plain stores: no range check and no recomputation of the day of the week.
  void setYear(int year) { m_year = year; }
  void setMonth(int month) { m_month = month; }
  void setDay(int day) { m_day = day; }
  void setDayOfWeek(int dayWeek) { m_dayWeek = dayWeek; }
  void setHour(int hour) { m_hour = hour; }
  void setMinute(int minute) { m_minute = minute; }
  void setSecond(float second) { m_second = second; }

  /// Days * 86400 + hours * 3600 + minutes * 60 + seconds, in double: the length of a difference.
  double getTotalSeconds() const;

private:
  friend PiDate operator-(const PiDate& a, const PiDate& b);
  friend bool operator==(const PiDate& a, const PiDate& b);
  friend bool operator<(const PiDate& a, const PiDate& b);

  int m_year;
  int m_month;
  int m_day;
  int m_dayWeek;
  int m_hour;
  int m_minute;
  float m_second;
};

/// a - b: year 0, month 0, day = days from b to a, day of week 4, and the hour, minute and second
/// differences, each borrowing from the next larger unit only when that one is not 0.
PiDate operator-(const PiDate& a, const PiDate& b);
/// All seven members equal, the day of week included.
bool operator==(const PiDate& a, const PiDate& b);
/// Year, month, day, hour, minute, second in that order (the day of week is not compared).
bool operator<(const PiDate& a, const PiDate& b);
bool operator<=(const PiDate& a, const PiDate& b);

#endif
