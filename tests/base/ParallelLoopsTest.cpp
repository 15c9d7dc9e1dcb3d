// The library's parallel loops: every index once, whatever the thread count; scratch indices
// within the team; reductions joined in index order; a loop inside a loop's body stays on the
// body's thread.
#include "SplitThreads.h"

#include "internal/Parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

using tessaro::parallel::forEach;
using tessaro::parallel::forEachOn;
using tessaro::parallel::forRange;
using tessaro::parallel::reduceOn;
using tessaro::parallel::threadCount;
using tessaro::parallel::threadIndex;

const int kThreadCounts[] = {1, 2, 3, 8};

TEST(ParallelLoops, EveryIndexOnceWithItsThreadIndexInTheTeam)
{
  for (int threads : kThreadCounts) {
    SplitThreads split(threads);
    for (std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(2), std::size_t(7), std::size_t(5000)}) {
      std::unique_ptr<std::atomic<int>[]> visits(new std::atomic<int>[count + 1]);
      for (std::size_t i = 0; i <= count; ++i)
        visits[i] = 0;
      std::atomic<int> badIndex{0};
      forEach(count, [&](std::size_t i) {
        ++visits[i];
        const int index = threadIndex();
        if (index < 0 || index >= threadCount())
          ++badIndex;
      });
      for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(visits[i], 1) << threads << " threads, " << count << " calls, index " << i;
      EXPECT_EQ(badIndex, 0) << threads << " threads, " << count << " calls";
      // forEachOn on one thread: the calling thread, in order.
      std::vector<std::size_t> order;
      forEachOn(1, count, [&](std::size_t i) { order.push_back(i); });
      ASSERT_EQ(order.size(), count);
      for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(order[i], i);
    }
  }
}

// Consecutive ranges that cover [0, n) once, small work in one range.
TEST(ParallelLoops, RangesCoverTheWorkOnce)
{
  struct Case {
    std::size_t n, minPerThread;
  };
  const Case cases[] = {{0, 1}, {1, 1}, {5, 100}, {1000, 1}, {1000, 7}, {100003, 64}};
  for (int threads : kThreadCounts) {
    SplitThreads split(threads, 0); // the loops' own minimum per thread
    for (const Case& c : cases) {
      std::vector<std::pair<std::size_t, std::size_t>> ranges(c.n + 1, {0, 0});
      std::atomic<int> calls{0};
      forRange(c.n, c.minPerThread, [&](std::size_t begin, std::size_t end) {
        ++calls;
        ranges[begin] = {begin, end};
      });
      std::size_t at = 0;
      int found = 0;
      while (at < c.n) {
        const auto [begin, end] = ranges[at];
        ASSERT_EQ(begin, at) << threads << " threads, n " << c.n << ": no range starts at " << at;
        ASSERT_GT(end, begin);
        at = end;
        ++found;
      }
      EXPECT_EQ(at, c.n);
      EXPECT_EQ(calls, found) << threads << " threads, n " << c.n;
      if (threads == 1 || c.n < 2 * c.minPerThread) {
        EXPECT_LE(calls, 1) << threads << " threads, n " << c.n;
      }
    }
  }
}

// A join that does not commute: the parts must come in index order on every thread count.
TEST(ParallelLoops, ReductionsJoinInIndexOrder)
{
  const auto digits = [](int threads, std::size_t count) {
    SplitThreads split(threads);
    return reduceOn(
      threads, count, std::string("<"), [](std::size_t i) { return std::to_string(i % 10); },
      [](std::string a, const std::string& b) { return a + b; });
  };
  for (std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(2), std::size_t(37), std::size_t(1000)}) {
    std::string expected = "<";
    for (std::size_t i = 0; i < count; ++i)
      expected += std::to_string(i % 10);
    for (int threads : kThreadCounts)
      EXPECT_EQ(digits(threads, count), expected) << threads << " threads, " << count << " parts";
  }
  // Booleans of neighbouring parts are not bits of one word.
  for (int threads : kThreadCounts) {
    SplitThreads split(threads);
    const bool any = reduceOn(
      threads, 4096, false, [](std::size_t i) { return i == 4000; }, [](bool a, bool b) { return a || b; });
    EXPECT_TRUE(any) << threads << " threads";
  }
}

// A loop inside a body runs on the body's own thread, so the scratch its index names is not
// taken by another part meanwhile.
TEST(ParallelLoops, InnerLoopsStayOnTheBodysThread)
{
  for (int threads : kThreadCounts) {
    SplitThreads split(threads);
    const std::size_t outer = 64, inner = 50;
    std::vector<int> sums(outer, 0);
    std::atomic<int> moved{0};
    forEach(outer, [&](std::size_t i) {
      const int index = threadIndex();
      int sum = 0;
      forEach(inner, [&](std::size_t k) {
        if (threadIndex() != index)
          ++moved;
        sum += int(k); // a plain sum: the inner calls must not run at the same time
      });
      sums[i] = sum;
    });
    EXPECT_EQ(moved, 0) << threads << " threads";
    for (std::size_t i = 0; i < outer; ++i)
      EXPECT_EQ(sums[i], int(inner * (inner - 1) / 2)) << threads << " threads, part " << i;
  }
}

#if defined(__linux__)
// What the kernel says of a thread's scheduling: its nice value and its time slice (0 where the
// kernel does not say).
struct Scheduling {
  int nice = 0;
  std::uint64_t sliceNs = 0;
  bool operator==(const Scheduling& o) const { return nice == o.nice && sliceNs == o.sliceNs; }
};

Scheduling schedulingOfThisThread()
{
  struct {
    std::uint32_t size, policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    std::uint64_t runtime, deadline, period;
  } attributes{};
  Scheduling scheduling;
  scheduling.nice = getpriority(PRIO_PROCESS, 0);
  if (syscall(SYS_sched_getattr, 0, &attributes, unsigned(sizeof attributes), 0u) == 0)
    scheduling.sliceNs = attributes.runtime;
  return scheduling;
}

// The workers ask for short time slices, so that on a busy machine a woken worker gets a core
// before the next scheduler tick, and keep the nice value they started with; the calling thread,
// the application's, keeps its own slice.
TEST(ParallelLoops, WorkersAskForShortSlicesAndKeepTheirNiceValue)
{
  // CTest runs each case in a process of its own, so the workers start after this and start with
  // this nice value.
  ASSERT_EQ(setpriority(PRIO_PROCESS, 0, getpriority(PRIO_PROCESS, 0) + 1), 0);
  const int nice = getpriority(PRIO_PROCESS, 0); // 19 stays 19
  const Scheduling callerBefore = schedulingOfThisThread();
  const long caller = syscall(SYS_gettid);

  std::mutex mutex;
  std::vector<Scheduling> workers;
  {
    SplitThreads split(4);
    // Parts long enough for the workers to take some.
    forEach(64, [&](std::size_t) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (syscall(SYS_gettid) == caller)
        return;
      const Scheduling scheduling = schedulingOfThisThread();
      std::lock_guard<std::mutex> lock(mutex);
      workers.push_back(scheduling);
    });
  }
  EXPECT_TRUE(schedulingOfThisThread() == callerBefore);
  if (workers.empty())
    GTEST_SKIP() << "built without worker threads";
  for (const Scheduling& worker : workers) {
    EXPECT_EQ(worker.nice, nice);
    if (callerBefore.sliceNs != 0) { // the kernel says what slices its threads run
      EXPECT_LE(worker.sliceNs, std::uint64_t(300'000));
    }
  }
}
#endif

} // namespace
