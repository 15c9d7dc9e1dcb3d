/*
 * Draws a scene graph into a HeadlessContext and helps to prepare the scene and judge the image.
 * addCameraAndLight supplies what a bare scene lacks, render draws the resulting root, and
 * countNonBackground works on the bytes that readPixels returns.
 */
#include "headless/HeadlessRender.h"

#include "headless/GlueWarningFilter.h"
#include "headless/HeadlessContext.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoLight.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

namespace headless {

bool render(HeadlessContext& context, SoNode* root, const SbColor& background)
{
  if (!root || !context.makeCurrent())
    return false;
  installGlueWarningFilter();

  glClearColor(background[0], background[1], background[2], 1.0f);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);

  SoGLRenderAction action(
    SbViewportRegion(static_cast<short>(context.getWidth()), static_cast<short>(context.getHeight())));
  // Coin keys its GL caches by this id; the context's destructor passes the same id to release
  // them.
  action.setCacheContext(context.getCacheContext());
  action.apply(root);
  glFinish();
  return true;
}

namespace {

bool contains(SoNode* scene, SoType type)
{
  SoSearchAction search;
  // Derived types match too, so asking for SoLight also finds a directional light.
  search.setType(type);
  search.setInterest(SoSearchAction::FIRST);
  search.apply(scene);
  return search.getPath() != nullptr;
}

} // namespace

SoSeparator* addCameraAndLight(SoNode* scene, int width, int height)
{
  SoSeparator* root = new SoSeparator;
  if (!scene)
    return root;
  // Actions reference and release the nodes they visit, which would delete a root still at count
  // zero.
  root->ref();
  root->addChild(scene); // holds the scene while the searches run
  // Right after the camera, the light's default direction (0 0 -1) lights the scene from the eye.
  if (!contains(scene, SoLight::getClassTypeId()))
    root->insertChild(new SoDirectionalLight, 0);
  if (!contains(scene, SoCamera::getClassTypeId())) {
    SoCamera* camera = new SoPerspectiveCamera;
    // Inserting at 0 after the light pushes an added light to index 1, giving camera, light,
    // scene.
    root->insertChild(camera, 0);
    camera->viewAll(root, SbViewportRegion(static_cast<short>(width), static_cast<short>(height)));
  }
  // Drops the count back to zero without deleting, so the caller takes the first reference.
  root->unrefNoDelete();
  return root;
}

int countNonBackground(const std::vector<unsigned char>& rgba, const SbColor& background)
{
  int bg[3];
  // A channel of 0.5 gives 127.5, rounded to 128; bytes 127 to 129 then count as background.
  for (int c = 0; c < 3; ++c)
    bg[c] = static_cast<int>(std::lround(background[c] * 255.0f));
  int count = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(rgba[i + c] - bg[c]) > 1) {
        ++count;
        break;
      }
    }
  }
  return count;
}

} // namespace headless
