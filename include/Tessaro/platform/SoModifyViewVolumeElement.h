#ifndef TESSARO_SOMODIFYVIEWVOLUMEELEMENT_H
#define TESSARO_SOMODIFYVIEWVOLUMEELEMENT_H

#include <Inventor/SbVec4f.h>
#include <Inventor/elements/SoReplacedElement.h>
#include <Inventor/elements/SoSubElement.h>

/// The portion of the whole view volume that a render pass draws, with an information integer
/// kept beside it.
///
/// The portion is (left, bottom, right, top) in fractions of the whole picture; the default
/// (0, 0, 1, 1) is the whole picture. A pass that draws one tile of a larger picture sets the
/// portion and the information 0 at its start (an SoCallback at the root, or a render-action
/// subclass); the first view met then captures the portion and sets the information to 1.
///
/// The information lasts for the whole pass: a separator that pops hands it down to the element
/// below, except to the one at depth 0, so every pass starts again at -1 (no tiling). Enabled
/// in SoGLRenderAction only. No camera of the scene-graph library reads the portion.
class SoModifyViewVolumeElement : public SoReplacedElement {
  typedef SoReplacedElement inherited;
  SO_ELEMENT_HEADER(SoModifyViewVolumeElement);

public:
  static void initClass();

  virtual void init(SoState* state);
  virtual void push(SoState* state);
  virtual void pop(SoState* state, const SoElement* prevTopElement);

  static void set(SoState* state, const SbVec4f& portion);
  static void set(SoState* state, SoNode* node, const SbVec4f& portion);
  /// The current portion; the default where the element is not enabled.
  static SbVec4f get(SoState* state);
  /// The information integer: -1 unless a tiled pass set it; -1 where not enabled.
  static int getInfo(SoState* state);
  static void setInfo(SoState* state, int info);
  /// (0, 0, 1, 1).
  static SbVec4f getDefault();

protected:
  virtual ~SoModifyViewVolumeElement();

private:
  SbVec4f m_portion;
  int m_info = -1;
};

#endif
