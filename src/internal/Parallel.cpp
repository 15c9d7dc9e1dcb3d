#include "internal/Parallel.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace tessaro::parallel {
namespace {

std::atomic<int> g_override{0};
std::atomic<std::size_t> g_minPerThreadOverride{0};

int machineCores()
{
#ifdef _OPENMP
  return std::max(1, omp_get_num_procs());
#else
  return 1; // built without OpenMP: every loop runs on the calling thread
#endif
}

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
  if (std::size_t forced = g_minPerThreadOverride.load(std::memory_order_relaxed); forced > 0)
    minPerThread = forced;
  const std::size_t useful = minPerThread ? work / minPerThread : work;
  return useful >= 2 ? int(limit) : 1;
}

int threadIndex()
{
#ifdef _OPENMP
  return omp_get_thread_num();
#else
  return 0;
#endif
}

std::size_t partsFor(std::size_t work, std::size_t minPerPart)
{
  const int threads = threadsFor(work, minPerPart);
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
  const int threads = int(std::min<std::size_t>(std::size_t(threadCount()), count));
  if (threads <= 1) {
    for (std::size_t i = 0; i < count; ++i)
      call(body, i);
    return;
  }
  const long long n = (long long)count;
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
  for (long long i = 0; i < n; ++i)
    call(body, std::size_t(i));
}
} // namespace detail

void copy(void* to, const void* from, std::size_t bytes)
{
  // Below a few hundred kilobytes a thread would spend longer starting than copying.
  const std::size_t minPerThread = std::size_t(1) << 19;
  const int threads = threadsFor(bytes, minPerThread);
  if (threads <= 1) {
    if (bytes)
      std::memcpy(to, from, bytes);
    return;
  }
  auto* out = static_cast<unsigned char*>(to);
  const auto* in = static_cast<const unsigned char*>(from);
#pragma omp parallel for num_threads(threads) schedule(static, 1)
  for (int t = 0; t < threads; ++t) {
    const std::size_t begin = bytes * std::size_t(t) / std::size_t(threads);
    const std::size_t end = bytes * std::size_t(t + 1) / std::size_t(threads);
    std::memcpy(out + begin, in + begin, end - begin);
  }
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
