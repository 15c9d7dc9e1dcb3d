/*
 * Read and write locks take the same m_mutex, so readers shut each other out too; each call
 * returns 0.
 */
#include <Tessaro/platform/SbThreadRWMutex.h>

SbThreadRWMutex::SbThreadRWMutex() = default;
SbThreadRWMutex::~SbThreadRWMutex() = default;

int SbThreadRWMutex::writelock()
{
  m_mutex.lock();
  return 0;
}

int SbThreadRWMutex::writeunlock()
{
  m_mutex.unlock();
  return 0;
}

int SbThreadRWMutex::readlock()
{
  m_mutex.lock();
  return 0;
}

int SbThreadRWMutex::readunlock()
{
  m_mutex.unlock();
  return 0;
}
