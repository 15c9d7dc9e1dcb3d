#ifndef TESSARO_TEST_SPLITTHREADS_H
#define TESSARO_TEST_SPLITTHREADS_H

// Runs the library's loops on a given number of threads, split even for small inputs (a few
// units per thread), until the scope ends; 1 is the one-thread path.

#include "internal/Parallel.h"

class SplitThreads {
public:
  explicit SplitThreads(int threads, std::size_t minPerThread = 1)
  {
    tessaro::parallel::setThreadCountOverride(threads);
    tessaro::parallel::setMinPerThreadOverride(threads > 1 ? minPerThread : 0);
  }
  ~SplitThreads()
  {
    tessaro::parallel::setThreadCountOverride(0);
    tessaro::parallel::setMinPerThreadOverride(0);
  }
  SplitThreads(const SplitThreads&) = delete;
  SplitThreads& operator=(const SplitThreads&) = delete;
};

#endif
