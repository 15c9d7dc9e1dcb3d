#ifndef TESSARO_FINITEFIELDS_H
#define TESSARO_FINITEFIELDS_H
// Kits refuse non-finite field values before they reach a builder: Coin draws nothing sensible
// of a NaN vertex, and a NaN size or angle would size a buffer.

#include <cstddef>
#include <initializer_list>

class SoField;
class SoFieldContainer;

namespace tessaro::finitefields {

/// True when all `count` floats are finite; large arrays are read on every core.
bool allFinite(const float* values, std::size_t count);

/// True when every value of the field is finite (fields of float types: floats, vectors, colours,
/// rotations, matrices, single or multiple); other fields are always finite.
bool fieldIsFinite(const SoField* field);

/// True when every value of `fields` (single or multiple floats, 2D and 3D vectors) is finite;
/// otherwise posts one error from `method` naming the kit, the first such field and
/// `consequence` ("the shape is left as it was").
bool fieldsAreFinite(const char* method, const SoFieldContainer* kit, std::initializer_list<const SoField*> fields,
                     const char* consequence);

} // namespace tessaro::finitefields

#endif
