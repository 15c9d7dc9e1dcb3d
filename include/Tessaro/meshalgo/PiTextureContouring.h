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
/// k + 1; a value below the first isovalue maps to 0 and one above the last to 0.999999.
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
  /// coords[i] = (getTextureCoord(values[i]), 0).
  void getTextureCoords(int n, const float* values, SbVec2f* coords) const;

private:
  const PbIsovaluesList* m_isovaluesList;
  const PbDataMapping* m_dataMapping;
  float m_scale;      ///< span / range, for a regular list
  int m_numIsovalues;
  float m_min, m_max, m_range;
  std::vector<float> m_isovalues; ///< copied, so a later change of the list cannot leave it dangling
  int m_isRegular;
  float m_first, m_last, m_span, m_step;
  SoTexture2* m_texture;
  int m_width;
};

#endif
