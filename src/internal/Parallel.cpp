#include "internal/Parallel.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#if defined(TESSARO_WITH_TBB)
#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>
#include <tbb/task_scheduler_observer.h>
#endif

#if defined(TESSARO_WITH_TBB) && defined(__linux__)
#include <sched.h>
#include <sys/syscall.h>
#endif

namespace tessaro::parallel {
namespace {

std::atomic<int> g_override{0};
std::atomic<std::size_t> g_minPerThreadOverride{0};

// The index threadIndex() gives, and whether the thread runs a loop's body: a loop started from a
// body runs on that thread alone, so that a thread never takes up another part of the outer loop
// while its own (and the scratch its index names) is unfinished.
thread_local int t_index = 0;
thread_local bool t_inBody = false;

struct BodyScope {
  int savedIndex = t_index;
  bool savedInBody = t_inBody;
  explicit BodyScope(int index)
  {
    t_index = index;
    t_inBody = true;
  }
  ~BodyScope()
  {
    t_index = savedIndex;
    t_inBody = savedInBody;
  }
  BodyScope(const BodyScope&) = delete;
  BodyScope& operator=(const BodyScope&) = delete;
};

int machineCores()
{
#if defined(TESSARO_WITH_TBB)
  return std::max(1, tbb::info::default_concurrency());
#else
  return 1; // built without a threading runtime: every loop runs on the calling thread
#endif
}

#if defined(TESSARO_WITH_TBB) && defined(__linux__)
// The kernel's scheduling attributes (sched_setattr(2)), in their first layout; the C library may
// not declare them.
struct SchedAttributes {
  std::uint32_t size;
  std::uint32_t policy;
  std::uint64_t flags;
  std::int32_t nice;
  std::uint32_t priority;
  std::uint64_t runtime; ///< the time slice a normal thread asks for, in ns (0: the default)
  std::uint64_t deadline;
  std::uint64_t period;
};

// The slice the workers ask for. On a busy machine a woken worker then takes a core from a
// program running a longer slice within tens of microseconds, where with the default slice it
// waits for the next scheduler tick (4 ms at 250 Hz) while the loop's other threads wait for its
// part. Kernels without slices of their own choosing ignore it.
constexpr std::uint64_t c_workerSliceNs = 300'000;
constexpr std::uint64_t c_resetOnFork = 0x01; // SCHED_FLAG_RESET_ON_FORK

// Asks for that slice once per thread, keeping its policy and nice value (a slice already
// shorter, or a policy other than the normal ones, is left alone). Only the slice changes, not
// the thread's share of the machine.
void askShortSlice()
{
  thread_local bool asked = false;
  if (asked)
    return;
  asked = true;
  SchedAttributes attributes{};
  if (syscall(SYS_sched_getattr, 0, &attributes, unsigned(sizeof attributes), 0u) != 0)
    return;
  if (attributes.policy != SCHED_OTHER && attributes.policy != SCHED_BATCH)
    return;
  if (attributes.runtime != 0 && attributes.runtime <= c_workerSliceNs)
    return;
  attributes.size = sizeof attributes;
  attributes.flags &= c_resetOnFork; // the others need the larger layouts
  attributes.runtime = c_workerSliceNs;
  syscall(SYS_sched_setattr, 0, &attributes, 0u);
}

// Gives every worker that enters an arena of ours the short slice; the calling thread is the
// application's and keeps its own.
class ShortSlices : public tbb::task_scheduler_observer {
public:
  explicit ShortSlices(tbb::task_arena& arena) : tbb::task_scheduler_observer(arena) { observe(true); }
  void on_scheduler_entry(bool worker) override
  {
    if (worker)
      askShortSlice();
  }
};
#endif

#if defined(TESSARO_WITH_TBB)
// One arena a thread count, made on first use and kept (tests switch counts; an arena's threads
// sleep when it has no work). A count above the machine's raises the runtime's limit, so that
// TESSARO_THREADS means that many threads here as it did before.
tbb::task_arena& arenaFor(int threads)
{
  static std::mutex mutex;
  // Never destroyed: the runtime may end before static destructors run.
  static auto* arenas = new std::map<int, std::unique_ptr<tbb::task_arena>>;
  static tbb::global_control* limit = nullptr;
  std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<tbb::task_arena>& arena = (*arenas)[threads];
  if (!arena) {
    if (threads > tbb::info::default_concurrency() &&
        (!limit ||
         tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism) < std::size_t(threads))) {
      delete limit;
      limit = new tbb::global_control(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    }
    arena = std::make_unique<tbb::task_arena>(threads);
#if defined(__linux__)
    // Kept where the arenas are, so that it stays reachable (a leak checker would otherwise
    // report it and the runtime's record of it, which point only at each other).
    static auto* slices = new std::vector<std::unique_ptr<ShortSlices>>;
    slices->push_back(std::make_unique<ShortSlices>(*arena));
#endif
  }
  return *arena;
}
#endif

// A positive count from TESSARO_THREADS, or 0 when unset or not a count.
int environmentCount()
{
  const char* text = std::getenv("TESSARO_THREADS");
  if (!text || !*text)
    return 0;
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || value < 1)
    return 0;
  return int(std::min<long>(value, 1024));
}

// Whether other programs keep at least half of the machine's cores busy, from the CPU time of the
// whole machine (/proc/stat) less this process's own, over the last tenth of a second or more;
// sampled at most that often. A thread of ours descheduled while it holds a part then delays the
// whole loop by a time slice of the others, so only long loops split (threadsFor).
bool othersBusyTheCores()
{
  using Clock = std::chrono::steady_clock;
  struct Sample {
    Clock::time_point when;
    double machineSeconds = 0.0; ///< CPU time of every core, idle time left out
    double ownSeconds = 0.0;     ///< CPU time of this process
  };
  static std::mutex mutex;
  static Sample last;
  static std::atomic<bool> busy{false};
  std::unique_lock<std::mutex> lock(mutex, std::try_to_lock);
  const Clock::time_point now = Clock::now();
  if (!lock.owns_lock() || now - last.when < std::chrono::milliseconds(100))
    return busy.load(std::memory_order_relaxed);
  Sample sample;
  sample.when = now;
  FILE* stat = std::fopen("/proc/stat", "r");
  if (!stat)
    return false;
  unsigned long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
  const int read = std::fscanf(stat, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &user, &nice, &system, &idle,
                               &iowait, &irq, &softirq, &steal);
  std::fclose(stat);
  if (read < 4)
    return false;
  static const double tick = 1.0 / double(std::max(1L, sysconf(_SC_CLK_TCK)));
  sample.machineSeconds = double(user + nice + system + irq + softirq + steal) * tick;
  rusage own{};
  getrusage(RUSAGE_SELF, &own);
  sample.ownSeconds =
    double(own.ru_utime.tv_sec + own.ru_stime.tv_sec) + 1e-6 * double(own.ru_utime.tv_usec + own.ru_stime.tv_usec);
  if (last.when != Clock::time_point()) {
    const double elapsed = std::chrono::duration<double>(now - last.when).count();
    const double others =
      ((sample.machineSeconds - last.machineSeconds) - (sample.ownSeconds - last.ownSeconds)) / elapsed;
    busy.store(others >= 0.5 * double(machineCores()), std::memory_order_relaxed);
  }
  last = sample;
  return busy.load(std::memory_order_relaxed);
}

// On a machine the others keep busy a loop splits only with this many times its usual work per
// thread.
constexpr std::size_t c_busyWorkFactor = 16;

} // namespace

int threadCount()
{
  if (int forced = g_override.load(std::memory_order_relaxed); forced > 0)
    return forced;
  if (int fromEnvironment = environmentCount(); fromEnvironment > 0)
    return fromEnvironment;
  return machineCores();
}

int threadsFor(std::size_t work, std::size_t minPerThread)
{
  const std::size_t limit = std::size_t(threadCount());
  if (limit <= 1)
    return 1;
  if (std::size_t forced = g_minPerThreadOverride.load(std::memory_order_relaxed); forced > 0)
    minPerThread = forced;
  else if (othersBusyTheCores())
    minPerThread *= c_busyWorkFactor;
  const std::size_t useful = minPerThread ? work / minPerThread : work;
  return useful >= 2 ? int(limit) : 1;
}

int threadIndex()
{
  return t_index;
}

std::size_t partsFor(std::size_t work, std::size_t minPerPart)
{
  return partsFor(work, minPerPart, minPerPart);
}

std::size_t partsFor(std::size_t work, std::size_t minPerThread, std::size_t minPerPart)
{
  const int threads = threadsFor(work, minPerThread);
  if (threads <= 1)
    return 1;
  if (std::size_t forced = g_minPerThreadOverride.load(std::memory_order_relaxed); forced > 0)
    minPerPart = forced;
  // Four parts a thread let the running threads share out a descheduled one's work.
  const std::size_t most = minPerPart ? std::max<std::size_t>(work / minPerPart, 1) : work;
  return std::min<std::size_t>(std::size_t(threads) * 4, most);
}

namespace detail {
void runEach(std::size_t count, void (*call)(void*, std::size_t), void* body)
{
  const int threads = threadCount();
  if (threads <= 1 || t_inBody) {
    BodyScope scope(t_index);
    for (std::size_t i = 0; i < count; ++i)
      call(body, i);
    return;
  }
#if defined(TESSARO_WITH_TBB)
  // Every part a task of its own: the calling thread and whichever workers run take them as they
  // come free, and nobody waits on a thread the machine has descheduled unless it holds a part.
  arenaFor(threads).execute([&] {
    tbb::parallel_for(
      tbb::blocked_range<std::size_t>(0, count, 1),
      [&](const tbb::blocked_range<std::size_t>& parts) {
        BodyScope scope(tbb::this_task_arena::current_thread_index());
        for (std::size_t i = parts.begin(); i < parts.end(); ++i)
          call(body, i);
      },
      tbb::simple_partitioner());
  });
#else
  BodyScope scope(0);
  for (std::size_t i = 0; i < count; ++i)
    call(body, i);
#endif
}
} // namespace detail

void copy(void* to, const void* from, std::size_t bytes)
{
  // Below a few hundred kilobytes a thread would spend longer starting than copying.
  const std::size_t minPerThread = std::size_t(1) << 19;
  auto* out = static_cast<unsigned char*>(to);
  const auto* in = static_cast<const unsigned char*>(from);
  forRange(bytes, minPerThread,
           [&](std::size_t begin, std::size_t end) { std::memcpy(out + begin, in + begin, end - begin); });
}

void setThreadCountOverride(int count)
{
  g_override.store(std::max(0, count), std::memory_order_relaxed);
}

void setMinPerThreadOverride(std::size_t minPerThread)
{
  g_minPerThreadOverride.store(minPerThread, std::memory_order_relaxed);
}

} // namespace tessaro::parallel
