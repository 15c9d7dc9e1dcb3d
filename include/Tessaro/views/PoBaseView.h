#ifndef TESSARO_POBASEVIEW_H
#define TESSARO_POBASEVIEW_H

#include <Inventor/SbVec2i32.h>
#include <Inventor/SbVec4f.h>
#include <Inventor/fields/SoSFVec2f.h>
#include <Inventor/nodekits/SoBaseKit.h>

#include <Tessaro/base/PoSubClass.h>
#include <Tessaro/platform/SoGetView.h>

class SoAction;
class SoWinRenderArea;
class SoWinViewer;

/// Base of the view nodekits: a view confines what is traversed after its catch-action
/// callback to a rectangle of the window, given in window fractions by `viewportOrigin` and
/// `viewportSize`.
///
/// For every action that passes through it (search and write actions excepted) the callback
/// sets the viewport region to the view's rectangle inside the action's window and, while
/// rendering, the update area. In a render pass that draws only a portion of a larger picture
/// (SoModifyViewVolumeElement), it clips drawing to the view's rectangle within the pass's
/// tile with the OpenGL scissor test and re-expresses the drawn portion relative to the view;
/// the clipping ends where the separator around the view pops. The rectangle of a view placed
/// below another view is still given in fractions of the whole window.
///
/// Views derive from SoBaseKit directly: they have no rebuild machinery and no generated
/// geometry. They answer the view query (SoGetView) with their rectangle, `getView` finds the
/// view under a mouse position, and `setCamera` hands a view's camera to a viewer. The
/// concrete views are PoView and PoSceneView; `initClasses` registers the three classes.
///
/// Views keep the drawn portion of the current pass and the size of the whole picture in
/// process-wide statics: they serve one traversal at a time.
class PoBaseView : public SoBaseKit, public SoGetView {
  typedef SoBaseKit inherited;
  PO_KIT_HEADER(PoBaseView);
  PO_OWN_TYPE_MEMBER();

public:
  /// Lower-left corner of the view rectangle in window fractions (x from the left edge, y from
  /// the bottom edge); default (0, 0).
  SoSFVec2f viewportOrigin;
  /// Width and height of the view rectangle in window fractions; default (1, 1). A negative
  /// or non-finite component (or a non-finite origin) is reported and the view then confines
  /// nothing.
  SoSFVec2f viewportSize;

  static void initClass();
  /// Registers PoBaseView, PoView and PoSceneView, in this order.
  static void initClasses();

  using SoBaseKit::setPart;

  virtual int getViewportIsEnabled() const;
  virtual SbVec2f getViewportOrigin() const;
  virtual SbVec2f getViewportSize() const;

  /// TRUE when (x, y), in window fractions, lies inside the rectangle or on its edge.
  int isPointWithinViewport(float x, float y) const;
  /// Only a view sensitive on events can be returned by `getView`; FALSE at construction.
  int isSensitiveOnEvents() const { return m_isSensitiveOnEvents; }
  void setSensitiveOnEvents(int flag) { m_isSensitiveOnEvents = flag; }

  /// The topmost sensitive view under a mouse position in window pixels (y from the top), among
  /// all views of the render area's scene graph, nested views included; null when none.
  static PoBaseView* getView(SoWinRenderArea* area, int x, int y);

  /// Hands the view's camera (the part "cameraKit.camera", created when missing) to the
  /// viewer, which then moves it.
  void setCamera(SoWinViewer* viewer);

  /// The portion (left, bottom, right, top) of the whole picture drawn by the current render
  /// pass; (0, 0, 1, 1) for the whole picture.
  static SbVec4f m_vvPortion;
  /// Pixel size of the whole picture, captured by the outermost view of a tiled pass.
  static SbVec2i32 m_currentLogicalViewportSize;

protected:
  PoBaseView();
  virtual ~PoBaseView();

  /// The callback of the part `catchActionCallback`.
  static void catchActionCB(void* view, SoAction* action);
  /// Window pixels to window fractions: nx = x / w, ny = (h - y) / h with (w, h) the window
  /// size of the render area's scene manager (0 for a window without pixels).
  static void normalizeMousePoint(SoWinRenderArea* area, int x, int y, float& nx, float& ny);

  /// Keeps the base kit's callback list, the callback part and every empty part out of written
  /// files.
  virtual void setDefaultOnNonWritingFields();
  /// A binary file holds what a text file holds (see addWriteReference).
  virtual void write(SoWriteAction* action);
  /// The counting stage of a write, which marks what the file leaves out, on the view and on the
  /// kits its parts hold, for the time of the count and of the view's writing stage (its own marks
  /// are set again after the base kit's). A part that the constructor fills and the application
  /// emptied is written as a stand-in, a node of the part's type named "Tessaro_null_part", so that
  /// a read leaves it empty rather than filled again. The stand-ins stand in the parts only while
  /// the write counts and writes the view. A reference from a field connection that comes before
  /// the scene's is counted after it, so that the view is written whole at the connection.
  virtual void addWriteReference(SoOutput* out, SbBool isFromField = FALSE);
  /// Empties again the parts that a file holds stand-ins for: a part that a new view fills, holding
  /// a node of the part's type named "Tessaro_null_part" with no child and every field at its
  /// default. Any other node of that name stays. A file whose field descriptions name a field the
  /// view does not have is refused with a read error; a view whose read fails is left as the
  /// scene-graph library leaves it, with its connections off (as PoBase::readInstance).
  virtual SbBool readInstance(SoInput* in, unsigned short flags);
  /// A part name that gives a list index to a part that is not a list, or a dot to a part that
  /// holds no kit, is refused (FALSE), as an unknown part name is: the scene-graph library would
  /// take the part for a list or a kit and crash.
  virtual SbBool setAnyPart(const SbName& partname, SoNode* from, SbBool anypart = TRUE);
  /// While the kit is being read, every node that the file gives a part is kept while the kit
  /// lives, for a later USE of its name in the file; one of another type than its part's is taken
  /// out of the part again, as the scene-graph library refuses it (it would crash on it in a part
  /// that holds other parts).
  virtual void notify(SoNotList* list);
  /// A copy gets a callback part of its own that calls back the copy.
  virtual void copyContents(const SoFieldContainer* from, SbBool copyConnections);
  /// Every part change passes here. A part that holds others takes the parts below along: an
  /// emptied one leaves them in its old node, one given another node moves them into it.
  virtual SbBool setPart(const int partNum, SoNode* node);
  /// The part fields of each class level take no value from a connection (the parts are the
  /// view's own nodes; Coin would name another kit's there).
  virtual void createDefaultParts();

  /// Installs a new callback part calling back this view (the concrete views' constructors).
  void installCatchActionCallback();

  // Parts that the concrete views enter in their catalogs.
  PO_KIT_CATALOG_ENTRY_HEADER(catchActionCallback);
  PO_KIT_CATALOG_ENTRY_HEADER(cameraKit);

private:
  void setViewport(SoAction* action);
  SbBool isRectangleValid();
  SbBool hasPart(const char* name) const;

  int m_isSensitiveOnEvents = FALSE;
  SbBool m_isRectangleReported = FALSE;
};

#endif
