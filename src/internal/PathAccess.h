#ifndef TESSARO_PATHACCESS_H
#define TESSARO_PATHACCESS_H
// The whole of a path, hidden nodekit children included, for paths the application hands in.

class SoNode;
class SoPath;

namespace tessaro::pathaccess {

/// The number of nodes of the path, hidden children included (0 for null).
int fullLength(const SoPath* path);

/// The node `index` places before the real tail (0: the tail itself), or null.
SoNode* fromTail(const SoPath* path, int index);

} // namespace tessaro::pathaccess

#endif
