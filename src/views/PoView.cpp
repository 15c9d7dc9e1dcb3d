/*
 * Sets up a view kit with a callback part and a camera kit part, both directly under it, then
 * installs the action callback.
 */
#include <Tessaro/views/PoView.h>

#include <Inventor/nodekits/SoCameraKit.h>
#include <Inventor/nodes/SoCallback.h>

PO_KIT_SOURCE(PoView);

void PoView::initClass()
{
  PO_KIT_INIT_CLASS(PoView, PoBaseView, "PoBaseView");
}

PoView::PoView()
{
  PO_KIT_CONSTRUCTOR(PoView);
  PO_ADD_PART(catchActionCallback, SoCallback, "this", "");
  PO_ADD_PART(cameraKit, SoCameraKit, "this", "");
  PO_KIT_INIT_INSTANCE();
  installCatchActionCallback();
}

PoView::~PoView() = default;
