#ifndef TESSARO_HEADLESS_HEADLESSRENDER_H
#define TESSARO_HEADLESS_HEADLESSRENDER_H

#include <Inventor/SbColor.h>

#include <vector>

class SoNode;
class SoSeparator;

namespace headless {

class HeadlessContext;

// Clears the context to the background colour and draws the scene graph over the whole context
// with an SoGLRenderAction; returns when the image is complete. The scene needs its own camera
// and light. Also installs the glue warning filter. False when the context is not valid or the
// root is null.
bool render(HeadlessContext& context, SoNode* root, const SbColor& background = SbColor(0, 0, 0));

// A new root (reference count 0) that holds the scene after a perspective camera and a
// directional light pointing along the view, each only when the scene has none of its own
// (found by an SoSearchAction, which does not look inside nodekits). An added camera is aimed
// with viewAll for a width x height viewport; a camera of the scene is left as it is.
SoSeparator* addCameraAndLight(SoNode* scene, int width, int height);

// Number of pixels of an RGBA buffer whose colour differs from the background by more than one
// step in any channel (alpha is ignored).
int countNonBackground(const std::vector<unsigned char>& rgba, const SbColor& background = SbColor(0, 0, 0));

} // namespace headless

#endif
