#ifndef TESSARO_POCONVERTGUTSVRML2_H
#define TESSARO_POCONVERTGUTSVRML2_H

#include <Tessaro/platform/SoConvertGutsVRML2.h>

class PoConvertGuts;

/// Second-stage converter of PoToVRML2Action: follows the groups that stand for the scene
/// views into the converted graph, so that each record of the first-stage converter ends up
/// with the VRML node of its group.
class PoConvertGutsVRML2 : public SoConvertGutsVRML2 {
  typedef SoConvertGutsVRML2 inherited;

public:
  /// `firstStage` is not owned; it must outlive the conversion.
  explicit PoConvertGutsVRML2(PoConvertGuts* firstStage);

protected:
  virtual SoNode* convertSoGroup(SoGroup* group, SoCallbackAction* action);

private:
  PoConvertGuts* m_firstStage;
};

#endif
