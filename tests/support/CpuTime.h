#ifndef TESSARO_TEST_CPUTIME_H
#define TESSARO_TEST_CPUTIME_H
// Time limits that catch a runaway computation (a quadratic walk, a step loop that never ends)
// without failing on a busy or slow machine: they count the processor time of this process, which
// other processes do not take, and they stretch under the sanitizers, which slow every allocation.

#include <ctime>

/// Processor time this process has used, in seconds.
inline double processCpuSeconds()
{
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

/// How much longer a computation may take in this build than in an optimised one.
constexpr double kCpuLimitScale =
#ifdef TESSARO_TEST_SANITIZED
  5.0;
#else
  1.0;
#endif

/// Measures processor time from its construction (or the last restart).
class CpuStopwatch {
public:
  CpuStopwatch() : m_start(processCpuSeconds()) {}
  void restart() { m_start = processCpuSeconds(); }
  double seconds() const { return processCpuSeconds() - m_start; }

private:
  double m_start;
};

#endif
