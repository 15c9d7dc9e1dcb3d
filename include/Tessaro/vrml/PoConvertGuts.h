#ifndef TESSARO_POCONVERTGUTS_H
#define TESSARO_POCONVERTGUTS_H

#include <Inventor/lists/SbPList.h>

#include <Tessaro/platform/SoConvertGuts.h>

class PoSceneView;

/// First-stage converter of PoToVRML2Action: keeps the scene views out of the general
/// conversion.
///
/// Each PoSceneView met (or one of a derived type) is replaced by a new empty SoGroup, and the
/// pair is recorded in traversal order; nothing inside the view is converted. A plain PoView
/// is converted like any other kit. A reset, or the converter going, deletes the records.
class PoConvertGuts : public SoConvertGuts {
  typedef SoConvertGuts inherited;

public:
  /// A scene view and the node that stands for it: first the empty group of the first stage,
  /// after the second stage the converted node of that group (null when there is none). The
  /// record holds a reference on the view; the node belongs to the conversion's graphs, which
  /// the action keeps as long as the records.
  struct SceneViewInfo {
    PoSceneView* sceneView;
    SoNode* node;
  };

  PoConvertGuts();
  virtual ~PoConvertGuts();

  SceneViewInfo* getSceneViewInfo(int i) const;
  int getSceneViewInfoNum() const;

  virtual void reset();

protected:
  virtual SoNode* convertSoBaseKit(SoBaseKit* kit, SoCallbackAction* action);

private:
  void deleteRecords();

  SbPList m_sceneViewInfos;
};

#endif
