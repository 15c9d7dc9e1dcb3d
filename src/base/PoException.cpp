/*
 * Answers a class-name query by exact, case-sensitive comparison with "PoException".
 */
#include <Tessaro/base/PoException.h>

PoException::~PoException() = default;

SbBool PoException::isFromClass(SbString className)
{
  return className == "PoException";
}
