// A step far smaller than its axis's range (1e-39 over a unit range) graduates the axis at a
// legible multiple of the step, over the whole range, with one warning; what is built stays
// small whatever the step.
#include "AxisTestSupport.h"
#include "TessaroTest.h"

#include <Tessaro/axes/PiAxisGraduation.h>
#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/axes/PoPolarLinAxis.h>
#include <Tessaro/axes/PoTimeAxis.h>
#include <Tessaro/attributes/PbDateFormatMapping.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace axistest;

namespace {

class TinyStepAxesTest : public AxisScene {
protected:
  static void SetUpTestSuite() { tessaroTestInit(); }
};

// Dates written down to the second, so that a time axis can take steps below a second.
PbDateFormatMapping& secondsMapping()
{
  static PbDateFormatMapping mapping;
  static const bool set = mapping.setFormat("dmyh'\"") == 0;
  EXPECT_TRUE(set);
  return mapping;
}

struct TinyStep {
  const char* name;
  std::function<SoBaseKit*()> make;
  bool warns; ///< the linear axes widen the step with a warning; the time axis takes its automatic step
};

TEST_F(TinyStepAxesTest, TheGraduationsStayLegibleAndCoverTheRange)
{
  const std::vector<TinyStep> rows = {
    {"linear axis, step 1e-39",
     [] {
       auto* axis = new PoLinearAxis;
       axis->step = 1e-39f;
       return axis;
     },
     true},
    {"linear axis, step -1e-7 over 0..10",
     [] {
       auto* axis = new PoLinearAxis;
       axis->end = 10.0f;
       axis->step = -1e-7f;
       return axis;
     },
     true},
    {"linear axis, fitted step 1e-30",
     [] {
       auto* axis = new PoLinearAxis;
       axis->gradFit = PoLinearAxis::GRAD_FIT;
       axis->step = 1e-30f;
       return axis;
     },
     true},
    {"polar linear axis, step 1e-39",
     [] {
       auto* axis = new PoPolarLinAxis;
       axis->step = 1e-39f;
       return axis;
     },
     true},
    {"time axis, a millisecond step over 9 seconds",
     [] {
       auto* axis = new PoTimeAxis;
       axis->startDate = "1-1-70 0 0 0";
       axis->endDate = "1-1-70 0 0 9";
       axis->gradRep = "0.001 SEC s";
       axis->setDateFormatMapping(&secondsMapping());
       return axis;
     },
     false},
  };
  for (const TinyStep& row : rows) {
    SCOPED_TRACE(row.name);
    messages.clear();
    root->removeAllChildren();
    SoBaseKit* axis = row.make();
    root->addChild(axis);
    rebuildAll(root);
    const std::vector<SbVec3f> ticks = allPoints(group(axis, "mainGradTick"));
    ASSERT_FALSE(ticks.empty());
    EXPECT_LE(ticks.size() / 2, std::size_t(PiAxisGraduation::MAX_LEGIBLE_INTERVALS + 1));
    // Over the whole axis, not only its start.
    float lo = ticks[0][0], hi = ticks[0][0];
    for (const SbVec3f& p : ticks)
      lo = std::min(lo, p[0]), hi = std::max(hi, p[0]);
    SbBox3f box;
    for (const SbVec3f& p : allPoints(group(axis, "body")))
      box.extendBy(p);
    EXPECT_GT(hi - lo, 0.9f * (box.getMax()[0] - box.getMin()[0]));
    EXPECT_EQ(messages.size(), row.warns ? 1u : 0u);
    // A second traversal rebuilds nothing and says nothing more.
    rebuildAll(root);
    EXPECT_EQ(messages.size(), row.warns ? 1u : 0u);
    if (axis->isOfType(PoTimeAxis::getClassTypeId()))
      static_cast<PoTimeAxis*>(axis)->setDateFormatMapping(nullptr);
  }
}

} // namespace
