#ifndef TESSARO_TESTS_INTARRAYS_H
#define TESSARO_TESTS_INTARRAYS_H
// Index lists of the mesh classes as vectors, which gtest compares and prints.

#include <Tessaro/base/PbArrayOfInt.h>

#include <vector>

inline std::vector<int> toVector(const PbArrayOfInt& a)
{
  std::vector<int> v;
  for (int i = 0; i < a.getNum(); ++i)
    v.push_back(a[i]);
  return v;
}

inline PbArrayOfInt toArray(const std::vector<int>& v)
{
  PbArrayOfInt a;
  for (int i : v)
    a.add(i);
  return a;
}

#endif
