#include <Tessaro/meshalgo/PiTextureContouring.h>

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/helpers/PiNumericFormat.h>

#include <Inventor/SbVec2s.h>
#include <Inventor/nodes/SoTexture2.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Widest texture the image field can describe (its size is a pair of shorts).
const int kMaxWidth = 16384;

// The highest coordinate: 1 would wrap round to the first texel.
const float kLastCoord = 0.999999f;

unsigned char toByte(float component)
{
  const float scaled = component * 255.0f;
  if (!(scaled > 0.0f))
    return 0;
  if (scaled >= 255.0f)
    return 255;
  return static_cast<unsigned char>(int(scaled));
}

} // namespace

PiTextureContouring::PiTextureContouring()
  : m_isovaluesList(nullptr), m_dataMapping(nullptr), m_scale(0.0f), m_numIsovalues(0), m_min(0.0f), m_max(0.0f),
    m_range(0.0f), m_isRegular(0), m_first(0.0f), m_last(0.0f), m_span(0.0f), m_step(0.0f), m_slopeBelow(0.0f),
    m_slopeAbove(0.0f), m_slopeSingle(0.0f), m_dataLow(std::numeric_limits<float>::quiet_NaN()),
    m_dataHigh(std::numeric_limits<float>::quiet_NaN()), m_texture(nullptr), m_width(1)
{
}

PiTextureContouring::~PiTextureContouring()
{
  if (m_texture)
    m_texture->unref();
}

void PiTextureContouring::setIsovaluesList(const PbIsovaluesList* list)
{
  m_isovaluesList = list;
  if (!list)
    return;
  int count = 0;
  float step = 0.0f;
  const float* values = list->getIsoList(count, m_min, m_max, step, m_isRegular);
  if (!values || count < 0)
    count = 0;
  m_numIsovalues = count;
  m_isovalues.assign(values, values + count);
  if (count > 0) {
    m_min = m_isovalues.front();
    m_max = m_isovalues.back();
  }
  m_range = m_max - m_min;
  const int power = pupperPowerOf2(count + 1);
  m_width = power < 30 ? 1 << power : 1 << 30;
  m_first = 1.0f / float(m_width);
  m_last = float(count) * m_first;
  m_span = m_last - m_first;
  if (count > 1)
    m_step = m_span / float(count - 1);
  m_scale = m_span / m_range;
  // Isovalues of either sign near the float limit are more than a float apart: such
  // differences are taken again in double.
  if (!std::isfinite(m_range))
    m_scale = float(double(m_span) / (double(m_max) - double(m_min)));
  // Beyond the first and last isovalue the coordinate goes on with the slope of the band next
  // to it, so that a cell reaching over the outer isovalue puts the border on it.
  m_slopeBelow = m_slopeAbove = 0.0f;
  if (count > 1 && m_range > 0.0f) {
    auto slope = [this](float high, float low) {
      const float gap = high - low;
      if (!std::isfinite(gap))
        return float(m_step / (double(high) - double(low)));
      return gap > 0.0f ? m_step / gap : m_scale;
    };
    m_slopeBelow = m_isRegular ? m_scale : slope(m_isovalues[1], m_isovalues[0]);
    m_slopeAbove = m_isRegular ? m_scale : slope(m_isovalues[count - 1], m_isovalues[count - 2]);
  }
  m_dataLow = m_dataHigh = std::numeric_limits<float>::quiet_NaN();
}

void PiTextureContouring::setDataMapping(const PbDataMapping* mapping)
{
  m_dataMapping = mapping;
}

void PiTextureContouring::buildTexture()
{
  if (!m_isovaluesList || !m_dataMapping)
    return;
  if (m_texture) {
    m_texture->unref();
    m_texture = nullptr;
  }
  if (m_width > kMaxWidth) {
    PoDebugError::postWarning("PiTextureContouring::buildTexture",
                              "%d isovalues need a texture %d texels wide; at most %d texels (%d isovalues) fit",
                              m_numIsovalues, m_width, kMaxWidth, kMaxWidth - 1);
    return;
  }
  const int components = m_dataMapping->isTransparencyEnabled() ? 4 : 3;
  std::vector<unsigned char> image(std::size_t(m_width) * std::size_t(components));
  unsigned char* texel = image.data();
  for (int t = 0; t < m_width; ++t, texel += components)
    setTexel(texel, components, bandValue(t));
  m_texture = new SoTexture2;
  m_texture->ref();
  m_texture->image.setValue(SbVec2s(short(m_width), 1), components, image.data());
}

// The value whose colour texel t shows: texel k + 1 the band of isovalue k; the outer bands the
// data's own extreme in them (the smallest value below the first isovalue, the largest above the
// last), or the isovalue at their border while no data value lies there.
float PiTextureContouring::bandValue(int t) const
{
  if (m_numIsovalues == 0)
    return m_dataLow == m_dataLow ? m_dataLow : -1e20f;
  if (t == 0)
    return m_dataLow < m_min ? m_dataLow : m_min;
  if (t >= m_numIsovalues)
    return m_dataHigh > m_max ? m_dataHigh : m_max;
  return m_isovalues[std::size_t(t - 1)];
}

void PiTextureContouring::setTexel(unsigned char* texel, int components, float value) const
{
  float transparency = 0.0f;
  const SbColor* color = m_dataMapping->getRGBColor(value, transparency);
  if (color) {
    texel[0] = toByte((*color)[0]);
    texel[1] = toByte((*color)[1]);
    texel[2] = toByte((*color)[2]);
  } else {
    texel[0] = texel[1] = texel[2] = 255;
    transparency = 0.0f;
  }
  // Texture alpha is opacity: an opaque band (transparency 0) is 255.
  if (components == 4)
    texel[3] = toByte(1.0f - transparency);
}

void PiTextureContouring::fitOuterBands(int n, const float* values)
{
  float low = std::numeric_limits<float>::infinity();
  float high = -low;
  for (int i = 0; values && i < n; ++i)
    if (std::isfinite(values[i])) {
      low = std::min(low, values[i]);
      high = std::max(high, values[i]);
    }
  if (!(low <= high))
    low = high = std::numeric_limits<float>::quiet_NaN();
  m_dataLow = low;
  m_dataHigh = high;

  // A single level has no band to take a slope from: the data's range fills the texture.
  m_slopeSingle = 0.0f;
  if (m_numIsovalues > 0 && !(m_range > 0.0f) && low <= high) {
    float slope = std::numeric_limits<float>::infinity();
    if (low < m_min)
      slope = std::min(slope, m_first / (m_min - low));
    if (high > m_max)
      slope = std::min(slope, (kLastCoord - m_first) / (high - m_max));
    if (std::isfinite(slope))
      m_slopeSingle = slope;
  }

  if (!m_texture || !m_dataMapping)
    return;
  SbVec2s size;
  int components = 0;
  unsigned char* image = m_texture->image.startEditing(size, components);
  if (image && size[0] == m_width && size[1] == 1) {
    setTexel(image, components, bandValue(0));
    for (int t = std::max(1, m_numIsovalues); t < m_width; ++t)
      setTexel(image + std::size_t(t) * std::size_t(components), components, bandValue(t));
  }
  m_texture->image.finishEditing();
}

float PiTextureContouring::getTextureCoord(float value) const
{
  if (m_numIsovalues == 0 || std::isnan(value))
    return 0.0f;
  const float coord = floatCoord(value);
  if (std::isfinite(coord))
    return coord;
  // A value and an isovalue of opposite signs near the float limit are more than a float apart,
  // and an infinite difference times a zero slope is NaN: taken again in double, clamped.
  auto clamped = [](double c) { return c > 0.0 ? float(std::min(c, double(kLastCoord))) : 0.0f; };
  const double v = value;
  if (m_numIsovalues == 1 || !(m_range > 0.0f))
    return m_slopeSingle > 0.0f ? clamped((v - m_min) * m_slopeSingle + m_first) : 0.0f;
  if (value < m_min)
    return clamped((v - m_min) * m_slopeBelow + m_first);
  if (value > m_max)
    return clamped((v - m_max) * m_slopeAbove + m_last);
  if (m_isRegular)
    return clamped((v - m_min) * (double(m_span) / (double(m_max) - m_min)) + m_first);
  int k = m_isovaluesList ? m_isovaluesList->getIndex(value) : 0;
  k = std::max(1, std::min(k, m_numIsovalues - 1));
  const double a = m_isovalues[std::size_t(k - 1)];
  const double b = m_isovalues[std::size_t(k)];
  return clamped((v - a) * m_step / (b - a) + double(k - 1) * m_step + m_first);
}

float PiTextureContouring::floatCoord(float value) const
{
  // Linear in the value up to the ends of the texture, which clamp.
  auto clamped = [](float coord) { return std::min(std::max(coord, 0.0f), kLastCoord); };
  // One isovalue (or all equal): a slope from the data's range once known, else a step.
  if (m_numIsovalues == 1 || !(m_range > 0.0f)) {
    if (m_slopeSingle > 0.0f)
      return clamped((value - m_min) * m_slopeSingle + m_first);
    return value < m_min ? 0.0f : value > m_max ? kLastCoord : m_first;
  }
  if (value < m_min)
    return clamped((value - m_min) * m_slopeBelow + m_first);
  if (value > m_max)
    return clamped((value - m_max) * m_slopeAbove + m_last);
  if (m_isRegular)
    return (value - m_min) * m_scale + m_first;
  if (value == m_min)
    return m_first;
  if (value == m_max)
    return m_last;
  int k = m_isovaluesList ? m_isovaluesList->getIndex(value) : 0;
  k = std::max(1, std::min(k, m_numIsovalues - 1));
  const float a = m_isovalues[std::size_t(k - 1)];
  const float b = m_isovalues[std::size_t(k)];
  if (!(b > a))
    return float(k) * m_step + m_first;
  return (value - a) * m_step / (b - a) + float(k - 1) * m_step + m_first;
}

void PiTextureContouring::getTextureCoords(int n, const float* values, SbVec2f* coords)
{
  if (!values || !coords)
    return;
  fitOuterBands(n, values);
  for (int i = 0; i < n; ++i)
    coords[i].setValue(getTextureCoord(values[i]), 0.0f);
}
