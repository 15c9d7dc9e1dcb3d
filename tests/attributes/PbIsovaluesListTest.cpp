/*
 * Checks how an isovalue list stores its values and finds the interval around a given one. Lists
 * are filled through the regular and irregular setters, read back by valuesOf and probed with
 * getIndex, whose expected results are literal rows or come from countBelow. The stored order of
 * irregular lists is compared bit by bit with a reference selection sort. A Connected object
 * collects change notifications, so it is attached before the setter or assignment under test
 * runs.
 */
#include <gtest/gtest.h>
#include <Tessaro/attributes/PbIsovaluesList.h>
#include "NotificationRecorder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

// Declared at global scope because a friend declaration elsewhere could not name a class from the
// anonymous namespace below.
class PbIsovaluesListTestAccess {
public:
  static void print(const PbIsovaluesList& list) { list.print(); }
};

namespace {

// Copies the values out, so the result stays usable after the list changes. The optional pointers
// receive the step and the regular flag.
std::vector<float> valuesOf(const PbIsovaluesList& list, float* step = nullptr, int* regular = nullptr)
{
  int count = 0, isRegular = 0;
  float min = 0, max = 0, s = 0;
  const float* v = list.getIsoList(count, min, max, s, isRegular);
  if (step)
    *step = s;
  if (regular)
    *regular = isRegular;
  // An empty list has no ends to compare with. Otherwise min and max have to match the first and
  // last values, which holds only for ascending storage without NaN at the ends.
  if (count > 0) {
    EXPECT_FLOAT_EQ(min, v[0]);
    EXPECT_FLOAT_EQ(max, v[count - 1]);
  }
  return v ? std::vector<float>(v, v + count) : std::vector<float>();
}

// The index getIndex must give: the number of values strictly below the argument.
int countBelow(const std::vector<float>& values, float v)
{
  int n = 0;
  // The comparison is strict, so an equal value is not counted: against 1..10, 1 gives 0 and 1.5
  // gives 1.
  for (float x : values)
    n += x < v;
  return n;
}

TEST(PbIsovaluesList, DefaultIsOneToTenRegular)
{
  const PbIsovaluesList list;
  float step = 0;
  int regular = 0;
  EXPECT_EQ(valuesOf(list, &step, &regular), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_FLOAT_EQ(step, 1);
  EXPECT_TRUE(regular);
  // An argument equal to a stored value gets that value's index, and one above the last gets the
  // count, here 10, which is no valid array index.
  const struct {
    float v;
    int index;
  } rows[] = {{0.5f, 0}, {1, 0}, {1.5f, 1}, {2, 1}, {10, 9}, {10.5f, 10}};
  for (const auto& r : rows)
    EXPECT_EQ(list.getIndex(r.v), r.index) << r.v;
}

TEST(PbIsovaluesList, IrregularSearches)
{
  PbIsovaluesList list;
  const float given[] = {5, 1, 2};
  list.setIrregularIsoList(3, given);
  float step = 0;
  int regular = 1;
  EXPECT_EQ(valuesOf(list, &step, &regular), (std::vector<float>{1, 2, 5}));
  EXPECT_FALSE(regular);
  EXPECT_FLOAT_EQ(step, 1); // the smallest gap
  // With 1, 2, 5 stored, 3 lies between 2 and 5 and has two values below it, hence index 2. A
  // stored value is its own lower and upper bound; beyond either end the missing bound is -1e20 or
  // 1e20.
  const struct {
    float v;
    int index;
    float lower, upper;
  } rows[] = {
    {5, 2, 5, 5}, {6, 3, 5, 1e20f}, {3, 2, 2, 5}, {0.5f, 0, -1e20f, 1}, {1, 0, 1, 1}, {2, 1, 2, 2},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(list.getIndex(r.v), r.index) << r.v;
    EXPECT_FLOAT_EQ(list.getLowerIsovalue(r.v), r.lower) << r.v;
    EXPECT_FLOAT_EQ(list.getUpperIsovalue(r.v), r.upper) << r.v;
  }
}

TEST(PbIsovaluesList, EvenlySpacedSetters)
{
  struct Row {
    const char* name;
    // A plain function pointer suffices because the lambdas in the table capture nothing.
    void (*set)(PbIsovaluesList&);
    std::vector<float> values;
    float step;
    int regular;
  };
  // Argument types select the overload: (0.f, 10.f, 3) means two bounds and a count, while (4,
  // 1.f, 0.5f) means count, start and step. Rows that leave out the count or bounds rely on the
  // default list 1..10, so four values over the current bounds are spaced (10 - 1) / 3 = 3 apart.
  const Row rows[] = {
    {"equal gaps given as irregular",
     [](PbIsovaluesList& l) {
       // Sorted, these are 0, 2, 4, 6 with a constant gap of 2, so the list reports itself regular
       // although the irregular setter was used.
       const float v[] = {6, 0, 4, 2};
       l.setIrregularIsoList(4, v);
     },
     {0, 2, 4, 6},
     2,
     1},
    {"bounds 0..10", [](PbIsovaluesList& l) { l.setRegularIsoList(0.f, 10.f, 3); }, {0, 5, 10}, 5, 1},
    {"bounds reversed", [](PbIsovaluesList& l) { l.setRegularIsoList(10.f, 0.f, 3); }, {0, 5, 10}, 5, 1},
    {"one value is the maximum", [](PbIsovaluesList& l) { l.setRegularIsoList(2.f, 5.f, 1); }, {5}, 0, 1},
    {"start and step", [](PbIsovaluesList& l) { l.setRegularIsoList(4, 1.f, 0.5f); }, {1, 1.5f, 2, 2.5f}, 0.5f, 1},
    {"negative step stored ascending",
     [](PbIsovaluesList& l) { l.setRegularIsoList(3, 10.f, -2.f); },
     {6, 8, 10},
     2,
     1},
    {"current count", [](PbIsovaluesList& l) { l.setRegularIsoList(0.f, 9.f); }, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 1},
    {"current bounds", [](PbIsovaluesList& l) { l.setRegularIsoList(4); }, {1, 4, 7, 10}, 3, 1},
    {"from data, current count",
     [](PbIsovaluesList& l) {
       const float d[] = {3, -6, 12};
       // Only the count of 4 survives from this call. The next one takes its bounds from the data,
       // -6 and 12, giving a step of 18 / 3 = 6.
       l.setRegularIsoList(0.f, 1.f, 4);
       l.setRegularIsoList(3, d);
     },
     {-6, 0, 6, 12},
     6,
     1},
    {"from data with a count",
     [](PbIsovaluesList& l) {
       const float d[] = {4, 2};
       l.setRegularIsoList(2, d, 3);
     },
     {2, 3, 4},
     1,
     1},
    {"no count", [](PbIsovaluesList& l) { l.setRegularIsoList(0.f, 1.f, 0); }, {}, 1, 1},
    {"no values", [](PbIsovaluesList& l) { l.setIrregularIsoList(0, nullptr); }, {}, 1, 1},
    {"no data", [](PbIsovaluesList& l) { l.setRegularIsoList(0, static_cast<const float*>(nullptr), 5); }, {}, 1, 1},
  };
  for (const Row& r : rows) {
    PbIsovaluesList list;
    Connected kit(list);
    r.set(list);
    float step = -1;
    int regular = -1;
    EXPECT_EQ(valuesOf(list, &step, &regular), r.values) << r.name;
    EXPECT_FLOAT_EQ(step, r.step) << r.name;
    EXPECT_EQ(regular, r.regular) << r.name;
    // Only the presence of a notification is checked, as one row calls two setters.
    EXPECT_FALSE(kit.types().empty()) << r.name;
    // The probes fall below, on, between and above the stored values, and run on the empty lists
    // too, where each index is 0.
    for (float v : {-100.f, -6.f, 0.f, 1.f, 2.5f, 6.f, 7.f, 8.f, 10.f, 11.f})
      EXPECT_EQ(list.getIndex(v), countBelow(r.values, v)) << r.name << " at " << v;
  }
}

TEST(PbIsovaluesList, EmptyListAnswersEverySearch)
{
  PbIsovaluesList list;
  list.setIrregularIsoList(0, nullptr);
  // Starting at -1 shows that getIsoList really writes the 0 for an empty list.
  int count = -1, regular = 0;
  float min = 0, max = 0, step = 0;
  EXPECT_EQ(list.getIsoList(count, min, max, step, regular), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list.getIndex(3), 0);
  EXPECT_FLOAT_EQ(list.getLowerIsovalue(3), -1e20f);
  EXPECT_FLOAT_EQ(list.getUpperIsovalue(3), 1e20f);
}

// Values accumulated step by step drift from start + i * step; the interval found by arithmetic
// must still agree with the stored values, as the binary search does.
TEST(PbIsovaluesList, RegularAndIrregularSearchesAgree)
{
  PbIsovaluesList regular;
  regular.setRegularIsoList(1000, 0.1f, 0.1f);
  const std::vector<float> values = valuesOf(regular);
  PbIsovaluesList irregular;
  // Reversed input makes the irregular setter do the sorting. The outlier added next lies above
  // all probes, so it changes no expected index.
  std::vector<float> shuffled(values.rbegin(), values.rend());
  shuffled.push_back(1e6f); // an outlier keeps this one irregular
  irregular.setIrregularIsoList(int(shuffled.size()), shuffled.data());
  int isRegular = 1;
  valuesOf(irregular, nullptr, &isRegular);
  // If this list turned out regular, the comparison below would no longer cover the irregular
  // search.
  ASSERT_FALSE(isRegular);
  for (size_t i = 0; i < values.size(); ++i) {
    // Neighbouring floats are the tightest probes: the value and the float just below it give i,
    // the float just above gives i + 1. An interval computed with the slightest rounding error
    // would show here.
    for (float v : {values[i], std::nextafter(values[i], 0.f), std::nextafter(values[i], 1e9f)}) {
      const int want = countBelow(values, v);
      ASSERT_EQ(regular.getIndex(v), want) << "regular at " << v;
      ASSERT_EQ(irregular.getIndex(v), want) << "irregular at " << v;
    }
  }
  // No value compares below NaN, so countBelow would return 0; the expected 1000 is the list's
  // count, hence the literal.
  EXPECT_EQ(regular.getIndex(std::numeric_limits<float>::quiet_NaN()), 1000); // defined, in range
}

// The order lists have always been stored in: a selection sort that swaps the first smallest of
// the rest into place. Ties between -0 and +0 and NaN places depend on its swaps.
std::vector<float> selectionSorted(std::vector<float> v)
{
  for (size_t a = 0; a < v.size(); ++a) {
    size_t smallest = a;
    // Comparisons with NaN are false, so a NaN is neither picked as smallest nor displaced, and it
    // keeps its index: 3, nan, 1, nan, 2 becomes 1, nan, 2, nan, 3.
    for (size_t b = a + 1; b < v.size(); ++b)
      if (v[b] < v[smallest])
        smallest = b;
    // The swap is what makes the order unstable: 0, 1, -0, -1, 0 ends as -1, -0, 0, 0, 1, whereas
    // a stable sort would leave a +0 ahead of the -0.
    std::swap(v[a], v[smallest]);
  }
  return v;
}

// Compares bits, so that -0 against +0 and NaN places count.
std::vector<uint32_t> bitsOf(const std::vector<float>& values)
{
  // Float comparison would not do even for a correct list, because NaN is unequal to itself.
  std::vector<uint32_t> bits(values.size());
  std::memcpy(bits.data(), values.data(), values.size() * sizeof(float));
  return bits;
}

TEST(PbIsovaluesList, IrregularListKeepsTheSelectionSortOrder)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Keep each list non-empty, since the failure message reads given[0].
  const std::vector<std::vector<float>> cases = {
    {3, 1, 2},
    {1, 1, 1},
    {0.f, -0.f},
    {-0.f, 0.f},
    {0.f, 1, -0.f, -1, 0.f},
    {2, -0.f, 0.f, -1, -0.f, -2, 0.f},
    {nan, 3, 1, 2},
    {3, nan, 1, nan, 2},
    {2, 1, nan},
    {nan, nan},
    {nan, 0.f, -0.f, nan, -1, 0.f},
    {inf, -inf, nan, 0.f, -0.f, inf},
    {5, 4, 4, 3, 3, 3, -0.f, 0.f, 1e-45f, -1e-45f},
  };
  std::vector<std::vector<float>> all = cases;
  // Longer lists mixing every kind: many swaps move zeros past one another.
  uint32_t seed = 12345;
  const float pool[] = {-2, -1, -0.f, 0.f, 1, 2, nan};
  for (int length : {50, 400}) {
    std::vector<float> mixed;
    for (int i = 0; i < length; ++i) {
      // Unsigned overflow wraps by definition, so the fixed seed yields the same lists on each
      // run.
      seed = seed * 1664525u + 1013904223u;
      // The upper bits are used because the low bits of a generator with a power-of-two modulus
      // repeat quickly. The 7 is the size of pool and has to change with it.
      mixed.push_back(pool[(seed >> 16) % 7]);
    }
    all.push_back(mixed);
  }
  for (const std::vector<float>& given : all) {
    PbIsovaluesList list;
    list.setIrregularIsoList(int(given.size()), given.data());
    int count = 0, regular = 0;
    float min = 0, max = 0, step = 0;
    // Read directly rather than through valuesOf, whose checks of min and max fail when a NaN
    // stands at either end.
    const float* stored = list.getIsoList(count, min, max, step, regular);
    ASSERT_EQ(count, int(given.size()));
    EXPECT_EQ(bitsOf(std::vector<float>(stored, stored + count)), bitsOf(selectionSorted(given)))
      << "list of " << given.size() << " starting " << given[0];
  }
}

// A long list from a file is sorted in well under a second (quadratically it took minutes).
TEST(PbIsovaluesList, LongIrregularListSortsQuickly)
{
  // 7919 shares no factor with 300000, so the loop produces each of 0..299999 once in scattered
  // order, shifted down by 1000. Index 0 gives the minimum, -1000.
  std::vector<float> values(300000);
  for (size_t i = 0; i < values.size(); ++i)
    values[i] = float((i * 7919) % values.size()) - 1000.f;
  PbIsovaluesList list;
  list.setIrregularIsoList(int(values.size()), values.data());
  const std::vector<float> stored = valuesOf(list);
  ASSERT_EQ(stored.size(), values.size());
  EXPECT_TRUE(std::is_sorted(stored.begin(), stored.end()));
  EXPECT_EQ(stored.front(), -1000.f);
}

TEST(PbIsovaluesList, CopyAssignmentAndEquality)
{
  PbIsovaluesList source(0, 4, 5);
  const PbIsovaluesList copy(source);
  EXPECT_TRUE(copy == source);
  const float same[] = {0, 1, 2, 3, 4};
  PbIsovaluesList irregular;
  irregular.setIrregularIsoList(5, same);
  // Equality holds between lists filled by different setters, here bounds 0..4 with five values
  // against the same values given one by one.
  EXPECT_TRUE(irregular == source);
  PbIsovaluesList other;
  EXPECT_TRUE(other != source);

  Connected kit(other);
  size_t seenCount = 0;
  // The callback reads the list during the notification, so a count of 5 proves that the values
  // were copied before it was sent.
  kit->onChange = [&](PbBase* obj) { seenCount = valuesOf(*static_cast<PbIsovaluesList*>(obj)).size(); };
  other = source;
  EXPECT_EQ(seenCount, 5u);
  EXPECT_EQ(kit.types(), std::vector<PbBase::ChangeType>{PbBase::ATTRIBUTE_CHANGED});
  kit.clear();
  // Assigning through a reference avoids the compiler's self-assignment warning. Such an
  // assignment sends nothing.
  PbIsovaluesList& self = other;
  other = self;
  EXPECT_TRUE(kit.types().empty());
}

TEST(PbIsovaluesList, PrintDumpsToStandardOutput)
{
  ::testing::internal::CaptureStdout();
  PbIsovaluesListTestAccess::print(PbIsovaluesList(0, 1, 2));
  const float given[] = {1, 2, 5};
  PbIsovaluesList irregular;
  irregular.setIrregularIsoList(3, given);
  PbIsovaluesListTestAccess::print(irregular);
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The step line changes its label with the kind of list; for 1, 2, 5 it shows the smaller of the
  // gaps 1 and 3.
  EXPECT_EQ(out, "\nNumber of isovalues : 2\n"
                 "Min isovalues : 0.000000, max isovalues : 1.000000\n"
                 "Regular isovalues list\n"
                 "Step : 1.000000\n"
                 "Isovalues list =>\n"
                 "0.000000 1.000000 \n\n"
                 "\nNumber of isovalues : 3\n"
                 "Min isovalues : 1.000000, max isovalues : 5.000000\n"
                 "Irregular isovalues list\n"
                 "Min delta between values : 1.000000\n"
                 "Isovalues list =>\n"
                 "1.000000 2.000000 5.000000 \n\n");
}

} // namespace
