#ifndef TESSARO_PBARRAYOFFLOAT_H
#define TESSARO_PBARRAYOFFLOAT_H

#include <Tessaro/base/PbArrayBase.h>

/// Growable array of single-precision floats (edge parameters, values collected by builders).
class PbArrayOfFloat : private PbArrayBase<float> {
public:
  /// Empty, no storage, growth step 10.
  PbArrayOfFloat() = default;
  /// Empty, storage for `size` elements (at least 1), growth step `step` (at least 1).
  PbArrayOfFloat(int size, int step) : PbArrayBase<float>(size, step) {}

  using PbArrayBase<float>::add;
  void operator+=(const PbArrayOfFloat& other) { append(other); }

  /// Element `index`; the number of elements grows to include it.
  float& operator[](int index) { return at(index); }

  using PbArrayBase<float>::empty;
  using PbArrayBase<float>::squeeze;
  using PbArrayBase<float>::setCapacity;
  using PbArrayBase<float>::increasingSort;
  using PbArrayBase<float>::decreasingSort;

  /// Equal element by element, compared exactly.
  friend int operator==(const PbArrayOfFloat& a, const PbArrayOfFloat& b) { return a.equals(b); }
};

#endif
