#ifndef TESSARO_TEST_PIXELREGIONS_H
#define TESSARO_TEST_PIXELREGIONS_H
// Regions of one colour in a rendered RGBA buffer (top row first), for the tests that read
// sizes and colours off a picture: unlit shapes are drawn in their colour as given.

#include <algorithm>
#include <cstdlib>
#include <vector>

// Whether the pixel at `p` is `colour`, within rounding (2 per channel).
inline bool isColour(const unsigned char* p, const unsigned char colour[3])
{
  return std::abs(p[0] - colour[0]) <= 2 && std::abs(p[1] - colour[1]) <= 2 && std::abs(p[2] - colour[2]) <= 2;
}

// The colour of a material value, as an unlit shape draws it.
inline void colourOf(float r, float g, float b, unsigned char out[3])
{
  const float rgb[3] = {r, g, b};
  for (int i = 0; i < 3; ++i)
    out[i] = static_cast<unsigned char>(std::clamp(rgb[i], 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Pixels of `colour`.
inline int colourCount(const std::vector<unsigned char>& rgba, const unsigned char colour[3])
{
  int count = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    count += isColour(&rgba[i], colour);
  return count;
}

// Height in pixels of the tallest region of `colour` whose pixels touch, diagonals included
// (a glyph, a box); 0 when there is none.
inline int tallestRegion(const std::vector<unsigned char>& rgba, int width, const unsigned char colour[3])
{
  const int count = int(rgba.size() / 4);
  std::vector<char> seen(size_t(count), 0);
  std::vector<int> stack;
  int tallest = 0;
  for (int start = 0; start < count; ++start) {
    if (seen[size_t(start)] || !isColour(&rgba[size_t(start) * 4], colour))
      continue;
    seen[size_t(start)] = 1;
    stack.assign(1, start);
    int top = start / width, bottom = top;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      const int x = at % width, y = at / width;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy, next = ny * width + nx;
          if (nx < 0 || nx >= width || ny < 0 || next >= count || seen[size_t(next)] ||
              !isColour(&rgba[size_t(next) * 4], colour))
            continue;
          seen[size_t(next)] = 1;
          stack.push_back(next);
        }
    }
    tallest = std::max(tallest, bottom - top + 1);
  }
  return tallest;
}

#endif
