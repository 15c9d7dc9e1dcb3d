#ifndef TESSARO_PBARRAYBASE_H
#define TESSARO_PBARRAYBASE_H

#include <cstdint>

/// Shared storage of the growable value arrays (PbArrayOfInt, PbArrayOfLong, PbArrayOfFloat).
///
/// Holds `last + 1` elements in storage of `capacity` elements and grows by whole steps. Each
/// array class exposes the subset of these operations that it offers; the template carries the
/// one implementation they share.
///
/// Storage is zero-filled when allocated. An index written through `at` beyond the storage grows
/// it as `set` does; a negative index is refused and yields a scratch element that belongs to no
/// array.
template <typename T>
class PbArrayBase {
public:
  PbArrayBase();
  /// Storage of `size` elements (1 when size <= 0), growth step `step` (1 when step <= 0).
  PbArrayBase(int size, int step);
  PbArrayBase(const PbArrayBase& other);
  PbArrayBase& operator=(const PbArrayBase& other);
  ~PbArrayBase();

  /// Appends `value`; returns its index.
  int add(T value)
  {
    if (m_last + 1 < m_capacity) {
      m_data[++m_last] = value;
      return m_last;
    }
    return addGrowing(value);
  }
  /// Appends `count` values; returns the new last index.
  int add(int count, const T* values);
  /// Appends every element of `other` (which may be this array).
  void append(const PbArrayBase& other);

  /// Element `index`; last moves up to `index` when it is greater.
  T& at(int index) { return index >= 0 && index <= m_last ? m_data[index] : atGrowing(index); }
  /// Element `index` without moving last; indices outside the storage read a zero.
  const T& at(int index) const { return index >= 0 && index < m_capacity ? m_data[index] : scratch(); }
  /// Stores `value` at `index`, growing the storage when needed.
  void set(int index, T value);

  const T* get() const { return m_data; }
  int getNum() const { return m_last + 1; }
  int find(T value) const;

  /// Forgets the elements; keeps the storage.
  void empty() { m_last = -1; }
  /// Shrinks the storage to the elements in use.
  void squeeze() { resize(m_last + 1); }
  /// Takes `step` when positive, and grows the storage to `capacity` when it holds less.
  void setCapacity(int capacity, int step);

  /// Selection sorts, for short lists.
  void increasingSort();
  void decreasingSort();

  int getCapacity() const { return m_capacity; }
  int getStep() const { return m_step; }

  bool equals(const PbArrayBase& other) const;

private:
  // The paths of add and at that grow the storage or refuse the index, out of line.
  int addGrowing(T value);
  T& atGrowing(int index);
  T* resize(int count);
  /// Makes room for `count` elements; grows by at least half the capacity so that long runs of
  /// appends stay linear.
  bool reserve(int count);
  static T& scratch();

  T* m_data;
  int m_capacity;
  int m_last;
  int m_step;
};

extern template class PbArrayBase<int>;
extern template class PbArrayBase<float>;

#endif
