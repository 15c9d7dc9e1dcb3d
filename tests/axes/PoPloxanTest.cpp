// Chart class registration: the order of PoPloxan::initClasses, each class under its parent.
#include <Tessaro/axes/PoPloxan.h>

#include "TessaroTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the run-time types of the chart classes against a fixed list of name and parent pairs.
// Once the library is initialised, one pass over the list resolves each name to its SoType,
// compares the parent and requires the type key to grow from row to row; a second pass asks
// whether each type can create an instance. The order of the list is part of the test: a row in
// the wrong place fails even when its parent is right.
struct ChartClass {
  const char* name;
  // Direct parent, not just some ancestor: getParent() goes up one level, so PoLinearAxis has to
  // name PoCartesianAxis and not PoAxis.
  const char* parent;
};

// The chart classes registered so far, in registration order; each later class of the start-up
// table takes its place in this list.
const ChartClass kChartClasses[] = {
  {"PoPloxan", "PoBase"},
  {"PoRectangle", "PoPloxan"},
  {"PoParallelogram", "PoPloxan"},
  {"PoCircle", "PoPloxan"},
  {"PoCircleCenterRadius", "PoCircle"},
  {"PoCircleThreePoints", "PoCircle"},
  {"PoCircleArc", "PoPloxan"},
  {"PoCircleArcCtrPtAngle", "PoCircleArc"},
  {"PoCircleArcCtrTwoPts", "PoCircleArc"},
  {"PoCircleArcThreePts", "PoCircleArc"},
  {"PoCircleArcCtrRadTwoAngle", "PoCircleArc"},
  {"PoHighLowClose", "PoPloxan"},
  {"PoErrorCurve", "PoPloxan"},
  {"PoBiErrorPointField", "PoPloxan"},
  {"PoErrorPointField", "PoPloxan"},
  {"PoArrow", "PoPloxan"},
  {"PoLabelField", "PoPloxan"},
  {"PoValuedMarkerField", "PoPloxan"},
  {"PoCurve", "PoPloxan"},
  {"PoParallelogram3", "PoPloxan"},
  {"PoCircle3", "PoPloxan"},
  {"PoCircle3CenterRadius", "PoCircle3"},
  {"PoCircle3ThreePoints", "PoCircle3"},
  {"PoCircleArc3", "PoPloxan"},
  {"PoCircleArc3CtrPtAngle", "PoCircleArc3"},
  {"PoCircleArc3CtrTwoPts", "PoCircleArc3"},
  {"PoArrow3", "PoPloxan"},
  {"PoCoordinateSystemAxis", "PoPloxan"},
  {"PoCurve3", "PoPloxan"},
  {"PoPointsFieldBars", "PoPloxan"},
  {"PoCircleArc3ThreePts", "PoCircleArc3"},
  {"PoBaseAxis", "PoPloxan"},
  {"PoAxis", "PoBaseAxis"},
  {"PoCartesianAxis", "PoAxis"},
  {"PoLinearAxis", "PoCartesianAxis"},
  {"PoGenAxis", "PoCartesianAxis"},
  {"PoLogAxis", "PoCartesianAxis"},
  {"PoGroup2Axis", "PoBaseAxis"},
  {"PoGroup4Axis", "PoBaseAxis"},
  {"PoGroup6Axis3", "PoBaseAxis"},
  {"PoGroup3Axis3", "PoBaseAxis"},
  {"PoAutoCubeAxis", "PoBaseAxis"},
  {"PoPolarAxis", "PoAxis"},
  {"PoPolarLinAxis", "PoPolarAxis"},
  {"PoPolarLogAxis", "PoPolarAxis"},
  {"PoAngularAxis", "PoAxis"},
  {"PoTimeAxis", "PoAxis"},
  {"PoLegend", "PoPloxan"},
  {"PoItemLegend", "PoLegend"},
  {"PoValueLegend", "PoLegend"},
  {"PoAutoValueLegend", "PoValueLegend"},
  {"PoLinearValueLegend", "PoAutoValueLegend"},
  {"PoNonLinearValueLegend1", "PoAutoValueLegend"},
  {"PoNonLinearValueLegend2", "PoAutoValueLegend"},
  {"PoNonLinearValueLegend3", "PoAutoValueLegend"},
  {"PoHistogram", "PoPloxan"},
  {"PoSingleHistogram", "PoHistogram"},
  {"PoMultipleHistogram", "PoHistogram"},
  {"PoPieChart", "PoPloxan"},
  {"PoPieChart2D", "PoPieChart"},
  {"PoPieChart3D", "PoPieChart"},
  {"PoChart", "PoPloxan"},
  {"PoCurveLine", "PoChart"},
  {"PoRibbon", "PoCurveLine"},
  {"PoTube", "PoCurveLine"},
  {"PoCurveFilling", "PoCurveLine"},
  {"PoBar", "PoChart"},
  {"PoLinearBar", "PoBar"},
  {"PoConicBar", "PoBar"},
  {"PoCylindricalBar", "PoBar"},
  {"PoProfileBar", "PoBar"},
  {"PoGeneralizedBar", "PoBar"},
  {"PoScatter", "PoChart"},
  {"PoGeneralizedScatter", "PoChart"},
  {"PoLabel", "PoChart"},
  {"PoPieChartRep", "PoChart"},
};

TEST(PoPloxanRegistration, ChartClassesInOrderUnderTheirParents)
{
  // Names resolve to types only after the classes are registered, so this comes before the first
  // SoType::fromName().
  tessaroTestInit();
  // The bad type marks that no row has been read yet; the first row has no predecessor to compare
  // with.
  SoType previous = SoType::badType();
  for (const ChartClass& c : kChartClasses) {
    SCOPED_TRACE(c.name);
    const SoType type = SoType::fromName(c.name);
    // An unregistered name yields the bad type; stopping here keeps the parent and key checks from
    // running on it.
    ASSERT_FALSE(type.isBad());
    EXPECT_EQ(type.getParent(), SoType::fromName(c.parent));
    if (!previous.isBad()) {
      // Keys rise as types are created. Only the order counts, so other types registered in
      // between may leave gaps, while a repeated row fails because the comparison is strict.
      EXPECT_LT(previous.getKey(), type.getKey());
    }
    previous = type;
  }
  // Every chart class, abstract bases included, can be made by name from a scene file.
  for (const ChartClass& c : kChartClasses)
    EXPECT_TRUE(SoType::fromName(c.name).canCreateInstance()) << c.name;
}

} // namespace
