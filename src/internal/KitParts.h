#ifndef TESSARO_INTERNAL_KITPARTS_H
#define TESSARO_INTERNAL_KITPARTS_H
// A kit's part fields kept in step with the nodes it holds, where Coin's kits let them drift apart:
// a part that holds others, given another node or none, and a part field that a connection sets.
// Coin finds a part's node through its field, so a field that names a node the kit does not hold
// where the catalog puts it crashes the next setPart of that part. The library's kits and views
// share these.

#include <Inventor/SbBasic.h>

#include <functional>

class SoBaseKit;
class SoNode;

namespace tessaro::kitparts {

/// Sets part `partNum` of `kit` through `set` (the scene-graph library's setPart), keeping the
/// parts below a part that holds others in step with it. Coin replaces or drops the holder's node
/// and leaves the fields of the parts below naming nodes that are no longer the kit's.
/// - Emptied: the parts below go with the holder's node, which keeps them as its children, and
///   their fields are emptied; `emptiedBelow` tells whether any was.
/// - Given another node: the parts below move into it, after what it holds already. A node that
///   is already a part below the holder is refused, with a message from `method`: it would hold
///   itself.
/// Leaf parts, and a holder that holds nothing, are set through `set` alone.
SbBool setPart(SoBaseKit* kit, int partNum, SoNode* node, const std::function<SbBool(int, SoNode*)>& set,
               const char* method, bool& emptiedBelow);

/// The kit's part fields take no value from a connection: the kit's nodes are its own, and Coin's
/// kit, which keeps a part's node where the field was, would then name in the field a node the kit
/// does not hold (another kit's, for an application that connects every field of a twin). The
/// connections themselves stay, so that a read still refuses a kit whose file connects a part.
/// Called from each class level's construction, once the level's parts are in the catalog.
void followNoPartConnections(SoBaseKit* kit);

} // namespace tessaro::kitparts

#endif
