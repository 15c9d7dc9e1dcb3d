/*
 * Checks the buffer against the image size, strips alpha into a packed RGB copy and hands that to
 * libpng's simplified write API. Each failure goes through one lambda that fills the optional
 * error text and returns false.
 */
#include "headless/PngWriter.h"

#include <png.h>

#include <cstring>

namespace headless {

bool writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string* error)
{
  auto fail = [error](const std::string& why) {
    if (error)
      *error = why;
    return false;
  };
  if (width <= 0 || height <= 0)
    return fail("image size must be positive");
  const size_t pixels = static_cast<size_t>(width) * height;
  // The copy loop below relies on this exact size to stay in bounds.
  if (rgba.size() != pixels * 4)
    return fail("buffer holds " + std::to_string(rgba.size()) + " bytes; " + std::to_string(width) + "x" +
                std::to_string(height) + " RGBA needs " + std::to_string(pixels * 4));

  std::vector<unsigned char> rgb(pixels * 3);
  // Pixel 2, for example, moves from bytes 8-10 to bytes 6-8.
  for (size_t i = 0; i < pixels; ++i)
    std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The row stride of 0 tells libpng that rows are packed, width * 3 bytes each.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
    std::string why = image.message;
    png_image_free(&image);
    return fail(path + ": " + why);
  }
  return true;
}

} // namespace headless
