/*
 * Words what went wrong with a date text or a date format, as sentences for the user. problem()
 * takes the positions found by read() and builds its sentence from them, refusedFormat() examines
 * the character at a refused position, and sameDate() reports two texts that gave one date. They
 * share the helpers that quote user text and describe format letters. Nothing is kept between
 * calls, and positions count from 1, so indexing subtracts one.
 */
#include "internal/DateTexts.h"
#include "internal/Utf8Text.h"

#include <Tessaro/attributes/PiDate.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Field texts may be of any length; messages quote this much of them.
constexpr size_t kQuotedLength = 80;

std::string quoted(const char* text)
{
  const size_t n = tessaro::utf8text::fitLength(text, kQuotedLength);
  std::string out = "\"" + std::string(text, n);
  // The dots go inside the closing quote, and only when the quoted part is shorter than the text.
  out += n < std::strlen(text) ? "...\"" : "\"";
  return out;
}

// What a format letter reads, for the reader whose text it refused.
const char* fieldRule(char letter)
{
  switch (letter) {
  case 'Y': return "Y reads a year of four digits";
  case 'y': return "y reads a year of two digits";
  case 'm': return "m reads a month number, 1 to 12";
  case 'M':
    return "M compares the next four characters with the upper-case month names, as JUNE or SEPT; Jun and "
           "June do not match, and a three-letter name such as MAY reads only at the end of the text; month "
           "numbers (m) read anywhere";
  case 'd': return "d reads a day number, 1 to 31";
  case 'D': return "D compares the next three characters with the upper-case day names, as MON";
  case 'h':
  case 'H': return "h reads an hour, 0 to 23";
  case '\'': return "' reads minutes, 0 to 59";
  case '"': return "\" reads seconds below 60";
  // Empty rather than null, because problem() appends the result to a std::string.
  default: return "";
  }
}

// An ISO date ("2007-06-19") under a date format that does not open with Y reads its century as
// a day, and the plain hints send the reader from y to Y and back: name the format that reads it.
// A format of times alone ("h'" for "0930") is left out.
bool opensWithYearUnread(const char* text, const char* format)
{
  while (*text && !std::isalnum(static_cast<unsigned char>(*text)))
    ++text;
  // The terminating zero is not a digit, so a text shorter than four characters ends the test
  // there and is not read past its end.
  for (int i = 0; i < 4; ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i])))
      return false;
  // An empty format gives false: strpbrk finds no date letter in it. "2007-06-19" gives true under
  // "dmy" and false under "Ymd".
  return format[0] != 'Y' && std::strpbrk(format, "dDmMyY");
}

const char* const kIsoHint =
  "the text opens with a four-digit year, as an ISO date does: \"2007-06-19\" reads whole with the format \"Ymd\"";

std::string dateAndTime(const PiDate& date)
{
  char out[64];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d", date.getYear(), date.getMonth(), date.getDay());
  std::string text = out;
  // A time of exactly midnight is left out, so a date read without a time shows as the date alone.
  if (date.getHour() || date.getMinute() || date.getSecond() != 0.f) {
    std::snprintf(out, sizeof out, " %02d:%02d:%02g", date.getHour(), date.getMinute(), double(date.getSecond()));
    text += out;
  }
  return text;
}

// The group each format letter belongs to, in words; a group may appear once in a format.
const char* formatGroup(char letter)
{
  switch (letter) {
  case '"': return "the seconds";
  case '\'': return "the minutes";
  case 'D': return "the day name";
  case 'h':
  case 'H': return "the hour";
  case 'm':
  case 'M': return "the month";
  case 'y':
  case 'Y': return "the year";
  case 'd': return "the day";
  // Null tells refusedFormat() that the character is no format letter, as opposed to a letter
  // whose group is repeated.
  default: return nullptr;
  }
}

} // namespace

namespace tessaro::datetexts {

std::string problem(const char* field, const char* text, const char* format)
{
  if (!text)
    text = "";
  if (!format)
    format = "";
  const Reading reading = read(text, format);
  char position[64];
  // Failure is handled first, since leftAt has a meaning only when no field failed.
  if (reading.failedAt) {
    std::snprintf(position, sizeof position, "%d", reading.failedAt);
    std::string sentence = std::string(field) + " " + quoted(text) + " does not read as a date in the format " +
                           quoted(format) + ": reading stopped at character " + position + " (" +
                           fieldRule(reading.failedField) + ")";
    if (opensWithYearUnread(text, format))
      sentence += std::string("; ") + kIsoHint;
    return sentence;
  }
  if (!reading.leftAt)
    return std::string();
  // Reading holds positions but no date, so the text is read again to show the date it gave.
  PiDate date;
  date.setDateString(text, format);
  // From here on this buffer hides the function read(), which has to be called before it.
  char read[64];
  std::snprintf(read, sizeof read, "%04d-%02d-%02d", date.getYear(), date.getMonth(), date.getDay());
  std::snprintf(position, sizeof position, "%d", reading.leftAt);
  // For "1-01-2024" under "dmy", y takes "20" and leftAt is 8, so text + 7 quotes the unread "24".
  std::string sentence = std::string(field) + " " + quoted(text) + " reads as " + read + " in the format " +
                         quoted(format) + ", which ends before the text: " + quoted(text + reading.leftAt - 1) +
                         " from character " + position + " is not read";
  // At most one hint is added, the ISO one first: it names a whole format, where the advice on y
  // changes a single letter.
  if (opensWithYearUnread(text, format))
    sentence += std::string(" (") + kIsoHint + ")";
  else if (std::strchr(format, 'y'))
    sentence += " (y reads a year of two digits; a four-digit year needs Y)";
  return sentence;
}

std::string refusedFormat(const char* format, int at)
{
  if (!format)
    format = "";
  const std::string head = "the format " + quoted(format) + " is refused at character " + std::to_string(at);
  // Keeps the index below within the format; a position outside it, as any is for an empty format,
  // gets the sentence without a reason.
  if (at < 1 || size_t(at) > std::strlen(format))
    return head;
  const char c = format[at - 1];
  const char* const group = formatGroup(c);
  const std::string letter = std::string(1, c);
  // "dmM" refused at 3 gives "M reads the month, which the format reads already", as m and M share
  // a group; "d-m" refused at 2 goes on to the sentence below.
  if (group)
    return head + ": " + letter + " reads " + group + ", which the format reads already";
  return head + ": \"" + letter + "\" is not a format letter (a format holds only the letters d D m M y Y h H ' " +
         "and \", without separators; the date texts may hold any separators between their fields)";
}

std::string sameDate(const char* first, const char* second, const char* format)
{
  PiDate date;
  // Only `first` is read: the caller must already have found that `second` gives the same date.
  date.setDateString(first, format);
  return "date1 " + quoted(first ? first : "") + " and date2 " + quoted(second ? second : "") +
         " read as the same date, " + dateAndTime(date) + ", in the format " + quoted(format ? format : "") +
         "; the mapping needs two different dates";
}

} // namespace tessaro::datetexts
