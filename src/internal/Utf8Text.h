#ifndef TESSARO_INTERNAL_UTF8TEXT_H
#define TESSARO_INTERNAL_UTF8TEXT_H

#include <cstddef>
#include <cstring>

namespace tessaro::utf8text {

/// Number of bytes of `s` that fit `room` bytes without cutting a UTF-8 sequence.
inline size_t fitLength(const char* s, size_t room)
{
  const size_t len = std::strlen(s);
  if (len <= room)
    return len;
  size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
    --cut;
  return cut;
}

} // namespace tessaro::utf8text

#endif
