#pragma once

#include <cstdint>

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

// Set bits of a 64-bit word, with the compiler's instructions where it has them and plain loops
// elsewhere.
namespace tessaro::bits {

/// The position of the lowest set bit of a word that has one.
inline int lowest(std::uint64_t word)
{
#if defined(__GNUC__)
  return __builtin_ctzll(word);
#elif defined(_MSC_VER) && defined(_M_X64)
  unsigned long at = 0;
  _BitScanForward64(&at, word);
  return int(at);
#else
  int n = 0;
  for (; !(word & 1u); word >>= 1)
    ++n;
  return n;
#endif
}

/// How many bits of the word are set.
inline int count(std::uint64_t word)
{
#if defined(__GNUC__)
  return __builtin_popcountll(word);
#else
  int n = 0;
  for (; word; word &= word - 1)
    ++n;
  return n;
#endif
}

/// Calls f(position) for every set bit of `word`, lowest first.
template <class F>
inline void forEachSet(std::uint64_t word, F&& f)
{
  for (; word; word &= word - 1)
    f(lowest(word));
}

} // namespace tessaro::bits
