// The thread count of a benchmark row from its second argument: 1 runs the library on one thread
// (TESSARO_THREADS=1), 0 on every core. Restored when the row ends.
#ifndef TESSARO_BENCH_THREADSARG_H
#define TESSARO_BENCH_THREADSARG_H

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

struct ThreadsArg {
  explicit ThreadsArg(benchmark::State& state)
  {
    if (state.range(1) > 0)
      setenv("TESSARO_THREADS", std::to_string(state.range(1)).c_str(), 1);
    else
      unsetenv("TESSARO_THREADS");
  }
  ~ThreadsArg() { unsetenv("TESSARO_THREADS"); }
};

#endif
