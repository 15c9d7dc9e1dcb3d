#ifndef TESSARO_INTERNAL_KITPARTS_H
#define TESSARO_INTERNAL_KITPARTS_H
// A kit's part fields kept in step with the nodes it holds, where Coin's kits let them drift apart:
// a part that holds others, given another node or none.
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

} // namespace tessaro::kitparts

#endif
