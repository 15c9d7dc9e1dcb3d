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
  {
    SbThreadAutoWriteLock outer(mutex);
    EXPECT_EQ(mutex.writelock(), 0);
    EXPECT_EQ(mutex.readlock(), 0);
    std::thread other([&] {
      SbThreadAutoWriteLock lock(&mutex);
      otherHasLock = true;
    });
    mutex.readunlock();
    mutex.writeunlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(otherHasLock) << "one level is still held";
    other.detach();
  }
  for (int i = 0; i < 200 && !otherHasLock; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(otherHasLock);
}

TEST(SbThreadAutoWriteLock, NullMutexLocksNothing)
{
  SbThreadAutoWriteLock lock(static_cast<SbThreadRWMutex*>(nullptr));
  SUCCEED();
}

} // namespace
