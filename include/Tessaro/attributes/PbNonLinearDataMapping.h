#ifndef TESSARO_PBNONLINEARDATAMAPPING_H
#define TESSARO_PBNONLINEARDATAMAPPING_H

#include <Tessaro/attributes/PbDataMapping.h>

namespace tessaro::mappingcolors {
class Colors;
}

/// A mapping whose colours and transparencies come from application functions.
///
/// Either an RGB or an HLS colour function is set (setting one clears the other); without either
/// the colour is a grey of the value clamped to 0..1. The transparency function defaults to 0
/// for every value. The mapping keeps the function pointers only; what they return stays the
/// application's. A null function counts as the default; a colour function that returns null
/// gives no colour. See PoNonLinearDataMapping.
class PbNonLinearDataMapping : public PbDataMapping {
public:
  typedef const SbColor* (*RGBFunction)(float value);
  typedef const float* (*HLSFunction)(float value);
  typedef float (*TransparencyFunction)(float value);

  PbNonLinearDataMapping();
  PbNonLinearDataMapping(const PbNonLinearDataMapping& other);
  ~PbNonLinearDataMapping() override;
  PbNonLinearDataMapping& operator=(const PbNonLinearDataMapping& other);

  /// Sets the RGB function and clears the HLS one; notifies.
  void setRGBFunction(RGBFunction function);
  /// Sets the HLS function and clears the RGB one; notifies.
  void setHLSFunction(HLSFunction function);
  /// Notifies.
  void setTransparencyFunction(TransparencyFunction function);

  ClassType getClassType() const override;

private:
  friend class tessaro::mappingcolors::Colors;
  const SbColor* computeColor(float value, float& transparency) const override;
  const SbColor* computeColor(float value) const override;
  /// What computeColor gives, a computed colour written to `result`; the transparency when asked.
  const SbColor* colorOf(float value, SbColor* result, float* transparency) const;
  /// The colour of the functions, without the thresholds, written to `result`.
  const SbColor* functionColor(float value, SbColor* result) const;
  static const SbColor* defaultColorFunc(float value);
  static float defaultTransparencyFunction(float value);

  RGBFunction m_rgbFunction;
  HLSFunction m_hlsFunction;
  TransparencyFunction m_transparencyFunction;
};

#endif
