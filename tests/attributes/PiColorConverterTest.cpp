/*
 * Checks the conversion between RGB and HLS colours, with all components, hue included, scaled to
 * 0..1. Two tables of HlsCase rows drive one parameterised test per direction, and a round trip
 * over a colour cube covers combinations the tables omit.
 */
#include <gtest/gtest.h>
#include <Tessaro/attributes/PiColorConverter.h>

#include <ostream>

namespace {

struct HlsCase {
  const char* name;
  SbColor rgb;
  float hls[3];
};

// Lets GoogleTest print a failing parameter by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const HlsCase& c)
{
  return os << c.name;
}

// Lightness is the mean of the largest and smallest components. For 0.2, 0.1, 0.1 that is 0.15,
// and the saturation is 0.1 / 0.3 = 1/3. For 1, 0, 0.5 the hue comes out at -1/12 and is raised by
// 1.
const HlsCase kToHls[] = {
  {"red", {1, 0, 0}, {0, 0.5f, 1}},
  {"green", {0, 1, 0}, {1.f / 3, 0.5f, 1}},
  {"blue", {0, 0, 1}, {2.f / 3, 0.5f, 1}},
  {"white", {1, 1, 1}, {0, 1, 0}},
  {"black", {0, 0, 0}, {0, 0, 0}},
  {"grey", {0.5f, 0.5f, 0.5f}, {0, 0.5f, 0}},
  // Below the grey tolerance the saturation is the spread itself, not 0.
  {"almost grey", {0.5f, 0.5f, 0.50005f}, {0, 0.500025f, 0.00005f}},
  {"dark red, light below one half", {0.2f, 0.1f, 0.1f}, {0, 0.15f, 1.f / 3}},
  {"hue wraps below zero", {1, 0, 0.5f}, {1 - 1.f / 12, 0.5f, 1}},
  // Ties between the largest components.
  {"red equals blue above green", {1, 0, 1}, {5.f / 6, 0.5f, 1}},
  {"red equals green above blue", {1, 1, 0}, {1.f / 6, 0.5f, 1}},
  {"green equals blue above red", {0, 1, 1}, {0.5f, 0.5f, 1}},
};

class ToHls : public ::testing::TestWithParam<HlsCase> {};

TEST_P(ToHls, Components)
{
  float hls[3] = {-1, -1, -1};
  PiColorConverter::getHLSColor(GetParam().rgb, hls);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(hls[i], GetParam().hls[i], 1e-6f) << "component " << i;
}

INSTANTIATE_TEST_SUITE_P(Rules, ToHls, ::testing::ValuesIn(kToHls));

// Here hls is the input and rgb the expected result. Half saturated blue spans 0.5 * (1 - 0.5) =
// 0.25 to 0.5 * (1 + 0.5) = 0.75.
const HlsCase kToRgb[] = {
  {"light red", {1, 0.5f, 0.5f}, {0, 0.75f, 1}},
  {"dark green", {0, 0.5f, 0}, {1.f / 3, 0.25f, 1}},
  {"saturation below 0.001 is grey", {0.3f, 0.3f, 0.3f}, {0.6f, 0.3f, 0.0005f}},
  {"hue 1 is red", {1, 0, 0}, {1, 0.5f, 1}},
  {"half saturated blue", {0.25f, 0.25f, 0.75f}, {2.f / 3, 0.5f, 0.5f}},
};

class ToRgb : public ::testing::TestWithParam<HlsCase> {};

TEST_P(ToRgb, Components)
{
  // Starting outside the valid range exposes a component that is left unwritten.
  SbColor rgb(-1, -1, -1);
  PiColorConverter::getRGBColor(GetParam().hls, rgb);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(rgb[i], GetParam().rgb[i], 1e-6f) << "component " << i;
}

INSTANTIATE_TEST_SUITE_P(Rules, ToRgb, ::testing::ValuesIn(kToRgb));

// Every colour of a 6x6x6 cube comes back from HLS, which catches a wrong branch or a swapped
// channel anywhere in the hue circle.
TEST(PiColorConverter, RoundTripOverTheColourCube)
{
  for (int r = 0; r <= 5; ++r)
    for (int g = 0; g <= 5; ++g)
      for (int b = 0; b <= 5; ++b) {
        const SbColor in(r / 5.f, g / 5.f, b / 5.f);
        float hls[3];
        SbColor out;
        PiColorConverter::getHLSColor(in, hls);
        PiColorConverter::getRGBColor(hls, out);
        // The tolerance is twice that of the single conversions because the rounding of both adds
        // up.
        for (int i = 0; i < 3; ++i)
          EXPECT_NEAR(out[i], in[i], 2e-6f) << r << " " << g << " " << b << " component " << i;
      }
}

} // namespace
