#ifndef TESSARO_HEADLESS_PNGWRITER_H
#define TESSARO_HEADLESS_PNGWRITER_H

#include <string>
#include <vector>

namespace headless {

// Writes an RGBA buffer (top row first, width * height * 4 bytes) as an 8-bit RGB PNG file;
// alpha is dropped, since rendered images are opaque. On failure returns false and, when
// error is given, says why.
bool writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string* error = nullptr);

} // namespace headless

#endif
