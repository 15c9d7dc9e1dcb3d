#include <Tessaro/views/PoBaseView.h>

PO_KIT_SOURCE(PoBaseView);

void PoBaseView::initClass()
{
  PO_KIT_INIT_CLASS(PoBaseView, SoBaseKit, "BaseKit");
}

void PoBaseView::initClasses()
{
  PoBaseView::initClass();
}

PoBaseView::PoBaseView()
{
  PO_KIT_CONSTRUCTOR(PoBaseView);
  PO_ADD_FIELD(viewportOrigin, (0.0f, 0.0f));
  PO_ADD_FIELD(viewportSize, (1.0f, 1.0f));
  PO_KIT_INIT_INSTANCE();
}

PoBaseView::~PoBaseView() = default;

int PoBaseView::getViewportIsEnabled() const
{
  return TRUE;
}

SbVec2f PoBaseView::getViewportOrigin() const
{
  return viewportOrigin.getValue();
}

SbVec2f PoBaseView::getViewportSize() const
{
  return viewportSize.getValue();
}

int PoBaseView::isPointWithinViewport(float x, float y) const
{
  const SbVec2f origin = viewportOrigin.getValue();
  const SbVec2f size = viewportSize.getValue();
  return origin[0] <= x && x <= origin[0] + size[0] && origin[1] <= y && y <= origin[1] + size[1];
}
