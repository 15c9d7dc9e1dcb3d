#ifndef TESSARO_POVIEW_H
#define TESSARO_POVIEW_H

#include <Tessaro/views/PoBaseView.h>

/// A view header: its rectangle and its camera stay in force for the nodes that follow it
/// under the same separator.
///
/// Parts, both directly below the kit (after the base kit's `callbackList`):
///
/// @verbatim
///   catchActionCallback  SoCallback    sets the view rectangle (made by the constructor)
///   cameraKit            SoCameraKit   the view's camera, for the application to set
/// @endverbatim
///
/// A file holds the view's fields and `cameraKit`.
class PoView : public PoBaseView {
  typedef PoBaseView inherited;
  PO_KIT_HEADER(PoView);

public:
  static void initClass();
  PoView();

protected:
  virtual ~PoView();
};

#endif
