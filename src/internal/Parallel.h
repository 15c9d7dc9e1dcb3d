#pragma once

#include <cstddef>

// How many threads the library's big loops use. Worker threads only ever touch library data
// (meshes, engines, plain arrays), never Coin, and every parallel loop gives results bit-identical
// to the one-thread run.
namespace tessaro::parallel {

/// Threads the library may use: TESSARO_THREADS when it holds a positive count, else every core
/// of the machine. 1 runs every loop on the calling thread.
int threadCount();

/// Threads for `work` units: 1 when there is not enough work for two threads of `minPerThread`
/// units each, else the whole team, threadCount(). Every loop takes the same team because a
/// smaller one ends the runtime's idle threads, which the next loop on every core would then
/// start again.
int threadsFor(std::size_t work, std::size_t minPerThread);

/// Copies `bytes` bytes, split over threads when the block is large: the first touch of a fresh
/// output block (page clearing) is then shared too.
void copy(void* to, const void* from, std::size_t bytes);

/// Sets a multiple-value Coin field to `count` values: the field is sized on the calling thread
/// (Coin's), the copy into its fresh storage is split as copy() splits it.
template <class Field, class Value>
void fillField(Field& field, int count, const Value* values)
{
  field.setNum(count);
  if (count <= 0)
    return;
  copy(field.startEditing(), values, sizeof(Value) * std::size_t(count));
  field.finishEditing();
}

/// Storage for the values of a multiple-value Coin field, filled on any threads before the
/// field takes it over. A field Coin sizes itself is cleared whole on the calling thread (and
/// grown from its one default value to a doubled block); this block is first touched by the
/// threads that fill it. Values are of a plain type (numbers, vectors, colours).
template <class Value>
class FieldStorage {
public:
  explicit FieldStorage(int count)
    : m_count(count > 0 ? count : 0),
      m_bytes(m_count ? new unsigned char[sizeof(Value) * std::size_t(m_count)] : nullptr)
  {
  }
  FieldStorage(const FieldStorage&) = delete;
  FieldStorage& operator=(const FieldStorage&) = delete;
  ~FieldStorage() { delete[] m_bytes; }

  Value* data() { return reinterpret_cast<Value*>(m_bytes); }

  /// Sets `field` to the values; the field deletes them when it is done with them.
  template <class Field>
  void giveTo(Field& field)
  {
    if (!m_bytes) {
      field.setNum(0);
      return;
    }
    field.setValuesPointer(m_count, data());
    field.enableDeleteValues();
    m_bytes = nullptr;
  }

private:
  int m_count;
  unsigned char* m_bytes;
};

/// Replaces the count from the environment until called again with 0 (tests compare runs).
void setThreadCountOverride(int count);

/// Replaces every loop's minPerThread until called again with 0, so that tests take the split
/// paths on small inputs.
void setMinPerThreadOverride(std::size_t minPerThread);

} // namespace tessaro::parallel
