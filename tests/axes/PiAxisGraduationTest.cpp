// Graduation arithmetic of the axes, without any scene graph.
#include <Tessaro/axes/PiAxisGraduation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using G = PiAxisGraduation;

// The whole linear rule: automatic (or given) step, then first graduation and count.
void linGrads(int fit, float start, float end, float& step, float& first, int& count)
{
  // The step goes in and out: 0 asks for an automatic one, and a given one may come back with its
  // sign turned to suit the range. The subtraction is done in double because a range such as
  // -3e38..3e38 is 6e38 long, more than a float can hold.
  step = G::linearStep(double(end) - double(start), step);
  G::linearFirstGrad(fit, start, end, step, first, count);
}

// The tolerance is relative, so that steps of 3e-7 and of 2e29 are judged alike. The added 1e-30
// lets a tiny remainder pass where zero is expected.
bool near(float a, float b)
{
  return std::fabs(a - b) <= 1e-5f * std::max(std::fabs(a), std::fabs(b)) + 1e-30f;
}

// One case of the linear rule: the input, with stepIn 0 for an automatic step, then the step,
// first graduation and count it must give.
struct LinRow {
  const char* name;
  int fit;
  float start, end, stepIn;
  float step, first;
  int count;
};

// Unfit graduations lie on multiples of the step: 0.3..4.8 with step 0.5 gives 0.5 to 4.5, nine of
// them. Fit ones start on the start itself: 0.3, 0.8 and so on to 4.8, ten of them. A given step
// takes the direction of the range, so 3 on 10..0 becomes -3 and gives 9, 6, 3, 0. The last three
// rows need some tolerance at the limits: ten times 0.1f is slightly more than 1, yet the
// graduation at 1 must count.
const LinRow kLinRows[] = {
  {"0..100 auto", G::GRAD_UNFIT, 0, 100, 0, 20, 0, 6},
  {"0.3..4.8 unfit", G::GRAD_UNFIT, 0.3f, 4.8f, 0, 0.5f, 0.5f, 9},
  {"0.3..4.8 fit keeps the end", G::GRAD_FIT, 0.3f, 4.8f, 0, 0.5f, 0.3f, 10},
  {"100..0 reversed", G::GRAD_UNFIT, 100, 0, 0, -20, 100, 6},
  {"0..10 gives step 2", G::GRAD_UNFIT, 0, 10, 0, 2, 0, 6},
  {"0..11 gives step 2", G::GRAD_UNFIT, 0, 11, 0, 2, 0, 6},
  {"0..80 gives step 10", G::GRAD_UNFIT, 0, 80, 0, 10, 0, 9},
  {"0..45 gives step 5", G::GRAD_UNFIT, 0, 45, 0, 5, 0, 10},
  {"0..5000", G::GRAD_UNFIT, 0, 5000, 0, 1000, 0, 6},
  {"0..0.5 gives 0.1", G::GRAD_UNFIT, 0, 0.5f, 0, 0.1f, 0, 6},
  {"0..0.45 gives 0.05", G::GRAD_UNFIT, 0, 0.45f, 0, 0.05f, 0, 10},
  {"given step 3 stays", G::GRAD_UNFIT, 0, 10, 3, 3, 0, 4},
  {"given -3 on a growing range", G::GRAD_UNFIT, 0, 10, -3, 3, 0, 4},
  {"given 3 on a decreasing range", G::GRAD_UNFIT, 10, 0, 3, -3, 9, 4},
  {"negative -50..-10", G::GRAD_UNFIT, -50, -10, 0, 5, -50, 9},
  {"negative reversed -10..-50", G::GRAD_UNFIT, -10, -50, 0, -5, -10, 9},
  {"across zero -7..13", G::GRAD_UNFIT, -7, 13, 0, 3, -6, 7},
  {"tiny 1e-6..3e-6", G::GRAD_UNFIT, 1e-6f, 3e-6f, 0, 3e-7f, 1.2e-6f, 7},
  {"huge 0..1e30", G::GRAD_UNFIT, 0, 1e30f, 0, 2e29f, 0, 6},
  {"huge negative -3e38..3e38", G::GRAD_UNFIT, -3e38f, 3e38f, 0, 1e38f, -3e38f, 7},
  {"limits on float-rounded steps 0..1", G::GRAD_UNFIT, 0, 1, 0.1f, 0.1f, 0, 11},
  {"first on a float-rounded start 0.3..1", G::GRAD_UNFIT, 0.3f, 1, 0.1f, 0.1f, 0.3f, 8},
  {"fit on float-rounded steps 0.1..0.9", G::GRAD_FIT, 0.1f, 0.9f, 0.1f, 0.1f, 0.1f, 9},
};

TEST(PiAxisGraduation, LinearRuleTable)
{
  for (const LinRow& r : kLinRows) {
    SCOPED_TRACE(r.name);
    // The -1 values cannot pass for results, so an output left unwritten shows up.
    float step = r.stepIn, first = -1;
    int count = -1;
    linGrads(r.fit, r.start, r.end, step, first, count);
    EXPECT_TRUE(near(step, r.step)) << "step " << step << " expected " << r.step;
    EXPECT_TRUE(near(first, r.first)) << "first " << first << " expected " << r.first;
    EXPECT_EQ(count, r.count);
  }
}

// Ranges that cannot be graduated give nothing, promptly, and never a huge count.
TEST(PiAxisGraduation, LinearRuleDegenerateInput)
{
  // A range without length, or with a non-finite limit or step, must give a count of 0 and leave
  // the first graduation on the start.
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    const char* name;
    float start, end, step;
  } rows[] = {
    {"min = max", 5, 5, 0},   {"min = max with a step", 5, 5, 1}, {"NaN start", nan, 10, 0},
    {"NaN end", 0, nan, 0},   {"infinite end", 0, inf, 0},        {"infinite both", -inf, inf, 0},
    {"NaN step", 0, 10, nan}, {"infinite step", 0, 10, inf},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    float step = r.step, first = -1;
    int count = -1;
    linGrads(G::GRAD_UNFIT, r.start, r.end, step, first, count);
    EXPECT_EQ(count, 0);
    // NaN differs from itself, so the row with a NaN start cannot be compared.
    if (!std::isnan(r.start)) {
      EXPECT_EQ(first, r.start);
    }
  }
  // A zero range leaves the step as given.
  float step = 7;
  EXPECT_EQ(G::linearStep(0.0, step), 7.0f);
  // A zero step given directly has no graduations.
  float first;
  int count;
  // Called without linearStep(), which would have replaced the 0 by an automatic step.
  G::linearFirstGrad(G::GRAD_UNFIT, 0, 10, 0, first, count);
  EXPECT_EQ(count, 0);
}

// Inputs that used to loop forever or ask for billions of graduations.
TEST(PiAxisGraduation, LinearRuleStaysBounded)
{
  // These rows strain float precision or the count. Near 1e9 floats lie 64 apart, so the end is
  // really 1e9 + 128. Near 3e7 they lie 2 apart, so a step of 0.5 added to the value is lost. The
  // range 0..1e6 with step 1e-3 asks for about a billion graduations and must give exactly
  // MAX_GRADS, since its lower and upper bounds coincide.
  struct Row {
    const char* name;
    float start, end, step;
    int minCount;
  } rows[] = {
    {"float-absorbed 1e9..1e9+100", 1e9f, 1e9f + 100, 0, 1},
    {"step tiny against the range", 0, 1e6f, 1e-3f, G::MAX_GRADS},
    {"denormal range", 0, 1e-44f, 0, 0},
    {"start far from zero in steps", 3e7f, 3e7f + 4, 0.5f, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    float step = r.step, first;
    int count;
    linGrads(G::GRAD_UNFIT, r.start, r.end, step, first, count);
    EXPECT_GE(count, r.minCount);
    EXPECT_LE(count, G::MAX_GRADS);
  }
}

// A step too small to tell the graduations apart is widened to a 1, 2 or 5 times ten-power
// multiple of itself, the smallest that keeps the intervals within the bound; others stay.
TEST(PiAxisGraduation, LegibleStepTable)
{
  struct Row {
    double range;
    float step;
    float expected;
  };
  // The factor is the first of 1, 2, 5, 10, 20 and so on that leaves at most 1000 intervals. For
  // 2001 with step 1, doubling still leaves 1000.5, so the step becomes 5. For 9000, five leaves
  // 1800 and ten leaves 900. The step 1e-39 needs a factor of 1e36.
  const Row rows[] = {
    {1000.0, 1.0f, 1.0f},                 // exactly the bound: kept
    {1001.0, 1.0f, 2.0f},                 // one interval more: doubled
    {2000.0, 1.0f, 2.0f},                 // twice the bound: doubled
    {2001.0, 1.0f, 5.0f},                 // a little more: five times
    {9000.0, 1.0f, 10.0f},                // nine times: ten times
    {-3000.0, 1.0f, 5.0f},                // a decreasing range counts its length
    {1.0, -0.0009765625f, -0.001953125f}, // the step keeps its sign
    {1.0, 1e-39f, 1e-3f},                 // a subnormal step
    {1.0, 0.5f, 0.5f},                    // a sane step
    {0.0, 1e-30f, 1e-30f},                // no range: nothing to widen
    {1.0, 0.0f, 0.0f},                    // an automatic step is chosen elsewhere
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.range) + " / " + std::to_string(row.step));
    const float step = PiAxisGraduation::legibleStep(row.range, row.step);
    // Five percent absorbs rounding and is still far less than the gap between neighbouring
    // factors. Where 0 is expected the tolerance is 0 too.
    EXPECT_NEAR(step, row.expected, std::fabs(row.expected) * 0.05f);
    // Without a range or a step there is no interval count to check. The factor 1.0001 allows for
    // the step being rounded to float.
    if (row.step != 0.0f && row.range != 0.0)
      EXPECT_LE(std::fabs(row.range) / std::fabs(double(step)), PiAxisGraduation::MAX_LEGIBLE_INTERVALS * 1.0001);
  }
  // The widest range over the smallest step stays finite and within the bound.
  const float widest = PiAxisGraduation::legibleStep(6e38, 1e-45f);
  EXPECT_TRUE(std::isfinite(widest));
  EXPECT_LE(6e38 / double(widest), PiAxisGraduation::MAX_LEGIBLE_INTERVALS * 1.0001);
}

// A relative margin is a share of the length: 0.1 of 0..10 moves each limit inward by 1. Fixed
// margins are lengths: 6 from both sides of 0..10 gives 6 and 4, which have crossed, so both
// limits become the end one, 4. On 10..0 the same margins collapse on 6.
TEST(PiAxisGraduation, MarginsShrinkInward)
{
  struct Row {
    const char* name;
    int type;
    float ms, me, start, end, gs, ge;
  } rows[] = {
    {"relative 0.1 growing", G::REL_MARGIN, 0.1f, 0.1f, 0, 10, 1, 9},
    {"relative 0.1 decreasing", G::REL_MARGIN, 0.1f, 0.1f, 10, 0, 9, 1},
    {"negative margins count as positive", G::REL_MARGIN, -0.1f, -0.2f, 0, 10, 1, 8},
    {"fixed margins that cross collapse on the end", G::FIXED_MARGIN, 6, 6, 0, 10, 4, 4},
    {"fixed crossing, decreasing", G::FIXED_MARGIN, 6, 6, 10, 0, 6, 6},
    {"no margin", G::REL_MARGIN, 0, 0, -3, 7, -3, 7},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    float gs, ge;
    G::gradLimit(r.type, r.ms, r.me, r.start, r.end, gs, ge);
    EXPECT_FLOAT_EQ(gs, r.gs);
    EXPECT_FLOAT_EQ(ge, r.ge);
  }
}

// Each value is computed from its index, not by repeated addition, so rounding does not build up
// along the ramp.
std::vector<float> ramp(int n, float from = 0, float by = 1)
{
  std::vector<float> v(n);
  for (int i = 0; i < n; ++i)
    v[i] = from + i * by;
  return v;
}

// Order matters as well as content. The ASSERT leaves only this helper, which keeps the loop
// within both vectors while the caller goes on.
void expectCoords(const std::vector<float>& got, const std::vector<float>& want)
{
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], 1e-5) << "at " << i;
}

// One call of selectGrads() with the main and sub-graduations it must return, in the order it
// produces them.
struct SelRow {
  const char* name;
  // The meaning of k depends on subDef: under PERIOD_MAIN_TICK every k-th candidate is a main
  // graduation, under NUM_SUB_TICK k subs go into each interval. first and last are positions
  // counted from 1, from the beginning and from the end.
  int subDef, k, first, last;
  // gs and ge limit the subs, and may lie beyond the outermost main graduations. step gives the
  // spacing when a single main graduation leaves no interval to measure.
  float gs, ge, step;
  std::vector<float> values;
  std::vector<float> mains, subs;
};

TEST(PiAxisGraduation, SelectionTable)
{
  // In period mode the candidates not chosen become subs: trimming to the second from each end
  // turns 0..5 into mains 1 to 4 and subs 0 and 5. In count mode, 4 subs cut an interval of 1 into
  // fifths of 0.2. Subs before the first main graduation are listed walking outward, hence -0.2
  // ahead of -0.4, and stop at the limit -0.5. Equal main values, or a lone one without a step,
  // give no spacing and so no subs.
  const std::vector<SelRow> rows = {
    {"period 2", G::PERIOD_MAIN_TICK, 2, 1, 1, 0, 10, 1, ramp(11), {0, 2, 4, 6, 8, 10}, {1, 3, 5, 7, 9}},
    {"period 2 from the second",
     G::PERIOD_MAIN_TICK,
     2,
     2,
     1,
     0,
     10,
     1,
     ramp(11),
     {1, 3, 5, 7, 9},
     {0, 2, 4, 6, 8, 10}},
    {"period 1 with first and last trimmed", G::PERIOD_MAIN_TICK, 1, 2, 2, 0, 5, 1, ramp(6), {1, 2, 3, 4}, {0, 5}},
    {"period 0 counts as 1", G::PERIOD_MAIN_TICK, 0, 1, 1, 0, 3, 1, ramp(4), {0, 1, 2, 3}, {}},
    {"first and last 0 count as 1", G::PERIOD_MAIN_TICK, 2, 0, 0, 0, 4, 1, ramp(5), {0, 2, 4}, {1, 3}},
    {"no room for main ones: all are subs", G::PERIOD_MAIN_TICK, 1, 3, 3, 0, 3, 1, ramp(4), {}, {0, 1, 2, 3}},
    {"4 subs between 0, 1, 2 in [-0.5, 2.5]",
     G::NUM_SUB_TICK,
     4,
     1,
     1,
     -0.5f,
     2.5f,
     1,
     ramp(3),
     {0, 1, 2},
     {-0.2f, -0.4f, 0.2f, 0.4f, 0.6f, 0.8f, 1.2f, 1.4f, 1.6f, 1.8f, 2.2f, 2.4f}},
    {"subs on a decreasing axis",
     G::NUM_SUB_TICK,
     1,
     1,
     1,
     2.5f,
     -0.5f,
     -1,
     {2, 1, 0},
     {2, 1, 0},
     {2.5f, 1.5f, 0.5f, -0.5f}},
    {"no subs asked", G::NUM_SUB_TICK, 0, 1, 1, 0, 3, 1, ramp(4), {0, 1, 2, 3}, {}},
    {"one main graduation, spacing from the step", G::NUM_SUB_TICK, 1, 1, 1, 0.5f, 1.5f, 1, {1}, {1}, {0.5f, 1.5f}},
    {"one main, no step", G::NUM_SUB_TICK, 1, 1, 1, 0.5f, 1.5f, 0, {1}, {1}, {}},
    {"no main graduation, no subs", G::NUM_SUB_TICK, 3, 2, 2, 0, 1, 1, {0.5f}, {}, {}},
    {"equal main values make no subs", G::NUM_SUB_TICK, 3, 1, 1, 0, 1, 1, {0.5f, 0.5f}, {0.5f, 0.5f}, {}},
    {"no candidates", G::NUM_SUB_TICK, 3, 1, 1, 0, 1, 1, {}, {}, {}},
  };
  for (const SelRow& r : rows) {
    SCOPED_TRACE(r.name);
    G::Selection sel;
    G::selectGrads(r.subDef, r.k, r.first, r.last, r.gs, r.ge, r.step, int(r.values.size()), r.values.data(), sel);
    expectCoords(sel.mainCoords, r.mains);
    expectCoords(sel.subCoords, r.subs);
    // The loop below indexes both vectors together, so a difference in size must stop the test.
    ASSERT_EQ(sel.mainIndex.size(), sel.mainCoords.size());
    // The indices lead back to the candidates. The comparison is exact because a main coordinate
    // must be the candidate's own value.
    for (size_t i = 0; i < sel.mainIndex.size(); ++i)
      EXPECT_EQ(r.values[sel.mainIndex[i]], sel.mainCoords[i]);
  }
}

// The sub-graduations must fit the room the axes give them: n + (n + 1) * k.
TEST(PiAxisGraduation, SubGraduationsFitTheirArray)
{
  // The bound counts the period case, where up to n candidates become subs, plus k subs in each of
  // the n - 1 inner intervals and the two end pieces. With 5 graduations and k 3 it is 5 + 6 * 3 =
  // 23.
  for (int n : {1, 2, 5, 11}) {
    for (int k : {1, 3, 9}) {
      SCOPED_TRACE("n " + std::to_string(n) + " k " + std::to_string(k));
      float step = 0, first;
      int count;
      linGrads(G::GRAD_UNFIT, 0.3f, 0.3f + n * 0.97f, step, first, count);
      std::vector<float> values(count);
      for (int i = 0; i < count; ++i)
        values[i] = first + i * step;
      G::Selection sel;
      G::selectGrads(G::NUM_SUB_TICK, k, 1, 1, 0.3f, 0.3f + n * 0.97f, step, count, values.data(), sel);
      EXPECT_LE(int(sel.subCoords.size()), count + (count + 1) * k);
    }
  }
  // Huge sub counts are capped.
  std::vector<float> values = ramp(G::MAX_GRADS);
  G::Selection sel;
  // Without a cap this would ask for 65535 subs in each interval. The test wants the cap exactly,
  // so the list is filled up to it and not dropped.
  G::selectGrads(G::NUM_SUB_TICK, 65535, 1, 1, 0, float(G::MAX_GRADS), 1, G::MAX_GRADS, values.data(), sel);
  EXPECT_EQ(int(sel.subCoords.size()), G::MAX_SUB_GRADS);
}

TEST(PiAxisGraduation, AutomaticTickLengths)
{
  // The rows sit on the edges between the automatic lengths: 11 graduations still get 0.025, 12
  // and 24 get 0.016, 25 get 0.012. A main length of 0 or -1 asks for the automatic one. A sub
  // length of 0 becomes half the main one, even when that was given.
  struct Row {
    int n;
    float main, sub;
    float wantMain, wantSub;
  } rows[] = {
    {11, 0, 0, 0.025f, 0.0125f}, {12, 0, 0, 0.016f, 0.008f}, {24, 0, 0, 0.016f, 0.008f},
    {25, 0, 0, 0.012f, 0.006f},  {3, 0.1f, 0, 0.1f, 0.05f},  {3, -1, 0.3f, 0.025f, 0.3f},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("n " + std::to_string(r.n));
    float m = r.main, s = r.sub;
    G::tickLengths(r.n, m, s);
    EXPECT_FLOAT_EQ(m, r.wantMain);
    EXPECT_FLOAT_EQ(s, r.wantSub);
  }
}

TEST(PiAxisGraduation, AutomaticFontSize)
{
  // c0 is the size wanted, lowered only when the labels do not fit. Along the axis the width
  // decides: 4 in a room of 2 halves 0.4 to 0.2. Across it the lines decide: 3 lines in a room of
  // 1 get 1/3 each. With no room or no lines known, c0 stays.
  struct Row {
    const char* name;
    bool across;
    float c0, room;
    int lines;
    float width, want;
  } rows[] = {
    {"fits along", false, 0.4f, 2, 1, 1.5f, 0.4f}, {"too wide along: scaled", false, 0.4f, 2, 1, 4, 0.2f},
    {"fits across", true, 0.4f, 2, 2, 0, 0.4f},    {"too many lines across", true, 0.4f, 1, 3, 0, 1.0f / 3},
    {"no room known", false, 0.4f, 0, 1, 4, 0.4f}, {"no lines", true, 0.4f, 0.1f, 0, 0, 0.4f},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_FLOAT_EQ(G::autoFontSize(r.across, r.c0, r.room, r.lines, r.width), r.want);
  }
}

// The mapping of the frame (v along, w across, d normal) for each type, domain 10 x 100 x 1000.
TEST(PiAxisGraduation, PlacementTable)
{
  const SbVec3f start(1, 2, 3);
  const float v = 5, w = 0.5f, d = 0.25f;
  // The across offset is scaled by the ratio of the two domain lengths: for XY, 0.5 * 100 / 10
  // adds 5 to the start's 2. The along value is already a coordinate and replaces that of the
  // start, while the normal offset is added unscaled. The minus signs in XZ, YX and ZY keep along,
  // across and normal right-handed.
  struct Row {
    const char* name;
    int type;
    SbVec3f want;
    float along, across;
  } rows[] = {
    {"XY", G::XY, SbVec3f(v, 2 + w * 100 / 10, 3 + d), 10, 100},
    {"XZ", G::XZ, SbVec3f(v, 2 - d, 3 + w * 1000 / 10), 10, 1000},
    {"YX", G::YX, SbVec3f(1 - w * 10 / 100, v, 3 + d), 100, 10},
    {"YZ", G::YZ, SbVec3f(1 + d, v, 3 + w * 1000 / 100), 100, 1000},
    {"ZX", G::ZX, SbVec3f(1 + w * 10 / 1000, 2 + d, v), 1000, 10},
    {"ZY", G::ZY, SbVec3f(1 + d, 2 - w * 100 / 1000, v), 1000, 100},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    float along = 0, across = 0;
    SbMatrix m = G::placement(r.type, start, 10, 100, 1000, along, across);
    SbVec3f p;
    m.multVecMatrix(SbVec3f(v, w, d), p);
    // The matrix is judged by where it sends a point, so the test does not depend on how it is
    // composed.
    EXPECT_TRUE(p.equals(r.want, 1e-4f)) << p[0] << " " << p[1] << " " << p[2];
    EXPECT_EQ(along, r.along);
    EXPECT_EQ(across, r.across);
  }
  // The first letter of the type picks the coordinate of the start: X gives 1, Y gives 2, Z gives
  // 3.
  EXPECT_EQ(G::startAlong(G::XZ, start), 1);
  EXPECT_EQ(G::startAlong(G::YX, start), 2);
  EXPECT_EQ(G::startAlong(G::ZY, start), 3);
}

TEST(PiAxisGraduation, TextsNeverOverflowTheirBuffer)
{
  // A guard zone after the buffer shows any write past it.
  std::vector<char> buf(G::TEXT_SIZE + 16, '#');
  char* dst = buf.data();
  const std::string longText(500, 'x');
  G::copyText(dst, "12.5");
  G::appendText(dst, longText.c_str());
  // 4 + 500 characters are cut so that the terminating zero is the last byte of the buffer.
  EXPECT_EQ(std::strlen(dst), size_t(G::TEXT_SIZE - 1));
  EXPECT_EQ(std::string(dst).substr(0, 5), "12.5x");
  for (int i = G::TEXT_SIZE; i < G::TEXT_SIZE + 16; ++i)
    EXPECT_EQ(buf[i], '#') << "written past the buffer at " << i;

  // The cut never splits a UTF-8 character: 98 ASCII bytes, then a two-byte "é".
  G::copyText(dst, std::string(98, 'a').c_str());
  G::appendText(dst, "\xC3\xA9");
  // The two bytes do not both fit, so neither is written and the length stays 98.
  EXPECT_EQ(std::strlen(dst), 98u);

  // A null source counts as an empty text and also clears what the buffer held.
  G::copyText(dst, nullptr);
  EXPECT_STREQ(dst, "");
}

TEST(PiAxisGraduation, TextPoolGrowsAndKeepsTexts)
{
  char** p = G::allocTextPool(3);
  ASSERT_NE(p, nullptr);
  // The pool may hold more than was asked for, so the test works with the real capacity and marks
  // its first and last entries.
  const int cap = G::textPoolCapacity();
  EXPECT_GE(cap, 3);
  G::copyText(p[0], "zero");
  G::copyText(p[cap - 1], "last");
  // Asking for less returns the same pointers.
  EXPECT_EQ(G::allocTextPool(1), p);
  EXPECT_EQ(G::allocTextPool(cap), p);
  // Growing at least doubles and keeps the texts.
  char** q = G::allocTextPool(cap + 1);
  // After growing, the texts are read through the new pointer only, since the old array may have
  // been replaced.
  ASSERT_NE(q, nullptr);
  EXPECT_GE(G::textPoolCapacity(), 2 * cap);
  EXPECT_STREQ(q[0], "zero");
  EXPECT_STREQ(q[cap - 1], "last");
  // Neighbouring entries lie TEXT_SIZE apart, so a text that ran over its share would damage the
  // next one.
  EXPECT_EQ(q[1] - q[0], G::TEXT_SIZE);
  // Asking for 0 neither shrinks nor frees the pool; it returns the current pointers.
  EXPECT_EQ(G::allocTextPool(0), q);
}

} // namespace
