/*
 * Implements a growable array for int and float whose writes past the end enlarge the storage.
 * m_last is the index of the last used entry, -1 when empty, while m_capacity counts the allocated
 * slots. Appends and indexed writes go through reserve, which leaves the growing to resize, and
 * touch m_data only once that succeeds. A failed growth leaves the contents and m_last as they
 * were.
 */
#include <Tessaro/base/PbArrayBase.h>
#include <Tessaro/base/PoDebugError.h>

#include <algorithm>
#include <new>

template <typename T>
PbArrayBase<T>::PbArrayBase() : m_data(nullptr), m_capacity(0), m_last(-1), m_step(10)
{
}

template <typename T>
PbArrayBase<T>::PbArrayBase(int size, int step)
  : m_data(nullptr), m_capacity(size > 0 ? size : 1), m_last(-1), m_step(step > 0 ? step : 1)
{
  m_data = new T[m_capacity]();
}

template <typename T>
PbArrayBase<T>::PbArrayBase(const PbArrayBase& other)
  : m_data(nullptr), m_capacity(other.m_capacity), m_last(other.m_last), m_step(other.m_step)
{
  if (other.m_data) {
    m_data = new T[m_capacity]();
    std::copy(other.m_data, other.m_data + m_last + 1, m_data);
  }
}

template <typename T>
PbArrayBase<T>& PbArrayBase<T>::operator=(const PbArrayBase& other)
{
  if (this != &other) {
    // The new block is filled before the old one goes, so a throwing new leaves this array
    // unchanged.
    T* data = other.m_data ? new T[other.m_capacity]() : nullptr;
    if (data)
      std::copy(other.m_data, other.m_data + other.m_last + 1, data);
    delete[] m_data;
    m_data = data;
    m_capacity = other.m_capacity;
    m_last = other.m_last;
    m_step = other.m_step;
  }
  return *this;
}

template <typename T>
PbArrayBase<T>::~PbArrayBase()
{
  delete[] m_data;
}

template <typename T>
T* PbArrayBase<T>::resize(int count)
{
  if (count == m_capacity)
    return m_data;
  int capacity = count;
  // Growth goes up in whole steps: with capacity 10, step 10 and count 25, (25 - 10 - 1) / 10 + 1
  // gives 2 steps, so 30 slots.
  if (count > m_capacity)
    capacity = m_capacity + m_step * ((count - m_capacity - 1) / m_step + 1);
  // The empty parentheses zero the new slots; nothrow turns a lack of memory into a null return,
  // with the old storage still in place.
  T* data = capacity > 0 ? new (std::nothrow) T[capacity]() : nullptr;
  if (capacity > 0 && !data)
    return nullptr;
  if (m_data)
    std::copy(m_data, m_data + std::min(count, m_capacity), data);
  delete[] m_data;
  m_data = data;
  m_capacity = capacity;
  return m_data;
}

template <typename T>
bool PbArrayBase<T>::reserve(int count)
{
  if (count <= m_capacity)
    return true;
  // Asking for half as much again saves copying when entries come singly: a full array of 100 asks
  // for 150, not 101.
  return resize(std::max(count, m_capacity + m_capacity / 2)) != nullptr;
}

template <typename T>
T& PbArrayBase<T>::scratch()
{
  // One value per thread and element type, cleared at each call, so what a caller writes into it
  // does not last.
  thread_local T value;
  value = T();
  return value;
}

template <typename T>
int PbArrayBase<T>::addGrowing(T value)
{
  if (!reserve(m_last + 2))
    return m_last;
  m_data[++m_last] = value;
  return m_last;
}

template <typename T>
int PbArrayBase<T>::add(int count, const T* values)
{
  if (count <= 0 || !values)
    return m_last;
  // The values may lie in this array's own storage, which growing frees.
  if (values >= m_data && values < m_data + m_capacity) {
    PbArrayBase copy(count, 1);
    std::copy(values, values + count, copy.m_data);
    return add(count, copy.m_data);
  }
  if (!reserve(m_last + 1 + count))
    return m_last;
  std::copy(values, values + count, m_data + m_last + 1);
  m_last += count;
  return m_last;
}

template <typename T>
void PbArrayBase<T>::append(const PbArrayBase& other)
{
  const int count = other.m_last + 1;
  if (count <= 0 || !reserve(m_last + 1 + count))
    return;
  // Read other's storage only after growing: it is ours when appending to itself.
  std::copy(other.m_data, other.m_data + count, m_data + m_last + 1);
  m_last += count;
}

template <typename T>
T& PbArrayBase<T>::atGrowing(int index)
{
  if (index < 0) {
    PoDebugError::post("PbArrayBase::operator[]", "index %d is negative; must be 0 or more", index);
    return scratch();
  }
  if (!reserve(index + 1))
    return scratch();
  // Even a read through a higher index lengthens the array, as the returned reference may be
  // written to.
  if (index > m_last)
    m_last = index;
  return m_data[index];
}

template <typename T>
void PbArrayBase<T>::set(int index, T value)
{
  if (index < 0) {
    PoDebugError::post("PbArrayBase::set", "index %d is negative; must be 0 or more", index);
    return;
  }
  if (!reserve(index + 1))
    return;
  m_data[index] = value;
  if (index > m_last)
    m_last = index;
}

template <typename T>
int PbArrayBase<T>::find(T value) const
{
  for (int i = 0; i <= m_last; ++i)
    if (m_data[i] == value)
      return i;
  return -1;
}

template <typename T>
void PbArrayBase<T>::setCapacity(int capacity, int step)
{
  // The step is set first because resize rounds with it: capacity 10 with setCapacity(12, 5)
  // becomes 15.
  if (step > 0)
    m_step = step;
  if (m_capacity < capacity)
    resize(capacity);
}

template <typename T>
void PbArrayBase<T>::increasingSort()
{
  // Selection sort: each pass swaps the smallest remaining entry into place i. An m_last of -1 or
  // 0 runs no pass.
  for (int i = 0; i < m_last; ++i) {
    int best = i;
    for (int j = i + 1; j <= m_last; ++j)
      if (m_data[j] < m_data[best])
        best = j;
    std::swap(m_data[i], m_data[best]);
  }
}

template <typename T>
void PbArrayBase<T>::decreasingSort()
{
  for (int i = 0; i < m_last; ++i) {
    int best = i;
    for (int j = i + 1; j <= m_last; ++j)
      if (m_data[j] > m_data[best])
        best = j;
    std::swap(m_data[i], m_data[best]);
  }
}

template <typename T>
bool PbArrayBase<T>::equals(const PbArrayBase& other) const
{
  if (m_last != other.m_last)
    return false;
  for (int i = 0; i <= m_last; ++i)
    if (!(m_data[i] == other.m_data[i]))
      return false;
  return true;
}

// The member definitions are visible in this source file only, so each element type needs its
// instantiation here.
template class PbArrayBase<int>;
template class PbArrayBase<float>;
