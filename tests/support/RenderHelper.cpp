/*
 * Draws a scene in a headless context that lasts for one call, then reads the pixels back or
 * returns an empty buffer when the context or the drawing fails.
 */
#include "RenderHelper.h"

#include "headless/HeadlessContext.h"
#include "headless/HeadlessRender.h"

#include <Inventor/nodes/SoSeparator.h>

std::vector<unsigned char> tessaroRenderRGBA(SoNode* scene, int width, int height, const SbColor& background)
{
  headless::HeadlessContext context(width, height);
  if (!context.isValid())
    return {};
  SoSeparator* root = headless::addCameraAndLight(scene, width, height);
  // Keeps the root alive through the render.
  root->ref();
  const bool drawn = headless::render(context, root, background);
  root->unref();
  return drawn ? context.readPixels() : std::vector<unsigned char>();
}

int tessaroCountNonBackground(const std::vector<unsigned char>& rgba, const SbColor& background)
{
  return headless::countNonBackground(rgba, background);
}
