#ifndef TESSARO_INTERNAL_DATETEXTS_H
#define TESSARO_INTERNAL_DATETEXTS_H
// What reading a date text found wrong, in words, for the node and the kits that read date texts
// from their fields. PiDate reports by its result alone, and a text that goes on after the
// format's last field reads without any fault ("1-01-2024" under "dmy" is 1 January 1920).

#include <string>

namespace tessaro::datetexts {

/// How far a date text reads in a format.
struct Reading {
  int failedAt = 0;     ///< PiDate::setDateString's result: 0, or where reading stopped (from 1)
  char failedField = 0; ///< the format letter that failed; 0 when none did
  int leftAt = 0;       ///< when nothing failed: the first letter or digit after the last field (from 1), else 0
};

/// Reads `text` by `format` as PiDate::setDateString does (null counts as ""); defined beside it.
Reading read(const char* text, const char* format);

/// One sentence on what reading `text`, the value of `field`, by `format` found wrong: where
/// reading stopped, or the text left after the last field and the date it reads as. Empty when
/// the text reads whole.
std::string problem(const char* field, const char* text, const char* format);

/// Why `format` was refused at character `at` (from 1, PbDateFormatMapping::setFormat's result):
/// a character that is not a format letter, or a letter whose group the format reads already.
std::string refusedFormat(const char* format, int at);

/// That `first` and `second` read as one date in `format`, naming it.
std::string sameDate(const char* first, const char* second, const char* format);

} // namespace tessaro::datetexts

#endif
