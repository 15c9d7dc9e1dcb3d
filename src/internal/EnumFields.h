#ifndef TESSARO_INTERNAL_ENUMFIELDS_H
#define TESSARO_INTERNAL_ENUMFIELDS_H
// Enumeration fields read as C++ enumerations. A field set through the API can hold any int;
// loading one that its enumeration does not have into an enum type is undefined, so every kit
// reads its enumeration fields through these checks and draws nothing of that kind instead.

#include <optional>

class SoSFEnum;

namespace tessaro::enumfields {

/// The field's value as an int (SoSFEnum::getValue, kept out of this header's includes).
int fieldValue(const SoSFEnum& field);

/// True when `value` is one of the values registered for the field's enumeration (never for a
/// field that registers none: such a field takes plain numbers and is checked by its kit).
bool has(const SoSFEnum& field, int value);

/// The field's value when its enumeration has it; otherwise nothing, with one warning from
/// `method` naming the node, the field and the value.
std::optional<int> checked(const SoSFEnum& field, const char* method);

/// As `checked`, converted to the enumeration `E` the field is declared with.
template <class E>
std::optional<E> checkedAs(const SoSFEnum& field, const char* method)
{
  if (const std::optional<int> value = checked(field, method))
    return E(*value);
  return std::nullopt;
}

/// The field's value as `E`, or `fallback` (with the warning, which names it) when the
/// enumeration does not have the value.
int checkedOr(const SoSFEnum& field, int fallback, const char* method);
template <class E>
E checkedOr(const SoSFEnum& field, E fallback, const char* method)
{
  return E(checkedOr(field, int(fallback), method));
}

/// The field's value as `E`, or `fallback` without a message: for getters, which report what a
/// rebuild would use rather than draw.
template <class E>
E valueOr(const SoSFEnum& field, E fallback)
{
  const int value = fieldValue(field);
  return has(field, value) ? E(value) : fallback;
}

} // namespace tessaro::enumfields

#endif
