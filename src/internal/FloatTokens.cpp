#include "internal/FloatTokens.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

const long c_exponentBound = 1L << 20;

bool equalsIgnoringCase(const char* text, size_t length, const char* word)
{
  if (std::strlen(word) != length)
    return false;
  for (size_t i = 0; i < length; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i])
      return false;
  return true;
}

// Whether a decimal number (without its sign) that does not fit a float is past the float range
// rather than below it: the power of ten of its first significant digit, plus its exponent, is
// positive.
bool beyondRange(const char* number, const char* end)
{
  long power = 0;
  bool point = false, significant = false;
  const char* p = number;
  for (; p < end && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.')
      point = true;
    else if (significant && !point)
      ++power;
    else if (!significant && *p != '0')
      significant = true;
    else if (!significant && point)
      --power;
  }
  // The mantissa moves the power by at most the token's length: a bound far beyond it keeps the
  // sum from overflowing and its sign right.
  if (p < end)
    power += std::clamp(std::strtol(p + 1, nullptr, 10), -c_exponentBound, c_exponentBound);
  return power > 0;
}

} // namespace

namespace tessaro::floattokens {

bool parse(const std::string& token, float& value)
{
  const char* text = token.c_str();
  const char* end = text + token.size();
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+')
    ++text;
  const size_t length = size_t(end - text);
  const float sign = negative ? -1.0f : 1.0f;
  if (equalsIgnoringCase(text, length, "nan")) {
    value = std::copysign(std::numeric_limits<float>::quiet_NaN(), sign);
    return true;
  }
  if (equalsIgnoringCase(text, length, "inf") || equalsIgnoringCase(text, length, "infinity")) {
    value = sign * std::numeric_limits<float>::infinity();
    return true;
  }
  // The grammar is checked here: from_chars would also take words, and no '+' in the exponent.
  const char* p = text;
  int digits = 0;
  bool point = false;
  for (; p < end && ((*p >= '0' && *p <= '9') || (*p == '.' && !point)); ++p) {
    if (*p == '.')
      point = true;
    else
      ++digits;
  }
  if (digits == 0)
    return false;
  std::string plain(text, p);
  if (p < end && (*p == 'e' || *p == 'E')) {
    const char* exponent = p + 1;
    const bool negativeExponent = exponent < end && *exponent == '-';
    if (exponent < end && (*exponent == '+' || *exponent == '-'))
      ++exponent;
    const char* exponentEnd = exponent;
    while (exponentEnd < end && *exponentEnd >= '0' && *exponentEnd <= '9')
      ++exponentEnd;
    if (exponentEnd == exponent)
      return false;
    plain += negativeExponent ? "e-" : "e";
    plain.append(exponent, exponentEnd);
    p = exponentEnd;
  }
  if (p != end)
    return false;
  float magnitude = 0.0f;
  const std::from_chars_result parsed = std::from_chars(plain.data(), plain.data() + plain.size(), magnitude);
  if (parsed.ec == std::errc::result_out_of_range)
    magnitude = beyondRange(text, end) ? std::numeric_limits<float>::infinity() : 0.0f;
  else if (parsed.ec != std::errc() || parsed.ptr != plain.data() + plain.size())
    return false;
  value = sign * magnitude;
  return true;
}

} // namespace tessaro::floattokens
