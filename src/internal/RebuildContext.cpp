#include "RebuildContext.h"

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
  t_current = m_outer;
}

const char* RebuildScope::label(const SoNode* kit)
{
  const SbName name = kit->getName();
  return name.getLength() > 0 ? name.getString() : kit->getTypeId().getName().getString();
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
                              scope ? RebuildScope::label(scope->m_kit) : "text", name.getLength(), kMaxFontNameLength);
  if (scope)
    scope->m_fontNameRefused = true;
  return "defaultFont";
}

} // namespace tessaro::rebuildcontext
