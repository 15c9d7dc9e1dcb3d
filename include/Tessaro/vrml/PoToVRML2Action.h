#ifndef TESSARO_POTOVRML2ACTION_H
#define TESSARO_POTOVRML2ACTION_H

#include <Inventor/actions/SoSubAction.h>

#include <Tessaro/platform/PlToVRML2ActionBase.h>
#include <Tessaro/vrml/PoConvertGuts.h>

/// The library's VRML 2 conversion action.
///
/// Converting a graph from its root first applies a bounding-box action, so that every nodekit
/// in it is rebuilt, and blocks all rebuilds (PoBase::blockRebuild) while it converts, so that
/// the converted geometry is the current one; the application's own block is restored at the
/// end. The scene views (PoSceneView) are kept out of the general conversion: each view's
/// scene is converted on its own and placed in front of the viewer, the first one as a VRML
/// Viewpoint beside its content when the action is first-scene-view sensitive, every other
/// below a ProximitySensor-driven transform chain that follows the viewer. A scene view without
/// a scene or a camera is left as an empty group. A view's scene takes the same two stages as
/// the graph, with the default options; scene views inside it are converted like any other kit. The result, below an
/// SoVRMLCollision that does not collide, is `getVRML2SceneGraph` (call it through this type: it hides the base class's
/// getter).
///
/// Paths are converted by the base action alone: no rebuild pass, no block, no view placement.
class PoToVRML2Action : public PlToVRML2ActionBase {
  typedef PlToVRML2ActionBase inherited;
  SO_ACTION_HEADER(PoToVRML2Action);

public:
  static void initClass();

  PoToVRML2Action();
  virtual ~PoToVRML2Action();

  /// Whether the first scene view becomes a Viewpoint; FALSE at construction.
  void setFirstSceneViewSensitive(int flag) { m_isFirstSceneViewSensitive = flag; }
  int isFirstSceneViewSensitive() const { return m_isFirstSceneViewSensitive; }

  using PlToVRML2ActionBase::apply;
  virtual void apply(SoNode* root);

protected:
  virtual SoConvertGuts* getNewConvertGuts() const;

private:
  void placeSceneView(PoConvertGuts::SceneViewInfo* info, int index) const;

  int m_isFirstSceneViewSensitive = FALSE;
};

#endif
