/*
 * Runs PiMeshArray through sequences of contents and checks after each step what it reads, whether
 * it owns its entries and how many Counted objects are alive. Counted keeps that number in a
 * static, so the fixture records the caller's own entries in SetUp and the tests compare against
 * that baseline. The table-driven tests replay the steps of a case on one array, built in an inner
 * scope so that its destruction can be checked too. The throwing copy constructor of Counted
 * drives the failure test.
 */
#include <Tessaro/mesh/PiMeshArray.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// An entry that counts its live copies (so a copy left behind shows) and can refuse to be copied
// (so a failed allocation can be played).
struct Counted {
  static int live;
  static int refuse;
  int value = 0;
  Counted(int v = 0) : value(v) { ++live; }
  Counted(const Counted& other) : value(other.value)
  {
    // Throwing before the increment keeps the count balanced, because no destructor runs for an
    // object whose constructor threw.
    if (value == refuse)
      throw std::runtime_error("refused");
    ++live;
  }
  // Assignment overwrites an entry that is already alive, so the count stays as it is. It ignores
  // refuse as well: only copy construction can fail.
  Counted& operator=(const Counted&) = default;
  ~Counted() { --live; }
};
int Counted::live = 0;
int Counted::refuse = -1;

std::vector<int> values(const PiMeshArray<Counted>& array, size_t count)
{
  std::vector<int> result;
  // A null array gives an empty result whatever the count; otherwise the caller keeps count within
  // the entries held.
  for (size_t i = 0; array.get() && i < count; ++i)
    result.push_back(array.get()[i].value);
  return result;
}

class PiMeshArrayTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Counted::refuse = -1;
    // The members are built before SetUp runs, so this baseline holds the six entries of first and
    // second.
    callers = Counted::live;
  }
  // The caller's arrays, and the count of their live entries.
  std::vector<Counted> first{1, 2, 3};
  std::vector<Counted> second{7, 8, 9};
  int callers = 0;
};

TEST_F(PiMeshArrayTest, FollowsTheCopyFlagAcrossReplacements)
{
  enum Source { FIRST, SECOND, OWN, NONE };
  struct Step {
    Source source;
    size_t count;
    bool copy;
    std::vector<int> expected;
    bool owns;
    bool inPlace; ///< the array reads the source itself
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
    {"copy", {{FIRST, 3, true, {1, 2, 3}, true, false}}},
    {"borrow", {{FIRST, 3, false, {1, 2, 3}, false, true}}},
    {"copy replaced by a copy", {{FIRST, 3, true, {1, 2, 3}, true, false}, {SECOND, 2, true, {7, 8}, true, false}}},
    {"copy replaced by a borrow",
     {{FIRST, 3, true, {1, 2, 3}, true, false}, {SECOND, 3, false, {7, 8, 9}, false, true}}},
    {"borrow replaced by a copy",
     {{FIRST, 3, false, {1, 2, 3}, false, true}, {SECOND, 3, true, {7, 8, 9}, true, false}}},
    {"own copy copied again", {{FIRST, 3, true, {1, 2, 3}, true, false}, {OWN, 2, true, {1, 2}, true, false}}},
    {"own copy handed back to read in place",
     {{FIRST, 3, true, {1, 2, 3}, true, false}, {OWN, 3, false, {1, 2, 3}, true, true}}},
    {"null source empties a copy", {{FIRST, 3, true, {1, 2, 3}, true, false}, {NONE, 3, true, {}, false, false}}},
    {"count 0 empties a borrow", {{FIRST, 3, false, {1, 2, 3}, false, true}, {FIRST, 0, false, {}, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      PiMeshArray<Counted> array;
      for (const Step& step : c.steps) {
        // The pointer is read before take() runs, so for OWN it is the buffer held up to now, and
        // the checks below tell whether that buffer was kept or replaced.
        const Counted* source = step.source == FIRST    ? first.data()
                                : step.source == SECOND ? second.data()
                                : step.source == OWN    ? array.get()
                                                        : nullptr;
        array.take(source, step.count, step.copy);
        EXPECT_EQ(values(array, step.expected.size()), step.expected);
        // With nothing expected, values() reads no entry and matches even a non-null array, so
        // emptiness needs this check of its own.
        EXPECT_EQ(array.get() == nullptr, step.expected.empty());
        EXPECT_EQ(array.owns(), step.owns);
        if (step.inPlace) {
          EXPECT_EQ(array.get(), source);
        } else if (array.get()) {
          // When the array copies its own entries, the new buffer has to exist before the old one
          // is released; otherwise both could have the same address.
          EXPECT_NE(array.get(), source);
        }
        // Only the copy the array holds lives beside the caller's entries.
        EXPECT_EQ(Counted::live, callers + (step.owns ? int(step.count) : 0));
      }
    }
    // Destruction releases the copy.
    EXPECT_EQ(Counted::live, callers);
  }
}

TEST_F(PiMeshArrayTest, CopyOfTwoArraysThatFailsChangesNeither)
{
  PiMeshArray<Counted> a;
  PiMeshArray<Counted> b;
  PiMeshArray<Counted>::takeBoth(a, first.data(), 3, b, first.data(), 2, true);
  const Counted* heldA = a.get();
  const Counted* heldB = b.get();

  Counted::refuse = 9; // the last entry of the second source cannot be copied
  // The new content of a, {7, 8}, can be copied; that of b stops at the 9. An array a replaced
  // before b's copy had succeeded would show in the checks that follow.
  EXPECT_THROW(PiMeshArray<Counted>::takeBoth(a, second.data(), 2, b, second.data(), 3, true), std::runtime_error);
  EXPECT_EQ(a.get(), heldA);
  EXPECT_EQ(b.get(), heldB);
  EXPECT_EQ(values(a, 3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(values(b, 2), (std::vector<int>{1, 2}));
  // The three entries of a and the two of b remain, and the partial copies made before the throw
  // are gone.
  EXPECT_EQ(Counted::live, callers + 5);

  Counted::refuse = -1;
  PiMeshArray<Counted>::takeBoth(a, second.data(), 2, b, second.data(), 3, false);
  EXPECT_EQ(a.get(), second.data());
  EXPECT_EQ(b.get(), second.data());
  EXPECT_EQ(Counted::live, callers);
}

TEST_F(PiMeshArrayTest, GrowingCopyKeepsItsRoomAcrossContentsThatFit)
{
  enum Source { FIRST, SECOND, OWN_TAIL, NONE };
  struct Step {
    Source source;
    size_t count;
    // The room to ask for if the content does not fit: count 3 with grown 6 gives 6 from a room of
    // 1, but leaves a room of 4 alone.
    size_t grown;
    std::vector<int> expected;
    // The expected room, also used as the number of live entries: a room of 6 filled with 2 values
    // still holds 6 Counted objects.
    size_t capacity;
    bool reallocated; ///< the entries moved to a new buffer
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
    {"first copy gets the room asked for", {{FIRST, 2, 6, {1, 2}, 6, true}}},
    {"room is at least the count", {{FIRST, 3, 1, {1, 2, 3}, 3, true}}},
    {"a content that fits stays in place", {{FIRST, 2, 4, {1, 2}, 4, true}, {SECOND, 3, 6, {7, 8, 9}, 4, false}}},
    {"a content that does not fit grows", {{FIRST, 1, 1, {1}, 1, true}, {SECOND, 3, 6, {7, 8, 9}, 6, true}}},
    {"own entries moved down", {{FIRST, 3, 3, {1, 2, 3}, 3, true}, {OWN_TAIL, 2, 2, {2, 3}, 3, false}}},
    {"an empty content keeps the copy and its room", {{FIRST, 2, 4, {1, 2}, 4, true}, {NONE, 0, 0, {1, 2}, 4, false}}},
    {"an empty content without a copy stays null", {{NONE, 0, 4, {}, 0, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      PiMeshArray<Counted> array;
      for (const Step& step : c.steps) {
        const Counted* before = array.get();
        const Counted* source = step.source == FIRST      ? first.data()
                                : step.source == SECOND   ? second.data()
                                : step.source == OWN_TAIL ? array.get() + 1
                                                          : nullptr;
        // For OWN_TAIL source and destination overlap: {2, 3} is written over {1, 2} in the same
        // buffer. The count of 2 fits the room of 3, so the source pointer stays valid.
        array.fill(array.room(step.count, step.grown), source, step.count);
        EXPECT_EQ(values(array, step.expected.size()), step.expected);
        EXPECT_EQ(array.capacity(), step.capacity);
        EXPECT_EQ(array.owns(), step.capacity > 0);
        // The first step of a case starts from a null array, so its reallocated flag is not
        // compared.
        if (before && array.get()) {
          EXPECT_EQ(array.get() != before, step.reallocated);
        }
        // The old buffer is gone once replaced: only the room lives beside the caller's entries.
        EXPECT_EQ(Counted::live, callers + int(step.capacity));
      }
    }
    EXPECT_EQ(Counted::live, callers);
  }
}

TEST_F(PiMeshArrayTest, AdoptedBufferIsOwnedWhateverTheCopyFlag)
{
  struct Case {
    const char* name;
    bool handBack;             ///< the next content is the adopted buffer itself, read in place
    std::vector<int> expected; ///< after the next content
    bool owns;
  };
  const std::vector<Case> cases = {
    {"a borrow releases it", false, {7, 8, 9}, false},
    {"handed back, it is kept", true, {4, 5}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      PiMeshArray<Counted> array;
      array.take(first.data(), 3, true);
      array.adopt(std::vector<Counted>{4, 5, 6, 0});
      EXPECT_EQ(values(array, 3), (std::vector<int>{4, 5, 6}));
      EXPECT_TRUE(array.owns());
      EXPECT_EQ(array.capacity(), 4u);
      EXPECT_EQ(Counted::live, callers + 4) << "the replaced copy is released";

      // Handing back two of the four adopted entries shortens what is read, not the buffer, so
      // four entries stay alive below. The borrow of second leaves none.
      array.take(c.handBack ? array.get() : second.data(), c.handBack ? 2 : 3, false);
      EXPECT_EQ(values(array, c.expected.size()), c.expected);
      EXPECT_EQ(array.owns(), c.owns);
      EXPECT_EQ(Counted::live, callers + (c.owns ? 4 : 0));
    }
    EXPECT_EQ(Counted::live, callers);
  }
  PiMeshArray<Counted> empty;
  // A vector without entries may still have a non-null data pointer, but the array must read as
  // null.
  empty.adopt(std::vector<Counted>());
  EXPECT_EQ(empty.get(), nullptr);
}

} // namespace
