/*
 * Keeps, for each thread, the chain of kits being rebuilt, linked from the innermost RebuildScope
 * outwards through m_outer. isRebuilding walks the chain, while fontNameForCoin uses the innermost
 * scope to name the kit and to warn once per rebuild.
 */
#include "RebuildContext.h"
#include "internal/NodeLabel.h"

#include <Tessaro/base/PoDebugError.h>

#include <Inventor/SbString.h>
#include <Inventor/nodes/SoNode.h>

namespace tessaro::rebuildcontext {

namespace {
thread_local RebuildScope* t_current = nullptr;
} // namespace

RebuildScope::RebuildScope(const SoNode* kit) : m_kit(kit), m_outer(t_current)
{
  t_current = this;
}

RebuildScope::~RebuildScope()
{
  // Scopes must end in the reverse order of their construction, on the same thread, or t_current
  // would point at a destroyed one.
  t_current = m_outer;
}

bool isRebuilding(const SoNode* kit)
{
  for (const RebuildScope* scope = t_current; scope; scope = scope->m_outer)
    if (scope->m_kit == kit)
      return true;
  return false;
}

const char* fontNameForCoin(const SbString& name)
{
  if (name.getLength() <= kMaxFontNameLength)
    return name.getString();
  RebuildScope* scope = t_current;
  if (!scope || !scope->m_fontNameRefused)
    PoDebugError::postWarning("PoBase::rebuild",
                              "%s: a font name of %d characters is refused (at most %d); the "
                              "default font is used",
                              scope ? tessaro::nodelabel::of(scope->m_kit) : "text", name.getLength(),
                              kMaxFontNameLength);
  if (scope)
    scope->m_fontNameRefused = true;
  return "defaultFont";
}

} // namespace tessaro::rebuildcontext
