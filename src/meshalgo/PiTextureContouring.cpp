#include <Tessaro/meshalgo/PiTextureContouring.h>

#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/helpers/PiNumericFormat.h>

#include <Inventor/SbVec2s.h>
#include <Inventor/nodes/SoTexture2.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Widest texture the image field can describe (its size is a pair of shorts).
const int kMaxWidth = 16384;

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
    m_range(0.0f), m_isRegular(0), m_first(0.0f), m_last(0.0f), m_span(0.0f), m_step(0.0f), m_texture(nullptr),
    m_width(1)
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
  for (int t = 0; t < m_width; ++t, texel += components) {
    const float value =
      (t == 0 || m_numIsovalues == 0) ? -1e20f : m_isovalues[std::size_t(std::min(t - 1, m_numIsovalues - 1))];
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
  m_texture = new SoTexture2;
  m_texture->ref();
  m_texture->image.setValue(SbVec2s(short(m_width), 1), components, image.data());
}

float PiTextureContouring::getTextureCoord(float value) const
{
  if (m_numIsovalues == 0 || std::isnan(value) || value < m_min)
    return 0.0f;
  if (value > m_max)
    return 0.999999f;
  // One isovalue (or all equal): only the value itself is left, at the first border.
  if (m_numIsovalues == 1 || !(m_range > 0.0f))
    return m_first;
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

void PiTextureContouring::getTextureCoords(int n, const float* values, SbVec2f* coords) const
{
  if (!values || !coords)
    return;
  for (int i = 0; i < n; ++i)
    coords[i].setValue(getTextureCoord(values[i]), 0.0f);
}
