// tessaro-field-sweep: for every field of every library kit of the scenes, one changed value
// made after a first render and made before any; a kit that keeps something of its earlier build
// writes other generated parts, or draws another picture.
//
//   tessaro-field-sweep [--size N] [--png DIR] [--only TEXT] scene.iv...
//
// --size N     builds the kits in renders of N x 3N/4 pixels and also compares the pictures (0,
//              the default: in callback actions, comparing the written scenes only, which hold
//              every generated part and are as exact)
// --png DIR    writes the two pictures of every change that differs into DIR, and the two
//              written scenes of the first one (after.iv, before.iv)
// --only TEXT  tries only the changes whose description holds TEXT
//
// Prints one line for every change that differs and a summary; exit status 1 when any differs.
// Run it with COIN_FORCE_FREETYPE_OFF=1, as the tests run.
#include "FieldChanges.h"
#include "TessaroTest.h"

#include "headless/PngWriter.h"

#include <Tessaro/base/PoDebugError.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

void quiet(const SoError*, void*) {}

std::string fileName(const std::string& path)
{
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int main(int argc, char** argv)
{
  int size = 0;
  std::string pngDir, only;
  bool list = false, dumped = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--size" && i + 1 < argc)
      size = std::atoi(argv[++i]);
    else if (arg == "--png" && i + 1 < argc)
      pngDir = argv[++i];
    else if (arg == "--list")
      list = true;
    else if (arg == "--only" && i + 1 < argc)
      only = argv[++i];
    else
      files.push_back(arg);
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: tessaro-field-sweep [--size N] [--png DIR] [--only TEXT] scene.iv...\n");
    return 2;
  }
  tessaroTestInit();
  // Values that a kit refuses are warned of alike in both orders; only the results count here.
  PoDebugError::setHandlerCallback(&quiet, nullptr);
  SoDebugError::setHandlerCallback(&quiet, nullptr);
  SoReadError::setHandlerCallback(&quiet, nullptr);

  int tried = 0, differing = 0, pictures = 0, failed = 0, replaced = 0, number = 0;
  std::map<std::string, int> skippedTypes;
  for (const std::string& file : files) {
    SoInput in;
    if (!in.openFile(file.c_str(), TRUE)) {
      std::printf("UNREADABLE %s\n", file.c_str());
      continue;
    }
    SoSeparator* scene = SoDB::readAll(&in);
    if (!scene) {
      std::printf("UNREADABLE %s\n", file.c_str());
      continue;
    }
    scene->ref();
    std::vector<std::string> skipped;
    const std::vector<FieldChange> changes = changesOf(file, scene, &skipped);
    if (list) {
      // Kits inside another library kit (its parts) are marked "in".
      std::set<SoBaseKit*> inner;
      for (SoBaseKit* kit : libraryKits(scene))
        for (SoBaseKit* below : libraryKits(kit))
          if (below != kit)
            inner.insert(below);
      const std::vector<SoBaseKit*> kits = libraryKits(scene);
      for (const FieldChange& change : changes)
        std::printf("LIST %s %s\n", inner.count(kits[change.kit]) ? "in " : "top", describe(change).c_str());
      for (const std::string& s : skipped)
        std::printf("SKIP %s\n", s.c_str());
      scene->unref();
      continue;
    }
    scene->unref();
    for (const std::string& s : skipped)
      ++skippedTypes[s.substr(0, s.find(' '))];
    for (const FieldChange& change : changes) {
      const std::string text = describe(change);
      if (!only.empty() && text.find(only) == std::string::npos)
        continue;
      ++tried;
      const ChangedScene after = changedScene(change, true, size);
      const ChangedScene before = changedScene(change, false, size);
      if (after.replaced) {
        ++replaced;
        continue;
      }
      if (!after.ok || !before.ok) {
        ++failed;
        std::printf("NOT SET %s\n", text.c_str());
        continue;
      }
      const bool partsDiffer = after.written != before.written;
      const bool pictureDiffers = after.picture != before.picture;
      if (!partsDiffer && !pictureDiffers)
        continue;
      ++differing;
      pictures += pictureDiffers;
      std::printf("%s %s\n", pictureDiffers ? "PICTURE" : "PARTS  ", text.c_str());
      if (!pngDir.empty() && partsDiffer && !dumped) {
        // The written scenes of the first change that differs, for a diff.
        dumped = true;
        std::ofstream(pngDir + "/after.iv") << after.written;
        std::ofstream(pngDir + "/before.iv") << before.written;
      }
      if (!pngDir.empty() && pictureDiffers) {
        ++number;
        const std::string stem =
          pngDir + "/" + std::to_string(number) + "-" + fileName(file) + "-" + change.kitType + "." + change.field;
        std::printf("        %s-after.png, %s-before.png\n", stem.c_str(), stem.c_str());
        headless::writePng(stem + "-after.png", size, size * 3 / 4, after.picture);
        headless::writePng(stem + "-before.png", size, size * 3 / 4, before.picture);
      }
      std::fflush(stdout);
    }
  }
  std::printf("%d changes tried, %d differ (%d in the picture), %d not set, %d of kits that a build replaced\n",
              tried - replaced, differing, pictures, failed, replaced);
  for (const auto& [type, count] : skippedTypes)
    std::printf("  %d fields of type %s have no change\n", count, type.c_str());
  return differing ? 1 : 0;
}
