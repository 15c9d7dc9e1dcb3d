/*
 * Gives the colour of a value for one mapping, going straight to the mapping's own colorOf when
 * its exact class is a known one. The constructor classifies the mapping once, and of() then
 * switches on that kind for each value. Everything else goes through the mapping's getRGBColor.
 */
#include "internal/MappingColors.h"

#include "internal/ExactClass.h"

#include <Tessaro/attributes/PbLinearDataMapping.h>
#include <Tessaro/attributes/PbNonLinearDataMapping.h>
#include <Tessaro/attributes/PbNonLinearDataMapping2.h>

#include <typeinfo>

namespace tessaro::mappingcolors {

Colors::Colors(const PbDataMapping* mapping) : m_mapping(mapping)
{
  if (!mapping)
    return;
  // The exact class: a derived class of the application's may compute its colours otherwise.
  if (tessaro::exactclass::is<PbLinearDataMapping>(*mapping)) {
    m_kind = LINEAR;
  } else if (tessaro::exactclass::is<PbNonLinearDataMapping2>(*mapping)) {
    m_kind = NON_LINEAR2;
  } else if (const auto* functions = tessaro::exactclass::as<PbNonLinearDataMapping>(mapping)) {
    // Without an RGB function, or with the default one, the mapping qualifies; an HLS function or
    // another transparency function sends it through getRGBColor, which is left to honour them.
    if ((!functions->m_rgbFunction || functions->m_rgbFunction == PbNonLinearDataMapping::defaultColorFunc) &&
        !functions->m_hlsFunction &&
        functions->m_transparencyFunction == PbNonLinearDataMapping::defaultTransparencyFunction)
      m_kind = NON_LINEAR;
  }
}

const SbColor* Colors::of(float value, SbColor* result, float* transparency) const
{
  switch (m_kind) {
  case LINEAR: return static_cast<const PbLinearDataMapping*>(m_mapping)->colorOf(value, result, transparency);
  case NON_LINEAR: return static_cast<const PbNonLinearDataMapping*>(m_mapping)->colorOf(value, result, transparency);
  case NON_LINEAR2: return static_cast<const PbNonLinearDataMapping2*>(m_mapping)->colorOf(value, result, transparency);
  case OTHER: break;
  }
  if (!m_mapping)
    return nullptr;
  // Nothing is written to `result` on this path, so callers must read the returned pointer.
  return transparency ? m_mapping->getRGBColor(value, *transparency) : m_mapping->getRGBColor(value);
}

} // namespace tessaro::mappingcolors
