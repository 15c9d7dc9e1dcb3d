#ifndef TESSARO_PONODE_H
#define TESSARO_PONODE_H

#include <Inventor/nodes/SoNode.h>
#include <Tessaro/base/PoSubClass.h>

/// Abstract base of the library's property nodes.
///
/// A property node puts an attribute object, a mesh, a filter, hints or a profile into the
/// traversal state, where the nodekits read it. Every action runs the one operation `doAction`,
/// so the elements are also set during write, search and bounding-box traversals. Whether the
/// node is written to a scene file follows PoBase's node write format: with format 0 it writes
/// its fields; with format 1 (the kits write their generated parts) it writes an empty SoInfo
/// in its place, so that the parent's child count still matches in binary files.
class PoNode : public SoNode {
  typedef SoNode inherited;
  PO_NODE_ABSTRACT_HEADER(PoNode);
  PO_OWN_TYPE_MEMBER();

public:
  static void initClass();
  /// Registers PoNode and every property node class, each after its parent.
  static void initClasses();

  virtual void doAction(SoAction* action) = 0;
  virtual void GLRender(SoGLRenderAction* action);
  virtual void callback(SoCallbackAction* action);
  virtual void getBoundingBox(SoGetBoundingBoxAction* action);
  virtual void getMatrix(SoGetMatrixAction* action);
  virtual void handleEvent(SoHandleEventAction* action);
  virtual void pick(SoPickAction* action);
  virtual void search(SoSearchAction* action);
  virtual void write(SoWriteAction* action);
  virtual void getPrimitiveCount(SoGetPrimitiveCountAction* action);
  virtual void addWriteReference(SoOutput* out, SbBool isFromField = FALSE);

protected:
  PoNode();
  virtual ~PoNode();
  /// A file whose field descriptions name a field the node does not have is refused with a read
  /// error.
  virtual SbBool readInstance(SoInput* in, unsigned short flags);

private:
  SoNode* writeStandIn();

  SoNode* m_writeStandIn = nullptr;
};

#endif
