/*
 * Maps a value to a colour, and optionally a transparency, by interpolating between two value and
 * colour pairs. The setValues overloads store RGB, converting HLS input first, and notify once at
 * the end; the getValues overloads convert back when HLS is asked for. Both computeColor methods
 * go through colorOf, which lets the thresholds of the base class decide before it interpolates.
 */
#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/attributes/PiColorConverter.h>

PbLinearDataMapping::PbLinearDataMapping()
  : m_value1(0.f), m_value2(1.f), m_transparency1(0.f), m_transparency2(0.f), m_color1(0.f, 0.f, 0.f),
    m_color2(1.f, 1.f, 1.f)
{
}

PbLinearDataMapping::PbLinearDataMapping(const PbLinearDataMapping&) = default;

PbLinearDataMapping::~PbLinearDataMapping() = default;

PbLinearDataMapping& PbLinearDataMapping::operator=(const PbLinearDataMapping& other)
{
  if (this == &other)
    return *this;
  m_value1 = other.m_value1;
  m_value2 = other.m_value2;
  m_transparency1 = other.m_transparency1;
  m_transparency2 = other.m_transparency2;
  m_color1 = other.m_color1;
  m_color2 = other.m_color2;
  PbDataMapping::operator=(other); // notifies, after the copy
  return *this;
}

PbDataMapping::ClassType PbLinearDataMapping::getClassType() const
{
  return LINEAR_MAPPING;
}

// Call this after the last member is written, so that whatever reacts to the notification reads a
// complete mapping.
void PbLinearDataMapping::changed()
{
  setChangeType(ATTRIBUTE_CHANGED);
  notifyChange();
}

// The two transparencies keep their earlier values; use the overload with transparencies to reset
// them.
void PbLinearDataMapping::setValues(float value1, const SbColor& color1, float value2, const SbColor& color2)
{
  m_value1 = value1;
  m_color1 = color1;
  m_value2 = value2;
  m_color2 = color2;
  changed();
}

void PbLinearDataMapping::setValues(float value1, const SbColor& color1, float transparency1, float value2,
                                    const SbColor& color2, float transparency2)
{
  m_value1 = value1;
  m_color1 = color1;
  m_transparency1 = transparency1;
  m_value2 = value2;
  m_color2 = color2;
  m_transparency2 = transparency2;
  changed();
}

// Only the RGB result is kept. Delegating to the RGB overload also leaves the transparencies alone
// and sends a single notification.
void PbLinearDataMapping::setValues(float value1, const float hls1[3], float value2, const float hls2[3])
{
  SbColor c1, c2;
  PiColorConverter::getRGBColor(hls1, c1);
  PiColorConverter::getRGBColor(hls2, c2);
  setValues(value1, c1, value2, c2);
}

void PbLinearDataMapping::setValues(float value1, const float hls1[3], float transparency1, float value2,
                                    const float hls2[3], float transparency2)
{
  SbColor c1, c2;
  PiColorConverter::getRGBColor(hls1, c1);
  PiColorConverter::getRGBColor(hls2, c2);
  setValues(value1, c1, transparency1, value2, c2, transparency2);
}

void PbLinearDataMapping::getValues(float& value1, SbColor& color1, float& value2, SbColor& color2) const
{
  value1 = m_value1;
  color1 = m_color1;
  value2 = m_value2;
  color2 = m_color2;
}

void PbLinearDataMapping::getValues(float& value1, SbColor& color1, float& transparency1, float& value2,
                                    SbColor& color2, float& transparency2) const
{
  getValues(value1, color1, value2, color2);
  transparency1 = m_transparency1;
  transparency2 = m_transparency2;
}

// The HLS values are recomputed from the stored RGB, so they can differ from those passed to
// setValues. For example (0.5, 1, 1) is stored as white and comes back as (0, 1, 0), since white
// has no hue.
void PbLinearDataMapping::getValues(float& value1, float hls1[3], float& value2, float hls2[3]) const
{
  value1 = m_value1;
  value2 = m_value2;
  PiColorConverter::getHLSColor(m_color1, hls1);
  PiColorConverter::getHLSColor(m_color2, hls2);
}

void PbLinearDataMapping::getValues(float& value1, float hls1[3], float& transparency1, float& value2, float hls2[3],
                                    float& transparency2) const
{
  getValues(value1, hls1, value2, hls2);
  transparency1 = m_transparency1;
  transparency2 = m_transparency2;
}

// The returned pointer may be the buffer from resultColor() or a threshold colour, so callers
// should copy the colour instead of keeping the pointer.
const SbColor* PbLinearDataMapping::computeColor(float value, float& transparency) const
{
  return colorOf(value, resultColor(), &transparency);
}

const SbColor* PbLinearDataMapping::computeColor(float value) const
{
  return colorOf(value, resultColor(), nullptr);
}

// A null transparency means that the caller wants the colour alone; it selects the shorter
// interpolation and must not be dereferenced.
const SbColor* PbLinearDataMapping::colorOf(float value, SbColor* result, float* transparency) const
{
  const SbColor* color = nullptr;
  // When a threshold applies, its colour is returned as it is and result stays untouched, so
  // callers must use the returned pointer and not the buffer they passed.
  if (applyThresholds(value, color, transparency))
    return color;
  if (transparency)
    colorInterpolation(m_color1, m_transparency1, m_value1, m_color2, m_transparency2, m_value2, value, result,
                       *transparency);
  else
    colorInterpolation(m_color1, m_value1, m_color2, m_value2, value, result);
  return result;
}
