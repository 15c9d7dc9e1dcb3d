/*
 * Converts colours between RGB and HLS, with components in the order hue, lightness, saturation
 * and hue running from 0 to 1.
 */
#include <Tessaro/attributes/PiColorConverter.h>

namespace {

// One RGB component from a hue position; the constants are the converter's own eight-digit
// decimals, not exact thirds and sixths, so that colours match those computed before.
float hueValue(float m1, float m2, float h)
{
  // getRGBColor adds up to two thirds to the hue, so one subtraction brings a hue of 0..1 back
  // into range.
  if (h > 1.f)
    h -= 1.f;
  if (h < 0.16666666)
    return float(m1 + (m2 - m1) * h * 6.0);
  if (h < 0.5)
    return m2;
  if (h < 0.66666666)
    return float(m1 + (m2 - m1) * (0.66666666 - h) * 6.0);
  return m1;
}

} // namespace

void PiColorConverter::getHLSColor(const SbColor& rgb, float hls[3])
{
  const float r = rgb[0], g = rgb[1], b = rgb[2];
  float largest, smallest, offset, numerator;
  if (r > g && r > b) {
    largest = r;
    smallest = g < b ? g : b;
    offset = 0.f;
    numerator = g - b;
  } else if ((r > g && r <= b) || (r <= g && r < b && g < b)) {
    largest = b;
    smallest = r < g ? r : g;
    offset = 0.6666667f;
    numerator = r - g;
  } else {
    largest = g;
    smallest = r < b ? r : b;
    offset = 0.3333333f;
    numerator = b - r;
  }
  const float sum = largest + smallest;
  const float delta = largest - smallest;
  float hue, saturation;
  // Near-greys get hue 0, which avoids dividing by a zero delta, and by a zero sum for black.
  if (delta < 0.0001f) {
    hue = 0.f;
    saturation = delta;
  } else {
    hue = offset + (numerator / delta) * 0.16666667f;
    // For (1, 0, 0.5) the hue is first about -0.083 and wraps to 0.917.
    if (hue < 0.f)
      hue += 1.f;
    saturation = sum < 1.f ? delta / sum : delta / (2.f - sum);
  }
  hls[0] = hue;
  hls[1] = sum * 0.5f;
  hls[2] = saturation;
}

void PiColorConverter::getRGBColor(const float hls[3], SbColor& rgb)
{
  const float h = hls[0], l = hls[1], s = hls[2];
  const float m2 = l <= 0.5f ? l * (1.f + s) : l + s - l * s;
  if (s < 0.001f) {
    rgb.setValue(l, l, l);
    return;
  }
  // Pure red, (0, 0.5, 1), gives m2 = 1 and m1 = 0, and hueValue then returns 1, 0 and 0.
  const float m1 = 2.f * l - m2;
  rgb.setValue(hueValue(m1, m2, float(h + 0.33333333)), hueValue(m1, m2, h), hueValue(m1, m2, float(h + 0.66666666)));
}
