#ifndef TESSARO_SOCONVERTGUTS_H
#define TESSARO_SOCONVERTGUTS_H

#include <Inventor/SbBasic.h>

class SoBaseKit;
class SoCallbackAction;
class SoChildList;
class SoGroup;
class SoNode;

/// First stage of the two-stage VRML 2 conversion (see PlToVRML2ActionBase).
///
/// `convert` makes a copy of a graph in which every group is a new group of the same type with
/// the same field values and name, every nodekit is a plain SoGroup holding its hidden
/// children, and all other nodes are shared with the input, so a subclass can replace any
/// group or kit it meets without touching the application's graph. VRML 2 grouping nodes are
/// shared as they are. The virtual operations see the groups and kits in traversal order; the
/// callback action they get only identifies the conversion and is not traversing. A blinker's
/// copy keeps the child the blinker chooses now, which its own engine would start afresh.
class SoConvertGuts {
public:
  SoConvertGuts();
  virtual ~SoConvertGuts();
  SoConvertGuts(const SoConvertGuts&) = delete;
  SoConvertGuts& operator=(const SoConvertGuts&) = delete;

  /// Forgets what the last conversion recorded; the base keeps nothing.
  virtual void reset();

  /// The first-stage graph of `root`, not referenced (the caller refs it); null for null.
  /// The mode member holds 1 while it runs.
  SoNode* convert(SoNode* root);

protected:
  /// A new group of the group's type with its field values, name and converted children.
  virtual SoNode* convertSoGroup(SoGroup* group, SoCallbackAction* action);
  /// A new SoGroup with the kit's name holding its converted hidden children.
  virtual SoNode* convertSoBaseKit(SoBaseKit* kit, SoCallbackAction* action);

  /// Converts one node of the graph: the dispatch used for the children.
  SoNode* convertNode(SoNode* node);

  /// 1 during `convert`, else 0.
  int mode = 0;

private:
  void addConvertedChildren(SoGroup* to, const SoChildList* children);

  SoCallbackAction* m_action;
};

#endif
