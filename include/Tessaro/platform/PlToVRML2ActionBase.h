#ifndef TESSARO_PLTOVRML2ACTIONBASE_H
#define TESSARO_PLTOVRML2ACTIONBASE_H

#include <Inventor/actions/SoToVRML2Action.h>

class SoConvertGuts;
class SoVRMLGroup;

/// The hooks of a two-stage VRML 2 conversion on top of the scene-graph library's single-stage
/// converter; a C++ layer only, with no type of its own (subclasses register under
/// SoToVRML2Action).
///
/// The first stage (`applyFirstStage`) runs the action's first-stage converter, made once by
/// `getNewConvertGuts` and kept until the action goes; it is reset at the start of every first
/// stage, so a conversion sees only what it recorded itself. The second stage is an
/// SoConvertGutsVRML2 that the subclass runs on `getVRMLSceneGraph`.
///
/// `getVRMLSceneGraph` and `getVRML2SceneGraph` hide the library's non-virtual getters: call
/// them through a pointer of this type or of a subclass. The action holds one reference on
/// each result and drops it at the next conversion and when it goes.
class PlToVRML2ActionBase : public SoToVRML2Action {
  typedef SoToVRML2Action inherited;

public:
  PlToVRML2ActionBase();
  virtual ~PlToVRML2ActionBase();

  using SoToVRML2Action::apply;
  /// Paths are converted by the scene-graph library's converter alone.
  virtual void apply(SoPath* path);
  virtual void apply(const SoPathList& pathList, SbBool obeysRules = FALSE);

  /// The action's first-stage converter.
  SoConvertGuts* getConvertGuts();
  /// The result of the last first stage, or null.
  SoNode* getVRMLSceneGraph() const;
  /// The result of the last conversion: the one set by the subclass, else the library's.
  SoVRMLGroup* getVRML2SceneGraph() const;

protected:
  /// A new first-stage converter; the action owns it.
  virtual SoConvertGuts* getNewConvertGuts() const;
  /// Resets the first-stage converter and converts the graph below `root` with it.
  void applyFirstStage(SoNode* root);
  /// Takes a reference on `graph` and drops the one on the previous result.
  void setVRML2SceneGraph(SoVRMLGroup* graph);

private:
  void releaseResults();

  SoConvertGuts* m_convertGuts = nullptr;
  SoNode* m_firstStageGraph = nullptr;
  SoVRMLGroup* m_vrml2Graph = nullptr;
};

#endif
