#include "internal/PathAccess.h"

#include <Inventor/SoPath.h>

namespace tessaro::pathaccess {
namespace {

// Coin keeps the full length private and reaches it itself by casting a path to SoFullPath,
// which a path made by the application is not (undefined behaviour). An explicit instantiation
// may name a private member: it hands out a pointer to it, called without any cast.
using FullLengthMember = int (SoPath::*)() const;

FullLengthMember fullLengthMember();

template <FullLengthMember Member>
struct Grant {
  friend FullLengthMember fullLengthMember() { return Member; }
};

// In the template's own namespace, as clang requires.
template struct Grant<&SoPath::getFullLength>;

} // namespace

int fullLength(const SoPath* path)
{
  return path ? (path->*fullLengthMember())() : 0;
}

SoNode* fromTail(const SoPath* path, int index)
{
  const int length = fullLength(path);
  return index >= 0 && index < length ? path->getNode(length - 1 - index) : nullptr;
}

} // namespace tessaro::pathaccess
