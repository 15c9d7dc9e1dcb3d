#include "internal/DateTexts.h"
#include "internal/Utf8Text.h"

#include <Tessaro/attributes/PiDate.h>

#include <cstdio>
#include <cstring>

namespace {

// Field texts may be of any length; messages quote this much of them.
constexpr size_t kQuotedLength = 80;

std::string quoted(const char* text)
{
  const size_t n = tessaro::utf8text::fitLength(text, kQuotedLength);
  std::string out = "\"" + std::string(text, n);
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
           "June do not match";
  case 'd': return "d reads a day number, 1 to 31";
  case 'D': return "D compares the next three characters with the upper-case day names, as MON";
  case 'h':
  case 'H': return "h reads an hour, 0 to 23";
  case '\'': return "' reads minutes, 0 to 59";
  case '"': return "\" reads seconds below 60";
  default: return "";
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
  if (reading.failedAt) {
    std::snprintf(position, sizeof position, "%d", reading.failedAt);
    return std::string(field) + " " + quoted(text) + " does not read as a date in the format " + quoted(format) +
           ": reading stopped at character " + position + " (" + fieldRule(reading.failedField) + ")";
  }
  if (!reading.leftAt)
    return std::string();
  PiDate date;
  date.setDateString(text, format);
  char read[64];
  std::snprintf(read, sizeof read, "%04d-%02d-%02d", date.getYear(), date.getMonth(), date.getDay());
  std::snprintf(position, sizeof position, "%d", reading.leftAt);
  std::string sentence = std::string(field) + " " + quoted(text) + " reads as " + read + " in the format " +
                         quoted(format) + ", which ends before the text: " + quoted(text + reading.leftAt - 1) +
                         " from character " + position + " is not read";
  if (std::strchr(format, 'y'))
    sentence += " (y reads a year of two digits; a four-digit year needs Y)";
  return sentence;
}

} // namespace tessaro::datetexts
