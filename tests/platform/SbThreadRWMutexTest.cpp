#include <gtest/gtest.h>

#include <Tessaro/platform/SbThreadAutoWriteLock.h>
#include <Tessaro/platform/SbThreadRWMutex.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The holder may lock again (a rebuild re-enters the class lock); another thread waits until
// every level is released.
TEST(SbThreadRWMutex, ReentrantForTheHolderExclusiveForOthers)
{
  SbThreadRWMutex mutex;
  std::atomic<bool> otherHasLock{false};
  std::thread other;
  {
    SbThreadAutoWriteLock outer(mutex);
    EXPECT_EQ(mutex.writelock(), 0);
    EXPECT_EQ(mutex.readlock(), 0);
    other = std::thread([&] {
      SbThreadAutoWriteLock lock(&mutex);
      otherHasLock = true;
    });
    mutex.readunlock();
    mutex.writeunlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(otherHasLock) << "one level is still held";
  }
  // Joined, not detached: the other thread still unlocks the mutex after it has said so.
  other.join();
  EXPECT_TRUE(otherHasLock);
}

} // namespace
