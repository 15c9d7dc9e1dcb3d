#ifndef TESSARO_PITEXTURECONTOURING_H
#define TESSARO_PITEXTURECONTOURING_H

#include <Inventor/SbVec2f.h>

#include <vector>

class PbDataMapping;
class PbIsovaluesList;
class SoTexture2;

/// Band texture: a one-row texture whose texels are the colours of the iso-bands, and the map
/// from values to texture coordinates, so that a textured surface shows the bands without any
/// geometry being cut.
///
/// With n isovalues the texture is the smallest power of two wide that holds n + 1 texels:
/// texel 0 has the colour of the band below the first isovalue, texel k + 1 that of isovalue k,
/// the texels beyond repeat the last one. Isovalue k maps to the border between texels k and
/// k + 1. Below the first and above the last isovalue the coordinate goes on linearly with the
/// slope of the neighbouring band, so that the outer borders lie on their isovalues as the inner
/// ones do; it is clamped only where the texture ends (0 and 0.999999). With a single isovalue
/// the data's range, once seen by `getTextureCoords`, sets the slope (before that, values below
/// map to 0 and above to 0.999999).
///
/// The outer bands take the mapping's colour at the data's own extreme in them, as filled bands
/// do: texel 0 that of the smallest value below the first isovalue, the texels of the band above
/// the last isovalue that of the largest value; `getTextureCoords` sets them from its values.
/// Until then (or where no value lies beyond) they take the colour of the outer isovalue.
///
/// Calling order: `setIsovaluesList` (again whenever the list changes: the layout is derived
/// there) and `setDataMapping`, then `buildTexture`, then coordinates. The texture is kept
/// referenced by this object until the next `buildTexture` or its destruction, so it can be
/// placed in a scene graph at any time in between.
class PiTextureContouring {
public:
  PiTextureContouring();
  ~PiTextureContouring();
  PiTextureContouring(const PiTextureContouring&) = delete;
  PiTextureContouring& operator=(const PiTextureContouring&) = delete;

  /// Keeps the list (not owned) and derives the texture layout from it; null derives nothing.
  void setIsovaluesList(const PbIsovaluesList* list);
  void setDataMapping(const PbDataMapping* mapping);

  /// A new texture of the band colours (RGBA when the mapping's transparency is on, the alpha
  /// being 255 × (1 - transparency); else RGB). Nothing without a list or a mapping. A band for
  /// which the mapping gives no colour is white and opaque, so that it shows the material.
  void buildTexture();
  /// The texture of the last `buildTexture`, or null.
  SoTexture2* getTexture() const { return m_texture; }

  float getTextureCoord(float value) const;
  /// Takes the range of the finite values (`fitOuterBands`), then coords[i] =
  /// (getTextureCoord(values[i]), 0).
  void getTextureCoords(int n, const float* values, SbVec2f* coords);
  /// Notes the smallest and largest finite value: the outer texels of the current texture take
  /// their colours, and a single isovalue its slope.
  void fitOuterBands(int n, const float* values);

private:
  float bandValue(int texel) const;
  float floatCoord(float value) const; ///< the coordinate in single precision; may overflow
  void setTexel(unsigned char* texel, int components, float value) const;

  const PbIsovaluesList* m_isovaluesList;
  const PbDataMapping* m_dataMapping;
  float m_scale; ///< span / range, for a regular list
  int m_numIsovalues;
  float m_min, m_max, m_range;
  std::vector<float> m_isovalues; ///< copied, so a later change of the list cannot leave it dangling
  int m_isRegular;
  float m_first, m_last, m_span, m_step;
  float m_slopeBelow, m_slopeAbove; ///< coordinate per value beyond the first / last isovalue
  float m_slopeSingle;              ///< the same for a single isovalue, from the data; 0: none yet
  float m_dataLow, m_dataHigh;      ///< finite data range seen by fitOuterBands (NaN: none)
  SoTexture2* m_texture;
  int m_width;
};

#endif
