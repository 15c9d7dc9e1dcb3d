#ifndef TESSARO_INTERNAL_FLOATTOKENS_H
#define TESSARO_INTERNAL_FLOATTOKENS_H
// Floats as the library's files write them: plain decimal numbers, and the words nan, inf and
// infinity for the values that Coin's own float reader refuses (mesh fields, the stand-ins of
// field values in scene files).

#include <string>

namespace tessaro::floattokens {

/// A decimal number (digits with at most one point, at least one digit, then an optional
/// exponent) or one of the words nan, inf and infinity in any case, each after an optional sign;
/// nan is the quiet NaN of its sign (the words keep no payload).
/// A number past the float range is the infinity of its sign; one below it is the zero of its
/// sign. False for any other token, which is then refused whole ("nan5", "1.5x").
bool parse(const std::string& token, float& value);

} // namespace tessaro::floattokens

#endif
