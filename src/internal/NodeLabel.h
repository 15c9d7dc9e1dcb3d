#ifndef TESSARO_INTERNAL_NODELABEL_H
#define TESSARO_INTERNAL_NODELABEL_H
// How messages name a node or other Coin object: by its name when it has one, by its type otherwise.

#include <Inventor/SbName.h>
#include <Inventor/misc/SoBase.h>

namespace tessaro::nodelabel {

/// The node's name when it has one, its type name otherwise. Both strings live in Coin's name
/// table, so the pointer stays valid after the call.
inline const char* of(const SoBase* node)
{
  const SbName name = node->getName();
  return name.getLength() > 0 ? name.getString() : node->getTypeId().getName().getString();
}

} // namespace tessaro::nodelabel

#endif
