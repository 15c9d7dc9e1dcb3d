/*
 * Finds infinities and NaNs in float data. A field is matched by its type and its values are
 * viewed as one flat float array, which is scanned on the calling thread when small and split into
 * parts for several threads when large. Each scan goes block by block and stops after the first
 * bad block. The check over several fields ends at the first one that fails and posts a single
 * error for it.
 */
#include "internal/FiniteFields.h"
#include "internal/NodeLabel.h"
#include "internal/Parallel.h"

#include <Tessaro/base/PoDebugError.h>

#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/fields/SoMFColor.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFRotation.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/fields/SoMFVec4f.h>
#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFMatrix.h>
#include <Inventor/fields/SoSFRotation.h>
#include <Inventor/fields/SoSFVec2f.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/fields/SoSFVec4f.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Whether a block holds a value whose exponent bits are all set (an infinity or a NaN); read
// as integers so that the loop vectorises.
TESSARO_PLAIN_SCAN bool blockHasNonFinite(const float* values, std::size_t count)
{
  // Collects a 0 or 1 from each float with no early exit. An infinity (0x7f800000) and a quiet NaN
  // (0x7fc00000) both keep the whole mask and give 1, while 1.0f (0x3f800000) gives 0.
  std::uint32_t exponents = 0;
  const std::uint32_t mask = 0x7f800000u;
  TESSARO_SIMD(reduction(| : exponents))
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t bits;
    // Copying the bytes gives the bit pattern without breaking the aliasing rule, as a cast
    // pointer would.
    std::memcpy(&bits, values + i, sizeof bits);
    exponents |= (bits & mask) == mask;
  }
  return exponents != 0;
}

// Finite floats, block by block so that an early non-finite value ends the scan.
TESSARO_PLAIN_SCAN bool finiteRange(const float* values, std::size_t count)
{
  // The last block may be shorter: 10000 values are read as 4096, 4096 and 1808. No values at all
  // count as finite.
  const std::size_t block = 4096;
  for (std::size_t start = 0; start < count; start += block)
    if (blockHasNonFinite(values + start, std::min(block, count - start)))
      return false;
  return true;
}

// A count of zero or less is answered here, since a negative one would turn into a huge size_t.
bool finite(const float* values, int count)
{
  return count <= 0 || tessaro::finitefields::allFinite(values, std::size_t(count));
}

// The values of a multiple field of `Type`, each made of `width` floats.
template <class Type>
bool finiteValues(const SoField* field, int width)
{
  // The cast is unchecked, so the caller must have matched the field's type to `Type`. An empty
  // field is answered before its values are asked for; ten 3D points are read as 30 consecutive
  // floats.
  auto* f = static_cast<const Type*>(field);
  return f->getNum() == 0 || finite(reinterpret_cast<const float*>(f->getValues(0)), width * f->getNum());
}

} // namespace

namespace tessaro::finitefields {

bool allFinite(const float* values, std::size_t count)
{
  // Large generated fields (a level surface's points) are checked after every rebuild.
  // (Small ones, the most, are not worth asking for the thread count.)
  const int threads = count < 4096 ? 1 : tessaro::parallel::threadsFor(count, std::size_t(1) << 17);
  if (threads <= 1)
    return finiteRange(values, count);
  const std::size_t parts = tessaro::parallel::partsFor(count, std::size_t(1) << 17);
  auto part = [&](std::size_t p) {
    // Neighbouring parts compute their common bound by the same formula, so no value is skipped or
    // read twice: 10 values in 3 parts start at 0, 3 and 6 and end at 10.
    const std::size_t begin = count * p / parts;
    return finiteRange(values + begin, count * (p + 1) / parts - begin);
  };
  return tessaro::parallel::reduceOn(threads, parts, true, part, [](bool a, bool b) { return a && b; });
}

bool fieldIsFinite(const SoField* field)
{
  // Exact types are compared, which makes the casts below valid; a field of a type not listed is
  // reported finite without being read.
  const SoType type = field->getTypeId();
  if (type == SoSFFloat::getClassTypeId())
    return std::isfinite(static_cast<const SoSFFloat*>(field)->getValue());
  if (type == SoSFVec2f::getClassTypeId())
    return finite(static_cast<const SoSFVec2f*>(field)->getValue().getValue(), 2);
  if (type == SoSFVec3f::getClassTypeId())
    return finite(static_cast<const SoSFVec3f*>(field)->getValue().getValue(), 3);
  if (type == SoSFVec4f::getClassTypeId())
    return finite(static_cast<const SoSFVec4f*>(field)->getValue().getValue(), 4);
  if (type == SoSFColor::getClassTypeId())
    return finite(static_cast<const SoSFColor*>(field)->getValue().getValue(), 3);
  if (type == SoSFRotation::getClassTypeId())
    return finite(static_cast<const SoSFRotation*>(field)->getValue().getValue(), 4);
  // Row 0 points at the first of 16 consecutive floats, so one scan covers all four rows.
  if (type == SoSFMatrix::getClassTypeId())
    return finite(static_cast<const SoSFMatrix*>(field)->getValue()[0], 16);
  if (type == SoMFFloat::getClassTypeId())
    return finiteValues<SoMFFloat>(field, 1);
  if (type == SoMFVec2f::getClassTypeId())
    return finiteValues<SoMFVec2f>(field, 2);
  if (type == SoMFVec3f::getClassTypeId())
    return finiteValues<SoMFVec3f>(field, 3);
  if (type == SoMFVec4f::getClassTypeId())
    return finiteValues<SoMFVec4f>(field, 4);
  if (type == SoMFColor::getClassTypeId())
    return finiteValues<SoMFColor>(field, 3);
  if (type == SoMFRotation::getClassTypeId())
    return finiteValues<SoMFRotation>(field, 4);
  return true;
}

bool fieldsAreFinite(const char* method, const SoFieldContainer* kit, std::initializer_list<const SoField*> fields,
                     const char* consequence)
{
  for (const SoField* field : fields) {
    if (fieldIsFinite(field))
      continue;
    // The name is looked up only on failure, and `kit` must be the container that owns the field
    // for it to be found.
    SbName fieldName;
    kit->getFieldName(field, fieldName);
    PoDebugError::post(method, "%s: %s is not finite; %s", tessaro::nodelabel::of(kit), fieldName.getString(),
                       consequence);
    return false;
  }
  return true;
}

} // namespace tessaro::finitefields
