#ifndef TESSARO_PBARRAYOFLONG_H
#define TESSARO_PBARRAYOFLONG_H

#include <Tessaro/base/PbArrayBase.h>

#include <cstdint>

/// Growable array of 32-bit signed integers handed to the scene graph as index lists
/// (`get` gives the elements in place).
class PbArrayOfLong : private PbArrayBase<int32_t> {
public:
  /// Empty, storage for `size` elements (at least 1), growth step `step` (at least 1).
  PbArrayOfLong(int size, int step) : PbArrayBase<int32_t>(size, step) {}

  using PbArrayBase<int32_t>::add;
  void operator+=(const PbArrayOfLong& other) { append(other); }

  /// Element `index`; the number of elements grows to include it.
  int32_t& operator[](int index) { return at(index); }
  using PbArrayBase<int32_t>::set;
  /// The elements in place; valid until the array grows.
  using PbArrayBase<int32_t>::get;
  using PbArrayBase<int32_t>::getNum;
  using PbArrayBase<int32_t>::empty;
  using PbArrayBase<int32_t>::squeeze;
  using PbArrayBase<int32_t>::setCapacity;
  using PbArrayBase<int32_t>::increasingSort;
  using PbArrayBase<int32_t>::decreasingSort;

  friend int operator==(const PbArrayOfLong& a, const PbArrayOfLong& b) { return a.equals(b); }
};

#endif
