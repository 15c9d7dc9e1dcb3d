// tessaro-render: renders a scene file headless (OSMesa) and writes it as a PNG image.
//
//   tessaro-render [--size WIDTHxHEIGHT] [--vrml scene.wrl] scene.iv image.png
//
// With --vrml, the scene is also converted to VRML 2 (PoToVRML2Action, the first scene view as
// the viewpoint) and written to that file.
// A scene without a camera gets a perspective camera aimed at all of it; a scene without a
// light gets a headlight. Exit status: 0 written, 1 usage or scene not readable, 2 no GL
// context or the image or the VRML file not writable, 3 the image came out empty (nothing was
// drawn).
#include "headless/HeadlessContext.h"
#include "headless/HeadlessRender.h"
#include "headless/PngWriter.h"

#include <Tessaro/base/PoTessaro.h>
#include <Tessaro/vrml/PoToVRML2Action.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int usage()
{
  std::fprintf(stderr, "usage: tessaro-render [--size WIDTHxHEIGHT] [--vrml scene.wrl] scene.iv image.png\n");
  return 1;
}

bool parseSize(const char* text, int& width, int& height)
{
  char rest = 0;
  return std::sscanf(text, "%dx%d%c", &width, &height, &rest) == 2 && width > 0 && height > 0 && width <= 8192 &&
         height <= 8192;
}

bool writeVRML2(SoNode* scene, const char* path)
{
  PoToVRML2Action toVRML2;
  toVRML2.setFirstSceneViewSensitive(TRUE);
  toVRML2.apply(scene);
  SoVRMLGroup* converted = toVRML2.getVRML2SceneGraph();
  SoOutput out;
  if (!converted || !out.openFile(path))
    return false;
  out.setHeaderString("#VRML V2.0 utf8");
  SoWriteAction write(&out);
  write.apply(converted);
  out.closeFile();
  return true;
}

} // namespace

int main(int argc, char** argv)
{
  int width = 1024, height = 768;
  const char* scenePath = nullptr;
  const char* imagePath = nullptr;
  const char* vrmlPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--size") == 0) {
      if (++i == argc || !parseSize(argv[i], width, height))
        return usage();
    } else if (std::strcmp(argv[i], "--vrml") == 0) {
      if (++i == argc)
        return usage();
      vrmlPath = argv[i];
    } else if (!scenePath) {
      scenePath = argv[i];
    } else if (!imagePath) {
      imagePath = argv[i];
    } else {
      return usage();
    }
  }
  if (!scenePath || !imagePath)
    return usage();

  PoTessaro::init();

  SoInput in;
  if (!in.openFile(scenePath)) {
    std::fprintf(stderr, "%s: cannot open the scene file\n", scenePath);
    return 1;
  }
  SoSeparator* scene = SoDB::readAll(&in);
  if (!scene) {
    std::fprintf(stderr, "%s: cannot read the scene\n", scenePath);
    return 1;
  }
  scene->ref();
  if (vrmlPath && !writeVRML2(scene, vrmlPath)) {
    std::fprintf(stderr, "%s: cannot write the VRML 2 file %s\n", scenePath, vrmlPath);
    scene->unref();
    return 2;
  }
  SoSeparator* root = headless::addCameraAndLight(scene, width, height);
  root->ref();
  scene->unrefNoDelete();

  headless::HeadlessContext context(width, height);
  if (!context.isValid() || !headless::render(context, root)) {
    std::fprintf(stderr, "%s: no off-screen GL context of %dx%d\n", scenePath, width, height);
    root->unref();
    return 2;
  }
  const std::vector<unsigned char> pixels = context.readPixels();
  root->unref();

  std::string error;
  if (!headless::writePng(imagePath, width, height, pixels, &error)) {
    std::fprintf(stderr, "%s: %s\n", scenePath, error.c_str());
    return 2;
  }
  const int drawn = headless::countNonBackground(pixels);
  std::printf("%s -> %s (%dx%d, %d pixels drawn)\n", scenePath, imagePath, width, height, drawn);
  if (drawn == 0) {
    std::fprintf(stderr, "%s: the image is empty; nothing was drawn\n", scenePath);
    return 3;
  }
  return 0;
}
