/*
 * Pins down how the growable arrays manage storage and elements. The first group works on the
 * PbArrayBase template and separates capacity, step and number of elements; the indexing test then
 * shows that a write past the end moves the count while a negative index is refused with a
 * message. The remaining tests cover copying, appending, searching, comparing and sorting in the
 * int, long and float arrays, and read most int and long results back through the contents
 * helpers.
 */
#include <gtest/gtest.h>

#include "MessageCapture.h"

#include <Tessaro/base/PbArrayBase.h>
#include <Tessaro/base/PbArrayOfFloat.h>
#include <Tessaro/base/PbArrayOfInt.h>
#include <Tessaro/base/PbArrayOfLong.h>

#include <vector>

namespace {

// Reads an array through the operations every class offers (the float array has no getNum).
std::vector<int> contents(const PbArrayOfInt& a)
{
  // The parameter is constant, so a[i] is the constant form of the operator, which cannot change
  // the number of elements while the loop reads it.
  std::vector<int> v;
  for (int i = 0; i < a.getNum(); ++i)
    v.push_back(a[i]);
  return v;
}
std::vector<int> contents(PbArrayOfLong& a)
{
  return std::vector<int>(a.get(), a.get() + a.getNum());
}

// ---------------------------------------------------------------------------------------------
// Storage rules shared by the three arrays

TEST(PbArrayBase, StartsWithoutStorageAndGrowsByWholeSteps)
{
  PbArrayBase<int> a;
  EXPECT_EQ(a.getCapacity(), 0);
  EXPECT_EQ(a.getStep(), 10);
  EXPECT_EQ(a.get(), nullptr);
  for (int i = 0; i < 10; ++i)
    a.add(i);
  EXPECT_EQ(a.getCapacity(), 10) << "the first add grows from 0 to one step";
  EXPECT_EQ(a.add(10), 10) << "add returns the index of the new element";
  EXPECT_EQ(a.getCapacity(), 20) << "the 11th element grows the capacity from 10 to 20";
}

TEST(PbArrayBase, SizeAndStepBelowOneBecomeOne)
{
  PbArrayBase<float> a(0, 0);
  EXPECT_EQ(a.getCapacity(), 1);
  EXPECT_EQ(a.getStep(), 1);
  EXPECT_EQ(a.getNum(), 0);
}

TEST(PbArrayBase, SqueezeShrinksToTheElementsInUse)
{
  // The first argument reserves capacity and adds no elements: three adds use 3 of 10 places, and
  // squeeze gives back the other 7.
  PbArrayBase<int> a(10, 5);
  a.add(1);
  a.add(2);
  a.add(3);
  a.squeeze();
  EXPECT_EQ(a.getCapacity(), 3);
  EXPECT_EQ(a.getNum(), 3);
  EXPECT_EQ(a.at(2), 3);
}

TEST(PbArrayBase, SetCapacityTakesAPositiveStepAndOnlyGrows)
{
  PbArrayBase<int> a(4, 2);
  // Both arguments are ignored here: 2 is below the present capacity of 4, and a step of 0 is not
  // positive, so the step stays 2.
  a.setCapacity(2, 0);
  EXPECT_EQ(a.getCapacity(), 4);
  EXPECT_EQ(a.getStep(), 2);
  a.setCapacity(100, 7);
  EXPECT_EQ(a.getStep(), 7);
  EXPECT_GE(a.getCapacity(), 100);
}

TEST(PbArrayBase, LongRunsOfAppendsStayLinear)
{
  // Growth by a fixed step would copy the array about n / step times.
  PbArrayBase<int> a(1, 1);
  // A changed address counts as one reallocation. Doubling from 1 would need 17 of them to hold
  // 100000 elements, so the limit of 60 leaves room for smaller growth factors but not for a fixed
  // step.
  int reallocations = 0;
  const int* storage = a.get();
  for (int i = 0; i < 100000; ++i) {
    a.add(i);
    if (a.get() != storage) {
      ++reallocations;
      storage = a.get();
    }
  }
  EXPECT_LT(reallocations, 60);
  EXPECT_EQ(a.at(99999), 99999);
}

// The library's callers index within the capacity; writing beyond it must grow the storage, and a
// negative index must never reach the storage.
class PbArrayIndexing : public MessageCapture {};

TEST_F(PbArrayIndexing, BeyondTheStorageGrowsItAndNegativeIndicesAreRefused)
{
  PbArrayOfInt a(2, 1);
  a[50] = 7;
  EXPECT_EQ(a.getNum(), 51);
  EXPECT_EQ(a[50], 7);
  // The assignment still compiles to a write, but the 9 must not land among the elements, which
  // find confirms.
  a[-1] = 9;
  EXPECT_EQ(a.getNum(), 51);
  EXPECT_EQ(a.find(9), -1);

  const PbArrayOfInt& c = a;
  EXPECT_EQ(c[-3], 0);
  EXPECT_EQ(c[1000], 0);
  EXPECT_EQ(a.getNum(), 51) << "the constant form never changes the number of elements";

  PbArrayOfFloat f(1, 1);
  f[9] = 2.5f;
  f[-2] = 1.0f;
  EXPECT_EQ(f[9], 2.5f);
  PbArrayOfLong l(1, 1);
  l[20] = 4;
  l.set(-1, 5);
  EXPECT_EQ(l.getNum(), 21);
  EXPECT_EQ(l.get()[20], 4);
  // The three reports belong to a[-1], f[-2] and l.set(-1, 5), which leaves no room for one from
  // the constant reads.
  ASSERT_EQ(messages.size(), 3u) << "each refused index is reported";
  EXPECT_TRUE(contains("PbArrayBase::operator[](): index -1 is negative; must be 0 or more"));
  EXPECT_TRUE(contains("PbArrayBase::set(): index -1 is negative"));
}

// ---------------------------------------------------------------------------------------------
// Operations of each class

TEST(PbArrayOfInt, CopyAndAssignmentHoldEveryElement)
{
  PbArrayOfInt a;
  a.add(1);
  a.add(2);
  a.add(3);
  PbArrayOfInt copy(a);
  EXPECT_EQ(contents(copy), (std::vector<int>{1, 2, 3}));
  PbArrayOfInt assigned(5, 5);
  assigned.add(9);
  assigned = a;
  EXPECT_EQ(contents(assigned), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(copy == a);
  // Self-assignment must not release the storage it is about to copy from.
  assigned = assigned;
  EXPECT_EQ(contents(assigned), (std::vector<int>{1, 2, 3}));

  PbArrayOfInt empty1, empty2(3, 3);
  EXPECT_TRUE(empty1 == empty2) << "two empty arrays are equal";
  PbArrayOfInt copyOfEmpty(empty1);
  EXPECT_EQ(copyOfEmpty.getNum(), 0);
}

TEST(PbArrayOfInt, AppendsValuesListsAndArrays)
{
  PbArrayOfInt a;
  a += 4;
  const int more[] = {5, 6};
  // Adding a list returns the index of the last element: 4 sits at index 0, 5 and 6 follow, so the
  // result is 2. A list of length 0 leaves that index as it was.
  EXPECT_EQ(a.add(2, more), 2);
  EXPECT_EQ(a.add(0, more), 2);
  PbArrayOfInt b(1, 1);
  b.add(7);
  a += b;
  EXPECT_EQ(contents(a), (std::vector<int>{4, 5, 6, 7}));
  // The source grows while it is being appended, so its length has to be fixed at 4 beforehand.
  a += a;
  EXPECT_EQ(contents(a), (std::vector<int>{4, 5, 6, 7, 4, 5, 6, 7}));
  a.add(3, &a[1]); // values taken from the array's own storage
  EXPECT_EQ(contents(a), (std::vector<int>{4, 5, 6, 7, 4, 5, 6, 7, 5, 6, 7}));
}

TEST(PbArrayOfInt, FindAndEmpty)
{
  PbArrayOfInt a;
  EXPECT_EQ(a.find(1), -1) << "find on an empty array";
  a.add(3);
  a.add(1);
  a.add(1);
  EXPECT_EQ(a.find(1), 1);
  EXPECT_EQ(a.find(2), -1);
  a.empty();
  EXPECT_EQ(a.getNum(), 0);
  EXPECT_EQ(a.find(3), -1);
}

TEST(PbArrayOfInt, SortsPutEqualValuesTogether)
{
  struct Row {
    const char* name;
    std::vector<int> input, increasing, decreasing;
  };
  const Row rows[] = {
    {"duplicates", {3, 1, 2, 1}, {1, 1, 2, 3}, {3, 2, 1, 1}},
    {"one element", {5}, {5}, {5}},
    {"empty", {}, {}, {}},
    {"negatives", {0, -2, 7, -2}, {-2, -2, 0, 7}, {7, 0, -2, -2}},
  };
  for (const Row& row : rows) {
    PbArrayOfInt a;
    for (int v : row.input)
      a.add(v);
    PbArrayOfInt d(a);
    a.increasingSort();
    d.decreasingSort();
    EXPECT_EQ(contents(a), row.increasing) << row.name;
    EXPECT_EQ(contents(d), row.decreasing) << row.name;
  }
}

TEST(PbArrayOfLong, SetGrowsAndMovesTheLastIndex)
{
  PbArrayOfLong a(2, 3);
  a.set(5, 8);
  EXPECT_EQ(a.getNum(), 6);
  EXPECT_EQ(a.get()[5], 8);
  a.set(1, 2);
  EXPECT_EQ(a.getNum(), 6) << "a lower index leaves the count";
  a.empty();
  a.add(4);
  a.add(2);
  a.add(9);
  a.increasingSort();
  EXPECT_EQ(contents(a), (std::vector<int>{2, 4, 9}));
  PbArrayOfLong b(a);
  EXPECT_TRUE(a == b);
  b[1] = 3;
  EXPECT_FALSE(a == b);
}

TEST(PbArrayOfFloat, ComparesExactlyAndSorts)
{
  PbArrayOfFloat a;
  a.add(0.5f);
  a.add(-1.0f);
  a.add(2.0f);
  PbArrayOfFloat b(a);
  EXPECT_TRUE(a == b);
  // Neighbouring floats at 2.0 lie about 2.4e-7 apart, so adding 1e-6 gives a different value,
  // which a comparison with a tolerance could miss.
  b[2] = 2.0f + 1e-6f;
  EXPECT_FALSE(a == b);
  a.decreasingSort();
  EXPECT_EQ(a[0], 2.0f);
  EXPECT_EQ(a[2], -1.0f);
  PbArrayOfFloat c;
  c += a;
  c.increasingSort();
  EXPECT_EQ(c[0], -1.0f);
  EXPECT_EQ(c[1], 0.5f);
}

} // namespace
