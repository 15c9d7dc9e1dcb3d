#ifndef TESSARO_POCONVERTGUTS_H
#define TESSARO_POCONVERTGUTS_H

#include <Inventor/lists/SbPList.h>

#include <Tessaro/platform/SoConvertGuts.h>

#include <unordered_set>

class PoSceneView;

/// First-stage converter of PoToVRML2Action: keeps the scene views out of the general
/// conversion.
///
/// Each PoSceneView met (or one of a derived type) is replaced by a new empty SoGroup, and the
/// pair is recorded in traversal order; nothing inside the view is converted. A plain PoView
/// is converted like any other kit. A reset, or the converter going, deletes the records.
///
/// The groups that stand for the library's own kits are recorded too (`isLibraryKitGroup`), so
/// that the action converts their face shapes directly; inside them a transform separator that
/// holds only transforms, shapes and separators becomes a separator, which it is equivalent to
/// and which VRML 2 has.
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

  /// Whether `node` is the group of the last conversion that stands for one of the library's kits.
  bool isLibraryKitGroup(const SoNode* node) const;

  virtual void reset();

protected:
  virtual SoNode* convertSoGroup(SoGroup* group, SoCallbackAction* action);
  virtual SoNode* convertSoBaseKit(SoBaseKit* kit, SoCallbackAction* action);

private:
  void deleteRecords();

  SbPList m_sceneViewInfos;
  std::unordered_set<const SoNode*> m_libraryKitGroups;
  int m_libraryKitDepth = 0;
};

#endif
