#ifndef TESSARO_PICOLORCONVERTER_H
#define TESSARO_PICOLORCONVERTER_H

#include <Inventor/SbColor.h>

/// Conversion between RGB and HLS colours.
///
/// An HLS colour is three floats: hue (a fraction of a full turn: 0 red, 1/3 green, 2/3 blue),
/// lightness and saturation, each 0..1. Colours are always stored as RGB; every operation of the
/// library that takes or gives HLS goes through these two functions.
class PiColorConverter {
public:
  /// RGB in, HLS out. Greys (components within 0.0001) give hue 0 and a saturation equal to
  /// their small spread.
  static void getHLSColor(const SbColor& rgb, float hls[3]);
  /// HLS in, RGB out. A saturation below 0.001 gives a grey of the lightness.
  static void getRGBColor(const float hls[3], SbColor& rgb);

  PiColorConverter() = delete;
};

#endif
