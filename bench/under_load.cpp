// The library on a busy machine: one spinning process per core runs in the background for the
// whole program (they end by themselves after TESSARO_BENCH_LOAD_SECONDS, 300 by default, or when
// this program ends), and every row builds by turns on one thread and on every core under that
// same load: the level surfaces of the 256^3 tangle image and of the 6 M tangle tetrahedra, the
// plane cut of the 256^3 grid, and the one-level contour lines of 1000^2 and 2000^2 grids. Each
// row runs twice: back to back, and with a pause before every build, as an application rebuilds
// after the user's input. The two differ on one thread: a thread that never rests can keep a core
// to itself beside the spinners, one that rests wakes to share a core with one. At the end the
// program prints, per row, the median time of a build on one thread and on every core and the
// speed-up between them. TESSARO_BENCH_LOAD=0 runs the same rows on the quiet machine.
#include "TetMeshInput.h"
#include "inputs.h"

#include <Tessaro/attributes/PbIsovaluesList.h>
#include <Tessaro/base/PoTessaro.h>
#include <Tessaro/mesh/PbRegularCartesianGrid2D.h>
#include <Tessaro/mesh/PbRegularCartesianGrid3D.h>
#include <Tessaro/meshalgo/PiContouringLines.h>
#include <Tessaro/meshnodes/PoMeshCrossSection.h>
#include <Tessaro/meshnodes/PoMeshLevelSurf.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One spinning child process per core, started before the first row. Each ends by itself at its
// deadline or when this program ends (the parent-death signal), and is stopped by its process id
// when the program ends normally.
class Load {
public:
  Load()
  {
    const char* wanted = std::getenv("TESSARO_BENCH_LOAD");
    if (wanted && std::string(wanted) == "0")
      return;
    const char* seconds = std::getenv("TESSARO_BENCH_LOAD_SECONDS");
    const int duration = seconds && std::atoi(seconds) > 0 ? std::atoi(seconds) : 300;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const pid_t parent = getpid();
    for (unsigned c = 0; c < cores; ++c) {
      const pid_t pid = fork();
      if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
          _exit(0);
        spin(duration);
        _exit(0);
      }
      if (pid > 0)
        m_children.push_back(pid);
    }
    std::fprintf(stderr, "load: %zu spinning processes for at most %d s\n", m_children.size(), duration);
  }
  ~Load()
  {
    for (pid_t pid : m_children)
      kill(pid, SIGKILL);
    for (pid_t pid : m_children)
      waitpid(pid, nullptr, 0);
  }
  Load(const Load&) = delete;
  Load& operator=(const Load&) = delete;

private:
  static void spin(int duration)
  {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(duration);
    volatile unsigned long counter = 0;
    while (std::chrono::steady_clock::now() < end)
      for (int k = 0; k < 1000000; ++k)
        counter = counter + 1;
  }
  std::vector<pid_t> m_children;
};

// Median iteration times per row and thread count, printed side by side at the end.
struct Figures {
  std::map<std::string, std::map<int, double>> medians;
  ~Figures()
  {
    if (medians.empty())
      return;
    std::printf("\n%-40s %14s %14s %10s\n", "row", "1 thread (ms)", "all cores (ms)", "speed-up");
    for (const auto& [row, byThreads] : medians) {
      const auto one = byThreads.find(1), all = byThreads.find(0);
      if (one == byThreads.end() || all == byThreads.end())
        continue;
      std::printf("%-40s %14.2f %14.2f %9.2fx\n", row.c_str(), one->second, all->second, one->second / all->second);
    }
  }
};

Figures figures;
Load load;

// The rest before every build of a paused row, and how many iterations such a row runs.
constexpr int c_pauseMs = 50;
constexpr int c_pausedIterations = 20;

double median(std::vector<double> values)
{
  if (values.empty())
    return 0.0;
  std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// Each iteration runs `step` on one thread and on every core by turns, the order swapped every
// iteration, so that both see the machine as it is at that moment; with `paused`, each build
// follows a rest of c_pauseMs. Keeps the median wall time of each side.
template <class Step>
void timeRow(benchmark::State& state, std::string row, bool paused, Step&& step)
{
  if (paused)
    row += ", after a pause";
  auto build = [&](int threads) {
    if (threads > 0)
      setenv("TESSARO_THREADS", std::to_string(threads).c_str(), 1);
    else
      unsetenv("TESSARO_THREADS");
    if (paused)
      std::this_thread::sleep_for(std::chrono::milliseconds(c_pauseMs));
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  build(1); // the first builds size the tables every later one keeps
  build(0);
  std::vector<double> oneThread, everyCore;
  bool oneFirst = true;
  for (auto _ : state) {
    const double first = build(oneFirst ? 1 : 0), second = build(oneFirst ? 0 : 1);
    oneThread.push_back(oneFirst ? first : second);
    everyCore.push_back(oneFirst ? second : first);
    oneFirst = !oneFirst;
    state.SetIterationTime((first + second) / 1000.0);
  }
  unsetenv("TESSARO_THREADS");
  figures.medians[row][1] = median(oneThread);
  figures.medians[row][0] = median(everyCore);
}

PbMesh3D* tangleImage()
{
  static std::unique_ptr<PbMesh3D> mesh;
  if (!mesh) {
    const bench_inputs::Field& field = bench_inputs::kTangle;
    const float lo = float(field.lo), hi = float(field.hi);
    mesh.reset(new PbRegularCartesianGrid3D(256, 256, 256, lo, lo, lo, hi, hi, hi, TRUE));
    const std::vector<float> values = bench_inputs::genImage(field, 256);
    mesh->addValuesSet(0, values.data(), "field");
  }
  return mesh.get();
}

PbMesh3D* tangleTets()
{
  TetMeshInput& input = tetMeshInput(bench_inputs::kTangle, 100);
  if (!input.mesh->getValuesSet(0))
    input.mesh->addValuesSet(0, input.scalar.data(), "field");
  return input.mesh.get();
}

void levelSurface(benchmark::State& state, const char* row, PbMesh3D* mesh)
{
  PoTessaro::init();
  PoMeshLevelSurf* kit = new PoMeshLevelSurf;
  kit->ref();
  kit->valuesIndex = 0;
  kit->levelValue = float(bench_inputs::kTangle.iso);
  kit->setMesh(mesh);
  kit->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  timeRow(state, row, state.range(0) != 0, [kit] { kit->touchKit(); });
  kit->unref();
}

void BM_LevelSurfTangleImage256(benchmark::State& state)
{
  levelSurface(state, "level surface 256^3 grid", tangleImage());
}
void BM_LevelSurfTangleTets6M(benchmark::State& state)
{
  levelSurface(state, "level surface 6 M tets", tangleTets());
}

// The plane through (0.03, 0.02, 0.01) of normal (3, 2, 1)/sqrt(14) in the grid's axes.
void BM_PlaneCutTangleGrid256(benchmark::State& state)
{
  PoTessaro::init();
  setenv("OIV_QORVAL_CROSS_SECTION_METHOD", "INTERSECTION", 1);
  PoMeshCrossSection* kit = new PoMeshCrossSection;
  kit->ref();
  const SbVec3f normal(3, 2, 1);
  kit->plane = SbPlane(normal / normal.length(), SbVec3f(0.03f, 0.02f, 0.01f));
  kit->setMesh(tangleImage());
  kit->setUpdateMethod(PoBase::UPDATE_IMMEDIATE);
  timeRow(state, "plane cut 256^3 grid", state.range(0) != 0, [kit] { kit->touchKit(); });
  kit->unref();
  unsetenv("OIV_QORVAL_CROSS_SECTION_METHOD");
}

// The reference field at its middle value on an n x n grid over [0, 1]^2.
void BM_LinesOneLevel(benchmark::State& state)
{
  PoTessaro::init();
  const int n = int(state.range(0));
  PbRegularCartesianGrid2D grid(n, n, 0.0f, 0.0f, 1.0f, 1.0f, TRUE);
  float lo = 0.0f, hi = 0.0f;
  const std::vector<float> field = bench_inputs::genContourField(n, lo, hi);
  // The reference runs x fastest; the grid's nodes run y fastest.
  std::vector<float> values(field.size());
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      values[std::size_t(i) * n + j] = field[std::size_t(j) * n + i];
  const float level = float(bench_inputs::contourValues(lo, hi, 1)[0]);
  PbIsovaluesList list;
  list.setIrregularIsoList(1, &level);
  PiContouringLines engine;
  engine.setIsovaluesList(&list);
  Tisoline_list lines{};
  const std::string row = "one-level lines " + std::to_string(n) + "^2";
  timeRow(state, row, state.range(1) != 0, [&] {
    engine.setMesh(&grid, nullptr);
    engine.getLines(values.data(), nullptr, &lines);
    benchmark::DoNotOptimize(lines.num_isolines);
  });
  state.counters["lines"] = lines.num_isolines;
}

// Each row back to back for as long as --benchmark_min_time asks, then after a pause for a fixed
// number of iterations (last argument 1). An iteration is one build on each side.
template <class Fn>
void addRows(const char* name, Fn fn, std::vector<std::int64_t> leading = {})
{
  for (std::int64_t paused : {0, 1}) {
    std::vector<std::int64_t> args = leading;
    args.push_back(paused);
    benchmark::internal::Benchmark* row = benchmark::RegisterBenchmark(name, fn);
    row->Args(args)->UseManualTime()->Unit(benchmark::kMillisecond);
    if (paused)
      row->Iterations(c_pausedIterations);
  }
}

const bool registered = [] {
  addRows("BM_LevelSurfTangleImage256", BM_LevelSurfTangleImage256);
  addRows("BM_LevelSurfTangleTets6M", BM_LevelSurfTangleTets6M);
  addRows("BM_PlaneCutTangleGrid256", BM_PlaneCutTangleGrid256);
  for (std::int64_t n : {1000, 2000})
    addRows("BM_LinesOneLevel", BM_LinesOneLevel, {n});
  return true;
}();

} // namespace
