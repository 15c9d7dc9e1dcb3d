#ifndef TESSARO_POTOVRML2ACTION_H
#define TESSARO_POTOVRML2ACTION_H

#include <Inventor/actions/SoSubAction.h>
#include <Inventor/actions/SoToVRML2Action.h>

/// The library's VRML 2 conversion action.
///
/// Converting a graph from its root first applies a bounding-box action, so that every nodekit
/// in it is rebuilt, and blocks all rebuilds (PoBase::blockRebuild) for the time of the
/// conversion, so that the converted geometry is the current one. Paths are converted by the
/// base action alone.
class PoToVRML2Action : public SoToVRML2Action {
  typedef SoToVRML2Action inherited;
  SO_ACTION_HEADER(PoToVRML2Action);

public:
  static void initClass();

  PoToVRML2Action();
  virtual ~PoToVRML2Action();

  using SoToVRML2Action::apply;
  virtual void apply(SoNode* root);
};

#endif
