#include <Tessaro/axes/PoTimeAxis.h>
#include <Tessaro/axes/PoTimeAxisLanguages.h>

#include "DateAxisText.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The graduation-representation language (gradRep) and the duration-list language
// (timesPeriod) of the time axis: scanners, parsers and the parse entries.

namespace {

// Longest token (with the look-ahead over it) a scanner reads; longer is a syntax error.
constexpr int kMaxToken = 512;
// Longest quoted text a token value holds.
constexpr int kMaxText = 255;

// Token codes.
enum { AX_INT = 257, AX_UNIT, AX_FIELD, AX_FLOAT, AX_STRING, AX_SEPARATOR, AX_OTHER };
enum { DL_UNIT = 257, DL_NUMBER, DL_OTHER };
// Returned by the scanners for a token they refuse (too long); no rule of the grammars takes it.
constexpr int kBadToken = -1;

// Scanner state of one language: the text, the characters pushed back, how far it was read.
struct Input {
  const char* text = "";
  size_t pos = 0;
  size_t read = 0; // characters taken from the text, the NUL not counted
  std::vector<char> pushedBack;
  int line = 1;
  std::string token;

  void start(const char* t)
  {
    text = t ? t : "";
    pos = read = 0;
    pushedBack.clear();
    line = 1;
    token.clear();
  }
  int get()
  {
    int c;
    if (!pushedBack.empty()) {
      c = static_cast<unsigned char>(pushedBack.back());
      pushedBack.pop_back();
    } else {
      c = static_cast<unsigned char>(text[pos]);
      if (c != 0)
        read = ++pos;
    }
    if (c == '\n')
      ++line;
    return c;
  }
  void unget(int c)
  {
    if (c == 0)
      return; // the end of the text is read again anyway
    if (c == '\n')
      --line;
    pushedBack.push_back(char(c));
  }
};

Input axInput, dlInput;

// One rule of a scanner: a small automaton over the characters of a token.
// step returns the next state or -1 (dead); accepts tells whether a state ends a match.
struct Rule {
  int (*step)(int state, int c);
  bool (*accepts)(int state);
};

bool isDigit(int c)
{
  return c >= '0' && c <= '9';
}

// Numbers. States: 0 start, 1 sign, 2 integer digits, 3 point, 4 fraction digits, 5 "e",
// 6 exponent sign, 7 exponent digits.
int expStep(int s, int c)
{
  switch (s) {
  case 5: return (c == '+' || c == '-') ? 6 : isDigit(c) ? 7 : -1;
  case 6:
  case 7: return isDigit(c) ? 7 : -1;
  default: return -1;
  }
}
template <bool minusAllowed>
bool isSign(int c)
{
  return c == '+' || (minusAllowed && c == '-');
}

// digits
template <bool minus>
int intStep(int s, int c)
{
  if (s == 0)
    return isSign<minus>(c) ? 1 : isDigit(c) ? 2 : -1;
  return isDigit(c) ? 2 : -1;
}
bool intAccepts(int s)
{
  return s == 2;
}
// digits "." digits* exponent?
template <bool minus>
int float1Step(int s, int c)
{
  switch (s) {
  case 0: return isSign<minus>(c) ? 1 : isDigit(c) ? 2 : -1;
  case 1: return isDigit(c) ? 2 : -1;
  case 2: return isDigit(c) ? 2 : c == '.' ? 3 : -1;
  case 3:
  case 4: return isDigit(c) ? 4 : (c == 'e' || c == 'E') ? 5 : -1;
  default: return expStep(s, c);
  }
}
bool float1Accepts(int s)
{
  return s == 3 || s == 4 || s == 7;
}
// digits* "." digits+ exponent?
template <bool minus>
int float2Step(int s, int c)
{
  switch (s) {
  case 0: return isSign<minus>(c) ? 1 : isDigit(c) ? 2 : c == '.' ? 3 : -1;
  case 1:
  case 2: return isDigit(c) ? 2 : c == '.' ? 3 : -1;
  case 3: return isDigit(c) ? 4 : -1;
  case 4: return isDigit(c) ? 4 : (c == 'e' || c == 'E') ? 5 : -1;
  default: return expStep(s, c);
  }
}
bool float2Accepts(int s)
{
  return s == 4 || s == 7;
}
// digits exponent?
template <bool minus>
int float3Step(int s, int c)
{
  switch (s) {
  case 0: return isSign<minus>(c) ? 1 : isDigit(c) ? 2 : -1;
  case 1: return isDigit(c) ? 2 : -1;
  case 2: return isDigit(c) ? 2 : (c == 'e' || c == 'E') ? 5 : -1;
  default: return expStep(s, c);
  }
}
bool float3Accepts(int s)
{
  return s == 2 || s == 7;
}

// A quoted text: quotes inside only in pairs. States: 0 start, 1 inside, 2 after a quote.
int stringStep(int s, int c)
{
  switch (s) {
  case 0: return c == '\'' ? 1 : -1;
  case 1: return c == '\'' ? 2 : 1;
  case 2: return c == '\'' ? 1 : -1;
  default: return -1;
  }
}
bool stringAccepts(int s)
{
  return s == 2;
}

// A fixed word: the state is the number of characters matched.
template <char A, char B, char C>
int wordStep(int s, int c)
{
  const char w[3] = {A, B, C};
  return s < 3 && c == w[s] ? s + 1 : -1;
}
bool wordAccepts(int s)
{
  return s == 3;
}

template <char L>
int letterStep(int s, int c)
{
  return s == 0 && c == L ? 1 : -1;
}
bool oneAccepts(int s)
{
  return s == 1;
}
int spaceStep(int s, int c)
{
  return s == 0 && c == ' ' ? 1 : -1;
}
int otherStep(int s, int c)
{
  return s == 0 && c != '\n' ? 1 : -1;
}

const Rule kAxRules[] = {
  {stringStep, stringAccepts},            // 1 quoted text
  {intStep<true>, intAccepts},            // 2 INT
  {float1Step<true>, float1Accepts},      // 3 FLOAT
  {float2Step<true>, float2Accepts},      // 4 FLOAT
  {float3Step<true>, float3Accepts},      // 5 FLOAT
  {wordStep<'S', 'E', 'C'>, wordAccepts}, // 6 .. 11 UNIT
  {wordStep<'M', 'I', 'N'>, wordAccepts},
  {wordStep<'H', 'O', 'U'>, wordAccepts},
  {wordStep<'D', 'A', 'Y'>, wordAccepts},
  {wordStep<'M', 'O', 'N'>, wordAccepts},
  {wordStep<'Y', 'E', 'A'>, wordAccepts},
  {letterStep<'s'>, oneAccepts}, // 12 .. 17 FIELD
  {letterStep<'m'>, oneAccepts},
  {letterStep<'H'>, oneAccepts},
  {letterStep<'D'>, oneAccepts},
  {letterStep<'M'>, oneAccepts},
  {letterStep<'Y'>, oneAccepts},
  {spaceStep, oneAccepts}, // 18 space
  {otherStep, oneAccepts}, // 19 any other character
};
const Rule kDlRules[] = {
  {float1Step<false>, float1Accepts}, // 1 .. 3 NUMBER
  {float2Step<false>, float2Accepts},
  {float3Step<false>, float3Accepts},
  {wordStep<'S', 'E', 'C'>, wordAccepts}, // 4 .. 9 UNIT
  {wordStep<'M', 'I', 'N'>, wordAccepts},
  {wordStep<'H', 'O', 'U'>, wordAccepts},
  {wordStep<'D', 'A', 'Y'>, wordAccepts},
  {wordStep<'M', 'O', 'N'>, wordAccepts},
  {wordStep<'Y', 'E', 'A'>, wordAccepts},
  {spaceStep, oneAccepts}, // 10 space
  {otherStep, oneAccepts}, // 11 any other character
};

// Longest match over the rules, the first rule winning ties; characters read past the match
// are pushed back. Returns the rule number (from 1), 0 at the end of the text, kBadToken for a
// token longer than kMaxToken. A character that starts no match (a newline) is skipped.
int look(Input& in, const Rule* rules, int numRules)
{
  for (;;) {
    in.token.clear();
    std::vector<int> states(size_t(numRules), 0);
    int bestRule = 0;
    size_t bestLength = 0;
    std::string read;
    for (;;) {
      const int c = in.get();
      if (c == 0)
        break;
      read.push_back(char(c));
      bool alive = false;
      for (int r = 0; r < numRules; ++r) {
        if (states[size_t(r)] < 0)
          continue;
        states[size_t(r)] = rules[r].step(states[size_t(r)], c);
        if (states[size_t(r)] < 0)
          continue;
        alive = true;
        // Rules are tried in order: the first one to reach a new length keeps it.
        if (rules[r].accepts(states[size_t(r)]) && read.size() > bestLength) {
          bestLength = read.size();
          bestRule = r + 1;
        }
      }
      if (!alive)
        break;
      if (read.size() > size_t(kMaxToken))
        return kBadToken;
    }
    if (read.empty())
      return 0;
    // Back to the end of the match; an unmatched first character is dropped.
    const size_t keep = bestRule ? bestLength : 1;
    for (size_t i = read.size(); i > keep; --i)
      in.unget(static_cast<unsigned char>(read[i - 1]));
    if (!bestRule)
      continue;
    in.token.assign(read, 0, keep);
    return bestRule;
  }
}

// Token values.
struct AxValue {
  long integer = 0;
  double number = 0;
  int unit = 0;
  int field = 0;
  std::string text;
} axValue;
double dlNumber = 0;
int dlUnit = 0;
char axSeparator = ' ';

long toInt(const std::string& s)
{
  const long v = std::strtol(s.c_str(), nullptr, 10);
  return std::max<long>(std::min<long>(v, INT_MAX), INT_MIN);
}

// Field letters to element forms.
int fieldForm(int rule)
{
  static const int forms[] = {0, 1, 2, 3, 5, 7}; // s m H D M Y
  return forms[rule - 12];
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Exported scanner interface

extern "C" {

int tpaxinput(void)
{
  return axInput.get();
}
int tpdlinput(void)
{
  return dlInput.get();
}
void tpaxunput(int c)
{
  axInput.unget(c);
}
void tpdlunput(int c)
{
  dlInput.unget(c);
}

int tpaxback(int* list, int rule)
{
  for (; list && *list; ++list)
    if (*list == rule)
      return 1;
  return 0;
}
int tpdlback(int* list, int rule)
{
  return tpaxback(list, rule);
}

void tpaxoutput(int c)
{
  std::putchar(c);
}
void tpdloutput(int c)
{
  std::putchar(c);
}

int tpaxlook(void)
{
  return look(axInput, kAxRules, int(sizeof kAxRules / sizeof kAxRules[0]));
}
int tpdllook(void)
{
  return look(dlInput, kDlRules, int(sizeof kDlRules / sizeof kDlRules[0]));
}

int tpaxlex(void)
{
  for (;;) {
    const int rule = tpaxlook();
    if (rule <= 0)
      return rule; // end of text, or a refused token
    const std::string& t = axInput.token;
    switch (rule) {
    case 1: { // the text between the outer quotes, each pair of quotes made one
      std::string s;
      for (size_t i = 1; i + 1 < t.size(); ++i) {
        s.push_back(t[i]);
        if (t[i] == '\'')
          ++i;
      }
      if (s.size() > size_t(kMaxText))
        return kBadToken;
      axValue.text = s;
      return AX_STRING;
    }
    case 2: axValue.integer = toInt(t); return AX_INT;
    case 3:
    case 4:
    case 5: axValue.number = std::strtod(t.c_str(), nullptr); return AX_FLOAT;
    case 18: continue; // a space
    case 19: return t[0] == axSeparator ? AX_SEPARATOR : AX_OTHER;
    default:
      if (rule >= 6 && rule <= 11) {
        axValue.unit = rule - 5;
        return AX_UNIT;
      }
      axValue.field = fieldForm(rule);
      return AX_FIELD;
    }
  }
}

int tpdllex(void)
{
  for (;;) {
    const int rule = tpdllook();
    if (rule <= 0)
      return rule;
    const std::string& t = dlInput.token;
    if (rule <= 3) {
      dlNumber = std::strtod(t.c_str(), nullptr);
      return DL_NUMBER;
    }
    if (rule <= 9) {
      dlUnit = rule - 3;
      return DL_UNIT;
    }
    if (rule == 10)
      continue;
    return DL_OTHER;
  }
}

// rep_list: rep_level { SEPARATOR rep_level }
// rep_level: [ [number] UNIT ] [STRING] { [INT >= 0] FIELD [STRING] }
int tpaxparse(void)
{
  int token = tpaxlex();
  for (;;) {
    // The step: a number must be followed by its unit.
    double count = 0;
    int unit = 0;
    if (token == AX_INT || token == AX_FLOAT) {
      count = token == AX_INT ? double(axValue.integer) : axValue.number;
      token = tpaxlex();
      if (token != AX_UNIT)
        return 1;
    }
    if (token == AX_UNIT) {
      unit = axValue.unit;
      token = tpaxlex();
    }
    std::string text;
    if (token == AX_STRING) {
      text = axValue.text;
      token = tpaxlex();
    }
    PoTimeAxis::parseAxisRepNewLevel(count, unit, text.c_str());
    // Elements.
    for (;;) {
      int width = 0;
      if (token == AX_INT) {
        if (axValue.integer < 0)
          return 1;
        width = int(axValue.integer);
        token = tpaxlex();
        if (token != AX_FIELD)
          return 1;
      }
      if (token != AX_FIELD)
        break;
      const int form = axValue.field;
      token = tpaxlex();
      std::string after;
      if (token == AX_STRING) {
        after = axValue.text;
        token = tpaxlex();
      }
      PoTimeAxis::parseAxisRepAddToLevel(width, form, after.c_str());
    }
    if (token == 0)
      return 0;
    if (token != AX_SEPARATOR)
      return 1;
    token = tpaxlex();
  }
}

// dur_list: dur_item { dur_item };  dur_item: [NUMBER] UNIT
int tpdlparse(void)
{
  int token = tpdllex();
  int items = 0;
  for (;;) {
    if (token == 0)
      return items > 0 ? 0 : 1;
    double amount = 1;
    if (token == DL_NUMBER) {
      amount = dlNumber;
      token = tpdllex();
    }
    if (token != DL_UNIT)
      return 1;
    PoTimeAxis::parseDateListNewDate(amount, dlUnit);
    ++items;
    token = tpdllex();
  }
}

} // extern "C"

// ---------------------------------------------------------------------------------------------
// Parse entries and actions

PoTimeAxis::Tdate_axis_rep* PoTimeAxis::date_axis_rep = nullptr;
PoTimeAxis::Tdate_list* PoTimeAxis::date_list = nullptr;

namespace {

// An empty text stands for none.
char* copyText(const char* text)
{
  return text && *text ? copyDateText(text) : nullptr;
}

} // namespace

int PoTimeAxis::parseAxisRep(const char* text, char separator, Tdate_axis_rep* rep)
{
  if (!rep)
    return 1;
  date_axis_rep = rep;
  rep->numLevels = 0;
  rep->levels = nullptr;
  axInput.start(text);
  axSeparator = separator;
  const int result = tpaxparse();
  date_axis_rep = nullptr;
  return result == 0 ? 0 : int(std::max<size_t>(axInput.read, 1));
}

int PoTimeAxis::parseDateList(const char* text, Tdate_list* list)
{
  if (!list)
    return 1;
  date_list = list;
  list->num = 0;
  list->dates = nullptr;
  dlInput.start(text);
  const int result = tpdlparse();
  date_list = nullptr;
  return result == 0 ? 0 : int(std::max<size_t>(dlInput.read, 1));
}

void PoTimeAxis::parseAxisRepNewLevel(double step, int unit, const char* text)
{
  Tdate_axis_rep* rep = date_axis_rep;
  if (!rep)
    return;
  void* grown = std::realloc(rep->levels, sizeof(Tdate_axis_level_rep) * size_t(rep->numLevels + 1));
  if (!grown)
    return;
  rep->levels = static_cast<Tdate_axis_level_rep*>(grown);
  Tdate_axis_level_rep& level = rep->levels[rep->numLevels++];
  level.unit = unit;
  level.step = float(step);
  level.prefix = copyText(text);
  level.numElems = 0;
  level.elems = nullptr;
}

void PoTimeAxis::parseAxisRepAddToLevel(int width, int form, const char* text)
{
  Tdate_axis_rep* rep = date_axis_rep;
  if (!rep || rep->numLevels == 0)
    return;
  Tdate_axis_level_rep& level = rep->levels[rep->numLevels - 1];
  void* grown = std::realloc(level.elems, sizeof(Tdate_axis_elem) * size_t(level.numElems + 1));
  if (!grown)
    return;
  level.elems = static_cast<Tdate_axis_elem*>(grown);
  Tdate_axis_elem& elem = level.elems[level.numElems++];
  elem.width = width;
  elem.form = form;
  elem.text = copyText(text);
}

void PoTimeAxis::parseDateListNewDate(double value, int unit)
{
  Tdate_list* list = date_list;
  if (!list)
    return;
  void* grown = std::realloc(list->dates, sizeof(Tdate_duration) * size_t(list->num + 1));
  if (!grown)
    return;
  list->dates = static_cast<Tdate_duration*>(grown);
  list->dates[list->num].value = float(value);
  list->dates[list->num].unit = unit;
  ++list->num;
}

void PoTimeAxis::freeDateAxisRep(Tdate_axis_rep* rep)
{
  if (!rep)
    return;
  for (int i = 0; i < rep->numLevels; ++i) {
    Tdate_axis_level_rep& level = rep->levels[i];
    std::free(level.prefix);
    for (int j = 0; j < level.numElems; ++j)
      std::free(level.elems[j].text);
    std::free(level.elems);
  }
  std::free(rep->levels);
  rep->levels = nullptr;
  rep->numLevels = 0;
}

void PoTimeAxis::freeDateList(Tdate_list* list)
{
  if (!list)
    return;
  std::free(list->dates);
  list->dates = nullptr;
  list->num = 0;
}
