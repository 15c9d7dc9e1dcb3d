/*
 * Parses slice numbers from node names and keeps two fields as a lookup table searched from the
 * front. Entry i of the numbers belongs to entry i of the distances, so writer and reader both
 * stop at the shorter count.
 */
#include "PieSlices.h"

#include <Tessaro/base/PoDebugError.h>

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFShort.h>
#include <Inventor/nodes/SoNode.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace pieslices {

bool sliceNumberOf(const SoNode* node, int& number)
{
  if (!node)
    return false;
  const char* name = node->getName().getString();
  if (std::strncmp(name, "Slice", 5) != 0)
    return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so a stale ERANGE would reject a good
  // name.
  errno = 0;
  const long value = std::strtol(name + 5, &end, 10);
  if (end == name + 5 || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
    return false;
  number = int(value);
  return true;
}

void setTranslation(SoMFShort& numbers, SoMFFloat& distances, int number, float distance, const char* method)
{
  if (number < SHRT_MIN || number > SHRT_MAX) {
    PoDebugError::post(method, "slice number %d is refused; must be in [%d, %d]", number, SHRT_MIN, SHRT_MAX);
    return;
  }
  const int count = std::min(numbers.getNum(), distances.getNum());
  // Appends unless a match is found. With 3 numbers and 2 distances the new pair goes to index 2,
  // over the unpaired number.
  int at = count;
  for (int i = 0; i < count; ++i)
    if (numbers[i] == number) {
      at = i;
      break;
    }
  numbers.set1Value(at, short(number));
  distances.set1Value(at, distance);
}

float translation(const SoMFShort& numbers, const SoMFFloat& distances, int number)
{
  const int count = std::min(numbers.getNum(), distances.getNum());
  for (int i = 0; i < count; ++i)
    if (numbers[i] == number)
      return distances[i];
  return 0.0f;
}

} // namespace pieslices
