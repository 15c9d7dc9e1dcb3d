#ifndef TESSARO_POTIMEAXISLANGUAGES_H
#define TESSARO_POTIMEAXISLANGUAGES_H
// Scanners and parsers of the two date-graduation languages of the time axis, exported under
// their traditional names: "tpax" for the graduation representations (field gradRep), "tpdl"
// for the duration lists (field timesPeriod).
//
// Hand-written: a longest-match scanner (of equally long matches the rule listed first) and a
// parser of the grammars with the same accepted texts and the same actions, in the same order.
// The parse entries are PoTimeAxis::parseAxisRep and PoTimeAxis::parseDateList; a failed parse
// reports the number of characters the scanner read from the text, look-ahead that it pushed
// back included, the terminating NUL not counted.
//
// Unlike generated scanners these never end the process and never write to standard output:
// a token (or the look-ahead over it) longer than 512 characters, and a quoted text longer than
// 255 characters, are syntax errors; a newline outside a quoted text is skipped silently.
//
// The state is process-wide: one parse at a time (the time axis parses inside its rebuild,
// under the PoBase class lock).

extern "C" {

/// The parsers: 0 when the text was accepted, 1 on a syntax error.
int tpaxparse(void);
int tpdlparse(void);
/// The next token code of the text being parsed (0 at its end), its value kept for the parser.
int tpaxlex(void);
int tpdllex(void);
/// The longest-match scanners behind tpaxlex and tpdllex: the number of the rule that matched
/// (0 at the end of the text).
int tpaxlook(void);
int tpdllook(void);
/// The next character of the text (a pushed-back one first); 0 at its end.
int tpaxinput(void);
int tpdlinput(void);
/// Pushes a character back.
void tpaxunput(int c);
void tpdlunput(int c);
/// 1 when `rule` is in the zero-terminated list, else 0 (right-context check; unused by
/// these languages).
int tpaxback(int* list, int rule);
int tpdlback(int* list, int rule);
/// Writes a character to standard output (kept for callers of the scanner interface; the
/// scanners themselves never call it).
void tpaxoutput(int c);
void tpdloutput(int c);

} // extern "C"

#endif
