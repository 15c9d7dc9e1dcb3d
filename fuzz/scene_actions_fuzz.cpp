// Fuzz target of what users draw and save: reads a scene file (the examples of every kit family
// and files the library writes are the seeds), writes it as text, reads that, writes it in the
// binary form and reads that (what the library writes in place of what Coin cannot write or read
// back is met by every read), then takes the last scene read through a bounding box, an
// off-screen render, a pick and a VRML 2 conversion (SceneActions.h). A bounding box of the scene
// first read, after the writes, checks that writing left it whole. Scenes with large meshes are
// left out, as in mesh_scene_fuzz, and so are the inputs that crash Coin itself (SceneSkips.h).
// After every input, no class of the library has gained or lost a field (FuzzSupport.h).
//
// With TESSARO_FUZZ_TRUNCATIONS set, each input is run cut after each of its bytes, and whole,
// all in the one process (scripts/fuzz --truncations): a file that ends early must read as cleanly
// as a whole one. A sanitizer report then says where the input was cut. Set to "k/n", it runs the
// k-th of n equal runs of cuts (from 0), so that the cuts of a long input share the cores.

#include "FuzzSupport.h"
#include "SceneActions.h"
#include "SceneSkips.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoCube.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#ifdef TESSARO_FUZZ_LSAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Runs one input. In a truncation run `lastActed` holds the text write of the last cut that went
// through the actions: a cut that reads as the same graph (most cuts that read end inside a
// comment or between two nodes) gives them nothing new, and is only read.
void runScene(const uint8_t* data, size_t size, std::string* lastActed = nullptr)
{
  const fuzz::FieldCountCheck fieldCounts;
  if (fuzz::crashesCoin(data, size))
    return;
  SoInput in;
  in.setBuffer(data, size);
  SoSeparator* scene = SoDB::readAll(&in);
  if (!scene)
    return;
  scene->ref();
  if (lastActed) {
    std::string written = fuzz::writeToMemory(scene, false);
    if (written == *lastActed) {
      scene->unref();
      return;
    }
    *lastActed = std::move(written);
  }
  if (fuzz::meshesAreSmall(scene))
    fuzz::applyFileAndSceneActions(scene);
  scene->unref();
}

// A first render, bounding box, pick and conversion, before the first input: the GL context is
// made, and Mesa compiles the shader variants that most scenes draw with (faces lit and unlit,
// lines, points, bitmap and polygon text, transparency, two-sided lighting), and Coin and the
// library fill their caches. A fuzzing process pays this once; a replay, once per seed.
void warmUpScene()
{
  SoInput in;
  static const char shapes[] =
    "#Inventor V2.1 ascii\n"
    "Separator { Cube { }\n"
    "  Separator { ShapeHints { vertexOrdering COUNTERCLOCKWISE shapeType UNKNOWN_SHAPE_TYPE }\n"
    "    Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0 ] } FaceSet { } }\n"
    "  Separator { LightModel { model BASE_COLOR } BaseColor { rgb 1 0 0 }\n"
    "    Coordinate3 { point [ 0 0 0, 1 1 0, 2 0 0 ] } LineSet { } PointSet { }\n"
    "    DrawStyle { style LINES } Sphere { } Text2 { string \"0\" } }\n"
    "  Separator { Material { transparency 0.5 } Sphere { } }\n"
    "  Separator { Font { size 1 } Text3 { string \"0.5\" } AsciiText { string \"x\" } } }\n";
  in.setBuffer(shapes, sizeof(shapes) - 1);
  SoSeparator* scene = SoDB::readAll(&in);
  if (!scene) {
    scene = new SoSeparator;
    scene->addChild(new SoCube);
  }
  scene->ref();
  fuzz::applySceneActions(scene);
  scene->unref();
}

[[maybe_unused]] const bool g_warmUpSet = (fuzz::warmUp() = &warmUpScene, true);

// Where the input of a truncation run is cut, for the report of a finding.
size_t g_cut = 0;

void reportCut(const char*)
{
  fprintf(stderr, "scene_actions_fuzz: the input was cut after %zu bytes\n", g_cut);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::startQuietly();
  static const char* const truncations = std::getenv("TESSARO_FUZZ_TRUNCATIONS");
  if (!truncations) {
    runScene(data, size);
    return 0;
  }
#ifdef TESSARO_FUZZ_LSAN
  __asan_set_error_report_callback(&reportCut);
#endif
  unsigned long part = 0, parts = 1;
  if (std::sscanf(truncations, "%lu/%lu", &part, &parts) != 2 || parts == 0 || part >= parts) {
    part = 0;
    parts = 1;
  }
  const size_t cuts = size + 1;
  std::string lastActed;
  for (g_cut = cuts * part / parts; g_cut < cuts * (part + 1) / parts; ++g_cut)
    runScene(data, g_cut, &lastActed);
  return 0;
}
