// What the fuzz targets share: starting the library with its messages silenced (a fuzzer feeds
// mostly broken input, and the messages are the expected answer), and, for compilers without
// libFuzzer, a main that runs the files named on its command line.
#ifndef TESSARO_FUZZ_SUPPORT_H
#define TESSARO_FUZZ_SUPPORT_H

#include <Tessaro/base/PoDebugError.h>
#include <Tessaro/base/PoTessaro.h>
#include <Tessaro/mesh/PbMesh.h>
#include <Tessaro/properties/PoMeshProperty.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/lists/SoTypeList.h>
#include <Inventor/nodekits/SoNodeKit.h>

#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TESSARO_FUZZ_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARO_FUZZ_LSAN 1
#endif
#endif
#ifdef TESSARO_FUZZ_LSAN
#include <sanitizer/lsan_interface.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

inline void quiet(const SoError*, void*) {}

// The field container classes (nodes, engines) that Coin registers itself, as the library starts
// it, before the library registers its own (SceneSkips.h tells them apart).
inline SoTypeList& coinContainerTypes()
{
  static SoTypeList types;
  return types;
}

// A node or engine of each of the library's classes that make instances, made at start-up and
// kept, with the number of fields its class had then. A file that gives a class a field it does
// not have leaves the class with more; the next node of the class finds that field at an address
// outside it, which crashes later, in another input, far from the cause.
struct LibraryClass {
  SoFieldContainer* instance;
  int fields;
};

inline std::vector<LibraryClass>& libraryClasses()
{
  static std::vector<LibraryClass> classes;
  return classes;
}

inline int fieldCount(const SoFieldContainer* instance)
{
  const SoFieldData* data = instance->getFieldData();
  return data ? data->getNumFields() : 0;
}

inline void keepLibraryClasses()
{
  SoTypeList all;
  SoType::getAllDerivedFrom(SoFieldContainer::getClassTypeId(), all);
  for (int i = 0; i < all.getLength(); ++i) {
    if (coinContainerTypes().find(all[i]) >= 0 || !all[i].canCreateInstance())
      continue;
    auto* instance = static_cast<SoFieldContainer*>(all[i].createInstance());
    if (!instance)
      continue;
    instance->ref();
    libraryClasses().push_back({instance, fieldCount(instance)});
  }
}

// Aborts, naming the class, when an input changed the number of fields of a library class.
inline void checkFieldCounts()
{
  for (const LibraryClass& kept : libraryClasses()) {
    const int now = fieldCount(kept.instance);
    if (now != kept.fields) {
      fprintf(stderr, "fuzz: the input left %s with %d fields, where it had %d\n",
              kept.instance->getTypeId().getName().getString(), now, kept.fields);
      std::abort();
    }
  }
}

// Checks the field counts when the input's run ends, whichever way it returns.
struct FieldCountCheck {
  FieldCountCheck() = default;
  FieldCountCheck(const FieldCountCheck&) = delete;
  FieldCountCheck& operator=(const FieldCountCheck&) = delete;
  ~FieldCountCheck() { checkFieldCounts(); }
};

// The examples' File nodes name the meshes they share (mixed_block.iv.inc), kept beside them;
// an input read from memory finds them through Coin's search directories, in which every
// directory of the examples is put (in order of name). Without them the seeds made from those
// examples would hold no mesh.
inline void findExampleFiles()
{
#ifdef TESSARO_FUZZ_EXAMPLES
  std::error_code error;
  std::vector<std::string> directories;
  for (const auto& entry : std::filesystem::directory_iterator(TESSARO_FUZZ_EXAMPLES, error))
    if (entry.is_directory(error))
      directories.push_back(entry.path().string());
  std::sort(directories.begin(), directories.end());
  for (const std::string& directory : directories)
    SoInput::addDirectoryLast(directory.c_str());
#endif
}

// Starts the library once; call at the top of every input. Coin keeps what it allocates at
// start-up until the process ends, some of it with no pointer left to it: LeakSanitizer ignores
// those allocations and still reports every later leak.
inline void startQuietly()
{
  static const bool started = [] {
#ifdef TESSARO_FUZZ_LSAN
    __lsan::ScopedDisabler startUp;
#endif
    SoDB::init();
    SoNodeKit::init();
    findExampleFiles();
    SoType::getAllDerivedFrom(SoFieldContainer::getClassTypeId(), coinContainerTypes());
    PoTessaro::init();
    keepLibraryClasses();
    SoReadError::setHandlerCallback(&quiet, nullptr);
    SoDebugError::setHandlerCallback(&quiet, nullptr);
    PoDebugError::setHandlerCallback(&quiet, nullptr);
    return true;
  }();
  (void)started;
}

// Meshes beyond this many nodes or cells are left out: they cost time, and a fuzzer that waits
// on them finds nothing else.
const int c_maxMeshSize = 1 << 16;

// Whether every mesh property node of the scene holds a mesh small enough to draw quickly.
inline bool meshesAreSmall(SoNode* scene)
{
  SoSearchAction search;
  search.setType(PoMeshProperty::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  search.apply(scene);
  const SoPathList& paths = search.getPaths();
  for (int i = 0; i < paths.getLength(); ++i) {
    const PbMesh* mesh = static_cast<PoMeshProperty*>(paths[i]->getTail())->getMesh();
    if (mesh && (mesh->getNumNodes() > c_maxMeshSize || mesh->getNumCells() > c_maxMeshSize))
      return false;
  }
  return true;
}

// What a target does once, before its first input, besides starting the library (null for
// nothing): work that every input would otherwise pay the first time, such as a first render.
inline void (*&warmUp())()
{
  static void (*work)() = nullptr;
  return work;
}

} // namespace fuzz

// libFuzzer calls this once, before the first input. The start-up is then neither timed as part
// of the first input (every replayed seed is a first input) nor taken for allocations of that
// input, which made libFuzzer run it a second time to look for a leak.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz::startQuietly();
  if (void (*work)() = fuzz::warmUp())
    work();
  return 0;
}

#ifdef TESSARO_FUZZ_STANDALONE
int main(int argc, char** argv)
{
  LLVMFuzzerInitialize(&argc, &argv);
  for (int i = 1; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    const std::string input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }
  return 0;
}
#endif

#endif
