#ifndef TESSARO_INTERNAL_REBUILDCONTEXT_H
#define TESSARO_INTERNAL_REBUILDCONTEXT_H
// The kit being rebuilt on this thread, so that a builder deep below it that refuses a value
// reports it once per rebuild, naming the kit, without each builder being handed the kit.

class SbString;
class SoNode;

namespace tessaro::rebuildcontext {

/// Set around a kit's rebuild (PoBase); scopes nest when a rebuild rebuilds another kit.
class RebuildScope {
public:
  explicit RebuildScope(const SoNode* kit);
  ~RebuildScope();
  RebuildScope(const RebuildScope&) = delete;
  RebuildScope& operator=(const RebuildScope&) = delete;

private:
  friend bool isRebuilding(const SoNode* kit);
  friend const char* fontNameForCoin(const SbString& name);
  const SoNode* m_kit;
  RebuildScope* m_outer;
  bool m_fontNameRefused = false;
};

/// Whether the kit's rebuild is running on this thread, at any depth of the scopes.
bool isRebuilding(const SoNode* kit);

/// The longest font name handed to Coin. Font names are short; Coin cannot hold a name of
/// hundreds of kilobytes at all.
const int kMaxFontNameLength = 1024;

/// `name` when Coin can take it as a font name; otherwise Coin's default font, with one warning
/// per rebuild naming the kit being rebuilt.
const char* fontNameForCoin(const SbString& name);

} // namespace tessaro::rebuildcontext

#endif
