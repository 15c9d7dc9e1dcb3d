#ifndef TESSARO_SOCONVERTGUTSVRML2_H
#define TESSARO_SOCONVERTGUTSVRML2_H

#include <Inventor/SbBasic.h>

#include <unordered_map>
#include <vector>

class SoCallbackAction;
class SoGroup;
class SoNode;
class SoVRMLGroup;

/// Second stage of the two-stage VRML 2 conversion: turns a first-stage graph (SoConvertGuts)
/// into VRML 2 nodes with the scene-graph library's converter.
///
/// The converter merges plain groups into their parents and drops empty ones. So that a
/// subclass can follow an empty SoGroup (a placeholder put there by the first stage) into the
/// result, each one is converted as an empty named separator, which survives as an empty
/// VRML group; `convertSoGroup` then tells, for every plain SoGroup of the first-stage graph
/// in traversal order, the VRML node that stands for it (null when it was merged away).
///
/// The converter's cost grows with the square of a long child list; long runs of separators
/// are handed to it nested into balanced separators, which change no state, and their
/// children are put back in place in the result, so the result is that of the list as it was.
/// A switch's children are nested only where that leaves the state its chosen child passes on.
/// The separators added are told in the result by names that no other node holds at the time,
/// so no name in the scene stands for one of them. The first-stage graph is left as it was given.
class SoConvertGutsVRML2 {
public:
  SoConvertGutsVRML2();
  virtual ~SoConvertGutsVRML2();
  SoConvertGutsVRML2(const SoConvertGutsVRML2&) = delete;
  SoConvertGutsVRML2& operator=(const SoConvertGutsVRML2&) = delete;

  // Conversion options, handed on to the scene-graph library's converter.
  void setReuseAppearanceNodes(SbBool flag) { m_reuseAppearanceNodes = flag; }
  void setReuseGeometryPropertyNodes(SbBool flag) { m_reuseGeometryPropertyNodes = flag; }
  void setReuseGeometryNodes(SbBool flag) { m_reuseGeometryNodes = flag; }
  void setConvertInlineNodes(SbBool flag) { m_convertInlineNodes = flag; }
  void setConditionalConversion(SbBool flag) { m_conditionalConversion = flag; }
  void setExpandTextureNodes(SbBool flag) { m_expandTextureNodes = flag; }

  /// The VRML 2 graph of a first-stage graph, not referenced (the caller refs it); null when
  /// nothing was given or the converter gave nothing.
  SoVRMLGroup* convertInventorToVRML2(SoNode* stage1Root);

protected:
  /// The VRML node that stands for a plain group of the first-stage graph, or null.
  virtual SoNode* convertSoGroup(SoGroup* group, SoCallbackAction* action);

private:
  SbBool m_reuseAppearanceNodes = FALSE;
  SbBool m_reuseGeometryPropertyNodes = FALSE;
  SbBool m_reuseGeometryNodes = FALSE;
  SbBool m_convertInlineNodes = TRUE;
  SbBool m_conditionalConversion = FALSE;
  SbBool m_expandTextureNodes = FALSE;

  std::unordered_map<SoGroup*, SoNode*> m_converted;
  SoCallbackAction* m_action;
};

#endif
