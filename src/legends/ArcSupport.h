#ifndef TESSARO_ARCSUPPORT_H
#define TESSARO_ARCSUPPORT_H
// The group of an arc kit and the callback that keeps a filled sector's face drawn as
// possibly concave.

#include <Tessaro/base/PoSubClass.h>

#include <Inventor/nodes/SoGroup.h>

class PiCircleArc;

namespace arcsupport {

/// The generated group of the arc kits: an SoGroup whose render traversal counts its children
/// afresh after each one, because the sector callback (its first child) inserts or removes the
/// shape hints right behind itself while the group is being drawn.
class ArcGroup : public SoGroup {
  typedef SoGroup inherited;
  PO_NODE_HEADER(ArcGroup);
  PO_OWN_TYPE_MEMBER();

public:
  static void initClass();
  ArcGroup();
  virtual void GLRender(SoGLRenderAction* action);

protected:
  virtual ~ArcGroup();
  /// A file whose field descriptions name a field the group does not have is refused with a read
  /// error.
  virtual SbBool readInstance(SoInput* in, unsigned short flags);
};

/// A new arc group holding the arc built by `arc` with the kit's `arcType` (OPENED, END_CLOSE,
/// CENTER_CLOSE; anything else draws a polyline); a sector starts with its callback.
SoGroup* buildArcGroup(PiCircleArc& arc, int arcType);

/// The sector callback: while the draw style is FILLED, child 1 of the group holding the
/// callback is an SoShapeHints with an unknown face type; otherwise there is none. The group
/// comes from the traversal path, never from a stored pointer, so copies of the kit stay safe.
void filledArcCB(void* data, SoAction* action);

} // namespace arcsupport

#endif
