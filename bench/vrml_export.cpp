// The VRML 2 export (PoToVRML2Action) of scenes with long child lists: a rectangle beside N empty
// groups, and N sibling kits, each a separator holding a translation and a rectangle, outside any
// view and inside the scene of one scene view. Each row gives the mean time of an export of the
// built scene over three (the Coin rows: over one), and the shapes of its result. The export is
// linear in the scene, so 8,000 costs at most ten times 1,000, and kits inside a scene view cost
// what they cost outside one. The Coin rows time the scene-graph library's own converter on the
// same sibling kits, for comparison. The first row exports the same kits before and after one
// export of a rectangle beside 8,000 empty groups, in one process: a large export leaves nothing
// that slows the later ones.
#include <Tessaro/base/PoTessaro.h>
#include <Tessaro/legends/PoRectangle.h>
#include <Tessaro/views/PoSceneView.h>
#include <Tessaro/vrml/PoToVRML2Action.h>

#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/VRMLnodes/SoVRMLShape.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoToVRML2Action.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

namespace {

void init()
{
  static bool done = false;
  if (!done) {
    PoTessaro::init();
    done = true;
  }
}

SoSeparator* emptyGroups(int n)
{
  auto* root = new SoSeparator;
  root->ref();
  root->addChild(new PoRectangle);
  for (int i = 0; i < n; ++i)
    root->addChild(new SoGroup);
  return root;
}

SoSeparator* siblingKits(int n)
{
  auto* root = new SoSeparator;
  root->ref();
  for (int i = 0; i < n; ++i) {
    auto* kit = new SoSeparator;
    auto* translation = new SoTranslation;
    translation->translation.setValue(float(i % 100), float(i / 100), 0.0f);
    kit->addChild(translation);
    kit->addChild(new PoRectangle);
    root->addChild(kit);
  }
  return root;
}

// The same kits as the scene of one scene view.
SoSeparator* siblingKitsInSceneView(int n)
{
  SoSeparator* kits = siblingKits(n);
  auto* view = new PoSceneView;
  view->setPart("cameraKit.camera", new SoPerspectiveCamera);
  view->setPart("scene", kits);
  kits->unref();
  auto* root = new SoSeparator;
  root->ref();
  root->addChild(view);
  return root;
}

// Counted by a walk of the children rather than a search: a search keeps a path to every hit,
// and the scene-graph library takes each path off every list it passes through one by one.
int countShapes(SoNode* node)
{
  if (!node)
    return 0;
  int shapes = node->isOfType(SoVRMLShape::getClassTypeId()) ? 1 : 0;
  if (const SoChildList* children = node->getChildren())
    for (int i = 0; i < children->getLength(); ++i)
      shapes += countShapes((*children)[i]);
  return shapes;
}

template <class Action>
void exportScene(benchmark::State& state, SoSeparator* (*scene)(int))
{
  init();
  SoSeparator* root = scene(int(state.range(0)));
  // The kits build before the timing, and the result is freed outside it: the rows time the
  // export alone.
  SoGetBoundingBoxAction build{SbViewportRegion()};
  build.apply(root);
  for (auto _ : state) {
    auto* action = new Action;
    action->apply(root);
    state.PauseTiming();
    delete action;
    state.ResumeTiming();
  }
  Action counted;
  counted.apply(root);
  state.counters["shapes"] = countShapes(counted.getVRML2SceneGraph());
  root->unref();
}

// Microseconds a kit of the export of `kits` (n of them), the median of five; each result is
// freed outside the timing.
double microsPerKit(SoSeparator* kits, int n)
{
  std::vector<double> times;
  for (int i = 0; i < 5; ++i) {
    PoToVRML2Action action;
    const auto start = std::chrono::steady_clock::now();
    action.apply(kits);
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / n);
  }
  std::sort(times.begin(), times.end());
  return times[2];
}

// The export of n kits before and after one export of a rectangle beside 8,000 empty groups, in
// microseconds a kit. The kits are built, and export once untimed, before both.
std::array<double, 2> aroundLargeExport(int n)
{
  SoSeparator* kits = siblingKits(n);
  SoGetBoundingBoxAction build{SbViewportRegion()};
  build.apply(kits);
  PoToVRML2Action().apply(kits);
  const double fresh = microsPerKit(kits, n);
  SoSeparator* large = emptyGroups(8000);
  PoToVRML2Action().apply(large);
  large->unref();
  const double after = microsPerKit(kits, n);
  kits->unref();
  return {fresh, after};
}

// N kits exported before ("fresh") and after ("after") one export of a rectangle beside 8,000
// empty groups, in microseconds a kit; the row's time is that of an export after. Each row runs in
// a child process, a copy of this one before any other row has exported (these rows come first),
// so that what an export leaves behind shows in its own row only.
void BM_ExportKitsAroundLargeExport(benchmark::State& state)
{
  init();
  const int n = int(state.range(0));
  for (auto _ : state) {
    std::array<double, 2> times{0.0, 0.0};
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      times = aroundLargeExport(n);
      const bool written = write(fds[1], times.data(), sizeof(times)) == ssize_t(sizeof(times));
      _exit(written ? 0 : 1);
    }
    close(fds[1]);
    const bool read = pid > 0 && ::read(fds[0], times.data(), sizeof(times)) == ssize_t(sizeof(times));
    close(fds[0]);
    if (pid > 0)
      waitpid(pid, nullptr, 0);
    if (!read) {
      state.SkipWithError("the child process gave no times");
      break;
    }
    state.SetIterationTime(times[1] * n * 1e-6);
    state.counters["fresh_us"] = times[0];
    state.counters["after_us"] = times[1];
    state.counters["after/fresh"] = times[1] / times[0];
  }
}

void BM_ExportEmptyGroups(benchmark::State& state)
{
  exportScene<PoToVRML2Action>(state, emptyGroups);
}

void BM_ExportSiblingKits(benchmark::State& state)
{
  exportScene<PoToVRML2Action>(state, siblingKits);
}

void BM_ExportSiblingKitsInSceneView(benchmark::State& state)
{
  exportScene<PoToVRML2Action>(state, siblingKitsInSceneView);
}

void BM_CoinConverterSiblingKits(benchmark::State& state)
{
  exportScene<SoToVRML2Action>(state, siblingKits);
}

// N = 1,000 to 8,000, each export timed three times (the Coin rows, far slower, once).
void exportSizes(benchmark::internal::Benchmark* rows)
{
  for (int n : {1000, 2000, 4000, 8000})
    rows->Arg(n);
  rows->Unit(benchmark::kMillisecond);
}

// N = 2,000 to 16,000 inside a scene view, beside the same 16,000 kits outside one.
void sceneViewSizes(benchmark::internal::Benchmark* rows)
{
  for (int n : {2000, 4000, 8000, 16000})
    rows->Arg(n);
  rows->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_ExportKitsAroundLargeExport)
  ->Arg(1000)
  ->Arg(8000)
  ->Iterations(1)
  ->UseManualTime()
  ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportEmptyGroups)->Apply(exportSizes)->Iterations(3);
BENCHMARK(BM_ExportSiblingKits)->Apply(exportSizes)->Iterations(3);
BENCHMARK(BM_ExportSiblingKits)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportSiblingKitsInSceneView)->Apply(sceneViewSizes)->Iterations(3);
BENCHMARK(BM_CoinConverterSiblingKits)->Apply(exportSizes)->Iterations(1);
