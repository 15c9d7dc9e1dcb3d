/*
 * Maps a value to a colour through a callback returning RGB or HLS, with a separate callback for
 * transparency. Setting one colour callback clears the other, so functionColor has one source to
 * ask and falls back to a grey ramp when both are null. colorOf tries the base class thresholds
 * first and calls the callbacks only if none applies.
 */
#include <Tessaro/attributes/PbNonLinearDataMapping.h>
#include <Tessaro/attributes/PiColorConverter.h>

PbNonLinearDataMapping::PbNonLinearDataMapping()
  : m_rgbFunction(defaultColorFunc), m_hlsFunction(nullptr), m_transparencyFunction(defaultTransparencyFunction)
{
}

PbNonLinearDataMapping::PbNonLinearDataMapping(const PbNonLinearDataMapping&) = default;

PbNonLinearDataMapping::~PbNonLinearDataMapping() = default;

PbNonLinearDataMapping& PbNonLinearDataMapping::operator=(const PbNonLinearDataMapping& other)
{
  if (this == &other)
    return *this;
  m_rgbFunction = other.m_rgbFunction;
  m_hlsFunction = other.m_hlsFunction;
  m_transparencyFunction = other.m_transparencyFunction;
  PbDataMapping::operator=(other); // notifies, after the copy
  return *this;
}

PbDataMapping::ClassType PbNonLinearDataMapping::getClassType() const
{
  return NON_LINEAR_MAPPING;
}

// Passing null clears both colour callbacks, which brings back the default grey ramp.
void PbNonLinearDataMapping::setRGBFunction(RGBFunction function)
{
  m_rgbFunction = function;
  m_hlsFunction = nullptr;
  setChangeType(ATTRIBUTE_CHANGED);
  notifyChange();
}

void PbNonLinearDataMapping::setHLSFunction(HLSFunction function)
{
  m_hlsFunction = function;
  m_rgbFunction = nullptr;
  setChangeType(ATTRIBUTE_CHANGED);
  notifyChange();
}

void PbNonLinearDataMapping::setTransparencyFunction(TransparencyFunction function)
{
  // The pointer is kept non-null here because colorOf calls it without a test.
  m_transparencyFunction = function ? function : defaultTransparencyFunction;
  setChangeType(ATTRIBUTE_CHANGED);
  notifyChange();
}

// Copies the callback's colour into result, so the caller does not depend on how long the
// callback's own storage lives. A null from the callback is passed on as null, with result
// unwritten.
const SbColor* PbNonLinearDataMapping::functionColor(float value, SbColor* result) const
{
  if (m_rgbFunction) {
    const SbColor* color = m_rgbFunction(value);
    if (!color)
      return nullptr;
    *result = *color;
  } else if (m_hlsFunction) {
    const float* hls = m_hlsFunction(value);
    if (!hls)
      return nullptr;
    PiColorConverter::getRGBColor(hls, *result);
  } else {
    *result = *defaultColorFunc(value);
  }
  return result;
}

const SbColor* PbNonLinearDataMapping::computeColor(float value, float& transparency) const
{
  return colorOf(value, resultColor(), &transparency);
}

const SbColor* PbNonLinearDataMapping::computeColor(float value) const
{
  return colorOf(value, resultColor(), nullptr);
}

const SbColor* PbNonLinearDataMapping::colorOf(float value, SbColor* result, float* transparency) const
{
  const SbColor* color = nullptr;
  if (applyThresholds(value, color, transparency))
    return color;
  color = functionColor(value, result);
  // The transparency is computed even when the colour callback returned null, so the output is set
  // on this path too.
  if (transparency)
    *transparency = m_transparencyFunction(value);
  return color;
}

const SbColor* PbNonLinearDataMapping::defaultColorFunc(float value)
{
  // One colour per thread keeps concurrent calls from overwriting each other. The next call on the
  // same thread reuses it, so the result must be copied before then.
  static thread_local SbColor grey;
  colorInterpolation(SbColor(0.f, 0.f, 0.f), 0.f, SbColor(1.f, 1.f, 1.f), 1.f, value, &grey);
  return &grey;
}

float PbNonLinearDataMapping::defaultTransparencyFunction(float)
{
  return 0.f;
}
