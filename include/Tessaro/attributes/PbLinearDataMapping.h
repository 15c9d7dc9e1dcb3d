#ifndef TESSARO_PBLINEARDATAMAPPING_H
#define TESSARO_PBLINEARDATAMAPPING_H

#include <Tessaro/attributes/PbDataMapping.h>

namespace tessaro::mappingcolors {
class Colors;
}

/// A straight interpolation between two value/colour/transparency points.
///
/// Values beyond the two points extrapolate along the same line, each colour component clamped
/// to 0..1. The values need not be ordered and are never reordered; equal values give colour 1
/// below them and colour 2 from them on. Default: black (transparency 0) at 0, white
/// (transparency 0) at 1. See PoLinearDataMapping.
class PbLinearDataMapping : public PbDataMapping {
public:
  PbLinearDataMapping();
  PbLinearDataMapping(const PbLinearDataMapping& other);
  ~PbLinearDataMapping() override;
  PbLinearDataMapping& operator=(const PbLinearDataMapping& other);

  /// Each form notifies once after storing; the four-argument forms leave the transparencies.
  void setValues(float value1, const SbColor& color1, float value2, const SbColor& color2);
  void setValues(float value1, const SbColor& color1, float transparency1, float value2, const SbColor& color2,
                 float transparency2);
  /// HLS colours, converted to RGB.
  void setValues(float value1, const float hls1[3], float value2, const float hls2[3]);
  void setValues(float value1, const float hls1[3], float transparency1, float value2, const float hls2[3],
                 float transparency2);

  void getValues(float& value1, SbColor& color1, float& value2, SbColor& color2) const;
  void getValues(float& value1, SbColor& color1, float& transparency1, float& value2, SbColor& color2,
                 float& transparency2) const;
  void getValues(float& value1, float hls1[3], float& value2, float hls2[3]) const;
  void getValues(float& value1, float hls1[3], float& transparency1, float& value2, float hls2[3],
                 float& transparency2) const;

  ClassType getClassType() const override;

private:
  friend class tessaro::mappingcolors::Colors;
  const SbColor* computeColor(float value, float& transparency) const override;
  const SbColor* computeColor(float value) const override;
  /// What computeColor gives, a computed colour written to `result`; the transparency when asked.
  const SbColor* colorOf(float value, SbColor* result, float* transparency) const;
  void changed();

  float m_value1;
  float m_value2;
  float m_transparency1;
  float m_transparency2;
  SbColor m_color1;
  SbColor m_color2;
};

#endif
