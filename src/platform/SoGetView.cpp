/*
 * Fixed answers to the view queries: viewport disabled, origin (0, 0), size (1, 1).
 */
#include <Tessaro/platform/SoGetView.h>

SoGetView::~SoGetView() = default;

int SoGetView::getViewportIsEnabled() const
{
  return FALSE;
}

SbVec2f SoGetView::getViewportOrigin() const
{
  return SbVec2f(0.0f, 0.0f);
}

SbVec2f SoGetView::getViewportSize() const
{
  return SbVec2f(1.0f, 1.0f);
}
