/*
 * Holds what the data mappings share: the two thresholds with their optional colours, the
 * transparency switch, and linear interpolation between two coloured values. Setters store first
 * and notify the connected kits last, so a kit that reads the mapping during the call sees the new
 * state. Colours are kept as RGB only; the HLS setters and getters convert on the way in and out.
 * A null colour means that none is set, and it passes through the HLS getters unchanged.
 */
#include <Tessaro/attributes/PbDataMapping.h>
#include <Tessaro/attributes/PiColorConverter.h>

#include <cmath>

namespace {

float clamp01(float c)
{
  return c > 1.f ? 1.f : (c >= 0.f ? c : 0.f); // NaN (an infinite value times no change) is 0
}

// Position of value between value1 and value2; see colorInterpolation.
float interpolationParameter(float value1, float value2, float value)
{
  // Equal values make a step instead of a division by zero: with both at 5, 4.9 takes the first
  // colour and 5 the second.
  if (value1 == value2)
    return value < value1 ? 0.f : 1.f;
  // From 10 to 20, the value 12.5 gives 0.25. The parameter is not limited to 0..1: 30 gives 2,
  // and the callers clamp the resulting channels instead.
  float t = (value - value1) / (value2 - value1);
  // Values of either sign near the float limit are more than a float apart: the difference
  // overflows, and is taken again in double.
  if (!std::isfinite(value2 - value1) || !std::isfinite(value - value1))
    t = float((double(value) - value1) / (double(value2) - value1));
  // A NaN value ends up here and takes the first colour.
  return std::isnan(t) ? 0.f : t;
}

const float* toHLS(const SbColor* rgb, float hls[3])
{
  if (!rgb)
    return nullptr;
  PiColorConverter::getHLSColor(*rgb, hls);
  return hls;
}

} // namespace

PbDataMapping::PbDataMapping()
  : m_transparencyValueDeletedParts(0.95f), m_resultColor(0.f, 0.f, 0.f), m_transparencyEnabled(0),
    m_minThresholdValue(0.f), m_maxThresholdValue(1.f), m_minThresholdTransparency(0.f),
    m_maxThresholdTransparency(0.f), m_minThresholdColor(0.f, 0.f, 0.f), m_maxThresholdColor(0.f, 0.f, 0.f),
    m_minThresholdEnabled(0), m_maxThresholdEnabled(0), m_minColorSet(0), m_maxColorSet(0)
{
}

// The copy starts with no connected kits, because PbBase's copy constructor does not take them
// over.
PbDataMapping::PbDataMapping(const PbDataMapping&) = default;

PbDataMapping::~PbDataMapping() = default;

PbDataMapping& PbDataMapping::operator=(const PbDataMapping& other)
{
  if (this == &other)
    return *this;
  m_transparencyValueDeletedParts = other.m_transparencyValueDeletedParts;
  m_resultColor = other.m_resultColor;
  m_transparencyEnabled = other.m_transparencyEnabled;
  m_minThresholdValue = other.m_minThresholdValue;
  m_maxThresholdValue = other.m_maxThresholdValue;
  m_minThresholdTransparency = other.m_minThresholdTransparency;
  m_maxThresholdTransparency = other.m_maxThresholdTransparency;
  m_minThresholdColor = other.m_minThresholdColor;
  m_maxThresholdColor = other.m_maxThresholdColor;
  m_minThresholdEnabled = other.m_minThresholdEnabled;
  m_maxThresholdEnabled = other.m_maxThresholdEnabled;
  m_minColorSet = other.m_minColorSet;
  m_maxColorSet = other.m_maxColorSet;
  PbBase::operator=(other); // notifies, after the copy
  return *this;
}

PbDataMapping::ClassType PbDataMapping::getClassType() const
{
  return BASE_MAPPING;
}

void PbDataMapping::thresholdChanged(int enabled)
{
  // A threshold that is off does not affect applyThresholds, so changing it notifies nobody;
  // enableThresholds notifies when it is switched on.
  if (!enabled)
    return;
  setChangeType(ATTRIBUTE_CHANGED);
  notifyChange();
}

void PbDataMapping::setMinThreshold(float value)
{
  m_minThresholdValue = value;
  // Only the flag is cleared. The stored colour is no longer handed out, while the transparency of
  // an earlier call stays and is still reported with the threshold.
  m_minColorSet = 0;
  thresholdChanged(m_minThresholdEnabled);
}

void PbDataMapping::setMinThreshold(float value, const SbColor& color, float transparency)
{
  m_minThresholdValue = value;
  m_minThresholdColor = color;
  m_minThresholdTransparency = transparency;
  m_minColorSet = 1;
  thresholdChanged(m_minThresholdEnabled);
}

void PbDataMapping::setMinThreshold(float value, const float hls[3], float transparency)
{
  SbColor rgb;
  PiColorConverter::getRGBColor(hls, rgb);
  // The RGB overload does the storing and the notification, so kits are notified at most once.
  setMinThreshold(value, rgb, transparency);
}

void PbDataMapping::setMaxThreshold(float value)
{
  m_maxThresholdValue = value;
  m_maxColorSet = 0;
  thresholdChanged(m_maxThresholdEnabled);
}

void PbDataMapping::setMaxThreshold(float value, const SbColor& color, float transparency)
{
  m_maxThresholdValue = value;
  m_maxThresholdColor = color;
  m_maxThresholdTransparency = transparency;
  m_maxColorSet = 1;
  thresholdChanged(m_maxThresholdEnabled);
}

void PbDataMapping::setMaxThreshold(float value, const float hls[3], float transparency)
{
  SbColor rgb;
  PiColorConverter::getRGBColor(hls, rgb);
  setMaxThreshold(value, rgb, transparency);
}

void PbDataMapping::enableThresholds(int minEnabled, int maxEnabled)
{
  // Both flags are replaced together, and kits are notified even if neither changes. Threshold
  // values and colours are kept while a threshold is off.
  m_minThresholdEnabled = minEnabled;
  m_maxThresholdEnabled = maxEnabled;
  setChangeType(ATTRIBUTE_CHANGED);
  notifyChange();
}

void PbDataMapping::thresholdsEnabled(int& minEnabled, int& maxEnabled) const
{
  minEnabled = m_minThresholdEnabled;
  maxEnabled = m_maxThresholdEnabled;
}

void PbDataMapping::enableTransparency(int onOff)
{
  m_transparencyEnabled = onOff;
  setChangeType(ATTRIBUTE_CHANGED);
  notifyChange();
}

const SbColor* PbDataMapping::getMinRGBThreshold(float& value) const
{
  // The value is written even when the result is null, so a caller can read a threshold that has
  // no colour. Whether the threshold is enabled is not told here; thresholdsEnabled does that.
  value = m_minThresholdValue;
  return m_minColorSet ? &m_minThresholdColor : nullptr;
}

const SbColor* PbDataMapping::getMinRGBThreshold(float& value, float& transparency) const
{
  transparency = m_minThresholdTransparency;
  return getMinRGBThreshold(value);
}

const float* PbDataMapping::getMinHLSThreshold(float& value) const
{
  // The buffer belongs to this overload and thread and is shared by all mappings: the next call on
  // the same thread overwrites the earlier result, so copy it to keep it.
  static thread_local float hls[3];
  return toHLS(getMinRGBThreshold(value), hls);
}

const float* PbDataMapping::getMinHLSThreshold(float& value, float& transparency) const
{
  static thread_local float hls[3];
  return toHLS(getMinRGBThreshold(value, transparency), hls);
}

const SbColor* PbDataMapping::getMaxRGBThreshold(float& value) const
{
  value = m_maxThresholdValue;
  return m_maxColorSet ? &m_maxThresholdColor : nullptr;
}

const SbColor* PbDataMapping::getMaxRGBThreshold(float& value, float& transparency) const
{
  transparency = m_maxThresholdTransparency;
  return getMaxRGBThreshold(value);
}

const float* PbDataMapping::getMaxHLSThreshold(float& value) const
{
  static thread_local float hls[3];
  return toHLS(getMaxRGBThreshold(value), hls);
}

const float* PbDataMapping::getMaxHLSThreshold(float& value, float& transparency) const
{
  static thread_local float hls[3];
  return toHLS(getMaxRGBThreshold(value, transparency), hls);
}

const float* PbDataMapping::getHLSColor(float value) const
{
  static thread_local float hls[3];
  // A null colour from computeColor comes back as null and leaves the buffer as it was.
  return toHLS(computeColor(value), hls);
}

const float* PbDataMapping::getHLSColor(float value, float& transparency) const
{
  static thread_local float hls[3];
  return toHLS(computeColor(value, transparency), hls);
}

bool PbDataMapping::applyThresholds(float value, const SbColor*& color, float* transparency) const
{
  // Inclusive on both sides; the minimum wins when the thresholds cross. NaN passes both.
  if (m_minThresholdEnabled && value <= m_minThresholdValue) {
    // True with a null colour means that the value is cut off but has no colour of its own, so
    // callers must test the return value and not the pointer. With thresholds 2 and 8 both on, 2
    // takes the minimum's colour, 8 the maximum's, and 5 returns false with the outputs untouched.
    // If they cross, as 8 and 2, the value 5 meets both and takes the minimum's.
    color = m_minColorSet ? &m_minThresholdColor : nullptr;
    if (transparency)
      *transparency = m_minThresholdTransparency;
    return true;
  }
  if (m_maxThresholdEnabled && value >= m_maxThresholdValue) {
    color = m_maxColorSet ? &m_maxThresholdColor : nullptr;
    if (transparency)
      *transparency = m_maxThresholdTransparency;
    return true;
  }
  return false;
}

void PbDataMapping::colorInterpolation(const SbColor& color1, float value1, const SbColor& color2, float value2,
                                       float value, SbColor* result)
{
  const float t = interpolationParameter(value1, value2, value);
  // A channel going from 0.2 to 0.6 is 0.3 at t 0.25; at t 2 it would be 1.0, and beyond that it
  // is clamped. All three channels are computed before the result is written, so `result` may be
  // one of the input colours.
  result->setValue(clamp01(color1[0] + t * (color2[0] - color1[0])), clamp01(color1[1] + t * (color2[1] - color1[1])),
                   clamp01(color1[2] + t * (color2[2] - color1[2])));
}

void PbDataMapping::colorInterpolation(const SbColor& color1, float transparency1, float value1, const SbColor& color2,
                                       float transparency2, float value2, float value, SbColor* result,
                                       float& transparency)
{
  colorInterpolation(color1, value1, color2, value2, value, result);
  // The same parameter as for the colour, so both move in step; transparency 0 to 0.8 at t 0.25
  // gives 0.2.
  const float t = interpolationParameter(value1, value2, value);
  transparency = clamp01(transparency1 + t * (transparency2 - transparency1));
}

void PbDataMapping::transparencyInterpolation(float, float, float, float, float, float) {}
