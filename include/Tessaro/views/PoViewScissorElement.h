#ifndef TESSARO_POVIEWSCISSORELEMENT_H
#define TESSARO_POVIEWSCISSORELEMENT_H

#include <Inventor/SbVec4i32.h>
#include <Inventor/elements/SoElement.h>
#include <Inventor/elements/SoSubElement.h>

/// The OpenGL scissor box that a view sets in a tiled render pass.
///
/// The box is sent to OpenGL when it is set, and the scissor state that was in force before
/// is put back when the separator around the setting pops, so a view's clipping never reaches
/// nodes outside that separator nor the next pass's clear. Views below the same separator
/// replace each other's box. Enabled in SoGLRenderAction only.
class PoViewScissorElement : public SoElement {
  typedef SoElement inherited;
  SO_ELEMENT_HEADER(PoViewScissorElement);

public:
  static void initClass();

  virtual void init(SoState* state);
  virtual void push(SoState* state);
  virtual void pop(SoState* state, const SoElement* prevTopElement);
  virtual SbBool matches(const SoElement* element) const;
  virtual SoElement* copyMatchInfo() const;

  /// Enables the scissor test with the box (x, y, width, height) in window pixels; an empty
  /// box lets nothing be drawn.
  static void set(SoState* state, const SbVec4i32& box);
  /// Whether a view set a box in force here, and which.
  static SbBool get(SoState* state, SbVec4i32& box);

protected:
  virtual ~PoViewScissorElement();

private:
  SbBool m_isSet = FALSE;
  SbVec4i32 m_box;
  // The scissor state of OpenGL before the first setting at this element's depth.
  SbBool m_hasSavedGL = FALSE;
  SbBool m_savedEnabled = FALSE;
  SbVec4i32 m_savedBox;
};

#endif
