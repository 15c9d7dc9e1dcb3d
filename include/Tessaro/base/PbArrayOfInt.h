#ifndef TESSARO_PBARRAYOFINT_H
#define TESSARO_PBARRAYOFINT_H

#include <Tessaro/base/PbArrayBase.h>

/// Growable array of 32-bit signed integers: the cell, node and face index lists of the meshes
/// and their collectors.
///
/// `operator[]` lets a caller fill the array by index: the last index in use moves up to the
/// index written, and the storage grows when the index lies beyond it.
class PbArrayOfInt : private PbArrayBase<int> {
public:
  /// Empty, no storage, growth step 10.
  PbArrayOfInt() = default;
  /// Empty, storage for `size` elements (at least 1), growth step `step` (at least 1).
  PbArrayOfInt(int size, int step) : PbArrayBase<int>(size, step) {}

  using PbArrayBase<int>::add;
  void operator+=(int value) { add(value); }
  void operator+=(const PbArrayOfInt& other) { append(other); }

  int& operator[](int index) { return at(index); }
  /// Reads without changing the number of elements.
  const int& operator[](int index) const { return at(index); }

  using PbArrayBase<int>::getNum;
  /// First index holding `value`, or -1.
  using PbArrayBase<int>::find;
  using PbArrayBase<int>::empty;
  using PbArrayBase<int>::squeeze;
  using PbArrayBase<int>::setCapacity;
  using PbArrayBase<int>::increasingSort;
  using PbArrayBase<int>::decreasingSort;

  friend int operator==(const PbArrayOfInt& a, const PbArrayOfInt& b) { return a.equals(b); }
};

#endif
