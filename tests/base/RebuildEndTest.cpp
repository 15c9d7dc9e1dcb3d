// How a rebuild ends: the exits that leave a kit unbuilt (no post-rebuild step) and the
// invalid inputs after which the kit still finishes its rebuild.
#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "RebuildKit.h"
#include "TessaroTest.h"

#include <Tessaro/axes/PoAngularAxis.h>
#include <Tessaro/axes/PoAutoCubeAxis.h>
#include <Tessaro/axes/PoGenAxis.h>
#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/axes/PoLogAxis.h>
#include <Tessaro/axes/PoPolarLinAxis.h>
#include <Tessaro/axes/PoPolarLogAxis.h>
#include <Tessaro/axes/PoTimeAxis.h>
#include <Tessaro/charts/PoConicBar.h>
#include <Tessaro/charts/PoCurveFilling.h>
#include <Tessaro/charts/PoCurveLine.h>
#include <Tessaro/charts/PoGeneralizedScatter.h>
#include <Tessaro/charts/PoLabel.h>
#include <Tessaro/charts/PoLinearBar.h>
#include <Tessaro/charts/PoPieChart2D.h>
#include <Tessaro/charts/PoPieChart3D.h>
#include <Tessaro/charts/PoPieChartRep.h>
#include <Tessaro/charts/PoRibbon.h>
#include <Tessaro/charts/PoScatter.h>
#include <Tessaro/charts/PoTube.h>
#include <Tessaro/legends/PoCircle3CenterRadius.h>
#include <Tessaro/legends/PoCircle3ThreePoints.h>
#include <Tessaro/legends/PoCircleCenterRadius.h>
#include <Tessaro/legends/PoCircleThreePoints.h>
#include <Tessaro/legends/PoNonLinearValueLegend1.h>
#include <Tessaro/legends/PoNonLinearValueLegend2.h>

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>
#include <functional>

namespace {

// A NaN compares unequal to everything, itself included, so a test such as "start equals end" does
// not catch it. That makes it a different input from the empty ranges in the table.
const float kNaN = std::nanf("");

// Base of both suites here: it adds the registration of the test kit to the message capture.
class RebuildEndTest : public MessageCapture {
protected:
  // Runs once for each suite, and both suites of this file inherit it, so it can run twice in one
  // process.
  static void SetUpTestSuite()
  {
    tessaroTestInit();
    // The class type is bad until initClass has run, so this registers the kit on the first pass
    // only. The library start has to come first, because PoBase, the parent class, must already be
    // registered.
    if (PoRebuildKit::getClassTypeId() == SoType::badType())
      PoRebuildKit::initClass();
  }
};

// One way for a rebuild to end: a kit with its input, and whether it counts as built afterwards.
struct EndCase {
  const char* name;
  // A factory and not a kit, because the table is filled before main runs, when no node class is
  // registered yet. The kit is made only when its test calls this.
  std::function<PoBase*()> make;
  bool built; // false: the exit that leaves the kit unbuilt
};

// Gives a factory for a Kit, with an optional step that sets its fields. For example,
// kit<PoCurveLine>() makes the kit with its defaults, while the PoLinearAxis row first puts start
// and end at 2.
template <class Kit>
std::function<PoBase*()> kit(std::function<void(Kit*)> setUp = nullptr)
{
  // Captured by value, since the returned function is called long after this parameter is gone.
  return [setUp]() -> PoBase* {
    auto* made = new Kit;
    // The default nullptr gives an empty function, and calling an empty std::function throws.
    if (setUp)
      setUp(made);
    return made;
  };
}

// Joins the shared set-up with one EndCase per test; the name of the case becomes the name of the
// test.
class RebuildEnds : public RebuildEndTest, public ::testing::WithParamInterface<EndCase> {};

// Rebuilt in a traversal with no mesh in the state: the chart kits find no 1D mesh.
TEST_P(RebuildEnds, PostStepRunsUnlessTheKitExits)
{
  const EndCase& c = GetParam();
  PoBase* made = c.make();
  auto* root = new SoSeparator;
  root->ref();
  // The root takes the only reference to the new kit, so releasing the root at the end releases
  // the kit as well.
  root->addChild(made);
  int pre = 0, post = 0;
  // The callback is a plain function pointer, so the lambda may not capture; the counter reaches
  // it through the data pointer instead. Both counters outlive the kit, which goes with the root
  // at the end of the test.
  made->addPreRebuildCallback([](void* count, PoBase*) { ++*static_cast<int*>(count); }, &pre);
  made->addPostRebuildCallback([](void* count, PoBase*) { ++*static_cast<int*>(count); }, &post);
  SoGetBoundingBoxAction action{SbViewportRegion()};
  // The kit is rebuilt inside this traversal, so both counters have their final values when apply
  // returns.
  action.apply(root);
  // Once in either case: an exit is taken after the pre-rebuild step, so that step has already run
  // when the kit gives up.
  EXPECT_EQ(pre, 1);
  // For LinearAxisStartAtItsEnd built is false, so this expects 0 and the next check FALSE; for
  // LinearAxisNaNEnd it expects 1 and TRUE.
  EXPECT_EQ(post, c.built ? 1 : 0);
  EXPECT_EQ(made->isBuilt(), c.built ? TRUE : FALSE);
  // Holds after an exit too: the kit is unbuilt but no longer marked as modified.
  EXPECT_FALSE(made->isModified());
  root->unref();
}

// clang-format off
const EndCase kEnds[] = {
  // Exits that leave the kit unbuilt.
  {"LinearAxisStartAtItsEnd", kit<PoLinearAxis>([](PoLinearAxis* a) { a->start = SbVec3f(2, 0, 0); a->end = 2; }), false},
  {"GenAxisStartAtItsEnd", kit<PoGenAxis>([](PoGenAxis* a) { a->start = SbVec3f(2, 0, 0); a->end = 2; }), false},
  {"LogAxisStartAtItsEnd", kit<PoLogAxis>([](PoLogAxis* a) { a->start = SbVec3f(10, 0, 0); a->end = 10; }), false},
  {"TimeAxisUnreadableDate", kit<PoTimeAxis>([](PoTimeAxis* a) { a->startDate = "not a date"; }), false},
  {"TimeAxisDatesAtOneCoordinate", kit<PoTimeAxis>([](PoTimeAxis* a) { a->endDate = a->startDate.getValue(); }), false},
  {"PolarLinAxisEmptyRange", kit<PoPolarLinAxis>([](PoPolarLinAxis* a) { a->startRadius = 2; a->endRadius = 2; }), false},
  {"PolarLinAxisThroughThePole", kit<PoPolarLinAxis>([](PoPolarLinAxis* a) { a->offset = -1; a->startRadius = 0; a->endRadius = 2; }), false},
  {"PolarLogAxisEmptyRange", kit<PoPolarLogAxis>([](PoPolarLogAxis* a) { a->startRadius = 10; a->endRadius = 1; }), false},
  {"AngularAxisArcBelowADegree", kit<PoAngularAxis>([](PoAngularAxis* a) { a->startAngle = 0.5f; a->endAngle = 0.5f; }), false},
  {"AutoCubeAxisFlatBox", kit<PoAutoCubeAxis>([](PoAutoCubeAxis* a) { a->start = SbVec3f(0, 0, 0); a->end = SbVec3f(1, 1, 0); }), false},
  {"CircleThroughCollinearPoints", kit<PoCircleThreePoints>([](PoCircleThreePoints* k) { k->p = SbVec2f(0, 0); k->q = SbVec2f(1, 1); k->r = SbVec2f(2, 2); }), false},
  {"Circle3ThroughCollinearPoints", kit<PoCircle3ThreePoints>([](PoCircle3ThreePoints* k) { k->p = SbVec3f(0, 0, 0); k->q = SbVec3f(1, 1, 1); k->r = SbVec3f(2, 2, 2); }), false},
  {"PieChart2DWithoutSlices", kit<PoPieChart2D>(), false},
  {"PieChart3DWithoutSlices", kit<PoPieChart3D>(), false},
  {"CurveLineWithoutMesh", kit<PoCurveLine>(), false},
  {"CurveFillingWithoutMesh", kit<PoCurveFilling>(), false},
  {"RibbonWithoutMesh", kit<PoRibbon>(), false},
  {"TubeWithoutMesh", kit<PoTube>(), false},
  {"ScatterWithoutMesh", kit<PoScatter>(), false},
  {"GeneralizedScatterWithoutMesh", kit<PoGeneralizedScatter>(), false},
  {"LabelWithoutMesh", kit<PoLabel>(), false},
  {"LinearBarWithoutMesh", kit<PoLinearBar>(), false},
  {"ConicBarWithoutMesh", kit<PoConicBar>(), false},
  {"PieChartRepWithoutMesh", kit<PoPieChartRep>(), false},
  // Unusable input: nothing (new) is drawn, and the rebuild still ends.
  {"LinearAxisNaNEnd", kit<PoLinearAxis>([](PoLinearAxis* a) { a->end = kNaN; }), true},
  {"TimeAxisNaNCoord", kit<PoTimeAxis>([](PoTimeAxis* a) { a->coord = kNaN; }), true},
  {"PolarLinAxisNaNOffset", kit<PoPolarLinAxis>([](PoPolarLinAxis* a) { a->offset = kNaN; }), true},
  {"AngularAxisNegativeRadius", kit<PoAngularAxis>([](PoAngularAxis* a) { a->radius = -1; }), true},
  {"AutoCubeAxisNaNStart", kit<PoAutoCubeAxis>([](PoAutoCubeAxis* a) { a->start = SbVec3f(kNaN, 0, 0); }), true},
  {"CircleNaNRadius", kit<PoCircleCenterRadius>([](PoCircleCenterRadius* k) { k->radius = kNaN; }), true},
  {"Circle3NaNRadius", kit<PoCircle3CenterRadius>([](PoCircle3CenterRadius* k) { k->radius = kNaN; }), true},
  {"PieChart2DNaNRadius", kit<PoPieChart2D>([](PoPieChart2D* k) { k->sliceValue = 1; k->radius = kNaN; }), true},
  {"ValueLegend1WithoutValues", kit<PoNonLinearValueLegend1>(), true},
  {"ValueLegend2WithoutValues", kit<PoNonLinearValueLegend2>(), true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Kits, RebuildEnds, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// The bracket itself: a build that exits leaves the kit unbuilt and waiting for no post step;
// the next build that ends marks it built. A direct call of rebuild() runs the same bracket.
TEST_F(RebuildEndTest, ExitLeavesTheKitUnbuiltUntilABuildEnds)
{
  auto* made = new PoRebuildKit;
  // No parent holds this kit, so the test keeps its own reference until the final unref.
  made->ref();
  int post = 0;
  made->addPostRebuildCallback([](void* count, PoBase*) { ++*static_cast<int*>(count); }, &post);
  // Makes buildParts return REBUILD_EXIT, though it still does all its work.
  made->exitsUnbuilt = true;
  made->rebuild();
  // The build did run, so the missing post step comes from how it ended and not from a skipped
  // rebuild.
  EXPECT_EQ(made->rebuildCount, 1);
  EXPECT_EQ(post, 0);
  EXPECT_FALSE(made->isBuilt());
  made->exitsUnbuilt = false;
  // No field has changed since the exit; the direct call builds again all the same.
  made->rebuild();
  // One and not two: the post step left out by the first build is not made up for later.
  EXPECT_EQ(post, 1);
  EXPECT_TRUE(made->isBuilt());
  made->unref();
}

} // namespace
