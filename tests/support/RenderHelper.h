#ifndef TESSARO_TEST_RENDERHELPER_H
#define TESSARO_TEST_RENDERHELPER_H

#include <Inventor/SbColor.h>

#include <vector>

class SoNode;

// Renders a scene graph headless (OSMesa) into a width x height RGBA buffer, top row first.
// A camera aimed at the whole scene and a headlight are added when the scene has none. The
// buffer is empty when no GL context could be made. The caller holds a reference on the scene.
// Call after tessaroTestInit.
std::vector<unsigned char> tessaroRenderRGBA(SoNode* scene, int width, int height,
                                             const SbColor& background = SbColor(0, 0, 0));

// Pixels of an RGBA buffer that differ from the background colour.
int tessaroCountNonBackground(const std::vector<unsigned char>& rgba, const SbColor& background = SbColor(0, 0, 0));

#endif
