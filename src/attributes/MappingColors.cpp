#include "internal/MappingColors.h"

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
  const std::type_info& type = typeid(*mapping);
  if (type == typeid(PbLinearDataMapping)) {
    m_kind = LINEAR;
  } else if (type == typeid(PbNonLinearDataMapping2)) {
    m_kind = NON_LINEAR2;
  } else if (type == typeid(PbNonLinearDataMapping)) {
    const auto* functions = static_cast<const PbNonLinearDataMapping*>(mapping);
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
  return transparency ? m_mapping->getRGBColor(value, *transparency) : m_mapping->getRGBColor(value);
}

} // namespace tessaro::mappingcolors
