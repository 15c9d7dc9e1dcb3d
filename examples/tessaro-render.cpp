// tessaro-render: renders a scene file headless (OSMesa) and writes it as a PNG image.
//
//   tessaro-render [--size WIDTHxHEIGHT] [--background R,G,B] [--vrml scene.wrl] scene.iv image.png
//
// A scene may choose its own size and background in a comment line among its first comment
// lines, e.g. "# Render: --size 1800x1350 --background 1,1,1" (a figure for a page: dark text
// on white); the options of the command line win over it. The default is 1024x768 on black.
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
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int usage()
{
  std::fprintf(
    stderr, "usage: tessaro-render [--size WIDTHxHEIGHT] [--background R,G,B] [--vrml scene.wrl] scene.iv image.png\n");
  return 1;
}

bool parseSize(const char* text, int& width, int& height)
{
  char rest = 0;
  return std::sscanf(text, "%dx%d%c", &width, &height, &rest) == 2 && width > 0 && height > 0 && width <= 8192 &&
         height <= 8192;
}

bool parseColor(const char* text, SbColor& color)
{
  float r = 0, g = 0, b = 0;
  char rest = 0;
  if (std::sscanf(text, "%f,%f,%f%c", &r, &g, &b, &rest) != 3)
    return false;
  for (float c : {r, g, b})
    if (!(c >= 0.0f && c <= 1.0f))
      return false;
  color.setValue(r, g, b);
  return true;
}

// The options of the "# Render:" line among the comment lines at the top of the scene file;
// empty when there is none.
std::vector<std::string> sceneOptions(const char* path)
{
  std::vector<std::string> options;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line) && !line.empty() && line[0] == '#') {
    const std::string key = "# Render:";
    if (line.compare(0, key.size(), key) != 0)
      continue;
    std::istringstream words(line.substr(key.size()));
    std::string word;
    while (words >> word)
      options.push_back(word);
    break;
  }
  return options;
}

struct RenderOptions {
  int width = 1024, height = 768;
  SbColor background = SbColor(0, 0, 0);
  bool sizeGiven = false, backgroundGiven = false;
};

// Reads --size and --background at args[i] (advancing i past the value); false for another
// word or a bad value.
bool parseRenderOption(const std::vector<std::string>& args, size_t& i, RenderOptions& options, bool& bad)
{
  bad = false;
  if (args[i] != "--size" && args[i] != "--background")
    return false;
  const bool size = args[i] == "--size";
  if (++i == args.size()) {
    bad = true;
    return true;
  }
  if (size) {
    bad = !parseSize(args[i].c_str(), options.width, options.height);
    options.sizeGiven = true;
  } else {
    bad = !parseColor(args[i].c_str(), options.background);
    options.backgroundGiven = true;
  }
  return true;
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
  RenderOptions command;
  const char* scenePath = nullptr;
  const char* imagePath = nullptr;
  const char* vrmlPath = nullptr;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    bool bad = false;
    if (parseRenderOption(args, i, command, bad)) {
      if (bad)
        return usage();
    } else if (args[i] == "--vrml") {
      if (++i == args.size())
        return usage();
      vrmlPath = argv[i + 1];
    } else if (!scenePath) {
      scenePath = argv[i + 1];
    } else if (!imagePath) {
      imagePath = argv[i + 1];
    } else {
      return usage();
    }
  }
  if (!scenePath || !imagePath)
    return usage();

  RenderOptions options;
  const std::vector<std::string> fromScene = sceneOptions(scenePath);
  for (size_t i = 0; i < fromScene.size(); ++i) {
    bool bad = false;
    if (!parseRenderOption(fromScene, i, options, bad) || bad) {
      std::fprintf(stderr, "%s: the \"# Render:\" line takes --size WIDTHxHEIGHT and --background R,G,B only\n",
                   scenePath);
      return 1;
    }
  }
  if (command.sizeGiven) {
    options.width = command.width;
    options.height = command.height;
  }
  if (command.backgroundGiven)
    options.background = command.background;
  const int width = options.width, height = options.height;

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
  if (!context.isValid() || !headless::render(context, root, options.background)) {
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
  const int drawn = headless::countNonBackground(pixels, options.background);
  std::printf("%s -> %s (%dx%d, %d pixels drawn)\n", scenePath, imagePath, width, height, drawn);
  if (drawn == 0) {
    std::fprintf(stderr, "%s: the image is empty; nothing was drawn\n", scenePath);
    return 3;
  }
  return 0;
}
