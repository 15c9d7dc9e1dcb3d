/*
 * Checks which cell values PoIntervalCellFilter accepts, that the filter reaches
 * PoCellFilterElement in each probed action, and that it survives being written and read again.
 * Filters come from newFilter; the acceptance test calls acceptCell directly, while the state test
 * goes through probeState.
 */
#include "PropertyNodeTestSupport.h"
#include <Tessaro/elements/PoCellFilterElement.h>
#include <Tessaro/properties/PoIntervalCellFilter.h>

namespace {
// The node is returned without a reference: the caller either calls ref and unref itself or hands
// it to a probe. The library is initialised first because Inventor nodes cannot be constructed
// before their classes are.
PoIntervalCellFilter* newFilter(float min, float max, SbBool in)
{
  tessaroTestInit();
  PoIntervalCellFilter* filter = new PoIntervalCellFilter;
  filter->min = min;
  filter->max = max;
  filter->in = in;
  return filter;
}
} // namespace

TEST(PoIntervalCellFilter, AcceptsInsideOrOutside)
{
  // Both bounds lie outside the interval, and in FALSE gives the exact opposite answer. For 2 to 2
  // or 5 to 1 no value is above min and below max at once, so in TRUE refuses the value and in
  // FALSE accepts it.
  struct Row {
    const char* name;
    float min, max;
    SbBool in;
    float value;
    SbBool accepted;
  } rows[] = {
    {"defaults, lower bound", 0, 1, TRUE, 0.0f, FALSE},  {"defaults, upper bound", 0, 1, TRUE, 1.0f, FALSE},
    {"defaults, inside", 0, 1, TRUE, 0.5f, TRUE},        {"defaults, below", 0, 1, TRUE, -3.0f, FALSE},
    {"outside, lower bound", 0, 1, FALSE, 0.0f, TRUE},   {"outside, upper bound", 0, 1, FALSE, 1.0f, TRUE},
    {"outside, inside value", 0, 1, FALSE, 0.5f, FALSE}, {"empty interval, in", 2, 2, TRUE, 2.0f, FALSE},
    {"empty interval, out", 2, 2, FALSE, 7.0f, TRUE},    {"reversed interval, in", 5, 1, TRUE, 3.0f, FALSE},
    {"reversed interval, out", 5, 1, FALSE, 3.0f, TRUE},
  };
  for (const Row& row : rows) {
    PoIntervalCellFilter* filter = newFilter(row.min, row.max, row.in);
    filter->ref();
    // Two different cell indices must give the same answer, since only the value counts.
    for (int cell : {0, 17})
      EXPECT_EQ(filter->acceptCell(cell, row.value), row.accepted) << row.name << ", cell " << cell;
    filter->unref();
  }
  // Without a values set the iterators test every cell with the value 0.
  PoIntervalCellFilter* filter = newFilter(0, 1, TRUE);
  filter->ref();
  // The value 0 lies on the lower bound of 0 to 1, so such a filter refuses the cell.
  EXPECT_FALSE(filter->acceptCell(3, 0.0f));
  filter->unref();
}

TEST(PoIntervalCellFilter, ReachesTheStateInEveryAction)
{
  for (ProbeAction action : c_probeActions) {
    SCOPED_TRACE(probeActionName(action));
    PoIntervalCellFilter* first = newFilter(0, 1, TRUE);
    PoIntervalCellFilter* second = newFilter(3, 4, FALSE);
    const PoCellFilter* seen = nullptr;
    EXPECT_TRUE(probeState(action, {first, second}, [&](SoState* state) { seen = PoCellFilterElement::get(state); }));
    // Only addresses are compared, so the check does not need the filter to outlive the probe.
    EXPECT_EQ(seen, second) << "the later filter replaces the earlier one";
    // The variable still holds the second filter here, so the null expected next has to come from
    // the element.
    EXPECT_TRUE(probeState(action, {}, [&](SoState* state) { seen = PoCellFilterElement::get(state); }));
    EXPECT_EQ(seen, nullptr);
  }
}

TEST(PoIntervalCellFilter, SceneFilesNameTheClass)
{
  SoSeparator* root = readScene("#Inventor V2.1 ascii\n PoIntervalCellFilter { min 2 max 5 in FALSE }");
  ASSERT_TRUE(root);
  PoIntervalCellFilter* filter = firstOfType<PoIntervalCellFilter>(root);
  ASSERT_TRUE(filter);
  EXPECT_EQ(filter->min.getValue(), 2.0f);
  EXPECT_EQ(filter->max.getValue(), 5.0f);
  EXPECT_FALSE(filter->in.getValue());
  const std::string written = writtenText(root);
  EXPECT_NE(written.find("PoIntervalCellFilter"), std::string::npos) << written;
  SoSeparator* again = readScene(written);
  ASSERT_TRUE(again);
  // Writing the reread scene must give the same text, which catches a field lost or altered on the
  // way.
  EXPECT_EQ(writtenText(again), written);
  again->unref();
  root->unref();

  // The abstract base has no creator.
  EXPECT_EQ(readScene("#Inventor V2.1 ascii\n PoCellFilter { }"), nullptr);
}
