#ifndef TESSARO_SBTHREADRWMUTEX_H
#define TESSARO_SBTHREADRWMUTEX_H

#include <mutex>

/// Class lock of the library's node classes.
///
/// Re-entrant for the thread that holds it: a rebuild that applies an action to a generated
/// subgraph traverses other kits and takes the same lock again. Reads are exclusive too (the
/// library only ever write-locks), so this is a recursive mutex with the read/write names that
/// the node classes use. Coin's own SbRWMutex is not re-entrant and must not be used instead.
class SbThreadRWMutex {
public:
  SbThreadRWMutex();
  ~SbThreadRWMutex();
  SbThreadRWMutex(const SbThreadRWMutex&) = delete;
  SbThreadRWMutex& operator=(const SbThreadRWMutex&) = delete;

  /// Each lock returns 0; every lock must be paired with its unlock in the same thread.
  int writelock();
  int writeunlock();
  int readlock();
  int readunlock();

private:
  std::recursive_mutex m_mutex;
};

#endif
