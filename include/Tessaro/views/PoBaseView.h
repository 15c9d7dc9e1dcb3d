#ifndef TESSARO_POBASEVIEW_H
#define TESSARO_POBASEVIEW_H

#include <Inventor/fields/SoSFVec2f.h>
#include <Inventor/nodekits/SoBaseKit.h>

#include <Tessaro/base/PoSubClass.h>
#include <Tessaro/platform/SoGetView.h>

/// Base of the view nodekits: a view confines what follows it to a rectangle of the window,
/// given in window fractions by `viewportOrigin` and `viewportSize`.
///
/// Views derive from SoBaseKit directly: they have no rebuild machinery. They answer the view
/// query (SoGetView) with their rectangle. `initClasses` registers the view classes.
class PoBaseView : public SoBaseKit, public SoGetView {
  typedef SoBaseKit inherited;
  PO_KIT_HEADER(PoBaseView);
  PO_OWN_TYPE_MEMBER();

public:
  /// Lower-left corner of the view rectangle in window fractions; default (0, 0).
  SoSFVec2f viewportOrigin;
  /// Width and height of the view rectangle in window fractions; default (1, 1).
  SoSFVec2f viewportSize;

  static void initClass();
  /// Registers the view classes.
  static void initClasses();

  virtual int getViewportIsEnabled() const;
  virtual SbVec2f getViewportOrigin() const;
  virtual SbVec2f getViewportSize() const;

  /// TRUE when (x, y), in window fractions, lies inside the rectangle or on its edge.
  int isPointWithinViewport(float x, float y) const;
  int isSensitiveOnEvents() const { return m_isSensitiveOnEvents; }
  void setSensitiveOnEvents(int flag) { m_isSensitiveOnEvents = flag; }

protected:
  PoBaseView();
  virtual ~PoBaseView();

  // Parts that the concrete views enter in their catalogs.
  PO_KIT_CATALOG_ENTRY_HEADER(catchActionCallback);
  PO_KIT_CATALOG_ENTRY_HEADER(cameraKit);

private:
  int m_isSensitiveOnEvents = FALSE;
};

#endif
