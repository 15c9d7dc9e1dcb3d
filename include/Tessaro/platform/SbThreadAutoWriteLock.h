#ifndef TESSARO_SBTHREADAUTOWRITELOCK_H
#define TESSARO_SBTHREADAUTOWRITELOCK_H

#include <Tessaro/platform/SbThreadRWMutex.h>

/// Scope guard: write-locks a SbThreadRWMutex for the lifetime of the guard.
///
/// A null mutex is accepted and locks nothing, so code that may run before a class has
/// registered (and created its lock) stays safe.
class SbThreadAutoWriteLock {
public:
  explicit SbThreadAutoWriteLock(SbThreadRWMutex* mutex) : m_mutex(mutex)
  {
    if (m_mutex)
      m_mutex->writelock();
  }
  explicit SbThreadAutoWriteLock(SbThreadRWMutex& mutex) : SbThreadAutoWriteLock(&mutex) {}
  ~SbThreadAutoWriteLock()
  {
    if (m_mutex)
      m_mutex->writeunlock();
  }
  SbThreadAutoWriteLock(const SbThreadAutoWriteLock&) = delete;
  SbThreadAutoWriteLock& operator=(const SbThreadAutoWriteLock&) = delete;

private:
  SbThreadRWMutex* m_mutex;
};

#endif
