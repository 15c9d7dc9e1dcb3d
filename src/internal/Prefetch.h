#pragma once

#include <cstddef>

// Asking for memory ahead of the reads and writes that will wait for it. Where the compiler has no
// such hint, nothing is asked and the code runs as written.
namespace tessaro::prefetch {

/// Asks for the cache line holding `p`, to be read.
inline void forRead(const void* p)
{
#if defined(__GNUC__)
  __builtin_prefetch(p, 0);
#else
  (void)p;
#endif
}

/// Asks for the cache line holding `p`, to be written.
inline void forWrite(const void* p)
{
#if defined(__GNUC__)
  __builtin_prefetch(p, 1);
#else
  (void)p;
#endif
}

/// Asks for every cache line of the values from `first` to `last` (both included) at once, so
/// that they arrive together rather than one at a time as a loop reaches them.
template <class T>
inline void span(const T* first, const T* last, bool toWrite)
{
  constexpr std::ptrdiff_t perLine = sizeof(T) < 64 ? std::ptrdiff_t(64 / sizeof(T)) : 1;
  for (const T* p = first; p < last; p += perLine)
    toWrite ? forWrite(p) : forRead(p);
  toWrite ? forWrite(last) : forRead(last);
}

} // namespace tessaro::prefetch
