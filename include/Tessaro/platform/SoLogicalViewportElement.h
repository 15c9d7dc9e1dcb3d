#ifndef TESSARO_SOLOGICALVIEWPORTELEMENT_H
#define TESSARO_SOLOGICALVIEWPORTELEMENT_H

#include <Inventor/SbVec2i32.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/elements/SoReplacedElement.h>
#include <Inventor/elements/SoSubElement.h>

/// The viewport of the whole picture of which a render pass draws a portion
/// (see SoModifyViewVolumeElement).
///
/// Pixel origin and size are kept in 32 bits: tiled pictures are the large ones, beyond the
/// 16-bit range of SbViewportRegion. `get` gives the region view, clamped to that range.
/// The default is a default-constructed SbViewportRegion. Enabled in SoGLRenderAction only.
class SoLogicalViewportElement : public SoReplacedElement {
  typedef SoReplacedElement inherited;
  SO_ELEMENT_HEADER(SoLogicalViewportElement);

public:
  static void initClass();

  virtual void init(SoState* state);
  virtual void push(SoState* state);

  static void set(SoState* state, const SbViewportRegion& region);
  static void set(SoState* state, const SbVec2i32& originPixels, const SbVec2i32& sizePixels);
  static SbViewportRegion get(SoState* state);
  static SbVec2i32 getViewportOriginPixels(SoState* state);
  static SbVec2i32 getViewportSizePixels(SoState* state);

protected:
  virtual ~SoLogicalViewportElement();

private:
  static const SoLogicalViewportElement* current(SoState* state);
  static void write(SoState* state, const SbVec2i32& originPixels, const SbVec2i32& sizePixels);

  SbVec2i32 m_origin;
  SbVec2i32 m_size;
};

#endif
